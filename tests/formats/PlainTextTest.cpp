// Plain text: encoding detection on texts the project did not write, the twelve encodings against iconv's
// conversions, line ends, damaged input, the remembered answer of the encoding question, and the writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "FormatsTestSupport.h"
#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocDialogs.h"
#include "formats/text/PlainText.h"
#include "formats/text/TextEncoding.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Mutate.h"
#include "foundation/program/Resources.h"
#include "document/DocInvariants.h"

using namespace formatstest;

namespace {

std::string Resource(const std::string& name, const char* type) {
    return formatstest::ResourceBytes(name, type);
}

// One wide character per input byte is enough room: UTF-8 never yields more UTF-16 units than it
// has bytes, and its four-byte sequences yield two. Empty input gives an empty string.
std::wstring FromUtf8(const std::string& s) {
    std::wstring w(s.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? n : 0);
    return w;
}

// The encoding question answered without a window: -2 takes the detected encoding.
struct TEncodingAnswers {
    static inline int32_t answer = -2;
    static inline int asked = 0;
    static inline int32_t detected = -1;
    // Stands in for the dialog. It counts the question and records the encoding offered, then
    // returns the fixed answer, or the offered encoding for -2; -1 acts as Cancel.
    static int32_t Choose(const std::string&, const uint8_t*, int32_t, int32_t encoding, int32_t) {
        ++asked;
        detected = encoding;
        return answer == -2 ? encoding : answer;
    }
};

// Puts the scripted answer in place of the encoding dialog for as long as the object lives. The
// answers are static and shared, so a second scope replaces the answer and restarts the count of
// the first, and its end does not bring them back.
class TEncodingScope {
public:
    explicit TEncodingScope(int32_t answer = -2, bool forget = true) : scope_(Services()) {
        TEncodingAnswers::answer = answer;
        TEncodingAnswers::asked = 0;
        TEncodingAnswers::detected = -1;
        // The remembered answer outlives a document, so it is cleared unless a test wants to see
        // it at work. Otherwise an earlier test could decide whether the question is asked.
        if (forget) RememberedTextEncoding() = TTextEncodingAnswer{};
    }

private:
    static TDocDialogServices Services() {
        TDocDialogServices s;
        s.chooseTextEncoding = TEncodingAnswers::Choose;
        return s;
    }
    TSeamScope<TDocDialogServices> scope_;
};

bool OpenText(TDoc& doc, const std::string& path) {
    TDocOpeningOptions options;
    options.FileName = path;
    options.FormatId = ffPlainText;
    return doc.Open(options);
}

// The main story as UTF-16, paragraphs joined by CR LF.
std::wstring DocText(TDoc& doc) {
    // Only the main story is walked, and the character classes decide what is written: class 2 is
    // a paragraph mark and becomes CR LF, class 9 a tab. For the rest the wide text is used, which
    // is brought up to date first.
    std::wstring out;
    for (int32_t i = 0; i < doc.StoryParCounts[stMain]; ++i) {
        TPar* par = doc.GetPar(i);
        par->UpdateWideText();
        const std::wstring& wide = par->GetWideText();
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            const uint8_t cls = par->GetCharClass(c);
            if (cls == 2) out += L"\r\n";
            else if (cls == 9) out += L'\t';
            else if (c < static_cast<int32_t>(wide.size())) out += wide[c];
        }
    }
    // The frame may close the last line with a paragraph end of its own.
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, L"\r\n") == 0) out.resize(out.size() - 2);
    return out;
}

// Saves the main text and returns the bytes written. For a file the name is set on the document
// and the result is read back from disk; otherwise the save goes straight into the memory object.
// This changes doc.FileName, so a caller that needs the old name must keep it.
std::string SaveText(TDoc& doc, int32_t encoding, uint8_t lineEnd, bool toFile, const std::string& path = {}) {
    TDocSavingOptions options;
    options.FormatId = ffPlainText;
    options.TextEncoding = encoding;
    options.LineEnd = lineEnd;
    doc.GetMainTextRange(options.Range);
    TMemory memory;
    if (toFile) {
        doc.FileName = path;
    } else {
        options.Target = 1;
        options.Memory = &memory;
    }
    // Save returns 0 on success. The marker text makes a failed save show up as a plain mismatch
    // in the caller's comparison.
    if (doc.Save(options) != 0) return "<failed>";
    if (toFile) memory.LoadFromFile(path);
    return std::string(reinterpret_cast<const char*>(memory.Data()), memory.Length());
}

// The loop variable is unsigned so that a byte such as E9 prints as two digits and is not
// sign-extended. Each byte takes two digits, a space and the closing null, which fills the
// four-character buffer exactly.
std::string Hex(const std::string& s) {
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

}  // namespace

// Texts the project did not write (translated manual pages and message catalogues), converted by iconv into the
// code page of their language: each is named rightly, except the few whose 8-bit letters are too rare to tell
// their Latin code page from its neighbours. The hit rates are figures: `./scripts/bench.sh textdetect`.
TEST(PlainTextDetection, RealTextsAreRecognised) {
    // These samples are still counted below, but their detected encoding is not checked.
    static const char* const kTooFewLetters[] = {"cs-2", "hu-2", "ro-1", "ro-2", "ro-3", "ro-4",
                                                 "sv-1", "sv-2", "sv-3", "sv-4"};
    std::istringstream index(Resource("INDEX", "TXTDETECT"));
    std::string line;
    int samples = 0;
    while (std::getline(index, line)) {
        // Each index line holds a sample's name and the encoding expected for it; blank lines and
        // those starting with # are passed over.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int32_t expected;
        fields >> name >> expected;
        ++samples;
        if (std::find(std::begin(kTooFewLetters), std::end(kTooFewLetters), name) != std::end(kTooFewLetters))
            continue;
        // Resource names use capitals and underscores, so "cs-2" is looked up as "CS_2".
        std::string id = name;
        for (char& c : id) c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string bytes = Resource(id, "TXTDETECT");
        ASSERT_FALSE(bytes.empty()) << name;
        int32_t mark;
        EXPECT_EQ(expected, DetectTextEncoding(reinterpret_cast<const uint8_t*>(bytes.data()),
                                               static_cast<int32_t>(bytes.size()), 6, mark))
            << name;
    }
    // The total includes the skipped samples. It guards against an index that is empty or cut
    // short, with which the loop would pass without testing anything.
    EXPECT_EQ(63, samples);
}

TEST(PlainTextDetection, OrderOfTheClues) {
    // Lies outside the real encodings and means that any code page will do, for input where only
    // the kind of answer is fixed.
    constexpr int32_t kAnyCodePage = 100;
    // The mark is the length of the byte order mark in bytes, 0 when there is none. Strings with
    // NUL bytes are given their length, since a plain literal would end at the first NUL. In the
    // first case the mark wins although the E9 after it is not valid UTF-8.
    struct {
        const char* name;
        std::string bytes;
        int32_t encoding;
        int32_t mark;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBFx\xE9", teUtf8Bom, 3},
        {"7-bit", "plain\tASCII\r\n\f", teUtf8, 0},
        {"empty", "", teUtf8, 0},
        {"UTF-16 mark", std::string("\xFF\xFEh\0i\0", 6), teUtf16, 2},
        {"UTF-16 big-endian mark", std::string("\xFE\xFF\0h\0i", 6), teUtf16BigEndian, 2},
        {"odd-length UTF-16 is no mark", std::string("\xFF\xFEh\0i", 5), kAnyCodePage, 0},
        {"well-formed UTF-8 without mark", "caf\xC3\xA9 \xD0\xB4\xD0\xB0", teUtf8, 0},
        {"NUL is not 7-bit", std::string("a\0b", 3), kAnyCodePage, 0},
        {"Cyrillic bytes", "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0", 5, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a detection which never sets the mark cannot pass for one that
        // found none.
        int32_t mark = -1;
        const int32_t got = DetectTextEncoding(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                               static_cast<int32_t>(c.bytes.size()), 6, mark);
        if (c.encoding == kAnyCodePage) {
            EXPECT_TRUE(got >= teFirstCodePage && got <= teLastCodePage) << c.name << " " << got;
        } else {
            EXPECT_EQ(got, c.encoding) << c.name;
        }
        EXPECT_EQ(mark, c.mark) << c.name;
    }
}

// The reference weights, and the score's rules: bytes up to 64 do not count, bytes below the threshold count as 0.
TEST(PlainTextDetection, CodePageScoreFollowsTheWeights) {
    // The score is the average weight of the counted bytes. "AE" in encoding 6 gives (12210 +
    // 19310) / 2 = 15760, and "A 1,." stays at 12210 because spaces, digits and punctuation are
    // left out of the divisor too. In encoding 5 the "A" weighs 0 but still counts, so A1 after it
    // brings 2360 / 2 = 1180. With nothing to count the score is 0.
    struct {
        int32_t encoding;
        std::string bytes;
        int32_t score;
    } cases[] = {
        {6, "A", 12210}, {6, "e", 19310}, {6, "I", 10460}, {4, "a", 11270}, {4, "E", 8680}, {5, "\xA1", 2360},
        {6, "A 1,.", 12210}, {6, "", 0}, {6, "  12", 0},
        {6, "AE", (12210 + 19310) / 2},
        {5, "A\xA1", 2360 / 2},  // "A" is below 1251's threshold: counted, weight 0
        {9, "A", 0},
        {9, "\xDF", 0},  // below 1255's threshold
        {10, "\xC0", 0}, // below 1256's threshold
        {7, "\xA1", 0},  // below 1253's threshold
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageScore(c.encoding, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                static_cast<int32_t>(c.bytes.size())),
                  c.score)
            << c.encoding << " " << c.bytes;
}

// The twelve encodings as iconv made them: read (confirmed as the encoding) and written back byte for byte.
TEST(PlainTextEncodings, IconvSamplesReadAndWriteBack) {
    // Each encoding has two resources: the encoded bytes, and the same text in UTF-8 as the
    // reference for what the reader must produce.
    for (int32_t e = 0; e < kTextEncodingCount; ++e) {
        const std::string bytes = Resource("ENC" + std::to_string(e), "TXTENC");
        const std::wstring expected = FromUtf8(Resource("ENC" + std::to_string(e) + "_UTF8", "TXTENC"));
        TTempFile file(bytes, ".txt");
        TDoc doc(true);
        TEncodingScope answers(e);
        ASSERT_TRUE(OpenText(doc, file.Path())) << e;
        // Encodings up to teUtf8Bom are accepted without a question; for the others the scope
        // confirms the one under test.
        EXPECT_EQ(TEncodingAnswers::asked, e <= teUtf8Bom ? 0 : 1) << e;
        EXPECT_EQ(doc.TextEncoding, e);
        EXPECT_TRUE(DocText(doc) == expected) << e;
        // The source is closed and the save goes to a second file, so the bytes compared below are
        // those the writer produced.
        doc.CloseFile();
        TTempFile out("", ".txt");
        EXPECT_EQ(Hex(SaveText(doc, e, 0, true, out.Path())), Hex(bytes)) << e;
    }
}

TEST(PlainTextReading, LineEndsDamageAndControls) {
    // LineBreaks is 0 for CR LF, 1 for CR, 2 for LF and 3 for LF CR. Single CRs do split the
    // lines, but the value stays 0 until two stand together. Damaged UTF-8 gives one U+FFFD per
    // bad byte: C0 AF and ED A0 80 make five. Some literals are split in two because a hex escape
    // would otherwise swallow a following letter such as "b" or "c".
    struct {
        const char* name;
        std::string bytes;
        int32_t answer;  // the encoding question's answer; -2 the detected one
        std::wstring text;
        uint8_t lineBreaks;
        int asked;
    } cases[] = {
        {"ASCII", "one\r\ntwo", -2, L"one\r\ntwo", 0, 0},
        {"CR only, no empty line", "a\rb\rc", -2, L"a\r\nb\r\nc", 0, 0},
        {"CR CR", "a\r\rb", -2, L"a\r\n\r\nb", 1, 0},
        {"LF LF", "a\n\nb", -2, L"a\r\n\r\nb", 2, 0},
        {"LF CR", "a\n\rb\n\rc", -2, L"a\r\nb\r\nc", 3, 0},
        {"mixed notes", "a\r\n\r\rb", -2, L"a\r\n\r\n\r\nb", 0, 0},
        {"NUL skipped", std::string("a\0b\x01" "c", 5), 6, L"abc", 0, 1},
        {"tab kept", "a\tb", -2, L"a\tb", 0, 0},
        {"invalid UTF-8", "\xEF\xBB\xBF" "a\xFF" "b\xC3", -2, L"a\xFFFD" L"b\xFFFD", 0, 0},
        {"overlong and surrogate UTF-8", "\xEF\xBB\xBF\xC0\xAF\xED\xA0\x80!", -2, L"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD!", 0, 0},
        {"four-byte UTF-8", "\xEF\xBB\xBFx\xF0\x9F\x98\x80y", -2, L"x\xD83D\xDE00y", 0, 0},
        {"UTF-16 lone surrogates", std::string("\xFF\xFE" "a\0\x00\xD8" "b\0\x00\xDC", 10), -2, L"a\xFFFD" L"b\xFFFD", 0, 1},
        {"UTF-16 pair", std::string("\xFF\xFE" "=\0\x3D\xD8\x00\xDE", 8), -2, L"=\xD83D\xDE00", 0, 1},
        {"odd UTF-16 confirmed", std::string("a\0b\0c", 5), teUtf16, L"ab\xFFFD", 0, 1},
        {"UTF-16 big-endian CR LF", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), -2, L"a\r\nb", 0, 1},
    };
    for (const auto& c : cases) {
        TTempFile file(c.bytes, ".txt");
        TDoc doc(true);
        TEncodingScope answers(c.answer);
        ASSERT_TRUE(OpenText(doc, file.Path())) << c.name;
        // On a mismatch the text is shown as the raw bytes of its UTF-16 units, low byte first, so
        // stray surrogates and replacement characters can be told apart.
        EXPECT_TRUE(DocText(doc) == c.text) << c.name << ": " << Hex(std::string(reinterpret_cast<const char*>(DocText(doc).data()), DocText(doc).size() * 2));
        EXPECT_EQ(doc.LineBreaks, c.lineBreaks) << c.name;
        EXPECT_EQ(TEncodingAnswers::asked, c.asked) << c.name;
    }
}

// A long file crosses many buffer fills: sequences cut at a fill's end are read whole.
TEST(PlainTextReading, LongUtf8FileAcrossFills) {
    std::string bytes = "\xEF\xBB\xBF";
    std::wstring expected;
    // Each round adds 7 bytes: a two-byte letter, a four-byte character and "x". With the 3-byte
    // mark and 702 bytes per full line, the third 64K block ends at byte 196608, one byte into a
    // four-byte character, so its rest comes with the next fill.
    for (int i = 0; i < 30000; ++i) {
        bytes += "\xD0\xB6\xF0\x9F\x98\x80x";
        expected += L"\x0436\xD83D\xDE00x";
        // The last group gets no line end, because DocText drops a final one and the expected text
        // must match that.
        if (i % 100 == 99 && i + 1 < 30000) {
            bytes += "\r\n";
            expected += L"\r\n";
        }
    }
    TTempFile file(bytes, ".txt");
    TDoc doc(true);
    TEncodingScope answers;
    ASSERT_TRUE(OpenText(doc, file.Path()));
    EXPECT_TRUE(DocText(doc) == expected);
}

TEST(PlainTextReading, EncodingQuestionIsAskedOncePerFile) {
    const std::string cyrillic = "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xca\xe0\xea \xe4\xe5\xeb\xe0?";
    // Both files have the same content, so a second question for the other file shows that the
    // answer is remembered by file and not by text.
    TTempFile one(cyrillic, ".txt"), two(cyrillic, ".txt");
    TEncodingScope answers(-2);
    // The second round opens the file in a new document, so the answer must have been kept outside
    // the first one.
    for (int round = 0; round < 2; ++round) {
        TDoc doc(true);
        ASSERT_TRUE(OpenText(doc, one.Path()));
        EXPECT_EQ(doc.TextEncoding, 5);
        EXPECT_TRUE(DocText(doc).substr(0, 6) == L"\x041F\x0440\x0438\x0432\x0435\x0442");
    }
    EXPECT_EQ(TEncodingAnswers::asked, 1);
    EXPECT_EQ(TEncodingAnswers::detected, 5);
    {
        TDoc doc(true);
        ASSERT_TRUE(OpenText(doc, two.Path()));
        EXPECT_EQ(TEncodingAnswers::asked, 2);
    }
    // Cancel fails the open quietly, and the next open asks again.
    TEncodingScope cancel(-1, false);
    {
        TDoc doc(true);
        std::string upper = two.Path();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The prepared answer is now Cancel, so this open can succeed only from the remembered
        // answer. The new scope kept that answer but set the count back to 0.
        ASSERT_TRUE(OpenText(doc, upper));  // the same file, named in other case: remembered
        EXPECT_EQ(TEncodingAnswers::asked, 0);
    }
    TMessageCapture messages(mrOK);
    // The answer for the second file has replaced the one for the first, so the first is asked
    // about again. Cancel stores nothing, hence one question in each round.
    for (int round = 0; round < 2; ++round) {
        TDoc doc(true);
        EXPECT_FALSE(OpenText(doc, one.Path()));
    }
    EXPECT_EQ(TEncodingAnswers::asked, 2);
    // A cancelled question is the user's own choice, so no error message may follow it.
    EXPECT_TRUE(messages.Texts().empty());
}

// ---- the writer

TEST(PlainTextWriting, EveryEncodingWithEveryLineEnd) {
    auto read = rtftest::ReadRtfText("{\\rtf1\\ansi a\\par b}");
    ASSERT_TRUE(read.Ok);
    // The position in this array is the LineEnd value, numbered the same way as LineBreaks in the
    // reading test.
    const std::string ends[4] = {"\r\n", "\r", "\n", "\n\r"};
    for (int32_t e = 0; e < kTextEncodingCount; ++e) {
        for (uint8_t le = 0; le < 4; ++le) {
            const std::string text = "a" + ends[le] + "b";
            std::string expected;
            if (e == teUtf16 || e == teUtf16BigEndian) {
                expected = e == teUtf16 ? "\xFF\xFE" : "\xFE\xFF";
                // Each ASCII character becomes two bytes, with the zero after it or before it
                // depending on byte order. "a", CR, LF, "b" thus makes 10 bytes with the mark.
                for (char ch : text) expected += e == teUtf16 ? std::string{ch, '\0'} : std::string{'\0', ch};
            } else {
                expected = (e == teUtf8Bom ? "\xEF\xBB\xBF" : "") + text;
            }
            TTempFile out("", ".txt");
            EXPECT_EQ(Hex(SaveText(*read.Doc, e, le, true, out.Path())), Hex(expected)) << e << " " << int(le);
        }
    }
}

TEST(PlainTextWriting, SpecialCharactersTablesAndFinalLineEnd) {
    struct {
        const char* name;
        std::string rtf;
        int32_t encoding;
        bool toFile;
        std::string expected;
    } cases[] = {
        {"file: no final line end", "{\\rtf1\\ansi one\\par two\\par}", 0, true, "one\r\ntwo"},
        {"memory keeps it", "{\\rtf1\\ansi one\\par two\\par}", 0, false, "one\r\ntwo\r\n"},
        {"table row, no row-end byte", "{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row after\\par}", 0,
         false, "a\tb\r\nafter\r\n"},
        {"dashes, spaces, optional hyphen", "{\\rtf1\\ansi a\\emdash b\\endash c\\~d\\-e\\_f\\tab g}", 0, true,
         "a\xE2\x80\x94" "b\xE2\x80\x93" "c d\xC2\xAD" "e-f\tg"},
        {"page break", "{\\rtf1\\ansi a\\page b}", 0, true, "a\fb"},
        {"beyond 16 bits in UTF-8", "{\\rtf1\\ansi x\\u-10179?\\u-8704?y}", 0, true, "x\xF0\x9F\x98\x80y"},
        {"lone surrogate in UTF-8", "{\\rtf1\\ansi x\\u-10179?y}", 0, true, "x\xEF\xBF\xBDy"},
        {"code page lacks it", "{\\rtf1\\ansi \\u1046?\\u233?}", 6, true, "?\xE9"},
    };
    for (const auto& c : cases) {
        auto read = rtftest::ReadRtfText(c.rtf);
        ASSERT_TRUE(read.Ok) << c.name;
        TTempFile out("", ".txt");
        EXPECT_EQ(Hex(SaveText(*read.Doc, c.encoding, 0, c.toFile, out.Path())), Hex(c.expected)) << c.name;
    }
}

// With dsSimplifiedText the dash and the optional hyphen both become "-", while the tab, the line
// break and the paragraph end each become one space, so the whole text comes out as a single line.
TEST(PlainTextWriting, SimplifiedTextUsesSpacesAndHyphens) {
    auto read = rtftest::ReadRtfText("{\\rtf1\\ansi a\\emdash b\\tab c\\line d\\-e\\par f}");
    ASSERT_TRUE(read.Ok);
    TDocSavingOptions options;
    options.FormatId = ffPlainText;
    options.Flags = dsSimplifiedText;
    options.Target = 1;
    TMemory memory;
    options.Memory = &memory;
    read.Doc->GetMainTextRange(options.Range);
    ASSERT_EQ(read.Doc->Save(options), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.Data()), memory.Length()), "a-b c d-e f");
}

// Damaged input in every encoding: whatever the bytes, the read ends with a sound document and no crash.
TEST(PlainTextReading, MutatedBytesInEveryEncoding) {
    const std::string valid = Resource("ENC0", "TXTENC");
    for (int32_t e = 0; e < kTextEncodingCount; ++e) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            // Multiplying by 31 keeps the seeds apart for every pair of seed and encoding, since
            // there are only twelve encodings. A failure can be repeated from the two numbers in
            // the message.
            TMutator mutator(seed * 31 + static_cast<uint32_t>(e));
            // The tail adds one to three NULs, so the input cannot pass as 7-bit text and its
            // length varies between odd and even. It then stops in the middle of a four-byte UTF-8
            // sequence, so the damage reaches the very end of the input.
            const std::string bad = mutator.Mutate(valid) + std::string(1 + seed % 3, '\0') + "\xF0\x9F";
            TTempFile file(bad, ".txt");
            TDoc doc(true);
            TEncodingScope answers(e);
            // Answers a message the load might show, so that the test does not wait at a window.
            TMessageCapture messages(mrOK);
            // Damaged bytes are not a reason to refuse a plain text file: the open must succeed,
            // with at least one paragraph in the main story.
            ASSERT_TRUE(OpenText(doc, file.Path())) << e << " " << seed;
            EXPECT_GT(doc.StoryParCounts[stMain], 0);
            const char* broken = BrokenDocInvariant(doc);
            // BrokenDocInvariant returns null for a sound document. The conditional keeps a null
            // pointer out of the message stream.
            EXPECT_EQ(broken, nullptr) << e << " " << seed << " " << (broken ? broken : "");
        }
    }
}

// List paragraphs written whole to a file start with their labels; bullets become "* ". Copies to memory
// write no labels.
TEST(PlainTextWriting, ListLabelsInFilesOnly) {
    // \pnstart3 starts the count at 3, so the file gets "3. a" and "4. b", and \pard ends the
    // list, leaving "c" without a label. The file texts also lack the final line end that the
    // memory texts have.
    struct {
        const char* name;
        std::string rtf;
        std::string file;
        std::string memory;
    } cases[] = {
        {"bullets", "{\\rtf1 {\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb \\'b7}}\\fi-360\\li720 a\\par b\\par}", "* a\r\n* b",
         "a\r\nb\r\n"},
        {"numbers", "{\\rtf1 {\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}\\fi-360\\li720 a\\par b\\par\\pard c\\par}",
         "3. a\r\n4. b\r\nc", "a\r\nb\r\nc\r\n"},
    };
    for (const auto& c : cases) {
        auto read = rtftest::ReadRtfText(c.rtf);
        ASSERT_TRUE(read.Ok) << c.name;
        TTempFile out("", ".txt");
        EXPECT_EQ(SaveText(*read.Doc, 0, 0, true, out.Path()), c.file) << c.name;
        // The same document is saved a second time, so the labels written to the file must not
        // have become part of its text.
        EXPECT_EQ(SaveText(*read.Doc, 0, 0, false), c.memory) << c.name;
    }
}

// Memory sources never ask: the detected encoding stands, and the clipboard's Unicode text (flag 137) is UTF-16
// without detection; with flag 136 nothing is read.
TEST(PlainTextReading, MemorySourcesAndFlags) {
    // The clipboard text is UTF-16 with the low byte first and no mark, so 16 04 is U+0416. A flag
    // of 0 means that none is set.
    struct {
        const char* name;
        std::string bytes;
        uint8_t flag;
        std::wstring text;
        int32_t encoding;
    } cases[] = {
        {"code page guessed", "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0", 0, L"\x041F\x0440\x0438\x0432\x0435\x0442 \x043C\x0438\x0440", 5},
        {"clipboard Unicode", std::string("h\0i\0\x16\x04", 6), 137, L"hi\x0416", teUtf16},
        {"properties only", "text", 136, L"", 1},
    };
    for (const auto& c : cases) {
        TDoc doc(true);
        // The answer is Cancel, so if a memory source did ask, the open would fail as well as the
        // count.
        TEncodingScope answers(-1);
        // The flags steer the read itself, so they have to be set before Open.
        if (c.flag) doc.SetStateFlag(c.flag, true);
        TDocOpeningOptions options;
        options.Source = 1;
        options.FormatId = ffPlainText;
        // The options only point at the bytes, which belong to the case table and outlive the
        // open.
        options.Memory = reinterpret_cast<const uint8_t*>(c.bytes.data());
        options.MemoryLength = static_cast<int32_t>(c.bytes.size());
        ASSERT_TRUE(doc.Open(options)) << c.name;
        EXPECT_EQ(TEncodingAnswers::asked, 0) << c.name;
        EXPECT_TRUE(DocText(doc) == c.text) << c.name;
        EXPECT_EQ(doc.TextEncoding, c.encoding) << c.name;
    }
}
