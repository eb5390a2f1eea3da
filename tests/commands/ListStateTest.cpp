// The list part of the snapshot, filled from a document: checked list kinds, level steps and list continuation.
#include "CommandTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/DocPos.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"

using cmdtest::CommandFixture;

class ListStateTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        // Without an override the context is filled from the document, which these tests are
        // about.
        SetCommandContextOverride(nullptr);
    }
    // The list is handed to doc->AutoLists and not freed here. All levels get one format, 23 for
    // bullets or 0 for numbers, so two lists made with the same argument have equal formats.
    TAutoList* List(bool bullets) {
        auto* list = new TAutoList;
        for (int level = 0; level < kListLevelCount; ++level) list->Levels[level].NumberFormat = bullets ? 23 : 0;
        doc->AutoLists.Add(list);
        return list;
    }
    void AddPar(const TAutoList* list, int8_t level) {
        TParFormatRec format = DefaultParFormat;
        // Paragraphs refer to their list by handle, and 0 means no list.
        format.AutoList = list ? static_cast<int32_t>(list->Handle()) : 0;
        format.ListLevel = level;
        doctest::AddParagraph(*doc, firstUsed_, "Item{0}", stMain, format);
    }
    const TCommandContext& At(int32_t par) {
        doc->Selection->Clear();
        SetDocPos(par, 0, doc->CaretPos);
        doc->SelectionChanged();
        // The context is kept between calls, so it must be invalidated after the caret moves, or
        // the next read could still describe the previous paragraph.
        InvalidateCommandContext();
        return CurrentCommandContext();
    }
    bool firstUsed_ = false;
};

TEST_F(ListStateTest, ListKindsLevelsAndContinuation) {
    TAutoList* numbers = List(false);
    TAutoList* bullets = List(true);
    TAutoList* sameFormats = List(false);
    AddPar(numbers, 0);      // 0
    AddPar(nullptr, 0);      // 1
    AddPar(numbers, 0);      // 2: the same list earlier
    AddPar(sameFormats, 3);  // 3: another list of the same formats earlier
    AddPar(bullets, 8);      // 4
    struct Case {
        int32_t par;
        uint8_t bulletsChecked, numberingChecked;
        uint8_t promote, demote, startNew, resume;
    };
    // A reason of 0 means the step is allowed. Level 0 blocks promote, level 8 blocks demote, and
    // level 3 blocks neither. Paragraph 2 may start anew because its list began at paragraph 0;
    // paragraph 3 may resume because an earlier list has the same formats.
    const Case cases[] = {
        {0, 0, 1, 42, 0, 47, 48},
        {1, 0, 0, 42, 43, 92, 92},
        {2, 0, 1, 42, 0, 0, 48},
        {3, 0, 1, 0, 0, 47, 0},
        {4, 1, 0, 0, 43, 47, 48},  // a list of bullets has no numbering to continue
    };
    for (const Case& c : cases) {
        const TCommandContext& context = At(c.par);
        EXPECT_EQ(c.bulletsChecked, context.listCheckState[0]) << c.par;
        EXPECT_EQ(c.numberingChecked, context.listCheckState[1]) << c.par;
        EXPECT_EQ(c.promote, context.listPromoteReason) << c.par;
        EXPECT_EQ(c.demote, context.listDemoteReason) << c.par;
        EXPECT_EQ(c.startNew, context.listStartNewReason) << c.par;
        EXPECT_EQ(c.resume, context.listResumeReason) << c.par;
        EXPECT_EQ(c.promote == 0, CommandManager().IsCommandEnabled(9340)) << c.par;
    }
}
