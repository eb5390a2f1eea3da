// The sections report as text: which categories show, what each line says for the section's settings, the
// header/footer lines by ownership, and the section the pane highlights for a selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneTextSupport.h"
#include "dialogs/panes/SectionsReport.h"
#include "document/fields/Field.h"
#include "document/fields/NumberFormats.h"
#include "document/sections/Section.h"
#include "editing/FormatTestSupport.h"
#include "foundation/settings/Options.h"

using panetest::HasLink;
using panetest::LinkText;
using panetest::Plain;

namespace {

// Each test builds a small document, changes fields of its sections directly and compares the
// report's text with literal strings. Build has to run before Story or Section, because both index
// the sections that it creates.
class SectionsReportTest : public formattest::FormatFixture {
protected:
    // The index counts from 0 while the report's wording counts from 1, so Section(1) is the one
    // printed as "Section 2". The cast is unchecked and i must name an existing section.
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }
    // Paragraphs "p0".."pN-1"; a section break ends each paragraph listed.
    void Build(int pars, const std::vector<int>& breaks) {
        // Build(4, {0, 1}) gives three sections: p0, then p1, then p2 with p3. The paragraphs
        // after the last break belong to the section the document already had, so n breaks make n
        // + 1 sections.
        for (int i = 0; i < pars; ++i) {
            if (std::find(breaks.begin(), breaks.end(), i) == breaks.end()) {
                Add("p" + std::to_string(i) + "{2}");
                continue;
            }
            auto* section = new TSection(doc.get());
            section->SetDefaults();
            // Inserting before the last entry keeps the document's own section at the end, and
            // successive breaks therefore land in paragraph order: the first goes to index 0, the
            // second to index 1.
            doc->Sections.Insert(doc->Sections.Count() - 1, section);
            // The paragraph refers to its section by handle, so the section object must exist
            // before this text is added.
            Add("p" + std::to_string(i) + "{sect:" + std::to_string(section->Handle()) + "}");
        }
        // The sections were inserted into the list directly, so the index is marked stale first
        // and then rebuilt; tests that look up a section by paragraph depend on it.
        doc->SetStateFlag(sfSectionIndexStale, true);
        doc->RebuildSectionIndex();
    }
    // A header or footer story for the section's slot; empty text: one empty paragraph.
    TField* Story(int section, int slot, const std::string& text) {
        TField* anchor = NewField(fkHeaderFooter);
        const std::string h = H(anchor);
        // The same handle stands before and after the bracketed text and ties this story to its
        // anchor field. The text goes into the headers and footers story, so the body paragraphs
        // keep their numbers.
        Add("[" + h + text + "{2}]" + h, stHeadersFooters);
        // This assignment makes the section the owner of the story. A slot left unassigned is what
        // the report treats as having no header or footer of its own.
        Section(section)->HeadersFooters[slot] = anchor;
        return anchor;
    }
    // The plain text of one category, opened alone: from its header to the separator of the next one.
    std::string Category(int k, int category) {
        // One bit per category: the shift expands the wanted one and leaves the others collapsed,
        // so the first "[-]" in the text can only be its header. The bit stays the same when a
        // one-section document leaves out Breaks.
        const std::string text = Plain(BuildSectionsReport(*doc, k, static_cast<uint8_t>(1u << category)));
        const size_t start = text.find("[-]");
        const size_t end = text.find("\n\n---\n", start);
        // Adding 2 to end keeps the two line breaks that close the body and drops the dashes. The
        // last category has no separator after it and runs to the end of the text. If the category
        // is not shown at all, start is npos and substr throws, which fails the test.
        return "\n" + text.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start);
    }
};

}  // namespace

// A mask of 0 expands nothing, so the whole report can be compared as one string: seven headers
// with separators between them and none after the last.
TEST_F(SectionsReportTest, CollapsedCategoriesAreHeadersOnly) {
    Build(3, {0});
    EXPECT_EQ("\n[+]Breaks\n\n---\n[+]Page Settings\n\n---\n[+]Column Settings\n\n---\n[+]Page Numbering"
              "\n\n---\n[+]Line Numbers\n\n---\n[+]Headers/Footers\n\n---\n[+]Footnotes/Endnotes\n\n",
              Plain(BuildSectionsReport(*doc, 0, 0)));
    // The category's marker and its name are both links with the category's id.
    const std::vector<panetest::TLinkSeen> links = panetest::Links(BuildSectionsReport(*doc, 1, 0));
    // With every body closed the only links are two per category, at 2 * category for the marker
    // and 2 * category + 1 for the name. The size is asserted first because the loop indexes the
    // vector without a check.
    ASSERT_EQ(2u * kSectionsCategoryCount, links.size());
    for (int category = 0; category < kSectionsCategoryCount; ++category) {
        EXPECT_EQ(std::to_string(category), links[2 * category].head);
        EXPECT_EQ("[+]", links[2 * category].text);
        EXPECT_EQ(std::to_string(category), links[2 * category + 1].head);
    }
    EXPECT_EQ("Footnotes/Endnotes", links.back().text);
    // Index 9 is 2 * 4 + 1, the name link of the fifth category. It holds while the four
    // categories before it are collapsed and add no links of their own.
    EXPECT_EQ("Line Numbers:", panetest::Links(BuildSectionsReport(*doc, 1, 1u << scLineNumbers))[9].text)
        << "an expanded name ends with a colon";
}

// Without a second section there is no break to describe. The mask 255 would expand Breaks too, so
// its absence comes from the section count and not from the mask.
TEST_F(SectionsReportTest, OneSectionHasNoBreaksCategory) {
    Build(2, {});
    const std::string text = Plain(BuildSectionsReport(*doc, 0, 255));
    // Comparing with position 0 checks that Page Settings opens the report, not merely that it
    // occurs somewhere.
    EXPECT_EQ(0u, text.find("\n[-]Page Settings:\n\nPaper format: ")) << text;
    EXPECT_EQ(std::string::npos, text.find("Breaks"));
    EXPECT_EQ(0u, Plain(BuildSectionsReport(*doc, 0, 0)).find("\n[+]Page Settings\n\n---\n[+]Column Settings"));
}

TEST_F(SectionsReportTest, BreaksNameTheKindsBeforeAndAfter) {
    Build(4, {0, 1});
    // A break's kind is stored in the section that the break ends. Section(0) therefore supplies
    // the "before" line of the middle section, and Section(1) its "after" line.
    Section(0)->Format.BreakKind = sbContinuous;
    Section(1)->Format.BreakKind = sbOddPage;
    // The body opens with a line break of its own after the header's.
    EXPECT_EQ("\n[-]Breaks:\n\nContinuous section break before.\nOdd page section break after.\n\n",
              Category(1, scBreaks));
    // The outer sections have a break on one side only, so each gets a single line: the first
    // reports its own kind, the last the kind of the section before it.
    EXPECT_EQ("\n[-]Breaks:\n\nContinuous section break after.\n\n", Category(0, scBreaks));
    EXPECT_EQ("\n[-]Breaks:\n\nOdd page section break before.\n\n", Category(2, scBreaks));
    const std::wstring text = BuildSectionsReport(*doc, 1, 1);
    // The two break names carry different link ids, 7 for the break before and 8 for the one
    // after, so a click can tell which is meant.
    EXPECT_EQ("Continuous section break", LinkText(text, "7"));
    EXPECT_EQ("Odd page section break", LinkText(text, "8"));
}

TEST_F(SectionsReportTest, PageSettingsInTheCurrentUnit) {
    Build(2, {});
    // Sizes are in twips, 1440 to the inch: 14400 x 7200 is 10 x 5 inches, and 5670 x 2835 is 10 x
    // 5 cm at about 567 twips per centimetre. A4 is recognised with its sides swapped as well and
    // keeps its millimetres in either unit.
    TPageParamsRec& p = Section(0)->PageParams;
    struct Case {
        int unit;
        int32_t width, height, orientation;
        std::string paper;
    } const cases[] = {
        {muCentimeters, 11905, 16838, 0, "Paper format: A4 sheet, 210 x 297 mm, portrait orientation. Change..."},
        {muInches, 16838, 11905, 1, "Paper format: A4 sheet, 210 x 297 mm, landscape orientation. Change..."},
        {muInches, 14400, 7200, 0, "Paper format: custom, 10 x 5\", portrait orientation. Change..."},
        {muCentimeters, 5670, 2835, 0, "Paper format: custom, 10 x 5 cm, portrait orientation. Change..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        Options().measurementUnit = c.unit;
        p.PageWidth = c.width;
        p.PageHeight = c.height;
        // The word for the orientation follows this field and not the shape: the custom sheets are
        // wider than tall, yet with 0 they read as portrait.
        p.Orientation = c.orientation;
        EXPECT_NE(std::string::npos, Category(0, scPageSettings).find("\n" + c.paper + "\n"));
    }
    // The loop ends in centimetres, so the unit is set again before the margins are read in
    // inches. 1800 / 1440 gives the expected 1.25.
    Options().measurementUnit = muInches;
    p.LeftMargin = 1800;
    p.MirrorMargins = 1;
    EXPECT_NE(std::string::npos,
              Category(0, scPageSettings)
                  .find("Margins: left 1.25\", top 1\", right 1\", bottom 1\", header 0.5\", footer 0.5\". Change...\n\n"
                        "[x]Mirror margins in all the document sections\n\n"));
    EXPECT_EQ("Change...", LinkText(BuildSectionsReport(*doc, 0, 2), "11"));
}

TEST_F(SectionsReportTest, AContinuousBreakExplainsWhosePageSettingsShow) {
    // Three breaks make four sections. The first two breaks become continuous below and the third
    // keeps its default kind, which gives one section after a single continuous break, one after a
    // series and one after neither.
    Build(4, {0, 1, 2});
    Section(0)->Format.BreakKind = sbContinuous;
    Section(1)->Format.BreakKind = sbContinuous;
    const std::string single = Category(1, scPageSettings);
    EXPECT_NE(std::string::npos,
              single.find("Note: The above settings are those of Section 2. Even so, the pages of Section 2 currently "
                          "display with the margins and page format of Section 1. This is because Section 2 is "
                          "separated from Section 1 by a Continuous Section Break. If you want the Section 2 pages "
                          "to display with their own individual settings, you need to change the type of section "
                          "break separating Section 2 from Section 1.\nClick here to change break type."));
    // Section 3 follows two continuous breaks in a row, so the report goes back past Section 2 and
    // names Section 1 as the one whose page format shows. The advice still names Section 2,
    // because the break to change is the nearest one.
    const std::wstring series = BuildSectionsReport(*doc, 2, 2);
    EXPECT_NE(std::string::npos, Plain(series).find("separated from Section 1 by a series of Continuous Section "
                                                    "Breaks"));
    EXPECT_NE(std::string::npos, Plain(series).find("break separating Section 3 from Section 2.\n"));
    // Section names are links too: 46 leads to Section 1 and 47 to Section 2, that is, 46 plus the
    // index counted from 0.
    EXPECT_EQ("Section 1", LinkText(series, "46"));
    EXPECT_EQ("Section 2", LinkText(series, "47"));
    EXPECT_EQ(std::string::npos, Category(0, scPageSettings).find("Note:")) << "the first section has none";
    EXPECT_EQ(std::string::npos, Category(3, scPageSettings).find("Note:")) << "after a new-page break none";
}

TEST_F(SectionsReportTest, ColumnsNumberingAndLineNumbers) {
    Build(2, {});
    TSection& s = *Section(0);
    EXPECT_NE(std::string::npos, Category(0, scColumnSettings).find("\n1 column. Change...\n"));
    // More than one column brings in the plural and the phrase about widths; the line between
    // columns is mentioned only while its flag is set.
    s.Format.ColumnCount = 3;
    s.Format.LineBetween = 1;
    EXPECT_NE(std::string::npos,
              Category(0, scColumnSettings).find("\n3 columns; equal column width; line between columns. Change..."));
    s.Format.EqualWidths = 0;
    s.Format.LineBetween = 0;
    EXPECT_NE(std::string::npos, Category(0, scColumnSettings).find("3 columns; columns can have different widths. "));

    struct Case {
        uint8_t format;
        int32_t start;
        std::string line;
    } const numbering[] = {
        {pnDecimal, -1, "Default number format: 1, 2, 3, 4, 5, ...; numbering continues from previous section."},
        {pnLowerRoman, -1, "Default number format: i, ii, iii, iv, v, ...; numbering continues from previous section."},
        {pnLowerRoman, 4, "Default number format: i, ii, iii, iv, v, ...; numbering starts at iv."},
        {pnUpperLetter, 3, "Default number format: A, B, C, D, E, ...; numbering starts at C."},
    };
    // A start of -1 means that numbering continues from the previous section. Any other start is
    // written in the section's own format, so 4 in lower roman reads "iv" and 3 in upper letters
    // reads "C".
    for (const Case& c : numbering) {
        s.PageNumbering.Format = c.format;
        s.PageNumbering.Start = c.start;
        EXPECT_NE(std::string::npos, Category(0, scPageNumbering).find("\n" + c.line + " Change...")) << c.line;
    }

    Options().measurementUnit = muInches;
    EXPECT_NE(std::string::npos, Category(0, scLineNumbers).find("\nNo line numbers. Change..."));
    // The values are, in order, the step, the distance from the text, the first number and the
    // restart mode. A distance of 0 prints as "Auto"; in the second record 720 twips print as
    // 0.5".
    s.PageParams.LineNumbering = TLineNumberingRec{5, 0, 1, 1};
    EXPECT_NE(std::string::npos,
              Category(0, scLineNumbers)
                  .find("Start at: 1; distance from text: Auto; count by: 5; restart numbering each section. "
                        "Change..."));
    s.PageParams.LineNumbering = TLineNumberingRec{2, 720, 10, 2};
    EXPECT_NE(std::string::npos, Category(0, scLineNumbers).find("Start at: 10; distance from text: 0.5\"; count by: 2; "
                                                                 "continuous numbering. "));
}

TEST_F(SectionsReportTest, NotesAndTheirCheckBoxes) {
    Build(2, {});
    TSection& s = *Section(0);
    // The values are location, number format, first number and restart mode. The first number is
    // shown in the notes' format: 1 in symbols is "*", and 2 in lower roman is "ii" for the
    // endnotes.
    s.FootnoteOptions = TNoteOptionsRec{1, nfSymbols, 1, 2};
    s.EndnoteOptions = TNoteOptionsRec{3, nfLowerRoman, 2, 0};
    // The value 2 ticks the endnote separators and leaves the footnote ones unticked, so the two
    // boxes are separate bits of one document-wide setting.
    doc->NoteSeparators = 2;
    const std::string text = Category(0, scFootnotesEndnotes);
    EXPECT_NE(std::string::npos, text.find("Footnote location: bottom of page; number format: *, ?, ?, ?, ...; "
                                           "footnote numbering starts at: *; numbering restarts on each new page. "
                                           "Change...\n\nEndnote location: end of document; number format: i, ii, "
                                           "iii, iv, ...; endnote numbering starts at: ii; numbering continues from "
                                           "previous section. Change...\n\n[ ]Suppress endnotes\n\n[ ]Footnote "
                                           "separators in all the document sections\n\n[x]Endnote separators in all "
                                           "the document sections\n\n"))
        << text;
}

TEST_F(SectionsReportTest, HeaderAndFooterLinesFollowOwnership) {
    Build(4, {0, 1});
    doc->ViewMode = vmNormal;  // no pages: no note about unused stories
    Story(0, hfOddHeader, "");         // blank in the first section: offered for creation
    Story(0, hfOddFooter, "Draft");    // inherited by the later sections
    Story(1, hfEvenHeader, "");        // blank in a later section: view or delete
    const std::string first = Category(0, scHeadersFooters);
    EXPECT_NE(std::string::npos, first.find("\nNo own Odd Page header. Create\nOdd Page footer. View / Edit or Delete\n"
                                            "No own Even Page header. Create\nNo own Even Page footer. Create\n"
                                            "No own First Page header. Create\nNo own First Page footer. Create\n\n"
                                            "[ ]Different header and footer on the first page of Section 1\n\n"
                                            "[ ]Different headers/footers on odd and even pages in all the document "
                                            "sections\n\n"))
        << first;
    // The third section owns nothing, so each line depends on the sections before it. The first
    // section's blank odd header counts as none, while the second section's blank even header is
    // still named as the one in use.
    const std::string third = Category(2, scHeadersFooters);
    EXPECT_NE(std::string::npos, third.find("\nNo own Odd Page header. Create\nSection 3 has no defined individual "
                                            "Odd Page footer. The Odd pages of Section 3 are currently using the Odd "
                                            "Page footer of Section 1. Create own Odd Page footer for Section 3.\n"
                                            "Section 3 has no defined individual Even Page header. The Even pages of "
                                            "Section 3 are currently using the Even Page header of Section 2. Create "
                                            "own Even Page header for Section 3.\nNo own Even Page footer. Create\n"))
        << third;
    EXPECT_NE(std::string::npos, Category(1, scHeadersFooters).find("\nBlank Even Page header. View / Edit or Delete\n"));

    const std::wstring markup = BuildSectionsReport(*doc, 2, 1u << scHeadersFooters);
    // A link id is the action plus 4 times the slot, so one number tells both what to do and with
    // which header or footer.
    EXPECT_EQ("Create own Odd Page footer for Section 3", LinkText(markup, std::to_string(slCreateOwnHeaderFooter + 4 * hfOddFooter)));
    EXPECT_EQ("Section 1", LinkText(markup, "46"));
    EXPECT_EQ("Create", LinkText(markup, std::to_string(slCreateHeaderFooter + 4 * hfFirstFooter)));
}

TEST_F(SectionsReportTest, AfterAContinuousBreakOwnStoriesAreListedAsUnused) {
    Build(4, {0, 1});
    Section(0)->Format.BreakKind = sbContinuous;
    Story(1, hfFirstFooter, "x");
    // This story is added after the first page footer but is expected above it: the lines follow
    // the report's own order of slots, not the order of creation.
    Story(1, hfOddHeader, "y");
    EXPECT_NE(std::string::npos,
              Category(1, scHeadersFooters)
                  .find("\nThe document pages of Section 2 use headers and footers of previous section because "
                        "Section 2 is separated from previous section by a Continuous Section Break. But Section 2 "
                        "still has its own headers/footers that aren't used by any of the document pages:\n"
                        "Odd Page header. View or Delete\nFirst Page footer. View or Delete\n\n"
                        "[ ]Different headers/footers on odd and even pages in all the document sections\n\n"));
}

TEST_F(SectionsReportTest, AnOwnStoryNoPageShowsIsNoted) {
    Build(2, {});
    // Two stories in one section show the contrast: the running odd header gets a plain line, and
    // the first page header gets the same links plus the note.
    Story(0, hfFirstHeader, "Title");  // the first page is not different: no page shows it
    Story(0, hfOddHeader, "Running");
    const std::string text = Category(0, scHeadersFooters);
    EXPECT_NE(std::string::npos, text.find("\nOdd Page header. View / Edit or Delete\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nFirst Page header. View / Edit or DeleteNote: currently, none of the "
                                           "document pages use this header.\n"))
        << text;
}

TEST_F(SectionsReportTest, HighlightedSectionFollowsTheSelection) {
    Build(4, {1});
    struct Case {
        int startPar, endPar;
        int expected;
    } const cases[] = {{0, 0, 0}, {0, 1, 0}, {2, 3, 1}, {1, 2, -1}};
    // Paragraphs 0 and 1 form the first section, 2 and 3 the second. A selection from 1 to 2
    // crosses the break and gives -1, since no single section can be highlighted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startPar * 10 + c.endPar);
        if (c.startPar == c.endPar)
            Caret(c.startPar, 1);
        else
            Select(c.startPar, 1, c.endPar, 1);
        EXPECT_EQ(c.expected, SectionOfSelection(*doc));
    }
    // An index of -1 gets the message in place of a report. The escape ends at "<" because that is
    // not a hex digit; a digit or a letter from A to F there would be read as part of it.
    EXPECT_EQ(L"\x0F<No section selected>", SectionsPaneText(*doc, -1, 255));
    EXPECT_EQ(BuildSectionsReport(*doc, 1, 255), SectionsPaneText(*doc, 1, 255));
    EXPECT_EQ(L"", BuildSectionsReport(*doc, 7, 255)) << "a section that is not there";
}

TEST_F(SectionsReportTest, HeaderFooterLinkIdsDecode) {
    struct Case {
        int32_t id;
        bool valid;
        int32_t action, slot;
    } const cases[] = {{17, false, 0, 0}, {18, true, slCreateHeaderFooter, hfEvenHeader},
                       {23, true, slViewHeaderFooter, hfOddHeader}, {40, true, slCreateOwnHeaderFooter, hfFirstFooter},
                       {41, true, slDeleteHeaderFooter, hfFirstFooter}, {42, false, 0, 0}};
    // The valid ids run from 18 to 41: four actions for each of six slots. For 23, 23 - 18 = 5 = 4
    // * 1 + 1, which is slot 1 and the second action, viewing the odd page header.
    for (const Case& c : cases) {
        THeaderFooterLink link{};
        EXPECT_EQ(c.valid, DecodeHeaderFooterLink(c.id, link)) << c.id;
        // A rejected id has no action or slot to compare, so the zeros in those two cases are mere
        // fillers.
        if (!c.valid) continue;
        EXPECT_EQ(c.action, link.action) << c.id;
        EXPECT_EQ(c.slot, link.slot) << c.id;
    }
}
