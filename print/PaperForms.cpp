// Forms are matched loosely (within 1 mm) so that a driver's own form of nearly the size is preferred to
// adding one; the forms added are remembered so that none outlives the job that needed it.
#include "print/PaperForms.h"

#include <windows.h>
#include <winspool.h>

#include <cstdlib>

// Finds or creates a printer form for a sheet size and removes what it created. FindOrAddPaperForm
// searches the store's list and adds a form when none fits, noting its name for DeletePaperForms.
// TSpoolerForms is such a store on a real printer, working through one spooler handle held from
// constructor to destructor; without a handle it lists nothing and refuses additions.
std::wstring PaperFormName(int32_t width, int32_t height) {
    return L"_vrq_" + std::to_wstring(width) + L" x " + std::to_wstring(height);
}

std::wstring TPaperForms::FindOrAddPaperForm(int32_t width, int32_t height) {
    if (!store_) return {};
    const std::vector<TPaperForm> forms = store_->Forms();
    // The limit is strict: for a wanted width of 210000, a form of 210999 matches and one of
    // 211000 does not.
    for (size_t i = 1; i < forms.size(); ++i)
        if (std::abs(forms[i].width - width) < 1000 && std::abs(forms[i].height - height) < 1000) return forms[i].name;
    TPaperForm form{PaperFormName(width, height), width, height};
    if (!store_->Add(form)) return {};
    // A matched form is not noted, so DeletePaperForms leaves it on the printer.
    added_.push_back(form.name);
    return form.name;
}

void TPaperForms::DeletePaperForms() {
    if (store_)
        for (auto name = added_.rbegin(); name != added_.rend(); ++name) store_->Delete(*name);
    // Emptied so that the destructor, after an explicit call, deletes nothing twice.
    added_.clear();
}

TSpoolerForms::TSpoolerForms(const std::wstring& printer) {
    HANDLE handle = nullptr;
    if (!printer.empty() && OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &handle, nullptr)) printer_ = handle;
}

TSpoolerForms::~TSpoolerForms() {
    if (printer_) ClosePrinter(static_cast<HANDLE>(printer_));
}

std::vector<TPaperForm> TSpoolerForms::Forms() {
    std::vector<TPaperForm> forms;
    if (!printer_) return forms;
    std::vector<BYTE> buffer(64 * 1024);
    DWORD needed = 0, count = 0;
    if (!EnumFormsW(static_cast<HANDLE>(printer_), 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed,
                    &count)) {
        // Retried when the spooler needs more than the 64 KB offered; otherwise, or above 16 MB,
        // the list stays empty.
        if (needed <= buffer.size() || needed > 16 * 1024 * 1024) return forms;
        buffer.resize(needed);
        if (!EnumFormsW(static_cast<HANDLE>(printer_), 1, buffer.data(), needed, &needed, &count)) return forms;
    }
    // The names point into buffer, so they are copied before it goes.
    const auto* info = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        forms.push_back({info[i].pName ? info[i].pName : L"", info[i].Size.cx, info[i].Size.cy});
    return forms;
}

bool TSpoolerForms::Add(const TPaperForm& form) {
    if (!printer_) return false;
    FORM_INFO_1W info{};
    info.Flags = 0;
    info.pName = const_cast<wchar_t*>(form.name.c_str());
    info.Size = SIZEL{form.width, form.height};
    info.ImageableArea = RECTL{0, 0, form.width, form.height};
    return AddFormW(static_cast<HANDLE>(printer_), 1, reinterpret_cast<BYTE*>(&info)) != FALSE;
}

void TSpoolerForms::Delete(const std::wstring& name) {
    if (printer_) DeleteFormW(static_cast<HANDLE>(printer_), const_cast<wchar_t*>(name.c_str()));
}
