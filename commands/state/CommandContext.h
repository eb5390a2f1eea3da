// The snapshot the enabled and checked states are computed from: filled once per interface refresh, so every
// rule is a cheap, pure test and tests need no windows.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"

class TDoc;

// The main window's mouse tools; command 700 + tool switches one on.
enum TMouseTool : uint8_t {
    mtNormal = 0, mtVazuVero = 1, mtFormatBrush = 2, mtMagnifier = 3, mtHighlight = 4, mtFontColor = 5,
    mtPickFormat = 6
};

struct TCommandContext {
    // ---- freshness: the document and the stamps the snapshot was taken at
    TDoc* doc = nullptr;  // CurrentDoc(); nil: no document, and every document field below is default
    int32_t changeStamp = 0, selectionStamp = 0;
    uint32_t clipboardSequence = 0;
    bool filled = false;

    // ---- the current document
    bool needsSaving = false;       // modified, or new without a file
    bool hasFile = false;
    bool isDerodiZori = false;
    bool hasSelection = false;
    bool singleRange = true;        // the selection normalises to one range
    bool multiPar = false;          // the selection spans more than one paragraph
    bool shapesSelected = false;
    int32_t selectedPictures = 0;
    int32_t selectedHorizontalLines = 0;  // of the selected pictures, those that are horizontal lines
    int32_t floatingPictures = 0;   // of the selected ones, those not in line with text
    bool atRowEnd = false;          // caret on a row-end mark, or the selection holds only row ends
    bool inNoteStory = false;       // the caret, or the start of a selected range, is in a footnote or endnote
    bool selectionHasNoteEnd = false;
    bool inTable = false;           // the caret's paragraph (or the selection) lies in one table
    bool selectionHasTables = false;
    bool caretRowEnd = false;       // the caret's paragraph is a row-end paragraph
    int32_t caretTableNesting = 0;
    uint8_t tableSelType = 0;       // 2 whole rows, 3 the whole table selected
    uint8_t mergeCellsReason = kReasonNoMultipleCells;  // 0 when the selected cells can merge, else 49, 8 or 50
    bool splitSelectionInTable = true;  // the selection split at row boundaries still lies in one table
    uint8_t distributeRowsReason = kReasonSingleRowTable, distributeColumnsReason = kReasonSingleCellRows,
            headerRowReason = kReasonHeaderRowsNotAtTop;  // 0: allowed
    bool cellAlignAllowed = true;   // some selected range is not confined to one row-end cell
    int32_t pictureColours = 0;     // colours of the selected picture (most of them when several)
    bool ownWrapPolygon = false;  // 0: the caret's table lies in no other table's cell
    bool headerEditing = false;
    bool preview = false;
    uint8_t viewMode = 0;           // 0 print layout, 1 draft, 2 draft wrapped to the window
    uint8_t zoomMode = 0;           // 0 percentage, 1 page width, 2 text width, 3 whole page, 4 two pages
    int32_t zoom = 100;
    bool spotlight = false;
    bool split = false;
    bool splitVertical = false;
    int32_t undoIndex = -1, undoCount = 0;
    int32_t pageCount = 1;
    bool fullyPaginated = false;
    int32_t sectionCount = 1;
    bool caretInFirstSection = true;
    bool hasBookmarks = false, hasIndexEntries = false, hasLockedFragments = false, hasLists = false;
    bool autoHyphenation = false;
    // counts of what the selection touches
    int32_t hyperlinks = 0, footnotes = 0, endnotes = 0, tocs = 0, indexes = 0, dropCaps = 0;
    bool hyperlinkShowsOtherText = false;  // a touched hyperlink shows text other than its address
    bool tocHasPageRefs = false;
    bool hyperlinkBackAvailable = false, hyperlinkForwardAvailable = false;
    bool selectionLocked = false;      // the selected range already is one of the locked ranges
    bool collapsedInSelection = false; // the selection holds a collapsed heading
    bool selectionOverlapsField = false;  // the selected paragraphs overlap a field without lying inside it
    bool selectionHasBreaks = false;   // a selected paragraph holds a page, column or section break
    bool firstLastSameCell = true;     // the first and last selected paragraphs lie in one cell
    bool firstLastSameNote = true;     // ... in one note
    bool dropCapBlocked = false;       // the first selected paragraph is blank or starts with a special character
    bool caretParEndsSection = false;  // the caret's paragraph ends with a section break
    bool misspeltAtCaret = false;
    bool languageDefined = true;       // the selection is in one language
    double editTime = 0;               // the document's accumulated editing time
    bool hasHeadingsExpanded = false, hasHeadingsCollapsed = false;  // main-text collapsible headings
    bool selectedHeadingsExpanded = false, selectedHeadingsCollapsed = false;
    // formats of the selection (or of the Format Brush, see IsCommandChecked)
    TCharFormatRec charFormat{};
    TParFormatRec parFormat{};
    bool parHasList = false;
    // lists at the selection: 0 when the command may run, else its reason
    uint8_t listPromoteReason = kReasonNoListItemToPromote, listDemoteReason = kReasonNoListItemToDemote,
            listStartNewReason = kReasonNoAutomaticList, listResumeReason = kReasonNoAutomaticList;
    bool listSizeChangeable[4] = {};  // bullet smaller, bullet bigger, number smaller, number bigger
    bool bulletLevel = false, pictureBullet = false;
    uint8_t listCheckState[3] = {};  // Bullets, Numbering, Outline list: 0, 1 or 2

    // ---- the program around it (filled by the shell)
    int32_t openDocs = 0;
    bool anyDocNeedsSaving = false;  // an open document or the Derodi Zori's
    bool derodiZoriExists = false, derodiZoriHasContent = false, derodiZoriShown = false;
    uint8_t mouseTool = mtNormal;
    bool fullScreen = false;
    bool mainWindowEnabled = true;
    bool dragOffered = false;        // a dragged data object is being offered
    bool fontFormatCopied = false, parFormatCopied = false;
    bool sideBySide = false;
    int32_t docWindowState = 2;  // the current document window: 0 normal, 1 minimised, 2 maximised
    int32_t minimizableWindows = 0, minimizedByCommand = 0;
    bool documentProjectOpen = false;
    bool internetAvailable = true;
    bool thesaurusInstalled = false;
    bool englishAtCaret = true;
    bool anyEditTime = false;        // some document (open, closed or the Derodi Zori) has editing time
    int32_t docBarSelected = 0;      // documents selected on the document bar
    bool pastingHistoryItem = false; // an item of the clipboard history is being pasted
    // side panels
    int32_t bookmarksHighlighted = 0, indexEntriesHighlighted = 0;
    bool lockedFragmentHighlighted = false;
    bool clipLibraryShown = false, clipsInFolder = false, recentClip = false;
    bool listsPane = false, listHighlighted = false, listAllSelected = false, listIsCaretList = false;
    std::string highlightedStyleName;
    bool styleHighlighted = false, styleHasReachablePars = false, styleIsDefault = false;
    bool sectionHighlighted = false, highlightedSectionFirst = false, highlightedSectionLast = false;
    int32_t formatPaletteCount = 0;
    bool formatPaletteIsDefault = true;
    bool docMapShown = false, docMapListsHeadings = false, docMapCanPromote = false, docMapCanDemote = false;
    bool allSelectionVisible = true;
    bool widestPageExceedsWindow = true;  // the widest page plus 20 pixels is wider than the document area
    uint32_t findTextFlags = 0;           // 0x8 wildcards
    bool findWholeWords = false, findExactMatch = false, findWildcards = false;
    // brush formats (mouse tool Format Brush)
    TCharFormatRec brushCharFormat{};
    TParFormatRec brushParFormat{};
    // options
    uint32_t viewFlags = 0, editFlags = 0, internalFlags = 0, spellFlags2 = 0;
    uint8_t toolbars = 1, toolbarStyle = 0;
    bool statusBar = true, controlBoard = false, docBar = true;
    uint8_t docBarAlign = 0, cbAlign = 0, docMapLevels = 0, docMapFontSize = 0, browseObject = 0;
    uint32_t fsGui = 0;
    int32_t safeguardMinutes = 0;
    bool derodiZoriCollects = false;

    // checked states of switches
    bool hRuler = true, vRuler = true;
    uint8_t toolbarAlign = 0, scrollBars = 3;
    uint16_t cbTabs2 = 0, disCbTabs = 0;
    bool docWrapPointsEditing = false;
    int32_t wrapCommand = 0;      // the common wrap command of the selected shapes (15081..15087), 0 none, -1 mixed
    int32_t anchorCommand = 0;    // 15095 or 15096 in common, 0 none or in line, -1 mixed
    int32_t positionCommand = 0;  // 15097..15105 in common, 0 none, -1 mixed
    uint8_t headerRowState = 0;   // 0 no selected row repeats as header, 1 all do, 2 some do
    bool headerFooterHidesText = false;
    bool headerFooterInherited = false;

    // ---- the paste state (from the manager's cache, refreshed when the clipboard changed)
    bool pasteAvailable = false;
    uint8_t clipboardTableKind = 255;
};

// The snapshot IsCommandEnabled and IsCommandChecked use: refilled when the current document, its change or
// selection stamp or the clipboard sequence moved since it was taken.
const TCommandContext& CurrentCommandContext();
// Fills a context from CurrentDoc() and the shell now.
void FillCommandContext(TCommandContext& context);
// Marks the snapshot stale (the next query refills it).
void InvalidateCommandContext();
// Reads a clipboard that changed since it was last read, waiting up to waitMs while another program holds it.
void SettleClipboardState(uint32_t waitMs);
// While one is alive the clipboard's sequence number is read once, when the outermost begins: a refresh asks about
// every shown command, and each reading is a round trip to the system.
class TCommandStatePass {
public:
    TCommandStatePass();
    ~TCommandStatePass();
    TCommandStatePass(const TCommandStatePass&) = delete;
    TCommandStatePass& operator=(const TCommandStatePass&) = delete;
};
// Tests and the benchmark hold a context of their own: non-nil replaces the snapshot until reset with nil.
void SetCommandContextOverride(const TCommandContext* context);
