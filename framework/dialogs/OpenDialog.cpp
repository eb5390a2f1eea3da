// TOpenDialog and TSaveDialog over GetOpenFileNameW and GetSaveFileNameW: the record, the hook on the
// dialog's child window (subclassing, placement, the remembered size) and the chosen files. The wide dialog keeps
// names outside the code page; the names cross into the program's 8-bit form through WideFileName and
// NarrowFileName, and the dialog's own messages (CDM_...) take and give wide text.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <vector>

#include "foundation/files/FileNames.h"
#include "foundation/runtime/PendingException.h"
#include "foundation/interaction/UserActivity.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/FrameworkMessages.h"
#include "framework/FrameworkSettings.h"
#include "framework/components/PublishedTypes.h"
#include "framework/base/UtilityWindow.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

constexpr char kDialogProperty[] = "VelmoranOpenDialog";
constexpr int kFileBufferChars = 16384;
// The name that makes the dialog open in the given folder rather than the one it remembers.
constexpr char kPlaceholderName[] = ".~";

bool gPlacementPending = false;
constexpr uint32_t kSettleMs = 200;

const TTypeInfo* OpenOptionsType() {
    static const TTypeInfo* element = MakeEnumType(
        "TOpenOption", {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofNoValidate",
                        "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist",
                        "ofShareAware", "ofNoReadOnlyReturn", "ofNoDereferenceLinks"});
    static const TTypeInfo* t = MakeSetType("TOpenOptions", element);
    return t;
}

// The system's flag of each option, in option order.
constexpr DWORD kOptionFlags[] = {OFN_READONLY,         OFN_OVERWRITEPROMPT,    OFN_HIDEREADONLY,
                                  OFN_NOCHANGEDIR,      OFN_NOVALIDATE,         OFN_ALLOWMULTISELECT,
                                  OFN_EXTENSIONDIFFERENT, OFN_PATHMUSTEXIST,    OFN_FILEMUSTEXIST,
                                  OFN_SHAREAWARE,       OFN_NOREADONLYRETURN,   OFN_NODEREFERENCELINKS};

// Starts with a backslash, or "x:\" and at least one more character.
bool IsAbsoluteName(const std::string& name) {
    if (!name.empty() && name[0] == '\\') return true;
    return name.size() >= 4 && name[1] == ':' && name[2] == '\\';
}

// The frame's size in percent of the current screen, width high, height low.
int32_t SizeOfFrame(HWND frame) {
    RECT r{};
    GetWindowRect(frame, &r);
    const int32_t width = MulDiv(r.right - r.left, 100, ScreenWidth());
    const int32_t height = MulDiv(r.bottom - r.top, 100, ScreenHeight());
    return static_cast<int32_t>((static_cast<uint32_t>(width & 0xFFFF) << 16) | static_cast<uint32_t>(height & 0xFFFF));
}

// A text the dialog gives through one of its messages (CDM_GETSPEC, CDM_GETFILEPATH), grown until it fits.
std::string DialogText(HWND frame, UINT message, size_t chars) {
    std::vector<wchar_t> buffer(chars);
    for (;;) {
        const auto needed = SendMessageW(frame, message, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
        if (needed < 0) return std::string();
        if (static_cast<size_t>(needed) <= buffer.size()) break;
        buffer.assign(static_cast<size_t>(needed) + 1, 0);
    }
    buffer.back() = 0;
    return NarrowFileName(buffer.data());
}

// The text of the file-name box as the dialog reads it.
std::string DialogSpec(HWND frame) {
    return DialogText(frame, CDM_GETSPEC, 1024);
}

void SetDialogControlText(HWND frame, int id, const std::string& text) {
    const std::wstring wide = WideFileName(text);
    SendMessageW(frame, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(wide.c_str()));
}

// The names a multi-selection's text holds: each quoted name, or the text as one name.
int CountSpecNames(const std::string& spec) {
    int quotes = 0;
    for (char c : spec) quotes += c == '"' ? 1 : 0;
    if (quotes >= 2) return quotes / 2;
    return spec.find_first_not_of(' ') == std::string::npos ? 0 : 1;
}

}  // namespace

// The hook of the open and save dialogs, on their child window.
struct TOpenDialogHook {
    static UINT_PTR CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        return GuardCallback<UINT_PTR>(0, [&]() -> UINT_PTR {
            if (msg == WM_INITDIALOG) {
                auto* dialog = dynamic_cast<TOpenDialog*>(CurrentDialog());
                if (!dialog) return 0;
                SetPropA(window, kDialogProperty, dialog);
                dialog->ClosingFlag = false;
                dialog->Subclass(window);
                TMessage m{msg, wParam, lParam, 0};
                dialog->WindowProcedure(m);
                gPlacementPending = true;
                return 0;
            }
            auto* dialog = static_cast<TOpenDialog*>(GetPropA(window, kDialogProperty));
            if (!dialog) return 0;
            switch (msg) {
                case WM_NOTIFY:
                    if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(CDN_INITDONE)) {
                        MarkUserActivity();  // the placement waits until the dialog has settled
                        PostMessageA(window, kPlaceDialogMessage, 0, 0);
                    }
                    break;
                case kPlaceDialogMessage:
                    // While the user (or the dialog's own start) was active in the last moments, the
                    // dialog is still settling: ask again later.
                    if (!UserIdleFor(kSettleMs)) {
                        PostMessageA(window, kPlaceDialogMessage, 0, 0);
                        break;
                    }
                    if (dialog->placeholderUsed_) {
                        // Until the main window's timer does it, the dialog clears the placeholder itself.
                        ClearPlaceholderName = true;
                        SetDialogControlText(GetParent(window), edt1, {});
                        SetDialogControlText(GetParent(window), cmb13, {});
                        ClearPlaceholderName = false;
                    }
                    gPlacementPending = false;
                    dialog->PlaceDialog();
                    break;
                case WM_WINDOWPOSCHANGED:
                    if (gPlacementPending) dialog->PlaceDialog();
                    dialog->DoShow();
                    break;
                case WM_DESTROY:
                    FrameworkSettings().openDlgSize = SizeOfFrame(GetParent(window));
                    RemovePropA(window, kDialogProperty);
                    break;
            }
            return 0;
        });
    }
};

const TClassInfo& TOpenDialog::StaticClass() {
    static const TClassInfo info(
        "TOpenDialog", &TCommonDialog::StaticClass(), ClassCreator<TOpenDialog>(),
        {Published<&TOpenDialog::Options>("Options", OpenOptionsType()),
         Published<&TOpenDialog::Filter>("Filter", StringType()),
         Published<&TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex>("FilterIndex", IntegerType()),
         Published<&TOpenDialog::Title>("Title", StringType()),
         Published<&TOpenDialog::DefaultExt>("DefaultExt", StringType()),
         Published<&TOpenDialog::OnTypeChange>("OnTypeChange", NotifyEventType())});
    return info;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), files_(std::make_unique<TStringList>()) {}

std::string TOpenDialog::GetFileName() const {
    if (!handle_) return fileName_;
    return DialogText(GetParent(handle_), CDM_GETFILEPATH, MAX_PATH + 1);
}

std::string TOpenDialog::GetNameBoxText() const {
    if (!handle_) return {};
    return DialogSpec(GetParent(handle_));
}

// The name box is an edit (edt1) in some versions of the dialog and a combo box (cmb13) in others.
void TOpenDialog::SetNameBoxText(const std::string& text) {
    if (!handle_) return;
    HWND frame = GetParent(handle_);
    for (int id : {edt1, cmb13})
        if (GetDlgItem(frame, id)) SetDialogControlText(frame, id, text);
}

int32_t TOpenDialog::GetFilterIndex() const {
    return handle_ ? currentFilterIndex_ : filterIndex_;
}

void TOpenDialog::SetInitialDir(const std::string& path) {
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
    initialDir_ = dir;
}

TRect TOpenDialog::GetStaticRect() {
    RECT r{};
    if (!handle_) return {};
    if (HWND placeholder = GetDlgItem(handle_, stc32)) {
        GetWindowRect(placeholder, &r);
        MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&r), 2);
    } else {
        GetClientRect(handle_, &r);
    }
    return {r.left, r.top, r.right, r.bottom};
}

void TOpenDialog::PlaceDialog() {
    HWND frame = GetParent(handle_);
    if (!frame) return;
    if (gPlacementPending) {
        CenterWindowOnScreen(frame);
        return;
    }
    const auto size = static_cast<uint32_t>(ValidOpenDlgSize(FrameworkSettings().openDlgSize));
    const int32_t width = MulDiv(ScreenWidth(), static_cast<int>(size >> 16), 100);
    const int32_t height = MulDiv(ScreenHeight(), static_cast<int>(size & 0xFFFF), 100);
    const TPoint32 origin = ScreenOrigin();
    SetWindowPos(frame, nullptr, origin.x + (ScreenWidth() - width) / 2, origin.y + (ScreenHeight() - height) / 2,
                 width, height, SWP_NOACTIVATE | SWP_NOZORDER);
}

void TOpenDialog::DoSelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
}

void TOpenDialog::DoFolderChange() {
    if (OnFolderChange) OnFolderChange(this);
}

void TOpenDialog::DoTypeChange() {
    if (OnTypeChange) OnTypeChange(this);
}

void TOpenDialog::WindowProcedure(TMessage& m) {
    m.result = 0;
    if (m.msg == WM_INITDIALOG) return;
    if (m.msg == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const OFNOTIFYW*>(m.lParam);
        switch (notice->hdr.code) {
            case CDN_TYPECHANGE: {
                const auto index = static_cast<int32_t>(notice->lpOFN->nFilterIndex);
                if (index != currentFilterIndex_) {
                    currentFilterIndex_ = index;
                    DoTypeChange();
                }
                break;
            }
            case CDN_FOLDERCHANGE: DoFolderChange(); break;
            case CDN_SELCHANGE: DoSelectionChange(); break;
            case CDN_INITDONE: DoShow(); break;
            case CDN_FILEOK:
                if (Options & OpenOption(ofAllowMultiSelect)) chosenSpec_ = DialogSpec(GetParent(handle_));
                break;
        }
    }
    TCommonDialog::WindowProcedure(m);
}

bool TOpenDialog::Execute() {
    return DoExecute(false);
}

bool TOpenDialog::DoExecute(bool save) {
    files_->Clear();
    chosenSpec_.clear();
    std::wstring filter = WideFromProcessCodePage(Filter);
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    filter.append(2, L'\0');
    const std::wstring title = WideFromProcessCodePage(Title), defaultExt = WideFromProcessCodePage(DefaultExt),
                       templateName = WideFromProcessCodePage(template_), initialDir = WideFileName(initialDir_);
    // Wine's wide dialog copies a multi-selection too long for nMaxFile past it: the margin keeps that copy inside
    // the buffer, and the count of names below refuses the selection.
    std::vector<wchar_t> buffer(kFileBufferChars * 4 + 2, 0);
    auto startWith = [&](const std::string& name) {
        const std::wstring wide = WideFileName(name);
        wide.copy(buffer.data(), std::min<size_t>(wide.size(), kFileBufferChars - 1));
    };
    placeholderUsed_ = false;
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ApplicationWindow();
    ofn.hInstance = GetModuleHandleW(nullptr);
    ofn.lpstrFilter = Filter.empty() ? nullptr : filter.data();
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex_);
    currentFilterIndex_ = filterIndex_;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = kFileBufferChars;
    if (!initialDir_.empty() && fileName_.empty()) {
        // Windows would open the folder it remembers: a name inside the wanted folder overrules it.
        std::string start = initialDir_;
        if (start.back() != '\\') start += '\\';
        start += kPlaceholderName;
        if (WideFileName(start).size() < kFileBufferChars) {
            startWith(start);
            placeholderUsed_ = true;
        } else {
            ofn.lpstrInitialDir = initialDir.c_str();
        }
    } else {
        // A bare name goes inside the wanted folder too, for the same reason.
        std::string start = fileName_;
        if (!initialDir_.empty() && fileName_.find_first_of("\\/:") == std::string::npos) {
            std::string folder = initialDir_;
            if (folder.back() != '\\') folder += '\\';
            if (folder.size() + fileName_.size() < kFileBufferChars) start = folder + fileName_;
        }
        startWith(start);
        if (!initialDir_.empty()) ofn.lpstrInitialDir = initialDir.c_str();
    }
    ofn.lpstrTitle = Title.empty() ? nullptr : title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING;
    for (int option = 0; option <= ofNoDereferenceLinks; ++option) {
        if (Options & (1u << option)) ofn.Flags |= kOptionFlags[option];
    }
    // The read-only box shows unless the caller hid it.
    if (!(Options & OpenOption(ofHideReadOnly))) ofn.Flags &= ~static_cast<DWORD>(OFN_HIDEREADONLY);
    ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : defaultExt.c_str();
    ofn.lpfnHook = &TOpenDialogHook::Proc;
    if (!template_.empty()) {
        ofn.Flags |= OFN_ENABLETEMPLATE;
        ofn.lpTemplateName = templateName.c_str();
    }
    const bool chosen = TaskModalDialog([&] { return (save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)) != FALSE; });
    // A selection too long for the buffer fails here and leaves Files empty.
    if (!chosen) return false;
    buffer[kFileBufferChars] = buffer[kFileBufferChars + 1] = 0;
    if (Options & OpenOption(ofAllowMultiSelect)) {
        const wchar_t* p = buffer.data();
        const std::wstring first = p;
        p += first.size() + 1;
        if (*p == 0) {
            files_->Add(NarrowFileName(first));
        } else {
            std::string folder = NarrowFileName(first);
            if (folder.empty() || folder.back() != '\\') folder += '\\';
            while (*p) {
                const std::wstring wide = p;
                p += wide.size() + 1;
                const std::string name = NarrowFileName(wide);
                files_->Add(IsAbsoluteName(name) ? name : folder + name);
            }
        }
        // A selection the buffer could not hold whole is refused, not cut short.
        if (files_->Count() < CountSpecNames(chosenSpec_)) {
            files_->Clear();
            return false;
        }
        fileName_ = files_->Count() > 0 ? files_->Get(0) : std::string();
    } else {
        fileName_ = NarrowFileName(buffer.data());
        files_->Add(fileName_);
    }
    auto follow = [&](TOpenOption option, DWORD flag) {
        if (ofn.Flags & flag) {
            Options |= OpenOption(option);
        } else {
            Options &= static_cast<TOpenOptions>(~OpenOption(option));
        }
    };
    follow(ofExtensionDifferent, OFN_EXTENSIONDIFFERENT);
    follow(ofReadOnly, OFN_READONLY);
    filterIndex_ = static_cast<int32_t>(ofn.nFilterIndex);
    return true;
}

const TClassInfo& TSaveDialog::StaticClass() {
    static const TClassInfo info("TSaveDialog", &TOpenDialog::StaticClass(), ClassCreator<TSaveDialog>());
    return info;
}

bool TSaveDialog::Execute() {
    return DoExecute(true);
}
