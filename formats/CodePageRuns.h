// Wide text put into a paragraph as runs of one code page each, as the import filters of Unicode formats do.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/runtime/FunctionRef.h"
#include "foundation/List.h"

class TPar;

// Scratch kept by a reader across calls, most text coming in many small pieces.
struct TCodePageRuns {
    std::vector<char> Bytes;
    TList Ends, CodePages;
};

// Puts text[0..n), which holds no special or control character, into the paragraph: a run of one code page goes
// in as bytes after selectFont(code page) has made the run font a face of that code page's character set; a
// character no code page holds goes in as a Unicode character. `ascii`: the text is known to be printable ASCII,
// one run of its code page. `softHyphens`: a soft hyphen byte becomes an optional hyphen.
void AppendCodePageRuns(TPar& par, TCodePageRuns& scratch, const wchar_t* text, int n, bool ascii, bool softHyphens,
                        FunctionRef<void(uint32_t codePage)> selectFont);
