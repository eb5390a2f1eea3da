// One open document: the paragraphs of its four stories in one list, its sections, tables, fields and lists,
// its state flags and the view state that other parts of the engine keep in it.
#pragma once
#include <cstdint>
#include <string>

#include "document/DocPos.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "foundation/Memory.h"
#include "foundation/Units.h"

class TAutoList;
class TDocForm;
class TField;
class TPar;
class TSection;
class TTableRow;

// The stories, in the order their paragraphs follow one another in TDoc::Pars.
enum TStory : uint8_t {
    stMain = 0,
    stFootnotes = 1,
    stEndnotes = 2,
    stHeadersFooters = 3,
    stMixed = 255,  // a question that spans several stories
};
constexpr int kStoryCount = 4;

// State flag ids (0 to 255) whose meaning the document model settles.
enum TDocStateFlag : uint8_t {
    sfConstructing = 0,
    sfNoInactiveLayer = 3,      // no dimming of headers and footers
    sfScrollStoreOnly = 13,     // ScrollTo only stores the position; a repaint does not update the window
    sfNoSelectionRepaint = 17,
    sfKeepSelectedShapes = 18,
    sfNoScrollClamp = 19,
    sfNoView = 21,              // a zoom change only stores zoom and resolutions
    sfScrollToPageTop = 22,     // after the next zoom change
    sfKeepScrollOnZoom = 23,
    sfSectionIndexStale = 29,
    sfSectionFormatsStale = 30,
    sfTypingFormatChanged = 35,
    sfCharFormatPinned = 36,
    sfNoCaretScroll = 39,
    sfNeverSaved = 50,          // a new document: needs saving, never taken for a template
    sfHeadless = 65,
    sfHasWindow = 67,
    sfNoWrap = 69,              // lines are measured without wrapping (drop caps)
    sfHoldsFile = 73,           // HeldFileName is open; the destructor closes and deletes it
    sfIgnoreFieldBounds = 90,
    sfUpdatingHeaderFooter = 93,
    sfNoRepaint = 122,
    sfKeepFindInSelection = 129,
    sfFreeWindowOnClose = 130,
    sfTypeParEndFormat = 131,
    sfMarginParSelection = 132,
    sfKeepMarginSelection = 133,
    sfKeepNavigationItems = 140,
    sfRowsNotCells = 147,
    sfTempViewMode = 157,
    sfAltSelection = 160,
    sfCentreSpotlight = 162,
    sfHasFloatingShapes = 172,       // cached answer
    sfFloatingShapesKnown = 173,     // the cached answer in 172 is valid
};

// View modes (TDoc::ViewMode).
enum : uint8_t { vmPageLayout = 0, vmNormal = 1, vmWeb = 2 };

// File formats (TDoc::FormatId).
enum : int32_t {
    ffRtf = 0, ffWord = 1, ffWordXml = 2, ffOpenDocument = 3, ffEncrypted = 4, ffWrite = 5, ffPlainText = 6,
};

struct TDocInfo {
    std::wstring Author;
    std::wstring LastAuthor;
    double CreatedAt = 0;  // TDateTime
    double RevisedAt = 0;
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
    // The document keeps no table cache yet; the call is kept for the editing code.
    void ClearTableCache() {}

    // ---- fields of the record; other parts of the engine own most of them.
    int32_t SavedZoom = 100;
    uint8_t SavedZoomMode = 0;
    int32_t PreviewScrollX = 0, PreviewScrollY = 0;
    std::string HeldFileName;
    void* HeldFileHandle = nullptr;  // closed, and HeldFileName deleted, by the destructor with sfHoldsFile
    uint8_t Modified = 0;
    uint8_t TempViewMode = 0;
    int32_t TempScrollX = 0, TempScrollY = 0;
    TPar* LineNumberPar = nullptr;  // owned auxiliary paragraph for line numbers
    int32_t SerialNumber = 0;       // 1 + the documents created before it in this process
    TList Pars;                     // of TPar, owned; main text, footnotes, endnotes, headers and footers
    TList TableRows;                // of TTableRow, owned
    TList Shapes;                   // owned, freed by the shape code's rules
    TMemory CharFormats;            // the interned character-format table (TCharFormatRec records)
    int32_t StoryParCounts[kStoryCount] = {0, 0, 0, 0};  // invariant: their sum == Pars.Count()
    TList Pages;                    // laid-out pages, owned by layout
    uint8_t PreviewSavedViewMode = 0, PrintPreview = 0, ViewMode = vmPageLayout, Spotlight = 0;
    std::string FileName;
    int32_t FormatId = ffRtf;
    int32_t TextEncoding = 1;  // for saving as plain text
    uint8_t LineBreaks = 0;
    uint8_t ZoomMode = 0;
    TDocForm* Form = nullptr;  // nil for a headless document
    TDocInfo DocInfo;
    int32_t ZoomX = 100, PixelsPerInchY = 96, PixelsPerInchX = 96;
    TCharFormatRec DocDefaultCharFormat;  // the document's default character format
    uint8_t AutoHyphenate = 1;
    int32_t HyphenationZone = 360;  // twips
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

// The title (or file name) a document's first sentence gives: trailing "!", "." and "?" dropped, cleaned;
// the default name when nothing remains; for a file name at most 100 characters, with the default name's
// extension. The sentence itself comes from the word and sentence scanner (TDoc::GetTitleFromText).
std::string TitleFromSentence(std::string sentence, const std::string& defaultName, bool forTitle);
// Replaces characters below 32 (and, unless for a title, the characters unsafe in file names) by spaces and
// trims spaces at both ends.
void CleanTitleText(std::string& text, bool forTitle);
// Orders index-entry texts segment by segment (segments end at ":"), ignoring case first.
int CompareIndexEntryTexts(const std::wstring& a, const std::wstring& b);
