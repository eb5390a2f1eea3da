// Pasting the clipboard's "HTML Format": its place in the paste's order of preference, what arrives of it (text,
// bold, tables, pictures resolved against the page's address), bad clipboard HTML failing cleanly, and a second
// process putting a browser's copy of real pages on the real clipboard.
#include <gtest/gtest.h>

#include <cstdio>

#include "ClipboardPeer.h"
#include "ClipboardTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/PictureTestSupport.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "formats/WordsInOrder.h"
#include "foundation/strings/CodePages.h"
#include "foundation/program/Resources.h"
#include "foundation/files/TempFiles.h"

namespace pastehtmltest {

using namespace cliptest;

namespace {

constexpr char kArialDoc[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs20 Hello world.\\par}";

// The fragment as a browser puts it on the clipboard: the header with its offsets, an optional page address.
std::string CfHtml(const std::string& fragment, const std::string& sourceUrl = "") {
    const std::string page = "<html><body>\r\n<!--StartFragment-->" + fragment + "<!--EndFragment-->\r\n</body></html>";
    const std::string source = sourceUrl.empty() ? "" : "SourceURL:" + sourceUrl + "\r\n";
    const char* kHeader =
        "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n";
    const size_t headerSize = 105 + source.size();
    const size_t start = headerSize + page.find("<!--StartFragment-->") + 20;
    const size_t end = headerSize + page.find("<!--EndFragment-->");
    char header[128];
    std::snprintf(header, sizeof header, kHeader, static_cast<int>(headerSize),
                  static_cast<int>(headerSize + page.size()), static_cast<int>(start), static_cast<int>(end));
    return Zero(std::string(header) + source + page);
}

class PasteHtmlTest : public ClipboardFixture {
protected:
    void SetUp() override {
        ClipboardFixture::SetUp();
        Reset();
    }
    void Reset() {
        doc = FromRtf(kArialDoc);
        Place(*doc, 0, 6);
    }
    int32_t CharProp(int32_t par, int32_t chr, int prop) {
        TCharFormatRec format;
        doc->GetCharFormatInPar(par, chr + 1, format);
        return format[prop];
    }
    std::vector<TTableRow*> Rows() {
        std::vector<TTableRow*> rows;
        for (int i = 0; i < doc->TableRows.Count(); ++i) rows.push_back(static_cast<TTableRow*>(doc->TableRows[i]));
        return rows;
    }
    std::string AllText() {
        std::wstring text;
        for (const std::wstring& t : Texts(*doc)) text += t + L"\n";
        return WideToUtf8(text);
    }
    std::unique_ptr<TDoc> doc;
};

TEST_F(PasteHtmlTest, HtmlComesAfterRichTextAndBeforePicturesAndText) {
    struct Case {
        const char* name;
        std::vector<TClipItem> items;
        std::vector<std::wstring> expected;
        int shapes;
    };
    // The space at the end of the body's inline content folds away, as a browser shows it.
    const std::string html = CfHtml("<b>html</b> ");
    const std::vector<Case> cases = {
        {"HTML before text", {{cfHtml, html}, {CF_UNICODETEXT, Wide(L"plain ")}}, {L"Hello htmlworld."}, 0},
        {"text listed first", {{CF_UNICODETEXT, Wide(L"plain ")}, {cfHtml, html}}, {L"Hello htmlworld."}, 0},
        {"rich text before HTML",
         {{cfHtml, html}, {cfRichText, Zero("{\\rtf1\\ansi rich }")}},
         {L"Hello rich world."},
         0},
        {"HTML before a picture", {{CF_DIB, DibBlock(8, 4)}, {cfHtml, html}}, {L"Hello htmlworld."}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ASSERT_TRUE(Put(c.items));
        PasteClipboard(*doc);
        EXPECT_EQ(c.expected, Texts(*doc));
        EXPECT_EQ(c.shapes, doc->Shapes.Count());
        EXPECT_EQ(0, manager->IsOpen);
        doc->Undo(false);
        EXPECT_EQ(std::vector<std::wstring>({L"Hello world."}), Texts(*doc));
    }
}

TEST_F(PasteHtmlTest, BoldParagraphsAndTablesArrive) {
    ASSERT_TRUE(Put({{cfHtml, CfHtml("<b>bold</b> ")}}));
    PasteClipboard(*doc);
    EXPECT_EQ(1, CharProp(0, 6, cpBold));
    EXPECT_NE(1, CharProp(0, 0, cpBold));

    Reset();
    ASSERT_TRUE(Put({{cfHtml, CfHtml("<table><tr><td>a</td><td rowspan=2>b</td></tr><tr><td>c</td></tr></table>")}}));
    PasteClipboard(*doc);
    const auto rows = Rows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(2, rows[0]->GetCellCount());
    ASSERT_EQ(2, rows[1]->GetCellCount());
    EXPECT_EQ(1, rows[1]->Cells[1].Merged);
    formatstest::ExpectWordsInOrder("Hello a b c world", AllText());
    doc->Undo(false);
    EXPECT_EQ(std::vector<std::wstring>({L"Hello world."}), Texts(*doc));
}

// A page's lettered, Roman and restarted lists paste with the labels the browser showed.
TEST_F(PasteHtmlTest, OrderedListsKeepTheirTypeAndStart) {
    ASSERT_TRUE(Put({{cfHtml, CfHtml("<ol type=\"a\" start=\"3\"><li>cherry</li><li>damson</li></ol>"
                                     "<ol type=\"I\" start=\"4\"><li>fourth</li></ol><ol><li>plain</li></ol>")}}));
    PasteClipboard(*doc);
    doc->RenumberLists();
    std::vector<std::wstring> labels;
    for (int32_t i = 0; i <= doc->GetStoryLastPar(stMain); ++i) {
        std::wstring label;
        doc->GetPar(i)->GetListLabelText(label);
        if (!label.empty()) labels.push_back(label);
    }
    // Each label ends with the space that follows it.
    EXPECT_EQ(std::vector<std::wstring>({L"c. ", L"d. ", L"IV. ", L"1. "}), labels);
    formatstest::ExpectWordsInOrder("Hello cherry damson fourth plain world", AllText());
}

TEST_F(PasteHtmlTest, BadClipboardHtmlPastesNothingAndClosesTheClipboard) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"lying offset", Zero("Version:0.9\r\nStartHTML:0000099999\r\nEndHTML:-000000001\r\n<b>x</b>")},
        {"no StartHTML", Zero("Version:0.9\r\n<b>x</b>")},
        {"offset just past the end", Zero("Version:0.9\r\nStartHTML:0000000036\r\n")},
        {"nothing after the header", CfHtml("")},
        {"only a comment", CfHtml("<!-- never closed")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Reset();
        ASSERT_TRUE(Put({{cfHtml, bytes}}));
        PasteClipboard(*doc);
        EXPECT_EQ(std::vector<std::wstring>({L"Hello world."}), Texts(*doc));
        EXPECT_EQ(0, manager->IsOpen);
    }
    // Unterminated markup is pasted as far as it goes.
    Reset();
    ASSERT_TRUE(Put({{cfHtml, CfHtml("<table><tr><td>cut <b title=\"x")}}));
    PasteClipboard(*doc);
    formatstest::ExpectWordsInOrder("Hello cut world", AllText());
    EXPECT_EQ(0, manager->IsOpen);
}

// A relative picture source is resolved against the page's address the clipboard data names; an address on
// another machine is never opened.
TEST_F(PasteHtmlTest, PicturesResolveAgainstTheSourceAddressButNeverReachAnotherMachine) {
    auto bitmap = picturetest::MakeBitmap(8, 4, 0x3366CC);
    const picturetest::TBytes bytes = picturetest::PngBytesOf(*bitmap);
    formatstest::TTempFile png(std::string(bytes.begin(), bytes.end()), ".png");
    const std::string folder = png.Path().substr(0, png.Path().find_last_of('\\') + 1);
    const std::string name = png.Path().substr(folder.size());
    std::string url = "file:///" + folder;
    for (char& c : url)
        if (c == '\\') c = '/';
    struct Case {
        std::string source;
        int shapes;
    };
    for (const Case& c : {Case{url + "page.html", 1}, Case{"file://host/share/page.html", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.source);
        Reset();
        ASSERT_TRUE(Put({{cfHtml, CfHtml("<img src=\"" + name + "\">", c.source)}}));
        PasteClipboard(*doc);
        EXPECT_EQ(c.shapes, doc->Shapes.Count());
        EXPECT_TRUE(manager->HtmlSourceUrl.empty());  // forgotten after the read
    }
}

// A picture is fitted to the room at the paste target: here a text width of 6,240 twips.
TEST_F(PasteHtmlTest, APictureIsFittedToTheRoomAtThePasteTarget) {
    auto bitmap = picturetest::MakeBitmap(1632, 10, 0x3366CC);  // 24,480 twips wide
    const picturetest::TBytes bytes = picturetest::PngBytesOf(*bitmap);
    formatstest::TTempFile png(std::string(bytes.begin(), bytes.end()), ".png");
    doc = FromRtf("{\\rtf1\\ansi\\paperw12240\\margl3000\\margr3000 Hello world.\\par}");
    Place(*doc, 0, 6);
    ASSERT_TRUE(Put({{cfHtml, CfHtml("<img src=\"" + png.Path() + "\">")}}));
    PasteClipboard(*doc);
    ASSERT_EQ(1, doc->Shapes.Count());
    const TShape* shape = static_cast<TShape*>(doc->Shapes[0]);
    EXPECT_EQ(25, shape->Props->ScaleX);  // 6,240 of 24,480
    EXPECT_EQ(25, shape->Props->ScaleY);
}

// Column widths come from the room at the paste target: half of a 9,000-twip text width over three columns.
TEST_F(PasteHtmlTest, ATablesWidthIsAShareOfTheRoomAtThePasteTarget) {
    doc = FromRtf("{\\rtf1\\ansi\\paperw12240\\margl1620\\margr1620 Hello world.\\par}");
    Place(*doc, 0, 12);
    ASSERT_TRUE(Put({{cfHtml, CfHtml("<table width=\"50%\"><tr><td>a</td><td>b</td><td>c</td></tr></table>")}}));
    PasteClipboard(*doc);
    const auto rows = Rows();
    ASSERT_EQ(1u, rows.size());
    ASSERT_EQ(3, rows[0]->GetCellCount());
    EXPECT_EQ(1500, rows[0]->Cells[0].RightX - rows[0]->LeftOffset);
    EXPECT_EQ(3000, rows[0]->Cells[1].RightX - rows[0]->LeftOffset);
    EXPECT_EQ(4500, rows[0]->Cells[2].RightX - rows[0]->LeftOffset);
}

// Another process, as a browser does, puts a copy of a real page on the clipboard; our paste reads it.
TEST_F(PasteHtmlTest, ABrowsersCopyFromAnotherProcessIsPasted) {
    struct Case {
        const wchar_t* fixture;
        const char* plain;
        size_t rows;
        int shapes;
        std::vector<std::string> unlike;  // where pandoc's text differs by design
    };
    const std::vector<Case> cases = {
        {L"HTML_LO_FEATURES", "HTML_LO_FEATURES_TXT", 3, 0, {"boxed words", "Text after box"}},
        {L"HTML_PANDOC_PICTURE", "HTML_PANDOC_PICTURE_TXT", 0, 2, {"[image]"}},
        {L"HTML_LIBFFI_INDEX", "HTML_LIBFFI_INDEX_TXT", 63, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        doc = FromRtf("{\\rtf1\\ansi \\par}");
        Place(*doc, 0, 0);
        ASSERT_EQ(0, RunPeer(std::wstring(L"--clip-peer-put-html ") + c.fixture));
        PasteClipboard(*doc);
        EXPECT_EQ(0, manager->IsOpen);
        std::string plain = formatstest::ResourceBytes(c.plain, "HTMLCLIP");
        for (const std::string& word : c.unlike)
            for (size_t at = plain.find(word); at != std::string::npos; at = plain.find(word, at))
                plain.erase(at, word.size());
        formatstest::ExpectWordsInOrder(plain, AllText());
        EXPECT_EQ(std::string::npos, AllText().find("browser text"));  // the HTML won over the text
        EXPECT_EQ(c.rows, Rows().size());
        EXPECT_EQ(c.shapes, doc->Shapes.Count());
    }
}

}  // namespace

}  // namespace pastehtmltest
