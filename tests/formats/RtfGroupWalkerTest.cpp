// The walk over the inside of an RTF group: nested and escaped braces, \bin data, \'hh, the stop byte, and input
// that ends inside the group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "formats/rtf/RtfGroupWalker.h"

namespace {

// The whole input in memory, as the reader's buffer is once the input has ended.
struct TMemoryInput {
    std::string data;
    size_t pos = 0;

    size_t Avail() const { return data.size() - pos; }
    const uint8_t* Cur() const { return reinterpret_cast<const uint8_t*>(data.data()) + pos; }
    bool Ensure(size_t n) { return Avail() >= n; }
    int PeekAt(size_t k) { return Avail() > k ? Cur()[k] : -1; }
    void Skip(size_t n) { pos += std::min(n, Avail()); }
    void SkipBytes(uint64_t n) { Skip(static_cast<size_t>(std::min<uint64_t>(n, Avail()))); }
    bool AtControlWord() const { return IsRtfControlWordStart(data.data() + pos, data.data() + data.size()) != 0; }
    void ScanWord(TRtfTokenRec& token) {
        Skip(1);
        BeginRtfToken(token);
        const char* p = data.data() + pos;
        ScanRtfControlWord(p, data.data() + data.size(), token, true);
        pos = static_cast<size_t>(p - data.data());
    }
    void MaybeRefill() {}
};

// The items as text: T:text, B:hex byte, S:symbol, W:word with its parameter, { entered, } closed, E the group's
// own end, $ the end of the data (with the groups still open).
std::string Walk(const std::string& input, char stop, size_t& restAt) {
    TMemoryInput in{input};
    TRtfGroupWalker<TMemoryInput> walk(in, stop);
    std::string out;
    for (;;) {
        if (!out.empty()) out += ' ';
        switch (walk.Next()) {
            case giText:
                out += "T:" + std::string(reinterpret_cast<const char*>(walk.Text()), walk.TextLength());
                break;
            case giByte: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "B:%02x", walk.Byte());
                out += hex;
                break;
            }
            case giSymbol: out += std::string("S:") + static_cast<char>(walk.Byte()); break;
            case giWord: {
                const TRtfTokenRec& w = walk.Word();
                out += "W:" + std::string(w.Letters) + (RtfTokenTextLength(w) ? std::to_string(RtfTokenParam(w)) : "");
                break;
            }
            case giOpen:
                walk.Enter();
                out += '{';
                break;
            case giClose: out += '}'; break;
            case giEnd: restAt = in.pos; return out + "E";
            case giEndOfData: restAt = in.pos; return out + "$" + std::to_string(walk.Depth());
        }
    }
}

}  // namespace

TEST(RtfGroupWalker, WalksTheGroupItemByItem) {
    struct Case {
        const char* name;
        const char* input;  // the inside of a group, after its opening brace
        char stop;
        const char* items;
        size_t restAt;  // where the walk leaves the input: on the group's own brace, or at its end
    };
    const Case cases[] = {
        {"text up to the end", "plain text}after", 0, "T:plain text E", 10},
        {"nested groups", "a{b{c}d}e}x", 0, "T:a { T:b { T:c } T:d } T:e E", 9},
        {"escaped braces and backslash", "x\\{y\\}\\\\z}", 0, "T:x S:{ T:y S:} S:\\ T:z E", 9},
        {"other symbols", "\\~\\-\\*}", 0, "S:~ S:- S:* E", 6},
        {"control words", "\\b0 bold\\par\\u8364?}", 0, "W:b0 T:bold W:par W:u8364 T:? E", 19},
        {"bin data holds braces", "\\bin3 {}}x}", 0, "T:x E", 10},
        {"bin data holds a backslash word", "\\bin4 \\par}", 0, "E", 10},
        {"negative bin count reads on", "\\bin-2 ab}", 0, "T:ab E", 9},
        {"bin count past the end", "\\bin99 {{{", 0, "$0", 10},
        {"hex escapes", "\\'41\\'E9\\'0a}", 0, "B:41 B:e9 B:0a E", 12},
        {"broken hex escape", "\\'4x}", 0, "S:' T:4x E", 4},
        {"hex escape cut by the end", "\\'4", 0, "S:' T:4 $0", 3},
        {"stop byte ends a text", "Times;Arial;}", ';', "T:Times; T:Arial; E", 12},
        {"unbalanced: open groups at the end", "a{b{c", 0, "T:a { T:b { T:c $2", 5},
        {"a backslash ends the data", "abc\\", 0, "T:abc $0", 4},
        {"empty data", "", 0, "$0", 0},
    };
    for (const Case& c : cases) {
        size_t restAt = 0;
        EXPECT_EQ(Walk(c.input, c.stop, restAt), c.items) << c.name;
        EXPECT_EQ(restAt, c.restAt) << c.name;
    }
}

// A caller keeps what it wants of a text item: the accepted runs, each whole, and nothing of the other bytes.
TEST(RtfGroupWalker, KeptRunsLeaveOutTheRejectedBytes) {
    const std::string bytes =
        "\x01"
        "ab\x02\x03"
        "cd"
        "\x04";
    std::string kept;
    int runs = 0;
    ForEachKeptRun(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), [](uint8_t c) { return c >= 32; },
        [&](const uint8_t* p, size_t n) {
            kept.append(reinterpret_cast<const char*>(p), n);
            ++runs;
        });
    EXPECT_EQ(kept, "abcd");
    EXPECT_EQ(runs, 2);
}
