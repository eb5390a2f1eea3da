// Word Open XML written by other programs: what the reader makes of it, compared with the text pandoc reads from
// the same packages, and mutation loops with fixed seeds over their parts and bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DocxReaderSupport.h"
#include "WordsInOrder.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "document/styles/StyleList.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Mutate.h"
#include "foundation/program/Resources.h"
#include "foundation/zip/Zip.h"

using namespace docxtest;

namespace {

std::string DocxFixture(const char* name) {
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

// The package's entries by their names in the package.
std::vector<std::pair<std::string, std::string>> Parts(const std::string& package) {
    TUnpackedZip zip(package, "C:\\parts\\");
    std::vector<std::pair<std::string, std::string>> parts;
    for (int i = 0; i < zip.Count(); ++i) {
        std::string bytes;
        if (!zip.ExtractToMemory(zip[i], bytes)) continue;
        std::string name = zip[i].substr(std::string("C:\\parts\\").size());
        std::replace(name.begin(), name.end(), '\\', '/');
        parts.push_back({name, bytes});
    }
    return parts;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

}  // namespace

// Every word pandoc reads from the body and the notes is read here too, in the same order.
TEST(DocxFixtures, TextAndStructureAsThePackagesHoldThem) {
    for (const TFixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.name);
        const auto r = OpenDocx(DocxFixture(c.name));
        ASSERT_TRUE(r.Ok);
        formatstest::ExpectWordsInOrder(DocxFixture(c.plain),
                                        rtftest::MainText(*r.Doc) + " " + StoryText(*r.Doc, stFootnotes));
        EXPECT_EQ(c.rows, r.Doc->TableRows.Count());
        ExpectStructure(*r.Doc, c.structure);
    }
}

TEST(DocxFixtures, HeadersListsAndStylesOfTheFeaturesDocument) {
    const auto r = OpenDocx(DocxFixture("LO_FEATURES"));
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
    const auto basic = OpenDocx(DocxFixture("PANDOC_BASIC"));
    ASSERT_TRUE(basic.Ok);
    EXPECT_EQ(3, basic.Doc->AutoLists.Count());
    int listed = 0;
    for (int i = 0; i <= basic.Doc->GetStoryLastPar(stMain); ++i) listed += basic.Doc->GetPar(i)->Format.AutoList != 0;
    EXPECT_EQ(4, listed);
}

// Mutated parts, re-zipped so that they pass the checksums: a document or a refusal, never a crash or a hang.
TEST(DocxFixtures, MutatedPartsAndPackages) {
    for (const TFixtureCase& c : kFixtures) {
        const std::string package = DocxFixture(c.name);
        const std::vector<std::pair<std::string, std::string>> parts = Parts(package);
        ASSERT_GT(parts.size(), 3u) << c.name;
        uint32_t seed = 1;
        for (size_t k = 0; k < parts.size(); ++k) {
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

// The same packages with the main namespace bound to "ns0" (as some XML libraries write it) read alike.
TEST(DocxFixtures, AnotherPrefixForTheMainNamespaceReadsAlike) {
    for (const TFixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.name);
        TZipBuilder renamed;
        for (auto [name, bytes] : Parts(DocxFixture(c.name))) {
            if (name.starts_with("word/") && name.ends_with(".xml")) {
                ReplaceAll(bytes, "<w:", "<ns0:");
                ReplaceAll(bytes, "</w:", "</ns0:");
                ReplaceAll(bytes, " w:", " ns0:");
                ReplaceAll(bytes, "xmlns:w=", "xmlns:ns0=");
                EXPECT_EQ(std::string::npos, bytes.find("<w:")) << name;
            }
            renamed.Deflated(name, bytes);
        }
        const auto original = OpenDocx(DocxFixture(c.name));
        const auto other = OpenDocx(renamed.Build());
        ASSERT_TRUE(original.Ok);
        ASSERT_TRUE(other.Ok);
        EXPECT_EQ(rtftest::MainText(*original.Doc), rtftest::MainText(*other.Doc));
        EXPECT_EQ(StoryText(*original.Doc, stFootnotes), StoryText(*other.Doc, stFootnotes));
        EXPECT_EQ(c.rows, other.Doc->TableRows.Count());
        EXPECT_EQ(original.Doc->AutoLists.Count(), other.Doc->AutoLists.Count());
        ExpectStructure(*other.Doc, c.structure);
    }
}

// LibreOffice's macro-enabled package (without macros) is detected and read as a document, with no message.
TEST(DocxFixtures, LibreOfficeMacroEnabledPackageOpensAsADocument) {
    std::vector<std::string> messages;
    const auto r = OpenDocx(DocxFixture("LO_MACRO_ENABLED"), true, &messages);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(ffWordXml, r.Doc->FormatId);
    EXPECT_EQ("Macro text|Two|", rtftest::MainText(*r.Doc));
    EXPECT_TRUE(messages.empty());
}

// Lists that restart through w:lvlOverride/w:startOverride, as pandoc writes each list: every paragraph with its
// number reads as LibreOffice reads the package ("1. Gamma" after the paragraph between two lists, "3. Epsilon" where
// a list starts at three, "B. Eta" in letters).
TEST(DocxFixtures, RestartedListsNumberAsLibreOfficeReadsThem) {
    const auto r = OpenDocx(DocxFixture("PANDOC_RESTARTS"));
    ASSERT_TRUE(r.Ok);
    r.Doc->RenumberLists();  // as the frame does for a document it shows
    const auto trimmed = [](std::wstring s) {
        while (!s.empty() && (s.back() == L' ' || s.back() == L'\t' || s.back() == L'\r' || s.back() == L'\n'))
            s.pop_back();
        size_t from = 0;
        while (from < s.size() && (s[from] == L' ' || s[from] == L'\t' || s[from] == 0xFEFF)) ++from;
        return s.substr(from);
    };
    std::vector<std::wstring> theirs(1);
    for (const wchar_t ch : Utf8ToWide(DocxFixture("PANDOC_RESTARTS_TXT"))) {
        if (ch == L'\n') theirs.emplace_back();
        else theirs.back() += ch;
    }
    for (std::wstring& line : theirs) line = trimmed(line);
    while (!theirs.empty() && theirs.back().empty()) theirs.pop_back();
    std::vector<std::wstring> ours;
    for (int32_t i = 0; i <= r.Doc->GetStoryLastPar(stMain); ++i) {
        std::wstring text;  // a list paragraph's text begins with its number
        r.Doc->GetParTextW(i, text);
        ours.push_back(trimmed(text));
    }
    while (!ours.empty() && ours.back().empty()) ours.pop_back();
    ASSERT_EQ(theirs.size(), 12u);
    EXPECT_EQ(theirs, ours);
}

// Ruby (w:ruby): the base stays in the line and the reading set above it is left out, so the text reads as
// LibreOffice reads the package ("Capital: 東京 is large.", not the reading before its base).
TEST(DocxFixtures, RubyKeepsItsBaseAndLeavesOutItsReading) {
    const auto r = OpenDocx(DocxFixture("LO_RUBY"));
    ASSERT_TRUE(r.Ok);
    std::vector<std::wstring> theirs(1);
    for (const wchar_t ch : Utf8ToWide(DocxFixture("LO_RUBY_TXT"))) {
        if (ch == L'\n') theirs.emplace_back();
        else if (ch != L'\r') theirs.back() += ch;
    }
    if (theirs.back().empty()) theirs.pop_back();
    std::vector<std::wstring> ours;
    for (int32_t i = 0; i <= r.Doc->GetStoryLastPar(stMain); ++i) {
        std::wstring text;
        r.Doc->GetParTextW(i, text);
        while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
        ours.push_back(text);
    }
    if (!ours.empty() && ours.back().empty()) ours.pop_back();
    EXPECT_EQ(theirs, ours);
}
