// Paste: the argument record, the modes a paste is carried out by, and what it asks of the clipboard service and
// of the open and save frames, which live above the editing engine.
#pragma once
#include <cstdint>
#include <string>

#include "document/DocPos.h"
#include "foundation/Seam.h"

class TDoc;
class TMemory;

// TPasteData::SourceKind.
enum TPasteSource : uint8_t { psClipboard = 0, psFile = 1, psMemory = 2, psCharacter = 3 };
// TPasteData::Options.
enum TPasteOptions : uint8_t {
    poAtCaret = 0x1,        // the selection is ignored and cleared first
    poNotWholeWords = 0x2,  // a memory source that cuts words: no smart spacing
};

// The command that asked for the paste, which becomes the mode that carries it out.
enum TPasteMode : int32_t {
    pmPaste = 3360,
    pmPasteAsEnvironment = 3380,
    pmNewRows = 3381,
    pmNewColumns = 3382,
    pmCells = 3383,
    pmCellContents = 3384,
    pmOverwriteCells = 3390,
    pmFillCells = 3391,
    pmEachRange = 3392,
    pmColumnBlock = 3399,
};

// A character source typed on the keyboard: its byte is read in the keyboard's code page. Any other value
// (the symbols window and symbol keys give 2) takes the code page that can show the character.
constexpr uint8_t kTypedOnKeyboard = 1;

struct TPasteData {
    uint8_t SourceKind = psClipboard;
    uint8_t Options = 0;
    int32_t Command = pmPaste;
    int32_t ClipFormat = 0;  // clipboard sources: the format to paste, 0 = choose
    std::string Path;        // file sources
    int32_t FileFormat = 7;  // file sources: the open method's format id, 7 = detect
    const TMemory* Content = nullptr;  // memory sources: RTF text, not owned
    int32_t Character = 0;             // character sources: a UTF-16 unit
    std::string FontName;              // character sources: the face's exact name as UTF-8, empty for the typing font
    uint8_t KeyboardText = 0;          // character sources: kTypedOnKeyboard, or another source (symbols: 2)
};

// Registers the routine of code 14 (A0 -> TPasteData).
void InstallPaste();
// Dropped content saved as RTF goes in at the position, inside the caller's open operation.
void PasteDroppedRtf(TDoc& doc, const TMemory& rtf, const TDocPosRec& at, bool wholeWords, bool selectInserted);

// What the paste asks of the clipboard service (tools/) and the open and save frames (formats/). A null entry is
// "not installed": the clipboard holds nothing, opening and saving fail.
struct TPasteServices {
    bool (*clipOpen)(uint32_t timeoutMs) = nullptr;
    void (*clipClose)() = nullptr;
    bool (*clipHasFormat)(uint32_t format) = nullptr;
    int (*clipContentKind)() = nullptr;
    int32_t (*clipTextFormat)() = nullptr;  // -1 for none
    uint32_t (*clipBestFormat)() = nullptr;
    // The data handle of the format (owned by the clipboard); nil when it gives nothing.
    void* (*clipData)(uint32_t format) = nullptr;
    // As clipData, else the first usable format of the service's preference; format becomes the one read.
    void* (*clipDataWithFallback)(uint32_t& format) = nullptr;
    // The target address of the dragged Internet shortcut; false when there is none.
    bool (*clipShortcutUrl)(std::string& url) = nullptr;
    // Reads the bytes (format id 0 RTF, 0xF000 HTML, 6 plain text) into the empty document; parCount: the whole
    // paragraphs of its main story.
    bool (*openMemory)(TDoc& doc, const uint8_t* data, int32_t length, int32_t formatId, int32_t& parCount) = nullptr;
    // Reads the file; formatId in: the format (7 detect), out: the format read.
    bool (*openFile)(TDoc& doc, const std::string& path, int32_t& formatId, int32_t& parCount) = nullptr;
    // Writes the range into out (format id 0 RTF; flags: the save frame's).
    bool (*saveMemory)(TDoc& doc, const TDocRangeRec& range, int32_t formatId, uint8_t flags, TMemory& out) = nullptr;
    // The command manager's drop flag: the paste command runs for data dropped on the window. Fallback: clear.
    bool (*dropping)() = nullptr;
    // Files on the clipboard or dropped (the CF_HDROP handle) handed to the document dispatcher, which inserts
    // them at the caret with the drop flag cleared. Fallback: nothing is pasted.
    void (*openDroppedFiles)(void* hdrop) = nullptr;
};

// The open frame's id of clipboard HTML, which openMemory is given for the "HTML Format".
constexpr int32_t kClipboardHtmlFormatId = 0xF000;
// The document a paste is reading its source for, while the source is opened; nil otherwise. A reader of
// clipboard data takes the paste target's fonts and room from it.
TDoc* PasteDestination();
class TPasteDestinationScope {
public:
    explicit TPasteDestinationScope(TDoc& doc);
    ~TPasteDestinationScope();
    TPasteDestinationScope(const TPasteDestinationScope&) = delete;
    TPasteDestinationScope& operator=(const TPasteDestinationScope&) = delete;

private:
    TDoc* saved_;
};

// Where a pasted floating shape lands: while an edge (left, top, right, bottom in that order) lies within 35 twips
// of the same edge of a shape of the page, it moves 180 twips right (left and right edges) or down; after a move
// the check starts again. rects: left, top, right, bottom in twips.
struct TShapeRect {
    int32_t Left, Top, Right, Bottom;
};
TShapeRect MoveShapeClear(TShapeRect rect, const TShapeRect* others, int count);
