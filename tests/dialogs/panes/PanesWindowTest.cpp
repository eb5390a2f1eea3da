// The two panes hosted in a plain parent window, as the Control Board will host them: the list and the
// report follow the document, the links the panes answer themselves change options and per-document memory,
// and each document keeps its own memory. A screenshot of each pane goes to the test's folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PaneHostFixture.h"
#include "PaneTextSupport.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/RevealPane.h"
#include "dialogs/panes/SectionListBox.h"
#include "dialogs/panes/SectionsPane.h"
#include "dialogs/panes/SectionsPaneServices.h"
#include "dialogs/panes/SectionsReport.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "editing/EditOperationArgs.h"
#include "editing/FormatTestSupport.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/runtime/Memory.h"
#include "layout/pagination/Pagination.h"
#include "foundation/settings/Options.h"
#include "foundation/files/FileNames.h"
#include "foundation/strings/StringList.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/ListBoxEx.h"
#include "layout/view/DocView.h"

namespace paneswindowtest {

using panetest::Plain;

namespace {

std::vector<std::string> gMessages;
int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The window's client area as a 24-bit BMP.
void SaveShot(HWND window, const std::string& path) {
    RECT r{};
    GetClientRect(window, &r);
    const int w = r.right, h = r.bottom;
    HDC screen = GetDC(window);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int stride = (w * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * h);
    GetDIBits(dc, bitmap, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, screen);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(info) + pixels.size()), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof(info)};
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof(file), 1, f);
        std::fwrite(&info, sizeof(info), 1, f);
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
}

class PanesWindowTest : public panetest::PaneHostFixture {
protected:
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }
    void TwoSections() {
        auto* first = new TSection(doc.get());
        first->SetDefaults();
        doc->Sections.Insert(0, first);
        Add("one{sect:" + std::to_string(first->Handle()) + "}");
        Add("two{2}");
        Add("three{2}");
        doc->SetStateFlag(sfSectionIndexStale, true);
        doc->RebuildSectionIndex();
    }
};

}  // namespace

TEST_F(PanesWindowTest, SectionsPaneListsSectionsAndAnswersItsLinks) {
    TwoSections();
    doc->ViewMode = vmNormal;
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    Pump();
    EXPECT_EQ(GetParent(pane->Window()->Handle()), host);
    ASSERT_EQ(2, pane->List()->Items().Count());
    EXPECT_EQ("Section 2", pane->List()->Items().Get(1));
    EXPECT_EQ(1, pane->Highlighted()) << "the caret's section";
    EXPECT_EQ(1, pane->List()->GetItemIndex());
    EXPECT_EQ(BuildSectionsReport(*doc, 1, Options().internal.sectManPropCategories), pane->Report()->Text);
    EXPECT_FALSE(pane->Report()->Links().empty()) << "the box read the report's links";
    SaveShot(host, "sections-pane.bmp");

    pane->CollapseAll();
    EXPECT_EQ(0, Options().internal.sectManPropCategories);
    EXPECT_EQ(0u, Plain(pane->Report()->Text).find("\n[+]Breaks\n"));
    EXPECT_TRUE(pane->LinkClicked(scHeadersFooters, 0));
    EXPECT_EQ(1 << scHeadersFooters, Options().internal.sectManPropCategories);
    pane->ExpandAll();
    EXPECT_EQ(127, Options().internal.sectManPropCategories);

    EXPECT_TRUE(pane->LinkClicked(slFirstSectionLink + 0, 0)) << "a section link highlights that section";
    EXPECT_EQ(0, pane->Highlighted());
    EXPECT_EQ(0, PaneMemoryOf(*doc).highlightedSection) << "remembered for this document";
    EXPECT_FALSE(pane->LinkClicked(-1, 0)) << "an unknown link";

    Select(0, 1, 2, 1);
    PaneMemoryOf(*doc).highlightedSection = -1;
    pane->Refresh();
    EXPECT_EQ(-1, pane->Highlighted());
    EXPECT_EQ(L"\x0F<No section selected>", pane->Report()->Text);
    EXPECT_EQ(-1, pane->List()->GetItemIndex());
}

TEST_F(PanesWindowTest, RevealPaneFollowsScopeCategoriesAndComparison) {
    Add("Plain <2=1>bold<2=0> text{2}");
    Add("More{2}");
    Caret(0, 2);
    Options().internal.flags |= 0x20;  // the whole document
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    Pump();
    ASSERT_EQ(2, pane->Scope()->Items().Count());
    EXPECT_EQ("at current cursor position", pane->Scope()->Items().Get(0));
    EXPECT_EQ("of whole document", pane->Scope()->Items().Get(1));
    EXPECT_EQ(1, pane->Scope()->GetItemIndex());
    EXPECT_EQ(pane->LastReport().text, pane->Report()->Text);
    EXPECT_EQ(0u, Plain(pane->Report()->Text).find("\n[")) << "the direct-only line first";
    SaveShot(host, "reveal-pane.bmp");

    pane->ExpandAll();
    EXPECT_EQ(255, Options().internal.revealCategories);
    pane->CollapseAll();
    EXPECT_EQ(0, Options().internal.revealCategories);
    EXPECT_TRUE(pane->LinkClicked(rvStyles, 0, L""));
    EXPECT_EQ(1 << rvStyles, Options().internal.revealCategories);
    const uint32_t flags = Options().internal.flags;
    EXPECT_TRUE(pane->LinkClicked(rlDirectOnly, 0, L""));
    EXPECT_EQ(flags ^ 0x40u, Options().internal.flags);
    EXPECT_TRUE(pane->LinkClicked(rlExpandGroup, 0, L"obj/4"));
    EXPECT_EQ(std::vector<std::wstring>{L"obj/4"}, PaneMemoryOf(*doc).expandedGroups);
    EXPECT_TRUE(pane->LinkClicked(rlCollapseGroup, 0, L"obj/4"));
    EXPECT_TRUE(PaneMemoryOf(*doc).expandedGroups.empty());

    // The comparison: recording the same selection twice is refused with the message.
    std::vector<std::string>& messages = gMessages;
    messages.clear();
    TSeamScope<TAskUserServices> asking({RecordMessage});
    pane->BeginCompare();
    EXPECT_FALSE(pane->Scope()->Visible()) << "the caption replaces the scope list";
    Select(0, 0, 0, 5);
    pane->Refresh();
    EXPECT_TRUE(pane->LinkClicked(rlCompareOK, 0, L""));
    EXPECT_EQ(cmpSecond, PaneMemoryOf(*doc).compareState);
    EXPECT_TRUE(pane->LinkClicked(rlCompareOK, 0, L""));
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Please make a selection different from the first recorded selection.", messages[0]);
    EXPECT_EQ(cmpSecond, PaneMemoryOf(*doc).compareState) << "nothing else happens";
    Select(0, 6, 0, 10);
    EXPECT_TRUE(pane->LinkClicked(rlCompareOK, 0, L""));
    EXPECT_EQ(cmpShowing, PaneMemoryOf(*doc).compareState);
    EXPECT_NE(std::string::npos, Plain(pane->Report()->Text).find("Formatting differences:"));
    EXPECT_TRUE(pane->LinkClicked(rlCompareCancel, 0, L""));
    EXPECT_EQ(cmpNone, PaneMemoryOf(*doc).compareState);
    EXPECT_TRUE(pane->Scope()->Visible());
}

TEST_F(PanesWindowTest, EachDocumentKeepsItsOwnMemoryUntilItCloses) {
    WatchPaneMemories();
    auto other = std::make_unique<TDoc>(true);
    PaneMemoryOf(*doc).highlightedSection = 3;
    PaneMemoryOf(*other).highlightedSection = 5;
    EXPECT_EQ(3, PaneMemoryOf(*doc).highlightedSection);
    EXPECT_TRUE(HasPaneMemory(*other));
    const TDoc* gone = other.get();
    other.reset();
    EXPECT_FALSE(HasPaneMemory(*gone)) << "dropped with the document";
    EXPECT_EQ(3, PaneMemoryOf(*doc).highlightedSection);
}

TEST_F(PanesWindowTest, SectionsPaneCheckBoxesAreOneUndoableStepEach) {
    TwoSections();
    doc->ViewMode = vmNormal;
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    ASSERT_EQ(1, pane->Highlighted());
    // Mirror margins and odd/even pages hold for every section, as the report's texts say.
    struct Case {
        int32_t link;
        uint8_t TPageParamsRec::*flag;
        bool everySection;
    } const cases[] = {{slMirrorMargins, &TPageParamsRec::MirrorMargins, true},
                       {slSuppressEndnotes, &TPageParamsRec::NoEndnotesHere, false},
                       {slFirstPage, &TPageParamsRec::DifferentFirstPage, false},
                       {slOddEven, &TPageParamsRec::DifferentOddEven, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const int32_t steps = doc->UndoHistory().Index();
        EXPECT_TRUE(pane->LinkClicked(c.link, 0));
        EXPECT_EQ(1, Section(1)->PageParams.*c.flag) << "the highlighted section's flag";
        EXPECT_EQ(c.everySection ? 1 : 0, Section(0)->PageParams.*c.flag) << "the other section";
        EXPECT_EQ(steps + 1, doc->UndoHistory().Index()) << "one step";
        EXPECT_EQ("[x]", panetest::LinkText(pane->Report()->Text, std::to_string(c.link))) << "the report follows";
        doc->Undo(true);
        EXPECT_EQ(0, Section(1)->PageParams.*c.flag) << "undone";
        EXPECT_EQ(0, Section(0)->PageParams.*c.flag) << "undone";
    }
    doc->NoteSeparators = 3;
    EXPECT_TRUE(pane->LinkClicked(slFootnoteSeparators, 0));
    EXPECT_EQ(2, doc->NoteSeparators);
    EXPECT_TRUE(pane->LinkClicked(slEndnoteSeparators, 0));
    EXPECT_EQ(0, doc->NoteSeparators);
    doc->Undo(true);
    EXPECT_EQ(2, doc->NoteSeparators);
}

TEST_F(PanesWindowTest, CreatingAFirstPageHeaderAsksForTheOptionFirst) {
    TwoSections();
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    ASSERT_EQ(1, pane->Highlighted());
    gMessages.clear();
    TSeamScope<TAskUserServices> asking({[](const std::string& text, TMsgKind, uint16_t) {
        gMessages.push_back(text);
        return static_cast<int>(gMessages.size() == 1 ? mrNo : mrYes);
    }});
    const int32_t create = slCreateHeaderFooter + 4 * hfFirstHeader;
    EXPECT_TRUE(pane->LinkClicked(create, 0));
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ("You need to activate \"Different header and footer on the first page of Section 2\" before a First "
              "Page header can be created.\r\rWould you like Velmoran to activate this option for you?",
              gMessages[0]);
    EXPECT_EQ(0, Section(1)->PageParams.DifferentFirstPage) << "No: nothing changes";
    EXPECT_EQ(nullptr, Section(1)->HeadersFooters[hfFirstHeader]);

    EXPECT_TRUE(pane->LinkClicked(create, 0));
    EXPECT_EQ(2u, gMessages.size()) << "only the question";
    EXPECT_EQ(1, Section(1)->PageParams.DifferentFirstPage) << "Yes: the option first";
    ASSERT_NE(nullptr, Section(1)->HeadersFooters[hfFirstHeader]) << "then the header";
    EXPECT_EQ(doc->EditedHeaderFooter, Section(1)->HeadersFooters[hfFirstHeader]) << "edited on its page";
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot)
        EXPECT_NE(nullptr, Section(0)->HeadersFooters[slot]) << "the first section gets all six: " << slot;
}

TEST_F(PanesWindowTest, AHeaderForAPageKindNotInUseIsTakenBackAndExplained) {
    TwoSections();
    // Odd and even pages apart; the second section has one page, page 2, so no odd page.
    Section(1)->PageParams.DifferentOddEven = 1;
    Section(0)->PageParams.DifferentOddEven = 1;
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    ASSERT_EQ(1, pane->Highlighted());
    gMessages.clear();
    TSeamScope<TAskUserServices> asking({RecordMessage});
    doc->GetStyles();  // the style list is made on first use, which is no change
    const std::string before = undotest::Snapshot(*doc);
    const int32_t steps = doc->UndoHistory().Index();
    EXPECT_TRUE(pane->LinkClicked(slCreateHeaderFooter + 4 * hfOddHeader, 0));
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ("This header cannot be created because currently no page of the required type belongs to Section 2."
              "\rPlease create the required page type for Section 2, and try again.",
              gMessages[0]);
    EXPECT_EQ(nullptr, Section(1)->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(nullptr, Section(0)->HeadersFooters[hfOddHeader]) << "the first section's stories went too";
    EXPECT_EQ(before, undotest::Snapshot(*doc)) << "taken back";
    EXPECT_EQ(steps, doc->UndoHistory().Index());
    EXPECT_FALSE(doc->UndoHistory().CanRedo()) << "nothing left to redo";
    EXPECT_EQ(nullptr, doc->EditedHeaderFooter);
}

// With the first section's six stories made, the second section's "Delete" takes its own odd-page header out
// with its text, and "Create own" gives it a copy of the odd-page footer it inherits, edited in place; each is one
// "format sections" step that undo takes back whole.
TEST_F(PanesWindowTest, HeaderLinksDeleteAStoryOrMakeAnInheritedOneTheSectionsOwn) {
    TwoSections();
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    ASSERT_EQ(1, pane->Highlighted());
    ASSERT_TRUE(pane->LinkClicked(slCreateHeaderFooter + 4 * hfOddHeader, 0));
    ASSERT_NE(nullptr, Section(1)->HeadersFooters[hfOddHeader]);
    ASSERT_NE(nullptr, Section(0)->HeadersFooters[hfOddFooter]);
    ASSERT_EQ(nullptr, Section(1)->HeadersFooters[hfOddFooter]) << "inherited";
    const auto storyPars = [&] {
        return doc->GetStoryLastPar(stHeadersFooters) - doc->GetStoryFirstPar(stHeadersFooters) + 1;
    };
    struct Case {
        int32_t link;
        int32_t kind;
        bool ownAfter;   // the second section has a story of the kind afterwards
        int32_t change;  // in the header/footer story's paragraphs
    };
    for (const Case c : {Case{slDeleteHeaderFooter, hfOddHeader, false, -1},
                         Case{slCreateOwnHeaderFooter, hfOddFooter, true, 1}}) {
        SCOPED_TRACE(c.link);
        TDocPosRec none{};
        none.ParIndex = kNoHeaderFooterPosition;
        if (doc->EditedHeaderFooter) SwitchHeaderFooterMode(*doc, nullptr, 0, none);
        const std::string before = undotest::Snapshot(*doc);
        const int32_t pars = storyPars();
        const int32_t steps = doc->UndoHistory().Index();
        TField* firstSections = Section(0)->HeadersFooters[c.kind];
        EXPECT_TRUE(pane->LinkClicked(c.link + 4 * c.kind, 0));
        EXPECT_EQ(c.ownAfter, Section(1)->HeadersFooters[c.kind] != nullptr);
        EXPECT_EQ(firstSections, Section(0)->HeadersFooters[c.kind]) << "the first section keeps its own";
        EXPECT_EQ(pars + c.change, storyPars());
        ASSERT_EQ(steps + 1, doc->UndoHistory().Index());
        EXPECT_EQ(onFormatSections, doc->UndoHistory().Newest()->NameIndex);
        if (c.ownAfter) {
            EXPECT_NE(firstSections, Section(1)->HeadersFooters[c.kind]) << "a copy, not the inherited story";
            EXPECT_EQ(doc->EditedHeaderFooter, Section(1)->HeadersFooters[c.kind]) << "edited on its page";
        } else {
            EXPECT_EQ(nullptr, doc->EditedHeaderFooter);
        }
        if (doc->EditedHeaderFooter) SwitchHeaderFooterMode(*doc, nullptr, 0, none);
        doc->Undo(true);
        EXPECT_EQ(before, undotest::Snapshot(*doc)) << "undone whole";
        doc->Redo();
        EXPECT_EQ(c.ownAfter, Section(1)->HeadersFooters[c.kind] != nullptr) << "redone";
    }
}

// The dialog links edit the highlighted section only: the program's command first sends the caret into it, the
// dialog opens on that section's values (on the sheet the link names), OK is one undo step, Cancel changes
// nothing; the other section keeps its settings.
TEST_F(PanesWindowTest, SectionsDialogLinksEditTheHighlightedSectionOnly) {
    Options().measurementUnit = muInches;
    TwoSections();
    doc->ViewMode = vmNormal;
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    std::vector<int32_t> commands;
    pane->OnCommand = [&](int32_t id) {
        commands.push_back(id);
        // What the program's command does: the caret goes to the highlighted section's start.
        if (id == kCmdGoToHighlightedSection && pane->Highlighted() >= 0)
            doc->MoveCaretTo(std::max(Section(pane->Highlighted())->FirstPar, 0), 0, 0, cpfClearSelection);
    };
    ASSERT_TRUE(pane->LinkClicked(slFirstSectionLink + 0, 0));
    ASSERT_EQ(0, pane->Highlighted());
    const TPageParamsRec other = Section(1)->PageParams;
    const TSectionFormatRec otherColumns = Section(1)->Format;
    bool rightSheet = false;
    const auto sheetShows = [&rightSheet](const char* edit) {
        return TModalDriver::Later([&rightSheet, edit](HWND dialog) {
            rightSheet = IsWindowVisible(TModalDriver::Control(dialog, edit)) != 0;
        });
    };
    struct Case {
        const char* what;
        int32_t link;
        const char* caption;
        std::vector<TModalDriver::TStep> steps;
        std::function<int32_t()> value;
        int32_t before, after;  // the highlighted section's value; after == before: nothing may change
    };
    const Case cases[] = {
        {"margins", slMargins, "Page Settings",
         {sheetShows("TMEdt"), TModalDriver::TypeInto("TMEdt", "2"), TModalDriver::ClickOn("OK")},
         [&] { return Section(0)->PageParams.TopMargin; }, 1440, 2880},
        {"paper, cancelled", slPaper, "Page Settings",
         {sheetShows("WEdt"), TModalDriver::TypeInto("WEdt", "7"), TModalDriver::ClickOn("Cancel")},
         [&] { return Section(0)->PageParams.PageWidth; }, 12240, 12240},
        {"paper", slPaper, "Page Settings",
         {sheetShows("WEdt"), TModalDriver::TypeInto("WEdt", "7"), TModalDriver::ClickOn("OK")},
         [&] { return Section(0)->PageParams.PageWidth; }, 12240, 10080},
        {"line numbers", slLineNumbering, "Line Numbers",
         {TModalDriver::ClickOn("&Enable line numbering"), TModalDriver::ClickOn("OK")},
         [&] { return Section(0)->PageParams.LineNumbering.Step; }, 0, 1},
        {"columns", slColumns, "Columns",
         {TModalDriver::TypeInto("ColCountEdt", "2"), TModalDriver::ClickOn("OK")},
         [&] { return Section(0)->Format.ColumnCount; }, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        commands.clear();
        rightSheet = std::string(c.caption) != "Page Settings";
        Caret(2, 1);
        ASSERT_EQ(c.before, c.value());
        const int32_t steps = doc->UndoHistory().Index();
        {
            TModalDriver driver(c.caption, c.steps);
            EXPECT_TRUE(pane->LinkClicked(c.link, 0));
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(std::vector<int32_t>{kCmdGoToHighlightedSection}, commands) << "the caret is sent in first";
        EXPECT_TRUE(rightSheet) << "the dialog opens on the link's sheet";
        EXPECT_EQ(c.after, c.value());
        const TPageParamsRec& now = Section(1)->PageParams;
        EXPECT_EQ(other.TopMargin, now.TopMargin) << "the other section's pages";
        EXPECT_EQ(other.PageWidth, now.PageWidth) << "the other section's pages";
        EXPECT_EQ(other.LineNumbering.Step, now.LineNumbering.Step) << "the other section's line numbers";
        EXPECT_EQ(otherColumns.ColumnCount, Section(1)->Format.ColumnCount) << "the other section's columns";
        EXPECT_EQ(steps + (c.after != c.before ? 1 : 0), doc->UndoHistory().Index()) << "one step or none";
        if (c.after != c.before) {
            doc->Undo(true);
            EXPECT_EQ(c.before, c.value()) << "undone";
        }
    }
    // Page numbering is the program's command, run on the section.
    commands.clear();
    EXPECT_TRUE(pane->LinkClicked(slPageNumbering, 0));
    EXPECT_EQ((std::vector<int32_t>{kCmdGoToHighlightedSection, kCmdPageNumberingFormat}), commands);

    // The break links put the caret at the break before or after the section and show the kinds' menu there.
    int menus = 0;
    pane->OnBreakMenu = [&menus](int32_t, int32_t) { ++menus; };
    ASSERT_TRUE(pane->LinkClicked(slFirstSectionLink + 1, 0));
    EXPECT_TRUE(pane->LinkClicked(slBreakBefore, 0));
    EXPECT_EQ(1, menus);
    EXPECT_EQ(Section(1)->FirstPar - 1, doc->CaretPos.ParIndex) << "the end of the section before";
    EXPECT_TRUE(pane->LinkClicked(slBreakAfter, 0));
    EXPECT_EQ(2, menus);
    EXPECT_EQ(Section(1)->LastPar, doc->CaretPos.ParIndex) << "the end of the section";
}

// The note links open the footnote dialog in its section mode on the highlighted section's note options: OK
// changes that section's options only, in one undoable step, with the caret put into the section; Cancel
// changes nothing.
TEST_F(PanesWindowTest, SectionsNoteLinksEditTheHighlightedSectionsNoteOptions) {
    TwoSections();
    doc->ViewMode = vmNormal;
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    std::vector<int32_t> commands;
    pane->OnCommand = [&](int32_t id) { commands.push_back(id); };
    ASSERT_TRUE(pane->LinkClicked(slFirstSectionLink + 0, 0));
    struct Case {
        const char* what;
        int32_t link;
        bool endnotes;      // the dialog opens on the endnotes
        const char* typed;  // 5 in the notes' own numbering: the endnotes count in lower-case roman
        const char* button;
        TNoteOptionsRec TSection::*options;
        int32_t after;  // the first section's start number afterwards
    };
    const Case cases[] = {
        {"footnotes, cancelled", slFootnoteOptions, false, "5", "Cancel", &TSection::FootnoteOptions, 1},
        {"footnotes", slFootnoteOptions, false, "5", "OK", &TSection::FootnoteOptions, 5},
        {"endnotes", slEndnoteOptions, true, "v", "OK", &TSection::EndnoteOptions, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Caret(2, 1);
        const TNoteOptionsRec other = Section(1)->*c.options;
        const int32_t before = (Section(0)->*c.options).StartNumber;
        const int32_t steps = doc->UndoHistory().Index();
        BOOL endnotesShown = !c.endnotes;
        {
            TModalDriver driver("Footnote & Endnote",
                                {[&](HWND d) {
                                     endnotesShown = SendMessageA(TModalDriver::Control(d, "EndRadBtn"), BM_GETCHECK,
                                                                  0, 0) == BST_CHECKED;
                                 },
                                 TModalDriver::TypeInto("StartAtUpDnEdt", c.typed), TModalDriver::ClickOn(c.button)});
            EXPECT_TRUE(pane->LinkClicked(c.link, 0));
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(c.endnotes, endnotesShown != FALSE) << "the dialog shows the link's kind of notes";
        EXPECT_TRUE(commands.empty()) << "the note links put the caret into the section themselves";
        EXPECT_EQ(c.after, (Section(0)->*c.options).StartNumber);
        EXPECT_EQ(other.StartNumber, (Section(1)->*c.options).StartNumber) << "the other section's notes";
        EXPECT_EQ(steps + (c.after != before ? 1 : 0), doc->UndoHistory().Index()) << "one step or none";
        if (c.after == before) {
            EXPECT_EQ(2, doc->CaretPos.ParIndex) << "a cancelled dialog leaves the caret";
            continue;
        }
        EXPECT_EQ(Section(0)->FirstPar, doc->CaretPos.ParIndex) << "the caret went to the section's start";
        EXPECT_EQ(0, doc->CaretPos.CharIndex);
        doc->Undo(true);
        EXPECT_EQ(before, (Section(0)->*c.options).StartNumber) << "undone";
    }
}

// Every report link that changes something says what while the pointer rests on it; the category headings,
// check boxes and unknown ids say nothing.
TEST(SectionsLinkHints, EachLinkSaysWhatItDoes) {
    const auto headerFooter = [](int32_t slot, int32_t action) { return slCreateHeaderFooter + 4 * slot + action; };
    struct Case {
        int32_t id;
        const char* hint;
    };
    const Case cases[] = {
        {scBreaks, ""},
        {scFootnotesEndnotes, ""},
        {slBreakBefore, "Click to change break type"},
        {slBreakAfter, "Click to change break type"},
        {slColumns, "Click to change column settings of highlighted section"},
        {slPaper, "Click to change paper format of highlighted section"},
        {slMargins, "Click to change page margins of highlighted section"},
        {slMirrorMargins, ""},
        {slEndnoteSeparators, ""},
        {slPageNumbering, "Click to change page numbering options of highlighted section"},
        {slLineNumbering, "Click to change line numbering options of highlighted section"},
        {headerFooter(hfEvenHeader, 0), "Click to create header for highlighted section"},
        {headerFooter(hfOddFooter, 1), "Click to view footer"},
        {headerFooter(hfFirstFooter, 2), "Click to create own footer for highlighted section"},
        {headerFooter(hfFirstHeader, 3), "Click to delete header"},
        {headerFooter(hfEvenFooter, 3), "Click to delete footer"},
        {slFirstPage, ""},
        {slOddEven, ""},
        {slFootnoteOptions, "Click to change the footnote/endnote options"},
        {slEndnoteOptions, "Click to change the footnote/endnote options"},
        {slFirstSectionLink, "Click to highlight Section 1"},
        {slFirstSectionLink + 11, "Click to highlight Section 12"},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hint, SectionsLinkHint(c.id)) << c.id;
}

// The pointer resting on a row of the sections list highlights that section's paragraphs in the document; the
// next row moves the highlight, leaving the list ends it and gives the caret back. Nothing is highlighted with
// hover highlighting switched off or the list disabled. The report's links show their hints.
TEST_F(PanesWindowTest, HoveringASectionRowHighlightsItsText) {
    TwoSections();
    doc->ViewMode = vmNormal;
    Caret(2, 1);
    Options().viewFlags |= 0x200;
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    SetForegroundWindow(host);
    SetActiveWindow(host);
    Pump();
    TSectionListBox* list = pane->List();
    const auto moveToRow = [&](int32_t row) {
        RECT item{};
        SendMessageA(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        const POINT at{10, (item.top + item.bottom) / 2};
        SendMessageA(list->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    };
    const auto highlighted = [&]() -> const TDocRangeRec* {
        const TDocView& view = doc->View();
        return view.HighlightStep != 0 && view.HighlightRanges ? view.HighlightRanges->GetRange(0) : nullptr;
    };
    for (const int32_t row : {0, 1}) {
        SCOPED_TRACE(row);
        moveToRow(row);
        const TSection& section = *Section(row);
        const TDocRangeRec* shown = highlighted();
        ASSERT_NE(nullptr, shown);
        EXPECT_TRUE(DocRangesEqual(
            FormatFixture::Range(section.FirstPar, 0, section.LastPar, doc->GetParLength(section.LastPar) - 1), *shown));
    }
    SendMessageA(list->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(nullptr, highlighted()) << "leaving the list ends the highlight";
    EXPECT_EQ(2, doc->CaretPos.ParIndex) << "the caret is given back";
    EXPECT_EQ(1, doc->CaretPos.CharIndex);

    moveToRow(0);
    ASSERT_NE(nullptr, highlighted());
    RECT client{};
    GetClientRect(list->Handle(), &client);
    SendMessageA(list->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, client.bottom - 2));
    EXPECT_EQ(nullptr, highlighted()) << "below the last row";

    Options().viewFlags &= ~0x200u;
    moveToRow(0);
    EXPECT_EQ(nullptr, highlighted()) << "hover highlighting off";
    Options().viewFlags |= 0x200;
    list->SetEnabled(false);
    moveToRow(0);
    EXPECT_EQ(nullptr, highlighted()) << "a disabled list";
    list->SetEnabled(true);

    // A link's hint, as the box gives it to the hint window.
    THyperBox* box = pane->Report();
    const LRESULT centre = SendMessageA(box->Handle(), RegisterWindowMessageA(kHyperBoxLinkCentreMessage),
                                        static_cast<WPARAM>(slMargins), 0);
    ASSERT_NE(-1, centre) << Plain(box->Text);
    THintInfo info;
    info.CursorPos = TPoint32{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))};
    EXPECT_EQ(0, box->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)));
    EXPECT_EQ(L"Click to change page margins of highlighted section", info.HintStr);
}

// The reveal pane's action links: "Apply the above formatting" copies one recorded selection's formatting to
// the other, undone in one step; a fragment link makes its ranges the selection; "Delete all unused styles"
// deletes every unused style but the default one, in one step.
TEST_F(PanesWindowTest, RevealLinksCopyFormattingSelectAndDeleteUnusedStyles) {
    TStyleList& styles = doc->GetStyles();
    for (const char* name : {"Normal", "Quote", "Note"}) {
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = name;
        style->Base = -1;
        style->Next = styles.Count();
        styles.AddStyle(style);
    }
    Add("Plain <2=1>bold<2=0> text{2}");
    Add("More{2}");
    Caret(0, 2);
    Options().internal.flags |= 0x20;  // the whole document
    Options().internal.revealCategories = 255;
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));

    // Bold "bold" recorded first, plain "Plain" second; the first's formatting goes to the second.
    pane->BeginCompare();
    Select(0, 6, 0, 10);
    ASSERT_TRUE(pane->LinkClicked(rlCompareOK, 0, L""));
    Select(0, 0, 0, 5);
    ASSERT_TRUE(pane->LinkClicked(rlCompareOK, 0, L""));
    ASSERT_EQ(cmpShowing, PaneMemoryOf(*doc).compareState);
    ASSERT_TRUE(panetest::HasLink(pane->Report()->Text, std::to_string(rlCompareApply) + ":1"));
    const int32_t steps = doc->UndoHistory().Index();
    EXPECT_TRUE(pane->LinkClicked(rlCompareApply, 1, L""));
    EXPECT_EQ(1, ValueAt(0, 2, cpBold)) << "the second fragment took the first's bold";
    EXPECT_EQ(1, ValueAt(0, 7, cpBold)) << "the first keeps it";
    ASSERT_NE(nullptr, doc->UndoHistory().Newest());
    EXPECT_EQ(onPasteAllFormatting, doc->UndoHistory().Newest()->NameIndex);
    doc->Undo(true);
    EXPECT_EQ(steps, doc->UndoHistory().Index()) << "one undo takes it all back";
    EXPECT_EQ(0, ValueAt(0, 2, cpBold));
    ASSERT_TRUE(pane->LinkClicked(rlCompareCancel, 0, L""));

    // A fragment link of the report selects what it names.
    Caret(1, 1);
    pane->Refresh();
    const THyperBoxHLink* fragment = nullptr;
    for (const auto& link : pane->Report()->Links())
        if (link->LinkId == rlFragment) fragment = link.get();
    ASSERT_NE(nullptr, fragment) << Plain(pane->Report()->Text);
    const std::vector<TDocRangeRec> named = pane->LastReport().fragments.at(static_cast<size_t>(fragment->LinkId2));
    ASSERT_FALSE(named.empty());
    EXPECT_TRUE(pane->LinkClicked(rlFragment, fragment->LinkId2, L""));
    ASSERT_TRUE(doc->HasSelection());
    EXPECT_TRUE(DocRangesEqual(named[0], *doc->Selection->GetRange(0)));
    EXPECT_EQ(static_cast<int>(named.size()), doc->Selection->GetCount());

    // The unused styles go, the default one stays; one undo brings them back.
    ASSERT_TRUE(panetest::HasLink(pane->Report()->Text, std::to_string(rlDeleteUnusedStyles)));
    const int32_t before = doc->UndoHistory().Index();
    EXPECT_TRUE(pane->LinkClicked(rlDeleteUnusedStyles, 0, L""));
    EXPECT_EQ(1, doc->GetStyles().Count());
    EXPECT_EQ(0, doc->GetStyles().IndexOfName("Normal"));
    EXPECT_EQ(before + 1, doc->UndoHistory().Index());
    doc->Undo(true);
    EXPECT_EQ(3, doc->GetStyles().Count());
}

// The icons of a direct-formatting group (a selection, direct formatting only): the first takes the group's
// formatting off, all of it or one piece, the second makes it the style's own; neither touches the language or
// the paragraph style, and each is one undo step.
TEST_F(PanesWindowTest, RevealIconsTakeDirectFormattingOffOrIntoTheStyle) {
    TStyleList& styles = doc->GetStyles();
    auto* normal = new TStyle(&styles);
    normal->Name = normal->DisplayName = "Normal";
    normal->Next = 0;
    styles.AddStyle(normal);
    const std::string russian = std::to_string(1049);
    const std::string plainLanguage = std::to_string(doc->DocDefaultCharFormat[cpLanguage]);
    // "A" and "C" bold and Russian; the second paragraph indented by hand.
    Add("<2=1><22=" + russian + ">A<2=0><22=" + plainLanguage + "> b <2=1><22=" + russian + ">C<2=0><22=" +
        plainLanguage + "> d{2}");
    TParFormatRec indented = DefaultParFormat;
    indented.LeftIndent = 720;
    indented.FirstIndent = -360;
    Add("Indented{2}", stMain, indented);
    Options().internal.flags = (Options().internal.flags & ~0x20u) | 0x40u;  // the selection, direct formatting only
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));

    auto linkObjects = [&](int32_t id) {
        std::vector<int32_t> objects;
        for (const auto& link : pane->Report()->Links())
            if (link->LinkId == id) objects.push_back(link->LinkId2);
        return objects;
    };
    auto styleValues = [&] {
        TCharFormatRec chars;
        TParFormatRec pars;
        doc->GetStyles().StyleAt(0)->GetEffectiveFormats(&chars, &pars, 0);  // the list a change put in
        return std::pair{chars[cpBold], static_cast<int32_t>(pars.LeftIndent)};
    };
    struct Case {
        int32_t id;
        size_t nth;  // which of the report's links of that id
        int32_t boldA, boldC, left, first;
        int32_t styleBold, styleLeft;
    };
    const Case cases[] = {
        {rlRemoveGroupFont, 0, 0, 0, 720, -360, 0, 0},
        {rlRemovePieceFont, 1, 1, 0, 720, -360, 0, 0},  // "C" only
        {rlGroupFontIntoStyle, 0, 1, 1, 720, -360, 1, 0},
        {rlRemoveGroupParagraph, 0, 1, 1, 0, 0, 0, 0},
        {rlGroupParagraphIntoStyle, 0, 1, 1, 720, -360, 0, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Select(0, 0, 1, doc->GetParLength(1) - 1);
        pane->Refresh();
        // The pieces show only in an open group.
        for (const auto& link : pane->Report()->Links())
            if (link->LinkId == rlExpandGroup) {
                pane->LinkClicked(rlExpandGroup, 0, WideFromProcessCodePage(link->Hint));
                break;
            }
        const std::vector<int32_t> objects = linkObjects(c.id);
        ASSERT_GT(objects.size(), c.nth) << Plain(pane->Report()->Text);
        const int32_t steps = doc->UndoHistory().Index();
        EXPECT_TRUE(pane->LinkClicked(c.id, objects[c.nth], L""));
        EXPECT_EQ(steps + 1, doc->UndoHistory().Index()) << "one undo step";
        EXPECT_EQ(c.boldA, ValueAt(0, 0, cpBold));
        EXPECT_EQ(c.boldC, ValueAt(0, 5, cpBold));
        EXPECT_EQ(1049, ValueAt(0, 0, cpLanguage)) << "the language stays";
        EXPECT_EQ(1049, ValueAt(0, 5, cpLanguage));
        EXPECT_EQ(c.left, doc->GetPar(1)->Format.LeftIndent);
        EXPECT_EQ(c.first, doc->GetPar(1)->Format.FirstIndent) << "the first line goes with the left indent";
        EXPECT_EQ(0, doc->GetPar(1)->Format.StyleIndex) << "the style stays";
        EXPECT_EQ(std::pair(c.styleBold, c.styleLeft), styleValues());
        doc->Undo(true);
        EXPECT_EQ(steps, doc->UndoHistory().Index());
        EXPECT_EQ(1, ValueAt(0, 0, cpBold));
        EXPECT_EQ(1, ValueAt(0, 5, cpBold));
        EXPECT_EQ(720, doc->GetPar(1)->Format.LeftIndent);
        EXPECT_EQ(std::pair(0, 0), styleValues());
        PaneMemoryOf(*doc).expandedGroups.clear();
    }
}

// The pointer over the panes' links: the arrow over category headings and check boxes, the hand elsewhere.
TEST(PaneLinkCursors, ArrowOverHeadingsAndCheckBoxesHandElsewhere) {
    struct Case {
        int32_t id;
        int32_t reveal, sections;
    };
    const Case cases[] = {
        {0, kCursorArrow, kCursorArrow},          {6, kCursorArrow, kCursorArrow},
        {7, kCursorArrow, kCursorHand},           {8, kCursorHand, kCursorHand},
        {slMirrorMargins, kCursorHand, kCursorArrow}, {slEndnoteSeparators, kCursorHand, kCursorArrow},
        {slPageNumbering, kCursorHand, kCursorHand}, {slFirstPage, kCursorHand, kCursorArrow},
        {slOddEven, kCursorHand, kCursorArrow},   {slFootnoteOptions, kCursorHand, kCursorHand},
        {rlDirectOnly, kCursorHand, kCursorHand}, {rlRemoveGroupFont, kCursorHand, kCursorHand},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reveal, RevealLinkCursor(c.id)) << c.id;
        EXPECT_EQ(c.sections, SectionsLinkCursor(c.id)) << c.id;
    }
}

// Hovering a link that names text highlights it in the document (a special character's line its whole
// paragraphs), moving off ends the highlight; the box shows the hand over it.
TEST_F(PanesWindowTest, HoveringARevealLinkHighlightsWhatItNames) {
    Add("Plain <2=1>bold<2=0> text{2}");
    Add("Tab{9}here{2}");
    Caret(0, 1);
    Options().internal.flags = (Options().internal.flags | 0x20u) & ~0x40u;  // the whole document, all formatting
    Options().internal.revealCategories = (1 << rvFont) | (1 << rvObjects);  // short enough to show whole
    Options().viewFlags |= 0x200;
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    SetForegroundWindow(host);
    SetActiveWindow(host);
    THyperBox* box = pane->Report();
    const UINT query = RegisterWindowMessageA(kHyperBoxLinkCentreMessage);
    auto moveTo = [&](POINT at) {
        POINT screen = at;
        ClientToScreen(box->Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(box->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    };
    auto hover = [&](int32_t id) {
        const LRESULT centre = SendMessageA(box->Handle(), query, static_cast<WPARAM>(id), 0);
        if (centre == -1) return false;
        moveTo(POINT{static_cast<short>(LOWORD(centre)), static_cast<short>(HIWORD(centre))});
        return true;
    };
    const int32_t tabLine = rlObjectKind + 4;  // "tab characters"
    for (const int32_t id : {tabLine, static_cast<int32_t>(rlFragment)}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(hover(id)) << Plain(box->Text);
        ASSERT_NE(nullptr, box->HotLink);
        EXPECT_EQ(kCursorHand, box->Cursor());
        // The tab's whole paragraph; a group's first piece.
        const TDocRangeRec first =
            id == tabLine ? FormatFixture::Range(1, 0, 1, doc->GetParLength(1) - 1)
                          : pane->LastReport().fragments.at(static_cast<size_t>(box->HotLink->LinkId2)).front();
        const TDocView& view = doc->View();
        ASSERT_NE(0, view.HighlightStep);
        ASSERT_NE(nullptr, view.HighlightRanges);
        EXPECT_TRUE(DocRangesEqual(first, *view.HighlightRanges->GetRange(0)));
        moveTo(POINT{box->Width() - 2, box->Height() - 2});  // below the report's last line
        EXPECT_EQ(0, doc->View().HighlightStep) << "off the link, the highlight ends";
    }
}

// The language links open the language chooser on what they name: another language chosen becomes the text's
// as one "change language" step; Cancel changes nothing.
TEST_F(PanesWindowTest, RevealLanguageLinksChangeTheLanguageOfWhatTheyName) {
    Add("First words{2}");
    Add("Second words{2}");
    Caret(0, 1);
    Options().internal.flags = (Options().internal.flags | 0x20u) & ~0x40u;  // the whole document, all formatting
    Options().internal.revealCategories = 255;
    std::unique_ptr<TRevealPane> pane(CreateRevealPane(host, doc.get()));
    const int32_t before = ValueAt(0, 1, cpLanguage);
    ASSERT_TRUE(panetest::HasLink(pane->Report()->Text, std::to_string(rlScopeLanguage))) << Plain(pane->Report()->Text);
    // The chooser's last entry that is another language than the text's (each entry's data is its language; the
    // text's language may stand twice, among the recent languages the chooser keeps from run to run and in the
    // whole list, so the selected entry alone does not tell it). Chosen within its own step: left for later, on a
    // busy machine the next tick could click OK before the choice was made.
    const TModalDriver::TStep chooseOther = [before](HWND dialog) {
        HWND list = TModalDriver::Control(dialog, "LangLstBx");
        for (LRESULT i = SendMessageA(list, LB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
            const LRESULT language = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
            if (language > 0 && language != before) {
                SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                return;
            }
        }
    };
    for (const char* button : {"Cancel", "OK"}) {
        SCOPED_TRACE(button);
        const int32_t steps = doc->UndoHistory().Index();
        {
            TModalDriver driver("Language", {chooseOther, TModalDriver::ClickOn(button)});
            pane->LinkClicked(rlScopeLanguage, 0, L"");
            EXPECT_TRUE(driver.Finished());
        }
        if (std::string(button) == "Cancel") {
            EXPECT_EQ(steps, doc->UndoHistory().Index());
            EXPECT_EQ(before, ValueAt(1, 1, cpLanguage));
            continue;
        }
        ASSERT_EQ(steps + 1, doc->UndoHistory().Index());
        EXPECT_EQ(onChangeLanguage, doc->UndoHistory().Newest()->NameIndex);
        const int32_t chosen = ValueAt(0, 1, cpLanguage);
        EXPECT_NE(before, chosen);
        EXPECT_EQ(chosen, ValueAt(1, 8, cpLanguage)) << "the whole document";
        doc->Undo(true);
        EXPECT_EQ(before, ValueAt(1, 8, cpLanguage));
    }
}

// After a link the keyboard goes back to the document, after a category heading too; a section link only
// highlights, and a header link whose question was answered No leaves the user in the pane.
TEST_F(PanesWindowTest, SectionsPaneLinksGiveTheDocumentTheKeyboardUnlessTheyOnlyHighlightOrWereDeclined) {
    TwoSections();
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    static int focused = 0;
    TCommandBarServices bar{};
    bar.focusDocument = [] { ++focused; };
    TSeamScope<TCommandBarServices> focusing(bar);
    static int answer = mrNo;
    TSeamScope<TAskUserServices> asking({[](const std::string&, TMsgKind, uint16_t) { return answer; }});
    struct Case {
        const char* what;
        int32_t link;
        int answer;
        bool focuses;
    };
    const int32_t firstPageHeader = slCreateHeaderFooter + 4 * hfFirstHeader;
    for (const Case c : {Case{"a category heading", scPageSettings, mrNo, true},
                         Case{"a section link", slFirstSectionLink + 1, mrNo, false},
                         Case{"a creation declined", firstPageHeader, mrNo, false},
                         Case{"a creation", firstPageHeader, mrYes, true}}) {
        SCOPED_TRACE(c.what);
        focused = 0;
        answer = c.answer;
        EXPECT_TRUE(pane->LinkClicked(c.link, 0));
        EXPECT_EQ(c.focuses ? 1 : 0, focused);
    }
    EXPECT_NE(nullptr, Section(1)->HeadersFooters[hfFirstHeader]) << "the last case did create";
}

// Viewing a header no page shows: an empty one is only explained; one with text offers a preview (optional
// message 44) unless the section follows a continuous break, which previews at once.
TEST_F(PanesWindowTest, ViewingAHeaderNoPageShowsOffersAPreviewOfItsText) {
    TwoSections();
    Caret(2, 1);
    std::unique_ptr<TSectionsPane> pane(CreateSectionsPane(host, doc.get()));
    gMessages.clear();
    static int answer = mrYes;
    TSeamScope<TAskUserServices> asking({[](const std::string& text, TMsgKind, uint16_t) {
        gMessages.push_back(text);
        return answer;
    }});
    // The second section's first-page header with a word in it; then the option goes off, so no page shows it.
    ASSERT_TRUE(pane->LinkClicked(slCreateHeaderFooter + 4 * hfFirstHeader, 0));
    TField* story = Section(1)->HeadersFooters[hfFirstHeader];
    ASSERT_NE(nullptr, story);
    ASSERT_EQ(story, doc->EditedHeaderFooter);
    TMemory word;
    word.AppendString("Sign");
    RunOperation(*doc, TTypeTextArgs{.text = &word, .flags = 0});
    TDocPosRec none{};
    none.ParIndex = kNoHeaderFooterPosition;
    SwitchHeaderFooterMode(*doc, nullptr, 0, none);
    ASSERT_TRUE(pane->LinkClicked(slFirstPage, 0));
    ASSERT_EQ(0, Section(1)->PageParams.DifferentFirstPage);

    static std::vector<std::pair<const TSection*, TField*>> previews;
    previews.clear();
    TSeamScope<TSectionsPaneServices> previewing(
        {[](TDoc&, const TSection& section, TField* field) { previews.emplace_back(&section, field); }});
    const std::string unused =
        "Currently, none of the document pages use this header. Accordingly, it cannot be viewed or edited in the "
        "document window.\r\rTo view or edit this header in the document window, please create the appropriate pages "
        "for Section 2, and try again. You might also need to adjust the settings at the bottom of the \"Section "
        "properties\" box.";
    struct Case {
        const char* what;
        int32_t section;  // highlighted
        int32_t kind;
        uint8_t breakBefore;
        int answer;
        const char* question;  // after the explanation; null: the explanation alone; "": nothing asked
        bool previewed;
    };
    for (const Case c : {Case{"text, declined", 1, hfFirstHeader, sbNewPage, mrNo,
                              "\r\rWould you like to preview the contents of this header in a separate window?", false},
                         Case{"text, accepted", 1, hfFirstHeader, sbNewPage, mrYes,
                              "\r\rWould you like to preview the contents of this header in a separate window?", true},
                         Case{"after a continuous break", 1, hfFirstHeader, sbContinuous, mrNo, "", true},
                         Case{"empty", 0, hfFirstFooter, sbNewPage, mrYes, nullptr, false}}) {
        SCOPED_TRACE(c.what);
        gMessages.clear();
        previews.clear();
        answer = c.answer;
        Section(0)->Format.BreakKind = c.breakBefore;
        doc->InvalidateAllPars();
        PaneMemoryOf(*doc).highlightedSection = c.section;
        pane->Refresh();
        ASSERT_EQ(c.section, pane->Highlighted());
        EXPECT_TRUE(pane->LinkClicked(slViewHeaderFooter + 4 * c.kind, 0));
        EXPECT_EQ(nullptr, doc->EditedHeaderFooter);
        if (c.question && !*c.question) {
            EXPECT_TRUE(gMessages.empty());
        } else {
            ASSERT_EQ(1u, gMessages.size());
            if (c.section == 0) {
                EXPECT_NE(std::string::npos, gMessages[0].find("this footer")) << gMessages[0];
                EXPECT_NE(std::string::npos, gMessages[0].find("Section 1,")) << gMessages[0];
                EXPECT_EQ(std::string::npos, gMessages[0].find("preview")) << gMessages[0];
            } else {
                EXPECT_EQ(unused + c.question, gMessages[0]);
            }
        }
        ASSERT_EQ(c.previewed ? 1u : 0u, previews.size());
        if (c.previewed) {
            EXPECT_EQ(Section(c.section), previews[0].first);
            EXPECT_EQ(Section(c.section)->HeadersFooters[c.kind], previews[0].second);
        }
    }
}

}  // namespace paneswindowtest
