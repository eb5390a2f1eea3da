// OpenDocument written by other programs: what the reader makes of it, compared with the text pandoc reads from
// the same packages, and mutation loops with fixed seeds over their parts and bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OdtReaderSupport.h"
#include "WordsInOrder.h"
#include "document/lists/AutoList.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/shapes/Shape.h"
#include "foundation/Mutate.h"
#include "foundation/program/Resources.h"
#include "foundation/zip/Zip.h"

namespace odtreaderfixturestest {

using namespace odttest;

namespace {

std::string Fixture(const char* name) {
    return formatstest::ResourceBytes(name, "ODTFIX");
}

struct TFixtureCase {
    const char* name;
    const char* plain;
    int paragraphs;
    docxtest::TStructureCounts structure;
};

const TFixtureCase kFixtures[] = {
    {"ODT_PANDOC_BASIC", "ODT_PANDOC_BASIC_TXT", 10, {1, 1, 1, 1, 0, 2}},
    {"ODT_LO_FEATURES", "ODT_LO_FEATURES_TXT", 26, {3, 6, 3, 4, 2, 7}},
    {"ODT_LO_EVERYTHING", "ODT_LO_EVERYTHING_TXT", 15, {1, 1, 1, 2, 1, 0}},
    {"ODT_LO_FIELDS", "ODT_LO_FIELDS_TXT", 8, {0, 0, 0, 1, 0, 0}},
};

}  // namespace

// Every word pandoc reads from the body and the notes is read here too, in the same order.
TEST(OdtFixtures, TextAndStructureAsThePackagesHoldThem) {
    for (const TFixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.name);
        const auto r = OpenOdt(Fixture(c.name));
        ASSERT_TRUE(r.Ok);
        const std::string main = rtftest::MainText(*r.Doc);
        const std::string notes = docxtest::StoryText(*r.Doc, stFootnotes) + docxtest::StoryText(*r.Doc, stEndnotes);
        // pandoc puts all notes after the body in citation order; ours keep footnotes and endnotes apart.
        const std::string plain = Fixture(c.plain);
        const size_t noteStart = std::min(plain.find("\n[1] "), plain.size());
        formatstest::ExpectWordsInOrder(plain.substr(0, noteStart), main);
        for (const std::string& word : formatstest::Words(plain.substr(noteStart))) EXPECT_NE(std::string::npos, notes.find(word)) << word;
        EXPECT_EQ(c.paragraphs, r.Doc->GetStoryLastPar(stMain) + 1);
        docxtest::ExpectStructure(*r.Doc, c.structure);
    }
}

namespace {

int FindPar(const TDoc& doc, const std::string& start) {
    for (int i = 0; i <= doc.GetStoryLastPar(stMain); ++i) {
        std::string text;
        const TPar& par = *doc.GetPar(i);
        for (int32_t c = 0; c < par.GetCharCount() && text.size() < start.size(); ++c)
            text += static_cast<char>(par.GetCharClass(c));
        if (text == start) return i;
    }
    return -1;
}

const TField* FindField(const TDoc& doc, uint8_t kind, const std::wstring& instrStart) {
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        if (f->Kind == kind && f->Instruction.compare(0, instrStart.size(), instrStart) == 0) return f;
    }
    return nullptr;
}

}  // namespace

// Calculated fields (variables set and read, an expression) and an index of illustrations: LibreOffice's text of
// the package, line for line, is the text of our paragraphs, numbers and the index's title included.
TEST(OdtFixtures, CalculatedFieldsAndIndexTitlesKeepTheirText) {
    const auto r = OpenOdt(Fixture("ODT_LO_FIELDS"));
    ASSERT_TRUE(r.Ok);
    std::vector<std::string> ours(1);
    for (const char ch : rtftest::MainText(*r.Doc)) {
        if (ch == '|') ours.emplace_back();
        else ours.back() += ch;
    }
    if (ours.back().empty()) ours.pop_back();
    std::vector<std::string> theirs(1);
    for (const char ch : Fixture("ODT_LO_FIELDS_TXT")) {
        if (ch == '\n') theirs.emplace_back();
        else if (ch != '\r') theirs.back() += ch == '\t' ? std::string("#9") : std::string(1, ch);
    }
    if (theirs.back().empty()) theirs.pop_back();
    EXPECT_EQ(theirs, ours);
}

// The LibreOffice package of the hand-written features document: each feature where the source put it.
TEST(OdtFixtures, FeaturesDocumentInDetail) {
    const auto r = OpenOdt(Fixture("ODT_LO_FEATURES"));
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    // The link "#Introduction|outline" of the contents and of the body point at a bookmark on the heading.
    const int heading = FindPar(doc, "Introduction");
    ASSERT_GE(heading, 0);
    const TPar& h = *doc.GetPar(heading + 1);  // the first is the contents entry
    EXPECT_EQ(0, h.Format.OutlineLevel);
    const TField* mark = FindField(doc, fkBookmark, L"h1");
    ASSERT_NE(nullptr, mark);
    const TField* link = FindField(doc, fkField, L"HYPERLINK");
    ASSERT_NE(nullptr, link);
    EXPECT_NE(std::wstring::npos, link->Instruction.find(L"h1")) << std::string(link->Instruction.begin(), link->Instruction.end());
    // The chapter field names the style of the outline level it shows.
    const TField* chapter = FindField(doc, fkField, L"STYLEREF");
    ASSERT_NE(nullptr, chapter);
    const std::string styleName = r.Doc->GetStyles().GetStyle(h.Format.StyleIndex)->Name;
    EXPECT_EQ(L"STYLEREF \"" + std::wstring(styleName.begin(), styleName.end()) + L"\"", chapter->Instruction);
    // The list continued after a paragraph between is the first one's list.
    const int first = FindPar(doc, "First item"), third = FindPar(doc, "Third item"), nested = FindPar(doc, "Nested");
    ASSERT_GE(first, 0);
    ASSERT_GE(third, 0);
    EXPECT_NE(0, doc.GetPar(first)->Format.AutoList);
    EXPECT_EQ(doc.GetPar(first)->Format.AutoList, doc.GetPar(third)->Format.AutoList);
    EXPECT_EQ(1, doc.GetPar(nested)->Format.ListLevel);
    // The image bullet: a picture and a font size that fits it.
    const int bulleted = FindPar(doc, "Picture bullet");
    ASSERT_GE(bulleted, 0);
    const TAutoList* list = nullptr;
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        const auto* l = static_cast<const TAutoList*>(doc.AutoLists[i]);
        if (static_cast<int32_t>(l->Handle()) == doc.GetPar(bulleted)->Format.AutoList) list = l;
    }
    ASSERT_NE(nullptr, list);
    EXPECT_NE(nullptr, list->Levels[0].PictureBullet);
    EXPECT_GE(list->Levels[0].CharFormat[cpSize], 4);
    // The page styles: header distance folded into the first one's margin, two columns, the landscape section.
    const auto* s0 = static_cast<const TSection*>(doc.Sections[0]);
    EXPECT_EQ(1138, s0->PageParams.HeaderDistance);  // LibreOffice wrote 2 cm as "0.7874in"
    EXPECT_EQ(1138 + 288, s0->PageParams.TopMargin);
    EXPECT_EQ(1, s0->PageParams.DifferentOddEven);
    int columns = 0, landscape = -1;
    for (int i = 0; i < doc.Sections.Count(); ++i) {
        const auto* s = static_cast<const TSection*>(doc.Sections[i]);
        if (s->Format.ColumnCount == 2) ++columns;
        if (s->PageParams.Orientation == 1) landscape = i;
    }
    EXPECT_EQ(1, columns);
    ASSERT_GT(landscape, 0);
    const auto* wide = static_cast<const TSection*>(doc.Sections[landscape]);
    EXPECT_EQ(15840, wide->PageParams.PageWidth);
    EXPECT_NE(nullptr, wide->HeadersFooters[hfOddFooter]) << "an empty footer, not the first one's";
    // Both text boxes' paragraphs are read, the inner after the outer.
    const int outer = FindPar(doc, "Outer box"), inner = FindPar(doc, "Inner box");
    ASSERT_GT(outer, 0);
    EXPECT_GT(inner, outer);
    EXPECT_EQ(L"alpha, beta", doc.DocProps.Keywords);
    // The dated field keeps its picture; the labelled note its own mark.
    const TField* date = FindField(doc, fkField, L"DATE");
    ASSERT_NE(nullptr, date);
    EXPECT_NE(std::wstring::npos, date->Instruction.find(L"dd.MM.yyyy"));
    EXPECT_NE(std::string::npos, docxtest::StoryText(doc, stFootnotes).find("*#9Starred"));
}

// Mutated parts, re-zipped so that they pass the checksums, and mutated package bytes: a document or the
// message, never a crash or a hang.
TEST(OdtFixtures, MutatedPartsAndPackages) {
    const std::string kFolder = "C:\\mutate\\";
    for (const TFixtureCase& c : kFixtures) {
        const std::string package = Fixture(c.name);
        TUnpackedZip zip(package, kFolder);
        std::vector<std::pair<std::string, std::string>> parts;
        for (int i = 0; i < zip.Count(); ++i) {
            std::string bytes;
            if (!zip.ExtractToMemory(zip[i], bytes)) continue;
            std::string name = zip[i].substr(kFolder.size());
            std::replace(name.begin(), name.end(), '\\', '/');
            parts.push_back({name, bytes});
        }
        ASSERT_GT(parts.size(), 3u) << c.name;
        uint32_t seed = 1;
        int opened = 0, tries = 0;
        for (size_t k = 0; k < parts.size(); ++k) {
            if (parts[k].first.find(".xml") == std::string::npos) continue;
            for (int n = 0; n < 4; ++n, ++tries) {
                TMutator mutator(seed++);
                TZipBuilder built;
                built.Stored("mimetype", "application/vnd.oasis.opendocument.text");
                for (size_t j = 0; j < parts.size(); ++j)
                    if (parts[j].first != "mimetype")
                        built.Deflated(parts[j].first, j == k ? mutator.Mutate(parts[j].second) : parts[j].second);
                std::vector<std::string> messages;
                const bool ok = OpenOdt(built.Build(), &messages).Ok;
                opened += ok;
                if (!ok) EXPECT_FALSE(messages.empty()) << c.name << " seed " << seed - 1;
            }
        }
        EXPECT_GT(opened, 0) << c.name << ": some mutations leave a readable document";
        EXPECT_LE(opened, tries);
        for (uint32_t s = 1000; s < 1016; ++s) {
            TMutator mutator(s);
            std::vector<std::string> messages;
            if (!OpenOdt(mutator.Mutate(package), &messages).Ok) EXPECT_FALSE(messages.empty()) << c.name << " seed " << s;
        }
    }
}

// An encrypted package: its parts do not parse, so the read fails with the message rather than show nothing.
TEST(OdtFixtures, EncryptedPackageFails) {
    std::string scrambled(600, '\0');
    for (size_t i = 0; i < scrambled.size(); ++i) scrambled[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    std::vector<std::string> messages;
    const auto r = OpenOdt(OdtPackage(
        {{"content.xml", scrambled}, {"styles.xml", scrambled},
         {"META-INF/manifest.xml", "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
                                   "<manifest:file-entry manifest:full-path=\"content.xml\"><manifest:encryption-data/>"
                                   "</manifest:file-entry></manifest:manifest>"}}), &messages);
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("Error opening document")) << messages[0];
}

}  // namespace odtreaderfixturestest
