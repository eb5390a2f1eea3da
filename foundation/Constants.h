// The constant tables several parts of the program share: special-character codes, the
// word-separator tables and their apostrophes, shape properties, hexadecimal digits, URL
// schemes, picture extensions, accent folding and note symbols.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/strings/CompareLocale.h"

// The code of a special character, kept as a text byte below 32 in a paragraph's content.
enum TSpecialChar : uint8_t {
    scParEnd = 2,
    scSectionBreak = 3,
    scCellEnd = 4,
    scRowEnd = 5,
    scColumnBreak = 6,
    scLineBreak = 7,
    scPageBreak = 8,
    scTab = 9,
    scAnchoredObject = 10,
    scNoBreakSpace = 11,
    scNoBreakHyphen = 12,
    scEmDash = 13,
    scEnDash = 14,
    scOptionalHyphen = 15,
    scNoteReference = 16,
    scEnSpace = 18,
    scEmSpace = 19,
    scFourPerEmSpace = 20,
};
constexpr uint8_t kNotSpecialChar = 255;

// The special code of a UTF-16 character; kNotSpecialChar for an ordinary one.
uint8_t UnicodeToSpecialCode(wchar_t c);

// The apostrophe-like bytes: ', `, and the single quotation marks of code page 1252.
constexpr uint8_t kApostropheChars[4] = {39, 96, 145, 146};

// A table with one entry per byte.
using TByteTable = std::array<uint8_t, 256>;

// The character tables of words and sentences, indexed by a paragraph's class byte (a text byte, or the code of
// a special character or object), 1 = member.
// Separate words; built with the apostrophes as word characters. The second leaves out the spaces (32, 11,
// 18 to 20).
extern TByteTable WordSeparators;
extern TByteTable SeparatorsNoSpace;
extern const TByteTable HardBreaks;      // paragraph end, section break, cell end, row end, column, line, page break
extern const TByteTable SentenceEnds;    // ! . ?
extern const TByteTable WhiteChars;      // breaks, tab, the spaces
extern const TByteTable FileNameUnsafe;  // may not stand in a file name
extern const TByteTable QuoteChars;      // quotation marks and apostrophes
extern const TByteTable InvertedMarks;   // the Spanish opening marks
extern const TByteTable UrlChars;        // may stand in a web address
extern const TByteTable UrlTrim;         // dropped from the ends of a web address ("+" stays at its start)
extern const TByteTable PathTrim;        // dropped from the ends of a file path
extern const TByteTable NumberEnds;      // close a list number: ) .
constexpr int32_t kLangSpanish = 10;     // primary language id
// At start-up: with the user's default language Spanish, the inverted marks 161 and 191 separate words.
void InitWordTables(int32_t userLanguage);
// Make the apostrophes separate words, and make them word characters again.
void ExcludeApostrophesFromWords();
void IncludeApostrophesInWords();

// Makes the apostrophes separators for the length of a scope.
class TApostrophesSeparateScope {
public:
    TApostrophesSeparateScope() { ExcludeApostrophesFromWords(); }
    ~TApostrophesSeparateScope() { IncludeApostrophesInWords(); }
    TApostrophesSeparateScope(const TApostrophesSeparateScope&) = delete;
    TApostrophesSeparateScope& operator=(const TApostrophesSeparateScope&) = delete;
};

// 2 for French, 1 for US English, 0 for every other locale.
int GetLocaleFamily(LCID32 lcid);

// Floating-shape properties: names, identifiers and defaults.
constexpr int32_t kUndefinedValue = static_cast<int32_t>(0x80000000);
struct TShapeProp {
    const char* name;
    int32_t id;
    int32_t defaultValue;
};
extern const TShapeProp kShapeProps[24];       // sorted by name, ignoring case
int ShapePropNameToId(std::string_view name);   // -1 when unknown
std::string ShapePropIdToName(int32_t id);      // empty when unknown
int32_t GetShapePropDefault(int32_t id);        // kUndefinedValue when unknown or undefined

// Hexadecimal digits, and the value of every byte as a digit (255 for a non-digit).
extern const char kHexDigitsLower[17];
extern const char kHexDigitsUpper[17];
extern const TByteTable HexDigitValues;

extern const char* const kTempFileExtensions[4];
// A text that begins with one of these and ":", or with "www", is a link.
extern const char* const kUrlSchemes[11];
extern const char* const kPictureExtensions[6];

// The accented capitals of code page 1252 that fold to their base letters, sorted.
extern const uint8_t kAccentedCapitals[15];
extern const char kAccentBaseLetters[16];

extern const char* const kDefaultInterfaceFont;
// Note reference symbols, in the order they are used.
extern const uint8_t kNoteSymbols[4];
// A bookmark name the program keeps for itself.
extern const char* const kPictureBulletsBookmark;

// Local spellings of field keywords in imported documents, and the field kind they stand for.
struct TFieldKeywordAlias {
    const char* keyword;
    int fieldKind;
};
extern const TFieldKeywordAlias kFieldKeywordAliases[2];
