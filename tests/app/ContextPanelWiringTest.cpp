// The instances report in the status bar through the program's own start-up wiring: a selected word is counted
// by the idle work, the report shows the count as a link once counting ends (a spinner before), its links
// select all the instances or close the report with the highlighting, and the panel keeps to the room it needs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "StartedProgram.h"
#include "app/ContextPanel.h"
#include "app/IdleWork.h"
#include "app/ShellState.h"
#include "app/StatusBar.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "framework/panels/HyperBox.h"
#include "layout/view/DocView.h"
#include "layout/view/SelInstances.h"

namespace {

class ContextPanelWiring : public apptest::TStartedProgram {
protected:
    ContextPanelWiring() = default;

    TDoc* OpenThreeAlphas() {
        return OpenRtf("alphas.rtf", "{\\rtf1\\ansi alpha beta alpha\\par gamma alpha delta\\par}");
    }
    // The idle work runs until the count is complete, then the refresh that asked for.
    void IdleUntilCounted(TDoc& doc) {
        // The idle work runs once start-up is done; the flag comes back on every way out.
        struct TStarted {
            bool was = ShellState().startingUp;
            TStarted() { ShellState().startingUp = false; }
            ~TStarted() { ShellState().startingUp = was; }
        } started;
        for (int guard = 0; guard < 200 && doc.View().InstancesState >= 0; ++guard) {
            AppIdle();
            Sleep(kInstancesSliceMs / 10);
        }
        form_->UpdateUI();
    }
    static TContextPanel* Panel() {
        TStatusBar* bar = MainStatusBar();
        return bar ? bar->Panel : nullptr;
    }
    static void ClickLink(int32_t id) {
        TContextPanel* panel = Panel();
        ASSERT_NE(panel, nullptr);
        for (const auto& link : panel->Box->Links())
            if (link->LinkId == id) {
                const TPoint32 at = panel->LinkCentre(id);
                panel->Box->OnLinkClick(link.get(), at, false);
                return;
            }
        FAIL() << "no link " << id;
    }
};

}  // namespace

TEST_F(ContextPanelWiring, ASelectedWordOfThreeInstancesIsReportedWithItsCountAsALink) {
    TDoc* doc = OpenThreeAlphas();
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    FindSelInstances(*doc);
    ASSERT_EQ(doc->View().InstancesState, 0) << "selecting a whole word arms the count";
    IdleUntilCounted(*doc);
    EXPECT_EQ(doc->View().InstancesState, kInstancesShown);
    EXPECT_EQ(SelInstanceCount(*doc), 3);
    TContextPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Visible());
    const std::wstring plain = ContextPanelPlainText(panel->Text());
    EXPECT_NE(plain.find(L"The document contains 3 instances of the selected text."), std::wstring::npos)
        << WideToUtf8(plain);
    EXPECT_NE(MainStatusBar()->ShownText().find("The document contains 3 instances of the selected text."),
              std::string::npos);
    // Link 1 is the count with its word; links 2 to 4 follow.
    ASSERT_EQ(panel->Box->Links().size(), 4u);
    EXPECT_EQ(panel->Box->Links()[0]->LinkId, cplSelectAll);
    EXPECT_EQ(panel->Box->Lines().size(), 1u) << "laid out on one line";
    EXPECT_GT(panel->Width(), panel->NeededWidth() - 1);
    EXPECT_GE(panel->LinkCentre(cplClose).x, 0);

    // Link 1 makes the instances the selection.
    ClickLink(cplSelectAll);
    EXPECT_EQ(doc->Selection->GetCount(), 3);
}

TEST_F(ContextPanelWiring, CloseRemovesTheReportAndTheHighlighting) {
    TDoc* doc = OpenThreeAlphas();
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 11, 0, 16);
    FindSelInstances(*doc);
    IdleUntilCounted(*doc);
    ASSERT_TRUE(Panel()->Visible());
    ASSERT_TRUE(ShowsSelInstances(*doc));
    ClickLink(cplClose);
    EXPECT_EQ(doc->View().InstancesState, kInstancesNone);
    EXPECT_FALSE(ShowsSelInstances(*doc));
    form_->UpdateUI();
    EXPECT_FALSE(Panel()->Visible());
    EXPECT_EQ(MainStatusBar()->ShownText().find("instances"), std::string::npos);
    EXPECT_EQ(doc->Selection->GetCount(), 1) << "the selection itself stays";
}

// While counting runs the count is followed by the spinner and is no link; from the third spinner step the
// report shows. Once counting ends the count becomes link 1. A single instance is no report.
TEST_F(ContextPanelWiring, TheCountIsALinkOnlyOnceCountingEnds) {
    TDoc* doc = OpenThreeAlphas();
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    FindSelInstances(*doc);
    TDocView& view = doc->View();
    ASSERT_GE(view.InstancesState, 0);
    struct Case {
        uint32_t step;
        bool wanted;
        const wchar_t* spinner;
    } cases[] = {{0, false, L"...   "}, {2, false, L"  ... "}, {3, true, L" ...  "}, {4, true, L"...   "}};
    for (const Case& c : cases) {
        view.InstancesSpinStep = c.step;
        EXPECT_EQ(ContextPanelWanted(*doc), c.wanted) << c.step;
        const std::wstring text = ContextPanelText(*doc);
        EXPECT_NE(text.find(c.spinner), std::wstring::npos) << c.step;
        EXPECT_NE(text.find(std::wstring(1, HyperCode::kTextColor) + L"255" + HyperCode::kTextColor), std::wstring::npos);
    }
    EXPECT_EQ(ContextPanelText(*doc).find(MakeLinkMarkup(cplSelectAll, L"").substr(0, 4)), std::wstring::npos)
        << "no link while counting";
    IdleUntilCounted(*doc);
    const std::wstring done = ContextPanelText(*doc);
    EXPECT_NE(done.find(MakeLinkMarkup(cplSelectAll, L"").substr(0, 4)), std::wstring::npos);
    EXPECT_EQ(done.find(L"..."), done.find(L"[")  + 2) << "the only dots left are link 2's";

    // A word found once is no report.
    doc->Select(0, 6, 0, 10);
    FindSelInstances(*doc);
    IdleUntilCounted(*doc);
    EXPECT_FALSE(ContextPanelWanted(*doc));
    EXPECT_FALSE(Panel()->Visible());
}

// The panel takes the room between the two groups; when that is too narrow it covers left sections from the
// right end of their group, then right ones, and at last the whole bar.
TEST(ContextPanelPlace, TakesTheRoomItNeedsFromTheLeftGroupFirst) {
    const int32_t leftStarts[] = {0, 100, 200};
    const int32_t rightEnds[] = {700, 800};
    struct Case {
        int32_t needed;
        TPanelSpan span;
    } cases[] = {
        {200, {300, 600}},   // fits between the groups
        {350, {200, 600}},   // covers the last left section
        {600, {0, 600}},     // all of the left group
        {650, {0, 700}},     // then the first right section
        {900, {0, 1000}},    // the whole bar
    };
    for (const Case& c : cases) {
        const TPanelSpan span = PlaceContextPanel(c.needed, 1000, 300, 600, leftStarts, 3, rightEnds, 2);
        EXPECT_EQ(span.left, c.span.left) << c.needed;
        EXPECT_EQ(span.right, c.span.right) << c.needed;
    }
}

// The pointer on the count link previews the selection it would make: the document paints the instances as the
// selection while the link is hot, and stops when the pointer leaves it, or at once when hover previews are off.
TEST_F(ContextPanelWiring, TheCountLinkUnderThePointerPreviewsTheSelectionOfAllInstances) {
    TDoc* doc = OpenThreeAlphas();
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    FindSelInstances(*doc);
    IdleUntilCounted(*doc);
    TContextPanel* panel = Panel();
    ASSERT_TRUE(panel && panel->Visible());
    THyperBoxHLink* count = nullptr;
    THyperBoxHLink* close = nullptr;
    for (const auto& link : panel->Box->Links()) {
        if (link->LinkId == cplSelectAll) count = link.get();
        if (link->LinkId == cplClose) close = link.get();
    }
    ASSERT_TRUE(count && close);
    ASSERT_NE(Application(), nullptr);
    struct Case {
        const char* name;
        THyperBoxHLink* hot;
        bool active;
        bool previewsOff;
        bool previewed;
    } cases[] = {
        {"on the count", count, true, false, true},
        {"on the close mark", close, true, false, false},
        {"on the count again", count, true, false, true},
        {"off the links", nullptr, true, false, false},
        {"on the count, previews off", count, true, true, false},
        {"on the count of a program in the background", count, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(Application()->Handle(), WM_ACTIVATEAPP, c.active ? TRUE : FALSE, 0);
        if (c.previewsOff)
            Options().optionFlags |= 0x80000;
        else
            Options().optionFlags &= ~0x80000u;
        panel->Box->HotLink = c.hot;
        panel->Box->OnHotChange(panel->Box);
        EXPECT_EQ(SelInstancesPreviewed(doc->View()), c.previewed);
    }
    panel->Box->HotLink = nullptr;
    EXPECT_EQ(doc->Selection->GetCount(), 1) << "a preview selects nothing";
    // Closing the report ends a preview with it.
    Options().optionFlags &= ~0x80000u;
    SendMessageA(Application()->Handle(), WM_ACTIVATEAPP, TRUE, 0);
    panel->Box->HotLink = count;
    panel->Box->OnHotChange(panel->Box);
    ASSERT_TRUE(SelInstancesPreviewed(doc->View()));
    ClickLink(cplClose);
    EXPECT_FALSE(SelInstancesPreviewed(doc->View()));
}
