// Page fields of headers and footers brought up to date page by page while pagination lays them out, and page
// numbers and counts computed from the laid-out pages.
#include <gtest/gtest.h>

#include <string>

#include "document/fields/FieldIndex.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/fields/FieldUpdate.h"
#include "editing/undo/UndoHistory.h"
#include "layout/PaginationTestSupport.h"

namespace {

class HeaderFooterFieldsTest : public pagetest::PageFixture {
protected:
    TField* PageField(uint8_t type, const std::wstring& instruction) {
        auto* field = new TField;
        field->Kind = fkField;
        field->Type = type;
        field->Instruction = instruction;
        doc->Fields.Add(field);
        return field;
    }
    std::wstring Result(TField* f) {
        TDocRangeRec r;
        std::wstring text;
        if (doc->GetFieldRange(f, r)) doc->GetRangeTextW(r, 0, text);
        return text;
    }

    pagetest::TPaginationScope pagination_;
};

TEST_F(HeaderFooterFieldsTest, EachPageLaysOutItsHeaderWithItsOwnNumber) {
    AddLines(40);
    TField* page = PageField(33, L"PAGE");
    auto* anchor = new TField;
    anchor->Kind = fkHeaderFooter;
    doc->Fields.Add(anchor);
    const std::string a = std::to_string(anchor->Handle()), p = std::to_string(page->Handle());
    Add("[" + a + "Page [" + p + "<2=0>0]" + p + "]" + a + "{2}", stHeadersFooters);
    Section(0)->HeadersFooters[hfOddHeader] = anchor;
    doc->MarkFieldsDirty();
    Paginate();
    ASSERT_GE(doc->GetPageCount(), 3);
    // The story holds the number of the last page laid out; nothing of it was recorded.
    EXPECT_EQ(std::to_wstring(doc->GetPageCount()), Result(page));
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_EQ(0, doc->FieldUpdatePage);
    EXPECT_EQ(nullptr, doc->FieldUpdateSection);
}

TEST_F(HeaderFooterFieldsTest, PageAndPageCountInTheTextFollowThePages) {
    AddLines(40);
    TField* page = PageField(33, L"PAGE");
    TField* pages = PageField(26, L"NUMPAGES");
    TField* roman = PageField(33, L"PAGE \\* roman");
    const std::string p = std::to_string(page->Handle()), n = std::to_string(pages->Handle()),
                      r = std::to_string(roman->Handle());
    Add("[" + p + "<2=0>x]" + p + " of [" + n + "<2=0>x]" + n + " [" + r + "<2=0>x]" + r + "{2}");
    doc->MarkFieldsDirty();
    Paginate();
    doc->SetStateFlag(dsfKeepsNoUndo, false);
    const int32_t last = doc->GetParCount() - 1;
    TDocRangeRec all{};
    SetDocRange(0, 0, last, doc->GetPar(last)->GetCharCount(), all);
    UpdateFieldsInRange(*doc, nullptr, &all);
    const std::wstring count = std::to_wstring(doc->GetPageCount());
    EXPECT_EQ(count, Result(page));
    EXPECT_EQ(count, Result(pages));
    EXPECT_FALSE(Result(roman).empty());
    EXPECT_EQ(std::wstring::npos, Result(roman).find_first_of(L"0123456789"));
}

}  // namespace

namespace {

TEST_F(HeaderFooterFieldsTest, TheAutomaticUpdateStoresThePageCountForTheHeaders) {
    AddLines(40);
    TField* pages = PageField(26, L"NUMPAGES");
    auto* anchor = new TField;
    anchor->Kind = fkHeaderFooter;
    doc->Fields.Add(anchor);
    const std::string a = std::to_string(anchor->Handle()), n = std::to_string(pages->Handle());
    Add("[" + a + "of [" + n + "<2=0>x]" + n + "]" + a + "{2}", stHeadersFooters);
    Section(0)->HeadersFooters[hfOddHeader] = anchor;
    doc->MarkFieldsDirty();
    Paginate();
    EXPECT_EQ(L"0", Result(pages));  // nothing stored yet
    // The header showed a count that is not the one laid out: the layout asks for the pass that stores it.
    EXPECT_TRUE(doc->GetStateFlag(117));
    doc->SetStateFlag(117, false);
    AutoUpdateFields(*doc, false);   // no pass asked for: nothing
    EXPECT_EQ(0, doc->DocProps.Auto.Pages);
    doc->SetStateFlag(117, true);
    AutoUpdateFields(*doc, false);
    EXPECT_EQ(doc->GetPageCount(), doc->DocProps.Auto.Pages);
    EXPECT_EQ(std::to_wstring(doc->GetPageCount()), Result(pages));
    EXPECT_FALSE(doc->GetStateFlag(117));
    EXPECT_EQ(0, doc->UndoHistory().Count());
}

}  // namespace
