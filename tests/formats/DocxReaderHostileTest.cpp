// Damaged and hostile Word Open XML packages: each ends in a document or in the open frame's message, never in
// a crash, a hang, a file outside the temporary folder or memory taken from a size the package declares.
#include <gtest/gtest.h>

#include <windows.h>

#include "DocxReaderSupport.h"
#include "document/fields/Field.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

using namespace docxtest;

namespace {

std::string Para(const std::string& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// An entry whose archive record declares the size while holding only the given bytes.
std::string WithDeclaredEntry(std::map<std::string, std::string> parts, const std::string& name, uint32_t declared,
                              size_t stored) {
    std::map<std::string, std::string> listed = parts;
    listed[name];  // the declared entry is listed, as a real package lists it
    parts["[Content_Types].xml"] = ContentTypes(listed);
    TZipBuilder zip;
    for (const auto& p : parts) zip.Deflated(p.first, p.second);
    TRawZipEntry& e = zip.Stored(name, std::string(stored, 'x'));
    e.method = 8;
    e.uncompressedSize = declared;
    return zip.Build();
}

bool HasOpenMessage(const std::vector<std::string>& messages) {
    for (const std::string& m : messages)
        if (m.find("Error opening document") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(DocxHostile, DeclaredSizesEndInTheMessage) {
    const std::string doc = Document(Para("x"));
    const std::string hdrRels = Rels(Rel("rId1", "header", "header1.xml"));
    std::string refs;
    for (int i = 0; i < 6; ++i) refs += "<w:headerReference w:type=\"default\" r:id=\"rId1\"/>";
    const struct {
        const char* what;
        std::string package;
    } cases[] = {
        {"main part at 3 GiB", WithDeclaredEntry({}, "word/document.xml", 0xC0000000u, 4096)},
        {"main part at 300 MiB", WithDeclaredEntry({}, "word/document.xml", 300u << 20, (300u << 20) / 1000)},
        {"a header read past 1 GiB",
         WithDeclaredEntry({{"word/document.xml", Document(Para("x") + "<w:sectPr>" + refs + "</w:sectPr>")},
                            {"word/_rels/document.xml.rels", hdrRels}},
                           "word/header1.xml", 200u << 20, (200u << 20) / 1000)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        const auto r = OpenDocx(c.package, true, &messages);
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_TRUE(HasOpenMessage(messages)) << c.what;
    }
}

// The main part is read as it is inflated; one whose checks fail only at its end still fails the open, as it did
// when it was extracted whole first.
TEST(DocxHostile, AMainPartThatFailsItsChecksFailsTheOpen) {
    std::string body;
    for (int i = 0; i < 2000; ++i) body += Para("paragraph " + std::to_string(i));
    for (const TEntryDamage& c : DamagesFoundAtTheEnd()) {
        std::map<std::string, std::string> parts{{"word/document.xml", Document(body)}};
        TZipBuilder zip;
        zip.Deflated("[Content_Types].xml", ContentTypes(parts));
        c.damage(zip.Deflated("word/document.xml", parts["word/document.xml"]));
        std::vector<std::string> messages;
        const auto r = OpenDocx(zip.Build(), true, &messages);
        EXPECT_EQ(c.ok, r.Ok) << c.what;
        EXPECT_EQ(!c.ok, HasOpenMessage(messages)) << c.what;
        if (r.Ok) EXPECT_EQ(0u, rtftest::MainText(*r.Doc).find("paragraph 0|paragraph 1|")) << c.what;
    }
}

TEST(DocxHostile, DamagedPackagesStillOpenWhatTheyHold) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<w:sdt>";
    const struct {
        const char* what;
        std::map<std::string, std::string> parts;
        const char* text;
    } cases[] = {
        {"entry climbing out", {{"../x", "outside"}, {"word/document.xml", Document(Para("kept"))}}, "kept|"},
        {"nested 100000 deep", {{"word/document.xml", Document(Para("before") + deep + Para("lost"))}}, "before|"},
        {"missing optional parts",
         {{"word/document.xml", Document(Para("a"))},
          {"word/_rels/document.xml.rels", Rels(Rel("rId1", "styles", "nothere.xml") + Rel("rId2", "header", "../../up.xml"))}},
         "a|"},
        {"broken styles", {{"word/document.xml", Document(Para("a"))}, {"word/styles.xml", "<w:styles><w:style"}}, "a|"},
        {"relationships not XML",
         {{"word/document.xml", Document(Para("a"))}, {"word/_rels/document.xml.rels", "\x01\x02 not xml"}}, "a|"},
    };
    for (const auto& c : cases) {
        const auto r = OpenDocx(Package(c.parts));
        ASSERT_TRUE(r.Ok) << c.what;
        EXPECT_EQ(c.text, rtftest::MainText(*r.Doc)) << c.what;
    }
    EXPECT_FALSE(FileExists(GetTempFolder() + "x"));
}

// Work that grows with the input only: a note repeated by its references is read once, and bookmarks ended in
// the order they began are matched without searching them all.
TEST(DocxHostile, RepetitionDoesNotMultiplyTheWork) {
    const std::string notes = std::string("<w:footnotes ") + kW + "><w:footnote w:id=\"1\">" + Para("note") +
                              "</w:footnote></w:footnotes>";
    std::string refs;
    for (int i = 0; i < 3; ++i) refs += "<w:r><w:footnoteReference w:id=\"1\"/></w:r>";
    const auto r = OpenBody("<w:p>" + refs + "</w:p>", {{"word/footnotes.xml", notes}});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("#16#16#16|", rtftest::MainText(*r.Doc));
    EXPECT_EQ("note| | |", StoryText(*r.Doc, stFootnotes));

    std::string starts, ends;
    for (int i = 0; i < 5000; ++i) {
        starts += "<w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"b" + std::to_string(i) + "\"/>";
        ends += "<w:bookmarkEnd w:id=\"" + std::to_string(i) + "\"/>";
    }
    const auto marks = OpenBody("<w:p>" + starts + "<w:r><w:t>x</w:t></w:r>" + ends + "</w:p>" +
                                "<w:p><w:bookmarkStart w:id=\"7\" w:name=\"open\"/><w:r><w:t>y</w:t></w:r></w:p>");
    ASSERT_TRUE(marks.Ok);
    EXPECT_EQ(5001, CountFields(*marks.Doc, fkBookmark));
    EXPECT_EQ("x|y|", rtftest::MainText(*marks.Doc));
}
