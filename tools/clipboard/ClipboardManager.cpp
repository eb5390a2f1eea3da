// Reading the clipboard: the program's formats, opening with retries, classifying what is offered and choosing the
// format a paste reads.
#include "tools/clipboard/ClipboardManager.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "foundation/interaction/AskUser.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/program/WinAdditions.h"
#include "tools/clipboard/VavireBank.h"

uint32_t cfRichText = 0, cfFileGroupDescriptor = 0, cfFileContents = 0, cfHtml = 0, cfColumnBlock = 0,
         cfTableSelectionType = 0, cfNonWholeWords = 0, cfClipLibrary = 0;

namespace {

TClipboardManager* gManager = nullptr;

// The formats a paste falls back to, best first; the rich-text and HTML entries are filled at registration.
uint32_t gPreference[6] = {CF_TEXT, CF_UNICODETEXT, 0, 0, CF_ENHMETAFILE, CF_DIB};

void RegisterFormats() {
    cfRichText = RegisterClipboardFormatA("Rich Text Format");
    cfFileGroupDescriptor = RegisterClipboardFormatA("FileGroupDescriptor");
    cfFileContents = RegisterClipboardFormatA("FileContents");
    cfHtml = RegisterClipboardFormatA("HTML Format");
    cfColumnBlock = RegisterClipboardFormatA("Column Block");
    cfTableSelectionType = RegisterClipboardFormatA("Table Selection Type");
    cfNonWholeWords = RegisterClipboardFormatA("Non-whole Words");
    char name[32];
    // The whole handle: a 64-bit module base does not fit the 32-bit number.
    std::snprintf(name, sizeof name, "VRQCLIPLIB%lld",
                  static_cast<long long>(reinterpret_cast<intptr_t>(GetModuleHandleW(nullptr))));
    cfClipLibrary = RegisterClipboardFormatA(name);
    gPreference[2] = cfRichText;
    gPreference[3] = cfHtml;
}

bool IsPictureFormat(uint32_t f) {
    return f == CF_BITMAP || f == CF_METAFILEPICT || f == CF_DIB || f == CF_ENHMETAFILE;
}

}  // namespace

TClipboardManager* ClipboardManager() {
    return gManager;
}

TClipboardManager* CreateClipboardManager(void* ownerWindow) {
    if (!gManager) gManager = new TClipboardManager(ownerWindow);
    return gManager;
}

void FreeClipboardManager() {
    delete gManager;
    gManager = nullptr;
}

TClipboardManager::TClipboardManager(void* ownerWindow) : OwnerWindow(ownerWindow) {
    RegisterFormats();
    HtmlClipFolder = GetTempFolder() + "VrqHTMLClip\\";
}

TClipboardManager::~TClipboardManager() {
    SetDragObject(nullptr);  // a drag still being read gives its data object's reference back
    Close();
    ClearDragFormats();
    delete VavireBank;
    if (gManager == this) gManager = nullptr;
}

bool TClipboardManager::Open(uint32_t timeoutMs) {
    if (IsOpen) return true;
    if (!DragObject) {
        const int32_t start = GetPositiveTickCount();
        while (!OpenClipboard(static_cast<HWND>(OwnerWindow))) {
            if (static_cast<uint32_t>(GetPositiveTickCount() - start) >= timeoutMs) return false;
            Sleep(10);
        }
    }
    Formats.clear();
    if (DragObject) {
        ListDragFormats();
    } else {
        for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) Formats.push_back(f);
    }
    IsOpen = 1;
    return true;
}

void TClipboardManager::Close() {
    if (!IsOpen) return;
    ReleaseDragData();
    if (!DragObject) CloseClipboard();
    IsOpen = 0;
}

bool TClipboardManager::HasFormat(uint32_t format) const {
    for (uint32_t f : Formats)
        if (f == format) return true;
    return false;
}

// Rich text and HTML win outright; otherwise the first picture or file list decides, even after text.
int TClipboardManager::GetContentKind() const {
    if (HasFormat(cfRichText)) return cckRtf;
    if (HasFormat(cfHtml)) return cckHtml;
    int result = cckNothing;
    for (uint32_t f : Formats) {
        if (f == CF_TEXT || f == CF_UNICODETEXT) {
            result = cckText;
        } else if (IsPictureFormat(f)) {
            return cckPicture;
        } else if (f == CF_HDROP) {
            return cckFiles;
        } else if (f == cfFileGroupDescriptor && DragObject) {
            return cckText;
        }
    }
    return result;
}

int32_t TClipboardManager::GetTextFormat() {
    for (uint32_t f : Formats) {
        const bool text = f == CF_TEXT || f == CF_UNICODETEXT || (f == cfFileGroupDescriptor && DragObject);
        if (!text) continue;
        if (!DragObject && !GetData(f)) continue;
        if (f == CF_TEXT && HasFormat(CF_UNICODETEXT)) return CF_UNICODETEXT;
        return static_cast<int32_t>(f);
    }
    return -1;
}

uint32_t TClipboardManager::GetBestFormat() {
    switch (GetContentKind()) {
    case cckText:
        return static_cast<uint32_t>(GetTextFormat());
    case cckRtf:
        return cfRichText;
    case cckHtml:
        return cfHtml;
    case cckFiles:
        return CF_HDROP;
    default:
        break;
    }
    if (HasFormat(CF_BITMAP)) return CF_BITMAP;
    // The system converts any picture on the clipboard into an enhanced metafile; a data object does not.
    if (!DragObject) return CF_ENHMETAFILE;
    if (HasFormat(CF_ENHMETAFILE)) return CF_ENHMETAFILE;
    if (HasFormat(CF_DIB)) return CF_DIB;
    return CF_METAFILEPICT;
}

void* TClipboardManager::GetData(uint32_t format) {
    if (!DragObject) return IsOpen ? GetClipboardData(format) : nullptr;
    for (size_t i = 0; i < Formats.size(); ++i)
        if (Formats[i] == format) return GetDragData(i);
    return nullptr;
}

void* TClipboardManager::GetDataWithFallback(uint32_t& format) {
    if (void* data = GetData(format)) return data;
    for (uint32_t f : gPreference) {
        if (!HasFormat(f)) continue;
        if (void* data = GetData(f)) {
            format = f;
            return data;
        }
    }
    return nullptr;
}

uint32_t NormalizeClipLocale(uint32_t value) {
    return (value & ~0x3FFu) == 0 ? value + 0x400 : value;
}

uint32_t TClipboardManager::GetLocale() {
    if (!HasFormat(CF_LOCALE)) return 0;
    auto* block = static_cast<HGLOBAL>(GetData(CF_LOCALE));
    if (!block || GlobalSize(block) < sizeof(uint32_t)) return 0;
    const void* p = GlobalLock(block);
    if (!p) return 0;
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    GlobalUnlock(block);
    return NormalizeClipLocale(value);
}

bool IsSourceUrlChar(uint8_t c) {
    if (c >= '!' && c <= '~') return std::strchr("[]^`{|}", c) == nullptr;
    if (c >= 128) return c != 132 && c != 147 && c != 148 && c != 171 && c != 187;
    return false;
}

void TClipboardManager::ReadHtmlSource() {
    HtmlSourceUrl.clear();
    if (!HasFormat(cfHtml)) return;
    auto* block = static_cast<HGLOBAL>(GetData(cfHtml));
    if (!block) return;
    const SIZE_T size = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return;
    HtmlText.assign(p, size);
    GlobalUnlock(block);
    const size_t at = HtmlText.find("SourceURL:");
    if (at == std::string::npos) return;
    size_t end = at + 10;
    while (end < HtmlText.size() &&
           (HtmlText[end] == ' ' || IsSourceUrlChar(static_cast<uint8_t>(HtmlText[end]))))
        ++end;
    std::string url = HtmlText.substr(at + 10, end - at - 10);
    const size_t first = url.find_first_not_of(' ');
    const size_t last = url.find_last_not_of(' ');
    HtmlSourceUrl = first == std::string::npos ? std::string() : url.substr(first, last - first + 1);
}

void TClipboardManager::SetText(const std::string& text) {
    if (text.empty()) return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, text.size() + 1);
    if (!block) return;
    if (char* p = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
}

namespace {

constexpr char kEncryptedCopyQuestion[] =
    "The Windows clipboard contains uncoded data copied from an encrypted document. Do you want to leave that "
    "data available to other applications?";

}  // namespace

bool TClipboardManager::CanClose() {
    if (VavireBank) VavireBank->SaveIfModified();
    bool result = true;
    if (OwnerWindow && GetClipboardOwner() == static_cast<HWND>(OwnerWindow) && LastCopyFormat == 4) {
        const int answer = MsgBox(kEncryptedCopyQuestion, mkConfirmation, mbYes | mbNo | mbCancel);
        if (answer == mrCancel) {
            result = false;
        } else if (answer == mrNo) {
            TClipboardOpenScope open(*this, 10000);
            if (open.Opened()) EmptyClipboard();
        }
    }
    const DWORD attributes = GetFileAttributesW(WideFileName(HtmlClipFolder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        FolderIsEmpty(HtmlClipFolder))
        RemoveDirectoryW(WideFileName(HtmlClipFolder).c_str());
    return result;
}
