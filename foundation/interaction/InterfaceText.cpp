// The interface texts. Arrays of alternatives are declared with their length in the header.
#include "foundation/interaction/InterfaceText.h"

namespace txt {

// Holds the English wording of the interface as constant strings, some of them printf-style
// patterns and some arrays in which the position selects the text. The code that fills a pattern
// must pass arguments matching its placeholders in number, type and order, so changing a
// placeholder means changing its users as well. Rewording the text around the placeholders does
// not affect that.
const char* const kCannotOpenFile = "Cannot open file \"%s\".";
const char* const kErrorReadingFile = "Error reading file \"%s\".";
const char* const kErrorWritingFile = "Error writing file \"%s\".";
// -- files (add below)
const char* const kFileSizeBytes = "%s bytes";
// The amount is a string, so it must be formatted, with its decimals, before it is put in.
const char* const kFileSizeKB = "%s KB";
const char* const kFileSizeMB = "%s MB";

// -- formatting descriptions (add below)
const char* const kUnderlineNames[18] = {
    "not underline", "single underline", "word underline", "double underline", "dotted underline",
    "thick underline", "dash underline", "dash-dot underline", "dash-dot-dot underline", "wave underline",
    "thick dotted underline", "thick dash underline", "thick dash-dot underline", "thick dash-dot-dot underline",
    "heavy wave underline", "long dash underline", "double wave underline", "thick long dash underline",
};
const char* const kDescFont = "font: %s";
// The size is a floating-point number and %g drops trailing zeros, so 10.0 shows as 10 and 10.5 as
// 10.5. The string follows without a space, so it must bring its own if one is wanted.
const char* const kDescFontSize = "font size: %g%s";
const char* const kDescBold = "bold";
// The off state has a whole phrase of its own, because the negation differs from text to text:
// "not bold" but "no small caps".
const char* const kDescNotBold = "not bold";
const char* const kDescItalic = "italic";
const char* const kDescNotItalic = "not italic";
const char* const kDescStrike = "strike";
const char* const kDescNotStrike = "not strike";
const char* const kDescDoubleStrike = "double strike";
const char* const kDescNotDoubleStrike = "not double strike";
const char* const kDescUnderlineColor = "underline color: %s";
const char* const kDescSmallCaps = "small caps";
const char* const kDescNoSmallCaps = "no small caps";
const char* const kDescAllCaps = "all caps";
const char* const kDescNoAllCaps = "no all caps";
const char* const kDescShadow = "shadow";
const char* const kDescNoShadow = "no shadow";
const char* const kDescOutline = "outline";
const char* const kDescNoOutline = "no outline";
const char* const kDescEmboss = "emboss";
const char* const kDescNoEmboss = "no emboss";
const char* const kDescEngrave = "engrave";
const char* const kDescNoEngrave = "no engrave";
const char* const kDescFontColor = "font color: %s";
const char* const kDescHighlightColor = "highlight color: %s";
const char* const kDescAnyColor = "(Any)";
const char* const kDescNoColor = "(None)";
// \023 is an octal escape for the control character 19, not printed digits. One stands on each
// side of the number, so 5 and "Red" give that character, "5", the character again and " Red".
// Both must stay if the text is reworded.
const char* const kDescColorWithNumber = "\023%d\023 %s";
const char* const kDescNoScripts = "no scripts";
const char* const kDescSuperscript = "superscript";
const char* const kDescSubscript = "subscript";
const char* const kDescNoScaling = "no character scaling";
// The doubled percent sign prints one: 150 gives "character scale: 150%".
const char* const kDescScale = "character scale: %d%%";
const char* const kDescNormalSpacing = "normal character spacing";
// The amount is a string here, while the vertical offsets and kerning below take a whole number;
// the two forms cannot be exchanged.
const char* const kDescSpacing = "character spacing: %s%s";
const char* const kDescNoOffset = "no vertical offset";
const char* const kDescOffsetUp = "vertical offset up: %d%s";
// The direction is in the words, so the number should be the distance without a sign: 3 reads
// "down: 3", while -3 would read "down: -3".
const char* const kDescOffsetDown = "vertical offset down: %d%s";
const char* const kDescNoKerning = "no kerning";
const char* const kDescKerning = "kerning: %d%s and greater";
const char* const kDescNoFirstIndent = "no first line indent/outdent";
const char* const kDescFirstIndent = "first line indent: %s";
// As with the offsets, the word "outdent" carries the direction and the amount needs no minus
// sign.
const char* const kDescFirstOutdent = "first line outdent: %s";
const char* const kDescLeftIndent = "left indent: %s";
const char* const kDescLineSpacingExactly = "line spacing exactly: %s%s";
const char* const kDescLineSpacingAtLeast = "line spacing at least: %s%s";
const char* const kDescSingleSpacing = "single line spacing";
const char* const kDescOneAndHalfSpacing = "1.5 lines spacing";
const char* const kDescDoubleSpacing = "double line spacing";
// Only the factor goes in, with no unit behind it, unlike the exact and at-least forms.
const char* const kDescSpacingMultiple = "single line spacing multiple: %s";
const char* const kDescRightIndent = "right indent: %s";
// Chosen by position: 0 left, 1 centered, 2 right, 3 justified. A new entry in the middle would
// shift the ones after it, and the length must agree with the header.
const char* const kDescAlignments[4] = {"left alignment", "centered alignment", "right alignment",
                                        "justified alignment"};
const char* const kDescKeepWithNext = "keep with next paragraph";
const char* const kDescNoKeepWithNext = "do not keep with next paragraph";
const char* const kDescKeepTogether = "keep paragraph lines together";
const char* const kDescNoKeepTogether = "do not keep paragraph lines together";
const char* const kDescPageBreakBefore = "page break before";
const char* const kDescNoPageBreakBefore = "no page break before";
const char* const kDescWidowControl = "widow/orphan control";
const char* const kDescNoWidowControl = "no widow/orphan control";
const char* const kDescNoHyphenation = "do not hyphenate";
// The option's name is itself a negative, so it is quoted and called turned off instead of being
// negated twice.
const char* const kDescNoHyphenationOff = "\"do not hyphenate\" turned off";
const char* const kDescSpaceBefore = "spacing before: %s%s";
const char* const kDescSpaceAfter = "spacing after: %s%s";
// The same word as kColorAuto, but kept apart, so either can be reworded without changing the
// other.
const char* const kDescAutoSpace = "Auto";
const char* const kDescContextualSpacing = "don't add space between paragraphs of the same style";
const char* const kDescContextualSpacingOff = "\"don't add space between paragraphs of the same style\" turned off";
// The constant is named for the effect and the text for the option: no line numbers reads
// "suppress", and line numbers reads "don't suppress".
const char* const kDescNoLineNumbers = "suppress line numbers";
const char* const kDescLineNumbers = "don't suppress line numbers";
const char* const kDescOutlineLevel = "outline level: %s";
const char* const kDescBodyText = "body text";
const char* const kDescTabStops = "tab stops: %s";
const char* const kDescNoTabStops = "no tab stops";
// Each entry wraps a ready position text, so "2 cm" with index 2 becomes "2 cm right". Entry 0
// adds no word, which leaves the position alone.
const char* const kDescTabKinds[5] = {"%s", "%s centered", "%s right", "%s decimal", "%s bar"};
const char* const kDescBulletedList = "simple bulleted list";
const char* const kDescNumberedList = "simple numbered list";
const char* const kDescOutlineList = "outline list (level %d)";
const char* const kDescNoBorders = "no paragraph borders";
// Five strings in the order left, top, right, bottom, inside. They are all of one type, so a
// swapped pair would compile and describe the wrong sides.
const char* const kDescBorders = "paragraph borders: left - %s, top - %s, right - %s, bottom - %s, inside - %s";
const char* const kDescNoBorder = "no border";
// The unit is fixed in the text, so the first string is the bare width: "1.5" and "double" give
// "1.5 pt double".
const char* const kDescBorder = "%s pt %s";
const char* const kDescNoShading = "no paragraph shading";
const char* const kDescShading = "paragraph shading: %s";

// -- numeric edits (add below)
const char* const kNumberInvalid = "The specified number is invalid.";
// The lower limit comes first, and both limits are passed as strings.
const char* const kNumberRange = "The number must be between %s and %s.";

// -- compressed files, archives and XML (add below)
const char* const kZippingFile = "Zipping file \"%s\" ...";
const char* const kNotValidDataPlugin = "File \"%s\" is not a valid data plugin";

// -- fields, sections and lists (add below)
const char* const kFieldTypeNames[96] = {
    /*  0 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /*  8 */ nullptr, nullptr, "Style Reference", nullptr, nullptr, "TOC", nullptr, "Document Title",
    /* 16 */ "Document Subject", "Document Author", "Document Keywords", "Document Comments", "Last Saved By",
             "Creation Date", "Last Save Date", "Print Date",
    /* 24 */ nullptr, nullptr, "Page Count", "Word Count", "Character Count", "Document Filename", nullptr,
             "Current Date",
    /* 32 */ "Current Time", "Current Page Number", nullptr, nullptr, nullptr, "Page Reference", nullptr, nullptr,
    /* 40 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 48 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 56 */ nullptr, "Symbol", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 64 */ nullptr, "Number of Current Section", "Section Page Count", nullptr, nullptr, "Document File Size",
             nullptr, nullptr,
    /* 72 */ "Note Reference", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 80 */ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    /* 88 */ "Hyperlink", nullptr, "List Element", nullptr, nullptr, nullptr, nullptr, nullptr,
};

// -- colours, languages and keyboard layouts (add below)
const char* const kColorAuto = "Auto";
// Three whole numbers without spaces between them: 255, 128 and 0 give "RGB(255,128,0)".
const char* const kColorRgb = "RGB(%d,%d,%d)";
// Fifteen names chosen by position, from 0 "Auto text" to 14 "Page margin"; reordering them would
// put names on the wrong colours.
const char* const kColorSchemeEntryNames[15] = {
    "Auto text", "Selection", "Special symbol", "Page background", "Page margin border", "Interpage space",
    "Page border", "Ruler background", "Ruler left/right margin", "Ruler core", "Ruler text", "Ruler tab position",
    "Ruler grayed tab position", "Ruler new tab position", "Page margin",
};
// The angle brackets set this entry and the next apart from the name of a real language.
const char* const kLanguageNone = "<none>";
// The ID is printed in decimal, so 0x0409 appears as 1033.
const char* const kLanguageOther = "<Another language (ID: %d)>";
const char* const kLanguageLatin = "Latin";

}  // namespace txt
