// Word Open XML written by other programs: what the reader makes of it, compared with the text pandoc reads from
// the same packages, and mutation loops with fixed seeds over their parts and bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DocxReaderSupport.h"
#include "WordsInOrder.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/styles/StyleList.h"
#include "foundation/Mutate.h"
#include "foundation/Resources.h"
#include "foundation/Zip.h"

using namespace docxtest;

namespace {

std::string Fixture(const char* name) {
    return formatstest::ResourceBytes(name, "DOCXFIX");
}

struct TFixtureCase {
    const char* name;
    const char* plain;
    int rows;
    TStructureCounts structure;
};

const TFixtureCase kFixtures[] = {
    {"PANDOC_BASIC", "PANDOC_BASIC_TXT", 3, {1, 0, 1, 1, 0, 1}},
    {"LO_EVERYTHING", "LO_EVERYTHING_TXT", 2, {1, 2, 1, 2, 1, 2}},
    {"LO_FEATURES", "LO_FEATURES_TXT", 3, {2, 5, 1, 2, 0, 3}},
};

}  // namespace

// Every word pandoc reads from the body and the notes is read here too, in the same order.
TEST(DocxFixtures, TextAndStructureAsThePackagesHoldThem) {
    for (const TFixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.name);
        const auto r = OpenDocx(Fixture(c.name));
        ASSERT_TRUE(r.Ok);
        formatstest::ExpectWordsInOrder(Fixture(c.plain),
                                        rtftest::MainText(*r.Doc) + " " + StoryText(*r.Doc, stFootnotes));
        EXPECT_EQ(c.rows, r.Doc->TableRows.Count());
        ExpectStructure(*r.Doc, c.structure);
    }
}

TEST(DocxFixtures, HeadersListsAndStylesOfTheFeaturesDocument) {
    const auto r = OpenDocx(Fixture("LO_FEATURES"));
    ASSERT_TRUE(r.Ok);
    const auto* first = static_cast<const TSection*>(r.Doc->Sections[0]);
    const auto* second = static_cast<const TSection*>(r.Doc->Sections[1]);
    EXPECT_NE(nullptr, first->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(nullptr, first->HeadersFooters[hfEvenHeader]);
    EXPECT_NE(nullptr, second->HeadersFooters[hfOddHeader]);
    EXPECT_NE(nullptr, second->HeadersFooters[hfEvenHeader]);
    EXPECT_NE(nullptr, second->HeadersFooters[hfOddFooter]);
    const std::string hf = StoryText(*r.Doc, stHeadersFooters);
    for (const char* text : {"Even head", "Odd head", "First head", "Page "}) EXPECT_NE(std::string::npos, hf.find(text)) << text;
    EXPECT_GE(r.Doc->GetStyles().IndexOfName("heading 1"), 0);
    const auto basic = OpenDocx(Fixture("PANDOC_BASIC"));
    ASSERT_TRUE(basic.Ok);
    EXPECT_EQ(3, basic.Doc->AutoLists.Count());
    int listed = 0;
    for (int i = 0; i <= basic.Doc->GetStoryLastPar(stMain); ++i) listed += basic.Doc->GetPar(i)->Format.AutoList != 0;
    EXPECT_EQ(4, listed);
}

// Mutated parts, re-zipped so that they pass the checksums: a document or a refusal, never a crash or a hang.
TEST(DocxFixtures, MutatedPartsAndPackages) {
    for (const TFixtureCase& c : kFixtures) {
        const std::string package = Fixture(c.name);
        TUnpackedZip zip(package, "C:\\mutate\\");
        std::vector<std::pair<std::string, std::string>> parts;
        for (int i = 0; i < zip.Count(); ++i) {
            std::string bytes;
            if (!zip.ExtractToMemory(zip[i], bytes)) continue;
            parts.push_back({zip[i].substr(std::string("C:\\mutate\\").size()), bytes});
        }
        ASSERT_GT(parts.size(), 3u) << c.name;
        uint32_t seed = 1;
        for (size_t k = 0; k < parts.size(); ++k) {
            for (char& ch : parts[k].first)
                if (ch == '\\') ch = '/';
            const bool xml = parts[k].first.find(".xml") != std::string::npos || parts[k].first.find(".rels") != std::string::npos;
            if (!xml) continue;
            for (int n = 0; n < 3; ++n) {
                TMutator mutator(seed++);
                TZipBuilder built;
                for (size_t j = 0; j < parts.size(); ++j)
                    built.Deflated(parts[j].first, j == k ? mutator.Mutate(parts[j].second) : parts[j].second);
                OpenDocx(built.Build());
            }
        }
        for (uint32_t s = 1000; s < 1016; ++s) {
            TMutator mutator(s);
            OpenDocx(mutator.Mutate(package));
        }
    }
}
