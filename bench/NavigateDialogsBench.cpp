// The navigation dialogs on a document of 5,000 bookmarks, one a paragraph: the Bookmarks dialog read from its
// resource, filled and painted, and its list re-sorted after a click, the bookmarks pane refilled (target 50 ms
// each); the one-line editor read and painted; Go To's paragraphs and notes counted (once per refresh of its window).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "dialogs/StrEditForm.h"
#include "dialogs/navigate/BookmarkForm.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "dialogs/navigate/GoToObjects.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/rtf/RtfReader.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/Buttons.h"
#include "layout/LayoutEngine.h"

namespace {

// Times the navigation dialogs and the bookmarks pane against one document made in memory.
// BookmarkedRtf writes it as RTF, RunNavigateDialogBenchmarks opens it and works through the
// windows in turn, and ReportNavigateDialog records and prints each figure. The RTF reader, the
// startup classes and the application object have to be in place before the first open or dialog.
// The sort order outlives a dialog, so it is read first and put back after the pane's rounds.
constexpr int kBookmarks = 5000;

// Named against their order, so that the order by name is the reverse of the order by location.
std::string BookmarkedRtf() {
    std::string rtf = "{\\rtf1\\ansi ";
    char name[16];
    for (int i = 0; i < kBookmarks; ++i) {
        // Counts down: paragraph 0 gets mark4999 and paragraph 4999 gets mark0000. The padding to
        // four digits makes the order of the text equal the order of the numbers.
        std::snprintf(name, sizeof name, "mark%04d", kBookmarks - 1 - i);
        rtf += std::string("{\\*\\bkmkstart ") + name + "}Text{\\*\\bkmkend " + name + "}\\par ";
    }
    return rtf + "}";
}

// With a target, exactly 50 ms already counts as missed; without one the time is printed to two
// decimals and not judged.
void ReportNavigateDialog(const char* label, double ms, bool target) {
    NoteFigure(label, ms);
    if (target)
        std::printf("%-60s %8.1f ms  (target 50 ms: %s)\n", label, ms, ms < 50 ? "met" : "MISSED");
    else
        std::printf("%-60s %8.2f ms\n", label, ms);
}

void RunNavigateDialogBenchmarks() {
    InitLayoutEngine();
    RegisterDocReader(ffRtf, ReadRtf);
    RegisterStartupClasses();
    auto app = std::make_unique<TApp>();
    std::unique_ptr<TDoc> doc = OpenFromMemory(BookmarkedRtf());
    if (!doc) {
        std::printf("navigate dialogs: the document did not open\n");
        return;
    }
    const bool byName = BookmarksSortedByName();
    // Every run starts in order of location, whatever setting was in force before.
    SetBookmarksSortedByName(false);
    ReportNavigateDialog("bookmarks dialog: 5,000 bookmarks read, filled, painted", BestOfRounds([&] {
               TBookmarkForm* form = NewBookmarkForm(*doc, "mark2500");
               form->Show();
               return form;
           }, *app), true);
    // Of the 5,000 bookmarks, mark2500 belongs to paragraph 2499, so it is near the middle of the
    // list in either order.
    std::unique_ptr<TBookmarkForm> form(NewBookmarkForm(*doc, "mark2500"));
    form->Show();
    app->ProcessMessages();
    double best = 1e9;
    for (int round = 0; round < 6; ++round) {
        // Even rounds click one button and odd rounds the other, so each click changes the order
        // and leaves something to sort.
        TRadioButton* button = round % 2 ? form->LBtn : form->NBtn;
        const double ms = TimeOnce([&] {
            button->SetChecked(true);
            button->Click();
            // UpdateWindow paints before it returns, which brings the painting into the measured
            // time.
            UpdateWindow(form->Handle());
        });
        // Round 0 is a warm-up; the figure is the best of the other five.
        if (round > 0) best = std::min(best, ms);
    }
    ReportNavigateDialog("bookmarks dialog: 5,000 bookmarks re-sorted and painted", best, true);
    form.reset();
    // The bookmarks pane refilled from scratch (another document was shown in between) and painted.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    auto* host = new TCustomControl(nullptr);
    host->SetParentWindow(window);
    host->SetBounds(0, 0, 220, 600);
    host->Show();
    TBookmarkPanel* pane = CreateBookmarkPanel(host);
    pane->SetBounds(0, 0, 220, 600);
    best = 1e9;
    for (int round = 0; round < 6; ++round) {
        // Emptied outside the timed part, so that only the refill counts.
        pane->Fill(nullptr);
        const double ms = TimeOnce([&] {
            pane->Fill(doc.get());
            UpdateWindow(pane->Handle());
        });
        if (round > 0) best = std::min(best, ms);
    }
    ReportNavigateDialog("bookmarks pane: 5,000 bookmarks refilled and painted", best, true);
    // The host goes before the window it is parented to. The pane was created on the host and gets
    // no delete of its own here.
    delete host;
    DestroyWindow(window);
    // Takes the document by reference, so it has to run while doc is alive.
    ForgetPaneMemory(*doc);
    SetBookmarksSortedByName(byName);
    ReportNavigateDialog("one-line editor: read, filled, painted", BestOfRounds([] {
               TStrEditForm* editor = NewStrEditForm("New bookmark", "Proposed_name", 40, nullptr);
               editor->Show();
               return editor;
           }, *app), true);
    SetDocPos(kBookmarks / 2, 0, doc->CaretPos);
    ReportNavigateDialog("go to: 5,000 paragraphs counted",
                         TimeOnce([&] { gBenchSink = GoToParagraphs(*doc).starts.size(); }), false);
    ReportNavigateDialog("go to: 5,000 paragraphs' sections and tables", TimeOnce([&] {
               gBenchSink = GoToSections(*doc).starts.size() + GoToTables(*doc).starts.size();
           }), false);
}

}  // namespace

VELMORAN_BENCH_GROUP("navigate-dialogs", RunNavigateDialogBenchmarks);
