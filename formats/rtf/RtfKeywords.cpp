// The control-word table with its lookup, the byte classes, and the lexer.
//
// The table keeps its listed indices even where the listing leaves alphabetical order, so the lookup does not
// rely on it: a sorted permutation of the indices is built once, and the one- and two-letter tables point into
// it. Every scan is bounded by the end of the valid input: memory sources have no spare tail, and a refill can
// cut a token anywhere, so a scan stops at the end and resumes where it stopped.
#include "formats/rtf/RtfKeywords.h"

#include <algorithm>
#include <cstring>

#include "foundation/Constants.h"

namespace {

// Turns the letters, sign, digits and trailing space of a control word into a token, and the
// token's letters into an index that answers questions about the word. A word's position in this
// array is that index, and the length, flag and code tables are addressed by it too. A caller
// scans a token, which may take several calls, then looks up its letters and passes the index to
// the destination, level-format, underline or border queries. The tables derived from the list are
// shared, built once at first use, and read-only afterwards.
const char* const kWords[kRtfWordCount] = {
#define RTF_WORD(w) #w,
#include "formats/rtf/RtfWordList.h"
#undef RTF_WORD
};

// The defaults matter: a pair that starts no longer word keeps First at -1, which the lookup tests
// before it walks the range.
struct TPairEntry {
    int16_t Word = kRtfNoWord;  // the two-letter word itself
    int16_t First = -1;         // range of longer words with this prefix, as positions in the sorted order
    int16_t Last = -1;
};

// The int16_t members hold word indices or positions, so the word count must stay below 32768;
// Length limits a word to 255 letters.
struct TTables {
    uint8_t Length[kRtfWordCount];
    int16_t Sorted[kRtfWordCount];  // indices by ascending word
    int16_t OneLetter[26];
    TPairEntry Pairs[26][26];
    bool Destination[kRtfWordCount];
    bool LevelFormat[kRtfWordCount];
    int16_t UnderlineKind[kRtfWordCount];
    int16_t BorderStyle[kRtfWordCount];
};

// Gives the lower-case form of an ASCII letter and 0 for any other byte, so the result also serves
// as a letter test. It does not depend on the locale.
uint8_t LowerLetter(uint8_t c) {
    if (c >= 'a' && c <= 'z') return c;
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
    return 0;
}

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

const TTables& Tables();

}  // namespace

// The order is free because each entry just sets a flag by index. The declared count must match
// the entries: a spare slot would hold 0 and flag word 0 as a destination.
const int16_t kRtfDestinationWords[kRtfDestinationWordCount] = {
    rw_aftncn, rw_aftnsep, rw_aftnsepc, rw_annotation, rw_atnauthor, rw_atnicn, rw_atnid, rw_atnref, rw_atntime,
    rw_atrfend, rw_atrfstart, rw_author, rw_autosavedorigfmt, rw_autosavedorigname, rw_bkmkend, rw_bkmkstart,
    rw_buptim, rw_category, rw_colortbl, rw_comment, rw_company, rw_creatim, rw_datafield, rw_do, rw_doccomm,
    rw_dptxbxtext, rw_falt, rw_field, rw_file, rw_filetbl, rw_fldinst, rw_fldrslt, rw_fnetwork, rw_fontemb,
    rw_fontfile, rw_fonttbl, rw_footer, rw_footerf, rw_footerl, rw_footerr, rw_footnote, rw_ftncn, rw_ftnsep,
    rw_ftnsepc, rw_generator, rw_header, rw_headerf, rw_headerl, rw_headerr, rw_info, rw_jpegdata, rw_keywords,
    rw_levelnumbers, rw_leveltext, rw_lfolevel, rw_list, rw_listlevel, rw_listoverride, rw_listoverridetable,
    rw_listpicture, rw_listtable, rw_listtext, rw_manager, rw_nextfile, rw_nonshppict, rw_objalias, rw_objclass,
    rw_objdata, rw_object, rw_objname, rw_objsect, rw_objtime, rw_operator, rw_picprop, rw_pict, rw_pn,
    rw_pnseclvl, rw_pntext, rw_pntxta, rw_pntxtb, rw_printim, rw_private1, rw_result, rw_revtbl, rw_revtim,
    rw_rxe, rw_shp, rw_shpinst, rw_shppict, rw_shprslt, rw_shptxt, rw_sn, rw_sp, rw_stylesheet, rw_subject,
    rw_sv, rw_tc, rw_template, rw_title, rw_txe, rw_ud, rw_upr, rw_xe,
};

// As with the destinations, the order is free and a spare slot would wrongly flag word 0.
const int16_t kRtfLevelFormatWords[kRtfLevelFormatWordCount] = {
    rw_b, rw_caps, rw_cf, rw_charscalex, rw_dn, rw_embo, rw_expnd, rw_expndtw, rw_f, rw_fi, rw_fs, rw_hyphpar,
    rw_i, rw_impr, rw_jclisttab, rw_keep, rw_keepn, rw_keepnoff, rw_keepoff, rw_kerning, rw_li, rw_nosupersub,
    rw_nowidctlpar, rw_outl, rw_pagebb, rw_pagebboff, rw_plain, rw_qc, rw_qj, rw_ql, rw_qr, rw_ri, rw_sa, rw_sb,
    rw_scaps, rw_shad, rw_sl, rw_slmult, rw_strike, rw_striked, rw_sub, rw_super, rw_tb, rw_tldot, rw_tlhyph,
    rw_tlul, rw_tqc, rw_tqdec, rw_tqr, rw_tx, rw_ul, rw_ulc, rw_uld, rw_uldash, rw_uldashd, rw_uldashdd,
    rw_uldb, rw_ulhwave, rw_ulldash, rw_ulnone, rw_ulth, rw_ulthd, rw_ulthdash, rw_ulthdashd, rw_ulthdashdd,
    rw_ulthldash, rw_ululdbwave, rw_ulw, rw_ulwave, rw_up, rw_widctlpar,
};

// Read in both directions: word to code through UnderlineKind, code to word by RtfUnderlineWord.
// The codes are distinct, so the way back is unambiguous. They have gaps; 5, for example, has no
// word.
const TRtfWordCode kRtfUnderlineWords[kRtfUnderlineWordCount] = {
    {rw_ulnone, 0},     {rw_ul, 1},         {rw_ulw, 2},       {rw_uldb, 3},      {rw_uld, 4},
    {rw_ulth, 6},       {rw_uldash, 7},     {rw_uldashd, 9},   {rw_uldashdd, 10}, {rw_ulwave, 11},
    {rw_ulthd, 20},     {rw_ulthdash, 23},  {rw_ulthdashd, 25}, {rw_ulthdashdd, 26}, {rw_ulhwave, 27},
    {rw_ulldash, 39},   {rw_ululdbwave, 43}, {rw_ulthldash, 55},
};

// The codes are distinct here too, and 4 has no word. The code 255 for brdrnone is a real style,
// different from the -1 that means the word is no border style.
const TRtfWordCode kRtfBorderStyleWords[kRtfBorderStyleWordCount] = {
    {rw_brdrs, 1},          {rw_brdrth, 2},         {rw_brdrdb, 3},           {rw_brdrhair, 5},
    {rw_brdrdot, 6},        {rw_brdrdash, 7},       {rw_brdrdashd, 8},        {rw_brdrdashdd, 9},
    {rw_brdrtriple, 10},    {rw_brdrtnthsg, 11},    {rw_brdrthtnsg, 12},      {rw_brdrtnthtnsg, 13},
    {rw_brdrtnthmg, 14},    {rw_brdrthtnmg, 15},    {rw_brdrtnthtnmg, 16},    {rw_brdrtnthlg, 17},
    {rw_brdrthtnlg, 18},    {rw_brdrtnthtnlg, 19},  {rw_brdrwavy, 20},        {rw_brdrwavydb, 21},
    {rw_brdrdashsm, 22},    {rw_brdrdashdotstr, 23}, {rw_brdremboss, 24},     {rw_brdrengrave, 25},
    {rw_brdroutset, 26},    {rw_brdrinset, 27},     {rw_brdrnone, 255},
};

namespace {

// Words of two or more letters must begin with two lower-case letters, and a one-letter word must
// be lower-case, since these characters index the 26-entry tables directly.
TTables BuildTables() {
    TTables t{};
    for (int i = 0; i < kRtfWordCount; ++i) {
        t.Length[i] = static_cast<uint8_t>(std::strlen(kWords[i]));
        t.Sorted[i] = static_cast<int16_t>(i);
        // 0 is a real underline code (ulnone), so words without a code need -1 rather than the
        // zero left by the initialisation.
        t.UnderlineKind[i] = -1;
        t.BorderStyle[i] = -1;
    }
    // Sorting puts words with the same first two letters next to each other, so one First to Last
    // range can describe them. The two-letter word itself sorts ahead of the longer ones and stays
    // outside the range.
    std::sort(std::begin(t.Sorted), std::end(t.Sorted),
              [](int16_t a, int16_t b) { return std::strcmp(kWords[a], kWords[b]) < 0; });
    std::fill(std::begin(t.OneLetter), std::end(t.OneLetter), static_cast<int16_t>(kRtfNoWord));
    for (int pos = 0; pos < kRtfWordCount; ++pos) {
        const int i = t.Sorted[pos];
        const char* w = kWords[i];
        if (t.Length[i] == 1) {
            t.OneLetter[w[0] - 'a'] = static_cast<int16_t>(i);
            continue;
        }
        TPairEntry& e = t.Pairs[w[0] - 'a'][w[1] - 'a'];
        if (t.Length[i] == 2) {
            e.Word = static_cast<int16_t>(i);
        } else {
            // Positions come in ascending order, so the first longer word fixes First and each
            // later one moves Last.
            if (e.First < 0) e.First = static_cast<int16_t>(pos);
            e.Last = static_cast<int16_t>(pos);
        }
    }
    for (int16_t w : kRtfDestinationWords) t.Destination[w] = true;
    for (int16_t w : kRtfLevelFormatWords) t.LevelFormat[w] = true;
    for (const TRtfWordCode& c : kRtfUnderlineWords) t.UnderlineKind[c.Word] = c.Code;
    for (const TRtfWordCode& c : kRtfBorderStyleWords) t.BorderStyle[c.Word] = c.Code;
    return t;
}

// The static local is built by the first caller, and the language makes that initialisation happen
// once even when threads arrive together.
const TTables& Tables() {
    static const TTables tables = BuildTables();
    return tables;
}

bool Valid(int index) {
    return index >= 0 && index < kRtfWordCount;
}

// The scan's place in the grammar, kept in token.Phase so that a token cut by a refill can go on
// where it stopped.
enum : uint8_t { kPhaseLetters, kPhaseSign, kPhaseDigits, kPhaseSpace, kPhaseDone };

}  // namespace

// Builds the tables now, so that the first lookup does not bear the cost.
void InitRtfKeywords() {
    Tables();
}

const char* RtfWordText(int index) {
    return Valid(index) ? kWords[index] : nullptr;
}

int RtfWordLength(int index) {
    return Valid(index) ? Tables().Length[index] : 0;
}

// Gives 0 for control bytes below 32 (tab and line ends included), 1 for plain ASCII, 2 for the
// backslash and braces, and 3 for bytes from 128 up.
uint8_t RtfCharClass(uint8_t c) {
    if (c < 32) return 0;
    if (c >= 128) return 3;
    return c == '\\' || c == '{' || c == '}' ? 2 : 1;
}

bool IsRtfIgnorableGroup(const char* p, const char* end) {
    return end - p >= 3 && p[0] == '{' && p[1] == '\\' && p[2] == '*';
}

// Gives the first letter in lower case, or 0 when no control word starts here: \B gives b, while
// \' and \{ give 0. Nothing is consumed.
char IsRtfControlWordStart(const char* p, const char* end) {
    if (end - p < 2 || p[0] != '\\') return 0;
    return static_cast<char>(LowerLetter(static_cast<uint8_t>(p[1])));
}

// The scanner stores letters in lower case, so \BIN matches too. The count is compared first,
// which keeps longer words that begin with bin out.
bool IsRtfBinWord(const TRtfTokenRec& token) {
    return token.LetterCount == 3 && std::memcmp(token.Letters, "bin", 3) == 0;
}

void BeginRtfToken(TRtfTokenRec& token) {
    token = TRtfTokenRec{};
}

// The phases follow the grammar: letters, an optional "-", digits, one optional space. A space straight after
// the letters ends the token without a parameter.
namespace {

// p must stand after the backslash, on the first letter. For li-720 and a space, the letters give
// li, the sign and digits give ParamLength 4, and the space brings End to 7, with p just after it.
// With kLowerInPlace the letters are also lowered in the caller's buffer.
template <bool kLowerInPlace, typename TChar>
bool ScanWord(TChar*& p, const char* end, TRtfTokenRec& token, bool atInputEnd) {
    while (token.Phase != kPhaseDone) {
        if (p >= end) {
            // Running out of bytes does not prove the word is over, as more letters or digits may
            // follow. The caller gets false and calls again with the same token and further bytes;
            // at the true end of input the token is closed as it stands.
            if (!atInputEnd) return false;
            token.Phase = kPhaseDone;
            break;
        }
        const uint8_t c = static_cast<uint8_t>(*p);
        switch (token.Phase) {
            case kPhaseLetters:
                if (const uint8_t lower = LowerLetter(c)) {
                    // The branch must be resolved at compile time, because the const char*
                    // instantiation could not compile a write through p.
                    if constexpr (kLowerInPlace) *p = static_cast<char>(lower);
                    // Letters beyond the limit are consumed and counted but not stored. The count
                    // then exceeds the limit, which lets the lookup reject the word instead of
                    // matching its truncated start.
                    if (token.LetterCount < kRtfMaxStoredLetters) token.Letters[token.LetterCount] = static_cast<char>(lower);
                    ++token.LetterCount;
                    ++token.End;
                    ++p;
                } else if (c == ' ') {
                    token.Space = true;
                    ++token.End;
                    ++p;
                    token.Phase = kPhaseDone;
                } else {
                    // The byte is not consumed: the next round examines it again as a possible
                    // sign, then as a digit, then as the space.
                    token.Phase = kPhaseSign;
                }
                break;
            case kPhaseSign:
                if (c == '-') {
                    token.Negative = true;
                    // The sign counts as parameter text, so a lone "-" gives ParamLength 1 with
                    // magnitude 0.
                    ++token.ParamLength;
                    ++token.End;
                    ++p;
                }
                token.Phase = kPhaseDigits;
                break;
            case kPhaseDigits:
                if (IsDigit(c)) {
                    token.Magnitude = token.Magnitude * 10u + static_cast<uint32_t>(c - '0');
                    ++token.ParamLength;
                    ++token.End;
                    ++p;
                } else {
                    token.Phase = kPhaseSpace;
                }
                break;
            default:  // kPhaseSpace
                if (c == ' ') {
                    token.Space = true;
                    ++token.End;
                    ++p;
                }
                token.Phase = kPhaseDone;
        }
    }
    // Letters needs room for one byte beyond kRtfMaxStoredLetters, since a word that fills the
    // limit puts its terminator there.
    token.Letters[std::min<size_t>(token.LetterCount, kRtfMaxStoredLetters)] = 0;
    return true;
}

}  // namespace

bool ScanRtfControlWord(char*& p, const char* end, TRtfTokenRec& token, bool atInputEnd) {
    return ScanWord<true>(p, end, token, atInputEnd);
}

bool ScanRtfControlWord(const char*& p, const char* end, TRtfTokenRec& token, bool atInputEnd) {
    return ScanWord<false>(p, end, token, atInputEnd);
}

// For text wholly in memory: the end is taken as the end of input, so the scan completes in one
// call and its result needs no check.
TRtfTokenRec ScanRtfControlWord(char*& p, const char* end) {
    TRtfTokenRec token;
    ScanRtfControlWord(p, end, token, true);
    return token;
}

// Makes a finished token without parameter or space, as if the word had been scanned. An index out
// of range gives a finished token without letters.
TRtfTokenRec MakeRtfToken(int index) {
    TRtfTokenRec token;
    if (const char* w = RtfWordText(index)) {
        token.LetterCount = std::strlen(w);
        std::memcpy(token.Letters, w, token.LetterCount);
        token.End = token.LetterCount;
    }
    token.Phase = kPhaseDone;
    return token;
}

// Counts the sign and digits of the parameter, not the letters or the space.
size_t RtfTokenTextLength(const TRtfTokenRec& token) {
    return token.ParamLength;
}

int32_t RtfTokenParam(const TRtfTokenRec& token) {
    // Negating in unsigned arithmetic avoids signed overflow, so -2147483648 comes out exactly.
    // Larger values wrap modulo 2^32: 4294967297 gives 1.
    const uint32_t v = token.Negative ? 0u - token.Magnitude : token.Magnitude;
    return static_cast<int32_t>(v);
}

// Tells an absent parameter from a zero one: \b gives 1 and \b0 gives 0.
int32_t RtfTokenParamOrOne(const TRtfTokenRec& token) {
    return token.ParamLength ? RtfTokenParam(token) : 1;
}

// Expects lower-case letters, as the scanner stores them; upper-case input finds nothing. One and
// two letters are answered straight from the tables, and longer words by a walk over the words
// that share their first two letters.
int LookupRtfControlWord(const char* word, size_t n) {
    const TTables& t = Tables();
    if (n == 0 || n > kRtfMaxStoredLetters) return kRtfNoWord;
    const uint8_t a = LowerLetter(static_cast<uint8_t>(word[0]));
    if (!a || a != static_cast<uint8_t>(word[0])) return kRtfNoWord;
    if (n == 1) return t.OneLetter[a - 'a'];
    const uint8_t b = LowerLetter(static_cast<uint8_t>(word[1]));
    if (!b || b != static_cast<uint8_t>(word[1])) return kRtfNoWord;
    const TPairEntry& e = t.Pairs[a - 'a'][b - 'a'];
    if (n == 2) return e.Word;
    // Without this test an empty range, -1 to -1, would run the loop once and read before the
    // start of Sorted.
    if (e.First < 0) return kRtfNoWord;
    for (int pos = e.First; pos <= e.Last; ++pos) {
        const int i = t.Sorted[pos];
        // The first two letters are already known to match. For footerf the range holds the longer
        // words in fo, and the match needs length 7 and then oterf. Testing the length first keeps
        // footer from matching and keeps the comparison inside the stored word.
        if (t.Length[i] == n && std::memcmp(kWords[i] + 2, word + 2, n - 2) == 0) return i;
    }
    return kRtfNoWord;
}

int LookupRtfControlWord(const TRtfTokenRec& token) {
    return LookupRtfControlWord(token.Letters, token.LetterCount);
}

// Decodes the leading run of \'hh escapes in place and returns how many input bytes remain
// undecoded, so (length - result) / 4 bytes were written at p. For \'41\'7ax, 9 bytes long, it
// writes Az and returns 1. The undecoded rest stays where it was. Writing over the input works
// because each output byte replaces four bytes already read.
size_t DecodeRtfHexEscapes(char* p, size_t length) {
    char* out = p;
    const char* in = p;
    while (length >= 4 && in[0] == '\\' && in[1] == '\'') {
        const uint8_t hi = HexDigitValues[static_cast<uint8_t>(in[2])];
        const uint8_t lo = HexDigitValues[static_cast<uint8_t>(in[3])];
        if (hi == 255 || lo == 255) break;
        *out++ = static_cast<char>(hi << 4 | lo);
        in += 4;
        length -= 4;
    }
    return length;
}

// Writes four characters for each byte, so out needs 4 * count of room, and no terminator is
// added. The byte 0xE9 becomes \'e9. The buffers must not overlap, or the output would overwrite
// bytes still to be read.
void BytesToRtfHexEscapes(const uint8_t* bytes, char* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        *out++ = '\\';
        *out++ = '\'';
        *out++ = kHexDigitsLower[bytes[i] >> 4];
        *out++ = kHexDigitsLower[bytes[i] & 15];
    }
}

// Stops at a control byte, backslash, brace or high byte, so the run can be handled as plain text
// in one piece.
size_t RtfAsciiRunLength(const char* p, size_t length) {
    size_t n = 0;
    while (n < length && RtfCharClass(static_cast<uint8_t>(p[n])) == 1) ++n;
    return n;
}

size_t RtfHighRunLength(const char* p, size_t length) {
    size_t n = 0;
    while (n < length && RtfCharClass(static_cast<uint8_t>(p[n])) == 3) ++n;
    return n;
}

// The range check comes first, so a failed lookup's out-of-range index gives false instead of
// reading outside the table.
bool IsRtfDestinationWord(int index) {
    return Valid(index) && Tables().Destination[index];
}

bool IsRtfLevelFormatWord(int index) {
    return Valid(index) && Tables().LevelFormat[index];
}

// A result of 0 means ulnone; -1 means the word sets no underline or the index is out of range.
int RtfUnderlineKind(int index) {
    return Valid(index) ? Tables().UnderlineKind[index] : -1;
}

int RtfBorderStyle(int index) {
    return Valid(index) ? Tables().BorderStyle[index] : -1;
}

// The list is short, so it is searched in order; a code that is not listed gives kRtfNoWord.
int RtfUnderlineWord(int kind) {
    for (const TRtfWordCode& c : kRtfUnderlineWords)
        if (c.Code == kind) return c.Word;
    return kRtfNoWord;
}

int RtfBorderStyleWord(int style) {
    for (const TRtfWordCode& c : kRtfBorderStyleWords)
        if (c.Code == style) return c.Word;
    return kRtfNoWord;
}
