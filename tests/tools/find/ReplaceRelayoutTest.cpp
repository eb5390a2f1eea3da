// Replacements in a paginated document: the changed paragraphs come out laid out as a fresh pagination lays them
// out, so the window draws the whole new text and not the lines as they stood after the first replacement.
#include <gtest/gtest.h>

#include <string>

#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "editing/EditingEngine.h"
#include "layout/PaginationTestSupport.h"
#include "tools/find/DocReplace.h"

namespace {

std::string LinesOf(const TPar& par) {
    std::string out;
    for (int i = 0; i < par.GetLineCount(); ++i) {
        const TLine* l = par.GetLine(i);
        out += std::to_string(l->FirstChar) + "+" + std::to_string(l->CharCount) +
               (l->Box != nullptr && l->Box->GetLine(l->BoxIndex) == l ? "" : "?") + " ";
    }
    return out;
}

class ReplaceRelayoutTest : public pagetest::PageFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        PageFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
    }
    std::string AllLines() const {
        std::string out;
        for (int p = 0; p < doc->GetParCount(); ++p) out += LinesOf(*doc->GetPar(p)) + "| ";
        return out;
    }
    std::string FreshLines() {
        doc->InvalidateAllPars();
        doc->ClearPages();
        Paginate();
        return AllLines();
    }
};

TEST_F(ReplaceRelayoutTest, ReplaceAllLeavesEveryChangedParagraphLaidOutAfresh) {
    Add("Alpha beta gamma{2}");
    Add("Second paragraph{2}");
    Add(pagetest::Words(40, "ab"));
    Add("Last{2}");
    Paginate();
    doc->PostActions[0]->Reset();
    std::wstring error;
    TPattern find, replace;
    ASSERT_TRUE(CompileFindWhat(L"a", {}, find, error)) << error;
    ASSERT_TRUE(CompileReplaceWith(L"oo", false, find, replace, error)) << error;
    TDocPosRec from{};
    SetDocPos(0, 0, from);
    const TReplaceAllOutcome r = ReplaceAll(*doc, find, replace, TFindOptions{}, from, TReplaceAllRun{});
    ASSERT_GT(r.replaced, 40);
    const std::string after = AllLines();
    EXPECT_EQ(FreshLines(), after);
}

}  // namespace
