// What we write as HTML, read back by our own HTML reader as a paste would: text, paragraphs, bold, italic, links,
// list levels and cells come back.
#include <gtest/gtest.h>

#include <cstdio>

#include "HtmlWriterSupport.h"
#include "formats/html/HtmlReader.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"

using namespace htmlwtest;

namespace {

// The page as the clipboard carries it, read through the open frame as a paste reads it.
rtftest::TReadResult ReadPastedPage(const std::string& html) {
    // Each offset is padded to ten digits, so the four lines always take 13 + 22 + 20 + 26 + 24 =
    // 105 bytes. The page's start is therefore known before the header is written.
    char header[128];
    std::snprintf(header, sizeof header,
                  "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
                  105, 105 + static_cast<int>(html.size()), 105, 105 + static_cast<int>(html.size()));
    // Both scopes have to stay alive until the open has returned, so they are named locals and not
    // temporaries.
    formatstest::TReaderScope reader(kFormatHtml, ReadHtml);
    formatstest::TMessageCapture messages(mrOK);
    return rtftest::OpenThroughFrame(header + html, kFormatHtml, nullptr);
}

// Looks anywhere in the paragraph, since a list item comes back with its label in front of its
// text. Gives the first match, or -1.
int ParContaining(TDoc& doc, const std::wstring& text) {
    for (int i = 0; i < doc.GetParCount(); ++i) {
        std::wstring t;
        doc.GetParTextW(i, t);
        if (t.find(text) != std::wstring::npos) return i;
    }
    return -1;
}

TCharFormatRec CharFormatAt(const TDoc& doc, int par, int c) {
    TCharFormatRec f;
    doc.GetPar(par)->GetFormatOfChar(c, f);
    return f;
}

}  // namespace

TEST(HtmlWriterRoundTrip, APastedPageKeepsTextFormattingLinksListsAndCells) {
    // Two list levels with the labels U+2022 and "o" at indents of 720 and 1,440 twips, and two
    // rows of two cells. The second space after \b0 and \i0 belongs to the text, as the first one
    // only ends the control word.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
        "{\\levelnumbers;}\\fi-360\\li720}{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01o;}{\\levelnumbers;}"
        "\\fi-360\\li1440}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
        "\\pard First paragraph with \\b bold\\b0  and \\i italic\\i0  words.\\par"
        "\\pard A {\\field{\\*\\fldinst HYPERLINK \"http://example.org/page\"}{\\fldrslt link here}} inside.\\par"
        "\\pard\\ls1\\ilvl0\\fi-360\\li720 outer item\\par"
        "\\pard\\ls1\\ilvl1\\fi-360\\li1440 inner item\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl cell one\\cell cell two\\cell\\row"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl cell three\\cell cell four\\cell\\row"
        "\\pard Last paragraph.\\par}";
    rtftest::TReadResult source = rtftest::ReadRtfText(rtf);
    ASSERT_TRUE(source.Ok);
    // The folder is deleted when this goes out of scope, so it is declared before the page is
    // written and lives until the page has been read back.
    TPageFolder folder;
    const std::string page = WritePage(*source.Doc, folder.Path(), true);
    rtftest::TReadResult back = ReadPastedPage(page);
    ASSERT_TRUE(back.Ok);
    TDoc& doc = *back.Doc;

    const int first = ParContaining(doc, L"First paragraph with bold and italic words.");
    ASSERT_GE(first, 0) << page;
    // "First paragraph with " is 21 characters, so "bold" starts at 21 and "italic" at 30. The
    // positions tested lie one character inside each word, and position 2 is in plain text.
    EXPECT_NE(CharFormatAt(doc, first, 22)[cpBold], 0);   // "bold"
    EXPECT_NE(CharFormatAt(doc, first, 31)[cpItalic], 0); // "italic"
    EXPECT_EQ(CharFormatAt(doc, first, 2)[cpBold] > 0, false);
    EXPECT_GE(ParContaining(doc, L"Last paragraph."), 0);

    bool link = false;
    // The link has to be a real hyperlink field with the exact address in its instruction. Its
    // visible text alone would not show that.
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        if (f->Kind == fkField && f->Type == ftHyperlink)
            link = link || ParseHyperlinkInstr(f->Instruction).Address == L"http://example.org/page";
    }
    EXPECT_TRUE(link) << page;

    // Labels are written as text: the levels come back as the paragraphs' indents, each label before its text.
    const int outer = ParContaining(doc, L"outer item"), inner = ParContaining(doc, L"inner item");
    ASSERT_GE(outer, 0) << page;
    ASSERT_GE(inner, 0) << page;
    std::wstring outerText, innerText;
    doc.GetParTextW(outer, outerText);
    doc.GetParTextW(inner, innerText);
    // rfind from position 0 matches only at the very start. The second item's own text starts with
    // "i", so an "o" there can only be its label.
    EXPECT_EQ(outerText.rfind(L"\u2022", 0), 0u);
    EXPECT_EQ(innerText.rfind(L"o", 0), 0u);
    // The indents are the RTF's \li and \fi values in twips, so they must survive the way through
    // the page's units without a rounding error.
    EXPECT_EQ(doc.GetPar(outer)->Format.LeftIndent, 720);
    EXPECT_EQ(doc.GetPar(inner)->Format.LeftIndent, 1440);
    EXPECT_EQ(doc.GetPar(inner)->Format.FirstIndent, -360);

    const int cell = ParContaining(doc, L"cell four");
    ASSERT_GE(cell, 0) << page;
    EXPECT_TRUE(doc.GetPar(cell)->Format.InTable);
    // One for each \row of the source: the table is neither split nor joined on the way.
    EXPECT_EQ(doc.TableRows.Count(), 2);
}
