// Words, web addresses and file paths in a document's text: the word record, the flags of the text getters and
// the tests that tell a link from other text.
#pragma once
#include <cstdint>
#include <string_view>

#include "document/DocPos.h"
#include "foundation/files/Urls.h"  // IsHyperlinkAddress, which the address tests below build on

// A stretch of one paragraph: its first character and its length; length 0 = no word at Pos.
struct TWordRec {
    TDocPosRec Pos;
    int32_t Length;
};
static_assert(sizeof(TWordRec) == 20);

// TDoc::GetTextW flags.
enum TTextFlags : uint32_t {
    tfPlain = 1,              // breaks and special spaces as one space
    tfFindPattern = 2,        // special characters as "^" and their find pattern letter; "^" doubled
    tfKeepNoBreakSpaces = 4,  // U+00A0 rather than a space
    tfDisplayNames = 8,       // "<tab character>", "<picture>" and the like
};

class TPar;

// True when the word, address or path characters around the position reach more than limit characters to
// either side.
bool IsLongTextRun(const TPar& par, int32_t charIndex, int32_t limit);
// Characters the word, address and path scanners have looked at: the work tests bound it by the text's size.
int64_t& TextScanCount();

// A drive ("C:") or a network share ("\\server\share") at the start, or a known file extension at the end.
bool IsFilePath(std::string_view text);
