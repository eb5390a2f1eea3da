// One walk over the inside of an RTF group, item by item, for the readers that collect a group's text or pass
// over it: braces are counted (escaped ones are not), \binN data is passed over by its count and never read as
// braces, and \'hh gives its byte.
//
// The input is any type with the reader's input calls: Ensure, Avail, Cur, PeekAt, Skip, SkipBytes,
// AtControlWord, ScanWord and MaybeRefill. A text item points into the input's buffer, which the next call of
// Next may refill: use it first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formats/rtf/RtfKeywords.h"
#include "foundation/Constants.h"

enum TRtfGroupItem : uint8_t {
    giText,       // plain bytes up to a backslash, a brace or the buffer's end (through the stop byte when met)
    giByte,       // \'hh: Byte()
    giSymbol,     // a backslash and any other character (\\, \{, \}, \~, a broken \'): Byte() is that character
    giWord,       // a control word other than \bin: Word()
    giOpen,       // a "{" at the cursor, not taken: the caller enters it (Enter) or passes over the whole group
    giClose,      // the "}" of a group entered, taken
    giEnd,        // the walked group's own "}" at the cursor, not taken
    giEndOfData,  // the input ended inside the group
};

template <class TInput>
class TRtfGroupWalker {
public:
    // stop: a byte that ends a text item after itself (0: none), for texts that end with a delimiter.
    explicit TRtfGroupWalker(TInput& in, char stop = 0) : in_(in), stop_(static_cast<uint8_t>(stop)) {}

    TRtfGroupItem Next() {
        in_.MaybeRefill();
        while (in_.Ensure(1)) {
            const uint8_t* p = in_.Cur();
            const uint8_t c = *p;
            if (c == '{') return giOpen;
            if (c == '}') {
                if (depth_ == 0) return giEnd;
                in_.Skip(1);
                --depth_;
                return giClose;
            }
            if (c == '\\') {
                const int next = in_.PeekAt(1);
                if (next < 0) {
                    in_.Skip(1);  // a backslash that ends the input
                    continue;
                }
                if (in_.AtControlWord()) {
                    in_.ScanWord(word_);
                    if (!IsRtfBinWord(word_)) return giWord;
                    if (!word_.Negative) in_.SkipBytes(word_.Magnitude);
                    in_.MaybeRefill();
                    continue;
                }
                if (next == '\'' && in_.Ensure(4)) {
                    const uint8_t* q = in_.Cur();
                    if (HexDigitValues[q[2]] != 255 && HexDigitValues[q[3]] != 255) {
                        byte_ = static_cast<uint8_t>(HexDigitValues[q[2]] << 4 | HexDigitValues[q[3]]);
                        in_.Skip(4);
                        return giByte;
                    }
                }
                in_.Skip(2);
                byte_ = static_cast<uint8_t>(next);
                return giSymbol;
            }
            const size_t avail = in_.Avail();
            size_t n = 1;
            while (n < avail && p[n] != '\\' && p[n] != '{' && p[n] != '}') ++n;
            stopped_ = false;
            if (stop_) {
                if (const void* s = std::memchr(p, stop_, n)) {
                    n = static_cast<size_t>(static_cast<const uint8_t*>(s) - p) + 1;
                    stopped_ = true;
                }
            }
            text_ = p;
            textLength_ = n;
            in_.Skip(n);
            return giText;
        }
        return giEndOfData;
    }

    // Takes the "{" that giOpen reported: the nested group's items follow, up to its giClose.
    void Enter() {
        in_.Skip(1);
        ++depth_;
    }
    // The groups entered and not yet closed.
    int64_t Depth() const { return depth_; }

    const uint8_t* Text() const { return text_; }
    size_t TextLength() const { return textLength_; }
    bool TextStopped() const { return stopped_; }  // the last text item ends with the stop byte
    uint8_t Byte() const { return byte_; }
    const TRtfTokenRec& Word() const { return word_; }

private:
    TInput& in_;
    const uint8_t stop_;
    int64_t depth_ = 0;  // wide: no input holds 2^63 braces
    const uint8_t* text_ = nullptr;
    size_t textLength_ = 0;
    bool stopped_ = false;
    uint8_t byte_ = 0;
    TRtfTokenRec word_;
};

// The runs of a text item's bytes that keep accepts, each handed to use(p, n); the other bytes are left out.
template <class Keep, class Use>
void ForEachKeptRun(const uint8_t* p, size_t n, Keep keep, Use use) {
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && keep(p[j])) ++j;
        if (j > i) use(p + i, j - i);
        i = j + 1;
    }
}
