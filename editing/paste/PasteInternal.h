// One paste's shared state and the routines nested in it: the entry, the loaders, pasting at the selection and
// the table and column-block modes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "document/DocPos.h"
#include "editing/paste/Paste.h"
#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"

class TCompoundFragment;
class TDoc;
class TShape;
class TTableRow;

namespace paste_internal {

// State flags of the source document that its readers obey, and of the destination during a paste.
enum : uint8_t {
    sfSrcLanguageSet = 17,
    sfSrcOutsideMain = 55,
    sfSrcInHeaderFooter = 56,
    sfSrcInNote = 57,
    sfSrcInTable = 58,
    sfSrcNoTables = 59,
    sfSrcFillCells = 67,
    sfSrcReopened = 68,
    sfSrcUtf16 = 137,
    sfPasteModeRunning = 124,
    sfNoPasteExtras = 143,
};

// What OpenSource learned of the source.
struct TSourceInfo {
    bool Failed = true;
    bool Picture = false;
    bool Lists = false;
    bool WholeTable = false;
    int32_t ParCount = 0;
    uint32_t Format = 0;  // the clipboard format read as: rich text, 13 text, 8 a picture
};

// The clipboard format ids the paste knows by name.
uint32_t RichTextFormat();
uint32_t HtmlFormat();
uint32_t FileGroupFormat();
uint32_t ColumnBlockFormat();
uint32_t NonWholeWordsFormat();
uint32_t TableSelectionFormat();

// Closes the clipboard when the paste opened it, on every path out.
class TClipboardGuard {
public:
    TClipboardGuard() = default;
    ~TClipboardGuard();
    TClipboardGuard(const TClipboardGuard&) = delete;
    TClipboardGuard& operator=(const TClipboardGuard&) = delete;
    bool Open(uint32_t timeoutMs);
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

class TPasteRun {
public:
    TPasteRun(TDoc& doc, const TPasteData& data);
    ~TPasteRun();
    TPasteRun(const TPasteRun&) = delete;
    TPasteRun& operator=(const TPasteRun&) = delete;
    void Run();

    // ---- loaders (PasteLoaders.cpp)
    void OpenSource(int32_t par, bool tablesAllowed);
    void LoadFile();
    void LoadCharacter();
    void LoadClipboard();
    void LoadClipboardData();
    void LoadClipboardPicture();  // PastePicture.cpp
    bool ClipHas(uint32_t format) const;
    void FitToAvailableSize(TShape& shape);

    // ---- pasting at the selection (PasteAtSelection.cpp)
    void PasteAtSelection();
    void PlaceSourceShapes();
    void PasteFloatingShapes();
    void AdaptFormatting(const TDocRangeRec& range, const TParFormatRec& parFormat, const TCharFormatRec& typing,
                         const TCompoundFragment* selectionBefore);
    // The source's main story as a content fragment for this document (the paragraph count comes with it).
    bool SourceFragment(TMemory& fragment, int32_t& parBreaks, const TDocRangeRec* range = nullptr);
    // The source's main story (or the range) as UTF-16 text with CR paragraph ends.
    std::wstring SourceText(const TDocRangeRec* range = nullptr);
    bool WholeSourceFragment(TMemory& fragment, int32_t& parBreaks);

    // ---- table and column-block modes (PasteTables.cpp)
    void PasteNewRows();
    void PasteNewColumns();
    void PasteCells();
    void PasteAsCellContents();
    void OverwriteCells();
    void FillCells();
    void PasteIntoEachRange();
    void PasteColumnBlock();
    void PasteIntoCell(const TDocRangeRec& source, const TDocRangeRec& destination);
    void AppendTableRows(int32_t count);

    TDoc& Doc;
    TPasteData Data;
    bool PlainText = false;
    TCompoundFragment* SelectionClone = nullptr;  // from the pool
    std::unique_ptr<TDoc> Source;
    TSourceInfo Info;
    TClipboardGuard Clipboard;
    int32_t CharCodePage = 0;  // of a character source
    TMemory ClipBytes;         // the data read for a clipboard source, kept for the modes that open it again
    uint32_t ClipBytesFormat = 0;
    std::wstring PlainSourceText;  // a text source, as read
    int32_t Mode = pmPaste;
    bool SelectInserted = false;  // a drop selects what it inserted
    bool TablePaste = false;
    TDocRangeRec TableRange{};
};

}  // namespace paste_internal
