// The table of contents (code 37): the headings listed, their bookmarks, entries with hyperlinks and page
// references in the TOC styles, rebuilding in place, the table's own bookmark; the TOC styles made available and
// heading levels changed. Every build is undone and redone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/fields/FieldIndex.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/styles/StyleManager.h"
#include "editing/FormatTestSupport.h"
#include "editing/RandomCommandsSupport.h"
#include "editing/fields/OutlineLevel.h"
#include "editing/fields/StyleAvailability.h"
#include "editing/fields/TableOfContents.h"
#include "editing/undo/Operation.h"
#include "editing/RandomCommandsSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "foundation/strings/StringList.h"

namespace {

// Builds tables of contents from styled paragraphs and compares text, instructions, bookmarks and
// styles with what is expected. Heading adds the sources, Build runs the operation at a chosen
// caret position, and Lines and Field read the result back. The caret matters: headings before it
// are left out, the table goes in front of its paragraph, and a caret inside an old table rebuilds
// that one. The last tests call the functions for style availability and outline levels directly,
// inside RunUndoable.
class TableOfContentsTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        doc->ViewMode = vmPageLayout;
        doc->GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    }
    // The paragraph format stores a style's position in the list, not its built-in id, so the id
    // is looked up at each call and the style must be in the document.
    TPar* Styled(const std::string& text, int32_t builtInId) {
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = static_cast<int16_t>(doc->GetStyles().IndexOfId(builtInId));
        return Add(text + "{2}", stMain, format);
    }
    // The ids of the heading styles are consecutive: level 3 gives bsHeading1 + 2.
    TPar* Heading(const std::string& text, int level) { return Styled(text, bsHeading1 + level - 1); }
    // The options come by value because the operation gets a pointer to them, so the caller's copy
    // stays as it was. The result is 1 if the undo history grew, which tells a real change from a
    // build that did nothing.
    intptr_t Build(TGenerateTOC_Options options, int32_t par = 0, int32_t chr = 0) {
        doc->MarkFieldsDirty();
        Caret(par, chr);
        void* const items[] = {&options};
        const int32_t steps = doc->UndoHistory().Count();
        Run(eoTableOfContents, items);
        return doc->UndoHistory().Count() > steps ? 1 : 0;
    }
    // Goes through the field index, rebuilt first, so nth counts from 0 in the order of the text
    // and not of creation. nth is lowered only on a field that matches kind and type, because the
    // earlier conditions cut the test short.
    TField* Field(uint8_t type, int nth = 0) {
        doc->ReindexFields();
        for (int i = 0; i < doc->FieldIndex.Count(); ++i) {
            auto* f = static_cast<TField*>(doc->FieldIndex[i]);
            if (f->Kind == fkField && f->Type == type && nth-- == 0) return f;
        }
        return nullptr;
    }
    // A negative type counts fields of the kind whatever their type; the parameter is an int so
    // that -1 differs from the type values.
    int Count(uint8_t kind, int type = -1) {
        int n = 0;
        for (int i = 0; i < doc->Fields.Count(); ++i) {
            auto* f = static_cast<TField*>(doc->Fields[i]);
            if (f->Kind == kind && (type < 0 || f->Type == type)) ++n;
        }
        return n;
    }
    std::string PlainText(int32_t p) {
        TPar* par = doc->GetPar(p);
        par->UpdateWideText();
        std::string out;
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            const uint8_t cls = par->Classes.Data()[c];
            if (cls == 9)
                out += "->";
            else if (cls >= 32)
                out += static_cast<char>(par->GetWideText()[static_cast<size_t>(c)]);
        }
        return out;
    }
    // "Style: text" for each paragraph of the table of contents.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        TField* toc = Field(ftToc);
        TDocRangeRec range;
        if (!toc || !doc->GetFieldRange(toc, range)) return out;
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex; ++p)
            out.push_back(doc->GetPar(p)->GetStyle()->Name + ": " + PlainText(p));
        return out;
    }
    std::vector<std::string> BookmarkNames() {
        std::vector<std::string> names;
        const TStringList& list = doc->GetBookmarkList();
        for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
        return names;
    }
};

TEST_F(TableOfContentsTest, HeadingsUpToTheLevelsBecomeLinkedEntries) {
    Add("Start{2}");
    Heading("Alpha", 1);
    Add("Body{2}");
    Heading("Beta", 2);
    Heading("Gamma", 3);
    TGenerateTOC_Options options;
    // "Gamma" has level 3 and falls outside, so it gets neither an entry nor a bookmark.
    options.Levels = 2;
    ASSERT_EQ(1, Build(options));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("TOC 1: Alpha 1", lines[0]);
    EXPECT_EQ("TOC 2: Beta 1", lines[1]);
    // \h stands for the links, \o for the levels and \p for the separator before the page number,
    // here the blank in "Alpha 1".
    EXPECT_EQ(L"TOC \\h \\o \"1-2\" \\p \" \"", Field(ftToc)->Instruction);
    // Each entry links to its heading's bookmark and refers to its page.
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"Alpha", L""), Field(ftHyperlink, 0)->Instruction);
    EXPECT_EQ(L"PAGEREF Beta", Field(ftPageRef, 1)->Instruction);
    const std::vector<std::string> names = BookmarkNames();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Alpha"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "_Table_Of_Contents"));
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "Gamma"));
    // The table stands before the paragraph at the caret, an empty normal paragraph after it.
    EXPECT_EQ("Start", PlainText(3));
    EXPECT_EQ("", PlainText(2));
    EXPECT_EQ(0, doc->GetPar(2)->Format.StyleIndex);
    // The TOC 2 style made from TOC 1, one step further in.
    const TStyleList& styles = doc->GetStyles();
    TParFormatRec one, two;
    styles.GetStyle(styles.IndexOfId(bsToc1))->GetEffectiveFormats(nullptr, &one, 0);
    styles.GetStyle(styles.IndexOfId(bsToc1 + 1))->GetEffectiveFormats(nullptr, &two, 0);
    EXPECT_EQ(one.LeftIndent + 240, two.LeftIndent);
}

// The caret is in paragraph 1, so "Before" is out, and the table already standing further down
// ends the search before "After". Only the heading between them is listed.
TEST_F(TableOfContentsTest, HeadingsBeforeTheCaretAndAfterALaterTableAreLeftOut) {
    Heading("Before", 1);
    Add("Here{2}");
    Heading("Listed", 1);
    TField* later = NewField(fkField, ftToc);
    Add("[" + H(later) + "old entry]" + H(later) + "{2}");
    Heading("After", 1);
    TGenerateTOC_Options options;
    options.PageNum = 0;
    Build(options, 1, 0);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("TOC 1: Listed", lines[0]);
    // Field(ftToc) finds the new table although the other was created first, because the new one
    // comes earlier in the text. Without page numbers the instruction has \n and no separator; the
    // levels are the default 1 to 3.
    EXPECT_EQ(L"TOC \\h \\o \"1-3\" \\n", Field(ftToc)->Instruction);
}

TEST_F(TableOfContentsTest, ALongHeadingGivesTwoHundredFiftySixCharacters) {
    Add("{2}");
    Heading(std::string(300, 'x'), 1);
    TGenerateTOC_Options options;
    options.PageNum = 0;
    Build(options);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("TOC 1: " + std::string(256, 'x'), lines[0]);
}

TEST_F(TableOfContentsTest, RebuildingReusesTheBookmarksAndReplacesTheTable) {
    Add("{2}");
    Heading("Alpha", 1);
    Heading("Beta", 2);
    TGenerateTOC_Options options;
    options.RightAlign = 1;
    options.TabLeader = 1;
    options.ShowTitle = 1;
    options.TitleW = L"Contents";
    Build(options);
    const int bookmarks = Count(fkBookmark);
    const int32_t pars = doc->GetParCount();
    ASSERT_EQ(3u, Lines().size());
    EXPECT_EQ("TOC Title: Contents", Lines()[0]);
    // With right alignment a tab stands between text and page number in place of the blank.
    EXPECT_EQ("TOC 1: Alpha->1", Lines()[1]);
    // Every entry has one right-aligned stop with the leader at the text width.
    const TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
    TField* toc = Field(ftToc);
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(toc, range));
    // The title is the table's first paragraph, so the first entry is one further down.
    const TTabTable* tabs = TabManager().GetTable(doc->GetPar(range.StartPos.ParIndex + 1)->Format.TabTable);
    ASSERT_TRUE(tabs);
    ASSERT_EQ(1, tabs->Count());
    EXPECT_EQ(pp.PageWidth - pp.LeftMargin - pp.RightMargin, UnpackTabStop(tabs->IntAt(0)).position);
    EXPECT_EQ(tkRight, UnpackTabStop(tabs->IntAt(0)).kind);
    EXPECT_EQ(1, UnpackTabStop(tabs->IntAt(0)).leader);

    // Updating at the caret inside the table: the instruction and the look of the old table give the options.
    TGenerateTOC_Options update;
    update.Update = 1;
    // Set against the old table on purpose: the entries still show "->1" below, so on an update
    // the old table's choice wins over the option passed in.
    update.PageNum = 0;
    Build(update, range.StartPos.ParIndex + 1, 2);
    EXPECT_EQ(bookmarks, Count(fkBookmark)) << "the headings' bookmarks and the table's are reused";
    // The same count shows that the old lines are gone and that no second empty paragraph was
    // added behind the table.
    EXPECT_EQ(pars, doc->GetParCount());
    ASSERT_EQ(3u, Lines().size());
    EXPECT_EQ("TOC 1: Alpha->1", Lines()[1]);
    EXPECT_EQ(1, Count(fkField, ftToc));
    const std::vector<std::string> names = BookmarkNames();
    // Counted, not just found: a rebuild that made a new bookmark without reusing the old one
    // would leave two names.
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "_Table_Of_Contents"));
}

// A bookmark name must be unique, so the second "Intro" becomes "Intro_1". Blanks turn into
// underscores and a name that would start with a digit gets one in front: "2 Intro" gives
// "_2_Intro".
TEST_F(TableOfContentsTest, HeadingsOfTheSameTextGetNamesOfTheirOwn) {
    Add("{2}");
    Heading("Intro", 1);
    Heading("Intro", 1);
    Heading("2 Intro", 2);
    Build(TGenerateTOC_Options{});
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"Intro", L""), Field(ftHyperlink, 0)->Instruction);
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"Intro_1", L""), Field(ftHyperlink, 1)->Instruction);
    EXPECT_EQ(BuildHyperlinkInstr(L"", L"_2_Intro", L""), Field(ftHyperlink, 2)->Instruction);
    EXPECT_EQ(L"PAGEREF Intro_1", Field(ftPageRef, 1)->Instruction);
}

TEST_F(TableOfContentsTest, UpdatingKeepsTheReformattedLookThroughItsStyles) {
    Add("{2}");
    Heading("Alpha", 1);
    Heading("Beta", 1);
    Build(TGenerateTOC_Options{});
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(Field(ftToc), range));
    const int32_t first = range.StartPos.ParIndex;
    TCharFormatRec bold = Only(cpBold, 1);
    // Ends one short of the character count, so the paragraph's end keeps its format and only the
    // first entry's line is made bold.
    TDocRangeRec line = Range(first, 0, first, doc->GetPar(first)->GetCharCount() - 1);
    uint8_t flags = 0;
    void* const items[] = {nullptr, &line, &bold, &flags};
    Run(eoFontFormat, items);
    TGenerateTOC_Options update;
    update.Update = 1;
    Build(update, first, 1);
    const TStyleList& styles = doc->GetStyles();
    // The bold given to one entry by hand has moved into the TOC 1 style, and through it reaches
    // the second entry, which was never formatted.
    EXPECT_EQ(1, styles.GetStyle(styles.IndexOfId(bsToc1))->CharFormat[cpBold]);
    ASSERT_TRUE(doc->GetFieldRange(Field(ftToc), range));
    EXPECT_EQ(1, ValueAt(range.StartPos.ParIndex + 1, 2, cpBold)) << "the second entry takes the style's bold";
}

TEST_F(TableOfContentsTest, AListNumberStartsItsEntryAndBreaksBecomeBlanks) {
    auto* list = new TAutoList;
    for (int level = 0; level < kListLevelCount; ++level) {
        list->Levels[level].NumberFormat = 0;
        // The level text is a character whose value is the level itself, standing for the number,
        // followed by a period. At level 0 the first item therefore reads "1.".
        list->Levels[level].LevelText = std::wstring(1, static_cast<wchar_t>(level)) + L".";
    }
    doc->AutoLists.Add(list);
    Add("{2}");
    TParFormatRec format = DefaultParFormat;
    format.StyleIndex = static_cast<int16_t>(doc->GetStyles().IndexOfId(bsHeading1));
    format.AutoList = static_cast<int32_t>(list->Handle());
    format.ListLevel = 0;
    // The tab and the break each become a blank in the entry, which gives " Tab and break"; the 16
    // at the end is the note reference.
    Add("{9}Tab{7}and break{16}{2}", stMain, format);
    // The list was added by hand, so its numbers are still to be worked out; the entry needs them.
    doc->ListsRenumberPending = 1;
    TGenerateTOC_Options options;
    options.PageNum = 0;
    Build(options);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(1u, lines.size());
    // Number and text are checked apart, which leaves open what stands between them.
    EXPECT_EQ(0u, lines[0].find("TOC 1: 1."));
    EXPECT_NE(std::string::npos, lines[0].find(" Tab and break")) << lines[0];
    EXPECT_EQ(lines[0].size() - 1, lines[0].rfind('k')) << "the note reference stays behind";
}

// The bookmark in paragraph 0 belongs to no table and cannot be reused, so the new table takes
// another name. Its numbering starts at _2, while repeated heading names start at _1.
TEST_F(TableOfContentsTest, ATakenTableBookmarkNameGetsANumber) {
    TField* mark = NewField(fkBookmark, 0);
    mark->Instruction = L"_Table_Of_Contents";
    Add("[" + H(mark) + "x]" + H(mark) + "{2}");
    Add("{2}");
    Heading("Alpha", 1);
    Build(TGenerateTOC_Options{}, 1, 0);
    const std::vector<std::string> names = BookmarkNames();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "_Table_Of_Contents_2"));
}

TEST_F(TableOfContentsTest, WithoutHeadingsNothingChanges) {
    // Static because the lambda captures nothing and can reach only such a variable. It is cleared
    // since its contents outlive a single run of the test.
    static std::vector<std::string> shown;
    shown.clear();
    TAskUserServices ask;
    ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
        shown.push_back(text);
        return int(mrOK);
    };
    // Replaces the message box for this scope, so the message is recorded and no dialog waits for
    // an answer.
    TSeamScope<TAskUserServices> asking(ask);
    Heading("Above the caret", 1);
    Add("Body{2}");
    const std::string before = State();
    TGenerateTOC_Options options;
    // The document has a heading, but it stands above the caret and does not count, so the
    // operation reports failure and leaves the state alone.
    Caret(1, 3);
    void* const items[] = {&options};
    EXPECT_FALSE(Run(eoTableOfContents, items));
    EXPECT_EQ(before, State());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(0u, shown[0].find("Velmoran found no paragraph associated with \"Heading\" styles"));
}

TEST_F(TableOfContentsTest, MissingStylesAreImportedOrMade) {
    TStyleList& all = doc->GetStyles();
    // Deletes from the end, so the positions still to be visited do not shift.
    for (int i = all.Count() - 1; i > 0; --i) all.DeleteStyle(i);  // Normal alone
    Add("Body{2}");
    RunUndoable([&] {
        TStyleList& base = doc->GetStyles();
        // base is read before the first EnsureStyle and not after it, because adding a style can
        // replace the list it refers to.
        EXPECT_LT(base.IndexOfId(bsIndex1), 0);
        EXPECT_GE(EnsureStyle(*doc, bsIndex1), 0);
        // The second call must find the style made by the first; the count below shows that there
        // is just one.
        EXPECT_GE(EnsureStyle(*doc, bsIndex1), 0);
        TGenerateTOC_Options options;
        options.Levels = 2;
        EnsureTocStyles(*doc, nullptr, nullptr, options, nullptr);
    });
    const TStyleList& styles = doc->GetStyles();
    EXPECT_EQ(1, [&] {
        int n = 0;
        for (int i = 0; i < styles.Count(); ++i) n += styles.GetStyle(i)->BuiltInId == bsIndex1;
        return n;
    }());
    ASSERT_GE(styles.IndexOfId(bsTocTitle), 0);
    ASSERT_GE(styles.IndexOfId(bsToc1 + 1), 0);
    // Levels is 2, so TOC 3 is not made.
    EXPECT_LT(styles.IndexOfId(bsToc1 + 2), 0);
    TParFormatRec two;
    styles.GetStyle(styles.IndexOfId(bsToc1 + 1))->GetEffectiveFormats(nullptr, &two, 0);
    EXPECT_EQ(240, two.LeftIndent);
}

TEST_F(TableOfContentsTest, AStyleSourceGivesItsTocStyles) {
    TDoc source(true);
    source.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    TStyleList& theirs = source.GetStyles();
    // Italic marks the source's TOC 1 and bold, below, the document's own TOC 2, so the checks can
    // tell where each style came from.
    theirs.GetStyle(theirs.IndexOfId(bsToc1))->CharFormat[cpItalic] = 1;
    TStyleList& ours = doc->GetStyles();
    ours.DeleteStyle(ours.IndexOfId(bsToc1));
    // The index is looked up again after the deletion, which may have moved the styles behind the
    // deleted one.
    ours.GetStyle(ours.IndexOfId(bsToc1 + 1))->CharFormat[cpBold] = 1;
    Add("Body{2}");
    TGenerateTOC_Options options;
    options.Levels = 2;
    RunUndoable([&] { EnsureTocStyles(*doc, &source, nullptr, options, nullptr); });
    const TStyleList& now = doc->GetStyles();  // a style-list change installs a new list
    EXPECT_EQ(1, now.GetStyle(now.IndexOfId(bsToc1))->CharFormat[cpItalic]) << "a missing style is imported";
    EXPECT_EQ(1, now.GetStyle(now.IndexOfId(bsToc1 + 1))->CharFormat[cpBold]) << "one the document has stays";
}

TEST_F(TableOfContentsTest, AStyleNumberedByLevelGivesWayToItsSibling) {
    TStyleList& styles = doc->GetStyles();
    for (int level : {1, 2}) {
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = "Part " + std::to_string(level);
        // Outline levels count from 0, so "Part 1" has level 0 and "Part 2" level 1.
        style->ParFormat.OutlineLevel = static_cast<int8_t>(level - 1);
        styles.AddStyle(style);
    }
    TParFormatRec format = DefaultParFormat;
    format.StyleIndex = static_cast<int16_t>(styles.IndexOfName("Part 1"));
    // Set to match the style, so the paragraphs start out with no level that differs from it.
    format.OutlineLevel = 0;
    Add("Intro{2}", stMain, format);
    Add("Plain{2}", stMain, format);
    RunUndoable([&] {
        SetOutlineLevel(*doc, 0, 0, 1);  // "Part 2" stands for level 1
        SetOutlineLevel(*doc, 1, 1, 2);  // no "Part 3": the level is the paragraph's own
    });
    // Level 1 belongs to "Part 2", found by the number in the name, and the paragraph changes
    // style. Level 2 would need "Part 3", so the other paragraph keeps "Part 1" and carries the
    // level itself.
    EXPECT_EQ("Part 2", doc->GetPar(0)->GetStyle()->Name);
    EXPECT_EQ("Part 1", doc->GetPar(1)->GetStyle()->Name);
    EXPECT_EQ(2, doc->GetPar(1)->Format.OutlineLevel);
}

TEST_F(TableOfContentsTest, OutlineLevelsFollowHeadingStylesOrTheParagraph) {
    Heading("Head", 1);
    Add("Body{2}");
    RunUndoable([&] {
        SetOutlineLevel(*doc, 0, 0, 2);  // a heading style gives way to Heading 3
        SetOutlineLevel(*doc, 1, 1, 4);  // a body paragraph takes the level itself
    });
    // Level 2, counted from 0, is Heading 3, hence bsHeading1 + 2.
    EXPECT_EQ(bsHeading1 + 2, doc->GetPar(0)->GetStyle()->BuiltInId);
    EXPECT_EQ(4, doc->GetPar(1)->Format.OutlineLevel);
    RunUndoable([&] {
        // Level 9 has no heading style to stand for it: the heading falls back to style 0, and
        // both paragraphs hold the level in their own format.
        SetOutlineLevel(*doc, 0, 1, 9);
    });
    EXPECT_EQ(0, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_EQ(9, doc->GetPar(0)->Format.OutlineLevel);
    EXPECT_EQ(9, doc->GetPar(1)->Format.OutlineLevel);
}

// Rows edited in across an old table of contents: building it again cuts no row. The row it ends in goes with
// it whole; a row it ends inside stays whole, and the old table's marks go with the rest of it.
TEST_F(TableOfContentsTest, RebuildingKeepsRowsAcrossTheOldTableWhole) {
    for (const bool endsInside : {false, true}) {
        SCOPED_TRACE(endsInside ? "ends inside a row" : "ends in a row");
        // Both rounds need a fresh document, so the fixture is taken down and set up again by
        // hand.
        TearDown();
        SetUp();
        TField* old = NewField(fkField, ftToc);
        old->Instruction = L"TOC \\o \"1-3\"";
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        auto* row = new TTableRow;
        doc->TableRows.Add(row);
        row->SetCellCount(2);
        row->Cells[0].RightX = 2000;
        row->Cells[1].RightX = 4000;
        // Paragraph 0 is the old entry, 1 and 2 are the cells, 3 is the row's end and 4 the
        // heading. The old table's end mark stands in paragraph 1 or in paragraph 3, depending on
        // the round.
        Add(WithMarks("[A old entry{2}", old));
        Add(WithMarks(endsInside ? "a]A{cell}" : "a{cell}", old), stMain, inTable);
        Add("b{cell}", stMain, inTable);
        Add(WithMarks(endsInside ? "" : "]A", old) + "{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
        Heading("Alpha", 1);
        ASSERT_EQ("", mixeddoc::BrokenStructure(*doc));
        TGenerateTOC_Options options;
        options.PageNum = 0;
        // The caret inside the old table makes this a rebuild. The heading comes after it and is
        // therefore still listed.
        EXPECT_EQ(1, Build(options, 0, 1));
        EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
        // When the old table reaches the row's end it covers both cells, and the row goes. When it
        // ends in the first cell, the second lies outside and the row stays.
        EXPECT_EQ(endsInside ? 1 : 0, doc->TableRows.Count());
        ASSERT_EQ(1u, Lines().size());
        EXPECT_EQ("TOC 1: Alpha", Lines()[0]);
    }
}

}  // namespace
