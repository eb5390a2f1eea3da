// The options record as plain data: the options the engine reads so far, and the date and time formats fields
// fall back on. The options holder of the application reads and writes it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/numbers/FontSizes.h"
#include "foundation/settings/OptionGroups.h"

// Bits of TOptions::optionFlags, the internal option flags word, named by their dialog captions.
enum : uint32_t {
    ofSmartCutPaste = 0x20,          // "&Smart Cut && Paste"
    ofFormatWithoutSelection = 0x80,  // "F&ormat without selection"
    ofTreatUrlsAsWords = 0x100,       // "&Treat Internet addresses as words"
};

// The text caret. A width of 0 or less means 2. The caret inverts what lies under it, so its colours paint as
// their complement: on a white page each shows as chosen; 0xFFFFFF is the default, a plain inversion.
struct TCaretOptions {
    uint32_t flags = 0;               // bit 0 (kCaretMarkersFlag): circular markers at both ends of the caret
    int32_t width = 2;                // pixels
    uint32_t color = 0xFFFFFF;        // COLORREF
    int32_t altWidth = 2;             // the alternative caret (the main window's caret-style option)
    uint32_t altColor = 0xFFFFFF;
    int32_t markerSize = 2;           // the marker's diameter is size x 2 + 5 pixels at 96 dots per inch
    uint32_t markerColor = 0xFFFFFF;  // the markers' fill
};
constexpr uint32_t kCaretMarkersFlag = 1;

// TOptions::viewFlags.
enum TViewFlag : uint32_t {
    vfGridlines = 0x04,               // table gridlines
    vfKeepHeaderFooterBands = 0x08,   // header and footer bands out of the margin colour and text boundaries
    vfTextBoundaries = 0x20,
    vfFormattingMarks = 0x40,
    vfHoverHighlight = 0x200,         // the panes highlight the text of the row or link under the pointer
};
// TOptions::markKinds.
enum TMarkKind : uint32_t {
    mkTabs = 0x01,
    mkSpaces = 0x02,
    mkParagraphs = 0x04,  // paragraph, cell and row marks
    mkOptionalHyphens = 0x08,
    mkBookmarks = 0x10,
    mkNoteRefs = 0x20,
    mkIndexEntries = 0x40,
};
// TOptions::spellViewFlags.
enum TSpellViewFlag : uint8_t { svCheckWhileTyping = 0x01, svShowMarks = 0x02 };

struct TOptions {
    int32_t measurementUnit = 0;    // TMeasurementUnit (Units.h): centimetres
    bool showFullPaths = false;     // path displays show whole paths, not only file names
    int32_t recentFilesCount = 10;  // the length of the recent-documents list
    // Envelope previews: the address positions in 1/10000 of the envelope's width and height.
    int32_t envDeliveryLeft = 4000;
    int32_t envDeliveryTop = 5000;
    int32_t envReturnLeft = 1000;
    int32_t envReturnTop = 1000;
    bool envOmitReturnAddress = false;
    // New documents and saving as plain text.
    uint8_t lineBreaks = 0;       // line-break style of plain text
    int32_t newDocCounter = 1;    // persistent number of the next new document, 1 to 99
    std::wstring userName;        // author of new documents
    bool useHomeFolder = false;   // new documents are named in homeFolder rather than the current folder
    std::string homeFolder;
    uint32_t optionFlags = ofTreatUrlsAsWords;
    // Known file extensions, lower case without the dot: a word ending in one of them is taken for a file path.
    std::vector<std::string> knownFileExtensions = {
        "bat", "bmp", "cod", "csv", "doc", "docx", "dot", "dotx", "emf", "exe", "gif", "htm", "html", "ini",
        "jpeg", "jpg", "log", "mht", "odt", "pdf", "png", "ppt", "pptx", "rtf", "tif", "tiff", "txt", "wmf", "wri",
        "xls", "xlsx", "xml", "zip"};
    // Views of documents.
    uint8_t defaultViewMode = 0;       // 0 page layout, 1 normal, 2 web; for documents other than plain text
    uint8_t defaultTextViewMode = 1;   // for plain-text documents
    int32_t defaultZoom = 100;         // percent; the zoom of print preview
    uint8_t defaultZoomMode = 0;       // 0 none, 1 page width, 2 text width, 3 whole page, 4 two pages
    uint32_t spotlightFlags = 0;       // 0x01 blur, 0x02 to 0x10 dim levels, 0x20 follow the caret, 0x40 centre
    int32_t spotlightMinBand = 0;      // pixels; a lower spotlight band is grown to it (0: no minimum)
    // What the views show: vfGridlines, vfKeepHeaderFooterBands, vfTextBoundaries, vfFormattingMarks.
    uint32_t viewFlags = 0;
    uint32_t markKinds = 0x7F;         // TMarkKind bits: the formatting marks shown with vfFormattingMarks
    uint8_t fieldShading = 1;          // 0 never, 1 with formatting marks, 2 always
    uint8_t spellViewFlags = 0;        // svCheckWhileTyping, svShowMarks
    bool hideSelInstances = false;     // instances of the selected text are not highlighted
    bool previewReformat = false;      // print preview always lays the document out again
    bool previewUpdateFields = false;  // entering print preview updates the fields of the main text
    // Pictures are drawn as a framed placeholder with the word Picture; printing and print preview draw them.
    bool hidePictures = false;
    TCaretOptions caret;
    // ==== the document window's paint: begin
    // The dispatcher's option 0x2000: no desk colour, page backgrounds or page frames; the desk takes the
    // page-background colour.
    bool plainDesk = false;
    // ==== the document window's paint: end
    // ==== undo: begin
    bool groupUndo = true;       // "&Group undo": consecutive typing (or key deletion) steps undo and redo as one
    bool undoAfterSave = false;  // "Undo &after save": saving keeps the undo list
    // ==== undo: end
    // ==== formatting commands: begin
    // The standard font sizes in half-points ("FontSizes"), as NormalizeFontSizes leaves them.
    std::vector<int32_t> fontSizes = DefaultFontSizes();
    // ==== formatting commands: end
    // ==== spotlight band: begin
    bool spotlightCurrentLine = false;  // without a selection the caret's line stays bright, not its paragraph
    // ==== spotlight band: end
    // ==== field commands: begin
    int32_t hyperlinkUnderline = 1;         // "HLinkULine": the underline property new hyperlinks take
    uint32_t hyperlinkColor = 0xFF0000;     // "HLinkColor": their colour property
    bool indexEntrySort = false;            // the index pane lists the entries by their text
    // ==== field commands: end
    // ==== table structure commands: begin
    int32_t splitCellColumns = 2;  // the split-cells dialog's last choice, at least 1 each
    int32_t splitCellRows = 1;
    // ==== table structure commands: end
    // ==== display flags: begin
    // 0x2 centred normal view, 0x8 white space hidden, 0x40 special symbols, 0x1000 new splits vertical,
    // 0x2000 dim the inactive pane, 0x4000 hyperlinks followed into the next pane.
    uint32_t displayFlags = 0;
    // ==== display flags: end
    // ==== stored settings: begin
    // The stored groups no engine field holds; the settings table names where each value lives.
    TInternalOptions internal;
    TGeneralOptions general;
    TViewOptions view;
    TEditOptions edit;
    TLoadSaveOptions loadSave;
    TPrintOptions print;
    TColorOptions colors;
    TMiscOptions misc;
    // ==== stored settings: end
};

TOptions& Options();

// "&Treat Internet addresses as words": web addresses count as one word while taking words.
inline bool TreatUrlsAsWords() {
    return (Options().optionFlags & ofTreatUrlsAsWords) != 0;
}

// The picture of date (what = 1) or time (what = 2) fields without their own "\@" picture: the first
// format the language's date and time formats offer ("ddddd", the user's short date, only for the user's
// own language).
std::string FirstDateTimeFormat(int32_t language, int what);

// The folder new documents are named in, with a trailing backslash: the home folder when that option is on,
// else the current folder.
std::string GetDocumentFolder();
