// The clipboard HTML reader's working state (one per read), the element state of the conversion walk, and the
// steps the walk hands to the table and picture code.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formats/CodePageRuns.h"
#include "foundation/FormatRec.h"

class TAutoList;
class TDoc;
class TField;
class TTableRow;
class TXML;
struct TTableCell;
struct TDocOpenContext;

// Tag codes: the positions in the tag-name table; names not in it get codes from kHtmlFirstNewTag on.
enum THtmlTag : int32_t {
    htA = 0, htB = 9, htBig = 14, htBody = 16, htBr = 17, htCode = 23, htEm = 37, htFont = 42, htH1 = 47,
    htH9 = 55, htHead = 56, htHr = 58, htHtml = 59, htI = 60, htImg = 62, htLi = 68, htOl = 79, htP = 83,
    htPre = 86, htQ = 88, htScript = 94, htSmall = 97, htStrong = 101, htStyle = 102, htSub = 103, htSup = 105,
    htTable = 107, htTd = 109, htTh = 113, htTr = 117, htU = 120, htUl = 121,
};
constexpr int32_t kHtmlTagCount = 125;
constexpr int32_t kHtmlFirstNewTag = kHtmlTagCount;
constexpr int32_t kHtmlRootTag = static_cast<int32_t>(0x80000000u);
constexpr int32_t kHtmlTextTag = -1;
// Elements nest at most this deep in the tree; deeper start tags add no level and their text stays.
constexpr int kHtmlMaxDepth = 512;

// CSS property codes: the positions in the property-name table.
enum THtmlCssProp : int32_t {
    cssBackground = 0, cssBackgroundColor, cssBorder, cssBorderBottom, cssBorderBottomColor, cssBorderBottomStyle,
    cssBorderBottomWidth, cssBorderColor, cssBorderLeft, cssBorderLeftColor, cssBorderLeftStyle, cssBorderLeftWidth,
    cssBorderRight, cssBorderRightColor, cssBorderRightStyle, cssBorderRightWidth, cssBorderStyle, cssBorderTop,
    cssBorderTopColor, cssBorderTopStyle, cssBorderTopWidth, cssBorderWidth, cssColor, cssFloat, cssFont,
    cssFontFamily, cssFontSize, cssFontStyle, cssFontVariant, cssFontWeight, cssHeight, cssLineHeight, cssListStyle,
    cssListStyleType, cssMargin, cssMarginBottom, cssMarginLeft, cssMarginRight, cssMarginTop, cssPadding,
    cssPaddingBottom, cssPaddingLeft, cssPaddingRight, cssPaddingTop, cssQuotes, cssTextAlign, cssTextDecoration,
    cssTextDecorationColor, cssTextDecorationLine, cssTextDecorationStyle, cssTextIndent, cssTextTransform,
    cssVerticalAlign, cssWidth,
    kHtmlCssPropCount
};

// A parsed CSS length. Unit: 0 "%", 1 "cm", 2 "em", 3 "in", 4 "mm", 5 "pc", 6 "pt", 7 "px" (also none),
// 8 "rem", 255 any other.
struct TCssLength {
    bool Valid = false;
    uint8_t Unit = 7;
    long double Number = 0;
    std::string UnitText;
    int32_t Twips = static_cast<int32_t>(0x80000000u);  // none for "%" and unknown units
};
enum : uint8_t { cuPercent = 0, cuCm, cuEm, cuIn, cuMm, cuPc, cuPt, cuPx, cuRem, cuOther = 255 };

// Element-state flags.
enum : uint32_t {
    hfBlock = 1,      // a block-set element that has a parent
    hfPlainBlock = 2,  // a structural element in the wrong place, converted as an ordinary block
    hfLineBreak = 4,   // a line break was put in instead of a new paragraph
    hfTakesPart = 8,   // ol/ul/li/table/tr/td/th taking part in list or table building
};

// One element while the walk converts it.
struct THtmlElemState {
    TXML* Elem = nullptr;
    int32_t Tag = 0;
    uint32_t Flags = 0;
    TCharFormatRec Format{};
    uint32_t Background = 0xFF000000u;
    std::vector<std::wstring> Quotes;
    bool InQuote = false;
    std::wstring QuoteText;
    TAutoList* SavedList = nullptr;
    TField* LinkField = nullptr;
    int32_t LinkPar = -1, LinkChar = -1;  // where the link's text starts
    const void* LinkParObj = nullptr;
    int32_t QuoteIndex = 0;
    int32_t TableWidth = -100;  // twips when positive, minus a percentage otherwise
    int32_t ParCountAtChildren = 0, CharCountAtChildren = 0;
    int32_t FirstDecl = 0, LastDecl = -1;  // the element's own declarations on the stack
    int32_t Child = 0;                     // the next child the walk converts
    size_t Entry = ~size_t{0};             // the node's entry in the state's node table
    // What the declarations on the stack gave before the element's own adjustments: a child whose own
    // declarations follow the element's starts from it instead of applying the whole stack again. Inheritable
    // is false when a declaration on the stack acts beyond the format (line heights on the paragraph, the font
    // shorthand, quotes), which a child must apply again.
    TCharFormatRec StackFormat{};
    int64_t StackSize = 0;
    uint32_t StackBackground = 0;
    bool StackInheritable = false;
};

struct THtmlDecl {
    int32_t Prop = 0;
    std::wstring Value;  // as written, trimmed at the end
    std::wstring Lower;  // lower-cased, as most properties read it
};

// Table state the table code keeps between its steps; it owns and frees it (Release step).
struct THtmlTableScratch;

// What the reader keeps beside each node of the tree: its parent link, its depth in the child lists (elements;
// the root 0) and, while the walk converts it, its own declarations. The entries lie in the order the nodes were
// made, which is the order the walks visit them; an open-addressing index keyed by the node, grown at half load,
// finds them. An entry's reference holds until the next new entry.
struct THtmlNodeInfo {
    const TXML* Key = nullptr;
    TXML* Parent = nullptr;
    int32_t Depth = 0;
    int32_t FirstDecl = 1, LastDecl = 0;  // none
    uint32_t TextAt = 0, TextLength = 0;  // a text node's span of the state's Texts
};
class THtmlNodeTable {
public:
    // The node's entry, made when it has none.
    THtmlNodeInfo& Get(const TXML* key);
    // Nil when the node has no entry.
    const THtmlNodeInfo* Find(const TXML* key) const;
    void Reserve(size_t nodes);
    // The index of the node's entry, or kNone. A walk that visits the nodes in the order they were made (the
    // tokeniser appends each node after every node before it) passes the index after the last entry it found:
    // the entry there is tried before the index is searched.
    static constexpr size_t kNone = ~size_t{0};
    size_t IndexOf(const TXML* key, size_t& hint) const;
    THtmlNodeInfo& At(size_t index) { return infos_[index]; }
    size_t Count() const { return infos_.size(); }

private:
    struct TSlot {
        const TXML* Key = nullptr;
        uint32_t Index = 0;
    };
    size_t SlotOf(const TXML* key) const;
    std::vector<TSlot> slots_;
    std::vector<THtmlNodeInfo> infos_;
};

struct THtmlReadState {
    explicit THtmlReadState(TDocOpenContext& ctx);
    ~THtmlReadState();
    THtmlReadState(const THtmlReadState&) = delete;
    THtmlReadState& operator=(const THtmlReadState&) = delete;

    TDocOpenContext& Ctx;
    TDoc& Doc;

    // ---- tree
    TXML* Root = nullptr;
    TXML* Current = nullptr;
    // Parent links kept apart from child lists: an implied end tag moves the link, not the child.
    THtmlNodeTable Nodes;
    TXML* ParentOf(const TXML* e) const;
    int32_t CountAncestors(const TXML* e, int32_t tag) const;
    // The nearest element from e up the parent links whose tag is in [first, last]; nil when none.
    TXML* NearestAncestorOrSelf(TXML* e, int32_t first, int32_t last) const;
    // The text of every text node, one span after another: a page's text is one block, not a string per node
    // that would leave the heap in thousands of small holes between the document's paragraphs when the read
    // ends. The whitespace pass only ever shortens a span.
    std::wstring Texts;
    // A text node's span; an element's own text (an img's NUL).
    std::wstring_view TextOf(const TXML* node) const;
    // The same for a walk in the order the nodes were made (THtmlNodeTable::IndexOf).
    std::wstring_view TextOf(const TXML* node, size_t& hint) const;
    // The known tags the tokeniser made elements of, so that a walk up the parent links looking for a tag the
    // page never uses is skipped; empty (every tag may be there) until a tokeniser fills it.
    std::vector<bool> TagsMade;
    void NoteTag(int32_t tag);
    bool MayHold(int32_t tag) const;

    // ---- style sheets and the declaration stack
    std::vector<std::string> RuleSelectors;
    std::vector<std::wstring> RuleBlocks;
    // Each rule's selectors that can match (trimmed, without spaces), last to first, split once.
    std::vector<std::vector<std::string>> RuleMatchers;
    std::vector<THtmlDecl> Decls;  // entries from DeclCount on are stale
    int32_t DeclCount = 0;
    void PushDeclaration(int32_t prop, const std::wstring& value);

    // ---- conversion
    TCharFormatRec BaseFormat{};
    int32_t AvailWidth = 12240, AvailHeight = 15840;
    TAutoList* CurList = nullptr;
    int32_t ListDepth = 0;
    TTableRow* CurRow = nullptr;
    // The cell being built in CurRow, which the style computation gives shading, borders and alignment; the
    // table code sets it at a cell's start and clears it at its end.
    TTableCell* CurCell = nullptr;
    std::vector<TTableRow*> TableRows;
    std::vector<int32_t> ColWidths;
    THtmlTableScratch* Tables = nullptr;
    int32_t Margins[4] = {}, Paddings[4] = {};  // left, top, right, bottom
    bool LastWasBlock = false;
    bool Result = true;
    TCodePageRuns CodePageScratch;
    struct {
        int32_t Face = kUndefined;
        uint32_t CodePage = 0;
        int32_t Font = -1;
    } CharsetFont;  // the last face asked for in a code page's character set, most text being one kind
    std::unordered_set<std::wstring> BookmarkNames;  // added by this read, lower-cased
    // What the current paragraph's records have set so far, so that a run writes only what changes.
    TCharFormatRec Written{};
    const void* WrittenPar = nullptr;
};

// Ends CurPar (a paragraph end unless it ends in a cell or row end) and starts a new paragraph.
void HtmlNewParagraph(THtmlReadState& s);
// Writes the element's defined character properties in front of what follows.
void HtmlFlushCharFormat(THtmlReadState& s, THtmlElemState& e);
void HtmlAppendText(THtmlReadState& s, THtmlElemState& e, std::wstring_view text);
// Parses a length against the element's current size (em) and the base size (rem).
TCssLength HtmlParseLength(const THtmlReadState& s, const std::wstring& text, const THtmlElemState* e);
// False leaves color unchanged. The text is lower-case.
bool HtmlParseColor(const std::wstring& text, uint32_t& color);
std::vector<std::wstring> HtmlSplitCssWords(const std::wstring& text);

// The steps the walk hands to the table and picture code; a nil step: tables are plain blocks, and img and hr
// convert nothing. Installed at start-up by the code that builds tables and pictures.
struct THtmlObjectSteps {
    void (*StartTable)(THtmlReadState&, THtmlElemState&) = nullptr;
    void (*StartRow)(THtmlReadState&, THtmlElemState&) = nullptr;
    void (*StartCell)(THtmlReadState&, THtmlElemState&) = nullptr;
    void (*CellSpan)(THtmlReadState&, THtmlElemState&, bool rowSpan, const std::wstring& value) = nullptr;
    void (*Widths)(THtmlReadState&, THtmlElemState&) = nullptr;  // table, td or th after the style computation
    void (*EndCell)(THtmlReadState&, THtmlElemState&) = nullptr;
    void (*EndRow)(THtmlReadState&, THtmlElemState&) = nullptr;
    void (*EndTable)(THtmlReadState&, THtmlElemState&) = nullptr;
    void (*Release)(THtmlReadState&) = nullptr;  // at the end of the read: frees Tables
    void (*HorizontalRule)(THtmlReadState&, THtmlElemState&) = nullptr;
    void (*Picture)(THtmlReadState&, THtmlElemState&) = nullptr;
};
THtmlObjectSteps& HtmlObjectSteps();
