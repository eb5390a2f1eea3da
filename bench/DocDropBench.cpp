// A file of about 1 MB of RTF dropped from a file manager onto a document window of the running program (its own
// start-up wiring: the drop pastes through the Paste command, which reads the dropped file), on page 500 of the
// 1,000-page document: from the drag entering to the loop idle with the window painted. Undone between rounds.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "docwindow/DocForm.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/program/UnknownOf.h"
#include "framework/application/App.h"
#include "layout/boxes/Box.h"
#include "layout/paint/Painting.h"
#include "layout/view/DocView.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

// What a file manager offers for dragged files: CF_HDROP only.
class TDroppedFileData final : public TUnknownOf<IDataObject> {
public:
    explicit TDroppedFileData(const std::string& path) : path_(WideFileName(path)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        const std::wstring list = path_ + L'\0' + L'\0';
        const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        auto* head = static_cast<DROPFILES*>(GlobalLock(block));
        head->pFiles = sizeof(DROPFILES);
        head->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(head) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &files, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::wstring path_;
};

// Until the window is painted: no repaint due, no message but the program's timers waiting, the caret shown when it
// may. The idle work the timers run (background pagination of the pages after the drop) is not waited for.
void RunUntilPainted(TDoc& doc) {
    TDocForm* form = FormOf(doc);
    for (int guard = 0; guard < 10000; ++guard) {
        Application()->ProcessMessages();
        const bool painted = RepaintIfDue(doc, GetTickCount());
        const bool caretWaits = form && (form->Flags & dffCaretPending) && form->CaretMayShow();
        if (!painted && !caretWaits && !GetQueueStatus(QS_ALLINPUT & ~QS_TIMER)) return;
    }
}

// The loop until nothing waits at all, background work included.
void RunUntilQuiet(TDoc& doc) {
    for (int guard = 0; guard < 100000; ++guard) {
        Application()->ProcessMessages();
        const bool painted = RepaintIfDue(doc, GetTickCount());
        if (!painted && !GetQueueStatus(QS_ALLINPUT)) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

int32_t FirstParOfPage500(TDoc& doc) {
    const TPage* p = doc.GetPage(499);
    const TLine* line = p ? p->GetFirstLine(StorySetOf(stMain)) : nullptr;
    return line && line->Par ? line->Par->Index : 0;
}

void BenchFileDrop(TDoc& doc, TDocForm& form, const std::string& path) {
    if (!form.DropTarget) {
        std::printf("Window: file drop: the window has no drop target (OLE not initialised?)\n");
        return;
    }
    const int32_t par = FirstParOfPage500(doc) + 1;
    std::vector<double> ms, dropMs, cpuMs;
    int32_t parsAdded = 0;
    for (int round = 0; round < 7; ++round) {
        doc.MoveCaretTo(par, 0, -1, 0);
        doc.ScrollCaretIntoView(0);
        RunUntilQuiet(doc);
        // The pointer rests on the caret's place, so the drop goes where the caret is.
        const TDocView& view = doc.View();
        int32_t x = view.CaretX + view.CaretSize.XOffset;
        int32_t y = view.CaretY + view.CaretSize.Height / 2;
        form.DocToClient(x, y);
        POINT screen{x, y};
        ClientToScreen(form.Handle(), &screen);
        SetCursorPos(screen.x, screen.y);
        const int32_t before = doc.GetParCount();
        const POINTL at{screen.x, screen.y};
        auto* data = new TDroppedFileData(path);
        const double t0 = Seconds();
        const double cpu0 = ThreadCpuMs();
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        form.DropTarget->DragEnter(data, MK_LBUTTON, at, &effect);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        form.DropTarget->DragOver(MK_LBUTTON, at, &effect);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        form.DropTarget->Drop(data, 0, at, &effect);
        const double tDrop = Seconds();
        RunUntilPainted(doc);
        const double t1 = Seconds();
        const double cpu = ThreadCpuMs() - cpu0;
        dropMs.push_back((tDrop - t0) * 1e3);
        data->Release();
        parsAdded = doc.GetParCount() - before;
        if (round > 0) {
            ms.push_back((t1 - t0) * 1e3);
            cpuMs.push_back(cpu);
        }
        if (round == 0) dropMs.clear();
        while (doc.UndoHistory().CanUndo()) doc.Undo(true);
        RunUntilQuiet(doc);
    }
    std::printf("  (%d paragraphs went in per drop; the drop's own calls, paste included, median %.2f ms)\n", parsAdded,
                Median(dropMs));
    // The drop's stages: the file's read alone (into a scratch document, as the paste reads it), the rest of the
    // drop's own calls (the fragment made and inserted), and what the loop does until the window is painted.
    std::vector<double> readMs;
    const std::string bytes = MegabyteOfRtf();  // the dropped file's bytes
    for (int round = 0; round < 5; ++round) {
        const double r0 = Seconds();
        std::unique_ptr<TDoc> scratch = OpenFromMemory(bytes);
        readMs.push_back((Seconds() - r0) * 1e3);
    }
    std::printf("  (stages, medians: the file read alone %.2f ms; the rest of the drop's calls %.2f ms; to idle and "
                "painted after them %.2f ms)\n",
                Median(readMs), Median(dropMs) - Median(readMs), Median(ms) - Median(dropMs));
    const double worst = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    std::printf("%-66s median %7.2f ms  worst %7.2f ms  (%zu rounds; target 100 ms)\n",
                "Window: 1 MB RTF file dropped on page 500, to idle and painted", Median(ms), worst, ms.size());
    NoteFigure("Window: 1 MB RTF file dropped on page 500, to idle and painted", Median(ms));
    // The window thread's own processor time: on a loaded machine the wall time mostly measures the others.
    std::printf("%-66s median %7.2f ms\n", "Window: the same drop, the window thread's processor time", Median(cpuMs));
}

// The program as its start-up leaves it (the options of a first run), the main window shown with one document
// of 1,000 pages.
void RunDocDropBenchmarks() {
    TBenchProgram program;
    TMainForm* form = &program.Form();
    const std::string& folder = program.Folder();
    CreateClipboardManager(form->GetHandle());
    InvalidateCommandContext();
    form->SetBounds(0, 0, 1000, 1000);
    form->Show();
    // The 1,000 pages written as RTF and opened as the user opens a file.
    const std::string pages = folder + "pages.rtf";
    {
        TDoc built(true);
        docbench::BuildSpacedProse(built);
        TMemory rtf;
        TDocSavingOptions saving;
        saving.FormatId = ffRtf;
        saving.Target = 1;
        saving.Memory = &rtf;
        built.GetMainTextRange(saving.Range);
        if (built.Save(saving) == 0 && rtf.Length() > 0) rtf.SaveToFile(pages);
    }
    TDoc* doc = OpenDocumentFile(pages) ? ActiveDocument() : nullptr;
    Application()->ProcessMessages();
    TDocForm* window = doc ? FormOf(*doc) : nullptr;
    const std::string path = folder + "dropped.rtf";
    if (!window) {
        std::printf("Window: file drop: the 1,000 pages did not open in a window\n");
    } else {
        ShowWindow(window->Handle(), SW_MAXIMIZE);
        doc->PaginateToEnd();
        window->UpdateScrollBars();
        RunUntilQuiet(*doc);
        SaveStringToFile(path, MegabyteOfRtf());
        std::printf("  (%d pages; the file %lld bytes)\n", doc->GetPageCount(),
                    static_cast<long long>(GetFileSizeByName(path)));
        BenchFileDrop(*doc, *window, path);
    }
    // The documents go before the clipboard's window, and it before the program.
    RemoveAllDocuments();
    FreeClipboardManager();
}

}  // namespace

VELMORAN_BENCH_GROUP("docwindow", RunDocDropBenchmarks);
