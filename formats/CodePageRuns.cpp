/*
 * Splits wide text into stretches that share a code page and appends each to the paragraph in its
 * original order. The scratch lists hold, per run, its end position and code page, while the byte
 * buffer holds the converted text. One index serves both text and bytes, so each character must
 * own exactly one byte slot.
 */
#include "formats/CodePageRuns.h"

#include <string_view>

#include "document/paragraphs/Par.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

void AppendCodePageRuns(TPar& par, TCodePageRuns& s, const wchar_t* text, int n, bool ascii, bool softHyphens,
                        FunctionRef<void(uint32_t codePage)> selectFont) {
    if (n <= 0) return;
    // Grows to twice the need and never shrinks, so repeated small pieces seldom reallocate.
    if (s.Bytes.size() < static_cast<size_t>(n)) s.Bytes.resize(static_cast<size_t>(n) * 2);
    s.Ends.Clear();
    s.CodePages.Clear();
    if (ascii) {
        // Byte for character: no need to ask which code pages hold it.
        static const TCodePage asciiCodePage = GetCharCodePage(L'a', kNoCodePage);
        for (int k = 0; k < n; ++k) s.Bytes[static_cast<size_t>(k)] = static_cast<char>(text[k]);
        s.Ends.AddInt(n);
        s.CodePages.AddInt(static_cast<int32_t>(asciiCodePage));
    } else {
        SplitIntoCodePageRuns(text, s.Bytes.data(), n, s.Ends, s.CodePages);
    }
    int start = 0;
    for (int r = 0; r < s.Ends.Count(); ++r) {
        const int stop = s.Ends.IntAt(r);
        const TCodePage cp = static_cast<TCodePage>(s.CodePages.IntAt(r));
        // These characters have no usable byte, so they are taken from the wide text instead.
        if (cp == kNoCodePage) {
            for (int k = start; k < stop; ++k) par.AppendUnicodeChar(static_cast<uint16_t>(text[k]));
        } else {
            // Must precede the append, so that the bytes go in under a font of their code page.
            selectFont(cp);
            const std::string_view bytes(s.Bytes.data() + start, static_cast<size_t>(stop - start));
            if (!softHyphens || bytes.find('\xAD') == std::string_view::npos) {
                par.AppendText(bytes);
            } else {
                for (char c : bytes)
                    if (c == '\xAD') par.AppendSpecialChar(scOptionalHyphen);
                    else par.AppendText(std::string_view(&c, 1));
            }
        }
        start = stop;
    }
}
