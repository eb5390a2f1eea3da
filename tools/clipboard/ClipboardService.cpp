// The paste reads the clipboard through the process-wide manager and opens and saves its scratch documents
// through the open and save frames.
#include "tools/clipboard/ClipboardService.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "document/Doc.h"
#include "editing/commands/Calculator.h"
#include "editing/paste/Paste.h"
#include "editing/text/InputLanguage.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/runtime/Memory.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

bool ClipOpen(uint32_t timeoutMs) {
    TClipboardManager* m = ClipboardManager();
    return m && m->Open(timeoutMs);
}

void ClipClose() {
    if (TClipboardManager* m = ClipboardManager()) m->Close();
}

bool ClipHasFormat(uint32_t format) {
    TClipboardManager* m = ClipboardManager();
    return m && m->HasFormat(format);
}

int ClipContentKind() {
    TClipboardManager* m = ClipboardManager();
    return m ? m->GetContentKind() : cckNothing;
}

int32_t ClipTextFormat() {
    TClipboardManager* m = ClipboardManager();
    return m ? m->GetTextFormat() : -1;
}

uint32_t ClipBestFormat() {
    TClipboardManager* m = ClipboardManager();
    return m ? m->GetBestFormat() : 0;
}

void* ClipData(uint32_t format) {
    TClipboardManager* m = ClipboardManager();
    return m ? m->GetData(format) : nullptr;
}

void* ClipDataWithFallback(uint32_t& format) {
    TClipboardManager* m = ClipboardManager();
    return m ? m->GetDataWithFallback(format) : nullptr;
}

// A history item being pasted stands in for the clipboard: its one format and its kept bytes.
uint32_t ItemFormat() {
    const TClipHistoryItem* item = PastingItem();
    return item ? item->Format : 0;
}

bool ItemOpen(uint32_t) {
    return PastingItem() != nullptr;
}

void ItemClose() {}

bool ItemHasFormat(uint32_t format) {
    return PastingItem() && format == ItemFormat();
}

int ItemContentKind() {
    const uint32_t format = ItemFormat();
    if (format == cfRichText) return cckRtf;
    if (format == cfHtml) return cckHtml;
    if (format == CF_TEXT || format == CF_UNICODETEXT || format == cfFileGroupDescriptor) return cckText;
    if (format == CF_DIB || format == CF_ENHMETAFILE || format == CF_BITMAP) return cckPicture;
    if (format == CF_HDROP) return cckFiles;
    return cckNothing;
}

int32_t ItemTextFormat() {
    const uint32_t format = ItemFormat();
    return format == CF_TEXT || format == CF_UNICODETEXT ? static_cast<int32_t>(format) : -1;
}

void* ItemDataWithFallback(uint32_t& format) {
    format = ItemFormat();
    return PastingItemHandle(format);
}

// The dragged shortcut's "URL=" line from its file contents, read as a zero-terminated string.
bool ClipShortcutUrl(std::string& url) {
    TClipboardManager* m = ClipboardManager();
    auto* block = static_cast<HGLOBAL>(m ? m->GetData(cfFileContents) : nullptr);
    if (!block) return false;
    const SIZE_T size = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return false;
    const std::string text(p, std::find(p, p + size, '\0'));
    GlobalUnlock(block);
    size_t at = text.find("URL=");
    if (at == std::string::npos) return false;
    at += 4;
    const size_t end = text.find_first_of("\r\n", at);
    url = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return !url.empty();
}

// While clipboard HTML is read, the reader resolves relative picture sources against the address the clipboard
// data names; it is forgotten after.
class THtmlReadScope {
public:
    explicit THtmlReadScope(bool html) : active_(html) {
        if (!active_) return;
        TClipboardManager* m = ClipboardManager();
        if (!m) return;
        if (const TClipHistoryItem* item = PastingItem()) {
            m->HtmlText = item->HtmlText;
            m->HtmlSourceUrl = item->HtmlSourceUrl;
        } else if (m->IsOpen) {
            m->ReadHtmlSource();
        }
    }
    ~THtmlReadScope() {
        if (!active_) return;
        TClipboardManager* m = ClipboardManager();
        if (!m) return;
        m->HtmlSourceUrl.clear();
        if (PastingItem()) m->HtmlText.clear();
    }
    THtmlReadScope(const THtmlReadScope&) = delete;
    THtmlReadScope& operator=(const THtmlReadScope&) = delete;

private:
    bool active_;
};

static_assert(kClipboardHtmlFormatId == kFormatHtml, "paste names clipboard HTML by the open frame's id");

std::string ClipboardBaseUrl() {
    TClipboardManager* m = ClipboardManager();
    return m ? m->HtmlSourceUrl : std::string();
}

bool OpenMemory(TDoc& doc, const uint8_t* data, int32_t length, int32_t formatId, int32_t& parCount) {
    THtmlReadScope html(formatId == kFormatHtml);
    TDocOpeningOptions options;
    options.Source = 1;
    options.FormatId = formatId;
    options.Memory = data;
    options.MemoryLength = length;
    const bool ok = doc.Open(options);
    parCount = options.ParCount;
    return ok;
}

bool OpenFile(TDoc& doc, const std::string& path, int32_t& formatId, int32_t& parCount) {
    TDocOpeningOptions options;
    options.FileName = path;
    options.FormatId = formatId;
    const bool ok = doc.Open(options);
    doc.CloseFile();
    formatId = options.FormatId;
    parCount = options.ParCount;
    return ok;
}

bool SaveMemory(TDoc& doc, const TDocRangeRec& range, int32_t formatId, uint8_t flags, TMemory& out) {
    TDocSavingOptions options;
    options.Target = 1;
    options.Flags = static_cast<uint8_t>(flags | dsCopy);
    options.Range = range;
    options.FormatId = formatId;
    options.TextEncoding = doc.TextEncoding;
    options.Memory = &out;
    return doc.Save(options) == 0;
}

uint32_t ClipboardLocale() {
    TClipboardManager* m = ClipboardManager();
    if (!m) return 0;
    TClipboardOpenScope open(*m, 0);
    return open.Opened() ? m->GetLocale() : 0;
}

// The calculator's total as plain text with the "Non-whole Words" marker, so that pasting it adds no smart
// spaces; the clipboard is tried once, not waited for.
bool PutCalculatorResult(const std::string& text) {
    TClipboardManager* m = ClipboardManager();
    if (!m) return false;
    TClipboardOpenScope open(*m, 0);
    if (!open.Opened()) return false;
    m->SetText(text);
    if (HGLOBAL marker = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1)) {
        if (!SetClipboardData(cfNonWholeWords, marker)) GlobalFree(marker);
    }
    return true;
}

}  // namespace

void InstallClipboardService() {
    TPasteServices paste;
    paste.clipOpen = ClipOpen;
    paste.clipClose = ClipClose;
    paste.clipHasFormat = ClipHasFormat;
    paste.clipContentKind = ClipContentKind;
    paste.clipTextFormat = ClipTextFormat;
    paste.clipBestFormat = ClipBestFormat;
    paste.clipData = ClipData;
    paste.clipDataWithFallback = ClipDataWithFallback;
    paste.clipShortcutUrl = ClipShortcutUrl;
    paste.openMemory = OpenMemory;
    paste.openFile = OpenFile;
    paste.saveMemory = SaveMemory;
    Install<TPasteServices>(paste);
    TDocFileServices files = Answers<TDocFileServices>();
    files.clipboardBaseUrl = ClipboardBaseUrl;
    Install<TDocFileServices>(files);
    TInputLanguageServices language = Answers<TInputLanguageServices>();
    language.clipboardLocale = ClipboardLocale;
    Install<TInputLanguageServices>(language);
    TCalculatorServices calculator = Answers<TCalculatorServices>();
    calculator.putResult = PutCalculatorResult;
    Install<TCalculatorServices>(calculator);
}

TPasteFromHistoryScope::TPasteFromHistoryScope(TClipHistoryItem& item) : saved_(Answers<TPasteServices>()) {
    SetPastingItem(&item);
    TPasteServices paste = saved_;
    paste.clipOpen = ItemOpen;
    paste.clipClose = ItemClose;
    paste.clipHasFormat = ItemHasFormat;
    paste.clipContentKind = ItemContentKind;
    paste.clipTextFormat = ItemTextFormat;
    paste.clipBestFormat = ItemFormat;
    paste.clipData = PastingItemHandle;
    paste.clipDataWithFallback = ItemDataWithFallback;
    Install<TPasteServices>(paste);
}

TPasteFromHistoryScope::~TPasteFromHistoryScope() {
    Install<TPasteServices>(saved_);
    SetPastingItem(nullptr);
}
