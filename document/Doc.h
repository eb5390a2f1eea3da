// One open document: the paragraphs of its four stories in one list, its sections, tables, fields and lists,
// its state flags, zoom and view mode. The view state of the layout engine (scrolling, pages and their
// arrangement, the caret in view pixels, the boxes' state) is TDocView (layout/view/DocView.h), owned through ViewState.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/DocPos.h"
#include "document/DocProps.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/PendingFieldMark.h"  // ==== field-mark editing
#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "foundation/numbers/Units.h"

class TAutoList;
class TDisplayFormats;
class TDocForm;
class TDocView;
class TOperation;    // ==== undo
class TSubOperation;  // ==== undo
class TUndoHistory;   // ==== undo
struct TRowSnapshot;  // ==== formatting commands
class TField;
class TFormatStyleListInfo;
class TPar;
class TSection;
class TShape;
class TSharedFont;
class TStyleList;
class TTableRow;
struct TWordRec;
class TStringList;
struct TPageParamsRec;
struct TSectionFormatRec;
struct tagRECT;
struct TZoomAnchor;

// The stories, in the order their paragraphs follow one another in TDoc::Pars.
enum TStory : uint8_t {
    stMain = 0,
    stFootnotes = 1,
    stEndnotes = 2,
    stHeadersFooters = 3,
    stMixed = 255,  // a question that spans several stories
};
constexpr int kStoryCount = 4;

// State flag ids (0 to 255) whose meaning the document model settles, and those the open and save frames, the
// readers and writers share. A headless source document of a paste or an insertion reuses some ids for what its
// reader must know (sfRead..., sfFillingCells).
enum TDocStateFlag : uint8_t {
    sfConstructing = 0,
    sfOpenedFromCopy = 1,  // read from a temporary copy of a file another program holds
    sfReadOnly = 2,
    sfNoInactiveLayer = 3,  // no dimming of headers and footers
    sfReadyA = 6,           // set once a new or opened document is ready; nothing reads them yet
    sfReadyB = 8,
    sfUserAction = 9,         // held while a caret key or a mouse press is handled
    sfCaretFollowsView = 11,  // the window's caret and rulers follow view changes
    sfScrollStoreOnly = 13,   // ScrollTo only stores the position; a repaint does not update the window
    sfKeepClientSize = 14,    // the fit zoom uses the client size it has
    sfNoViewRepaint = 16,     // a zoom or view change does not repaint
    sfNoSelectionRepaint = 17,
    sfKeepSelectedShapes = 18,
    sfNoScrollClamp = 19,
    sfNoView = 21,           // a zoom change only stores zoom and resolutions
    sfScrollToPageTop = 22,  // after the next zoom change
    sfKeepScrollOnZoom = 23,
    sfFullyPaginated = 24,
    sfSectionIndexStale = 29,
    sfSectionFormatsStale = 30,
    sfPaginating = 31,       // pagination runs from the first dirty page to the end
    sfDirtyMarkingOff = 33,  // also: a header's fields take the values of the page being laid out
    sfTypingFormatChanged = 35,
    sfCharFormatPinned = 36,
    sfUndoListChanged = 37,
    sfNoCaretScroll = 39,
    sfNavigateEditable = 41,  // word navigation runs over the editable text, not only the caret's story
    sfNeverSaved = 50,        // a new document: needs saving, never taken for a template
    sfAskProperties = 51,     // the next save offers the document-properties dialog
    sfSavingSelection = 53,   // a document made from a selection, being saved
    sfSavingToFile = 54,
    sfReadOutsideMain = 55,     // no section, header, footer, note, drop cap or collapsed heading is built
    sfReadInHeaderFooter = 56,  // no index entry or table of contents is built
    sfReadInNote = 57,          // no shape is built
    sfReadInTable = 58,         // as sfReadOutsideMain, but notes are read
    sfReadNoTables = 59,        // no table is built
    sfFormattingLossAccepted = 60,
    sfSavingInDefaultFormat = 61,  // Save As runs again with the default format after a formatting-loss question
    sfAllListsUsed = 63,           // the writers keep every list, used or not
    sfHeadless = 65,
    sfHasTables = 66,  // a reader built table paragraphs: the tables are fixed up after reading
    sfHasWindow = 67,
    sfFillingCells = 67,      // on a source document that fills cells: its last paragraph is ended, its rows checked
    sfCellEndCompletes = 68,  // on a source document: a last paragraph ending a cell is complete
    sfNoWrap = 69,            // lines are measured without wrapping (drop caps)
    sfFromSafeCopy = 72,      // opened from a safe copy
    sfHoldsFile = 73,         // HeldFileName is open; the destructor closes and deletes it
    sfWritingSafeCopy = 77,
    sfSaving = 78,
    sfWritingBackup = 79,
    sfIgnoreFieldBounds = 90,
    sfUpdatingHeaderFooter = 93,
    sfNoSpellRestart = 101,     // RestartSpellCheck does nothing
    sfDerodiZori = 106,         // the Derodi Zori's own document
    sfDerodiOwnFile = 107,      // the Derodi Zori's document is being saved to its own file
    sfCopyWithoutAsking = 108,  // a file another program holds is copied and read without a question
    sfKeepOwnZoom = 109,        // the default-zoom option does not replace the document's zoom
    sfFixedFormat = 110,        // a file not of the given format is refused, never read as another
    sfFieldsAwaitLayout = 117,  // fields wait for another pass after layout
    sfNoRepaint = 122,
    sfSpellChecking = 123,   // pushed with sfNoRepaint while a line is checked on demand
    sfShowDocTextOff = 125,  // the document text is hidden while headers and footers are edited
    sfParLayoutChanged = 128,
    sfKeepFindInSelection = 129,
    sfFreeWindowOnClose = 130,
    sfTypeParEndFormat = 131,
    sfMarginParSelection = 132,
    sfKeepMarginSelection = 133,
    sfPropertiesOnly = 136,  // a reader reads only the document's properties
    sfKeepNavigationItems = 140,
    sfRowsNotCells = 147,
    sfNormalWidthStale = 152,  // the normal view's width is measured again
    sfCellsAsTabs = 154,       // range text gives cells as tab-separated text
    sfGoingToHeader = 155,     // a header is brought into view: the caret scrolls near the top
    sfGoingToFooter = 156,     // a footer is brought into view: the caret scrolls with context
    sfTempViewMode = 157,
    sfAltSelection = 160,
    sfCentreSpotlight = 162,
    sfHasCollapsedHeadings = 169,
    sfHasFloatingShapes = 172,    // cached answer
    sfFloatingShapesKnown = 173,  // the cached answer in 172 is valid
    sfErrorReported = 176,        // a reader has told the user why the document could not be read
};

// View modes (TDoc::ViewMode).
enum : uint8_t { vmPageLayout = 0, vmNormal = 1, vmWeb = 2 };

// File formats (TDoc::FormatId).
enum : int32_t {
    ffRtf = 0, ffWord = 1, ffWordXml = 2, ffOpenDocument = 3, ffEncrypted = 4, ffWrite = 5, ffPlainText = 6,
};

// ==== hyphenation options: begin
// The document's hyphenation options, as line breaking and the hyphenation dialogs read and write them.
struct THyphenationOptions {
    uint8_t AutoHyphenate = 1;
    uint8_t HyphenateCaps = 1;
    int32_t Zone = 360;            // twips; 0 = none
    int32_t ConsecutiveLimit = 0;  // of hyphenated lines in a row; 0 = no limit
};
// ==== hyphenation options: end

// TDoc::Select flags.
enum TSelectFlags : uint8_t {
    slNoUIRefresh = 1,  // no interface refresh request
    slReplace = 2,      // replaces the selection; the old one is not repainted
    slAddRange = 4,     // adds the range to SelectionBase (a multiple selection), unless slReplace
    slKeepFormats = 8,  // no SelectionChanged, the old selection is not repainted
};
// ==== table queries and cache: begin
// One table of the document's table cache: its range and its rows top to bottom (not owned).
struct TTableCacheEntry {
    TDocRangeRec Range{};
    std::vector<TTableRow*> Rows;
};
// ==== table queries and cache: end
// TDoc::GetTableSelType.
enum TTableSelType { tsNone = 0, tsCells = 1, tsRows = 2, tsTable = 3 };
// TDoc::GetCellXRange of a cell past its row's cells.
constexpr int32_t kCellXNone = 0x3FFFFFFF;

// The largest page of a document's sections that begin pages (twips, screen pixels at 100 %, device pixels).
struct TPageExtents {
    int32_t PageWidth = 0;
    int32_t TextWidth = 0;  // page width less the left and right margins
    int32_t PageHeight = 0;
    int32_t ScreenPageWidth = 0, ScreenPageHeight = 0;
    int32_t DevicePageWidth = 0, DevicePageHeight = 0;
    int32_t ParamsTextWidth = 0;  // the page parameters' own text width
};

// Delete what the document owns through forward-declared types (DocStyles.cpp, DisplayFormats.cpp).
struct TStyleListDeleter {
    void operator()(TStyleList* list) const;
};
struct TDisplayFormatsDeleter {
    void operator()(TDisplayFormats* formats) const;
};
// ==== statistics, editing time, word frequencies and revealed formatting: begin
struct TStatisticsRec;
class TWordFrequencies;
class TRevealedState;
struct TWordFrequenciesDeleter {
    void operator()(TWordFrequencies* frequencies) const;
};
struct TRevealedStateDeleter {
    void operator()(TRevealedState* state) const;
};
struct TFragmentReleaser {
    void operator()(TCompoundFragment* list) const { ReleaseFragment(list); }
};
// ==== statistics, editing time, word frequencies and revealed formatting: end
// ==== field index: begin
struct TFieldIndexState;
struct TFieldTypeSet;
struct TSelectionFieldLists;
struct TOperationArgs;  // ==== dispatcher
struct TFieldIndexReleaser {
    void operator()(TFieldIndexState* state) const;
};
// ==== field index: end

// What a document owns of its view: the base of the layout engine's TDocView, freed through this destructor
// (defined in document/), so the model never links to layout.
class TDocViewState {
public:
    virtual ~TDocViewState();
};

// The zoom percentage is TZoomState::zoom, so a document can be handed to the document-unit conversions.
class TDoc : public TObject, public TZoomState {
public:
    // A headless document (previews, paste, templates) has no window.
    explicit TDoc(bool headless);
    ~TDoc() override;

    // ---- paragraphs and stories (DocStories.cpp)
    int32_t GetParCount() const { return Pars.Count(); }
    // No bounds check.
    TPar* GetPar(int32_t index) const { return static_cast<TPar*>(Pars[index]); }
    // Adds a paragraph to a story (at the story's end, or at index inside it or at its end) and renumbers.
    void AppendPar(TPar* par, TStory story = stMain);
    void InsertPar(int32_t index, TPar* par, TStory story);
    // Takes a paragraph out of the list (the caller owns it then) and renumbers.
    TPar* RemovePar(int32_t index);
    // Paragraph i's Index becomes i, from a paragraph on.
    void RenumberPars(int32_t from);
    TStory GetStoryOfPar(int32_t index) const;
    int32_t GetStoryFirstPar(TStory story) const;
    int32_t GetStoryLastPar(TStory story) const;
    bool IsParInInactiveLayer(int32_t index) const;

    // ---- state flags (DocState.cpp)
    bool GetStateFlag(uint8_t id) const { return StateFlags[id] != 0; }
    void SetStateFlag(uint8_t id, bool on) { StateFlags[id] = on ? 1 : 0; }
    // Pushes (id, old value), then sets the flag. Prefer TStateFlagScope.
    void PushStateFlagOn(uint8_t id);
    void PushStateFlagOff(uint8_t id);
    // Restores the flag of the last entry; an empty stack is left alone.
    void PopStateFlag();
    void PopStateFlags(int n);
    int32_t GetFlagStackCapacity() const { return FlagStackCapacity; }  // bytes
    int32_t GetFlagStackUsed() const { return FlagStackUsed; }          // bytes

    // Changes in progress across documents. Prefer TDocChangeScope.
    void BeginChange();
    void EndChange();

    void SetModified(bool modified);
    bool NeedsSaving() const;
    bool IsTemplate() const;

    // ---- naming (DocCreate.cpp)
    // "DocNN.ext" in the document folder, numbered by the options' counter, not the path of an open document.
    void MakeNewDocumentName(std::string& name);
    // Fills a new, empty document: author, times, a first paragraph of 10-point text.
    void SetUpNewDocument();

    // ---- fields and tables (DocTables.cpp)
    // The drop-cap field at the paragraph's first character, or nil.
    TField* GetDropCapField(int32_t parIndex);
    bool IsRowEndPar(int32_t parIndex) const;
    // The row object of the row that holds the paragraph (from its row-end paragraph); nil outside tables.
    TTableRow* GetTableRow(int32_t parIndex) const;
    void GetCellRange(int32_t parIndex, TDocRangeRec& range) const;
    void GetRowRange(int32_t parIndex, TDocRangeRec& range) const;
    void GetTableRange(int32_t parIndex, TDocRangeRec& range) const;
    // As GetTableRange, and appends the table's row objects in row order to rows.
    void GetTableRows(int32_t parIndex, TList& rows, TDocRangeRec& range) const;
    int32_t GetCellIndex(int32_t parIndex) const;
    // Empties the cache of table ranges and row lists (the rows themselves stay).
    void ClearTableCache() const;
    // ==== table queries and cache: begin (DocTables.cpp, DocTableQueries.cpp, DocParSpans.cpp)
    // The cell count cells after the paragraph's (0 = that cell); a row-end paragraph counts as a cell.
    void GetCellRangeFrom(int32_t parIndex, int32_t count, TDocRangeRec& range) const;
    // GetTableRows for the start of the first selected range, or for the caret's paragraph.
    void GetCurrentTable(TList& rows, TDocRangeRec& range) const;
    // New list (the caller frees it) of the rows' left positions and cell right edges as integers, ascending,
    // each value once; rows nil: the paragraph's table. merge: edges within 3 twips become the more frequent one.
    TList* GetTableColumnEdges(int32_t parIndex, const TList* rows, bool merge) const;
    // New list (the caller frees it) of the first paragraphs of the selected cells, or of the caret's cell.
    TList* GetSelectedCells() const;
    // From the pool: the selection as a rectangle of whole cells, one range per row, or the empty list.
    TCompoundFragment* GetColumnBlockSelection(const TDocRangeRec& table) const;
    // The paragraph's cell is covered by the merge-start cell above it.
    bool IsParInMergedCell(int32_t parIndex) const;
    // The first paragraph of the cell starting the vertical merge that covers the paragraph; the paragraph itself
    // when it is not covered.
    int32_t GetMergeStartPar(int32_t parIndex) const;
    // New list (the caller frees it) of the cell indices, one per following row, that continue the merge the
    // paragraph's cell starts; empty unless it starts one.
    TList* GetMergeContinuations(int32_t parIndex) const;
    // The first and last paragraph drawn inside one border (one shading), within the paragraph's cell, note or
    // header/footer story, or section.
    void GetParBorderSpan(int32_t parIndex, int32_t& first, int32_t& last) const;
    void GetParShadingSpan(int32_t parIndex, int32_t& first, int32_t& last) const;
    // Ranges ending at a cell's end take in the covered cells beside them in their row.
    void WidenOverCoveredCells(TCompoundFragment& list) const;
    // ==== table queries and cache: end

    // ==== words, sentences, text of ranges, formatting queries and range getters: begin
    // ---- words (DocWords.cpp, DocLinks.cpp)
    // The editable text while sfNavigateEditable is set, else the caret's story; its end on the last displayed
    // paragraph at or before it, at that paragraph's length.
    void GetNavigationRange(TDocRangeRec& range);
    // The class byte in the code page of the character's font (1252 for the symbol character set); a Unicode
    // character's own unit; 0 outside the document.
    wchar_t GetWideCharAt(int32_t parIndex, int32_t charIndex);
    void FindPrevWordStart(const TDocPosRec& pos, TDocPosRec& result);
    void FindNextWordStart(const TDocPosRec& pos, TDocPosRec& result);
    // Length 0 when there is none at the position.
    void GetWordAt(const TDocPosRec& pos, TWordRec& word);
    void GetUrlAt(const TDocPosRec& pos, TWordRec& word);
    void GetFilePathAt(const TDocPosRec& pos, TWordRec& word);
    void GetLinkAt(const TDocPosRec& pos, TWordRec& word);        // a web address, else a file path
    void GetLinkOrWordAt(const TDocPosRec& pos, TWordRec& word);  // a link, else the word
    // A list number at a paragraph start: digits, a Roman numeral or one letter, then ")" or ".".
    bool IsNumberWord(const TWordRec& word, const std::string& text);
    // ---- sentences (DocSentences.cpp)
    bool IsSentenceStart(const TDocPosRec& pos);
    void GetSentenceRange(const TDocPosRec& pos, TDocRangeRec& range);
    // The first sentence of the main text that gives a title or a file name (defaultName when none does).
    void GetTitleFromText(const std::string& defaultName, bool forTitle, std::string& result);
    // ---- text of ranges (DocText.cpp); flags: TTextFlags (Words.h)
    void GetPlainText(const TWordRec& word, std::string& text);
    void GetTextW(const TWordRec& word, uint32_t flags, std::wstring& text);
    void GetRangeTextInPar(const TDocRangeRec& range, std::string& text);
    void GetRangeTextInParW(const TDocRangeRec& range, uint32_t flags, std::wstring& text);
    void GetRangeTextW(const TDocRangeRec& range, uint32_t flags, std::wstring& text);
    void GetParTextW(int32_t parIndex, std::wstring& text);
    // ---- formatting queries (DocFormatQueries.cpp)
    // The format at a position (that of the character before it), adjusted after a drop cap and at the end of
    // a field unless sfIgnoreFieldBounds is set.
    void GetCharFormatInPar(int32_t parIndex, int32_t charIndex, TCharFormatRec& format);
    void GetCharFormatAtPos(const TDocPosRec& pos, TCharFormatRec& format);
    int32_t GetLanguageAt(int32_t parIndex, int32_t charIndex);
    // Over the ranges of list (nil: the one range); linear in the text they cover.
    void GetCommonParFormat(const TCompoundFragment* list, const TDocRangeRec& range, TParFormatRec& format);
    void GetCommonCharFormat(const TCompoundFragment* list, const TDocRangeRec& range, TCharFormatRec& format);
    void UpdateTypingFormat(const TDocPosRec& pos, bool newPosition);
    void UpdateRangeEdgeFormats(const TDocRangeRec& range);
    // ---- range getters (DocRangeGetters.cpp)
    // From the pool; the caller releases it.
    TCompoundFragment* GetSelectionOrCaretPar();
    int32_t GetSelectionStartPar();
    void GetWholeRange(TDocRangeRec& range);
    void GetMainTextRange(TDocRangeRec& range);
    void GetEditedHeaderFooterRange(TDocRangeRec& range);
    void GetCurrentStoryRange(TDocRangeRec& range);
    void GetEditableTextRange(TDocRangeRec& range);
    void GetAllStoryRanges(TCompoundFragment& list);

    TCharFormatRec FormatBeforeCaret{};  // the text just before the insertion point
    TCharFormatRec FormatAfterCaret{};   // the text just after it
    TCharFormatRec TypingFormat{};       // what typed or inserted text takes
    TCharFormatRec RangeStartFormat{};   // the first character of a range about to be replaced
    TCharFormatRec RangeEndFormat{};     // the character just after that range
    // ==== words, sentences, text of ranges, formatting queries and range getters: end

    // ==== selection, cell blocks, sections, zoom and document coordinates: begin
    // ---- selection queries (DocSelectionQueries.cpp)
    bool IsPosSelected(const TDocPosRec& pos) const;
    bool HasSelection() const;  // Selection is not one empty range
    bool HasSingleRangeSelection() const;
    bool SelectionInOneTable() const;
    bool IsTableCellSelection(const TCompoundFragment& list) const;
    bool SelectionOnlyRowEnds() const;
    bool IsAtRowEnd() const;
    bool IsSingleNormalizedRange() const;
    bool SameNormalizedRanges(const TCompoundFragment& a, const TCompoundFragment& b) const;
    // stMixed when the ranges start in different stories; the caret's story when nothing is selected.
    TStory GetSelectionStory() const;
    bool IsParInSelection(int32_t parIndex) const;  // some range covers the whole paragraph
    bool IsSingleShapeRange(const TDocRangeRec& range) const;
    bool IsSingleShapeSelected() const;
    TObject* GetShapeAt(const TDocPosRec& pos) const;
    bool RangesHaveHeading(const TCompoundFragment& list);
    bool SelectionHasHeading();
    bool RangeSplitsTableRow(const TDocRangeRec& range) const;
    bool RangeHasNoteEnd(const TDocRangeRec& range) const;
    bool SelectionHasNoteEnd() const;
    bool SelectionInNotes() const;
    bool IsAtNoteEnd(const TDocPosRec& pos) const;
    // The note marks (TField) that begin the notes of a story, in order.
    void ListStoryNotes(TList& notes, TStory story) const;
    bool RangeOverlapsField(const TDocRangeRec& range) const;
    bool IsWholeWordRange(const TDocRangeRec& range) const;
    bool AllRangesWholeWords(const TCompoundFragment& list) const;
    bool RangeHasSpecialChars(const TDocRangeRec& range) const;
    bool ShowsLockedRanges() const;
    bool HasColumnBlock() const;
    // ---- selected shapes (DocSelectionShapes.cpp)
    bool HasFloatingShapes();
    void CheckActiveShape();
    void CollectAnchoredShapes(const TCompoundFragment& list, TList& objects);
    // flags: 1 also the selected and anchored shapes. Either output may be nil.
    int CollectSelectedShapes(TList* shapes, TCompoundFragment* ranges, uint8_t flags);
    // ---- whether the selection is in view (layout/view/DocViewSelection.cpp)
    bool IsSelectionAllInView();
    bool IsSelectionOutOfView();
    // ---- changing the selection (DocSelection.cpp); flags: TSelectFlags
    void Select(int32_t anchorPar, int32_t anchorChar, int32_t caretPar, int32_t caretChar, uint8_t flags = 0);
    void ClearSelection(uint8_t flags = 0);
    void SelectStory();
    void InvertSelection();
    void MoveCaretToSelectionStart();
    void SnapAnchorToSelection();
    void RememberSelectionBase();
    void SwapSelectionSets();  // calling it twice restores everything
    void SelectionChanged();
    // The range when given, else the list.
    void RepaintRanges(const TDocRangeRec* range, const TCompoundFragment* list);
    void RepaintSelectionChange(const TDocRangeRec& range);
    // ---- range-list rules (DocSelectionNormalize.cpp)
    // On return the first pair is the start and the second the end.
    void OrderRangeEnds(int32_t& anchorPar, int32_t& anchorChar, int32_t& caretPar, int32_t& caretChar,
                        bool tableFlag) const;
    void NormalizeRanges(TCompoundFragment& list) const;
    void NormalizeSelection();
    bool ExtendOverCollapsed(TCompoundFragment& list);
    void RemoveHiddenRanges(TCompoundFragment& list);
    void ComplementRanges(TCompoundFragment& list, const TDocRangeRec& outer) const;
    void SplitRangesAtCells(TCompoundFragment& list) const;
    // ---- cell blocks (DocCellBlocks.cpp)
    int32_t GetParLength(int32_t parIndex) const;  // the number of class bytes
    // In twips from the row's cells; both kCellXNone when the cell lies past them.
    void GetCellXRange(int32_t parIndex, int32_t& left, int32_t& right) const;
    int32_t GetRowNumber(int32_t parIndex) const;  // of the paragraph's row within its table, from 0
    // From the pool, the caller releases it: one range per cell of the rows firstRow..lastRow (kUndefined = no
    // limit) whose x span meets left..right.
    TCompoundFragment* GetCellBlock(const TDocRangeRec& table, int32_t firstRow, int32_t lastRow, int32_t left,
                                    int32_t right) const;
    // From the pool: no range crosses a row boundary or holds a row-end paragraph.
    TCompoundFragment* SplitFragmentAtRows(const TCompoundFragment& list) const;
    void ExpandToCells(TCompoundFragment& list) const;
    int GetTableSelType() const;  // TTableSelType
    // ---- sections (DocSections.cpp, DocSectionFormat.cpp)
    void RebuildSectionIndex();
    TSection* GetSectionOfPar(int32_t parIndex);
    TSection* GetPageSectionOfPar(int32_t parIndex);
    TSection* GetPageSection(int32_t pageIndex);
    void GetCaretPageParams(TPageParamsRec& params);
    void GetPageExtents(TPageExtents& extents);
    void UpdateMaxPageSize();
    // New lists from the pool; the caller releases them.
    TList* GetSectionsOfRange(const TDocRangeRec& range);
    TList* GetSectionsOfFragment(const TCompoundFragment& list);
    void ExtendToPageSections(const TDocRangeRec& range, TDocRangeRec& result);
    void GetCommonSectionFormat(TSectionFormatRec& format);
    void RecountSectionPages(TSection* section);  // nil: every section
    // The first and last page RecountSectionPages found (0x7FFFFFFF and 0x80000000 when none).
    void GetSectionPageSpan(const TSection* section, int32_t& firstPage, int32_t& lastPage) const;
    // kind: TSectionFormatKind; choice: TApplyTo (255 = the first offered)
    void ListApplyToChoices(uint8_t kind, TStringList& choices, uint8_t& choice);
    // format: a TPageParamsRec (kind 0) or a TSectionFormatRec; true when anything changed.
    bool ApplySectionFormat(uint8_t choice, const TDocRangeRec* range, uint8_t kind, const void* format,
                            int32_t noteFlags, const TCharFormatRec* noteFormats);
    void FormatSections(const TDocRangeRec& range, const TSectionFormatRec& format);
    // ---- zoom and view modes (DocZoom.cpp)
    void UpdateSectionPixelMetrics();
    void SetZoom(int32_t percent);
    void ApplyZoom(int32_t percent, const TZoomAnchor* anchor);
    int32_t GetFitZoom();
    void ApplyZoomSettings(int32_t zoomValue, uint8_t zoomMode);
    void RestoreZoomSettings();
    void UseDefaultZoomSettings();
    void SetViewMode(uint8_t mode);
    void SetPrintPreview(bool on);
    void BeginTempViewMode(uint8_t mode);
    void EndTempViewMode(bool restore);
    bool IsSpotlightActive() const { return Spotlight && !PrintPreview; }
    void RequestSpotlightCentering();
    // ---- document coordinates and scrolling (DocCoords.cpp, DocScroll.cpp)
    int32_t TwipsToPixelsX(int32_t t) const;
    int32_t TwipsToPixelsY(int32_t t) const;
    void TwipsRectToPixels(tagRECT& rect) const;
    int32_t ScaledTwipsToPixelsX(int32_t t, int32_t percent) const;
    int32_t ScaledTwipsToPixelsY(int32_t t, int32_t percent) const;
    int32_t PixelsToTwipsY(int32_t p) const;
    int32_t ScaleByZoomX(int32_t v) const;
    int32_t ScaleByZoomY(int32_t v) const;
    int32_t FontHeightForSize(int32_t halfPoints) const;
    void ScrollTo(int32_t x, int32_t y);
    void SetScrollTop(int32_t y);
    void ClampScrollPos(int32_t& x, int32_t& y);

    void* SelRegion = nullptr;     // HRGN of the selection, built by painting
    void* AltSelRegion = nullptr;  // HRGN of the alternate set
    uint8_t FindInSelection[2] = {0, 0};  // the find dialog's in-selection mode
    uint8_t SpellIgnoreEnabled = 0;       // enables the spell-check dialog's "Always Ignore"
    int32_t StatisticsMarker = 0x7FFFFFFF;
    TObject* NavigationItems[3] = {};  // the current items of the navigation lists
    std::wstring NavigationText;
    TObject* NavigationRef = nullptr;
    int32_t ColumnBlockLeft = 0, ColumnBlockRight = 0;  // equal = no column block (set by the window)
    // For each line of the column block that took no character: the number of the block's ranges before its
    // empty row, so a copy keeps the rows (set by the window).
    std::vector<int32_t> ColumnBlockEmptyRows;
    TPageExtents MaxPage;  // the largest page of the sections that begin pages
    TMemory SectionPageSpans;  // TSectionPageSpan records of RecountSectionPages
    // ==== selection, cell blocks, sections, zoom and document coordinates: end

    // ==== styles and display formats: begin
    // ---- styles (DocStyles.cpp)
    // The style list, made empty on first use; it refers back to the document.
    TStyleList& GetStyles();
    // Some style of the document carries the list.
    bool IsListUsedByStyle(const TAutoList* list) const;
    // ---- display formats (DisplayFormats.cpp, DisplayFont.cpp)
    // The index of the interned character format equal to this one (all 23 properties), appended when new. An
    // index stays valid for the life of the document; indexes are 32-bit, so lines never share one by overflow.
    uint32_t InternCharFormat(const TCharFormatRec& format);
    // A copy of an interned format with Size, and Kerning when above 0, converted from document units for
    // display; DefaultCharFormat for an index never handed out.
    void GetCharFormatByIndex(uint32_t index, TCharFormatRec& format) const;
    // Selects the display font of a format into the measuring context; flags: TSelectDisplayFontFlags
    // (DisplayFont.h). Returns the font to measure the format's text with: the raised/lowered companion when one
    // was selected, else the main font. The pointer is valid until the next shared font is made.
    TSharedFont* SelectDisplayFont(const TCharFormatRec& format, uint32_t flags);
    TDisplayFormats& GetDisplayFormats();

    std::unique_ptr<TStyleList, TStyleListDeleter> Styles;  // nil until first used (GetStyles)
    // The interned character formats that lines refer to by index; nil until the first format is interned.
    std::unique_ptr<TDisplayFormats, TDisplayFormatsDeleter> DisplayFormats;
    // ==== styles and display formats: end

    // ==== shapes and pictures: begin
    // ---- the document's shapes (DocShapes.cpp)
    // The shape becomes this document's and joins its shapes (once); its decoded picture is counted, and
    // unloaded at once when the decoded pictures of all documents then exceed their budget.
    void AddShape(TShape* shape);
    // The shape leaves the shape list, the selection's lists, the paragraphs' anchored objects, the list
    // bullets and the window's drag; its picture memory is given back and it is freed. Nil is ignored.
    void DeleteShape(TShape* shape);
    // A new shape of this document with a copy of the shape's properties and its picture in a backing file of
    // its own, appended unloaded (so not counted); the source's picture is unloaded.
    TShape* CopyShape(TShape* shape);
    // The shape's layer (kHeaderFooterLayer while a header or footer is edited in place) and, when it floats,
    // the next z-order number of that layer. Nothing for nil.
    void SetShapeLayer(TShape* shape);
    // The z-order number for a new top shape of the layer, leaving out the given shape; sorts Shapes by layer
    // (the header and footer layer first) and z-order.
    int32_t GetNextZOrder(uint8_t layer, const TShape* except = nullptr);
    // A floating shape goes on top of its layer (the header and footer layer while one is edited in place);
    // an inline shape keeps its layer and number.
    void AssignZOrder(TShape* shape);
    // The shape other than the excluded one whose picture is loaded and painted least; nil when none.
    TShape* FindLeastUsedLoadedShape(const TShape* except) const;

    // What the document window drags; set by the window, read by the shapes.
    struct TShapeDragState {
        uint32_t State = 0;  // bits 0x2 and 0x8: a shape of the document is being dragged
        int32_t AnchorPage = 0, AnchorPar = 0;  // of the dragged shape's anchor
        TShape* VertexShape = nullptr;  // whose wrap-polygon vertex is dragged; nil when none
        int32_t Vertex = 0;             // that vertex; negative: a new one inserted at position -Vertex
        int32_t VertexX = 0, VertexY = 0;  // where it is dragged, in 1/21600 of the shape
        int32_t Handle = 0;             // the sizing handle dragged (1 to 8); 0 when none
        int32_t HandleDx = 0, HandleDy = 0;  // how far it is dragged, twips
    };
    TShapeDragState ShapeDrag;
    uint8_t Printing = 0;  // set while the document paints on a printer
    // ==== shapes and pictures: end

    // ==== boxes: begin
    // ---- the layout state the boxes and the flow keep is in TDocView (layout/view/DocView.h)
    // ==== boxes: end

    // ==== page painting: begin
    uint8_t NoteSeparators = 3;  // bit 0: a line above the footnotes, bit 1: above the endnotes
    uint8_t ForceGridlines = 0;  // gridlines of borderless cells are drawn and printed whatever the view option
    // ==== page painting: end

    // ==== list numbering: begin
    // ---- list numbers and labels (DocListNumbering.cpp)
    // Every list paragraph's number and label paragraph, in one pass over all stories; clears
    // ListsRenumberPending. Nothing happens without lists.
    void RenumberLists(bool atCommandEnd = false);
    // n in a list number format, in the language at the paragraph's end (nil: the default language); at most
    // kMaxListLabelLength characters.
    void FormatListNumber(const TPar* par, int32_t n, std::wstring& text, int32_t format) const;
    // The level's pattern with every placeholder replaced by its level's start number, for list previews; parts
    // (when given) receives each replacement with its placeholder's level.
    void GetListLevelText(const TAutoList& list, int level, std::wstring& text,
                          std::vector<std::pair<std::wstring, int>>* parts) const;
    // For turning labels into text: the records of the default character format, then the paragraph's label
    // content; a picture bullet becomes a copy of its shape at the label's scale (left out while no copy can be
    // made). Returns the characters of content (0 without a label).
    int32_t GetListLabelAsText(int32_t parIndex, TMemory& content);
    uint8_t ListsRenumberPending = 0;  // set by changes to lists, paragraphs or their formats
    // ==== list numbering: end

    // ==== list commands: begin
    // ---- attaching paragraphs to lists and changing lists (editing/lists/ListCommands.cpp, ListQueries.cpp).
    // The commands run inside an open operation, record every change in it and leave the numbers to the
    // renumbering at the command's end (ListsRenumberPending). Paragraphs whose style carries a list are left alone,
    // and so are lists the document does not own (AutoLists).
    // The selected paragraphs (or the caret's) join the list; typed markers at their starts are removed.
    void ApplyList(TAutoList* list);
    // The selected paragraphs leave their lists and take the indents of their plain neighbours.
    void RemoveList();
    // Styles and paragraphs (all stories) stop using the list; it stays among the document's lists.
    void DeleteList(TAutoList* list);
    // A new list with the definition of list is added and applied; its paragraphs take list's per-level formats.
    // Returns the new list (nil when list is nil).
    TAutoList* ApplyListCopy(TAutoList* list);
    // The label size of the selected paragraphs' levels one step larger or smaller; changed tells whether a step
    // is possible; only with execute is it recorded.
    void FormatListLevel(bool grow, bool& changed, bool execute);
    // Replaces the list's definition and applies it again to its paragraphs.
    void ChangeList(TAutoList* list, const TAutoList& definition);
    // The labels of the list's paragraphs become ordinary text, then the list is deleted.
    void ListNumbersToText(TAutoList* list);
    // From the pool (the caller releases it): one whole-paragraph range per paragraph of the list; stories 0 the
    // main text and notes, 3 headers and footers, any other value all. Empty (one empty range) without any.
    TCompoundFragment* GetListRanges(const TAutoList* list, int stories);
    // Per level, the formats common to the list's paragraphs of that level (all undefined for unused levels).
    void GetListLevelFormats(const TAutoList* list, TParFormatRec* parFormats, TCharFormatRec* charFormats);
    // The list has paragraphs and all of them (of the level unless it is kUndefined, all, or the list is simple)
    // are among the selected paragraphs.
    bool SelectionCoversList(const TAutoList* list, int32_t level);
    // Both paragraphs exist and carry the same list.
    bool AreParsInSameList(int32_t a, int32_t b) const;
    // ---- style-controlled lists and pasted lists (editing/lists/ListStyleFormat.cpp, ListNeighbours.cpp)
    // False for paragraphs whose style carries a list, after offering to edit the style's list format.
    bool CanFormatListDirectly();
    // The lists dialog for the style's list and level; on OK the style change is recorded in the open operation.
    void EditStyleListFormat(int32_t styleIndex);
    // The nearest list around the ranges (nil or empty: the selection) that has list's definition and may be
    // continued by them, or nil.
    TAutoList* FindNeighbourList(const TAutoList* list, const TCompoundFragment* ranges);
    // Each pasted list whose paragraphs sit by a list of the same definition joins that list; the set empties.
    void MergePastedLists();
    TList PastedLists;  // of TAutoList, not owned: the lists that came with the last pasted content
    // ---- the list gallery (editing/lists/ListGallery.cpp)
    // A new list (the caller owns it) copied from the first nine-level gallery list whose levels are all bullets
    // (bullet non-zero) or all numbered; nil when there is none or the gallery cannot be read.
    TAutoList* GetGalleryList(uint8_t bullet);
    // ==== list commands: end

    // ==== pagination: begin
    // ---- the layout engine's view record (layout/view/DocView.h, which defines these), made on first use
    inline TDocView& View();
    inline const TDocView& View() const;
    // ---- pagination (Paginate*.cpp); TDocView::Pages holds TPage, index = PageIndex
    // Releases the pages from fromPage on and builds new ones until the document is finished or page upToPage
    // exists; arranges the pages.
    void Paginate(int32_t fromPage, int32_t upToPage);
    void PaginateToEnd();
    // Fills in pos's LineIndex and PageIndex, paginating in doubling steps until its paragraph is placed.
    void LocatePosition(TDocPosRec& pos, int32_t lineHint);
    void PaginateThroughPar(int32_t parIndex);
    // Every paragraph's lines and every page go, whatever fails on the way (before an emergency recovery).
    void DropLayoutAfterError();
    inline int32_t GetPageCount() const;
    class TPage* GetPage(int32_t index) const;  // nil outside the built pages
    // ---- page arrangement and view geometry (DocViewArrange.cpp, DocViewPages.cpp, DocViewNormalWidth.cpp)
    void ArrangePages();
    void GetPageRect(int32_t index, tagRECT& rect);
    int32_t GetFirstVisiblePage();
    int32_t GetLastVisiblePage();  // may lie past the built pages
    int32_t GetMostVisiblePage();
    void ScrollToY(int32_t y);
    void ScrollToX(int32_t x);
    void SetZoomMode(uint8_t mode);
    void PageParamsChanged();
    void ClearPages();
    // Twips; cached until the document drops the cache (NormalView.Valid).
    void CalcNormalViewWidth(int32_t& margin, int32_t& textWidth, int32_t& wrapWidth);
    // ---- one edited paragraph (DocViewRelayout.cpp)
    // firstChangedChar: the edit left the characters before it as they were (0: anything may have changed).
    void RelayoutPar(int32_t parIndex, int32_t firstChangedChar = 0);
    void InvalidateAllPars();
    // ---- caret and scrolling (Caret*.cpp); flags of SetCaretPos: TCaretPosFlags (Pagination.h)
    void GetCaretRect(tagRECT& rect) const;  // view pixels, the area scrolling keeps visible
    bool IsCaretInWindow();
    // The scroll position (x, y) that shows the view rectangle; mode: TScrollMode (Pagination.h).
    void CalcScrollToShow(const tagRECT& rect, int mode, bool band, int32_t& x, int32_t& y);
    void ScrollCaretIntoView(int mode);
    void UpdateCaretPoint();
    void UpdateCaretBitmap();
    void DrawCaret();
    void PlaceSystemCaret();
    void SetCaretPos(const TDocPosRec& pos, uint8_t flags);
    void MoveCaretTo(int32_t parIndex, int32_t charIndex, int32_t lineHint, uint8_t flags);
    // mode 0 extends the selection, 1 moves and clears it, 2 moves the caret only; key: the virtual key.
    void MoveCaretWithKey(const TDocPosRec& pos, int mode, int key);
    bool StepPosBack(TDocPosRec& pos) const;  // false at the document start
    bool IsRangeVisible(const TDocRangeRec& range);

    uint8_t CollapsedRangesDirty = 0;
    // ==== pagination: end

    // ==== statistics, editing time, word frequencies and revealed formatting: begin
    // ---- statistics (DocStatistics.cpp, StatisticsMessage.cpp, BackgroundStatistics.cpp)
    // Of the selection, else of the main text and the notes; with progress on the status bar.
    void CollectStatistics(bool progress, TStatisticsRec& stats);
    void ShowStatistics();
    bool IsBusy();
    bool IsEditBlocked();
    // The idle duty of the background statistics: counts paragraphs without cached counts from
    // StatisticsMarker downwards for about budgetMs (at least one paragraph); at paragraph 0 stores the totals
    // and the marker becomes -1. False when there was nothing to do.
    bool StepBackgroundStatistics(int32_t budgetMs);
    // ---- editing time and writing records (EditTime.cpp)
    void AccumulateEditTime();
    void AccumulateEditTimeAt(int32_t tick);  // tick: GetPositiveTickCount's value now
    void StoreWritingData();
    // ---- word frequencies (WordFrequencies.cpp)
    int32_t GetMainLanguage();
    // False when cancelled.
    bool CollectWordFrequencies();
    // The undo list's newest and next operation numbers; ChangeCounter until the undo list exists.
    void GetChangeStamps(int32_t& newest, int32_t& next);
    // The content or formatting changed: ChangeCounter advances (wrapping).
    void NoteContentChange() { ChangeCounter = static_cast<int32_t>(static_cast<uint32_t>(ChangeCounter) + 1); }
    // BeginChange for work that changes only the layout (pagination): ChangeCounter stays. Ended by EndChange.
    void BeginLayoutChange();
    // ---- revealed formatting (RevealedFormatting.cpp, SimilarFormatSelection.cpp)
    void RevealFormatting(const TCompoundFragment& ranges);
    void SelectSimilarlyFormatted(bool byChar, bool byPar);
    void ClearSearchStart();
    void SetSearchStart();
    // Made on first use.
    TRevealedState& Revealed();

    double EditTime = 0;         // milliseconds
    int32_t LastEditTick = 0;    // 0 = none yet
    int32_t WritingCounter = 0;  // kept in the writing record
    int32_t LoadedFileSize = 0;  // the size of the file the document was read from; 0 = none remembered
    // The change stamps of word frequencies until the undo list exists: advanced by BeginChange (not by
    // BeginLayoutChange), by a content change of a paragraph in the list, and by inserting or removing one.
    int32_t ChangeCounter = 0;
    // Totals of the background statistics, stored when a pass ends (-1 before the first).
    int32_t BackgroundWords = -1, BackgroundCharsWithSpaces = -1, BackgroundCharsWithoutSpaces = -1;
    std::unique_ptr<TWordFrequencies, TWordFrequenciesDeleter> WordFrequencies;  // nil until collected
    int32_t MainLanguage = kUndefined;  // found by the last collection of word frequencies
    std::unique_ptr<TRevealedState, TRevealedStateDeleter> RevealState;
    // Both positions equal; the paragraph kUndefined while cleared. Nil reads as cleared.
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> SearchStart;
    // ==== statistics, editing time, word frequencies and revealed formatting: end

    // ==== field index: begin
    // ---- the field index and the field lookups (FieldIndex.cpp, FieldLookups.cpp, FieldObjects.cpp)
    // Brings the field list (FieldIndex), the bookmark lists and the locked ranges up to date with the marks.
    void ReindexFields();
    // The marks changed: the next lookup re-indexes. A span (last INT32_MAX: to the end) promises that marks only
    // moved inside those paragraphs; without one everything is rebuilt.
    void MarkFieldsDirty(int32_t firstPar, int32_t lastPar);
    void MarkFieldsDirty();
    // Paragraphs came in after paragraph par (count > 0), or the count paragraphs after it joined it (count < 0):
    // the index shifts the marks past them and reads again only the paragraphs the edit touched.
    void ShiftFieldMarks(int32_t par, int32_t count);
    // From the start mark to the end mark; false for a field whose start mark is not in the document.
    bool GetFieldRange(const TField* field, TDocRangeRec& range) const;
    // The fields whose ranges meet the range, in field-list order, with their enclosing fields.
    void CollectFieldsInRange(const TDocRangeRec& range, TList& list) const;
    // The innermost field containing pos of the type (255 any) and kind (255: fields, note references, note
    // numbers and object anchors) whose type is not excluded; its range is written when asked.
    TField* GetFieldAt(const TDocPosRec& pos, TDocRangeRec* range, const TFieldTypeSet* excluded, uint8_t type,
                       uint8_t kind) const;
    // Appends each field of the type (255 any) and kind (-1 any) that intersects one of the ranges (or the single
    // range when ranges is nil), each once.
    void GetFieldsInRange(const TCompoundFragment* ranges, const TDocRangeRec* range, TList& list, uint8_t type,
                          int32_t kind) const;
    // A field of one of the types in the header/footer story.
    bool HasFieldsOfTypes(const TFieldTypeSet& types) const;
    // A new field owned by the document, without marks yet.
    TField* CreateField(uint8_t kind, uint8_t type, const std::wstring& text);
    // Takes the field's marks out of the text and frees it; nil and fields of other documents are ignored.
    void RemoveField(TField* field);
    // Visible bookmarks (name, field) in document order, and sorted by name ignoring case.
    const TStringList& GetBookmarkList() const;
    const TStringList& GetSortedBookmarkList() const;
    // The locked-range fields in document order.
    const TList& GetLockedFields() const;
    // Fills the selection field lists (type: also the fields of that type code; 255 none) from the selected
    // ranges, or from the caret without a selection; nothing while they are valid and no type is asked.
    void CollectSelectionFields(uint8_t type);
    const TSelectionFieldLists& GetSelectionFields();
    // Made on first use; a cache of the marks, so lookups on a const document still refresh it.
    mutable std::unique_ptr<TFieldIndexState, TFieldIndexReleaser> FieldIndexData;
    // ==== field index: end

    // ==== field-mark editing: begin
    // The open deletion brackets (editing/FieldMarkEditing.cpp), innermost last; their count is the nesting
    // counter, so the note order is fixed only when the outermost one closes.
    std::vector<TFieldMarkBracket> FieldMarkBrackets;
    // ==== field-mark editing: end

    // ==== dispatcher: begin
    // ---- one command as one undoable operation, and end-of-command processing (editing/ExecuteOperation.cpp,
    //      editing/PostActions.cpp); code: TEditOperation (editing/EditOperationCodes.h)
    void ExecuteOperation(uint8_t code, const TOperationArgs& args);
    void ProcessPostActions();
    // ==== dispatcher: end
    // ==== undo: begin
    // ---- the undo history (editing/undo/UndoHistory.h, which defines UndoHistory()); the methods below forward
    //      to it (editing/undo/UndoHistory.cpp, editing/undo/MarkParDirty.cpp)
    inline TUndoHistory& UndoHistory();
    inline const TUndoHistory& UndoHistory() const;
    // Nil opens an unrecorded level: records executed inside it are freed after performing their change.
    void BeginOperation(TOperation* operation);
    // Appends a performed record to the innermost open operation, or frees it when there is none.
    void AddSubOperation(TSubOperation* record);
    void EndOperation();  // pops the innermost entry; does not commit
    void CommitOperation(TOperation* operation);
    uint32_t GetLastOperationSeq() const;
    uint32_t GetNextOperationSeq() const;
    void Undo(bool process);
    void Redo();
    void UndoAll();
    void RedoAll();
    void ClearUndo();
    void DiscardRedo();
    TPostActions& GetPostActions();
    void MarkParDirty(int32_t parIndex);
    // The TUndoHistory, made on first use (also through a const document); freed before the content, which its
    // operations' records refer to.
    mutable std::unique_ptr<TObject> UndoState;
    // ==== undo: end

    // ==== insert and delete primitives: begin
    // ---- (editing/InsertText.cpp, DeleteText.cpp, DeleteRange.cpp, FixNoteOrder.cpp); call inside an open
    // operation. Flags: TInsertFlags and TDeleteFlags (editing/EditPrimitives.h).
    // Inserts a copy of the fragment; parBreaks must equal the number of paragraph ends (byte 29) in it.
    void InsertContent(const TMemory& fragment, const TDocPosRec& pos, int32_t parBreaks, uint8_t story,
                       int32_t flags);
    // 8-bit text, or UTF-16 code units with the 0x1000 flag.
    void InsertText(const TMemory& buffer, const TDocPosRec& pos, int32_t flags);
    // The ranges of the list (nil: start to end), last first.
    void DeleteText(const TCompoundFragment* ranges, const TDocPosRec& start, const TDocPosRec& end, int32_t flags);
    // One range; false when nothing was deleted.
    bool DeleteRange(const TDocRangeRec& range, int32_t flags);
    // The paragraphs of the note stories in the order of their references.
    void FixNoteOrder();

    int32_t DeletionCount = 0;
    TCompoundFragment* DeletedTableRanges = nullptr;  // while DeleteText runs: the tables it touched; not owned
    // ==== insert and delete primitives: end
    // ==== text commands: begin
    // ---- typing, inserting and replacing text (editing/text/TextCommands.cpp, ReplaceText.cpp); call inside an
    // open operation. Flags: TInsertFlags (editing/EditPrimitives.h).
    // Fits the selection for text that replaces it: one range keeps only a whole cell's text; several ranges, or
    // a note's end inside, give way to the caret at the end of the first range.
    void PrepareTypingSelection();
    // 8-bit text, or UTF-16 code units with the 0x1000 flag, at the caret or over the first selected range.
    void TypeText(const TMemory& text, int32_t flags);
    // A content fragment with parBreaks paragraph ends, at the caret or over the first selected range.
    void InsertTextBuffer(const TMemory& fragment, int32_t parBreaks, int32_t flags);
    void ReplaceRange(const TDocPosRec& start, const TDocPosRec& end, const TMemory& text, int32_t flags);
    void ReplaceWithContent(const TDocPosRec& start, const TDocPosRec& end, const TMemory& fragment,
                            int32_t parBreaks, int32_t flags);
    // Moves the caret off a row-end paragraph to the next paragraph that is not a covered merged cell.
    void LeaveRowEnd();
    // The typing format's language, else that of the character after the selection's (or the caret's) start.
    int32_t GetCurrentLanguage();
    // The special character (or cell end) at the position becomes another kind, recorded.
    void ReplaceSpecialChar(int32_t parIndex, int32_t charIndex, uint8_t kind);
    // ---- reshaping paragraphs (editing/text/ParagraphCommands.cpp)
    // Sorts each run of paragraphs from first to last: a cell's paragraphs, or those between tables; cell and
    // row ends stay in place. Whether any run was sorted.
    bool SortParagraphs(int32_t first, int32_t last, uint8_t descending);
    // Joins each pair of neighbours from first to last that are both not blank (only spaces before the mark);
    // blank paragraphs stay as separators. A single paragraph is refused with a message.
    void JoinParagraphs(int32_t first, int32_t last);
    // Each laid-out paragraph from first to last becomes one paragraph per line.
    void SplitParagraphs(int32_t first, int32_t last);
    // The selected paragraphs (or rows of one table, or the caret's paragraph) move one paragraph up (direction
    // below 0) or down; refused in notes, headers and footers and for several blocks.
    void MoveParagraphs(int32_t direction);
    // Moves the paragraphs first..last before the paragraph target (an index before the move), recorded with the
    // marks of the block lifted, then fixes the note order; a target inside the block moves nothing.
    void MoveParagraphBlock(int32_t first, int32_t last, int32_t target);
    // ---- drag and drop, hidden bookmarks (editing/text/DragDrop.cpp, editing/text/HiddenBookmarks.cpp)
    // Copies (or with flag 0x4000 moves) the source (the list, else start..end) to target; flags: TDragDropFlags
    // (editing/text/TextCommands.h). A move onto the source itself, or of a source holding a note reference, does
    // nothing.
    void DragDropFragment(const TCompoundFragment* source, const TDocPosRec& start, const TDocPosRec& end,
                          const TDocPosRec& target, int32_t flags);
    // Overtype over a multiple selection: the ranges' text goes and a hidden bookmark marks each range's start.
    void SelectionToBookmarks();
    // The selection's ranges (or the caret) become fast-navigation marks held by the dispatcher's slot.
    void SetFastNavMarks(int32_t slot);
    // Ends overtype over a multiple selection (state flag 48) and schedules a repaint; nothing when it is off.
    void DeactivateOvertypeMulSelection();
    // ---- small recorders and the input language (editing/text/TextCommands.cpp, editing/text/InputLanguage.cpp)
    // Appends, unperformed, a record of the selected shapes: undoing the operation selects them again.
    void RecordSelectedShapes();
    // The language and the font (the family of font in the language's character set) for typed or pasted text;
    // both are left as they are under state flag 47.
    void GetInputLanguageAndFont(int32_t font, int32_t& language, int32_t& languageFont);
    // ==== text commands: end
    // ==== paste: begin
    // ---- (editing/paste/Paste.cpp); call inside an open operation (code 14 opens one).
    void Paste(const struct TPasteData& data);
    // ==== paste: end

    // ==== formatting commands: begin
    // ---- (editing/format/FormatCommands.cpp and the files named below); a target is the list when given and not
    // empty, else the range, else the caret; call inside an open operation.
    // Page settings of the range's sections; only the defined fields of params change, limited to the page
    // (editing/format/PageParamsCommand.cpp).
    void ChangePageParams(const TPageParamsRec& params, const TDocRangeRec& range);
    // The defined properties of format, per paragraph where they differ; one-sided indents keep a hanging
    // paragraph's first line where it was.
    void ApplyParFormat(const TCompoundFragment* list, const TDocRangeRec* range, const TParFormatRec& format);
    // The defined properties of format over the target; a bare caret changes CurCharFormat (or, with "Format
    // without selection", the word at the caret). options bit 0: the post actions' selection is cleared.
    void ApplyCharFormat(const TCompoundFragment* list, const TDocRangeRec* range, const TCharFormatRec& format,
                         uint8_t options);
    // The style's character (kind 1) or paragraph (kind 0) format again over the target
    // (editing/format/ResetToStyle.cpp).
    void ResetToStyle(const TCompoundFragment* list, const TDocRangeRec* range, uint8_t kind);
    // The default tab width and a tab set for the selection or the caret's paragraph (editing/format/TabsCommand.cpp).
    void FormatTabs(int32_t defaultTab, int32_t tabSet);
    // Steps a character property (size by the standard sizes, spacing, offset, ...) over the target
    // (editing/format/FontStepping.cpp).
    void GrowShrinkFont(const TCompoundFragment* list, const TDocRangeRec* range, int prop, int32_t step);
    // The format brush's picked formats (editing/format/FormatBrush.h) over the selection or the caret's paragraph.
    void ApplyFormatBrush();  // editing/format/FormatBrush.cpp
    // The snapshot's row images become the rows' data, recorded as the words that differ
    // (editing/format/FormatRows.cpp).
    void FormatRows(const TRowSnapshot& snapshot);
    // Whether the page count dropped (editing/format/ShrinkPageCount.cpp).
    bool ShrinkPageCount();
    // Steps indents, spacing or list levels of the target's paragraphs, kind 0-7 (editing/format/NudgeParagraphs.cpp).
    void NudgeParagraphs(const TCompoundFragment* list, const TDocRangeRec* range, uint8_t kind, int32_t step);
    // ==== formatting commands: end

    // ==== style commands: begin
    // ---- (editing/format/StyleCommands.cpp, editing/format/StyleUpdate.cpp); call inside an open operation.
    // The style over the target's paragraphs; with applyFormats also its formats, keeping direct character
    // formatting where the style leaves a property open. charFormat and parFormat, when given, replace the
    // style's complete formats.
    void ApplyStyle(const TCompoundFragment* list, const TDocRangeRec* range, int32_t styleIndex, bool applyFormats,
                    const TCharFormatRec* charFormat, const TParFormatRec* parFormat);
    // Installs what info describes (new list definitions, a new style list, a style to apply); owns info.
    void ApplyStyleListChange(const TCompoundFragment* list, const TDocRangeRec* range,
                              TFormatStyleListInfo* info);
    // Redefines the style (-1: the typing paragraph format's) from the formatting at the caret.
    void UpdateStyleFromSelection(int32_t styleIndex);
    // ==== style commands: end

    // ==== document properties: begin
    // The user properties of props replace the document's, recorded; the automatic part stays
    // (editing/DocPropsCommand.cpp).
    void ChangeDocProps(const TDocProps& props);
    // ==== document properties: end
    // ==== field commands: begin
    // ---- hyperlink history, bookmark jumps, index entries and drop caps (editing/fields/)
    std::vector<uint32_t> HyperlinkHistory;  // handles of the hyperlinks followed, oldest first
    int32_t HyperlinkHistoryIndex = -1;      // the current entry; -1 = empty
    uint32_t LastBookmarkJumped = 0;         // handle of the bookmark jumped to last
    TList IndexEntries;                      // of TField, not owned: the XE fields, valid under state flag 98
    // A drop cap taken off while a range replacement runs, to be made again afterwards.
    struct TDropCapSuspension {
        bool Active = false;
        int32_t ParIndex = 0, Length = 0;
        TDropCapRecord Params;
        TCharFormatRec Format{};
    } SuspendedDropCap;
    // Set only while field results are computed: the page being laid out (1-based) and the section.
    int32_t FieldUpdatePage = 0;
    TSection* FieldUpdateSection = nullptr;
    // Each section's page count as the automatic field update stored it (section handle, pages).
    std::vector<std::pair<uint32_t, int32_t>> SectionPageCounts;
    // ==== field commands: end
    // ==== open and save frames: begin
    // ---- (formats/DocOpen.cpp, formats/DocSave.cpp; the options records in formats/DocOpen.h, formats/DocSave.h)
    // Reads the document from a file or a memory block; false when nothing was read.
    bool Open(struct TDocOpeningOptions& options);
    // 0 written, 2 failed or cancelled (the user already told).
    uint8_t Save(const struct TDocSavingOptions& options);
    // Closes FileHandle (DocCreate.cpp; the destructor calls it).
    void CloseFile();
    void* FileHandle = nullptr;  // the document's file, held with share mode read after a load; nil = none
    // The writing target: kind (0 characters without spaces, 1 with spaces, 2 words), the target value and the
    // count progress is measured from.
    int32_t WritingTargetKind = 0, WritingTargetValue = 0, WritingTargetBase = 0;
    // ==== open and save frames: end

    // ---- fields of the record; other parts of the engine own most of them.
    std::string HeldFileName;
    void* HeldFileHandle = nullptr;  // closed, and HeldFileName deleted, by the destructor with sfHoldsFile
    uint8_t Modified = 0;
    TPar* LineNumberPar = nullptr;  // owned auxiliary paragraph for line numbers
    int32_t SerialNumber = 0;       // 1 + the documents created before it in this process
    TList Pars;                     // of TPar, owned; main text, footnotes, endnotes, headers and footers
    TList TableRows;                // of TTableRow, owned
    // ==== table queries and cache: begin
    // Tables looked up since the cache was last cleared, newest last; valid for ChangeCounter == TableCacheStamp.
    mutable std::vector<TTableCacheEntry> TableCache;
    mutable int32_t TableCacheStamp = 0;
    // ==== table queries and cache: end
    TList Shapes;                   // owned, freed by the shape code's rules
    int32_t StoryParCounts[kStoryCount] = {0, 0, 0, 0};  // invariant: their sum == Pars.Count()
    // The layout engine's TDocView: made by layout on first use (also through a const document), freed before
    // the paragraphs, since its pages' boxes list their lines.
    mutable std::unique_ptr<TDocViewState> ViewState;
    uint8_t PrintPreview = 0, ViewMode = vmPageLayout, Spotlight = 0;
    std::string FileName;
    int32_t FormatId = ffRtf;
    int32_t TextEncoding = 1;  // for saving as plain text
    uint8_t LineBreaks = 0;
    uint8_t ZoomMode = 0;
    TDocForm* Form = nullptr;  // nil for a headless document
    TDocProps DocProps;
    int32_t ZoomX = 100, PixelsPerInchY = 96, PixelsPerInchX = 96;
    TCharFormatRec DocDefaultCharFormat;  // the document's default character format
    THyphenationOptions Hyphenation;  // ==== hyphenation options (line breaking)
    TDocPosRec CaretPos{};
    // The selection and its companions, from the range-list pool, owned.
    TCompoundFragment* Selection = nullptr;
    TCompoundFragment* PrevSelection = nullptr;
    TCompoundFragment* LockedRanges = nullptr;
    TCompoundFragment* AltSelection = nullptr;
    TCompoundFragment* SelectionBase = nullptr;
    TList SelectionShapes, SelectedShapes, SelectedAnchoredShapes;
    TObject* ActiveShape = nullptr;
    TParFormatRec CurParFormat;
    TCharFormatRec CurCharFormat;
    TDocPosRec SelAnchor{};
    TDocRangeRec SpotlightRange{};
    uint8_t StateFlags[256] = {};  // invariant: each 0 or 1
    // [0] for the outermost command, [1] while commands are nested; the undo machinery picks the current one.
    TPostActions* PostActions[2] = {nullptr, nullptr};
    int32_t DefaultTab = 720;  // twips
    TList Sections;            // of TSection, owned, in document order
    TList SectionIndex;        // the sections sorted by first paragraph
    TCharFormatRec FootnoteRefFormat;
    TCharFormatRec EndnoteRefFormat;
    TList Fields;              // every TField of the document, owned
    TList FieldIndex;          // the fields by position, rebuilt when stale
    TList AutoLists;           // of TAutoList, owned
    double CreatedAt = 0;      // TDateTime
    TField* EditedHeaderFooter = nullptr;  // the header or footer edited in place, or nil
    int32_t EditedHeaderFooterPage = 0;
    TDocPosRec SavedCaretPos{};
    // ==== document values the file formats carry: begin
    int32_t DefaultLanguage = kUndefined;  // \deflang; kUndefined: the program's
    int32_t DefaultLanguage2 = 0;          // the second default-language value
    uint8_t DefaultWidowControl = 0;       // new paragraphs start with widow control
    uint8_t SelectedShapesOnly = 0;  // the file holds only selected shapes
    uint8_t TableSelKind = 0;        // the kind of table selection the file was written from
    // ==== document values the file formats carry: end
    // ==== encrypted documents: begin
    std::string Password;  // protected with the session key (TEncryptionManager::ProtectString); empty: none
    // ==== encrypted documents: end
    // ==== table structure commands: begin
    // Where the document window's table marker puts a new row or column (editing/tables/).
    struct TTableInsertMarker {
        uint8_t Kind = 0;                // 1 a row, 2 a column
        int32_t TablePar = 0;            // the table's first paragraph
        TTableRow* SourceRow = nullptr;  // whose format a new row copies
        TTableRow* NextRow = nullptr;    // the new row goes before it; nil: after the table's last row
        int32_t X = 0;                   // twips: the boundary a new column goes at
    };
    TTableInsertMarker TableInsertMarker;
    // Tab over a covered cell: the merge start it reached and the covered cell it came from (-1: none).
    int32_t MergeJumpStart = -1, MergeJumpCovered = -1;
    // ==== table structure commands: end

private:
    void FreeContent();

    uint16_t* FlagStack = nullptr;  // entries: flag id in the low 8 bits, old value in bit 15
    int32_t FlagStackCapacity = 0;  // bytes
    int32_t FlagStackUsed = 0;      // bytes; invariant: <= FlagStackCapacity
};

// The document most recently marked as being changed, and the number of changes in progress (all documents).
TDoc* ChangingDoc();
int ChangeCount();
// The number of documents created so far in this process.
int32_t DocCounter();

// Sets a state flag for the length of a scope and restores it afterwards.
class TStateFlagScope {
public:
    TStateFlagScope(TDoc& doc, uint8_t id, bool on) : doc_(doc) {
        if (on)
            doc.PushStateFlagOn(id);
        else
            doc.PushStateFlagOff(id);
    }
    ~TStateFlagScope() { doc_.PopStateFlag(); }
    TStateFlagScope(const TStateFlagScope&) = delete;
    TStateFlagScope& operator=(const TStateFlagScope&) = delete;

private:
    TDoc& doc_;
};

// Brackets a change of a document: BeginChange now, EndChange on every exit path.
class TDocChangeScope {
public:
    explicit TDocChangeScope(TDoc& doc) : doc_(doc) { doc.BeginChange(); }
    ~TDocChangeScope() { doc_.EndChange(); }
    TDocChangeScope(const TDocChangeScope&) = delete;
    TDocChangeScope& operator=(const TDocChangeScope&) = delete;

private:
    TDoc& doc_;
};

// ==== statistics: begin
// Brackets work that changes only the layout, as TDocChangeScope does, but keeps the change stamps: paginating
// does not make word frequencies be collected again.
class TDocLayoutChangeScope {
public:
    explicit TDocLayoutChangeScope(TDoc& doc) : doc_(doc) { doc.BeginLayoutChange(); }
    ~TDocLayoutChangeScope() { doc_.EndChange(); }
    TDocLayoutChangeScope(const TDocLayoutChangeScope&) = delete;
    TDocLayoutChangeScope& operator=(const TDocLayoutChangeScope&) = delete;

private:
    TDoc& doc_;
};
// ==== statistics: end

// The title (or file name) a document's first sentence gives: trailing "!", "." and "?" dropped, cleaned;
// the default name when nothing remains; for a file name at most 100 characters, with the default name's
// extension. The sentence itself comes from the word and sentence scanner (TDoc::GetTitleFromText).
std::string TitleFromSentence(std::string sentence, const std::string& defaultName, bool forTitle);
// Replaces characters below 32 (and, unless for a title, the characters unsafe in file names) by spaces and
// trims spaces at both ends.
void CleanTitleText(std::string& text, bool forTitle);
// True when a class byte in [first, end) is a special character or object (below 32, not a Unicode character).
bool ParRunHasSpecialChars(const TPar& par, int32_t first, int32_t end);
// Orders index-entry texts segment by segment (segments end at ":"), ignoring case first.
int CompareIndexEntryTexts(const std::wstring& a, const std::wstring& b);
