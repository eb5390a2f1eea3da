// The two panes hosted in a plain parent window, as the Control Board will host them: the list and the
// report follow the document, the links the panes answer themselves change options and per-document memory,
// and each document keeps its own memory. A screenshot of each pane goes to the test's folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PaneTextSupport.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/RevealPane.h"
#include "dialogs/panes/SectionsPane.h"
#include "dialogs/panes/SectionsReport.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/sections/Section.h"
#include "editing/FormatTestSupport.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/ListBoxEx.h"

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

class PanesWindowTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        savedReveal_ = RevealOptions();
        host = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 360, 520, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, host);
    }
    void TearDown() override {
        DestroyWindow(host);
        ForgetPaneMemory(*doc);
        RevealOptions() = savedReveal_;
        FormatFixture::TearDown();
    }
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

    HWND host = nullptr;

private:
    uint32_t savedReveal_ = 0;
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
    EXPECT_FALSE(pane->LinkClicked(slMargins, 0)) << "the page-margins link is the owner's";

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
