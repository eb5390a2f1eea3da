// Linked pictures after loading: a local INCLUDEPICTURE file becomes a picture and the field dissolves; a network
// path is not opened; without a downloader nothing is fetched.
#include <gtest/gtest.h>

#include <string>

#include "FormatsTestSupport.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "formats/PostLoadFixUps.h"
#include "foundation/strings/CodePages.h"

using namespace formatstest;

namespace {

// A 3 x 3 red PNG.
const std::string kRedPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x03\x08\x02\x00"
    "\x00\x00\xd9\x4a\x22\xe8\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x41\x0c\x58\x58\x00\x8f"
    "\x8e\x08\xf8\x91\x63\xc4\xb9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    77);

// A document of one paragraph: the field's start mark, the result text "x", the end mark and the
// paragraph end. ctx is built from doc and options and declared after them, so it is destroyed
// first.
struct TLinkDoc {
    TDoc doc{true};
    TDocOpeningOptions options;
    std::unique_ptr<TDocOpenContext> ctx;
    TPar* par = nullptr;
    TField* field = nullptr;
    explicit TLinkDoc(const std::string& address) {
        options.FormatId = ffRtf;
        ctx = std::make_unique<TDocOpenContext>(doc, options);
        // The address goes between the quotes as given, so a caller holding a plain path has to
        // double its backslashes first, with Escaped.
        std::wstring instruction = L"INCLUDEPICTURE \"" + CodePageToWide(address, DefaultCodePage()) + L"\" \\d";
        field = doc.CreateField(fkField, 67, instruction);
        par = new TPar(&doc);
        par->AppendFieldMark(ckFieldStart, field->Handle());
        par->AppendText("x");
        par->AppendFieldMark(ckFieldEnd, field->Handle());
        par->AppendParEnd();
        doc.AppendPar(par);
    }
    // Looks the pointer up in the document's list instead of reading through it, since the load
    // may have removed the field.
    bool FieldAlive() const { return doc.Fields.Contains(field); }
};

// A single backslash in a field instruction can start a switch, so C:\t\a.png has to be spelled
// C:\\t\\a.png there; other characters pass unchanged.
std::string Escaped(const std::string& path) {
    std::string out;
    for (char ch : path) {
        if (ch == '\\') out += "\\\\";
        else out += ch;
    }
    return out;
}

}  // namespace

TEST(LinkedPictures, ALocalFileBecomesThePictureAndTheFieldDissolves) {
    TTempFile png(kRedPng, ".png");
    TLinkDoc d(Escaped(png.Path()));
    LoadLinkedPictures(*d.ctx);
    EXPECT_FALSE(d.FieldAlive());
    ASSERT_EQ(d.doc.Shapes.Count(), 1);
    ASSERT_GE(d.par->GetCharCount(), 1);
    // Before the load, position 0 held the field's start mark; now the picture's character stands
    // there.
    EXPECT_EQ(d.par->GetCharClass(0), kClassAnchoredObject);
}

TEST(LinkedPictures, NetworkPathsAndAddressesWithoutADownloaderStayLinks) {
    // C++ turns the eight backslashes into four, and the field's own escaping halves those again,
    // which gives \\host\share\a.png.
    for (const char* address : {"\\\\\\\\host\\\\share\\\\a.png", "file://host/share/a.png", "http://example.com/a.png"}) {
        TLinkDoc d(address);
        LoadLinkedPictures(*d.ctx);
        EXPECT_TRUE(d.FieldAlive()) << address;
        EXPECT_EQ(d.doc.Shapes.Count(), 0) << address;
    }
}
