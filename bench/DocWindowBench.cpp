// Benchmarks of the document window itself, shown under the display (run under Xvfb): a document of about
// 1,000 Letter pages in a real MDI child of a real frame, fed real messages through the program's own loop.
// - a keystroke on page 500: from the posted character to the loop idle with the text painted and the caret
//   shown;
// - a page down by the PageDown key, and by a click in the vertical scroll bar's track, to painted;
// - the first page shown after open: from an RTF file of the 1,000 pages read into a new windowed document to
//   its first page painted;
// - a column border of a 20-column table on page 500 dragged: one mouse step to idle (the feedback line moved),
//   and the release to idle (the rows changed, laid out again and painted).
// Each figure is timed per operation; the median and the worst of the rounds are printed. The page downs print
// their stages too: each message's handling, the window thread's processor time and its wait for a processor.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/DocTestSupport.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowInstall.h"
#include "docwindow/rulers/Ruler.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/FormatsEngine.h"
#include "foundation/runtime/Memory.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/panels/ScrollBarEx.h"
#include "graphics/GraphicsUnit.h"
#include "layout/boxes/Box.h"
#include "layout/tables/TableGrip.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"

namespace {

constexpr int32_t kTargetPage = 499;  // page 500
TForm* gFrame = nullptr;

// The loop until idle: no message waits, no repaint is due, and the caret shows when it may.
void RunUntilIdle(TDoc& doc) {
    TDocForm* form = FormOf(doc);
    for (int guard = 0; guard < 10000; ++guard) {
        Application()->ProcessMessages();
        const bool painted = RepaintIfDue(doc, GetTickCount());
        const bool caretWaits = form && (form->Flags & dffCaretPending) && form->CaretMayShow();
        if (!painted && !caretWaits && !GetQueueStatus(QS_ALLINPUT)) return;
    }
}

// One round's stages: each queued message's handling, named by the message and its window's class, and each
// repaint that fell due, each with the window thread's processor time in it; the GDI objects the round left behind.
struct TStagePart {
    std::string label;
    double ms = 0;
    double runMs = 0;  // of it, the window thread's time on a processor (the rest it waited for other processes)
};

struct TRoundStages {
    double total = 0;
    double runMs = -1, waitMs = -1;  // the window thread's time on a processor and waiting for one
    std::vector<TStagePart> parts;
    long gdiObjects = 0;
};

double RunMsNow() {
    double run = 0, wait = 0;
    return ThreadSchedMs(run, wait) ? run : 0;
}

std::string MessageLabel(const MSG& msg) {
    char cls[64] = "?";
    if (msg.hwnd) GetClassNameA(msg.hwnd, cls, sizeof cls);
    char name[32];
    switch (msg.message) {
    case WM_KEYDOWN: std::snprintf(name, sizeof name, "keydown"); break;
    case WM_KEYUP: std::snprintf(name, sizeof name, "keyup"); break;
    case WM_PAINT: std::snprintf(name, sizeof name, "paint"); break;
    case WM_TIMER: std::snprintf(name, sizeof name, "timer"); break;
    case WM_LBUTTONDOWN: std::snprintf(name, sizeof name, "press"); break;
    case WM_LBUTTONUP: std::snprintf(name, sizeof name, "release"); break;
    case WM_MOUSEMOVE: std::snprintf(name, sizeof name, "mousemove"); break;
    default: std::snprintf(name, sizeof name, "msg %04x", msg.message); break;
    }
    return std::string(name) + " " + cls;
}

// RunUntilIdle, a message at a time, each timed.
void RunUntilIdleTimed(TDoc& doc, TRoundStages& stages) {
    TDocForm* form = FormOf(doc);
    auto add = [&](const std::string& label, double ms, double runMs) {
        for (auto& part : stages.parts)
            if (part.label == label) {
                part.ms += ms;
                part.runMs += runMs;
                return;
            }
        stages.parts.push_back(TStagePart{label, ms, runMs});
    };
    for (int guard = 0; guard < 10000; ++guard) {
        for (;;) {
            MSG msg;
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
            const std::string label = MessageLabel(msg);
            const double r0 = RunMsNow(), t0 = Seconds();
            const bool handled = Application()->ProcessMessage();
            add(label, (Seconds() - t0) * 1e3, RunMsNow() - r0);
            if (!handled) break;
        }
        const double r0 = RunMsNow(), t0 = Seconds();
        const bool painted = RepaintIfDue(doc, GetTickCount());
        if (painted) add("repaint due", (Seconds() - t0) * 1e3, RunMsNow() - r0);
        const bool caretWaits = form && (form->Flags & dffCaretPending) && form->CaretMayShow();
        if (!painted && !caretWaits && !GetQueueStatus(QS_ALLINPUT)) return;
    }
}

// One round: post posts its messages, the loop runs until idle; the wall clock, the thread's scheduler counters
// and the process's GDI objects are read around it.
template <class Post>
TRoundStages TimeRound(TDoc& doc, Post post) {
    TRoundStages stage;
    const long gdi = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    double run0 = 0, wait0 = 0;
    const bool sched = ThreadSchedMs(run0, wait0);
    const double t0 = Seconds();
    post();
    RunUntilIdleTimed(doc, stage);
    stage.total = (Seconds() - t0) * 1e3;
    if (double run1 = 0, wait1 = 0; sched && ThreadSchedMs(run1, wait1)) {
        stage.runMs = run1 - run0;
        stage.waitMs = wait1 - wait0;
    }
    stage.gdiObjects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) - gdi;
    return stage;
}

// The stages of the slowest rounds beside the mean of the faster half. Slow rounds that ran as long as the fast
// ones but waited longer were held up by other processes; those that ran longer did more work.
void ReportStages(std::vector<TRoundStages> rounds) {
    if (rounds.size() < 4) return;
    std::sort(rounds.begin(), rounds.end(), [](const TRoundStages& a, const TRoundStages& b) { return a.total < b.total; });
    std::vector<TStagePart> typical;
    const size_t half = rounds.size() / 2;
    for (size_t i = 0; i < half; ++i)
        for (const TStagePart& part : rounds[i].parts) {
            auto it = std::find_if(typical.begin(), typical.end(), [&](const auto& t) { return t.label == part.label; });
            if (it == typical.end()) it = typical.insert(typical.end(), TStagePart{part.label});
            it->ms += part.ms / half;
            it->runMs += part.runMs / half;
        }
    // Without the scheduler's counters (not under Wine) only the wall clock is printed.
    const bool counted = rounds.front().runMs >= 0;
    const auto print = [counted](const TStagePart& part) {
        if (counted) std::printf("  %s %.2f (ran %.2f)", part.label.c_str(), part.ms, part.runMs);
        else std::printf("  %s %.2f", part.label.c_str(), part.ms);
    };
    double run = 0, wait = 0;
    for (size_t i = 0; i < half; ++i) {
        run += rounds[i].runMs / half;
        wait += rounds[i].waitMs / half;
    }
    std::printf("    faster half, mean per round");
    if (counted) std::printf(" (thread ran %.2f, waited %.2f ms)", run, wait);
    std::printf(":");
    for (const TStagePart& t : typical) print(t);
    std::printf("\n");
    for (size_t i = rounds.size() - std::min<size_t>(5, rounds.size()); i < rounds.size(); ++i) {
        std::printf("    round of %.2f ms (", rounds[i].total);
        if (counted) std::printf("thread ran %.2f, waited %.2f ms; ", rounds[i].runMs, rounds[i].waitMs);
        std::printf("GDI objects %+ld):", rounds[i].gdiObjects);
        for (const TStagePart& part : rounds[i].parts) print(part);
        std::printf("\n");
    }
}

void Report(const char* name, const std::vector<double>& ms, double target) {
    const double worst = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    std::printf("%-66s median %7.2f ms  worst %7.2f ms  (%zu rounds", name, Median(ms), worst, ms.size());
    if (target > 0) std::printf("; target %.0f ms", target);
    std::printf(")\n");
}

int32_t FirstParOfPage(TDoc& doc, int32_t page) {
    const TPage* p = doc.GetPage(page);
    const TLine* line = p ? p->GetFirstLine(StorySetOf(stMain)) : nullptr;
    return line && line->Par ? line->Par->Index : 0;
}

void BenchKeystroke(TDoc& doc, TDocForm& form) {
    const int32_t par = FirstParOfPage(doc, kTargetPage) + 1;
    doc.MoveCaretTo(par, 10, -1, 0);
    doc.ScrollCaretIntoView(0);
    RunUntilIdle(doc);
    std::vector<double> ms;
    for (int round = 0; round < 41; ++round) {
        const double t0 = Seconds();
        PostMessageW(form.Handle(), WM_CHAR, round % 2 ? L'e' : L'a', 1);
        RunUntilIdle(doc);
        const double t1 = Seconds();
        if (round > 0) ms.push_back((t1 - t0) * 1e3);  // the first warms up
        if (round % 10 == 9) {
            while (doc.UndoHistory().CanUndo()) doc.Undo(true);  // the page keeps its text
            RunUntilIdle(doc);
        }
    }
    Report("Window: keystroke on page 500 to idle, text and caret painted", ms, 16);
    while (doc.UndoHistory().CanUndo()) doc.Undo(true);
    RunUntilIdle(doc);
}

// Forty page downs are timed (and forty page ups between them, not timed), after one that warms up.
constexpr int kPageRounds = 81;

void BenchPageDownKey(TDoc& doc, TDocForm& form) {
    std::vector<double> ms;
    std::vector<TRoundStages> stages;
    for (int round = 0; round < kPageRounds; ++round) {
        const bool down = round % 2 == 0;  // down and back up: the view stays near page 500
        const TRoundStages stage = TimeRound(doc, [&] {
            PostMessageA(form.Handle(), WM_KEYDOWN, down ? VK_NEXT : VK_PRIOR, 1);
            PostMessageA(form.Handle(), WM_KEYUP, down ? VK_NEXT : VK_PRIOR, static_cast<LPARAM>(0xC0000001u));
        });
        if (round > 0 && down) {
            ms.push_back(stage.total);
            stages.push_back(stage);
        }
    }
    Report("Window: PageDown key on page 500 to painted", ms, 10);
    ReportStages(stages);
}

// A click in the track below (or above) the thumb: the pointer put there for real, the press and release posted.
void BenchPageDownBar(TDoc& doc, TDocForm& form) {
    TScrollBarEx* bar = form.VertScrollBar;
    if (!bar || !bar->Visible()) {
        std::printf("Window: page down by the scroll bar: the bar is not shown\n");
        return;
    }
    std::vector<double> ms;
    std::vector<TRoundStages> stages;
    for (int round = 0; round < kPageRounds; ++round) {
        const bool down = round % 2 == 0;
        const TRect& thumb = bar->PartRect(2);
        const TRect& track = bar->PartRect(1);
        POINT at{(track.left + track.right) / 2, down ? (thumb.bottom + track.bottom) / 2 : (track.top + thumb.top) / 2};
        if (down && thumb.bottom >= track.bottom - 1) at.y = track.bottom - 1;
        POINT screen = at;
        ClientToScreen(bar->Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        const LPARAM where = MAKELPARAM(at.x, at.y);
        const TRoundStages stage = TimeRound(doc, [&] {
            PostMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, where);
            PostMessageA(bar->Handle(), WM_LBUTTONUP, 0, where);
        });
        if (round > 0 && down) {
            ms.push_back(stage.total);
            stages.push_back(stage);
        }
    }
    Report("Window: page down by a click in the scroll bar's track to painted", ms, 10);
    ReportStages(stages);
}

// The rulers follow the caret: a paragraph of another left indent changes the snapshot and repaints the ruler;
// a caret move inside the same paragraph costs a gathering and a comparison only.
void BenchRulerFollowsCaret(TDoc& doc, TDocForm& form) {
    TRuler* ruler = form.Ruler;
    if (!ruler || !ruler->Visible()) {
        std::printf("Window: ruler: the horizontal ruler is not shown\n");
        return;
    }
    const int32_t par = FirstParOfPage(doc, kTargetPage) + 1;
    doc.GetPar(par + 1)->Format.LeftIndent = 720;
    std::vector<double> changed, same;
    for (int round = 0; round < 41; ++round) {
        doc.MoveCaretTo(par + round % 2, 2, -1, 0);
        doc.CurParFormat = doc.GetPar(par + round % 2)->Format;
        double t0 = Seconds();
        ruler->DrawRuler();
        double t1 = Seconds();
        if (round > 0) changed.push_back((t1 - t0) * 1e3);
        doc.MoveCaretTo(par + round % 2, 4, -1, 0);
        t0 = Seconds();
        ruler->DrawRuler();
        t1 = Seconds();
        if (round > 0) same.push_back((t1 - t0) * 1e3);
    }
    doc.GetPar(par + 1)->Format.LeftIndent = 0;
    Report("Window: ruler: caret to a paragraph of another indent, ruler painted", changed, 1);
    Report("Window: ruler: caret inside the paragraph, no paint", same, 1);
}

void BenchFirstPageAfterOpen(const std::string& path) {
    std::vector<double> openMs, shownMs;
    for (int round = 0; round < 4; ++round) {
        const double t0 = Seconds();
        auto* doc = new TDoc(false);
        TDocOpeningOptions options;
        options.FileName = path;
        options.FormatId = kFormatDetect;
        if (!doc->Open(options)) {
            std::printf("Window: the 1,000-page file did not open\n");
            TDocForm* form = FormOf(*doc);
            delete doc;
            delete form;
            return;
        }
        const double t1 = Seconds();
        TDocForm* form = FormOf(*doc);
        for (int guard = 0; guard < 100000 && !doc->View().PaintedOnce; ++guard) {
            Application()->ProcessMessages();
            RepaintIfDue(*doc, GetTickCount());
            if (!doc->View().PaintedOnce) MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        const double t2 = Seconds();
        if (round == 0) {
            std::printf("  (the file: %d paragraphs read, %d pages laid out when the first showed)\n",
                        doc->GetParCount(), doc->GetPageCount());
        }
        if (round > 0) {
            openMs.push_back((t1 - t0) * 1e3);
            shownMs.push_back((t2 - t1) * 1e3);
        }
        delete doc;
        delete form;
        Application()->ProcessMessages();
    }
    Report("Window: 1,000-page RTF read into a new document (the open)", openMs, 0);
    Report("Window: after the open, to the first page painted", shownMs, 0);
}

// Four rows of 20 cells, 468 twips each (the text width), put in before the paragraph.
void InsertWideTable(TDoc& doc, int32_t at) {
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    int32_t index = at;
    auto put = [&](const std::string& notation) {
        auto* par = new TPar(&doc);
        par->Format = inTable;
        doctest::Append(*par, notation);
        doc.InsertPar(index++, par, stMain);
    };
    for (int r = 0; r < 4; ++r) {
        auto* row = new TTableRow;
        doc.TableRows.Add(row);
        row->SetCellCount(20);
        row->LeftOffset = 0;
        for (int c = 0; c < 20; ++c) row->Cells[c].RightX = 468 * (c + 1);
        for (int c = 0; c < 20; ++c) put("x{cell}");
        put("{row:" + std::to_string(row->Handle()) + "}");
    }
    doc.ClearTableCache();
    doc.InvalidateAllPars();
}

void SetMouseKeys(UINT keys) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_LBUTTON] = (keys & MK_LBUTTON) ? 0x80 : 0;
    SetKeyboardState(state);
}

void PostMouse(TDocForm& form, UINT msg, POINT p, UINT keys) {
    POINT screen = p;
    ClientToScreen(form.Handle(), &screen);
    SetCursorPos(screen.x, screen.y);
    SetMouseKeys(keys);
    PostMessageA(form.Handle(), msg, keys, MAKELPARAM(p.x, p.y));
}

// Press on the boundary between cells 9 and 10, twenty steps between two places a few pixels right of it (each
// moves the snapped line), release; undone between the drags.
void BenchColumnBorderDrag(TDoc& doc, TDocForm& form) {
    const int32_t at = FirstParOfPage(doc, kTargetPage);
    InsertWideTable(doc, at);
    doc.PaginateToEnd();
    doc.MoveCaretTo(at, 0, -1, 0);
    doc.ScrollCaretIntoView(0);
    RunUntilIdle(doc);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    POINT edge{};
    bool found = false;
    for (int32_t y = client.top; y < client.bottom && !found; ++y)
        for (int32_t x = client.left; x < client.right && !found; ++x) {
            TDocHitTestRec r;
            form.HitTest(x, y, r, 0);
            if (!r.EdgeCell || r.Grip.Kind != tgkNone) continue;
            const int cell = r.EdgeCell->CellIndex;
            if ((r.CellEdge == cehRight && cell == 9) || (r.CellEdge == cehLeft && cell == 10)) {
                edge = POINT{x, y};
                found = true;
            }
        }
    if (!found) {
        std::printf("Window: column-border drag: no boundary found on the screen\n");
        return;
    }
    std::vector<double> steps, releases;
    for (int drag = 0; drag < 6; ++drag) {
        PostMouse(form, WM_LBUTTONDOWN, edge, MK_LBUTTON);
        RunUntilIdle(doc);
        if (!(form.Flags & dmfTableDrag)) {
            std::printf("Window: column-border drag: the press armed no drag\n");
            SetMouseKeys(0);
            return;
        }
        for (int i = 0; i < 21; ++i) {
            const POINT p{edge.x + (i % 2 ? 12 : 6), edge.y};
            const double t0 = Seconds();
            PostMouse(form, WM_MOUSEMOVE, p, MK_LBUTTON);
            RunUntilIdle(doc);
            const double t1 = Seconds();
            if (i > 0) steps.push_back((t1 - t0) * 1e3);
        }
        const double t0 = Seconds();
        PostMouse(form, WM_LBUTTONUP, POINT{edge.x + 12, edge.y}, 0);
        RunUntilIdle(doc);
        const double t1 = Seconds();
        releases.push_back((t1 - t0) * 1e3);
        while (doc.UndoHistory().CanUndo()) doc.Undo(true);
        RunUntilIdle(doc);
    }
    SetMouseKeys(0);
    Report("Window: column-border drag in a 20-column table, one mouse step to idle", steps, 2);
    Report("Window: column-border drag released, rows changed, laid out, painted", releases, 0);
}

void RunDocWindowBenchmarks() {
    InitGraphics();
    InitThemes();
    RegisterStartupClasses();
    InitFormatsEngine();
    InitApplication();
    InstallDocWindow();
    gFrame = new TForm(nullptr);
    gFrame->SetFormStyle(fsMDIForm);
    gFrame->SetBounds(0, 0, 1000, 1000);
    Application()->SetMainForm(gFrame);
    gFrame->Show();
    Application()->ProcessMessages();

    auto* doc = new TDoc(false);
    docbench::BuildSpacedProse(*doc);
    TDocForm* form = FormOf(*doc);
    if (!form) {
        std::printf("Window: no document window (no display?)\n");
        return;
    }
    ShowWindow(form->Handle(), SW_MAXIMIZE);
    RunUntilIdle(*doc);
    SetForegroundWindow(gFrame->Handle());
    SetFocus(form->Handle());
    doc->PaginateToEnd();
    form->UpdateScrollBars();
    RunUntilIdle(*doc);
    std::printf("  (%d pages; view %d x %d)\n", doc->GetPageCount(), form->ViewRect.width, form->ViewRect.height);
    BenchKeystroke(*doc, *form);
    BenchPageDownKey(*doc, *form);
    BenchPageDownBar(*doc, *form);
    BenchRulerFollowsCaret(*doc, *form);

    // The same pages as an RTF file.
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "velmoran-bench-1000-pages.rtf";
    TMemory rtf;
    TDocSavingOptions saving;
    saving.FormatId = ffRtf;
    saving.Target = 1;
    saving.Memory = &rtf;
    doc->GetMainTextRange(saving.Range);
    const bool saved = doc->Save(saving) == 0 && rtf.Length() > 0;
    if (saved) rtf.SaveToFile(path);
    BenchColumnBorderDrag(*doc, *form);
    delete doc;
    delete form;
    Application()->ProcessMessages();
    if (saved) BenchFirstPageAfterOpen(path);
    else std::printf("Window: the 1,000-page file could not be written\n");
    DeleteFileA(path.c_str());
    Application()->SetMainForm(nullptr);
    delete gFrame;
    gFrame = nullptr;
    RemoveDocWindow();
}

}  // namespace

VELMORAN_BENCH_GROUP("docwindow", RunDocWindowBenchmarks);
