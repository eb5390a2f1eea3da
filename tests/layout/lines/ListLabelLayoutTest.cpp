// List labels as renumbering builds them and layout places them: the follow tab, and numbers centred or
// right-aligned at the number position.
#include <gtest/gtest.h>

#include <string>

#include "layout/LineTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/lists/ListNumbering.h"
#include "document/services/ModelLayoutServices.h"
#include "document/fields/NumberFormats.h"
#include "layout/lines/ListLabelLayout.h"

using namespace linetest;

namespace {

class ListLabelLayout : public LineFixture {
protected:
    void SetUp() override {
        LineFixture::SetUp();
        savedLabels_ = Answers<TModelLayoutServices>();
        savedQueries_ = Answers<TLineLayoutServices>();
        InstallListLabelLayout();
        list = new TAutoList;
        doc->AutoLists.Add(list);
        list->Levels[0].LevelText = std::wstring(1, L'\0') + L".";
        list->Levels[0].NumberFormat = nfDecimal;
    }
    void TearDown() override {
        Install<TModelLayoutServices>(savedLabels_);
        Install<TLineLayoutServices>(savedQueries_);
        LineFixture::TearDown();
    }

    // List items with the indents (twips), numbered from start; renumbered and laid out.
    void AddItems(int count, int32_t left, int32_t first, int32_t start) {
        list->Levels[0].StartNumber = start;
        for (int i = 0; i < count; ++i) {
            TPar* par = AddPar("text{2}");
            par->Format.AutoList = static_cast<int32_t>(list->Handle());
            par->Format.ListLevel = 0;
            par->Format.LeftIndent = static_cast<int16_t>(left);
            par->Format.FirstIndent = static_cast<int16_t>(first);
        }
        doc->RenumberLists();
        for (int32_t p = 0; p < doc->GetParCount(); ++p) LayOut(doc->GetPar(p), 9000);
    }
    int32_t TextStart(int32_t p) { return doc->GetPar(p)->GetLine(0)->X(0); }
    const TPar& Label(int32_t p) { return *doc->GetPar(p)->ListLabel; }

    TAutoList* list = nullptr;

private:
    TModelLayoutServices savedLabels_;
    TLineLayoutServices savedQueries_;
};

}  // namespace

// A left-aligned number followed by a tab: the label reaches the next tab stop, so the text starts there.
TEST_F(ListLabelLayout, FollowTabWidensTheLabelToTheTabStop) {
    AddItems(2, 0, 0, 9);
    for (int32_t p = 0; p < 2; ++p) {
        ASSERT_GT(Label(p).GetLineCount(), 0) << p;
        EXPECT_EQ(Label(p).LabelShift, 0) << p;
        EXPECT_EQ(TextStart(p), Units(doc->DefaultTab)) << p;
    }
    const TLine& label = *Label(1).GetLine(0);
    EXPECT_GT(label.X(2), label.X(0));  // "10" has a width
    EXPECT_EQ(label.X(label.CharCount), Units(doc->DefaultTab));
}

// A right-aligned number followed by a tab: the text after the tab starts at the same tab stop whatever the
// number's width; the number ends at the number position.
TEST_F(ListLabelLayout, RightAlignedNumbersEndAtTheNumberPosition) {
    list->Levels[0].Justification = 2;
    AddItems(2, 1440, -720, 9);  // "9." and "10." at 720 twips
    const int32_t shift9 = Label(0).LabelShift, shift10 = Label(1).LabelShift;
    EXPECT_GT(shift9, 0);
    EXPECT_GT(shift10, shift9);
    EXPECT_EQ(TextStart(0), Units(1440));
    EXPECT_EQ(TextStart(1), Units(1440));
    const TLine& label = *Label(1).GetLine(0);
    EXPECT_EQ(label.X(label.CharCount - 1), Units(720));  // the number ends where it is placed
}

// A centred number followed by a space: half of the label lies left of the number position.
TEST_F(ListLabelLayout, CentredNumberWithSpaceIsHalvedAroundThePosition) {
    list->Levels[0].Justification = 1;
    list->Levels[0].Follow = 1;
    AddItems(1, 720, 0, 1);
    const TLine& label = *Label(0).GetLine(0);
    const int32_t width = label.X(label.CharCount) - label.X(0);
    EXPECT_EQ(Label(0).LabelShift, width / 2);
    EXPECT_EQ(label.X(0), Units(720) - width / 2);
    EXPECT_EQ(TextStart(0), Units(720) + width - width / 2);
}

// A pass that changes no label leaves the paragraphs laid out; a changed label lays its paragraph out again.
TEST_F(ListLabelLayout, OnlyChangedLabelsRelayTheirParagraphs) {
    AddItems(3, 0, 0, 1);
    doc->RenumberLists();
    for (int32_t p = 0; p < 3; ++p) EXPECT_GT(doc->GetPar(p)->GetLineCount(), 0) << p;
    doc->GetPar(1)->Format.AutoList = 0;  // the second item leaves: the third becomes "2."
    doc->RenumberLists();
    EXPECT_GT(doc->GetPar(0)->GetLineCount(), 0);
    EXPECT_EQ(doc->GetPar(1)->GetLineCount(), 0);
    EXPECT_EQ(doc->GetPar(2)->GetLineCount(), 0);
    EXPECT_EQ(Label(1).GetCharCount(), 0);
}
