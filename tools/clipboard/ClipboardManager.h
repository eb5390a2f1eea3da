// The one clipboard service of the program: its own formats, one reading interface over the system clipboard and
// a dragged data object, and the rendering of copies (CopySelection, CopySelection.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/runtime/Memory.h"

class TDoc;
class TField;
class TList;
class TVavireBank;
struct IDataObject;
struct tagSTGMEDIUM;

// The program's registered formats, set by the manager's constructor in this order.
extern uint32_t cfRichText, cfFileGroupDescriptor, cfFileContents, cfHtml, cfColumnBlock, cfTableSelectionType,
    cfNonWholeWords, cfClipLibrary;

// GetContentKind.
enum TClipContentKind : int { cckNothing = 0, cckText = 1, cckRtf = 2, cckHtml = 3, cckPicture = 4, cckFiles = 5 };

class TClipboardManager {
public:
    // owner: the window that opens the clipboard and owns our copies.
    explicit TClipboardManager(void* ownerWindow);
    ~TClipboardManager();
    TClipboardManager(const TClipboardManager&) = delete;
    TClipboardManager& operator=(const TClipboardManager&) = delete;

    // ---- reading (ClipboardManager.cpp, ClipboardDrag.cpp)
    // Retries for up to timeoutMs while another program holds the clipboard; 0 makes one attempt.
    bool Open(uint32_t timeoutMs);
    void Close();
    bool HasFormat(uint32_t format) const;
    int GetContentKind() const;  // TClipContentKind
    bool CanPaste() const { return GetContentKind() != cckNothing; }
    bool HasTextOnly() const { return GetContentKind() == cckText; }
    int32_t GetTextFormat();  // -1 for none
    uint32_t GetBestFormat();
    // A handle owned by the clipboard (or the drag medium, until Close); nil when the format gives nothing.
    void* GetData(uint32_t format);
    void* GetDataWithFallback(uint32_t& format);
    uint32_t GetLocale();
    void ReadHtmlSource();
    // The drop target's data object for the length of one drag event; nil ends it.
    void SetDragObject(IDataObject* object);
    IDataObject* GetDragObject() const { return DragObject; }

    // ---- writing (CopySelection.cpp)
    // On a clipboard the caller has opened.
    void SetText(const std::string& text);
    // Without a medium: empties the clipboard and puts every format of the copy on it; with one: renders only
    // the format into it. Raises EAbort (silent) when a format cannot be rendered.
    void CopySelection(TDoc& source, uint32_t format, tagSTGMEDIUM* medium);

    // The close query of the main window: false keeps the program running.
    bool CanClose();

    int32_t LastCopyFormat = 0;
    int32_t LastContentFormat = 0;
    TMemory LastContent;
    TVavireBank* VavireBank = nullptr;  // owned; the clipboard bank document, made on first use
    void* OwnerWindow = nullptr;
    uint32_t SequenceNumber = 0;
    std::vector<uint32_t> Formats;  // listed by the last Open, in listing order
    uint8_t IsOpen = 0;
    std::vector<void*> DragFormats;  // owned FORMATETC copies, parallel to Formats while dragging
    IDataObject* DragObject = nullptr;
    std::string HtmlText;
    std::string HtmlSourceUrl;
    TList* CopiedHyperlinks = nullptr;  // of TField, set by the copy-hyperlink command while it copies
    int32_t ClipCount = 0;
    std::string HtmlClipFolder;

private:
    void ListDragFormats();
    void* GetDragData(size_t index);
    void ReleaseDragData();
    void ClearDragFormats();
    std::vector<void*> dragMedia_;  // owned STGMEDIUM copies taken since Open, released by Close
};

// The process-wide manager: nil until the start-up creates it.
TClipboardManager* ClipboardManager();
TClipboardManager* CreateClipboardManager(void* ownerWindow);
void FreeClipboardManager();

// Closes the clipboard on every path out of a scope that opened it; a reading already open stays open.
class TClipboardOpenScope {
public:
    TClipboardOpenScope(TClipboardManager& manager, uint32_t timeoutMs)
        : manager_(manager), wasOpen_(manager.IsOpen != 0) {
        opened_ = manager.Open(timeoutMs);
    }
    ~TClipboardOpenScope() {
        if (opened_ && !wasOpen_) manager_.Close();
    }
    TClipboardOpenScope(const TClipboardOpenScope&) = delete;
    TClipboardOpenScope& operator=(const TClipboardOpenScope&) = delete;
    bool Opened() const { return opened_; }

private:
    TClipboardManager& manager_;
    bool wasOpen_;
    bool opened_;
};

// The web-address characters that may follow "SourceURL:".
bool IsSourceUrlChar(uint8_t c);
// The locale a CF_LOCALE value stands for: a bare primary language gets sublanguage 1.
uint32_t NormalizeClipLocale(uint32_t value);
