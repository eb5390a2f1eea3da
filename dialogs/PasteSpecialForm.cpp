// The Paste Special dialog. It joins the clipboard-viewer chain while its window exists, so a copy made in
// another program shows in the list at once; every message of the chain is passed on.
#include "dialogs/PasteSpecialForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

constexpr uint32_t kClipboardTimeoutMs = 10000;

struct TFormatRow {
    const char* item;
    uint32_t (*format)();
};

const TFormatRow kFormatRows[] = {
    {"Plain Text", [] { return static_cast<uint32_t>(CF_TEXT); }},
    {"Plain UNICODE Text", [] { return static_cast<uint32_t>(CF_UNICODETEXT); }},
    {"Rich Text Format", [] { return cfRichText; }},
    {"HTML", [] { return cfHtml; }},
    {"Metafile", [] { return static_cast<uint32_t>(CF_ENHMETAFILE); }},
    {"Bitmap", [] { return static_cast<uint32_t>(CF_DIB); }},
    {"Files", [] { return static_cast<uint32_t>(CF_HDROP); }},
};

}  // namespace

const TClassInfo& TPasteSpecialForm::StaticClass() {
    using F = TPasteSpecialForm;
    static const TClassInfo info("TPasteSpecialForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::FmtLstBx>("FmtLstBx")});
    return info;
}

TPasteSpecialForm::TPasteSpecialForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TPasteSpecialForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    FmtLstBx->OnDblClick = [this](TObject*) {
        // A double click on the empty part of the list chooses nothing.
        if (FmtLstBx->GetItemIndex() >= 0 && DlgButtons()->Button(dbOK)->Enabled()) SetModalResult(mrOK);
    };
}

void TPasteSpecialForm::CreateWindowHandle(const TWindowParams& params) {
    TFormatDlgForm::CreateWindowHandle(params);
    // Joining sends WM_DRAWCLIPBOARD at once; the list is filled after that anyway.
    if (HandleAllocated()) viewerLink_.Join(Handle());
}

void TPasteSpecialForm::DestroyWindowHandle() {
    viewerLink_.Leave();
    TFormatDlgForm::DestroyWindowHandle();
}

void TPasteSpecialForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_DRAWCLIPBOARD:
            if (!viewerLink_.Joining()) FillList();
            viewerLink_.DrawClipboard(m.wParam, m.lParam);
            return;
        case WM_CHANGECBCHAIN: viewerLink_.ChainChanged(m.wParam, m.lParam); return;
        default: TFormatDlgForm::Dispatch(m);
    }
}

void TPasteSpecialForm::FillList() {
    FmtLstBx->Items().Clear();
    formats_.clear();
    TClipboardManager* clipboard = ClipboardManager();
    bool canPaste = false;
    if (clipboard && clipboard->Open(kClipboardTimeoutMs)) {
        int32_t selected = -1;
        for (const TFormatRow& row : kFormatRows) {
            const uint32_t format = row.format();
            if (!format || !clipboard->HasFormat(format)) continue;
            if (format == Remembered) selected = static_cast<int32_t>(formats_.size());
            FmtLstBx->Items().Add(row.item);
            formats_.push_back(format);
        }
        if (selected < 0 && !formats_.empty()) selected = 0;
        FmtLstBx->SetItemIndex(selected);
        canPaste = clipboard->CanPaste() && !formats_.empty();
        clipboard->Close();
    }
    if (TControl* ok = DlgButtons() ? DlgButtons()->Button(dbOK) : nullptr) ok->SetEnabled(canPaste);
}

uint32_t TPasteSpecialForm::SelectedFormat() {
    const int32_t index = FmtLstBx->GetItemIndex();
    return index >= 0 && index < static_cast<int32_t>(formats_.size()) ? formats_[static_cast<size_t>(index)] : 0;
}

bool ShowPasteSpecialDialog(uint32_t& format) {
    RegisterFormatFormClasses();
    RegisterClassList({&TPasteSpecialForm::StaticClass()});
    std::unique_ptr<TPasteSpecialForm> form(NewForm<TPasteSpecialForm>(nullptr));
    form->Remembered = format;
    form->FillList();
    if (form->ShowModal() != mrOK) return false;
    const uint32_t chosen = form->SelectedFormat();
    if (!chosen) return false;
    format = chosen;
    Options().internal.pasteSpecFmt = static_cast<int32_t>(chosen);
    return true;
}
