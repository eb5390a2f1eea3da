// The Windows Write reader: crafted files compared with LibreOffice's text of them, the formats the Write
// properties give, and mutation loops with fixed seeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/DocInvariants.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/doc/WriteReader.h"
#include "foundation/Mutate.h"
#include "foundation/program/Resources.h"

namespace {

std::string Fixture(const std::string& name) {
    return formatstest::ResourceBytes(name, "WRIFIX");
}

std::unique_ptr<TDoc> ReadWriBytes(const std::string& bytes, bool* ok = nullptr) {
    formatstest::TReaderScope reader(ffWrite, ReadWri);
    formatstest::TMessageCapture messages(mrOK);
    formatstest::TTempFile file(bytes, "-" + std::to_string(GetCurrentProcessId()) + ".wri");
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    options.FormatId = kFormatDetect;
    options.FileName = file.Path();
    const bool read = doc->Open(options);
    doc->CloseFile();
    if (ok) *ok = read;
    return read ? std::move(doc) : nullptr;
}

// The main story's paragraphs as lines of text (tabs kept, other specials dropped).
std::vector<std::string> Lines(const TDoc& doc) {
    std::vector<std::string> lines;
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last; ++i) {
        const TPar& par = *doc.GetPar(i);
        std::string line;
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            const uint8_t cls = par.GetCharClass(c);
            if (cls == 9) line += '\t';
            else if (cls >= 32) line += static_cast<char>(cls);
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::vector<std::string> TextLines(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(WriteReaderTest, TextMatchesLibreOffice) {
    // The lone carriage return is where the two differ: here it ends its paragraph and keeps the next
    // character; LibreOffice drops it.
    for (const char* name : {"WRI_FONTS", "WRI_PAGES", "WRI_HEADER", "WRI_PICTURES", "WRI_NOFONTS", "WRI_NOPAGECOUNT"}) {
        auto doc = ReadWriBytes(Fixture(name));
        ASSERT_TRUE(doc) << name;
        EXPECT_EQ(TextLines(Fixture(std::string(name) + "_TXT")), Lines(*doc)) << name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*doc)) << name;
    }
    auto doc = ReadWriBytes(Fixture("WRI_LONECR"));
    ASSERT_TRUE(doc);
    EXPECT_EQ((std::vector<std::string>{"ab", "cd", "ef"}), Lines(*doc));
}

TEST(WriteReaderTest, CharacterAndParagraphProperties) {
    auto doc = ReadWriBytes(Fixture("WRI_FONTS"));
    ASSERT_TRUE(doc);
    const TPar& first = *doc->GetPar(0);
    struct TCase {
        int32_t par, charIndex, prop, value;
    } cases[] = {
        {0, 0, cpBold, 0},  {0, 6, cpBold, 1},       {0, 11, cpItalic, 1}, {0, 18, cpUnderline, 1},
        {0, 24, cpSize, 24}, {0, 32, cpSize, 32},    {1, 6, cpVertPos, 1},  {1, 13, cpVertPos, 2},
        {1, 0, cpVertPos, 0},
    };
    for (const TCase& c : cases) {
        TCharFormatRec f;
        doc->GetPar(c.par)->GetFormatOfChar(c.charIndex, f);
        EXPECT_EQ(c.value, f[c.prop]) << c.par << ":" << c.charIndex << " prop " << c.prop;
    }
    TCharFormatRec plain, courier;
    first.GetFormatOfChar(0, plain);
    first.GetFormatOfChar(24, courier);
    EXPECT_EQ("Arial", FontManager().RegFontOf(plain[cpFont]).name);
    EXPECT_EQ("Courier New", FontManager().RegFontOf(courier[cpFont]).name);
    EXPECT_EQ(1, doc->GetPar(1)->Format.Alignment);
    const TPar& tabs = *doc->GetPar(2);
    EXPECT_EQ(720, tabs.Format.LeftIndent);
    EXPECT_EQ(-360, tabs.Format.FirstIndent);
    EXPECT_EQ(360, tabs.Format.RightIndent);
    const TTabTable* table = TabManager().GetTable(tabs.Format.TabTable);
    ASSERT_TRUE(table);
    ASSERT_EQ(2, table->Count());
    EXPECT_EQ(1440, UnpackTabStop(table->IntAt(0)).position);
    EXPECT_EQ(tkLeft, UnpackTabStop(table->IntAt(0)).kind);     // kind 0
    EXPECT_EQ(tkDecimal, UnpackTabStop(table->IntAt(1)).kind);  // kind 2 (right) reads as decimal
}

// A header whose page count is 0 is still a Write file: its text alone, with the formats of its property pages
// and the fonts of its table, not the header's and the pages' bytes as text.
TEST(WriteReaderTest, PageCountLeftZeroKeepsThePagesAfterTheText) {
    auto doc = ReadWriBytes(Fixture("WRI_NOPAGECOUNT"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextLines(Fixture("WRI_NOPAGECOUNT_TXT")), Lines(*doc));
    TCharFormatRec plain, bold, courier;
    doc->GetPar(0)->GetFormatOfChar(0, plain);
    doc->GetPar(0)->GetFormatOfChar(15, bold);
    doc->GetPar(1)->GetFormatOfChar(0, courier);
    EXPECT_EQ(0, plain[cpBold]);
    EXPECT_EQ(1, bold[cpBold]);
    EXPECT_EQ("Courier New", FontManager().RegFontOf(courier[cpFont]).name);
    EXPECT_EQ(1, doc->GetPar(1)->Format.Alignment);
}

TEST(WriteReaderTest, NoFontTableGivesTheDefaultFont) {
    auto doc = ReadWriBytes(Fixture("WRI_NOFONTS"));
    ASSERT_TRUE(doc);
    TCharFormatRec f;
    doc->GetPar(0)->GetFormatOfChar(0, f);
    EXPECT_EQ(DefaultCharFormat[cpFont], f[cpFont]);
}

TEST(WriteReaderTest, MetafilesBecomeInlineShapesBitmapsAreSkipped) {
    auto doc = ReadWriBytes(Fixture("WRI_PICTURES"));
    ASSERT_TRUE(doc);
    int shapes = 0;
    int32_t shapePar = -1;
    for (int32_t i = 0; i <= doc->GetStoryLastPar(stMain); ++i) {
        const TPar& par = *doc->GetPar(i);
        for (int32_t c = 0; c < par.GetCharCount(); ++c)
            if (par.GetCharClass(c) == 10) {
                ++shapes;
                shapePar = i;
            }
    }
    EXPECT_EQ(1, shapes);
    EXPECT_EQ(2, shapePar);  // in "After metafile", the paragraph after the picture
}

TEST(WriteReaderTest, MutatedFilesGiveAnErrorOrASoundDocument) {
    for (const char* name : {"WRI_FONTS", "WRI_PAGES", "WRI_PICTURES", "WRI_HEADER"}) {
        const std::string valid = Fixture(name);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            TMutator m(seed * 104729u);
            std::string bytes = m.Mutate(valid);
            bytes.resize((bytes.size() + 127) / 128 * 128, '\0');  // still recognised as Write
            bool ok = false;
            auto doc = ReadWriBytes(bytes, &ok);
            if (doc) EXPECT_EQ(nullptr, BrokenDocInvariant(*doc)) << name << " seed " << seed;
        }
    }
}

TEST(WriteReaderTest, HostileHeaderFieldsEndTheTextEarly) {
    std::string valid = Fixture("WRI_PAGES");
    struct TCase {
        size_t offset;
        uint32_t value;
        int width;
    } cases[] = {
        {14, 0x7FFFFFFF, 4},  // fcMac past the file
        {18, 0xFFFF, 2},      // paragraph pages past the file
        {28, 0, 2},           // the font table on the header page
        {96, 0xFFFF, 2},      // more pages than the file has
    };
    for (const TCase& c : cases) {
        std::string bytes = valid;
        for (int k = 0; k < c.width; ++k) bytes[c.offset + static_cast<size_t>(k)] = static_cast<char>(c.value >> (8 * k));
        auto doc = ReadWriBytes(bytes);
        ASSERT_TRUE(doc) << c.offset;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*doc)) << c.offset;
        EXPECT_FALSE(Lines(*doc).empty()) << c.offset;
    }
}

}  // namespace
