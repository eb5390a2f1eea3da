// RTF written by other programs: what the reader makes of it, and a mutation loop over it with fixed seeds.
#include <gtest/gtest.h>

#include <string>

#include "../foundation/Mutate.h"
#include "RtfReaderSupport.h"
#include "document/DocInvariants.h"
#include "document/Field.h"
#include "foundation/Files.h"
#include "foundation/Resources.h"

using namespace rtftest;

namespace {

std::string Fixture(const char* name) {
    const TResourceBlock block = LoadRawResource(name, "RTFFIX");
    EXPECT_TRUE(block.Found()) << name;
    return block.Found() ? std::string(reinterpret_cast<const char*>(block.data), block.size) : std::string();
}

int CountOfKind(const TDoc& doc, uint8_t kind) {
    int n = 0;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        n += f && f->Kind == kind;
    }
    return n;
}

TEST(RtfReaderFixtures, PandocTables) {
    const TReadResult r = ReadRtfText(Fixture("PANDOC_TABLES"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(5, r.Doc->TableRows.Count());  // header and two rows, then two rows
    const std::string text = MainText(*r.Doc);
    EXPECT_NE(std::string::npos, text.find("Apple|#4")) << text;
    EXPECT_NE(std::string::npos, text.find("After the tables.|"));
    EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc));
}

TEST(RtfReaderFixtures, PandocNotesLinksAndUnicode) {
    const TReadResult r = ReadRtfText(Fixture("PANDOC_NOTES"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(2, CountOfKind(*r.Doc, fkNoteReference));
    EXPECT_EQ(5, r.Doc->StoryParCounts[stFootnotes]);  // each note ends with a paragraph of its own
    int links = 0;
    for (int i = 0; i < r.Doc->Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(r.Doc->Fields[i]);
        links += f->Kind == fkField && f->Type == ftHyperlink;
    }
    EXPECT_EQ(1, links);
    const std::string text = MainText(*r.Doc);
    EXPECT_NE(std::string::npos, text.find("code {braces} \\\\ back")) << text;
    EXPECT_NE(std::string::npos, text.find("\x93quotes\x94 #14 dashes #13 and \x80 signs")) << text;
    EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc));
}

TEST(RtfReaderFixtures, PandocListsAndPictures) {
    const TReadResult lists = ReadRtfText(Fixture("PANDOC_LISTS"));
    ASSERT_TRUE(lists.Ok);
    EXPECT_NE(std::string::npos, MainText(*lists.Doc).find("deep two|"));
    const TReadResult pictures = ReadRtfText(Fixture("PANDOC_PICTURE"));
    ASSERT_TRUE(pictures.Ok);
    EXPECT_EQ(2, pictures.Doc->Shapes.Count());
    EXPECT_EQ(nullptr, BrokenDocInvariant(*pictures.Doc));
}

// Damaged copies end in a document or a failure, never a crash or a hang; through files the fills cut them
// at other places.
TEST(RtfReaderFixtures, MutatedFixturesNeverCrash) {
    const char* names[] = {"PANDOC_TABLES", "PANDOC_LISTS", "PANDOC_NOTES", "PANDOC_PICTURE"};
    // RTF_MUTATION_ROUNDS and RTF_MUTATION_SEED widen the loop for a soak run.
    const char* rounds = getenv("RTF_MUTATION_ROUNDS");
    const char* seed = getenv("RTF_MUTATION_SEED");
    TMutator m(seed ? static_cast<uint32_t>(atoi(seed)) : 20261212u);
    const int count = rounds ? atoi(rounds) : 100;
    for (int round = 0; round < count; ++round) {
        for (const char* name : names) {
            std::string bad = Fixture(name);
            for (int k = 1 + static_cast<int>(m.Below(3)); k > 0; --k) bad = m.Mutate(bad);
            if (getenv("RTF_MUTATION_DUMP")) SaveStringToFile("C:\\mut.rtf", bad);
            const TReadResult r = ReadRtfText(bad, round % 50 == 0);
            ASSERT_NE(nullptr, r.Doc);
        }
    }
}

}  // namespace
