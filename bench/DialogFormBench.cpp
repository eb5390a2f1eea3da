// Benchmark of a dialog read from its form resource: 40 controls on two sheets of a page control and the
// button row, created, shown and painted (budget: 30 ms); then the program's formatting dialogs, each made from
// its resource, filled and painted (target 50 ms each), the font dialog's preview after a change and the borders
// dialog's after the mouse moved onto a side. The "dialog-snapshot" group shows it for a while so that a screen
// capture can look at it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bench.h"
#include "dialogs/format/BorderForm.h"
#include "dialogs/format/ColumnEditForm.h"
#include "dialogs/format/DefZoomForm.h"
#include "dialogs/format/DropCapForm.h"
#include "dialogs/format/HorizontalLineForm.h"
#include "document/shapes/Shape.h"
#include "dialogs/format/EditTabsForm.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FontPreview.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/LineNumForm.h"
#include "dialogs/format/PageFormatForm.h"
#include "dialogs/format/PageNumForm.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/format/ScaleFontForm.h"
#include "dialogs/format/ZoomForm.h"
#include "dialogs/insert/FootnoteFrm.h"
#include "dialogs/insert/IndexForm.h"
#include "dialogs/insert/TOCForm.h"
#include "dialogs/insert/XEForm.h"
#include "dialogs/styles/EditStyleForm.h"
#include "dialogs/styles/EditStyleListForm.h"
#include "dialogs/styles/StyleFormClasses.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "formats/FormatsEngine.h"
#include "document/fonts/FontManager.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "framework/own/PaintBox.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/controls/DriveLists.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/TabControls.h"
#include "framework/base/WinControl.h"
#include "framework/dialogs/FormEx.h"

namespace {

class TBenchDialog : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBenchDialog(TComponent* owner) : TStdDlgForm(owner) {
        // Shown without activation: the benchmark measures our work, not the system's activation.
        SetStayTopmost(true);
    }
};

}  // namespace

const TClassInfo& TBenchDialog::StaticClass() {
    static const TClassInfo info("TBenchDialog", &TStdDlgForm::StaticClass(), FormCreator<TBenchDialog>());
    return info;
}

namespace {

// VELMORAN_BENCH_DIALOG=Font runs only the dialogs whose names hold that text, so that one opening can be looked at
// (or profiled) alone.
bool DialogChosen(const std::string& name) {
    const char* only = getenv("VELMORAN_BENCH_DIALOG");
    return !only || !*only || name.find(only) != std::string::npos;
}

double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The best of five rounds (after one to warm up) of making the form, filling it and showing it painted.
double TimeDialog(TApp& app, const std::function<TForm*()>& make) {
    double best = 1e9;
    for (int round = 0; round < 6; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        TForm* form = make();
        form->Show();
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        QueryPerformanceCounter(&end);
        if (round > 0) best = std::min(best, Milliseconds(start, end));
        delete form;
        app.ProcessMessages();
    }
    return best;
}

// Makes the control's window and then its children's, each one's time added to its class's (a window made with
// its parent's counts for the parent).
void MakeWindows(TWinControl& control, std::map<std::string, double>& byClass) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    control.GetHandle();
    QueryPerformanceCounter(&end);
    byClass[control.ClassName()] += Milliseconds(start, end);
    for (int i = 0; i < control.ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(control.GetControl(i))) MakeWindows(*child, byClass);
}

// Where an opening's time goes: the form read and built from its resource (its lists filled), opened on its
// record (the controls and any preview filled), its windows made, shown, and painted. Each step's best of five
// rounds after a warm-up, and the step's share of their sum; then the windows' time by class, slowest first.
void SplitDialog(TApp& app, const char* name, const std::function<TForm*()>& build,
                 const std::function<void(TForm&)>& open) {
    if (!DialogChosen(name)) return;
    constexpr int kSteps = 5;
    static const char* const kNames[kSteps] = {"read and built", "opened", "windows made", "shown", "painted"};
    double best[kSteps] = {1e9, 1e9, 1e9, 1e9, 1e9};
    std::map<std::string, double> bestByClass;
    int earlyWindows = 0;  // windows the reading already made (a list filled or a selection set asks for one)
    for (int round = 0; round < 6; ++round) {
        LARGE_INTEGER t[kSteps + 1];
        std::map<std::string, double> byClass;
        QueryPerformanceCounter(&t[0]);
        TForm* form = build();
        QueryPerformanceCounter(&t[1]);
        earlyWindows = 0;
        if (form->HandleAllocated()) {
            earlyWindows = 1;
            EnumChildWindows(
                form->Handle(), [](HWND, LPARAM n) { return ++*reinterpret_cast<int*>(n), TRUE; },
                reinterpret_cast<LPARAM>(&earlyWindows));
        }
        open(*form);
        QueryPerformanceCounter(&t[2]);
        MakeWindows(*form, byClass);
        QueryPerformanceCounter(&t[3]);
        form->Show();
        QueryPerformanceCounter(&t[4]);
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        QueryPerformanceCounter(&t[5]);
        if (round > 0) {
            for (int k = 0; k < kSteps; ++k) best[k] = std::min(best[k], Milliseconds(t[k], t[k + 1]));
            for (const auto& [cls, ms] : byClass)
                bestByClass[cls] = bestByClass.count(cls) ? std::min(bestByClass[cls], ms) : ms;
        }
        delete form;
        app.ProcessMessages();
    }
    double sum = 0;
    for (double ms : best) sum += ms;
    std::printf("format dialog: %s split (%.1f ms):", name, sum);
    for (int k = 0; k < kSteps; ++k) std::printf(" %s %.1f ms (%.0f%%);", kNames[k], best[k], 100 * best[k] / sum);
    std::vector<std::pair<double, std::string>> classes;
    for (const auto& [cls, ms] : bestByClass) classes.push_back({ms, cls});
    std::sort(classes.rbegin(), classes.rend());
    std::printf("\n    windows made while read and built: %d; the rest by class:", earlyWindows);
    for (size_t i = 0; i < classes.size() && i < 6; ++i)
        std::printf(" %s %.1f ms;", classes[i].second.c_str(), classes[i].first);
    std::printf("\n");
}

TCharFormatRec PlainCharFormat() {
    TCharFormatRec f = UndefinedCharFormat;
    for (int i = 0; i < kCharPropCount; ++i) f[i] = 0;
    f[cpFont] = kUndefined;
    f[cpSize] = 24;
    f[cpColor] = f[cpHighlight] = f[cpUnderlineColor] = kAutoColorValue;
    f[cpScale] = 100;
    return f;
}

// The formatting and style dialogs, each from its resource, filled and shown until painted (target 50 ms
// each); every one, slowest first, and the font dialog's preview redrawn after a change.
void RunFormatDialogBenchmarks(TApp& app) {
    RegisterFormatFormClasses();
    RegisterStyleFormClasses();
    RegisterNoteFormClasses();
    RegisterTocFormClasses();
    RegisterIndexFormClasses();
    RegisterClassList({&TXEForm::StaticClass()});
    // The previews (borders, table of contents) read their private documents and lay them out, as the program
    // does.
    InitLayoutEngine();
    InstallPaginationServices();
    InitFormatsEngine();
    TDoc doc(true);
    // Thirty styles four wide under each other, as a long document's list.
    for (int i = 0; i < 30; ++i) {
        auto* style = new TStyle(&doc.GetStyles());
        style->Name = style->DisplayName = i == 0 ? "Normal" : "Style " + std::to_string(i);
        style->Base = i == 0 ? -1 : (i - 1) / 4;
        style->Next = i;
        doc.GetStyles().AddStyle(style);
    }
    TStyleListEdit styleEdit(doc, 0);
    TStyle editedStyle(&doc.GetStyles(), *doc.GetStyles().GetStyle(0));
    TParFormatRec par{};
    for (int i = 0; i < kParPropCount; ++i) SetParProp(par, i, 0);
    const std::vector<std::pair<std::string, std::function<TForm*()>>> dialogs = {
        {"Font Format", [] {
             auto* f = NewForm<TFontFormatForm>(nullptr);
             f->Open(PlainCharFormat(), 0);
             return f;
         }},
        {"Paragraph Format", [&par] {
             auto* f = NewForm<TParFormatForm>(nullptr);
             f->Open(par, 0);
             return f;
         }},
        {"Zoom", [&doc] {
             auto* f = NewForm<TZoomForm>(nullptr);
             f->Open(doc, nullptr);
             return f;
         }},
        {"Default Zoom", [] { return NewForm<TDefZoomForm>(nullptr); }},
        {"Proportional Font Scaling", [] { return NewForm<TScaleFontForm>(nullptr); }},
        {"Tabs", [] {
             auto* f = NewForm<TEditTabsForm>(nullptr);
             f->Open(TTabsRec{.defaultTab = 720, .tableIndex = 0}, kUndefined, false);
             return f;
         }},
        {"Page Settings", [&doc] {
             auto* f = NewForm<TPageFormatForm>(nullptr);
             TPageParamsRec page{};
             InitPageParams(page);
             f->Open(&doc, page, atFirstOffered, false);
             return f;
         }},
        {"Columns", [&doc] {
             auto* f = NewForm<TColumnEditForm>(nullptr);
             f->Open(&doc, kDefaultSectionFormat, 9360, atFirstOffered);
             return f;
         }},
        {"Paragraph Borders & Shading", [] {
             auto* f = NewForm<TBorderForm>(nullptr);
             f->Open(0, kAutoColorValue, false);
             return f;
         }},
        {"Border Spacing", [] { return NewForm<TBorderSpaceForm>(nullptr); }},
        {"Insert Page Numbers", [] {
             auto* f = NewForm<TPageNumForm>(nullptr);
             TPageParamsRec page{};
             InitPageParams(page);
             f->Open(TPageNumberSettings{}, page);
             return f;
         }},
        {"Page Numbering Format", [] {
             auto* f = NewForm<TPgnFmtForm>(nullptr);
             f->Open(TPageNumberingRec{0, {0, 0, 0}, -1});
             return f;
         }},
        {"Line Numbers", [] {
             auto* f = NewForm<TLineNumForm>(nullptr);
             f->Open(TLineNumberingRec{1, 0, 1, 0});
             return f;
         }},
        {"Drop Cap", [] {
             auto* f = NewForm<TDropCapForm>(nullptr);
             f->Open(TDropCapParams{1, 3, 0}, L"");
             return f;
         }},
        {"Horizontal Line", [] {
             static TShapeProps line;
             auto* f = NewForm<THRForm>(nullptr);
             f->Open(line, 8640);
             return f;
         }},
        {"Style", [&styleEdit] {
             auto* f = NewForm<TEditStyleListForm>(nullptr);
             f->Open(styleEdit);
             return f;
         }},
        {"Edit Style", [&doc, &editedStyle] {
             auto* f = NewForm<TEditStyleForm>(nullptr);
             f->Open(doc.GetStyles(), 0, editedStyle, 0);
             return f;
         }},
        {"Footnote & Endnote", [&doc] {
             auto* f = NewForm<TFootnoteFrm>(nullptr);
             f->Open(&doc, ndmInsert, TNoteOptionsRec{1, 0, 1, 0}, TNoteOptionsRec{0, 2, 1, 0}, TInsertNote_Options{},
                     atFirstOffered);
             return f;
         }},
        {"Table Of Contents (with its preview)", [&doc] {
             auto* f = NewForm<TTOCForm>(nullptr);
             f->Open(TGenerateTOC_Options{}, &doc, {});
             return f;
         }},
        {"Mark Index Entry", [&doc] {
             auto* f = NewForm<TXEForm>(nullptr);
             f->Open(doc, L"XE \"mammals:bears\"", xdmMark);
             return f;
         }},
        {"Index (with its preview)", [&doc] {
             auto* f = NewForm<TIndexForm>(nullptr);
             f->Open(L"INDEX \\h \"A\" \\z \"1033\"", true, &doc);
             return f;
         }},
    };
    std::vector<std::pair<double, std::string>> times;
    for (const auto& [name, make] : dialogs)
        if (DialogChosen(name)) times.push_back({TimeDialog(app, make), name});
    std::sort(times.rbegin(), times.rend());
    for (size_t i = 0; i < times.size(); ++i) {
        const std::string label = "format dialog: " + times[i].second + " read, filled, painted";
        std::printf("%-60s %8.1f ms  (target 50 ms: %s)\n", label.c_str(), times[i].first,
                    times[i].first < 50 ? "met" : "MISSED");
    }
    SplitDialog(
        app, "Font Format", [] { return NewForm<TFontFormatForm>(nullptr); },
        [](TForm& f) { static_cast<TFontFormatForm&>(f).Open(PlainCharFormat(), 0); });
    SplitDialog(
        app, "Paragraph Format", [] { return NewForm<TParFormatForm>(nullptr); },
        [&par](TForm& f) { static_cast<TParFormatForm&>(f).Open(par, 0); });
    SplitDialog(
        app, "Page Settings", [] { return NewForm<TPageFormatForm>(nullptr); },
        [&doc](TForm& f) {
            TPageParamsRec page{};
            InitPageParams(page);
            static_cast<TPageFormatForm&>(f).Open(&doc, page, atFirstOffered, false);
        });
    // Two of the font dialog's own stages alone: the font list's names gathered and its window filled with them.
    if (DialogChosen("Font Format")) {
        std::unique_ptr<TFontFormatForm> host(NewForm<TFontFormatForm>(nullptr));
        double gather = 1e9, fill = 1e9;
        for (int round = 0; round < 6; ++round) {
            LARGE_INTEGER t0, t1, t2;
            TWideStringList names;
            QueryPerformanceCounter(&t0);
            FontManager().FillFontNamesW(names);
            QueryPerformanceCounter(&t1);
            FillListWindowW(host->FontLstBx->GetHandle(), names);
            QueryPerformanceCounter(&t2);
            if (round > 0) {
                gather = std::min(gather, Milliseconds(t0, t1));
                fill = std::min(fill, Milliseconds(t1, t2));
            }
        }
        std::printf("%-60s %8.1f ms\n", "font dialog: the font list's names gathered", gather);
        std::printf("%-60s %8.1f ms\n", "font dialog: the font list's window filled", fill);
    }
    // The preview after a click on Bold: the change rules, the controls filled again, the sample painted.
    std::unique_ptr<TFontFormatForm> font(NewForm<TFontFormatForm>(nullptr));
    font->Open(PlainCharFormat(), 0);
    font->Show();
    app.ProcessMessages();
    double best = 1e9;
    for (int round = 0; round < 21; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        font->BChkBx->SetState(round % 2 ? cbUnchecked : cbChecked);
        font->ControlChange(font->BChkBx);
        UpdateWindow(font->Handle());
        RedrawWindow(font->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        QueryPerformanceCounter(&end);
        if (round > 0) best = std::min(best, Milliseconds(start, end));
    }
    std::printf("%-60s %8.1f ms\n", "font dialog: a change with the preview redrawn", best);

    // The borders preview after the mouse moved onto a side and off again: the private page laid out anew,
    // painted, tinted and copied to the screen each time.
    std::unique_ptr<TBorderForm> borders(NewForm<TBorderForm>(nullptr));
    borders->Open(0, kAutoColorValue, false);
    borders->Show();
    app.ProcessMessages();
    best = 1e9;
    for (int round = 0; round < 21; ++round) {
        const TRect band = borders->SideRect(bdTop);
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        borders->SetHover(round % 2 ? kNoBorderSide : bdTop);
        RedrawWindow(borders->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        QueryPerformanceCounter(&end);
        if (round > 0 && band.right > band.left) best = std::min(best, Milliseconds(start, end));
    }
    std::printf("%-60s %8.1f ms\n", "borders dialog: the preview redrawn for the side under the mouse", best);
    // The share of an opening that is the preview's: its scratch document set up, the sample laid out and painted.
    double previewBest = 1e9;
    for (int round = 0; round < 6; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        TFontPreview preview;
        preview.Paint(font->PreviewBitmap->GetCanvas()->RequireHandle(), TRect{0, 0, 408, 38}, PlainCharFormat(),
                      "Preview");
        QueryPerformanceCounter(&end);
        if (round > 0) previewBest = std::min(previewBest, Milliseconds(start, end));
    }
    std::printf("%-60s %8.1f ms\n", "font dialog: the preview's scratch document made, laid out, painted", previewBest);
}

// Made, shown and painted, every window with it.
TBenchDialog* ShowPainted() {
    auto* dialog = NewForm<TBenchDialog>(nullptr);
    dialog->Show();
    RedrawWindow(dialog->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return dialog;
}

void RunDialogFormBenchmarks() {
    RegisterStartupClasses();
    RegisterClassChain(TBenchDialog::StaticClass());
    auto app = std::make_unique<TApp>();
    if (getenv("VELMORAN_BENCH_DIALOG")) {
        RunFormatDialogBenchmarks(*app);
        return;
    }
    // Each round is timed from reading to painted; freeing the dialog is not part of it.
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    double best = 1e9;
    for (int round = 0; round < 6; ++round) {
        QueryPerformanceCounter(&start);
        TBenchDialog* dialog = ShowPainted();
        QueryPerformanceCounter(&end);
        gBenchSink = reinterpret_cast<uintptr_t>(dialog->Handle());
        const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (round > 0 && ms < best) best = ms;  // the first round warms up
        delete dialog;
        app->ProcessMessages();
    }
    std::printf("%-60s %8.1f ms  (budget 30 ms: %s)\n", "dialog form: 40 controls read, shown, painted", best,
                best < 30 ? "met" : "MISSED");
    RunFormatDialogBenchmarks(*app);
}

void RunDialogSnapshot() {
    RegisterStartupClasses();
    RegisterClassChain(TBenchDialog::StaticClass());
    auto app = std::make_unique<TApp>();
    std::unique_ptr<TBenchDialog> dialog(ShowPainted());
    // The second sheet, with a drive box and folder list on it, for a look at the rest.
    if (getenv("VELMORAN_SNAPSHOT_SECOND")) {
        auto* pages = static_cast<TPageControl*>(dialog->FindOwnedByName("Pages"));
        auto* sheet = static_cast<TTabSheet*>(dialog->FindOwnedByName("Advanced"));
        auto* drives = new TDriveComboBox(dialog.get());
        auto* folders = new TDirectoryListBox(dialog.get());
        drives->SetParent(sheet);
        folders->SetParent(sheet);
        drives->SetBounds(220, 200, 200, 22);
        folders->SetBounds(220, 226, 200, 60);
        drives->SetDirList(folders);
        folders->SetDirectory("C:\\windows");
        static_cast<TProgressBar*>(dialog->FindOwnedByName("Done"))->SetPosition(40);
        static_cast<TTrackBar*>(dialog->FindOwnedByName("Zoom"))->SetPosition(7);
        pages->SetActivePage(sheet);
    }
    const DWORD until = GetTickCount() + static_cast<DWORD>(getenv("VELMORAN_SNAPSHOT_MS") ? atoi(getenv("VELMORAN_SNAPSHOT_MS")) : 3000);
    while (GetTickCount() < until) {
        app->ProcessMessages();
        Sleep(20);
    }
}

}  // namespace

VELMORAN_BENCH_GROUP("dialogs", RunDialogFormBenchmarks);
static TBenchRegistration gDialogSnapshot("dialog-snapshot", RunDialogSnapshot, true);
