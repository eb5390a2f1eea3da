// The reveal-formatting pane's report: the formatting, styles, languages, objects and fields of a scope of
// the document, or the texts of the two-step formatting comparison, as hyperlink-box markup. Link objects
// are indexes into the report's own fragment and range tables, which the pane keeps for its link actions.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "document/DocPos.h"

class TDoc;
class TShape;
struct TCharFormatRec;
struct TParFormatRec;

enum TRevealCategory : int32_t {
    rvFont = 0,
    rvParagraph = 1,
    rvStyles = 2,
    rvLanguage = 3,
    rvObjects = 4,
    rvFields = 5,        // inside the objects
    rvUnusedStyles = 6,  // inside the styles
    rvBrokenLinks = 7,   // inside the objects
};

// Whose formatting the sentences speak of.
enum TRevealScope : int32_t { rvsDocument = 0, rvsHeader = 1, rvsFooter = 2, rvsSelection = 3, rvsCaret = 4 };

// The comparison's steps (kept per document).
enum TCompareState : int32_t { cmpNone = 0, cmpFirst = 1, cmpSecond = 2, cmpShowing = 3 };

enum TRevealLink : int32_t {
    rlDirectOnly = 50,
    rlCaretStyle = 60,
    rlUnusedStyle = 61,
    rlFontBlockStyle = 62,
    rlParBlockStyle = 63,
    rlDeleteStyle = 65,
    rlDeleteUnusedStyles = 66,
    rlStyleGroup = 70,
    rlStylePiece = 71,
    rlFragment = 200,
    rlObjectKind = 1000,  // + kind
    rlFieldType = 3000,   // + field type
    rlFloatingPictures = 4100,
    rlFloatingPicture = 4101,
    rlScopeFont = 4900,
    rlGroupFont = 5000,
    rlBlockFont = 5100,
    rlScopeParagraph = 6250,
    rlGroupParagraph = 6350,
    rlBlockParagraph = 6400,
    // The icons of a direct-formatting group (a selection, direct formatting only): back to the style's
    // formatting, or into the style's own.
    rlRemoveGroupFont = 6000,
    rlRemoveGroupParagraph = 6100,
    rlGroupFontIntoStyle = 6200,
    rlGroupParagraphIntoStyle = 6220,
    rlExpandGroup = 7000,
    rlCollapseGroup = 7001,
    rlPiece = 8000,
    rlPieceFont = 9000,
    rlPieceParagraph = 10100,
    rlRemovePieceFont = 10000,
    rlRemovePieceParagraph = 10200,
    rlStyleParagraphs = 10500,
    rlScopeLanguage = 11000,
    rlGroupLanguage = 12000,
    rlPieceLanguage = 13000,
    rlCompareOK = 20000,
    rlCompareCancel = 20001,
    rlCompareApply = 20005,
};

struct TRevealInput {
    int32_t scope = rvsCaret;       // TRevealScope
    uint8_t expanded = 255;        // "RevealCategories": bit n = category n open
    bool directOnly = true;        // only formatting that differs from the paragraph styles
    bool wholeDocument = true;     // the scope option
    int32_t compareState = cmpNone;
    const std::vector<std::wstring>* expandedTags = nullptr;  // the document's open groups
    // The two recorded selections of a comparison (states 2 and 3).
    const std::vector<TDocRangeRec>* first = nullptr;
    const std::vector<TDocRangeRec>* second = nullptr;
    // Colours of the markup: the pane's background, the alternate block background, the warning text.
    uint32_t panelColor = 0xF0F0F0;
    uint32_t dimmedPanelColor = 0xE4E4E4;
    uint32_t warningColor = 0x0000C0;
};

// One property value of a direct-formatting group; extra: the first-line indent of a left indent, the kind of
// a line spacing.
struct TRevealProperty {
    int32_t property = 0;
    int32_t value = 0;
    int32_t extra = 0;
};

// What a direct-formatting group's icons act on: the values its ranges hold apart from their style.
struct TRevealDirectGroup {
    bool paragraph = false;
    std::vector<TRevealProperty> properties;
};

struct TRevealReport {
    std::wstring text;
    std::vector<std::vector<TDocRangeRec>> fragments;  // link objects of 200, 5000, 6350, 70, 10500, 12000
    std::vector<TDocRangeRec> ranges;                  // link objects of 8000, 9000, 10100, 13000, 71
    std::vector<int32_t> rangeGroups;                  // invariant: one per range, its group's fragment or -1
    std::map<int32_t, TRevealDirectGroup> directGroups;  // by fragment: the groups of 6000 to 6220 and 10000
    std::vector<int32_t> unusedStyles;                 // the styles "Delete all unused styles" deletes
    std::map<int32_t, std::vector<TDocRangeRec>> codeRanges;  // by link id: an object kind's or a field type's
    std::vector<TShape*> shapes;                       // the floating pictures; link objects of 4100
};

// The scope index of the document's state: whole document (0, or 1 and 2 while a header or footer is edited),
// else 3 with a selection and 4 at the caret.
int32_t RevealScopeKind(TDoc& doc, bool wholeDocument);
TRevealReport BuildRevealReport(TDoc& doc, const TRevealInput& input);
// The formats a compared fragment shares, as the comparison sees and copies them: without its character style
// and language, its list and list level, and its table and collapsed state, which are not formatting one
// fragment could take from another.
void ComparedFormats(TDoc& doc, const std::vector<TDocRangeRec>& ranges, TCharFormatRec& chars, TParFormatRec& pars);
