// Captures of the clipboard.
//
// Every item keeps its data in a temporary file of its own, so a long history of pictures costs no memory. A
// packed DIB comes from another program: it is checked against its block's size, with the check the paste uses,
// and only the part the check vouches for is kept; a block that fails the check captures nothing.
#include "tools/clipboard/ClipHistory.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>

#include "editing/paste/PastePicture.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/TempFiles.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

constexpr size_t kCaptionCharacters = 75;

bool IsBlank(wchar_t c) {
    return c <= L' ';
}

std::wstring Trim(const std::wstring& s) {
    size_t from = 0, to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (to > from && IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// The bytes the history keeps of a format's data, read in place: a view of the locked global block (text cut at
// its first zero, a packed DIB cut to what its header vouches for), or the bytes of an enhanced metafile. A
// capture of a megabyte of text then copies it once, into the last content seen, rather than once per look.
class TFormatBytes {
public:
    TFormatBytes(uint32_t format, void* data) {
        if (!data) return;
        if (format == CF_ENHMETAFILE) {
            auto* metafile = static_cast<HENHMETAFILE>(data);
            const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
            owned_.resize(size);
            if (size) GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(owned_.data()));
            data_ = owned_.data();
            size_ = owned_.size();
            return;
        }
        auto* block = static_cast<HGLOBAL>(data);
        const SIZE_T size = GlobalSize(block);
        const char* p = size ? static_cast<const char*>(GlobalLock(block)) : nullptr;
        if (!p) return;
        locked_ = block;
        data_ = p;
        size_ = size;
        if (format == CF_TEXT) {
            size_ = strnlen(p, size);
        } else if (format == CF_UNICODETEXT) {
            size_ = wcsnlen(reinterpret_cast<const wchar_t*>(p), size / 2) * 2;
        } else if (format == CF_DIB) {
            TDibLayout layout;
            size_ = CheckDibBlock(reinterpret_cast<const uint8_t*>(p), size, layout)
                        ? layout.BitsOffset + static_cast<size_t>(layout.Stride) * layout.Height
                        : 0;
        }
    }
    ~TFormatBytes() {
        if (locked_) GlobalUnlock(locked_);
    }
    TFormatBytes(const TFormatBytes&) = delete;
    TFormatBytes& operator=(const TFormatBytes&) = delete;

    const char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    HGLOBAL locked_ = nullptr;
    const char* data_ = nullptr;
    size_t size_ = 0;
    std::string owned_;
};

bool IsPictureClip(uint32_t format) {
    return format == CF_BITMAP || format == CF_DIB || format == CF_ENHMETAFILE;
}

std::wstring WideOf(const char* text, size_t size) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    if (n) MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size), wide.data(), n);
    return wide;
}

// Enough of the clipboard's text for the caption: one character more than fits, so that "longer" can be told.
// An 8-bit character takes at most two bytes, so twice that many bytes give those characters.
bool ClipboardText(TClipboardManager& clipboard, std::wstring& text) {
    constexpr size_t kEnough = kCaptionCharacters + 1;
    if (clipboard.HasFormat(CF_UNICODETEXT)) {
        const TFormatBytes bytes(CF_UNICODETEXT, clipboard.GetData(CF_UNICODETEXT));
        text.assign(reinterpret_cast<const wchar_t*>(bytes.Data()), std::min(bytes.Size() / 2, kEnough));
        return true;
    }
    if (clipboard.HasFormat(CF_TEXT)) {
        const TFormatBytes bytes(CF_TEXT, clipboard.GetData(CF_TEXT));
        text = WideOf(bytes.Data(), std::min(bytes.Size(), 2 * kEnough));
        return true;
    }
    return false;
}

bool WriteWholeFile(const std::string& path, const char* data, size_t size) {
    HANDLE file = CreateFileW(WideFileName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = size == 0 || (WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
    CloseHandle(file);
    return ok;
}

}  // namespace

std::wstring ClipTextCaption(std::wstring text, bool longer) {
    if (text.size() > kCaptionCharacters) {
        text.resize(kCaptionCharacters);
        longer = true;
    }
    size_t from = 0;
    while (from < text.size() && IsBlank(text[from])) ++from;
    text.erase(0, from);
    size_t cut = text.find(L'\r');
    if (cut == std::wstring::npos) cut = text.find(L'\n');
    if (cut != std::wstring::npos) text.resize(cut);
    text = Trim(text);
    if (text.empty()) return text;
    return L"\"" + text + (longer ? L"...\"" : L"\"");
}

TClipHistoryItem::TClipHistoryItem(TClipboardManager& clipboard, uint32_t format) {
    TempFile = GetTempFileNameOfType(tftTemporary);
    if (format == CF_BITMAP) format = CF_DIB;  // the system renders a bitmap as a packed DIB
    if (format == CF_METAFILEPICT) format = CF_ENHMETAFILE;
    void* data = clipboard.GetDataWithFallback(format);
    {
        const TFormatBytes bytes(format, data);
        if (!data || (bytes.Size() == 0 && IsPictureClip(format))) {
            Format = kNothingCaptured;
            return;
        }
        Format = format;
        WriteWholeFile(TempFile, bytes.Data(), bytes.Size());
    }
    std::wstring text;
    if (ClipboardText(clipboard, text)) Caption = ClipTextCaption(text, false);
    if (Caption.empty()) {
        ++clipboard.ClipCount;
        const bool picture = IsPictureClip(Format) || clipboard.HasFormat(CF_BITMAP) || clipboard.HasFormat(CF_DIB);
        Caption = L"Clip " + std::to_wstring(clipboard.ClipCount) + (picture ? L" (picture)" : L"");
    }
    clipboard.ReadHtmlSource();
    HtmlText = std::move(clipboard.HtmlText);
    HtmlSourceUrl = std::move(clipboard.HtmlSourceUrl);
    clipboard.HtmlText.clear();
    clipboard.HtmlSourceUrl.clear();
}

TClipHistoryItem::~TClipHistoryItem() {
    if (!TempFile.empty()) DeleteFileA(TempFile.c_str());
}

std::string TClipHistoryItem::LoadData() const {
    if (Format == kNothingCaptured) return {};
    std::ifstream in(TempFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void TClipHistory::Add(TClipboardManager& clipboard, size_t size, bool derodiZoriCollects) {
    if (size == 0 || derodiZoriCollects) return;
    auto item = std::make_unique<TClipHistoryItem>(clipboard, clipboard.GetBestFormat());
    if (item->Format == kNothingCaptured) return;
    items.insert(items.begin(), std::move(item));
    Trim(size);
}

void TClipHistory::Trim(size_t size) {
    if (items.size() > size) items.resize(size);
}

void TClipHistory::MoveToTop(size_t index) {
    if (index == 0 || index >= items.size()) return;
    std::rotate(items.begin(), items.begin() + static_cast<ptrdiff_t>(index),
                items.begin() + static_cast<ptrdiff_t>(index) + 1);
}

namespace {

TClipHistoryItem* gPastingItem = nullptr;
void* gPastingHandle = nullptr;

void FreePastingHandle() {
    if (!gPastingHandle) return;
    if (gPastingItem && gPastingItem->Format == CF_ENHMETAFILE)
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(gPastingHandle));
    else
        GlobalFree(static_cast<HGLOBAL>(gPastingHandle));
    gPastingHandle = nullptr;
}

}  // namespace

TClipHistoryItem* PastingItem() {
    return gPastingItem;
}

void SetPastingItem(TClipHistoryItem* item) {
    FreePastingHandle();
    gPastingItem = item;
}

void* PastingItemHandle(uint32_t format) {
    if (!gPastingItem || format != gPastingItem->Format) return nullptr;
    if (gPastingHandle) return gPastingHandle;
    const std::string bytes = gPastingItem->LoadData();
    if (bytes.empty()) return nullptr;
    if (format == CF_ENHMETAFILE) {
        gPastingHandle = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
        return gPastingHandle;
    }
    // Text ends in a zero as the clipboard's does, wide or not.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + 2);
    if (!block) return nullptr;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    gPastingHandle = block;
    return block;
}

TClipHistory& ClipHistory() {
    static TClipHistory history;
    return history;
}

bool ClipboardContentChanged(TClipboardManager& clipboard) {
    uint32_t format = clipboard.GetBestFormat();
    if (format == CF_BITMAP) format = CF_DIB;
    if (format == CF_METAFILEPICT) format = CF_ENHMETAFILE;
    void* data = clipboard.GetDataWithFallback(format);
    const bool kept = format == CF_TEXT || format == CF_UNICODETEXT || format == cfRichText || format == cfHtml ||
                      format == cfFileGroupDescriptor || format == CF_DIB || format == CF_ENHMETAFILE;
    const TFormatBytes bytes(format, kept ? data : nullptr);
    const bool same = static_cast<int32_t>(format) == clipboard.LastContentFormat && format != CF_HDROP &&
                      static_cast<size_t>(clipboard.LastContent.Length()) == bytes.Size() &&
                      (bytes.Size() == 0 || std::memcmp(clipboard.LastContent.Data(), bytes.Data(), bytes.Size()) == 0);
    clipboard.LastContentFormat = static_cast<int32_t>(format);
    if (!same) clipboard.LastContent.SetData(bytes.Data(), static_cast<int32_t>(bytes.Size()));
    return !same;
}
