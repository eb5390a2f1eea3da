// The package around written chapters: the package document, the navigation map and the archive.
#include <gtest/gtest.h>

#include <cctype>

#include "EbookPackageSupport.h"
#include "formats/ebook/EbookPackage.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

using namespace ebooktest;

namespace {

using F = TSaveDocAsEbook_Options;

// The paragraph's id is the target of the "001.html#ncx2" link in the navigation of the first
// test, so the two must stay in step.
const char kChapter[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\r\n<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>\r\n"
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\r\n<title></title>\r\n</head>\r\n<body>\r\n"
    "<p id=\"ncx2\">Text</p>\r\n</body>\r\n</html>";

// A folder with "Ops\" holding the chapters given, deleted at the end of the scope.
class TPackageFolder {
public:
    // The temporary path is used as if it ended in a separator, because "Ops" is appended
    // directly. The folder has to exist before the files are saved, and the style sheet is there
    // because each chapter links to it.
    explicit TPackageFolder(std::initializer_list<const char*> files) : folder_(CreateTempSubfolder()) {
        ForceFolder(folder_ + "Ops");
        SaveStringToFile(folder_ + "Ops\\style.css", "p{margin:0}");
        for (const char* f : files) SaveStringToFile(folder_ + "Ops\\" + f, kChapter);
    }
    ~TPackageFolder() { DeleteFolderTree(folder_); }
    const std::string& Path() const { return folder_; }

private:
    std::string folder_;
};

// The package is taken by reference, so what writing stores in it remains visible to the caller.
// The folder object must outlive WriteEbookArchive, which reads the chapters from disk; the
// archive itself is deleted once its bytes are in memory.
std::string Write(TEbookPackage& p, std::initializer_list<const char*> files) {
    TPackageFolder folder(files);
    const std::string target = GetUniqueTempFileName(".epub");
    EXPECT_TRUE(WriteEbookArchive(p, folder.Path(), target));
    std::string bytes = ReadBytes(target);
    DeleteFileA(target.c_str());
    return bytes;
}

// The navigation points' nesting, in document order: "(N" where point N opens, ")" where a point closes.
std::string NavPointTree(const std::string& ncx) {
    std::string tree;
    const std::string open = "<navPoint id=\"navpoint-", close = "</navPoint>";
    // Each position is tested for an opening or closing tag. The digits copied after an opening
    // are scanned again harmlessly, since neither tag starts with a digit.
    for (size_t at = 0; at < ncx.size(); ++at) {
        if (ncx.compare(at, open.size(), open) == 0) {
            tree += "(";
            for (size_t i = at + open.size(); i < ncx.size() && std::isdigit(static_cast<unsigned char>(ncx[i])); ++i)
                tree += ncx[i];
        } else if (ncx.compare(at, close.size(), close) == 0) {
            tree += ")";
        }
    }
    return tree;
}

TEST(EbookPackage, TheArchiveStartsWithTheStoredMimetype) {
    TEbookPackage p;
    p.Meta[F::Title] = L"Two chapters";
    p.Files = {"001.html", "002.html"};
    // Each entry holds a target, a label and a nesting level counted from 0. The deepest level
    // here is 1, which gives the depth of 2 expected below.
    p.Nav = {{"001.html", L"One", 0}, {"001.html#ncx2", L"One.one", 1}, {"002.html", L"Two", 0}};
    const std::string book = Write(p, {"001.html", "002.html"});
    // This has to be an ASSERT, because the fixed offsets below would otherwise be read past the
    // end of a short archive.
    ASSERT_GT(book.size(), 60u);
    EXPECT_EQ(book.substr(0, 4), "PK\x03\x04");
    // In a ZIP local header the method is at bytes 8 and 9, the name length at 26, the extra
    // field's length at 28 and the name at 30. With an 8-letter name, no extra field and no
    // compression, the 20 bytes of the media type follow directly at offset 38.
    EXPECT_EQ(book[8] | book[9], 0) << "stored";
    EXPECT_EQ(static_cast<unsigned char>(book[26]), 8u);
    EXPECT_EQ(book[28] | book[29], 0) << "no extra field";
    EXPECT_EQ(book.substr(30, 28), "mimetypeapplication/epub+zip");
    EXPECT_EQ(Entry(book, "META-INF/container.xml"), kEbookContainerXml);
    const std::string ncx = Entry(book, "Ops/toc.ncx");
    EXPECT_NE(ncx.find("<meta name=\"dtb:depth\" content=\"2\"/>"), std::string::npos) << ncx;
    // The sub-heading nests in its heading and links into its file: the points open and close as (1 (2)) (3).
    EXPECT_EQ(NavPointTree(ncx), "(1(2))(3)") << ncx;
    EXPECT_NE(ncx.find("<content src=\"001.html#ncx2\"/>"), std::string::npos) << ncx;
    KeepForChecks("package-two-chapters", book);
}

TEST(EbookPackage, TheCreatorAndTheIdentifierAreAlwaysThere) {
    TEbookPackage p;
    // The markup characters must come out escaped, while the control character \x01 is dropped,
    // leaving the space before it as the end of the title.
    p.Meta[F::Title] = L"A & B <c> ]]> \x01";
    p.Files = {"001.html"};
    p.Nav = {{"001.html", L"", 9}};
    const std::string opf = EbookOpfText(p);
    EXPECT_NE(opf.find("<dc:title>A &amp; B &lt;c&gt; ]]&gt; </dc:title>"), std::string::npos) << opf;
    EXPECT_NE(opf.find("<dc:creator opf:file-as=\"Anonymous\" opf:role=\"aut\">Anonymous</dc:creator>"),
              std::string::npos);
    const size_t id = opf.find("<dc:identifier id=\"BookId\">VMQ-");
    ASSERT_NE(id, std::string::npos) << opf;
    EXPECT_EQ(opf.find("<dc:date>"), std::string::npos);
    EXPECT_EQ(opf.find("<guide>"), std::string::npos);
    // The navigation file names the same book.
    const std::string uid = opf.substr(id + 27, 40);
    EXPECT_NE(EbookNcxText(p).find("content=\"" + uid.substr(0, uid.find('<')) + "\""), std::string::npos);

    p.Meta[F::Author] = L"Jean de La Fontaine";
    // The first EbookOpfText call has already stored an identifier in the package, and that one
    // wins over the metadata set here. Were it made anew, the package document and the navigation
    // file could name different books.
    p.Meta[F::Identifier] = L"isbn 1";
    p.Meta[F::Date] = L"1668";
    const std::string named = EbookOpfText(p);
    EXPECT_NE(named.find("opf:file-as=\"La Fontaine, Jean de\""), std::string::npos) << named;
    EXPECT_NE(named.find(">VMQ-"), std::string::npos) << "an identifier made once stays";
    // With the stored identifier cleared in a copy, the one from the metadata is used.
    TEbookPackage fresh = p;
    fresh.Identifier.clear();
    EXPECT_NE(EbookOpfText(fresh).find("<dc:identifier id=\"BookId\">isbn 1</dc:identifier>"), std::string::npos);
    EXPECT_NE(named.find("<dc:date>1668</dc:date>"), std::string::npos);
}

TEST(EbookPackage, ABookWithoutTitledChaptersStillHasANavigationPoint) {
    TEbookPackage p;
    p.Meta[F::Title] = L"Plain";
    p.Files = {"001.html"};
    p.Nav = {{"001.html", L"", 9}};
    const std::string book = Write(p, {"001.html"});
    const std::string ncx = Entry(book, "Ops/toc.ncx");
    // The only navigation entry has an empty label, so the book's title takes its place.
    EXPECT_NE(ncx.find("<navLabel>\r\n<text>Plain</text>"), std::string::npos) << ncx;
    EXPECT_NE(ncx.find("<content src=\"001.html\"/>"), std::string::npos);
    KeepForChecks("package-no-headings", book);
}

TEST(EbookPackage, ACoverIsNamedOnlyWithItsItemAndALonePageStaysLinear) {
    TEbookPackage p;
    p.Meta[F::Title] = L"Cover only";
    p.Files = {"001.html"};
    p.Nav = {{"001.html", L"Title page", 0}};
    // The cover page is named but no picture with the id "cover" exists yet. The guide may already
    // refer to the page, while the cover meta would point at a missing manifest item.
    p.CoverPage = "001.html";
    std::string opf = EbookOpfText(p);
    EXPECT_EQ(opf.find("name=\"cover\""), std::string::npos) << "no cover item, no cover meta";
    EXPECT_EQ(opf.find("linear=\"no\""), std::string::npos) << "the only spine item is read";
    EXPECT_NE(opf.find("<reference type=\"cover\" title=\"Cover\" href=\"001.html\"/>"), std::string::npos);

    p.Pictures = {{"cover", "images/cover.jpg", "image/jpeg"}};
    // A second page gives the reader something to read in order, so the cover page can now leave
    // the linear sequence. Item ids come from the file names: 001.html becomes id001.
    p.Files = {"001.html", "002.html"};
    opf = EbookOpfText(p);
    EXPECT_NE(opf.find("<meta name=\"cover\" content=\"cover\"/>"), std::string::npos) << opf;
    EXPECT_NE(opf.find("<itemref idref=\"id001\" linear=\"no\"/>"), std::string::npos);
    EXPECT_NE(opf.find("<itemref idref=\"id002\"/>"), std::string::npos);
}

}  // namespace
