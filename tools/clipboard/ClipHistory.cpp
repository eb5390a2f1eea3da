// Captures of the clipboard.
//
// Every item keeps its data in a temporary file of its own, so a long history of pictures costs no memory. A
// packed DIB comes from another program: it is checked against its block's size, with the check the paste uses,
// and only the part the check vouches for is kept; a block that fails the check captures nothing.
#include "tools/clipboard/ClipHistory.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "editing/paste/PastePicture.h"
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

// The bytes of a global block, or nothing.
std::string GlobalBytes(void* handle) {
    auto* block = static_cast<HGLOBAL>(handle);
    const SIZE_T size = block ? GlobalSize(block) : 0;
    const void* p = size ? GlobalLock(block) : nullptr;
    if (!p) return {};
    std::string bytes(static_cast<const char*>(p), size);
    GlobalUnlock(block);
    return bytes;
}

// The format's bytes as the history and the change test keep them.
std::string FormatBytes(uint32_t format, void* data) {
    if (!data) return {};
    if (format == CF_ENHMETAFILE) {
        auto* metafile = static_cast<HENHMETAFILE>(data);
        const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
        std::string bytes(size, '\0');
        if (size) GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data()));
        return bytes;
    }
    std::string bytes = GlobalBytes(data);
    if (format == CF_TEXT) {
        bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    } else if (format == CF_UNICODETEXT) {
        size_t n = 0;
        while (n + 1 < bytes.size() && (bytes[n] || bytes[n + 1])) n += 2;
        bytes.resize(n);
    } else if (format == CF_DIB) {
        TDibLayout layout;
        if (!CheckDibBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), layout)) return {};
        bytes.resize(layout.BitsOffset + static_cast<size_t>(layout.Stride) * layout.Height);
    }
    return bytes;
}

bool IsPictureClip(uint32_t format) {
    return format == CF_BITMAP || format == CF_DIB || format == CF_ENHMETAFILE;
}

std::wstring WideOf(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    if (n) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// The clipboard's text for the caption, at most one character more than fits, so that "longer" can be told.
bool ClipboardText(TClipboardManager& clipboard, std::wstring& text) {
    if (clipboard.HasFormat(CF_UNICODETEXT)) {
        const std::string bytes = FormatBytes(CF_UNICODETEXT, clipboard.GetData(CF_UNICODETEXT));
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        return true;
    }
    if (clipboard.HasFormat(CF_TEXT)) {
        text = WideOf(FormatBytes(CF_TEXT, clipboard.GetData(CF_TEXT)));
        return true;
    }
    return false;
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
    const std::string bytes = FormatBytes(format, data);
    if (!data || (bytes.empty() && IsPictureClip(format))) {
        Format = kNothingCaptured;
        return;
    }
    Format = format;
    {
        std::ofstream out(TempFile, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    const std::string bytes = kept ? FormatBytes(format, data) : std::string();
    const bool same = static_cast<int32_t>(format) == clipboard.LastContentFormat && format != CF_HDROP &&
                      static_cast<size_t>(clipboard.LastContent.Length()) == bytes.size() &&
                      (bytes.empty() || std::memcmp(clipboard.LastContent.Data(), bytes.data(), bytes.size()) == 0);
    clipboard.LastContentFormat = static_cast<int32_t>(format);
    clipboard.LastContent.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
    return !same;
}
