// The reveal pane's links: the caret's style name and a style no paragraph uses open the style editor on a copy of
// that style (OK makes the copy the style in one undo step, Cancel changes nothing); a style group's link lends
// its paragraphs to the program's style command as the selection and gives the selection back afterwards; a
// selecting link steps through ranges that already are the selection and, with Ctrl, locks them instead; the
// paragraph link of the caret's scope works on the caret's paragraph; each link says what it does.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "PaneHostFixture.h"
#include "PaneTextSupport.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/RevealPane.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/FormatTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "framework/panels/HyperBox.h"
#include "layout/view/ViewFeatures.h"

namespace {

std::vector<int32_t> gCommands;
int gNextItems = 0;
void CountNextItem(TDoc&) {
    ++gNextItems;
}
TDoc* gDoc = nullptr;
TDoc* gOther = nullptr;
void VisitBoth(void (*visit)(TDoc&)) {
    visit(*gDoc);
    visit(*gOther);
}
std::vector<TDocRangeRec> gSelectionSeen;

// The program's command, as the pane's seam reaches it: what the selection is while it runs.
void RecordCommand(int32_t id) {
    gCommands.push_back(id);
    gSelectionSeen.clear();
    for (int i = 0; i < gDoc->Selection->GetCount(); ++i) gSelectionSeen.push_back(*gDoc->Selection->GetRange(i));
}

class RevealPaneLinksTest : public panetest::PaneHostFixture {
protected:
    void SetUp() override {
        PaneHostFixture::SetUp();
        if (HasFatalFailure()) return;
        TStyleList& styles = doc->GetStyles();
        for (const char* name : {"Normal", "Quote", "Spare"}) {
            auto* style = new TStyle(&styles);
            style->Name = style->DisplayName = name;
            style->Base = -1;
            style->Next = styles.Count();
            styles.AddStyle(style);
        }
        TParFormatRec quote = DefaultParFormat;
        quote.StyleIndex = 1;
        Add("First quoted{2}", stMain, quote);
        Add("Plain{2}");
        Add("Second quoted{2}", stMain, quote);
        gDoc = doc.get();
        gCommands.clear();
    }
    void TearDown() override {
        gDoc = nullptr;
        PaneHostFixture::TearDown();
    }
    int32_t LinkObject(const TRevealPane& pane, int32_t id) {
        for (const auto& link : pane.Report()->Links())
            if (link->LinkId == id) return link->LinkId2;
        return -1;
    }
};

}  // namespace

TEST_F(RevealPaneLinksTest, StyleNamesOpenTheEditorOnACopyOfTheirStyle) {
    Caret(0, 3);
    Options().internal.flags &= ~0x60u;  // the caret, all formatting
    Options().internal.revealCategories = 255;
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    ASSERT_TRUE(panetest::HasLink(pane->Report()->Text, std::to_string(rlCaretStyle) + ":1"))
        << panetest::Plain(pane->Report()->Text);
    ASSERT_TRUE(panetest::HasLink(pane->Report()->Text, std::to_string(rlUnusedStyle) + ":2"));
    struct Case {
        int32_t id;
        int32_t style;
        const char* button;
        std::string name;  // the style's name afterwards
    } const cases[] = {
        {rlCaretStyle, 1, "Cancel", "Quote"},
        {rlCaretStyle, 1, "OK", "Citation"},
        {rlUnusedStyle, 2, "OK", "Citation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + c.button);
        const std::string before = doc->GetStyles().StyleAt(c.style)->DisplayName;
        const int32_t steps = doc->UndoHistory().Index();
        {
            TModalDriver driver("Edit Style", {TModalDriver::TypeInto("NameEdt", "Citation"),
                                               TModalDriver::ClickOn(c.button)});
            EXPECT_TRUE(pane->LinkClicked(c.id, c.style, L""));
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(c.name, doc->GetStyles().StyleAt(c.style)->DisplayName);
        if (c.name == before) {
            EXPECT_EQ(steps, doc->UndoHistory().Index()) << "Cancel changes nothing";
            continue;
        }
        EXPECT_EQ(steps + 1, doc->UndoHistory().Index()) << "one undo step";
        EXPECT_EQ(1, doc->GetPar(0)->Format.StyleIndex) << "the paragraphs keep their style";
        doc->Undo(true);
        EXPECT_EQ(before, doc->GetStyles().StyleAt(c.style)->DisplayName);
    }
}

TEST_F(RevealPaneLinksTest, AStyleGroupLendsItsParagraphsToTheStyleCommand) {
    Options().internal.flags = (Options().internal.flags | 0x20u) & ~0x40u;  // the whole document, all formatting
    Options().internal.revealCategories = 255;
    PaneMemoryOf(*doc).expandedGroups = {L"style/1"};
    Select(1, 1, 1, 3);
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    const int32_t group = LinkObject(*pane, rlStyleGroup);
    const int32_t piece = LinkObject(*pane, rlStylePiece);
    ASSERT_GE(group, 0) << panetest::Plain(pane->Report()->Text);
    ASSERT_GE(piece, 0);

    // Without the program's command the link does nothing.
    {
        TSeamScope<TRevealPaneServices> none({});
        pane->LinkClicked(rlStyleGroup, group, L"");
        EXPECT_TRUE(gCommands.empty());
    }
    TSeamScope<TRevealPaneServices> program({RecordCommand});
    struct Case {
        int32_t id;
        std::vector<TDocRangeRec> lent;
    };
    const Case cases[] = {
        {rlStyleGroup, pane->LastReport().fragments.at(static_cast<size_t>(group))},
        {rlStylePiece, {pane->LastReport().ranges.at(static_cast<size_t>(piece))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        gCommands.clear();
        const int32_t object = LinkObject(*pane, c.id);
        EXPECT_TRUE(pane->LinkClicked(c.id, object, L""));
        EXPECT_EQ(std::vector<int32_t>{kCmdStyle9300}, gCommands);
        ASSERT_EQ(c.lent.size(), gSelectionSeen.size());
        for (size_t i = 0; i < c.lent.size(); ++i) EXPECT_TRUE(DocRangesEqual(c.lent[i], gSelectionSeen[i])) << i;
        ASSERT_EQ(1, doc->Selection->GetCount()) << "the selection comes back";
        EXPECT_TRUE(DocRangesEqual(Range(1, 1, 1, 3), *doc->Selection->GetRange(0)));
        EXPECT_EQ(1, doc->CaretPos.ParIndex);
        EXPECT_EQ(3, doc->CaretPos.CharIndex);
    }
    EXPECT_EQ(1u, cases[0].lent.size()) << "Normal's paragraph: its group comes first by name";
}

TEST_F(RevealPaneLinksTest, ASelectingLinkStepsThroughItsSelectionAndLocksItWithCtrl) {
    Options().internal.flags = (Options().internal.flags | 0x20u) & ~0x40u;  // the whole document, all formatting
    Options().internal.revealCategories = 255;
    Select(1, 1, 1, 3);
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    const int32_t group = LinkObject(*pane, rlFragment);
    ASSERT_GE(group, 0) << panetest::Plain(pane->Report()->Text);
    TViewFeatureServices view = Answers<TViewFeatureServices>();
    view.showNextSelectedItem = CountNextItem;
    TSeamScope<TViewFeatureServices> program(view);
    gNextItems = 0;

    // With Ctrl: the ranges are locked, one undo step, and the selection stays the user's.
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE control = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const int32_t steps = doc->UndoHistory().Index();
    EXPECT_TRUE(pane->LinkClicked(rlFragment, group, L""));
    keys[VK_CONTROL] = control;
    SetKeyboardState(keys);
    EXPECT_EQ(steps + 1, doc->UndoHistory().Index());
    ASSERT_EQ(1, doc->Selection->GetCount());
    EXPECT_TRUE(DocRangesEqual(Range(1, 1, 1, 3), *doc->Selection->GetRange(0)));
    EXPECT_EQ(0, gNextItems);

    // Without: the ranges become the selection; clicked again, the view steps to the next selected item.
    const int32_t again = LinkObject(*pane, rlFragment);
    ASSERT_GE(again, 0);
    const std::vector<TDocRangeRec> grouped = pane->LastReport().fragments.at(static_cast<size_t>(again));
    EXPECT_TRUE(pane->LinkClicked(rlFragment, again, L""));
    ASSERT_EQ(static_cast<int>(grouped.size()), doc->Selection->GetCount());
    EXPECT_TRUE(DocRangesEqual(grouped[0], *doc->Selection->GetRange(0)));
    EXPECT_EQ(0, gNextItems);
    EXPECT_TRUE(pane->LinkClicked(rlFragment, LinkObject(*pane, rlFragment), L""));
    EXPECT_EQ(1, gNextItems) << "the same ranges again: the next of them comes into view";
}

// The paragraph link of the caret's scope opens the Paragraph dialog on the caret's paragraph; the format chosen
// there reaches that paragraph alone.
TEST_F(RevealPaneLinksTest, TheCaretsParagraphLinkFormatsTheCaretsParagraph) {
    doc->GetPar(1)->Format.Alignment = 1;  // centred: the caret's common line names it
    Caret(1, 2);
    Options().internal.flags &= ~0x60u;  // the caret, all formatting
    Options().internal.revealCategories = 1u << rvParagraph;
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    ASSERT_TRUE(panetest::HasLink(pane->Report()->Text, std::to_string(rlScopeParagraph)))
        << panetest::Plain(pane->Report()->Text);
    const int32_t steps = doc->UndoHistory().Index();
    const int16_t style = doc->GetPar(1)->Format.StyleIndex;
    {
        TModalDriver driver("Paragraph Format", {TModalDriver::ChooseIn("AlignBx", 2), TModalDriver::ClickOn("OK")});
        EXPECT_TRUE(pane->LinkClicked(rlScopeParagraph, 0, L""));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(steps + 1, doc->UndoHistory().Index());
    EXPECT_EQ(2, doc->GetPar(1)->Format.Alignment) << "the caret's paragraph";
    EXPECT_EQ(0, doc->GetPar(0)->Format.Alignment);
    EXPECT_EQ(0, doc->GetPar(2)->Format.Alignment);
    EXPECT_EQ(style, doc->GetPar(1)->Format.StyleIndex) << "the style stays";
    EXPECT_EQ(2, doc->CaretPos.CharIndex) << "the caret stays";
}

// A bare caret's selection is an empty range at the document's start; the caret's scope is its own paragraph,
// so the dialog starts from that paragraph's format and applies none of the first paragraph's.
TEST_F(RevealPaneLinksTest, TheCaretsParagraphLinkStartsFromTheCaretsParagraph) {
    doc->GetPar(0)->Format.LeftIndent = 720;
    doc->GetPar(0)->Format.SpaceAfter = 240;
    Caret(1, 2);
    ASSERT_FALSE(doc->HasSelection());
    Options().internal.flags &= ~0x60u;  // the caret, all formatting
    Options().internal.revealCategories = 1u << rvParagraph;
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    {
        TModalDriver driver("Paragraph Format", {TModalDriver::ChooseIn("AlignBx", 2), TModalDriver::ClickOn("OK")});
        EXPECT_TRUE(pane->LinkClicked(rlScopeParagraph, 0, L""));
        EXPECT_TRUE(driver.Finished());
    }
    const TParFormatRec& caret = doc->GetPar(1)->Format;
    EXPECT_EQ(2, caret.Alignment);
    EXPECT_EQ(DefaultParFormat.LeftIndent, caret.LeftIndent) << "the first paragraph's indent stays its own";
    EXPECT_EQ(DefaultParFormat.SpaceAfter, caret.SpaceAfter);
    EXPECT_EQ(0, caret.StyleIndex);
    EXPECT_EQ(720, doc->GetPar(0)->Format.LeftIndent);
}

// The direct-only switch: every open document's census was taken under the other setting, so each is taken anew.
TEST_F(RevealPaneLinksTest, TheDirectOnlySwitchForgetsTheCensusOfEveryOpenDocument) {
    auto other = std::make_unique<TDoc>(true);
    other->RevealFormatting(*other->Selection);
    ASSERT_NE(nullptr, other->Revealed().CollectedRanges);
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    gOther = other.get();
    const uint32_t flags = Options().internal.flags;
    {
        TSeamScope<TRevealPaneServices> services({nullptr, VisitBoth});
        EXPECT_TRUE(pane->LinkClicked(rlDirectOnly, 0, L""));
    }
    gOther = nullptr;
    EXPECT_EQ(flags ^ 0x40u, Options().internal.flags);
    EXPECT_EQ(nullptr, other->Revealed().CollectedRanges) << "the other document's census is forgotten";
    EXPECT_NE(nullptr, doc->Revealed().CollectedRanges) << "the pane's own report took its census again";
}

// Each link's hint names what a click does, in the singular for one range and the plural for more.
TEST_F(RevealPaneLinksTest, HintsSayWhatALinkDoes) {
    Options().internal.flags = (Options().internal.flags | 0x20u) & ~0x40u;  // the whole document, all formatting
    Options().internal.revealCategories = 255;
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    int32_t quoted = -1;  // the group of Quote's two paragraphs
    for (const auto& link : pane->Report()->Links())
        if (link->LinkId == rlStyleGroup && pane->LastReport().fragments.at(static_cast<size_t>(link->LinkId2)).size() == 2)
            quoted = link->LinkId2;
    ASSERT_GE(quoted, 0) << panetest::Plain(pane->Report()->Text);
    struct Case {
        int32_t id;
        int32_t object;
        std::wstring hint;
    } const cases[] = {
        {rvFont, 0, L""},
        {rlDeleteStyle, 2, L"Click to delete the style"},
        {rlStyleGroup, quoted, L"Click to choose a different style"},
        {rlScopeFont, 0, L"Click to change the font format"},
        {rlRemoveGroupFont, 0, L"Click to remove direct formatting"},
        {rlExpandGroup, 0, L"Click to expand fragments"},
        {rlCollapseGroup, 0, L"Click to collapse fragments"},
        {rlScopeLanguage, 0, L"Click to change language"},
        {rlPieceLanguage, 0, L"Click to change language of the fragment"},
        {rlStyleParagraphs, quoted, L"Click to select the \"Quote\" paragraphs"},
        {rlGroupFontIntoStyle, quoted, L"Click to include this direct formatting into the default formatting of the "
                                       L"\"Quote\" style"},
        {rlParBlockStyle, 2, L"Click to edit the style's default formatting"},  // no paragraph formatting of its own
        {rlCompareOK, 0, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hint, pane->LinkHint(c.id, c.object)) << c.id;
    // "fragment" for one range, "fragments" for more: Quote's paragraphs are two.
    ASSERT_EQ(2u, pane->LastReport().fragments.at(static_cast<size_t>(quoted)).size());
    EXPECT_EQ(L"Click to select fragments in the document", pane->LinkHint(rlFragment, quoted));
    EXPECT_EQ(L"Click to change the font format of the fragments", pane->LinkHint(rlGroupFont, quoted));
    const int32_t plain = LinkObject(*pane, rlFragment);
    ASSERT_GE(plain, 0);
    const size_t count = pane->LastReport().fragments.at(static_cast<size_t>(plain)).size();
    EXPECT_EQ(count == 1 ? L"Click to select fragment in the document" : L"Click to select fragments in the document",
              pane->LinkHint(rlFragment, plain));
    // A style with formatting of its own describes it before the invitation.
    doc->GetStyles().StyleAt(1)->CharFormat[cpBold] = 1;
    const std::wstring described = pane->LinkHint(rlFontBlockStyle, 1);
    EXPECT_EQ(0u, described.find(L"Default formatting of the \"Quote\" style:\r\r")) << described;
    EXPECT_NE(std::wstring::npos, described.find(L"bold")) << described;
    const std::wstring invitation = L".\r\rClick to edit the style's default formatting.";
    ASSERT_GT(described.size(), invitation.size());
    EXPECT_EQ(invitation, described.substr(described.size() - invitation.size())) << described;
}
