// The section commands through the dispatcher: column settings of a run of sections, break kinds, joining two
// sections, header/footer anchors and styles, note options and separators; each one undo step, undone and redone
// exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "document/sections/PageParams.h"
#include "document/sections/SectionApply.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/notes/NoteCommands.h"
#include "editing/sections/FieldPropsCommand.h"
#include "editing/sections/HeaderFooterCommands.h"
#include "editing/EditRoutines.h"
#include "document/fields/FieldIndex.h"
#include "editing/sections/SectionCommands.h"
#include "editing/undo/Operation.h"
#include "document/services/DocViewServices.h"
#include "editing/undo/UndoHistory.h"
#include "RandomCommandsSupport.h"

namespace {

// Drives section, header/footer, note and field-property commands on small documents and checks
// the sections, the paragraph texts and the number of undo steps. Build makes the sections, and a
// test then sets the values it needs directly on them before running a command. Commands go
// through Run with an array of pointers to their arguments, whose order differs from command to
// command; functions called directly are wrapped in RunUndoable. A false result from Run means
// that nothing had to change.
class SectionCommandsTest : public formattest::FormatFixture {
protected:
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }
    // Paragraphs "p0".."pN-1"; a section break ends each paragraph listed in breaks.
    void Build(int pars, const std::vector<int>& breaks) {
        for (int i = 0; i < pars; ++i) {
            const bool ends = std::find(breaks.begin(), breaks.end(), i) != breaks.end();
            if (!ends) {
                Add("p" + std::to_string(i) + "{2}");
                continue;
            }
            auto* section = new TSection(doc.get());
            section->SetDefaults();
            // The new section goes in before the last one, so the document's original section
            // stays last and holds the text after the final break. Build(4, {1}) gives Sections[0]
            // with p0 and p1 and Sections[1] with p2 and p3.
            doc->Sections.Insert(doc->Sections.Count() - 1, section);
            Add("p" + std::to_string(i) + "{sect:" + std::to_string(section->Handle()) + "}");
        }
        // The sections were inserted directly into the list, so the index is marked stale before
        // it is rebuilt.
        doc->SetStateFlag(sfSectionIndexStale, true);
        doc->RebuildSectionIndex();
    }
    // A request that leaves the break kind, the column count, the equal widths and the line
    // between columns as they are. Tests start from it and set only the fields they are about.
    TSectionFormatRec KeepAll() const {
        TSectionFormatRec r = kDefaultSectionFormat;
        r.BreakKind = kKeepBreakKind;
        r.ColumnCount = r.EqualWidths = r.LineBetween = kUndefined;
        return r;
    }
    bool Format(TDocRangeRec range, TSectionFormatRec request) {
        void* const items[] = {&range, &request};
        return Run(eoFormatSections, items);
    }
};

TEST_F(SectionCommandsTest, ChangingOnlyTheBreakKindKeepsEachSectionsColumns) {
    Build(4, {0, 1, 2});
    // With a break after each of paragraphs 0 to 2, section i holds just paragraph i. Different
    // column counts show whether a section keeps its own or takes a neighbour's.
    const int columns[] = {2, 3, 1, 4};
    for (int i = 0; i < 4; ++i) {
        Section(i)->Format.ColumnCount = columns[i];
        Section(i)->Format.EqualWidths = 1;
        Section(i)->Format.LineBetween = i % 2;
    }
    TSectionFormatRec request = KeepAll();
    request.BreakKind = sbOddPage;
    const int32_t steps = doc->UndoHistory().Count();
    // The range ends at character 0 of paragraph 2, and that is enough for section 2 to be
    // included.
    EXPECT_TRUE(Format(Range(0, 0, 2, 0), request));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count()) << "one undo step";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sbOddPage, Section(i)->Format.BreakKind) << i;
        EXPECT_EQ(columns[i], Section(i)->Format.ColumnCount) << i;
        EXPECT_EQ(i % 2, Section(i)->Format.LineBetween) << i;
    }
    EXPECT_EQ(sbNewPage, Section(3)->Format.BreakKind) << "a section after the range stays";
    EXPECT_FALSE(Format(Range(0, 0, 2, 0), request)) << "the same request again records nothing";
}

// In a request, EqualWidths can be 1 for equal, 0 for explicit widths, kUndefined to leave the
// section's setting, or -1 to let the command decide from the section's columns. When equal
// columns become explicit, their widths have to be computed and stored.
TEST_F(SectionCommandsTest, EqualWidthsAreDecidedOrWrittenOut) {
    struct Case {
        const char* name;
        int32_t columns, equal;          // the section's
        int32_t requestColumns, requestEqual;
        int32_t expectEqual;
        int32_t expectFirstWidth;        // 0: not checked
    };
    // Text width 9360; three equal columns with 720 between them are 2640 wide.
    const Case cases[] = {
        {"-1 on one column gives explicit widths", 1, 1, kUndefined, -1, 0, 9360},
        {"-1 on equal columns keeps them equal", 3, 1, kUndefined, -1, 1, 0},
        {"-1 on unequal columns keeps their widths", 2, 0, kUndefined, -1, 0, 4000},
        {"0 without a column count writes the equal widths out", 3, 1, kUndefined, 0, 0, 2640},
        {"undefined keeps the section's", 3, 1, kUndefined, kUndefined, 1, 0},
        {"a request with columns is taken", 1, 1, 3, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh document, since the previous one changed section 0.
        SetUp();
        Build(1, {});
        TSectionFormatRec& f = Section(0)->Format;
        f.ColumnCount = c.columns;
        f.EqualWidths = c.equal;
        f.Spacing = 720;
        // These stored widths are stale wherever the columns are equal. The 4000 may show up only
        // for the section with unequal columns; the others get 9360 for one column or (9360 - 2 *
        // 720) / 3 = 2640 for three.
        f.Columns[0] = {0, 4000, 360, 0, 0};
        f.Columns[1] = {0, 5000, 0, 0, 0};
        TSectionFormatRec request = KeepAll();
        request.ColumnCount = c.requestColumns;
        request.EqualWidths = c.requestEqual;
        if (c.requestColumns != kUndefined) request.Spacing = 720;
        // The result is not checked, because a case such as the undefined one asks for no change
        // at all.
        Format(Range(0, 0, 0, 0), request);
        EXPECT_EQ(c.expectEqual, Section(0)->Format.EqualWidths);
        EXPECT_EQ(c.requestColumns != kUndefined ? c.requestColumns : c.columns, Section(0)->Format.ColumnCount);
        if (c.expectFirstWidth) EXPECT_EQ(c.expectFirstWidth, Section(0)->Format.Columns[0].Width);
    }
}

TEST_F(SectionCommandsTest, ABreakKindChangeIsOneStepAndTheSameKindRecordsNothing) {
    Build(3, {0, 1});
    // The command takes a paragraph, not a section: paragraph 1 ends with the break of section 1,
    // so that section changes and section 0 does not.
    int32_t par = 1;
    uint8_t kind = sbNewPage;
    void* const same[] = {&par, &kind};
    EXPECT_FALSE(Run(eoChangeSectionBreak, same));
    uint8_t continuous = sbContinuous;
    void* const items[] = {&par, &continuous};
    EXPECT_TRUE(Run(eoChangeSectionBreak, items));
    EXPECT_EQ(sbContinuous, Section(1)->Format.BreakKind);
    EXPECT_EQ(sbNewPage, Section(0)->Format.BreakKind);
    int32_t noBreak = 2;
    void* const none[] = {&noBreak, &continuous};
    EXPECT_FALSE(Run(eoChangeSectionBreak, none)) << "the last paragraph ends no section break";
}

TEST_F(SectionCommandsTest, JoiningKeepsTheParagraphsAndTakesTheSecondSectionsFormat) {
    Build(4, {1});
    TSection* first = Section(0);
    TSection* second = Section(1);
    first->Format.ColumnCount = 3;
    first->PageParams.LeftMargin = 2000;
    second->Format.ColumnCount = 1;
    const int32_t pars = doc->GetParCount();
    const std::string text1 = Text(1), text2 = Text(2);
    // The section that survives comes first, then the one whose format it takes. Here the later
    // section object stays and gets the earlier one's 3 columns and left margin of 2000.
    void* const items[] = {second, first};
    EXPECT_TRUE(Run(eoAssignSectionFormat, items));
    ASSERT_EQ(1, doc->Sections.Count());
    EXPECT_EQ(second, Section(0)) << "the later section holds the joined text";
    EXPECT_EQ(3, second->Format.ColumnCount);
    EXPECT_EQ(2000, second->PageParams.LeftMargin);
    // The count stays the same because the break's paragraph remains and only its end character
    // changes.
    EXPECT_EQ(pars, doc->GetParCount());
    EXPECT_EQ("p1{2}", Text(1)) << "a paragraph end replaced the break";
    EXPECT_EQ(text2, Text(2));
}

// The later section had a header of its own; joined, it shows the earlier one's, and its own goes.
TEST_F(SectionCommandsTest, JoiningDropsTheHeaderNoSectionShowsAnyMore) {
    Build(3, {0});
    TField* earlier = NewField(fkHeaderFooter);
    TField* later = NewField(fkHeaderFooter);
    Add("[" + H(earlier) + "First{2}]" + H(earlier), stHeadersFooters);
    Add("[" + H(later) + "Second{2}]" + H(later), stHeadersFooters);
    // The headers are paragraphs 3 and 4, after the three of the main text. Once the joined
    // section points to the earlier header, no section refers to the later one, so its paragraph
    // is deleted and the story's count drops from 2 to 1.
    Section(0)->HeadersFooters[hfOddHeader] = earlier;
    Section(1)->HeadersFooters[hfOddHeader] = later;
    TSection* first = Section(0);
    TSection* second = Section(1);
    void* const items[] = {second, first};
    EXPECT_TRUE(Run(eoAssignSectionFormat, items));
    ASSERT_EQ(1, doc->Sections.Count());
    EXPECT_EQ(earlier, Section(0)->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(1, doc->StoryParCounts[stHeadersFooters]);
    EXPECT_EQ("[" + H(earlier) + "First{2}]" + H(earlier), Text(3));
    EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
}

TEST_F(SectionCommandsTest, SectionHeadersAreReplacedAsOneStep) {
    Build(2, {0});
    TField* header = NewField(fkHeaderFooter);
    Add("[" + H(header) + "Top{2}]" + H(header), stHeadersFooters);
    // The call takes a whole array of slots, of which only the odd header is filled. Section 0 is
    // checked as well, to show that the change stays within the one section.
    TField* anchors[kHeaderFooterSlots] = {};
    anchors[hfOddHeader] = header;
    RunUndoable([&] { SetSectionHeaders(*doc, Section(1), anchors); });
    EXPECT_EQ(header, Section(1)->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(nullptr, Section(0)->HeadersFooters[hfOddHeader]);
}

TEST_F(SectionCommandsTest, HeaderAndFooterStylesComeWithTheirTabStops) {
    Build(1, {});
    TStyleList& styles = doc->GetStyles();
    ASSERT_LT(styles.IndexOfId(bsHeader), 0);
    // Moving the margin away from its default shows that the tab stops are worked out from the
    // section: the right one at the full width of 9800 and the centred one at half of it, 4900.
    Section(0)->PageParams.LeftMargin = 1000;  // text width 12240 - 1000 - 1440 = 9800
    RunUndoable([&] { EnsureHeaderFooterStyles(*doc); });
    for (int32_t id : {bsHeader, bsFooter}) {
        const int index = doc->GetStyles().IndexOfId(id);
        ASSERT_GE(index, 0) << id;
        const TTabTable* tabs = TabManager().GetTable(doc->GetStyles().GetStyle(index)->ParFormat.TabTable);
        ASSERT_NE(nullptr, tabs);
        ASSERT_EQ(2, tabs->Count());
        const TTabStop centre = UnpackTabStop(tabs->IntAt(0)), right = UnpackTabStop(tabs->IntAt(1));
        EXPECT_EQ(4900, centre.position);
        EXPECT_EQ(tkCenter, centre.kind);
        EXPECT_EQ(9800, right.position);
        EXPECT_EQ(tkRight, right.kind);
        EXPECT_EQ(0, right.leader);
    }
    // A document that has them is left as it is.
    const int32_t steps = doc->UndoHistory().Count();
    const std::string before = State();
    // The operation is opened by hand so that its record count can be read after the call. It
    // holds no records and does not enter the undo history, and the test deletes it itself.
    auto* op = new TOperation(doc.get(), 0);
    doc->BeginOperation(op);
    EnsureHeaderFooterStyles(*doc);
    doc->EndOperation();
    EXPECT_EQ(0, op->Count()) << "nothing recorded";
    delete op;
    EXPECT_EQ(before, State());
    EXPECT_EQ(steps, doc->UndoHistory().Count());
}

TEST_F(SectionCommandsTest, NoteSeparatorIsOneStep) {
    Build(1, {});
    uint8_t value = 2;
    void* const items[] = {&value};
    EXPECT_TRUE(Run(eoNoteSeparator, items));
    EXPECT_EQ(2, doc->NoteSeparators);
    // The value is already 2, so the second run has nothing to change.
    EXPECT_FALSE(Run(eoNoteSeparator, items));
}

// The section-format command hands its note settings to the note-options step, recorded.
TEST_F(SectionCommandsTest, TheSectionFormatCommandAppliesNoteOptionsThroughTheNoteStep) {
    Build(2, {0});
    // Index 0 is for footnotes and index 1 for endnotes, in the options and in the formats alike.
    TNoteOptionsRec options[2] = {Section(0)->FootnoteOptions, Section(0)->EndnoteOptions};
    options[0].NumberFormat = 4;
    options[1].StartNumber = 7;
    TCharFormatRec formats[2] = {Only(cpVertPos, 1), Only(cpVertPos, 1)};
    RunUndoable([&] {
        // No range is passed, as the target is the whole document; both sections have to take the
        // options.
        EXPECT_TRUE(doc->ApplySectionFormat(atWholeDocument, nullptr, sfkNoteOptions, options, 0, formats));
    });
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(4, Section(i)->FootnoteOptions.NumberFormat) << i;
        EXPECT_EQ(7, Section(i)->EndnoteOptions.StartNumber) << i;
    }
    EXPECT_EQ(1, doc->EndnoteRefFormat[cpVertPos]);
}

TEST_F(SectionCommandsTest, NoteOptionsWithoutAMarkFormatChangeTouchNoMark) {
    TField* ref = NewField(fkNoteReference);
    TField* body = NewField(fkNoteBody);
    TField* number = NewField(fkNoteNumber);
    // The reference in the text and the note body point to each other, which is how a new mark
    // format can reach both the reference and the number inside the note.
    ref->Partner = body;
    body->Partner = ref;
    Add("a[" + H(ref) + "{16}]" + H(ref) + "b{2}");
    Add("[" + H(body) + "[" + H(number) + "{16}]" + H(number) + " note{2}]" + H(body), stFootnotes);
    doc->FootnoteRefFormat = Only(cpVertPos, 1);
    TNoteOptionsRec options[2] = {Section(0)->FootnoteOptions, Section(0)->EndnoteOptions};
    options[0].StartNumber = 5;
    // These formats equal the document's own, and that is why the first pass leaves both
    // paragraphs untouched while the new start number still arrives. The second pass changes one
    // of them, and the marks are rewritten.
    TCharFormatRec formats[2] = {doc->FootnoteRefFormat, doc->EndnoteRefFormat};
    const std::string refPar = Text(0), notePar = Text(1);
    TPooledFragment ranges;
    *ranges->GetRange(0) = Range(0, 0, 0, 0);
    RunUndoable([&] { FormatNotes(*doc, *ranges, options[0], formats, options[1]); });
    EXPECT_EQ(5, Section(0)->FootnoteOptions.StartNumber);
    EXPECT_EQ(refPar, Text(0));
    EXPECT_EQ(notePar, Text(1));

    // A new mark format restyles the reference and the number, and drops what the old one set.
    formats[0] = Only(cpBold, 1);
    RunUndoable([&] { FormatNotes(*doc, *ranges, options[0], formats, options[1]); });
    // Bold is switched on right before the {16} and off again behind the closing mark, so the text
    // that follows keeps its look.
    EXPECT_EQ("a[" + H(ref) + "<2=1>{16}]" + H(ref) + "<2=0>b{2}", Text(0));
    EXPECT_EQ("[" + H(body) + "[" + H(number) + "<2=1>{16}]" + H(number) + "<2=0> note{2}]" + H(body), Text(1));
    EXPECT_EQ(1, doc->FootnoteRefFormat[cpBold]);
}

// The registered routine is a plain function without access to the fixture, so it leaves its
// findings in these two variables.
int gUpdates = 0;
bool gUpdatedPage = false;
// Stands in for the field update and only notes that it was called. The flag is overwritten by
// each call, so it tells about the last one.
intptr_t CountUpdates(TDoc&, const TOperationArgs& args) {
    ++gUpdates;
    gUpdatedPage = args.Ref<const TFieldTypeSet>(2)->Has(ftPageNumber);
    return 0;
}

TEST_F(SectionCommandsTest, FieldPropertiesGiveTheKeywordAndTheTextAndUpdate) {
    TField* plain = NewField(fkField, ftCurrentDate);
    TField* styled = NewField(fkField, ftCurrentDate);
    plain->Instruction = styled->Instruction = L"DATE";
    Add("[" + H(plain) + "jan]" + H(plain) + " [" + H(styled) + "feb]" + H(styled) + "{2}");
    // Registering a routine returns the one it replaces. The registration is not tied to this
    // document, so the previous routine has to be put back after the command.
    const TEditRoutine previous = RegisterEditRoutine(eoUpdateFields, CountUpdates);
    gUpdates = 0;
    TList fields;
    fields.Add(plain);
    fields.Add(styled);
    // The texts belong to the fields by position. The keyword comes from the new type: an empty
    // text gives "PAGE" alone, and "\* Arabic" is joined to it with a space.
    std::vector<std::wstring> texts{L"", L"\\* Arabic"};
    uint8_t type = ftPageNumber;
    void* const items[] = {&fields, &type, &texts};
    const int32_t steps = doc->UndoHistory().Count();
    EXPECT_TRUE(Run(eoFieldProperties, items));
    RegisterEditRoutine(eoUpdateFields, previous);
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    EXPECT_EQ(L"PAGE", plain->Instruction);
    EXPECT_EQ(L"PAGE \\* Arabic", styled->Instruction);
    EXPECT_EQ(ftPageNumber, plain->Type);
    EXPECT_EQ(ftPageNumber, styled->Type);
    EXPECT_EQ(2, gUpdates) << "each field's range updated once";
    EXPECT_TRUE(gUpdatedPage);
}

TSection* gPageSection = nullptr;
// Gives the same section for whatever page is asked, so a test chooses the section by setting
// gPageSection and needs no real layout.
TSection* SectionOfPage(TDoc&, int32_t) {
    return gPageSection;
}

// The second section's header is inherited from the first: unlinking gives it a copy, linking again deletes the
// copy and edits the first section's header.
TEST_F(SectionCommandsTest, SameAsPreviousCopiesAndDeletesTheHeader) {
    Build(2, {0});
    TField* header = NewField(fkHeaderFooter);
    Add("[" + H(header) + "Top <2=1>line{2}]" + H(header), stHeadersFooters);
    Section(0)->HeadersFooters[hfOddHeader] = header;
    // Only the page's section matters to this test, so that one answer is replaced in the
    // otherwise ready-made services. The services installed before are put back at the end.
    TModelLayoutServices services = Answers<TModelLayoutServices>();
    services.sectionOfPage = SectionOfPage;
    const TModelLayoutServices previous = Install<TModelLayoutServices>(services);
    gPageSection = Section(1);
    doc->EditedHeaderFooter = header;
    doc->EditedHeaderFooterPage = 1;

    // The edited header or footer is view state, which undo does not bring back: checked before undoing.
    const auto toggle = [&](TField* editedAfterRedo) {
        // Runs the command once, checks that it made one undo step, then undoes and redoes it
        // against the two states. It returns false if nothing was recorded and ends in the state
        // after the command, so calls can follow each other.
        const std::string before = State();
        const int32_t steps = doc->UndoHistory().Count();
        void* const none[] = {nullptr};
        doc->ExecuteOperation(eoSameAsPrevious, MakeOperationArgs(none));
        const std::string after = State();
        // This has to return before the undo below, which would otherwise take back the step of an
        // earlier call.
        if (doc->UndoHistory().Count() == steps) return false;
        EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
        TField* edited = doc->EditedHeaderFooter;
        TDocRangeRec range;
        EXPECT_TRUE(doc->GetFieldRange(edited, range));
        EXPECT_EQ(range.StartPos.ParIndex, doc->CaretPos.ParIndex) << "the caret at the start of the edited one";
        EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
        doc->Undo(true);
        EXPECT_EQ(before, State()) << "undo";
        doc->Redo();
        EXPECT_EQ(after, State()) << "redo";
        // The field being edited is set again by hand, so that the next call starts from the
        // header the command had chosen.
        doc->EditedHeaderFooter = editedAfterRedo ? editedAfterRedo : edited;
        return true;
    };
    EXPECT_TRUE(toggle(nullptr));
    // The empty slot of section 1 meant that it showed section 0's header. Unlinking fills the
    // slot with a field of its own, which also becomes the edited one.
    TField* own = Section(1)->HeadersFooters[hfOddHeader];
    ASSERT_NE(nullptr, own);
    EXPECT_NE(header, own);
    EXPECT_EQ(own, doc->EditedHeaderFooter);
    ASSERT_EQ(2, doc->StoryParCounts[stHeadersFooters]);
    // The main text is paragraphs 0 and 1, so the header story starts at 2. The copy stands before
    // the original and has the same text and formatting inside its own marks.
    EXPECT_EQ("[" + H(own) + "Top <2=1>line{2}]" + H(own), Text(2));
    EXPECT_EQ("[" + H(header) + "Top <2=1>line{2}]" + H(header), Text(3));

    EXPECT_TRUE(toggle(nullptr));
    // Linked again, the slot is empty, the copy's paragraph is gone, and editing moves to the
    // header that section 1 now shows.
    EXPECT_EQ(nullptr, Section(1)->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(header, doc->EditedHeaderFooter);
    EXPECT_EQ(1, doc->StoryParCounts[stHeadersFooters]);

    // The first section has no previous one to show: its own header stays.
    gPageSection = Section(0);
    EXPECT_FALSE(toggle(nullptr));
    Install<TModelLayoutServices>(previous);
}

}  // namespace
