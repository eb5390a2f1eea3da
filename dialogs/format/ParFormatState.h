// The paragraph dialog's working record and its change rules, apart from the window. "Left" is the
// position of the leftmost line: with an outdent (negative first-line indent) that is the first line, so
// the stored left indent is the shown value minus the outdent.
#pragma once
#include <cstdint>
#include <optional>

#include "dialogs/format/UndefinedValues.h"
#include "foundation/FormatRec.h"
#include "foundation/ParPropIndex.h"

// The caller's option byte.
constexpr uint8_t kParDlgThreeState = 1;  // grayed boxes and "&Clear" make properties undefined
constexpr uint8_t kParDlgNoOutline = 2;   // the selection has a heading: its style owns the outline level

constexpr int32_t kIndentLimit = 31680;  // 22 inches either way
constexpr int32_t kAutoSpacing = -20;    // space before or after shown as "Auto"
constexpr int32_t kDefaultFirstLine = 720;

enum TFirstLineKind : int { flNone, flIndent, flOutdent };
enum TLineSpacingKind : int { lsSingle, lsOneAndHalf, lsDouble, lsAtLeast, lsExactly, lsMultiple };

// Line-spacing edit ranges: hundredths of a line, or hundredths of a point.
constexpr int32_t kLinesEditMin = 10, kLinesEditMax = 2000;

struct TParFormatState {
    TParFormatRec rec{};
    uint8_t options = 0;

    // Edited values in twips.
    void SetLeft(int32_t twips);
    void SetRight(int32_t twips);
    // The first-line list; editTwips is the edit's value when it holds a valid one.
    void ChooseFirstLine(TFirstLineKind kind, std::optional<int32_t> editTwips);
    // The first-line edit with the list's selection (-1 none); returns the selection afterwards.
    int SetFirstLineValue(int32_t twips, int selected);
    // Space before or after (ppSpaceBefore, ppSpaceAfter) typed in hundredths of a point.
    void SetSpacing(int prop, int32_t hundredthsPt);
    void ChooseLineSpacing(TLineSpacingKind kind);
    // The line-spacing edit: hundredths of a line in lines mode, else hundredths of a point.
    void SetLineSpacingValue(int32_t value, bool linesMode, bool atLeast);
    void SetCheck(int prop, TTriState state);
    // "&Clear" on the control with this tag; outdentSelected tells the first-line list's selection.
    void Clear(int tag, bool outdentSelected);
    // "Copy" and "&Default..." hand on the record without the style, list and table properties (and
    // "Copy" without the outline level); "Paste" takes everything else from the brush.
    TParFormatRec BrushCopy() const;
    TParFormatRec DefaultTemplateFormat() const;
    void PasteFrom(const TParFormatRec& brush);

private:
    void ReturnToLeftmost();
};

// What the controls show for a record.
std::optional<int32_t> LeftShownTwips(const TParFormatRec& rec);
// The left edit's range: with an outdent, a value past the upper bound would store a left indent beyond
// kIndentLimit (and wrap the 16-bit field).
void LeftRangeTwips(const TParFormatRec& rec, int32_t& min, int32_t& max);
// The first-line edit's upper bound: an outdent moves the left indent by its size, so it is held to what
// keeps that within kIndentLimit.
int32_t FirstLineMaxTwips(const TParFormatRec& rec, bool outdentSelected);
int FirstLineKindOf(const TParFormatRec& rec);  // -1 for undefined
std::optional<int32_t> FirstLineEditTwips(const TParFormatRec& rec);

struct TLineSpacingView {
    int item = -1;  // a TLineSpacingKind, -1 none
    bool linesMode = true;
    std::optional<int32_t> edit;
};
TLineSpacingView LineSpacingViewOf(const TParFormatRec& rec);
