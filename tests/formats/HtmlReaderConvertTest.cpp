// The clipboard HTML reader's conversion: paragraphs, breaks, whitespace, links, bookmarks, quotes and lists.
#include <gtest/gtest.h>

#include "HtmlReaderSupport.h"
#include "document/lists/AutoList.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/fields/NumberFormats.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/paste/Paste.h"

using namespace htmltest;

namespace {

// A zero handle means that the paragraph is in no list. Otherwise the handle leads to the list
// object itself, so tests can compare two results by address to tell whether paragraphs share a
// list.
const TAutoList* ListOf(const TPar& par) {
    return par.Format.AutoList ? ObjectOf<TAutoList>(static_cast<THandle>(par.Format.AutoList)) : nullptr;
}

// Keeps the order of the document's field list, which the tests rely on when they index the
// result. The pointers are to the document's own entries, so the document must outlive them.
std::vector<const TField*> FieldsOf(const TDoc& doc, uint8_t kind) {
    std::vector<const TField*> out;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        if (f->Kind == kind) out.push_back(f);
    }
    return out;
}

}  // namespace

// In the expected text "|" ends a paragraph and "#" with a number stands for a special character:
// #7 is a line break, #11 a no-break space, #14 and #13 the short and the long dash. So "a#7b#7c"
// reads a, break, b, break, c. Text outside any block that comes last has no "|", as in "T|text".
TEST(HtmlReaderConvert, TextAndBreaks) {
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"<p>one</p><p>two</p>", "one|two|"},
        {"<p>  a   b  </p>\n  <p>\tc\n d </p>", "a b|c d|"},
        {"<div>a<div>b</div>c</div>", "a|b|c|"},
        {"a<br>b<br/>c", "a#7b#7c"},
        {"<p>a <br> b</p>", "a#7b|"},
        {"<pre>a  b\n  c</pre>", "a  b#7  c|"},
        {"<b>x</b> <i>y</i>", "x y"},  // inline markup alone keeps its spaces
        {"<p>a&nbsp;b &ndash; c&mdash;d</p>", "a#11b #14 c#13d|"},
        {"<p>caf&eacute;</p>", "caf\xE9|"},
        {"<p>&#x4E2D;</p>", "#17|"},
        {"<p><span></span></p><p>t</p>", "t|"},  // an empty block makes no paragraph
        {"<ul><li><p>a</p><p>b</p>c</li></ul>", "a#7b#7c|"},
        {"<h1>T</h1>text", "T|text"},
        {"<q>quoted</q> <q>a <q>b</q></q>", "\"quoted\" \"a \"b\"\""},
        // Runs end at blocks however deep: an inline element that holds a block splits the run around it.
        {"<div> x <span> q <div> w </div> e </span> r</div>", "xq|w|er|"},
        {"<p> a <b> b <i> </i></b> c</p>", "a b c|"},
        {"<pre> a  b <p> c   d </p></pre> e  f", " a  b | c   d |e f"},  // nothing folds in a pre, blocks or not
    };
    for (const auto& c : cases) {
        const auto r = ReadBody(c.body);
        ASSERT_TRUE(r.Ok) << c.body;
        EXPECT_EQ(rtftest::MainText(*r.Doc), c.text) << c.body;
    }
}

// The pairs are taken by depth: the outer q gets the first pair, the inner one the second. The
// three closing signs at the end are the inner ">" followed by the outer ">>".
TEST(HtmlReaderConvert, QuotesFromCss) {
    const auto r = ReadBody("<p style='quotes: \"<<\" \">>\" \"<\" \">\"'><q>a<q>b</q></q></p>");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(rtftest::MainText(*r.Doc), "<<a<b>>>|");
}

TEST(HtmlReaderConvert, Links) {
    const auto r = ReadBody(
        "<p><a href=\"http://example.com/x\" title=\"tip\">site</a> <a href=\"#part\">in</a> <a href=\"\">no</a>"
        " <a href=\"http://e.com/\"></a> <a name=x>plain</a></p>");
    ASSERT_TRUE(r.Ok);
    const auto links = FieldsOf(*r.Doc, fkField);
    // Three of the five anchors become link fields: an empty href gives plain text, and an anchor
    // with only a name is no link. The empty link still counts. The check is an ASSERT because the
    // lines below index the result.
    ASSERT_EQ(links.size(), 3u);
    const THyperlinkInstr first = ParseHyperlinkInstr(links[0]->Instruction);
    EXPECT_EQ(links[0]->Type, 88);
    EXPECT_EQ(first.Address, L"http://example.com/x");
    EXPECT_EQ(first.Tooltip, L"tip");
    // An address that is only a fragment points into the document itself, so the address stays
    // empty and the name goes to the bookmark without its "#".
    const THyperlinkInstr second = ParseHyperlinkInstr(links[1]->Instruction);
    EXPECT_EQ(second.Address, L"");
    EXPECT_EQ(second.Bookmark, L"part");
    // An empty link gets one space as its text.
    EXPECT_EQ(rtftest::MainText(*r.Doc), "site in no  plain|");
    const std::string dump = rtftest::Dump(*r.Doc->GetPar(0));
    EXPECT_NE(dump.find("> <30=h>"), std::string::npos) << dump;
}

// Names are compared without regard to case, so "Intro" counts as a repeat of "intro" and gets no
// bookmark, while its paragraph keeps its text. That leaves three marks from four ids. An id on a
// span inside a paragraph is marked as well and doesn't split the text.
TEST(HtmlReaderConvert, IdsBecomeBookmarksOnce) {
    const auto r = ReadBody("<h2 id=\"intro\">Intro</h2><p id=\"Intro\">dup</p><p id=\"b\">x<span id=\"c\">y</span></p>");
    ASSERT_TRUE(r.Ok);
    const auto marks = FieldsOf(*r.Doc, fkBookmark);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0]->Instruction, L"intro");
    EXPECT_EQ(marks[1]->Instruction, L"b");
    EXPECT_EQ(marks[2]->Instruction, L"c");
    EXPECT_EQ(rtftest::MainText(*r.Doc), "Intro|dup|xy|");
}

TEST(HtmlReaderConvert, ListParagraphs) {
    const auto r = ReadBody("<ul><li>a</li><li><p>b1</p><p>b2</p></li><li></li></ul><p>after</p>");
    ASSERT_TRUE(r.Ok);
    // A p inside an li is a line break in the item's paragraph; an empty item is still a list paragraph.
    EXPECT_EQ(rtftest::MainText(*r.Doc), "a|b1#7b2||after|");
    const TAutoList* list = ListOf(*r.Doc->GetPar(0));
    ASSERT_NE(list, nullptr);
    // Covers paragraph 2 as well, the empty item, which has to carry the same list, level and
    // indents as those with text. The negative first indent hangs the bullet to the left of the
    // text, at 720 - 360 = 360.
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(ListOf(*r.Doc->GetPar(p)), list) << p;
        EXPECT_EQ(r.Doc->GetPar(p)->Format.ListLevel, 0) << p;
        EXPECT_EQ(r.Doc->GetPar(p)->Format.LeftIndent, 720) << p;
        EXPECT_EQ(r.Doc->GetPar(p)->Format.FirstIndent, -360) << p;
    }
    // The list ends with its closing tag and must not leak into the paragraph that follows.
    EXPECT_EQ(ListOf(*r.Doc->GetPar(3)), nullptr);
    EXPECT_EQ(list->Levels[0].NumberFormat, 23);
    EXPECT_EQ(list->Levels[0].LevelText, std::wstring(1, wchar_t(0xF0B7)));
    // Font and character belong together: 0xF0B7 lies in the private range and shows as a bullet
    // only in a symbol font, so losing the font would lose the bullet.
    EXPECT_EQ(FontManager().GetFontEntryName(list->Levels[0].CharFormat[cpFont]), "Symbol");
}

TEST(HtmlReaderConvert, NestedLists) {
    const auto r = ReadBody(
        "<ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li><li>d<ol><li>e</li></ol></li></ul>"
        "<ol><li>f</li></ol><ol>no items</ol>");
    ASSERT_TRUE(r.Ok);
    // An ASSERT, because every check below picks its paragraph by position: a to f are 0 to 5 and
    // "no items" is 6.
    ASSERT_EQ(rtftest::MainText(*r.Doc), "a|b|c|d|e|f|no items|");
    const TAutoList* outer = ListOf(*r.Doc->GetPar(0));
    ASSERT_NE(outer, nullptr);
    // A ul in a ul goes one level deeper in the same list.
    EXPECT_EQ(ListOf(*r.Doc->GetPar(1)), outer);
    EXPECT_EQ(r.Doc->GetPar(1)->Format.ListLevel, 1);
    // Each level adds 360 to the 720 of the outermost one.
    EXPECT_EQ(r.Doc->GetPar(1)->Format.LeftIndent, 1080);
    EXPECT_EQ(r.Doc->GetPar(2)->Format.ListLevel, 2);
    EXPECT_EQ(outer->Levels[1].LevelText, std::wstring(1, wchar_t(0xF0B0)));
    EXPECT_EQ(outer->Levels[2].LevelText, std::wstring(1, wchar_t(0xF0A7)));
    EXPECT_EQ(FontManager().GetFontEntryName(outer->Levels[2].CharFormat[cpFont]), "Wingdings");
    // After the two deeper lists have closed, d returns to level 0 of the list that a began,
    // instead of starting another.
    EXPECT_EQ(ListOf(*r.Doc->GetPar(3)), outer);
    EXPECT_EQ(r.Doc->GetPar(3)->Format.ListLevel, 0);
    // An ol in a ul starts a new list at the deeper level.
    const TAutoList* inner = ListOf(*r.Doc->GetPar(4));
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(r.Doc->GetPar(4)->Format.ListLevel, 1);
    EXPECT_EQ(inner->Levels[1].NumberFormat, 0);
    // The first character isn't text but the place where the number goes, and its code is the
    // index of the level: 1 here, and 0 for an outermost list. The dot after it is literal.
    EXPECT_EQ(inner->Levels[1].LevelText, std::wstring(1, wchar_t(1)) + L".");
    // A list that follows at the outermost level is a list of its own, even directly after another
    // one, and starts again at level 0.
    const TAutoList* separate = ListOf(*r.Doc->GetPar(5));
    ASSERT_NE(separate, nullptr);
    EXPECT_NE(separate, outer);
    EXPECT_EQ(r.Doc->GetPar(5)->Format.ListLevel, 0);
    EXPECT_EQ(ListOf(*r.Doc->GetPar(6)), nullptr);  // an ol without items is an ordinary block
}

// The style name decides, not the element: an ol with square or circle gets a bullet, format 23,
// like a ul. The shorthand list-style is searched for the type among its other words, and an
// unknown name falls back to decimal, format 0.
TEST(HtmlReaderConvert, ListStyleNames) {
    const struct {
        const char* style;
        int32_t format;
        const wchar_t* text;
    } cases[] = {
        {"list-style-type:upper-roman", 1, L"\x0000."},
        {"list-style-type:lower-alpha", 4, L"\x0000."},
        {"list-style-type:upper-latin", 3, L"\x0000."},
        {"list-style-type:decimal-leading-zero", 22, L"\x0000."},
        {"list-style:square inside", 23, L"\xF0A7"},
        {"list-style-type:circle", 23, L"\xF0B0"},
        {"list-style-type:none", 255, L""},
        {"list-style-type:klingon", 0, L"\x0000."},
    };
    for (const auto& c : cases) {
        const auto r = ReadBody(std::string("<ol style=\"") + c.style + "\"><li>x</li></ol>");
        ASSERT_TRUE(r.Ok) << c.style;
        const TAutoList* list = ListOf(*r.Doc->GetPar(0));
        ASSERT_NE(list, nullptr) << c.style;
        EXPECT_EQ(list->Levels[0].NumberFormat, c.format) << c.style;
        // The length is given explicitly because numbered texts begin with a zero character, which
        // would end a plain C string at once. It is 2 for the number's place and the dot, 1 for a
        // bullet and 0 for format 255, which shows nothing.
        EXPECT_EQ(list->Levels[0].LevelText, std::wstring(c.text, c.format == 255 ? 0 : c.format == 23 ? 1 : 2))
            << c.style;
    }
}

// An <ol>'s type and start attributes give its level's number format and first number; its style sheet's
// list-style-type is stronger than the attribute, as in browsers.
TEST(HtmlReaderConvert, OrderedListTypeAndStart) {
    // The start value is read leniently: leading spaces, a plus sign and trailing letters do no
    // harm, so " 12th" is 12. Without any digits it stays 1. Values outside the range are moved to
    // its ends, -3 to 0 and 99999999999 to 32767. A type that names a bullet, such as disc, is
    // ignored on an ol.
    const struct {
        const char* attributes;
        int32_t format;
        int32_t start;
    } cases[] = {
        {"type=\"a\"", nfLowerLetter, 1},
        {"type=\"A\"", nfUpperLetter, 1},
        {"type=\"i\"", nfLowerRoman, 1},
        {"type=\"I\"", nfUpperRoman, 1},
        {"type=\"1\"", nfDecimal, 1},
        {"type=\"disc\"", nfDecimal, 1},
        {"start=\"5\"", nfDecimal, 5},
        {"type=\"a\" start=\"3\"", nfLowerLetter, 3},
        {"start=\" 12th\"", nfDecimal, 12},
        {"start=\"+4\"", nfDecimal, 4},
        {"start=\"0\"", nfDecimal, 0},
        {"start=\"-3\"", nfDecimal, 0},
        {"start=\"many\"", nfDecimal, 1},
        {"start=\"99999999999\"", nfDecimal, 32767},
        {"type=\"a\" style=\"list-style-type:upper-roman\"", nfUpperRoman, 1},
    };
    for (const auto& c : cases) {
        const auto r = ReadBody(std::string("<ol ") + c.attributes + "><li>x</li><li>y</li></ol>");
        ASSERT_TRUE(r.Ok) << c.attributes;
        const TAutoList* list = ListOf(*r.Doc->GetPar(0));
        ASSERT_NE(list, nullptr) << c.attributes;
        // Both items must share one list object, otherwise the second would not continue the count
        // of the first.
        EXPECT_EQ(ListOf(*r.Doc->GetPar(1)), list) << c.attributes;
        EXPECT_EQ(list->Levels[0].NumberFormat, c.format) << c.attributes;
        EXPECT_EQ(list->Levels[0].StartNumber, c.start) << c.attributes;
        EXPECT_EQ(list->Levels[0].LevelText, std::wstring(L"\x0000.", 2)) << c.attributes;
    }
    // A nested list's attributes go to its own level, the outer level keeps its own.
    const auto r = ReadBody("<ol type=\"I\" start=\"2\"><li>a<ol type=\"a\" start=\"4\"><li>b</li></ol></li></ol>");
    ASSERT_TRUE(r.Ok);
    // Taken from the inner paragraph on purpose: its list has to hold the settings of both levels,
    // the outer ones at index 0 and its own at index 1.
    const TAutoList* list = ListOf(*r.Doc->GetPar(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(r.Doc->GetPar(1)->Format.ListLevel, 1);
    EXPECT_EQ(list->Levels[0].NumberFormat, nfUpperRoman);
    EXPECT_EQ(list->Levels[0].StartNumber, 2);
    EXPECT_EQ(list->Levels[1].NumberFormat, nfLowerLetter);
    EXPECT_EQ(list->Levels[1].StartNumber, 4);
}

// Without a ul or ol around it an li has no list to join, so it becomes a paragraph of its own
// with no list set.
TEST(HtmlReaderConvert, ItemsOutsideListsArePlainBlocks) {
    const auto r = ReadBody("<li>stray</li><p>x</p>");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(rtftest::MainText(*r.Doc), "stray|x|");
    EXPECT_EQ(ListOf(*r.Doc->GetPar(0)), nullptr);
}

// Each letter stands in a different run, and the number in the table is its position in the
// paragraph, from a at 0 to h at 7. The cases with value 0 matter as much as the others: they show
// that a format ends with its element, such as italic at d or the lowered position at g.
TEST(HtmlReaderConvert, FormattingRuns) {
    const auto r = ReadBody("<p>a<b>b<i>c</i></b><u>d</u><sup>e</sup><sub>f</sub><code>g</code><s>h</s></p>");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(rtftest::MainText(*r.Doc), "abcdefgh|");
    const struct {
        int c, prop;
        int32_t value;
    } cases[] = {
        {0, cpBold, 0}, {1, cpBold, 1}, {2, cpBold, 1}, {2, cpItalic, 1}, {3, cpItalic, 0}, {3, cpUnderline, 1},
        {4, cpVertPos, 1}, {5, cpVertPos, 2}, {6, cpVertPos, 0}, {7, cpBold, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOf(*r.Doc, 0, c.c)[c.prop], c.value) << c.c << " " << c.prop;
    EXPECT_EQ(FontManager().GetFontEntryName(FormatOf(*r.Doc, 0, 6)[cpFont]), "Courier New");
}

// The fragment has no body element and no block, so the text is one open run: the result is "xy"
// without the "|" of a finished paragraph, and bold still stops after the x.
TEST(HtmlReaderConvert, BodyLessFragments) {
    const auto r = ReadCf(CfHtml("<!--StartFragment--><b>x</b>y<!--EndFragment-->"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(rtftest::MainText(*r.Doc), "xy");
    EXPECT_EQ(FormatOf(*r.Doc, 0, 0)[cpBold], 1);
    EXPECT_EQ(FormatOf(*r.Doc, 0, 1)[cpBold], 0);
}

// A paste target that takes no tables (state flag 59, as the paste sets it) gets a table's cells as plain
// paragraphs with their text.
TEST(HtmlReaderConvert, TablesWhereNoneMayGoKeepTheirText) {
    const auto r = ReadBody("<table><tr><td>a</td><td>b</td></tr></table><p>c</p>", "", {59});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(rtftest::MainText(*r.Doc), "a|b|c|");
    // Both traces of a table are checked: no rows in the document, and no paragraph that believes
    // it is in one.
    EXPECT_EQ(r.Doc->TableRows.Count(), 0);
    EXPECT_FALSE(r.Doc->GetPar(0)->Format.InTable);
}

TEST(HtmlReaderConvert, ThePasteTargetLendsFontLanguageAndSize) {
    TDoc target(true);
    // Starts from the defaults so that every property has a value, then changes the two that the
    // test looks for. The size isn't set here but in style 0 below.
    target.TypingFormat = DefaultCharFormat;
    target.TypingFormat[cpFont] = FontManager().ArialFont();
    target.TypingFormat[cpLanguage] = 1031;
    // The copy comes first, because style 0 is changed right after it and copying later could
    // overwrite that size.
    StyleManager().CopyStylesTo(target.GetStyles());
    target.GetStyles().GetStyle(0)->CharFormat[cpSize] = 22;
    // Names the paste target for as long as it lives, so the target must be fully set up before it
    // and the reading must happen after it.
    TPasteDestinationScope scope(target);
    // The positions used below follow from this text: "plain" starts at 0, "mono" at 6 and "big"
    // at 11. The middle word shows that code keeps its own font although the target lends Arial.
    const auto r = ReadBody("<p>plain <code>mono</code> <span style=\"font-size:larger\">big</span></p>");
    ASSERT_TRUE(r.Ok);
    const TCharFormatRec plain = FormatOf(*r.Doc, 0, 0);
    EXPECT_EQ(FontManager().GetFontEntryName(plain[cpFont]), "Arial");
    EXPECT_EQ(plain[cpLanguage], 1031);
    EXPECT_EQ(plain[cpSize], 22);
    // "larger" from 22: x-small and small are as near, the larger wins, and medium is 3 more.
    EXPECT_EQ(FormatOf(*r.Doc, 0, 11)[cpSize], 25);
    EXPECT_EQ(FontManager().GetFontEntryName(FormatOf(*r.Doc, 0, 6)[cpFont]), "Courier New");
}

// Colours are stored with red in the low byte and blue in the high one, so "#ff0000" is 0x0000FF,
// yellow 0x00FFFF and blue 0xFF0000. The value 0xFF000000 is what a character has when no colour
// was set. From a list of faces the first name is taken.
TEST(HtmlReaderConvert, PresentationalAttributes) {
    const struct {
        const char* body;
        int prop;
        int32_t value;
    } cases[] = {
        {"<font color=\"#ff0000\">x</font>", cpColor, 0x0000FF},
        {"<p color=\"#ff0000\">x</p>", cpColor, static_cast<int32_t>(0xFF000000u)},  // color only on font
        {"<font face=\"Courier New, monospace\">x</font>", cpFont, -2},
        {"<span bgcolor=\"yellow\">x</span>", cpHighlight, 0x00FFFF},
        {"<font color=red style=\"color:blue\">x</font>", cpColor, 0xFF0000},  // attributes in the order written
        {"<font style=\"color:blue\" color=red>x</font>", cpColor, 0x0000FF},
    };
    for (const auto& c : cases) {
        const auto r = ReadBody(c.body);
        ASSERT_TRUE(r.Ok) << c.body;
        const TCharFormatRec f = FormatOf(*r.Doc, 0, 0);
        // Font numbers are only known at run time, so -2 in the table marks the case that is
        // compared by the font's name instead.
        if (c.value == -2) EXPECT_EQ(FontManager().GetFontEntryName(f[c.prop]), "Courier New") << c.body;
        else EXPECT_EQ(f[c.prop], c.value) << c.body;
    }
}
