// Windows code pages and font charsets: which code page a character belongs to, and the
// conversions between UTF-16, 8-bit code pages and UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/strings/CompareLocale.h"

class TList;
struct tagLOGFONTA;

using TCodePage = uint32_t;
// Passed wherever a code page is expected, for "belongs to no code page".
constexpr TCodePage kNoCodePage = 0x80000000;

// The user locale's ANSI code page and its font charset, read once.
TCodePage DefaultCodePage();
uint8_t DefaultCharset();
void InitDefaultCodePage();

// While raised (by the readers of foreign formats), 150, 151 and 160 belong to no code page.
void SetReaderMode(bool on);
bool ReaderMode();

class TReaderModeScope {
public:
    TReaderModeScope() { SetReaderMode(true); }
    ~TReaderModeScope() { SetReaderMode(false); }
    TReaderModeScope(const TReaderModeScope&) = delete;
    TReaderModeScope& operator=(const TReaderModeScope&) = delete;
};

// Locales and charsets
TCodePage GetLocaleAnsiCodePage(LCID32 lcid);
uint8_t GetLocaleCharset(LCID32 lcid, bool fallback);
std::string GetLocaleLanguageName(LCID32 lcid);
TCodePage CharsetToCodePage(uint8_t charset);
// True when the system converts text of the code page (a file may name any number).
bool IsKnownCodePage(TCodePage codePage);
// True when each character of the code page is one byte.
bool IsSingleByteCodePage(TCodePage codePage);
uint8_t CodePageToCharset(TCodePage codePage);
void SetFontCharsetForLocale(tagLOGFONTA& font, LCID32 lcid);

// Choosing code pages
TCodePage GetCharCodePage(wchar_t c, TCodePage defaultCodePage);
TCodePage ChooseCodePage(const wchar_t* text, int n, TCodePage defaultCodePage);
// out receives n bytes.
TCodePage WideToBestCodePage(const wchar_t* text, char* out, int n);
// out receives n bytes; runEnds and runCodePages are cleared and filled with integer items.
void SplitIntoCodePageRuns(const wchar_t* text, char* out, int n, TList& runEnds, TList& runCodePages);

// The code page that holds every character of the text itself (no look-alike): preferred when it does, else the
// one ChooseCodePage names when it does; kNoCodePage when neither does.
TCodePage CodePageHoldingText(std::wstring_view w, TCodePage preferred);

// Conversions, one byte per character both ways.
std::string WideToCodePage(std::wstring_view w, TCodePage codePage);
std::wstring CodePageToWide(std::string_view s, TCodePage codePage);
// Names (fonts, for the system's narrow calls): as many bytes per character as the code page uses. The
// exact form is false, with out cleared, unless the code page holds every character itself (no best fit, no
// default character).
std::wstring CodePageNameToWide(std::string_view s, TCodePage codePage);
bool WideToCodePageExact(std::wstring_view w, TCodePage codePage, std::string& out);
// A name the settings keep as UTF-8; bytes that are not UTF-8 (kept so by an earlier version) are read in the ANSI
// code page.
std::wstring StoredNameToWide(std::string_view s);

// UTF-8. WideBufToUtf8 reads byteCount / 2 code units and writes at most outSize bytes
// (3 per code unit always suffice); returns the bytes written.
int WideBufToUtf8(const wchar_t* buffer, int byteCount, char* out, int outSize);
std::string WideToUtf8(std::wstring_view w);
std::wstring Utf8ToWide(std::string_view s);
// The same decoding onto the end of out.
void AppendUtf8AsWide(std::string_view s, std::wstring& out);
// A small text file's bytes: UTF-8 after its byte-order mark, else the ANSI code page.
std::wstring BomUtf8OrAnsiToWide(std::string_view bytes);

// The Macintosh character set mapped to code page 1252.
extern const uint8_t kMacByteTable[256];
void MapBytesByTable(const uint8_t* src, uint8_t* dst, int n);

// A + B + C of the character's ABC widths in the device context; 0 on failure.
int GetCharAdvanceW(void* dc, wchar_t c);
