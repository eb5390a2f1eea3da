// The font dialog's working record and its change rules, apart from the window: which properties a
// click or a typed value sets, and what the controls show for the record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "dialogs/format/UndefinedValues.h"
#include "foundation/FormatRec.h"

// The caller's option byte.
constexpr uint8_t kFontDlgThreeState = 1;    // grayed boxes, emptied edits and "&Clear" make properties undefined
constexpr uint8_t kFontDlgNoHighlight = 4;   // the highlight colour is disabled
constexpr uint8_t kFontDlgAnyHighlight = 8;  // the highlight list offers "(Any)"

constexpr int32_t kAnyHighlight = static_cast<int32_t>(0xFE000000u);

// Items of the spacing and position lists.
enum TShiftKind : int { skNormal, skExpanded, skCompressed };

// Edit ranges, in the edits' own units.
constexpr int32_t kFontSizeTenthsMin = 10, kFontSizeTenthsMax = 10000;
constexpr int32_t kCharScaleMin = 1, kCharScaleMax = 600;
constexpr int32_t kPositionPointsLimit = 1000;
constexpr int32_t kSpacingTwipsLimit = 20000;

// The underline codes in the order of the style combo box.
constexpr int kUnderlineListCount = 18;
extern const int32_t kUnderlineListOrder[kUnderlineListCount];

struct TFontFormatState {
    TCharFormatRec rec{};
    uint8_t options = 0;
    std::wstring fontName;  // exactly: a name may lie outside the ANSI code page

    bool ThreeState() const { return (options & kFontDlgThreeState) != 0; }

    // A check box of one of the on/off properties (bold to engrave) took a state, with its exclusions.
    void SetCheck(int prop, TTriState state);
    // Superscript (box value 1) or Subscript (2), which share the vertical script property.
    void SetScriptCheck(int32_t boxValue, TTriState state);
    // A valid size edit, in tenths of a point; nullopt for an emptied one.
    void SetSizeTenths(std::optional<int32_t> tenths);
    void SetScale(std::optional<int32_t> percent);
    void ChooseSpacing(TShiftKind kind);
    void SetSpacingHundredthsPt(std::optional<int32_t> value);
    void ChoosePosition(TShiftKind kind);
    void SetPositionPoints(std::optional<int32_t> points);
    void SetKerningCheck(TTriState state);
    void SetKerningTenths(std::optional<int32_t> tenths);
    // "&Clear" on the control with this tag.
    void Clear(int tag);
    // The record handed back: the language is never changed.
    TCharFormatRec Result() const;

private:
    // An emptied edit leaves a property undefined only in the three-state mode.
    void SetFromEdit(int prop, std::optional<int32_t> value);
    void SwapWhiteForEffect(int prop);
};

// What the controls show for a record.
std::optional<int32_t> SizeEditTenths(const TCharFormatRec& rec);
std::optional<int32_t> KerningEditTenths(const TCharFormatRec& rec);
// The kerning edit's proposal when the box is still off: the size, or 10 pt.
int32_t KerningProposalTenths(const TCharFormatRec& rec);
// -1 (no selection) for undefined.
int ShiftKindOf(int32_t value);
// Empty for 0 and undefined; the signed value otherwise.
std::optional<int32_t> SpacingEditHundredthsPt(const TCharFormatRec& rec);
std::optional<int32_t> PositionEditPoints(const TCharFormatRec& rec);
bool UnderlineColorEnabled(const TCharFormatRec& rec, uint8_t options);
// The position of a code in the style combo box; -1 for undefined or unknown.
int UnderlineListIndex(int32_t code);
