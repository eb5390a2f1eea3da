// The interface text table: every English text the program shows, defined once and
// referred to by name. Texts may carry format placeholders, "&" accelerators and the
// hint markup "^b" (bold), "^d" (default) and "^p" (paragraph break).
#pragma once

namespace txt {

// Files and sizes
extern const char* const kCannotOpenFile;
extern const char* const kErrorReadingFile;
extern const char* const kErrorWritingFile;
// -- files (add below)
// File sizes: the number, formatted with a space between thousands
extern const char* const kFileSizeBytes;
extern const char* const kFileSizeKB;
extern const char* const kFileSizeMB;

// -- formatting descriptions (add below)
// Underline styles, in the order of kUnderlineCodes (foundation/BasicColors.h)
extern const char* const kUnderlineNames[18];
// Character formats in words
extern const char* const kDescFont;
extern const char* const kDescFontSize;
extern const char* const kDescBold;
extern const char* const kDescNotBold;
extern const char* const kDescItalic;
extern const char* const kDescNotItalic;
extern const char* const kDescStrike;
extern const char* const kDescNotStrike;
extern const char* const kDescDoubleStrike;
extern const char* const kDescNotDoubleStrike;
extern const char* const kDescUnderlineColor;
extern const char* const kDescSmallCaps;
extern const char* const kDescNoSmallCaps;
extern const char* const kDescAllCaps;
extern const char* const kDescNoAllCaps;
extern const char* const kDescShadow;
extern const char* const kDescNoShadow;
extern const char* const kDescOutline;
extern const char* const kDescNoOutline;
extern const char* const kDescEmboss;
extern const char* const kDescNoEmboss;
extern const char* const kDescEngrave;
extern const char* const kDescNoEngrave;
extern const char* const kDescFontColor;
extern const char* const kDescHighlightColor;
extern const char* const kDescAnyColor;
extern const char* const kDescNoColor;
extern const char* const kDescColorWithNumber;
extern const char* const kDescNoScripts;
extern const char* const kDescSuperscript;
extern const char* const kDescSubscript;
extern const char* const kDescNoScaling;
extern const char* const kDescScale;
extern const char* const kDescNormalSpacing;
extern const char* const kDescSpacing;
extern const char* const kDescNoOffset;
extern const char* const kDescOffsetUp;
extern const char* const kDescOffsetDown;
extern const char* const kDescNoKerning;
extern const char* const kDescKerning;
// Paragraph formats in words
extern const char* const kDescNoFirstIndent;
extern const char* const kDescFirstIndent;
extern const char* const kDescFirstOutdent;
extern const char* const kDescLeftIndent;
extern const char* const kDescLineSpacingExactly;
extern const char* const kDescLineSpacingAtLeast;
extern const char* const kDescSingleSpacing;
extern const char* const kDescOneAndHalfSpacing;
extern const char* const kDescDoubleSpacing;
extern const char* const kDescSpacingMultiple;
extern const char* const kDescRightIndent;
extern const char* const kDescAlignments[4];  // left, centred, right, justified
extern const char* const kDescKeepWithNext;
extern const char* const kDescNoKeepWithNext;
extern const char* const kDescKeepTogether;
extern const char* const kDescNoKeepTogether;
extern const char* const kDescPageBreakBefore;
extern const char* const kDescNoPageBreakBefore;
extern const char* const kDescWidowControl;
extern const char* const kDescNoWidowControl;
extern const char* const kDescNoHyphenation;
extern const char* const kDescNoHyphenationOff;
extern const char* const kDescSpaceBefore;
extern const char* const kDescSpaceAfter;
extern const char* const kDescAutoSpace;
extern const char* const kDescContextualSpacing;
extern const char* const kDescContextualSpacingOff;
extern const char* const kDescNoLineNumbers;
extern const char* const kDescLineNumbers;
extern const char* const kDescOutlineLevel;
extern const char* const kDescBodyText;
extern const char* const kDescTabStops;
extern const char* const kDescNoTabStops;
extern const char* const kDescTabKinds[5];  // left, centred, right, decimal, bar
extern const char* const kDescBulletedList;
extern const char* const kDescNumberedList;
extern const char* const kDescOutlineList;
extern const char* const kDescNoBorders;
extern const char* const kDescBorders;
extern const char* const kDescNoBorder;
extern const char* const kDescBorder;
extern const char* const kDescNoShading;
extern const char* const kDescShading;

// -- numeric edits (add below)
extern const char* const kNumberInvalid;  // a numeric edit's text is no number
extern const char* const kNumberRange;    // ... lies outside its range: the least and the greatest value

// -- compressed files, archives and XML (add below)
extern const char* const kZippingFile;
extern const char* const kNotValidDataPlugin;

// -- fields, sections and lists (add below)
// The display names of field types, indexed by the field-type code; nil for a type without one.
extern const char* const kFieldTypeNames[96];

// -- colours, languages and keyboard layouts (add below)
extern const char* const kColorAuto;  // the automatic colour
extern const char* const kColorRgb;   // a colour without a name: red, green, blue
// The interface colour scheme's entries, by number (TSchemeEntry)
extern const char* const kColorSchemeEntryNames[15];
extern const char* const kLanguageNone;   // no language
extern const char* const kLanguageOther;  // a language the system cannot name: its id
extern const char* const kLanguageLatin;  // the one language the program names itself

}  // namespace txt
