// The selection pane's contents: the empty state, the pieces of the selection or of the locked fragments cut to
// their first paragraph and 100 characters, and a piece fitted to its row without dots after a space.
#include <gtest/gtest.h>

#include <string>

#include "docwindow/panels/SelPanelText.h"
#include "document/Doc.h"
#include "layout/PaginationTestSupport.h"

namespace {

int32_t TenEach(const std::wstring& s) { return static_cast<int32_t>(s.size()) * 10; }

TEST(SelPanelText, PiecesAreCutWithDotsNeverAfterASpace) {
    const struct {
        const wchar_t* text;
        int32_t room;
        const wchar_t* shown;
    } cases[] = {
        {L"  fits  ", 40, L"fits"},
        {L"ab cdefgh", 60, L"ab..."},          // cut to "ab cde", then to "ab " for the dots: the space goes
        {L"abcdefghij", 80, L"abcde..."},
        {L"a b c d e f", 60, L"a b..."},       // "a b c" cut to "a b c"... then to "a b"
        {L"abc", 20, L"..."},
    };
    for (const auto& c : cases) {
        const std::wstring got = FitSelPieceText(c.text, c.room, TenEach);
        EXPECT_EQ(got, c.shown) << std::string(got.begin(), got.end());
        EXPECT_EQ(got.find(L" ..."), std::wstring::npos);
    }
}

class SelPanelDocTest : public pagetest::PageFixture {};

TDocRangeRec InPar(int32_t par, int32_t from, int32_t to) {
    TDocRangeRec range{};
    SetDocPos(par, from, range.StartPos);
    SetDocPos(par, to, range.EndPos);
    return range;
}

TEST_F(SelPanelDocTest, NothingSelectedShowsTheDisabledHeaderAlone) {
    Add("one two three{2}");
    doc->Selection->SetSingleRange(0, 2, 0, 2);
    const TSelPanelContent content = SelPanelContentOf(*doc);
    EXPECT_TRUE(content.empty);
    EXPECT_EQ(content.caption, "<No selected fragments>");
    EXPECT_TRUE(content.pieces.empty());
}

TEST_F(SelPanelDocTest, PiecesStopAtTheirFirstParagraphAndAtOneHundredCharacters) {
    Add("first par{2}");
    Add("second{2}");
    Add(std::string(150, 'x') + "{2}");
    doc->Selection->SetSingleRange(0, 6, 1, 3);
    doc->Selection->Add(InPar(2, 10, 140));
    const TSelPanelContent content = SelPanelContentOf(*doc);
    EXPECT_FALSE(content.empty);
    EXPECT_FALSE(content.locked);
    EXPECT_EQ(content.caption, "Selected fragments (2):");
    ASSERT_EQ(content.pieces.size(), 2u);
    EXPECT_EQ(content.pieces[0], L"par");
    EXPECT_EQ(content.pieces[1], std::wstring(100, L'x'));
}

TEST_F(SelPanelDocTest, LockedFragmentsAreListedBeforeTheSelection) {
    Add("alpha beta gamma{2}");
    doc->Selection->SetSingleRange(0, 0, 0, 5);
    doc->LockedRanges->SetSingleRange(0, 6, 0, 10);
    const TSelPanelContent content = SelPanelContentOf(*doc);
    EXPECT_TRUE(content.locked) << "several rows may be selected";
    EXPECT_EQ(content.caption, "Locked fragments (1):");
    ASSERT_EQ(content.pieces.size(), 1u);
    EXPECT_EQ(content.pieces[0], L"beta");
}

}  // namespace
