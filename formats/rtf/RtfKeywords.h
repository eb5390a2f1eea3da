// The RTF control words by index, the byte classes, and the lexer both the reader and the writer share.
#pragma once
#include <cstddef>
#include <cstdint>

// Every control word by its fixed index: rw_par, rw_b, ...
enum TRtfWord : int16_t {
#define RTF_WORD(w) rw_##w,
#include "formats/rtf/RtfWordList.h"
#undef RTF_WORD
    kRtfWordCount
};
static_assert(kRtfWordCount == 497);
constexpr int kRtfNoWord = -1;

// Builds the lookup structures; idempotent, and every lookup below runs it on first use.
void InitRtfKeywords();

const char* RtfWordText(int index);   // nullptr outside the table
int RtfWordLength(int index);         // 0 outside the table

// Byte classes: 0 control bytes, 1 plain ASCII, 2 the RTF specials \ { }, 3 bytes 128-255.
uint8_t RtfCharClass(uint8_t c);

// A scanned control word. Letters beyond kRtfMaxStoredLetters and digits beyond any length are consumed and
// counted but not stored: no word of the table is that long, and the value keeps wrapping modulo 2^32.
constexpr int kRtfMaxStoredLetters = 31;
struct TRtfTokenRec {
    char Letters[kRtfMaxStoredLetters + 1] = {};  // lower case, zero-terminated
    size_t LetterCount = 0;
    size_t ParamLength = 0;  // sign and digits
    size_t End = 0;          // bytes consumed from the first letter, the delimiting space included
    uint32_t Magnitude = 0;  // digits modulo 2^32
    bool Negative = false;
    bool Space = false;      // a space ended the token
    uint8_t Phase = 0;       // where a scan cut by the end of the buffer resumes
};

// True when p (before end) starts "{\*".
bool IsRtfIgnorableGroup(const char* p, const char* end);
// The lower-case first letter when p starts a backslash and an ASCII letter, else 0.
char IsRtfControlWordStart(const char* p, const char* end);

// Scans a control word from p (its first letter), lowering the letters in place. Never reads at or past end:
// when the buffer ends inside the token and more input may follow, it returns false with p at end and the
// token remembering where it stopped; call again with the refilled buffer (or with atInputEnd) to finish it.
void BeginRtfToken(TRtfTokenRec& token);
bool ScanRtfControlWord(char*& p, const char* end, TRtfTokenRec& token, bool atInputEnd);
// The same over input that must stay as it is (a caller's memory block): the letters are lowered in the token only.
bool ScanRtfControlWord(const char*& p, const char* end, TRtfTokenRec& token, bool atInputEnd);
// Scans a whole word held in memory; for tests and for callers without a refill.
TRtfTokenRec ScanRtfControlWord(char*& p, const char* end);
// A token as if the word had been read without a parameter (the reader's prepared \par, \row, \cell).
TRtfTokenRec MakeRtfToken(int index);
// \bin: its parameter counts the raw bytes that follow.
bool IsRtfBinWord(const TRtfTokenRec& token);

size_t RtfTokenTextLength(const TRtfTokenRec& token);  // 0: the word has no parameter
int32_t RtfTokenParam(const TRtfTokenRec& token);     // wraps modulo 2^32; no digits give 0
int32_t RtfTokenParamOrOne(const TRtfTokenRec& token);
int LookupRtfControlWord(const TRtfTokenRec& token);   // the index, or kRtfNoWord
int LookupRtfControlWord(const char* word, size_t length);

// Decodes in place a run of \'hh escapes (4 bytes each) from p, over at most length bytes (a multiple of 4
// suffices); stops at the first escape whose digits are not both hexadecimal. Returns the length not consumed;
// the decoded bytes are the first (length - result) / 4 bytes from p.
size_t DecodeRtfHexEscapes(char* p, size_t length);
// Each byte as \'hh in lower case; out receives 4 * count bytes.
void BytesToRtfHexEscapes(const uint8_t* bytes, char* out, size_t count);
size_t RtfAsciiRunLength(const char* p, size_t length);  // leading bytes of class 1
size_t RtfHighRunLength(const char* p, size_t length);   // leading bytes of class 3

// The 103 words that make a group a destination, the 71 formatting words a list level accepts.
constexpr int kRtfDestinationWordCount = 103;
constexpr int kRtfLevelFormatWordCount = 71;
extern const int16_t kRtfDestinationWords[kRtfDestinationWordCount];
extern const int16_t kRtfLevelFormatWords[kRtfLevelFormatWordCount];
bool IsRtfDestinationWord(int index);
bool IsRtfLevelFormatWord(int index);

// Words with a code: underline kinds (character property 6) and border line styles.
struct TRtfWordCode {
    int16_t Word;
    uint8_t Code;
};
constexpr int kRtfUnderlineWordCount = 18;
constexpr int kRtfBorderStyleWordCount = 27;
extern const TRtfWordCode kRtfUnderlineWords[kRtfUnderlineWordCount];
extern const TRtfWordCode kRtfBorderStyleWords[kRtfBorderStyleWordCount];
int RtfUnderlineKind(int index);  // -1 for no underline word (\ul itself is 1)
int RtfBorderStyle(int index);    // -1 for no line-style word
int RtfUnderlineWord(int kind);   // kRtfNoWord for a kind without a word
int RtfBorderStyleWord(int style);
