// The reveal-formatting report as text: categories, the row-end sentence, the comparison's texts, style and
// object groups with their toggles and pieces, and the link objects the pane acts on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneTextSupport.h"
#include "dialogs/panes/RevealReport.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/FormatTestSupport.h"
#include "foundation/ParPropIndex.h"

using panetest::HasLink;
using panetest::LinkText;
using panetest::Plain;

namespace {

// Builds small documents in notation form, asks BuildRevealReport for a report on each, and checks
// both the wording and the links in it. Plain reduces the report to readable text, while LinkText
// and HasLink find a link by its head, written "id" or "id:object". The object is often an index
// into the report's fragments or ranges, so several tests follow it there to check which part of
// the document a link acts on. Styles are numbered in the order they are added, and the expected
// link objects depend on that order.
class RevealReportTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        // The options live outside the fixture, so a value changed during a test would reach the
        // next one. TearDown puts this copy back, which also lets a test run TearDown and SetUp
        // again in its body.
        savedOptions_ = RevealOptions();
    }
    void TearDown() override {
        RevealOptions() = savedOptions_;
        FormatFixture::TearDown();
    }
    // Next is set to the count before the style is added, which makes each style its own
    // successor. With Normal added first and Quote second, Quote gets index 1, the number that
    // AddInStyle takes and that link objects such as "65:1" carry.
    TStyle& AddStyle(const std::string& name, int32_t base) {
        TStyleList& styles = doc->GetStyles();
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = name;
        style->Base = base;
        style->Next = styles.Count();
        styles.AddStyle(style);
        return *style;
    }
    // Starts from the default paragraph format and changes the style index alone, so the paragraph
    // brings no direct paragraph formatting that a report could pick up.
    void AddInStyle(const std::string& notation, int16_t style) {
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = style;
        Add(notation, stMain, format);
    }
    // The input is taken by value, so pointing it at the fixture's tags leaves the caller's copy
    // alone. Set tags before calling. The first and second fragments stay pointers to the caller's
    // vectors, which must outlive the call.
    TRevealReport Report(TRevealInput input) {
        input.expandedTags = &tags;
        return BuildRevealReport(*doc, input);
    }
    // The expanded argument is a bit mask with one bit per category: 0 closes them all, 255 opens
    // them all, and 1u << rvFont opens the font category alone.
    static TRevealInput WholeDocument(uint8_t expanded, bool directOnly = false) {
        TRevealInput input;
        input.scope = rvsDocument;
        input.expanded = expanded;
        input.directOnly = directOnly;
        input.wholeDocument = true;
        return input;
    }

    // Names the groups whose pieces are listed, for example "obj/4" for the tab characters. Each
    // call of Report reads it, and SetUp does not clear it.
    std::vector<std::wstring> tags;

private:
    uint32_t savedOptions_ = 0;
};

// Holds the option's label without its check box, so that a test can put the expected "[ ]" in
// front of it.
const std::string kCheckLine =
    "Report only direct formatting (i.e. the formatting that doesn't match the formatting of the corresponding "
    "paragraph styles)";

}  // namespace

TEST_F(RevealReportTest, CollapsedCategoriesAreFiveHeadersAfterTheOptionLine) {
    AddStyle("Normal", -1);
    Add("Some text{2}");
    // The whole text is compared, so the order of the headers and the blank lines and separators
    // between them count as well as the words.
    EXPECT_EQ("\n[ ]" + kCheckLine +
                  "\n\n---\n[+]Font formatting\n\n---\n[+]Paragraph formatting\n\n---\n[+]Styles\n\n---\n[+]Language"
                  "\n\n---\n[+]Objects and special characters\n\n",
              Plain(Report(WholeDocument(0)).text));
    // Position 0 is asked for, not mere presence: the option line has to open the report. Its
    // check box is itself a link, with id 50 and no object.
    const std::wstring direct = Report(WholeDocument(0, true)).text;
    EXPECT_EQ(0u, Plain(direct).find("\n[x]Report only direct formatting"));
    EXPECT_EQ("[x]", LinkText(direct, "50"));
}

TEST_F(RevealReportTest, ACaretAtARowEndWithoutTheWholeDocumentHasOnlyTheReason) {
    AddStyle("Normal", -1);
    Add("before{2}");
    AddRow({"a", "b"}, {2000, 4000});
    Add("after{2}");
    // "before" is paragraph 0 and the cells "a" and "b" are 1 and 2, so the row's end mark is
    // paragraph 3. The assertion below guards this count should the document change.
    Caret(3, 0);
    ASSERT_TRUE(doc->IsAtRowEnd());
    TRevealInput input;
    input.scope = RevealScopeKind(*doc, false);
    input.wholeDocument = false;
    EXPECT_EQ(rvsCaret, input.scope);
    // Compared raw and not through Plain, so a stray link or check box would fail the test. The
    // \x0F escape ends at the T only because T is no hexadecimal digit; a text starting with a
    // letter from A to F would be swallowed into the escape.
    EXPECT_EQ(L"\x0FThe formatting information is unavailable because the selected fragment in the active document "
              L"contains only \"end of row\" characters.",
              Report(input).text);
    // The caret has not moved; only the wholeDocument setting turns the scope from caret to
    // document. The input never sets directOnly, and the checked box shows that it is on by
    // default.
    input.wholeDocument = true;
    input.scope = RevealScopeKind(*doc, true);
    EXPECT_EQ(rvsDocument, input.scope);
    EXPECT_EQ(0u, Plain(Report(input).text).find("\n[x]Report only")) << "the whole document is reported";
}

TEST_F(RevealReportTest, ComparisonTextsFollowTheState) {
    AddStyle("Normal", -1);
    Add("one{2}");
    Add("<2=1>two<2=0>{2}");
    const std::string tail = "\n\nOr click the Cancel button below to cancel comparing formatting.\n\n\n\n";
    // One input is carried through the three states, each needing more than the one before:
    // cmpFirst needs no fragment, cmpSecond needs the first, and cmpShowing needs both.
    TRevealInput input;
    input.compareState = cmpFirst;
    Caret(0, 1);
    const std::wstring first = Report(input).text;
    EXPECT_EQ("\nPlease select the first fragment in the document whose formatting you would like to compare, then "
              "click the OK button below." + tail + "[    OK    ]       [  Cancel  ]\n\n",
              Plain(first));
    EXPECT_FALSE(HasLink(first, "20000")) << "nothing selected: OK is dimmed";
    EXPECT_EQ("[  Cancel  ]", LinkText(first, "20001"));

    // Both are three characters long, since the <2=1> marks take up no position: "one" is plain
    // and "two" is bold. The input keeps only pointers to these vectors.
    const std::vector<TDocRangeRec> one{Range(0, 0, 0, 3)}, two{Range(1, 0, 1, 3)};
    // With something selected, OK becomes a link, unlike in the first state, where there was only
    // a caret.
    Select(1, 0, 1, 3);
    input.compareState = cmpSecond;
    input.first = &one;
    const TRevealReport second = Report(input);
    EXPECT_EQ(0u, Plain(second.text).find("\nThe first selection fragment has been recorded.\n\nPlease select the "
                                          "second fragment"));
    EXPECT_EQ("first selection fragment", LinkText(second.text, "200:0"));
    // The recorded fragment is the only entry, so object 0 of the link "200:0" leads back to it.
    ASSERT_EQ(1u, second.fragments.size());
    EXPECT_EQ(1u, second.fragments[0].size());
    EXPECT_EQ("[    OK    ]", LinkText(second.text, "20000"));

    input.compareState = cmpShowing;
    // Both pointers name the same ranges, the simplest way to get two identically formatted
    // fragments.
    input.second = &one;
    EXPECT_EQ(0u, Plain(Report(input).text).find("\nThe selected fragment #1 and fragment #2 are identically "
                                                 "formatted.\n\n\n\n[  Close  ]\n\n"));
    input.second = &two;
    const std::wstring differs = Report(input).text;
    EXPECT_EQ("\nFormatting differences:\n\nThe fragment #1 is formatted with not bold.\n\nApply the above formatting "
              "to the fragment #2.\n\nThe fragment #2 is formatted with bold.\n\nApply the above formatting to the "
              "fragment #1.\n\n\n\n[  Close  ]\n\n",
              Plain(differs));
    // The numbering differs between links: the line that writes to fragment #1 carries object 2 in
    // its apply link, while the font texts count the fragments from 0.
    EXPECT_EQ("Apply the above formatting to the fragment #1.", LinkText(differs, "20005:2"));
    EXPECT_EQ("not bold", LinkText(differs, "5000:0")) << "each fragment's own font text links to it";
    EXPECT_EQ("bold", LinkText(differs, "5000:1"));
}

TEST_F(RevealReportTest, UnusedStylesAndTheirDeleteLinks) {
    // A style counts as used through a paragraph or as the base of a used style. In the first row
    // the text is in Quote and Quote rests on Normal, so nothing is left over. In the second Quote
    // has no base, which leaves Normal unused. In the third the text is in Normal and Quote is
    // left.
    struct Case {
        const char* name;
        int32_t quoteBase;
        int16_t textStyle;
        std::string unused;      // the plain lines of the unused styles' body; "" when no header
        bool deleteAll;
    } const cases[] = {
        {"all used", 0, 1, "", false},                              // Normal is Quote's base
        {"only style 0 left", -1, 1, "Normal", false},              // no "Delete all unused styles"
        {"a style beside Normal", -1, 0, "Quote ", true},  // the delete icon after the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a document of its own: styles left from the row before would shift the
        // indices that the link objects are checked against.
        SetUp();
        AddStyle("Normal", -1);
        AddStyle("Quote", c.quoteBase);
        AddInStyle("text{2}", c.textStyle);
        const std::wstring text = Report(WholeDocument(255)).text;
        const std::string plain = Plain(text);
        EXPECT_EQ(!c.unused.empty(), plain.find("Unused styles:") != std::string::npos) << plain;
        // Style 0 cannot be deleted, so the link to delete all unused styles needs some other
        // unused style. In the second row only Normal is unused, and the link is absent.
        EXPECT_EQ(c.deleteAll, HasLink(text, "66"));
        if (!c.unused.empty()) EXPECT_NE(std::string::npos, plain.find("Unused styles:\n\n" + c.unused + "\n")) << plain;
        // True for the second row alone, where Normal is listed as unused and its name is a link.
        EXPECT_EQ(c.textStyle != 0 && c.quoteBase < 0, HasLink(text, "61:0"));
        EXPECT_EQ(c.textStyle == 0, HasLink(text, "65:1")) << "the delete icon of Quote";
        EXPECT_FALSE(HasLink(text, "65:0")) << "never for style 0";
        // The used style's group names it as a link to its fragment.
        EXPECT_NE(std::string::npos, plain.find("\nThe document includes:\n\n1 fragment formatted with the ")) << plain;
        TearDown();
    }
    // The loop has already torn down its last document, and the test framework calls TearDown once
    // more after the body, so the fixture has to be set up again.
    SetUp();
}

TEST_F(RevealReportTest, ObjectGroupsToggleOnlyWithMoreThanOnePieceAndListOpenPieces) {
    AddStyle("Normal", -1);
    Add("a{9}b{2}");
    Add("c{2}");
    Add("d{9}e{11}f{2}");
    const std::wstring closed = Report(WholeDocument(1u << rvObjects)).text;
    // Kind 4 is the tab characters and kind 5 the nonbreaking spaces. The same 4 appears in the
    // tag "obj/4" that opens the tabs' group below.
    EXPECT_EQ("tab characters: 2", LinkText(closed, std::to_string(rlObjectKind + 4)));
    EXPECT_EQ("nonbreaking spaces: 1", LinkText(closed, std::to_string(rlObjectKind + 5)));
    EXPECT_TRUE(HasLink(closed, "7000:0")) << "two tabs: a toggle";
    std::string plain = Plain(closed);
    // The space after "tab characters: 2" belongs to the toggle that follows it. The single
    // nonbreaking space has no toggle, and its line ends at the number.
    EXPECT_NE(std::string::npos, plain.find("\n   tab characters: 2 \n   nonbreaking spaces: 1\n\n")) << plain;

    // Opening the group turns its toggle from 7000 into 7001 and lists the pieces. The object of
    // each 8000 link is an index into ranges: the second tab follows "d" in the third paragraph,
    // hence paragraph 2, character 1.
    tags = {L"obj/4"};
    const TRevealReport open = Report(WholeDocument(1u << rvObjects));
    EXPECT_TRUE(HasLink(open.text, "7001:0"));
    EXPECT_EQ("#1", LinkText(open.text, "8000:0"));
    EXPECT_EQ("#2", LinkText(open.text, "8000:1"));
    ASSERT_EQ(2u, open.ranges.size());
    EXPECT_EQ(0, open.ranges[0].StartPos.ParIndex);
    EXPECT_EQ(2, open.ranges[1].StartPos.ParIndex);
    EXPECT_EQ(1, open.ranges[1].StartPos.CharIndex);

    SetUp();
    AddStyle("Normal", -1);
    Add("plain{2}");
    EXPECT_NE(std::string::npos, Plain(Report(WholeDocument(1u << rvObjects)).text)
                                     .find("The document contains no objects or special characters."));
}

TEST_F(RevealReportTest, FontGroupsWithoutTheDirectOnlyOption) {
    AddStyle("Normal", -1);
    Add("one <2=1>bold<2=0> two{2}");
    Add("<2=1>more<2=0>{2}");
    const TRevealReport report = Report(WholeDocument(1u << rvFont));
    const std::string plain = Plain(report.text);
    EXPECT_NE(std::string::npos, plain.find("\nThe document includes:\n")) << plain;
    // The bold pieces lie in different paragraphs, "bold" in the first and "more" in the second,
    // yet they are counted as one group because their formatting is the same.
    EXPECT_NE(std::string::npos, plain.find("2 fragments formatted with bold")) << plain;
    EXPECT_TRUE(HasLink(report.text, "7000:0")) << "two pieces: a toggle";
    // With the caret and the direct-only option, lines end with "." and carry no links.
    Caret(0, 6);
    // "one " takes characters 0 to 3 and "bold" 4 to 7, so the caret at 6 stands inside the bold
    // word. directOnly keeps its default here, which is on.
    TRevealInput caret;
    caret.scope = rvsCaret;
    caret.expanded = 1u << rvFont;
    caret.wholeDocument = false;
    const std::string atCaret = Plain(Report(caret).text);
    EXPECT_NE(std::string::npos, atCaret.find("\nThere is the following direct formatting at current cursor position:"
                                              "\n\n"))
        << atCaret;
}

// With a selection and direct formatting only, each used style heads its own block: what covers all of its
// paragraphs is said to format them entirely, with the block's own links and icons, and what covers only some
// follows as groups. Both styles are used, so neither is listed as unused.
TEST_F(RevealReportTest, DirectFormattingOfASelectionComesInBlocksPerStyle) {
    AddStyle("Normal", -1);
    AddStyle("Quote", 0);
    // Bold is never switched off, so it covers the whole Normal paragraph and is reported as
    // entire. Italic covers "beta" alone and must come as a partial group.
    AddInStyle("<2=1>Alpha <3=1>beta<3=0> gamma{2}", 0);
    // The indent is direct formatting of the whole Quote paragraph, while its only direct font
    // formatting is one italic word. Quote thus gets a paragraph block, but a font block with
    // fragments only.
    TParFormatRec indented = DefaultParFormat;
    indented.StyleIndex = 1;
    indented.LeftIndent = 720;
    Add("plain <3=1>italic<3=0> words{2}", stMain, indented);
    Select(0, 0, 1, doc->GetParLength(1));
    TRevealInput input;
    input.scope = rvsSelection;
    input.wholeDocument = false;
    input.directOnly = true;
    // The unused-styles bit is set so that the missing list below comes from both styles being in
    // use, not from the category being closed.
    input.expanded = (1u << rvFont) | (1u << rvParagraph) | (1u << rvStyles) | (1u << rvUnusedStyles);
    const TRevealReport report = Report(input);
    const std::string plain = Plain(report.text);

    EXPECT_NE(std::string::npos, plain.find("\nThe Normal paragraphs are entirely formatted with the following direct "
                                            "formatting:\n\n\nbold  \n\nThe Normal paragraphs are also partially "
                                            "formatted with the following direct formatting:\n\n1 fragment formatted "
                                            "with italic"))
        << plain;
    EXPECT_NE(std::string::npos, plain.find("\nThe Quote paragraphs include fragments with direct formatting:\n\n\n1 "
                                            "fragment formatted with italic"))
        << plain;
    // Links 62 and 63 head a style's font block and paragraph block, and their object is the
    // style's index, not an index into fragments.
    EXPECT_EQ("Normal", LinkText(report.text, "62:0"));
    EXPECT_EQ("Quote", LinkText(report.text, "62:1"));
    EXPECT_EQ("Quote", LinkText(report.text, "63:1")) << "the paragraph block of the indented Quote paragraph";
    EXPECT_FALSE(HasLink(report.text, "63:0")) << "Normal has no direct paragraph formatting";
    EXPECT_EQ(std::string::npos, plain.find("Unused styles")) << plain;

    // The block's links act on the style's paragraphs of the selection; its icons on what covers them.
    struct Link {
        int32_t id;
        std::string text;
    };
    for (const Link& link : {Link{rlBlockFont, "bold"}, Link{rlBlockParagraph, ""}}) {
        SCOPED_TRACE(link.id);
        // The object depends on how many fragments were recorded earlier in the report, so it is
        // read from the link itself. substr(5) skips a four-digit id and its colon, so a head such
        // as "1234:7" gives 7; an id of another length would need another offset. If no link
        // matches, -1 stops the test before fragments is indexed.
        int32_t object = -1;
        for (const panetest::TLinkSeen& seen : panetest::Links(report.text))
            if (seen.head.rfind(std::to_string(link.id) + ":", 0) == 0) object = std::stoi(seen.head.substr(5));
        ASSERT_GE(object, 0) << plain;
        if (!link.text.empty()) EXPECT_EQ(link.text, LinkText(report.text, std::to_string(link.id) + ":" + std::to_string(object)));
        const std::vector<TDocRangeRec>& named = report.fragments.at(static_cast<size_t>(object));
        // Bold covers the Normal paragraph, number 0, and the indent the Quote paragraph, number
        // 1. Each block has to name its whole paragraph and nothing of the other.
        const int32_t par = link.id == rlBlockFont ? 0 : 1;
        ASSERT_EQ(1u, named.size());
        EXPECT_TRUE(DocRangesEqual(Range(par, 0, par, doc->GetParLength(par)), named[0]));
        EXPECT_EQ("paragraphs", LinkText(report.text, std::to_string(rlStyleParagraphs) + ":" + std::to_string(object)));
        // directGroups uses the same object as its key and lists the properties the block covers.
        // There must be exactly one: italic may not slip in beside bold, nor the style index
        // beside the indent.
        const auto direct = report.directGroups.find(object);
        ASSERT_NE(report.directGroups.end(), direct);
        ASSERT_EQ(1u, direct->second.properties.size());
        EXPECT_EQ(link.id == rlBlockFont ? static_cast<int32_t>(cpBold) : static_cast<int32_t>(ppLeftIndent),
                  direct->second.properties[0].property);
        const int32_t remove = link.id == rlBlockFont ? rlRemoveGroupFont : rlRemoveGroupParagraph;
        EXPECT_TRUE(HasLink(report.text, std::to_string(remove) + ":" + std::to_string(object)));
    }
}

// Direct formatting only over the whole document: every paragraph's style is in use, so no style is listed
// as unused.
TEST_F(RevealReportTest, StylesOfEveryParagraphAreInUseWithTheDirectOnlyOption) {
    // Neither style is the base of the other, so each counts as used only through its own
    // paragraph.
    AddStyle("Normal", -1);
    AddStyle("Quote", -1);
    AddInStyle("first{2}", 0);
    AddInStyle("second{2}", 1);
    for (const bool directOnly : {false, true}) {
        SCOPED_TRACE(directOnly);
        const std::string plain = Plain(Report(WholeDocument(255, directOnly)).text);
        EXPECT_EQ(std::string::npos, plain.find("Unused styles")) << plain;
    }
}

// A font the system does not have is named as missing after its description; an installed one is not.
TEST_F(RevealReportTest, AMissingFontIsNamedAfterItsDescription) {
    // The first row holds only on a machine where Liberation Sans is installed; the second uses a
    // made-up name that no system should have.
    struct Case {
        const char* face;
        bool missing;
    } const cases[] = {{"Liberation Sans", false}, {"Qzxv Nowhere Sans", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        SetUp();
        AddStyle("Normal", -1);
        // The notation takes a number for property 0, so the face has to be turned into a font
        // index first, even when the system lacks the font.
        const int32_t font = FontManager().GetFontIndex(c.face, kUndefined, false);
        Add("<0=" + std::to_string(font) + ">words{2}");
        const std::string plain = Plain(Report(WholeDocument(1u << rvFont)).text);
        const std::string note = std::string("(the \"") + c.face + "\" font is unavailable on this system)";
        EXPECT_EQ(c.missing, plain.find(note) != std::string::npos) << plain;
        TearDown();
    }
    SetUp();
}

// The comparison notes a fragment whose parts are formatted differently, naming it or saying both.
TEST_F(RevealReportTest, TheComparisonNotesFragmentsWithDifferentlyFormattedParts) {
    AddStyle("Normal", -1);
    Add("one <2=1>two<2=0>{2}");
    Add("three{2}");
    // In "one two" the bold starts at character 4. The range 0 to 7 takes in both words and 2 to 6
    // takes "e " and "tw", so both are mixed, while 0 to 3 stops before the bold and is uniform.
    const std::vector<TDocRangeRec> mixed{Range(0, 0, 0, 7)}, mixedToo{Range(0, 2, 0, 6)}, plainOne{Range(1, 0, 1, 5)},
        plainTwo{Range(0, 0, 0, 3)};
    struct Case {
        const std::vector<TDocRangeRec>* first;
        const std::vector<TDocRangeRec>* second;
        std::string note;  // "" for none
    } const cases[] = {
        {&plainOne, &plainTwo, ""},
        {&mixed, &plainOne, "Note that the selected fragment #1 includes differently formatted subfragments."},
        {&plainOne, &mixed, "Note that the selected fragment #2 includes differently formatted subfragments."},
        {&mixed, &mixedToo, "Note that both selected fragments include differently formatted subfragments."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        TRevealInput input;
        input.compareState = cmpShowing;
        input.first = c.first;
        input.second = c.second;
        const std::wstring text = Report(input).text;
        const std::string plain = Plain(text);
        EXPECT_EQ(c.note.empty(), plain.find("Note that") == std::string::npos) << plain;
        // The note has to stand directly before the Close button, after whatever the comparison
        // itself says.
        if (!c.note.empty()) EXPECT_NE(std::string::npos, plain.find("\n\n" + c.note + "\n\n\n\n[  Close  ]")) << plain;
    }
}

// The comparison sees formatting only: a fragment's language, its list and its table are not told as
// differences (nor copied by the links that apply one fragment's formatting to the other).
TEST_F(RevealReportTest, TheComparisonLooksPastLanguageListsAndTables) {
    AddStyle("Normal", -1);
    Add("one <22=1031>zwei<22=1033> <2=1>three<2=0>{2}");
    AddRow({"cell"}, {2000});
    // Character 22 property values 1031 and 1033 are the Windows identifiers for German and
    // English. In "one zwei three" the words take 0 to 3, 4 to 8 and 9 to 14, and the table cell
    // is paragraph 1.
    const std::vector<TDocRangeRec> english{Range(0, 0, 0, 3)}, german{Range(0, 4, 0, 8)}, bold{Range(0, 9, 0, 14)},
        cell{Range(1, 0, 1, 4)};
    // The bold row is the counter-check: without it, a comparison that called everything identical
    // would pass.
    struct Case {
        const char* what;
        const std::vector<TDocRangeRec>* second;
        bool same;
    } const cases[] = {
        {"another language", &german, true},
        {"a table cell", &cell, true},
        {"bold", &bold, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRevealInput input;
        input.compareState = cmpShowing;
        input.first = &english;
        input.second = c.second;
        const std::string plain = Plain(Report(input).text);
        EXPECT_EQ(c.same, plain.find("are identically formatted") != std::string::npos) << plain;
    }
    // The text alone cannot show which properties were left out, so the cell's formats are read
    // directly. Those for language, list and table must come back undefined, while the style index
    // stays defined as 0.
    TCharFormatRec chars;
    TParFormatRec pars;
    ComparedFormats(*doc, cell, chars, pars);
    EXPECT_EQ(kUndefined, chars[cpLanguage]);
    for (int property : {ppAutoList, ppListLevel, ppInTable, ppCollapsed})
        EXPECT_TRUE(IsParPropUndefined(pars, property)) << property;
    EXPECT_EQ(0, GetParProp(pars, ppStyleIndex)) << "the style is compared";
}
