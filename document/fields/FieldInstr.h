// Field instructions: the tokenizer that splits a field code into words, and the readers and builders of
// the instructions the engine creates or interprets itself (HYPERLINK, TOC, INDEX, XE, SYMBOL, STYLEREF,
// PAGEREF, NOTEREF, the "\*" number and case switches and the "\@" date picture).
//
// A switch is an unquoted word that begins with a backslash; a quoted word is always an argument, so
// "\\l" in quotes is text. Inside instructions a backslash escapes a backslash or a double quote.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One word of an instruction.
struct TFieldToken {
    std::wstring Text;  // escapes undone, enclosing quotes removed
    bool Quoted;        // written in double quotes: an argument, never a switch
};

// Every word of the instruction, the field name included. Words are separated by spaces outside quotes;
// a quote opens a new word and a closing quote ends one (so "a"\l gives two words); "\\" and "\"" are
// undone once, left to right (a UNC path "\\\\server\\share" reads as \\server\share); other backslashes
// stay. An unquoted empty word is no word; "" is an empty argument.
std::vector<TFieldToken> TokenizeFieldInstr(const std::wstring& instr);
// The words of the instruction without the field name.
std::vector<std::wstring> SplitFieldInstr(const std::wstring& instr);
// A backslash before every double quote and every backslash.
std::wstring EscapeFieldText(const std::wstring& text);
// The text as one quoted argument: escaped, in double quotes.
std::wstring QuoteFieldText(const std::wstring& text);

// HYPERLINK: the address, the "\l" bookmark and the "\o" tooltip. An address "#name" without "\l" is
// the bookmark name with no address.
struct THyperlinkInstr {
    std::wstring Address;
    std::wstring Bookmark;
    std::wstring Tooltip;
};
THyperlinkInstr ParseHyperlinkInstr(const std::wstring& instr);
// Quoted and escaped; an e-mail address without a scheme gets "mailto:". Without a bookmark the address is
// written even when empty; with one, an empty address is left out.
std::wstring BuildHyperlinkInstr(const std::wstring& address, const std::wstring& bookmark,
                                 const std::wstring& tooltip);

// TOC options.
struct TTocInstrOptions {
    uint8_t PageNumbers = 1;   // "\n" clears it
    uint8_t RightAligned = 0;  // "\r" and a digit: page numbers right-aligned with a leader
    uint8_t Leader = 0;        // 0-based leader number ("\r1" is 0)
    uint8_t HasSeparator = 0;  // "\e" given
    int32_t Levels = 3;        // highest heading level, 1 to 9 ("\o" with "1-N")
    std::wstring Separator;    // between entry and page number
};
TTocInstrOptions ParseTocInstr(const std::wstring& instr);
std::wstring BuildTocInstr(const TTocInstrOptions& options);

// INDEX options.
struct TIndexInstrOptions {
    int32_t Columns = 0;       // "\c", 0 .. 4
    uint8_t RunIn = 0;         // "\r"
    uint8_t TabSeparator = 0;  // the "\e" argument is one tab character
    uint8_t YDigit = 1;        // "\y" and a digit N: N - 1
    uint8_t Headings = 0;      // "\h"
    int32_t Language = 0;      // "\z"; absent or 0 gives the user's default language
};
TIndexInstrOptions ParseIndexInstr(const std::wstring& instr);

// XE (index entry) options.
struct TXEOptions {
    std::wstring Entry;    // the last word that is no switch or switch argument, trimmed of spaces
    std::wstring SeeText;  // "\t"
    std::string Bookmark;  // "\r" (a page range), trimmed of spaces
    uint8_t Bold = 0;      // "\b"
    uint8_t Italic = 0;    // "\i"
};
TXEOptions ParseIndexEntryInstr(const std::wstring& instr);

// The page-number style (TPageNumberStyle) of the "\*" switches: alphabetic 1, ALPHABETIC 2, roman 3,
// ROMAN 4, Arabic 0, preferred in that order; none: defaultStyle, a default of 255 giving 0. The
// argument is matched whole and with its case, so "\* Roman" or a name containing "roman" is no style.
int32_t ParseNumberFormatSwitch(const std::wstring& instr, int32_t defaultStyle);

// The case named by the "\*" switches: Upper, Lower, FirstCap, Caps, preferred in that order.
enum TCaseSwitch : uint8_t { csNone, csUpper, csLower, csFirstCap, csCaps };
TCaseSwitch ParseCaseSwitch(const std::wstring& instr);

// The argument of the last "\@" that has one; empty when none.
std::wstring ParseDatePicture(const std::wstring& instr);

// SYMBOL: the character code (decimal, or hexadecimal after "0x"; 63, "?", when the instruction names none or
// one above 0xFFFF) and the "\f" font name, its escapes undone (empty when none).
struct TSymbolInstr {
    int32_t Code = 63;
    std::wstring Font;
};
TSymbolInstr ParseSymbolInstr(const std::wstring& instr);
// "SYMBOL code \f "font"" (the name escaped), with " \u" for codes of 256 and above.
std::wstring BuildSymbolInstr(int32_t code, const std::wstring& font);

// What the STYLEREF reader asks of a style list (the document's style list answers it).
class TStyleNameLookup {
public:
    virtual ~TStyleNameLookup() = default;
    // The last style whose name / display name equals, ignoring case in the comparison locale; -1 when none.
    virtual int IndexOfName(const std::string& name) const = 0;
    virtual int IndexOfDisplayName(const std::string& name) const = 0;
    virtual std::string DisplayNameOf(int index) const = 0;
};

// STYLEREF.
struct TStyleRefInstr {
    bool FromBottom = false;       // "\l": search from the bottom of the page
    bool ParagraphNumber = false;  // "\n"
    int StyleIndex = -1;           // -1 when the style list has no such style
    std::string Name;              // the style's display name when found, else the name as written
};
// The name is the first argument, cut before its first comma, looked up by name, by display name, then
// by the English name of a French built-in style.
TStyleRefInstr ParseStyleRefInstr(const TStyleNameLookup& styles, const std::wstring& instr);

// REF and PAGEREF.
struct TRefFieldInstr {
    bool Hyperlink = false;   // "\h"
    bool AboveBelow = false;  // "\p"
    std::wstring Bookmark;    // the first argument
};
TRefFieldInstr ParseRefFieldInstr(const std::wstring& instr);

// NOTEREF (an 8-bit instruction).
struct TNoteRefInstr {
    bool Hyperlink = false;   // "\h"
    bool NoteFormat = false;  // "\f": the number in the note's own format
    std::string Bookmark;     // the first argument
};
TNoteRefInstr ParseNoteRefInstr(const std::string& instr);
