// The Word Open XML writer: the package's parts and names, and what our reader makes of what we write.
#include <gtest/gtest.h>

#include "DocxWriterSupport.h"
#include "bench/RtfDocumentBuilder.h"
#include "formats/DocSave.h"
#include "formats/docx/DocxWriterInternal.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/paragraphs/ContentStream.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"

using namespace docxtest;
using namespace docxwtest;

namespace {

TPackage WriteBody(const std::string& body, std::map<std::string, std::string> parts = {},
                   const char* tag = nullptr) {
    rtftest::TReadResult r = OpenBody(body, parts);
    EXPECT_TRUE(r.Ok);
    if (!r.Ok) return {};
    const std::string zip = WritePackage(*r.Doc);
    EXPECT_FALSE(zip.empty());
    if (tag) KeepForChecks(tag, zip);
    return Unpack(zip);
}

// The document as Describe gives it, with each paragraph's list named by its levels' texts rather than its place in
// the document's list of lists (lists nothing uses are not written), and runs of spaces as one.
// The writer's two ways with zero-width marks are written back in the reader's order.
std::string Normalized(TDoc& doc) {
    std::string d = rtftest::Describe(doc);
    const size_t lists = d.find("\nL0 ");
    if (lists != std::string::npos) d.resize(lists + 1);
    std::string out;
    for (size_t at = 0; at < d.size();) {
        const size_t k = d.find("list=", at);
        if (k == std::string::npos) {
            out += d.substr(at);
            break;
        }
        out += d.substr(at, k + 5 - at);
        size_t e = k + 5;
        while (e < d.size() && d[e] != ' ') ++e;
        const std::string index = d.substr(k + 5, e - k - 5);
        if (index == "-" || index == "?") {
            out += index;
        } else {
            const auto& list = *static_cast<const TAutoList*>(doc.AutoLists[std::stoi(index)]);
            for (int l = 0; l < list.UsedLevelCount(); ++l)
                for (wchar_t c : list.Levels[l].LevelText) out += std::to_string(static_cast<int>(c)) + ".";
        }
        at = e;
    }
    // An object ending after the last mark ends before it when read back; an index entry's result text follows it.
    for (const auto& swap : {std::pair<std::string, std::string>{"<23=2><30=h>\n", "<30=h><23=2>\n"},
                             {"<29=h> <30=h>", "<29=h><30=h> "}})
        for (size_t k = out.find(swap.first); k != std::string::npos; k = out.find(swap.first, k + 1))
            out.replace(k, swap.first.size(), swap.second);
    std::string collapsed;
    for (char c : out)
        if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed.push_back(c);
    return collapsed;
}

}  // namespace

TEST(DocxWriter, PackageHasItsPartsInOrderWithFixedPackageRelationships) {
    const TPackage p = WriteBody("<w:p><w:r><w:t>Hello</w:t></w:r></w:p>", {}, "plain");
    ASSERT_GE(p.Names.size(), 7u);
    EXPECT_EQ(p.Names[0], "[Content_Types].xml");
    EXPECT_EQ(p.Names[1], "_rels/.rels");
    EXPECT_EQ(p.Names[2], "word/document.xml");
    const std::string rels = p["_rels/.rels"];
    for (const char* id : {"Id=\"rId1\"", "Id=\"rId2\"", "Id=\"rId3\""}) EXPECT_NE(rels.find(id), std::string::npos) << id;
    EXPECT_NE(p["word/_rels/document.xml.rels"].find("Id=\"rId0\""), std::string::npos);
    EXPECT_FALSE(p.Has("word/numbering.xml"));
    EXPECT_EQ(p["word/_rels/document.xml.rels"].find("numbering"), std::string::npos);
    EXPECT_NE(p["docProps/app.xml"].find("<Application>Velmoran Word Processor</Application>"), std::string::npos);
    EXPECT_NE(p["docProps/app.xml"].find("<!-- vmq:appVersion=4.1.2.0 -->"), std::string::npos);
    for (const auto& part : p.Parts) {
        TXMLParseResult result;
        TXML* root = ParseXML(part.second, &result);
        EXPECT_EQ(result.status, TXMLParseResult::ok) << part.first;
        ReleaseXMLTree(root);
    }
}

TEST(DocxWriter, OuterSpacesArePreservedAndForbiddenCharactersNeverWritten) {
    const TPackage p = WriteBody("<w:p><w:r><w:t xml:space=\"preserve\"> two  spaces </w:t></w:r></w:p>");
    const std::string& doc = p["word/document.xml"];
    EXPECT_NE(doc.find("<w:t xml:space=\"preserve\"> two  spaces </w:t>"), std::string::npos) << doc;

    // A lone surrogate and the two non-characters in the text: each becomes U+FFFD, nothing else is lost.
    rtftest::TReadResult r = OpenBody("<w:p><w:r><w:t>x</w:t></w:r></w:p><w:p><w:r><w:t>y</w:t></w:r></w:p>");
    ASSERT_TRUE(r.Ok);
    const uint8_t content[] = {'a', 0, 24, 0x00, 0xD8, 0, 0, 1, 'b', 0, 24, 0xFE, 0xFF, 0, 0, 1,
                               'c', 0, 24, 0xFF, 0xFF, 0, 0, 1, 'd', 0, 23, 2, 0, 0, 0, 1};
    TPar& par = *r.Doc->GetPar(0);
    ASSERT_TRUE(par.SetContent(content, static_cast<int32_t>(sizeof content)));
    par.ContentChanged();
    const std::string written = Unpack(WritePackage(*r.Doc))["word/document.xml"];
    EXPECT_NE(written.find("a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d"), std::string::npos) << written;
    for (const char* bad : {"\xED\xA0\x80", "\xEF\xBF\xBE", "\xEF\xBF\xBF"})
        EXPECT_EQ(written.find(bad), std::string::npos);
}

// Read, write, read: the second reading equals the first, for packages of other programs; writing twice gives
// identical parts.
TEST(DocxWriter, FixturesSurviveARoundTripAndWriteTheSameTwice) {
    for (const char* name : {"PANDOC_BASIC", "LO_EVERYTHING", "LO_FEATURES"}) {
        SCOPED_TRACE(name);
        rtftest::TReadResult first = OpenDocx(Fixture(name));
        ASSERT_TRUE(first.Ok);
        const std::string zip = WritePackage(*first.Doc);
        ASSERT_FALSE(zip.empty());
        KeepForChecks(name, zip);
        rtftest::TReadResult second = ReadBack(zip);
        ASSERT_TRUE(second.Ok);
        EXPECT_EQ(Normalized(*first.Doc), Normalized(*second.Doc));
        const TPackage once = Unpack(zip), twice = Unpack(WritePackage(*first.Doc));
        EXPECT_EQ(once.Names, twice.Names);
        for (const auto& part : once.Parts)
            if (part.first != "docProps/core.xml") {
                EXPECT_TRUE(part.second == twice[part.first]) << part.first;
            }
    }
}

// The main part goes out as text paragraph by paragraph while it is built; the bytes of every part equal those of
// the parts built whole, for documents with tables, notes, headers, fields and pictures.
namespace {
std::vector<std::pair<std::string, std::string>> gStreamed, gWhole;
uint8_t BuildBothWays(TDocSaveContext& ctx) {
    gStreamed = BuildDocxParts(ctx, true);
    gWhole = BuildDocxParts(ctx, false);
    return 0;
}
}  // namespace

TEST(DocxWriter, StreamedMainPartEqualsTheWholeTree) {
    auto check = [](TDoc& doc) {
        formatstest::TWriterScope writer(ffWordXml, BuildBothWays);
        TMemory out;
        TDocSavingOptions options;
        options.FormatId = ffWordXml;
        options.Target = 1;
        options.Memory = &out;
        doc.GetMainTextRange(options.Range);
        gStreamed.clear();
        gWhole.clear();
        ASSERT_EQ(doc.Save(options), 0);
        ASSERT_EQ(gStreamed.size(), gWhole.size());
        ASSERT_FALSE(gStreamed.empty());
        for (size_t k = 0; k < gWhole.size(); ++k) {
            EXPECT_EQ(gStreamed[k].first, gWhole[k].first);
            if (gWhole[k].first != "docProps/core.xml") {
                EXPECT_TRUE(gStreamed[k].second == gWhole[k].second) << gWhole[k].first;
            }
        }
        const auto main = std::find_if(gWhole.begin(), gWhole.end(), [](const auto& p) { return p.first == "word/document.xml"; });
        ASSERT_NE(main, gWhole.end());
        // One w:p per paragraph of the main story; a table row's end mark writes none.
        EXPECT_EQ(Count(main->second, "<w:p>") + Count(main->second, "<w:p "),
                  doc.StoryParCounts[stMain] - static_cast<int>(doc.TableRows.Count()));
    };
    for (const char* name : {"PANDOC_BASIC", "LO_EVERYTHING", "LO_FEATURES"}) {
        SCOPED_TRACE(name);
        rtftest::TReadResult doc = OpenDocx(Fixture(name));
        ASSERT_TRUE(doc.Ok);
        check(*doc.Doc);
    }
    // Paragraphs of text and formats go out as markup made without their runs' trees: their cases, each paragraph
    // after a first one (which starts the part as a tree).
    const std::string first = "<w:p><w:r><w:t>First</w:t></w:r></w:p>";
    const struct {
        const char* name;
        std::string body;
    } bodies[] = {
        {"spaces at the ends, markup characters",
         "<w:p><w:r><w:t xml:space=\"preserve\"> lead &amp; &lt;tag&gt; \"q\" 'a' </w:t></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">bold </w:t></w:r><w:r><w:t>end</w:t></w:r></w:p>"},
        {"tabs, breaks and hyphens inside a run",
         "<w:p><w:r><w:rPr><w:i/><w:sz w:val=\"28\"/></w:rPr><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t>"
         "<w:br w:type=\"page\"/><w:br w:type=\"column\"/><w:noBreakHyphen/><w:softHyphen/><w:t>d</w:t></w:r></w:p>"},
        {"text beyond ASCII and special spaces",
         "<w:p><w:r><w:t>\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xE2\x80\x93 \xC2\xA0 \xE2\x80\x82\xE2\x80\x83 \xE2\x80\x85 "
         "\xCE\xB1\xCE\xB2 \xE4\xB8\xAD \xF0\x9F\x98\x80</w:t></w:r></w:p>"},
        {"fonts, colours and a mark of its own format",
         "<w:p><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:color w:val=\"FF0000\"/></w:rPr></w:pPr><w:r><w:rPr>"
         "<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/><w:u w:val=\"single\"/></w:rPr><w:t>x</w:t></w:r>"
         "<w:r><w:rPr><w:color w:val=\"0000FF\"/><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>2</w:t></w:r></w:p>"},
        {"an empty paragraph and one of a tab alone",
         "<w:p/><w:p><w:r><w:tab/></w:r></w:p><w:p><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:p>"},
    };
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.name);
        rtftest::TReadResult doc = OpenBody(first + b.body + first);
        ASSERT_TRUE(doc.Ok);
        check(*doc.Doc);
    }
    {
        SCOPED_TRACE("the benchmark's structured document");
        TDoc built(true);
        docbench::BuildStructuredDocument(built, 120);
        check(built);
    }
    SCOPED_TRACE("the benchmark's prose");
    TDoc prose(true);
    docbench::BuildLongDocument(prose, 120);
    check(prose);
}

// Media files are stored once per distinct content, whatever file backs each picture: equal bytes share one file,
// bytes of the same size that differ do not, and a picture of another size never needs a comparison.
TEST(DocxWriter, PicturesOfEqualBytesShareOneMediaFile) {
    const std::string a = WhitePng();
    std::string b = a;  // the same size, one byte apart
    b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x55);
    const std::string c = a + std::string(10, '\0');
    const struct {
        const char* name;
        std::vector<const std::string*> pictures;
        std::vector<int> media;  // the media file each picture refers to, by order of first use
    } cases[] = {
        {"one picture twice", {&a, &a}, {1, 1}},
        {"equal size, other bytes", {&a, &b, &a, &b}, {1, 2, 1, 2}},
        {"other sizes", {&a, &c, &b, &c, &a}, {1, 2, 3, 2, 1}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        rtftest::TReadResult r = OpenBody("<w:p><w:r><w:t>x</w:t></w:r></w:p>");
        ASSERT_TRUE(r.Ok);
        TDoc& doc = *r.Doc;
        for (const std::string* bytes : k.pictures) {
            auto shape = std::make_unique<TShape>(&doc);
            ASSERT_TRUE(shape->Picture->AttachFile(std::string(), bytes->data(), static_cast<int32_t>(bytes->size())));
            shape->Picture->SetKind(pkPng);
            shape->Props->LayoutKind = lkInline;
            shape->Props->NaturalWidth = shape->Props->NaturalHeight = 720;
            TShape* s = shape.release();
            doc.AddShape(s);
            doc.GetPar(0)->AppendObjectChar(ckAnchoredObject, s->Handle());
        }
        const TPackage p = Unpack(WritePackage(doc));
        const std::string& rels = p["word/_rels/document.xml.rels"];
        const std::string& main = p["word/document.xml"];
        std::vector<std::string> targets;  // media targets in the order the drawings use them
        for (size_t at = main.find("r:embed=\""); at != std::string::npos; at = main.find("r:embed=\"", at + 1)) {
            const std::string id = main.substr(at + 9, main.find('"', at + 9) - at - 9);
            const size_t rel = rels.find("Id=\"" + id + "\"");
            ASSERT_NE(rel, std::string::npos) << id;
            const size_t t = rels.find("Target=\"", rel) + 8;
            targets.push_back(rels.substr(t, rels.find('"', t) - t));
        }
        ASSERT_EQ(targets.size(), k.media.size()) << main;
        std::vector<std::string> distinct;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (std::find(distinct.begin(), distinct.end(), targets[i]) == distinct.end()) distinct.push_back(targets[i]);
            EXPECT_EQ(targets[i], distinct[static_cast<size_t>(k.media[i] - 1)]) << i;
            EXPECT_TRUE(p["word/" + targets[i]] == *k.pictures[i]) << targets[i];
        }
        int stored = 0;
        for (const std::string& name : p.Names) stored += name.rfind("word/media/", 0) == 0;
        EXPECT_EQ(stored, static_cast<int>(distinct.size()));
    }
}

// The benchmark's documents, prose and prose with lists and tables (smaller): what is written reads back with the
// same text, tables, list paragraphs and formats of every paragraph.
TEST(DocxWriter, BenchmarkDocumentsRoundTrip) {
    for (int structured = 0; structured < 2; ++structured) {
        SCOPED_TRACE(structured ? "structured" : "prose");
        TDoc built(true);
        if (structured)
            docbench::BuildStructuredDocument(built, 240);
        else
            docbench::BuildLongDocument(built, 240);
        const std::string zip = WritePackage(built);
        ASSERT_FALSE(zip.empty());
        rtftest::TReadResult back = ReadBack(zip);
        ASSERT_TRUE(back.Ok);
        TDoc& doc = *back.Doc;
        EXPECT_EQ(StoryText(doc, stMain), StoryText(built, stMain));
        ASSERT_EQ(doc.GetStoryLastPar(stMain), built.GetStoryLastPar(stMain));
        EXPECT_EQ(doc.TableRows.Count(), built.TableRows.Count());
        int listed = 0;
        for (int32_t i = 0; i <= built.GetStoryLastPar(stMain); ++i) {
            const TParFormatRec& a = built.GetPar(i)->Format;
            const TParFormatRec& b = doc.GetPar(i)->Format;
            EXPECT_EQ(a.InTable, b.InTable) << i;
            EXPECT_EQ(a.AutoList != 0, b.AutoList != 0) << i;
            EXPECT_EQ(a.ListLevel, b.ListLevel) << i;
            EXPECT_EQ(a.LeftIndent, b.LeftIndent) << i;
            EXPECT_EQ(a.SpaceAfter, b.SpaceAfter) << i;
            EXPECT_EQ(a.KeepWithNext, b.KeepWithNext) << i;
            listed += a.AutoList != 0;
            TCharFormatRec fa{}, fb{};
            built.GetCharFormatInPar(i, 0, fa);
            doc.GetCharFormatInPar(i, 0, fb);
            EXPECT_EQ(fa[cpSize], fb[cpSize]) << i;
            EXPECT_EQ(fa[cpBold], fb[cpBold]) << i;
        }
        EXPECT_EQ(listed > 0, structured == 1);
    }
}
