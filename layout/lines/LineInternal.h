// Private declarations shared by the line-breaking files: the process-wide measuring state, the conversions
// between document units and twips, and the builder of one line (its topic files: LineBuild.cpp, LineTabs.cpp,
// LineObjects.cpp, LineHyphenation.cpp, ShapeBands.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "document/paragraphs/Line.h"
#include "foundation/FormatRec.h"

class TDoc;
class TField;
class TKerningPairs;
class TPar;
class TSharedFont;
struct TBandContext;

namespace line_internal {

// ---- units. A position x in twips, and a length in twips as document units; both follow the document's
// display-width mode (nil document: 1/16 pixel at 100 %).
int32_t DocUnitsToTwips(const TDoc* doc, int32_t x);
int32_t TwipsToDocUnits(const TDoc* doc, int32_t t);
// A pixel length at the set zoom as document units.
int32_t PixelsToUnits(const TDoc* doc, int32_t pixels);

// Class bytes that line breaking treats alike.
inline bool IsSpaceClass(uint8_t c) {
    return c == 9 || c == 11 || c == 18 || c == 19 || c == 20 || c == 32;
}
// Characters after which a line may break: tab, em and en dash, optional hyphen, the special spaces, space, "-".
inline bool IsBreakAfterClass(uint8_t c) {
    return c == 9 || c == 13 || c == 14 || c == 15 || c == 18 || c == 19 || c == 20 || c == 32 || c == 45;
}
inline bool IsPropOn(int32_t v) {
    return v != 0 && v != static_cast<int32_t>(0x80000000u);
}

// ---- shared with the line painter (LinePaint*.cpp), so that text is drawn as it was measured
// A font whose 8-bit characters are measured (and drawn) as UTF-16 in codePage (LineBuild.cpp).
bool IsWideFont(int32_t fontProp, uint32_t& codePage);
// A lower-case letter in the language's comparison locale (small capitals reduce only these).
bool IsLowerInLanguage(int32_t language, uint8_t c);
// The note whose number a note-reference character shows: outside the notes stories the reference whose end mark
// follows first in the stream p[0, n) after the record at offset at (none when another reference starts first),
// inside them the reference of the note the paragraph belongs to; nil when none (LineObjects.cpp).
TField* FindNoteOfReference(const TPar& par, const uint8_t* p, int32_t n, int32_t at);

// ---- the measuring state: one for the process (line breaking is single-threaded and not re-entrant).
struct TMeasuringState {
    TDoc* doc = nullptr;
    // What the state is prepared for: the next line of this paragraph at this offset and index. Anything else
    // makes the next line prepare the state from the paragraph (format at the line start, tab stops).
    const TPar* par = nullptr;
    const uint8_t* content = nullptr;
    int32_t nextOffset = -1;
    int nextIndex = -1;

    TCharFormatRec format{};  // the measuring format: sizes and kerning threshold in document units
    bool changed = true;      // the font is selected again before the next character

    // What the last selection left.
    TSharedFont* font = nullptr;      // the font text of the format is measured with
    const int32_t* widths = nullptr;  // its 8-bit width table
    TKerningPairs* kerning = nullptr;  // the pairs to kern with, nil when the format does not kern
    int32_t ascent = 0, descent = 0;  // of the main font
    int32_t spacing = 0;              // character spacing, document units
    int32_t offset = 0;               // vertical offset, document units (raised when positive)
    bool wide = false;                // measured with the system per character
    uint32_t codePage = 1252;         // of a wide font's bytes
    bool gdiReady = false;            // the font is selected into its context for the system's measuring
    bool caps = false;                // all capitals or small capitals: characters are upper-cased
    bool smallCaps = false;
    bool fullSizeSelected = false;    // in small capitals: the full-size font is the one selected
    int32_t upperLanguage = -1;       // the language `upper` was made for
    uint8_t upper[256] = {};
};
TMeasuringState& Measuring();
// Selects the display font of the measuring format (fullSize: without the small-capitals reduction) and reads
// what measuring needs from it.
void SelectMeasuringFont(bool fullSize = false);
inline void ApplyFormatIfChanged() {
    TMeasuringState& m = Measuring();
    if (m.changed) {
        SelectMeasuringFont();
        m.changed = false;
    }
}
// Makes the font current in the context the system measures it in (main or companion context); that context.
void* MeasuringContextForSystem();
// The next line prepares the state again (after display measuring changed it).
void ForgetPreparedLine();
// Prepares the state for a line of par starting at the stream offset: the format in effect there, the tab stops.
void PrepareForLine(const TPar& par, int32_t streamOffset);
// The measuring format from an interned format (display measuring).
void PrepareFromFormat(const TPar& par, const TCharFormatRec& format);

// ---- the builder of one line (TLine::Build). Lives on the stack for one call.
enum class TPlaceResult { Placed, Ended, Rewound };

class TLineBuilderRun {
public:
    TLineBuilderRun(TLine& line, TStreamCursor& cursor, TBandContext* band);
    void Run();

    // LineBuild.cpp
    TPlaceResult PlaceChar(uint8_t ch, int32_t width, int32_t ascent, int32_t descent, int32_t plainAscent,
                           int32_t itemSize);
    void ResolvePendingTab();
    void EndLine();  // the cursor advances by StreamLength, the pending tab is resolved, FinishLine
    void PushX(int32_t x);
    int32_t EndX() const { return line.Xs()[line.CharCount]; }
    int32_t HyphenWidth() const;

    // LineTabs.cpp
    void HandleTab(int32_t itemSize);
    // LineObjects.cpp
    void HandleObject(int32_t handle);
    void HandleFieldStart(int32_t handle);
    void HandleFieldEnd(int32_t handle);
    int32_t NoteReferenceWidth();
    // LineHyphenation.cpp: true when a re-run of the word at the line end started.
    bool Hyphenate();
    void NoteCommandWordFit();
    bool IsHyphenationPoint(int32_t parChar) const;
    bool InCommandWordBeforeEnd(int32_t parChar) const;
    // ShapeBands.cpp
    bool FitsBand(int32_t x, int32_t ascent, int32_t descent, int32_t plainAscent);
    bool SegmentBlocked() const;

    TLine& line;
    TStreamCursor& cursor;
    TBandContext* band;
    TPar& par;
    TDoc* doc;

    int32_t off = 0;         // offset in the cursor of the item being read
    int32_t limitX = 0;      // the largest end x that fits Width (no band)
    bool done = false;
    bool noWrap = false;     // no fit test (drop caps, display measuring)
    bool dropCap = false;
    bool exactSpacing = false;
    bool labelPar = false;   // the paragraph is a list label
    bool commandLine = false;  // the interactive hyphenation command works on this line

    // Working marks.
    bool spacePassed = false;  // a space or tab of this line has passed the margin
    bool overLong = false;     // the line was given a character that does not fit (every line takes one)
    bool lineMark = false;     // the most recent inline object is a horizontal line
    bool fitMark = false;      // ... or a picture scaled to fit the page

    // The last break point, and what the line was there.
    bool hasBreak = false;
    bool breakIsHyphen = false;
    int32_t breakChars = 0;
    int32_t breakBytes = 0;
    TField* breakFootnote = nullptr;
    TField* breakEndnote = nullptr;
    uint16_t breakAscent = 0, breakPlainAscent = 0, breakDescent = 0;
    int32_t breakBandHeight = 0;
    int32_t breakFontAscent = 0, breakFontDescent = 0;
    bool formatSavePending = true;  // the format is saved before the first change after the break point
    bool formatSaved = false;
    TCharFormatRec breakFormat{};

    // The pending centre, right or decimal tab.
    bool tabPending = false;
    int32_t tabIndex = 0;  // character index in the line
    int32_t tabX = 0;
    int32_t tabDistance = 0;
    int tabKind = 0;

    int32_t kern = 0;            // pending kerning amount, added before the next character
    uint8_t prevDisplayed = 0;   // the last 8-bit character as displayed, 0 after anything else
    int32_t fontAscent = 0, fontDescent = 0;  // remembered at the start and at marks

    // A SYMBOL field's font override: the font to restore when the next character has been measured.
    bool symbolOverride = false;
    int32_t symbolSavedFont = 0;

    // Hyphenation: the re-run of one word with its hyphenation points as extra break points.
    bool rerun = false;
    bool rerunUsed = false;   // at most one re-run per line
    bool zoneAllows = true;   // the space left at the break point before the word exceeds the zone
    int32_t wordStart = 0;    // paragraph character index of the word's first character
    int32_t wordLength = 0;

    // Bands: the metrics of the last fit test.
    bool bandTested = false;
    int32_t testedAscent = 0, testedDescent = 0, testedPlainAscent = 0;

private:
    void Begin();
    int32_t GetStartX();
    void HandleOrdinary(uint8_t c);
    void HandleSpecial(uint8_t code, int32_t itemSize);
    void HandleUnicode(uint16_t code);
    void HandleMark(uint8_t code);
    void HandleBreak(uint8_t code);
    void HandleProp(uint8_t kind, int32_t value);
    TPlaceResult BreakHere(bool tryHyphenation);
    TPlaceResult BreakAtBreakPoint();
    void SetBreakPoint(bool hyphenPoint, int32_t bytesAfter);
    void SaveBreakMetrics();
    void CutBack();
    void Rewind();
    void AddEndHyphen();
    void FinishLine();
    bool ForcedBreakReached() const;
    void AfterPlace(TPlaceResult r, int32_t itemSize);
};

// The word's hyphenation points and the optional hyphens inside it (process-wide, reused).
std::vector<int32_t>& HyphenationPoints();
std::vector<int32_t>& WordOptionalHyphens();

// The widths the zoomed fonts gave the characters of the line measured for display last (DisplayWidths.cpp).
const std::vector<int32_t>& DisplayMeasuredWidths();

// ---- the forced break of the flow (LineServices.h).
const TPar* ForcedBreakPar();
int32_t ForcedBreakChar();

// ---- metrics shared by CalcHeight and the band fit (LineMetrics.cpp).
// The line height in twips from the metrics by the paragraph's line spacing (steps 2 and 3 of CalcHeight).
int32_t SpacedHeight(const TLine& line, int32_t ascent, int32_t plainAscent, int32_t descent);
// The label paragraph's first line, when the line carries the label and the label is laid out; else nil.
const TLine* LabelFirstLine(const TLine& line);
bool IsListLabelPar(const TPar& par);

}  // namespace line_internal
