// The document object: creation and destruction, stories, state flags, changes in progress, naming, tables.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "DocTestSupport.h"
#include "InvariantTestSupport.h"
#include "bench/DocumentBuilder.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/NoticeLog.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"

using doctest::Append;
using doctest::BrokenDocumentInvariants;
using doctest::Dump;

namespace {

// Checks a TDoc from construction to destruction: paragraph indexes and story counts, state flags
// and their stack, the shared change count, naming, and table lookup. A test builds a document
// with NewDoc, DocWithStories or TableFixture, acts on it, and reads back its fields and getters.
// After many edits the invariant checkers run too, where an empty string or a null pointer means
// that nothing is broken. The change count, the serial counter, the shell services and the options
// outlive a single document, so tests compare with a value read beforehand or put back what they
// replaced.
std::unique_ptr<TDoc> NewDoc() {
    return std::make_unique<TDoc>(true);
}

// A document whose stories hold 10, 2, 0 and 4 paragraphs.
std::unique_ptr<TDoc> DocWithStories() {
    auto doc = NewDoc();
    // With the paragraph a new document already has, the stories hold 10, 2, 0 and 4 paragraphs.
    // They therefore start at indexes 0, 10, 12 and 12, and the document has 16 in all. Many
    // expected numbers below depend on this layout.
    const int counts[kStoryCount] = {9, 2, 0, 4};  // the main story already has one
    for (int story = 0; story < kStoryCount; ++story)
        for (int i = 0; i < counts[story]; ++i) doc->AppendPar(new TPar(doc.get()), static_cast<TStory>(story));
    return doc;
}

// Replaces the shell's services for a test and puts the old ones back.
class ShellFixture : public testing::Test {
protected:
    // The installed services are copied before the test body installs its own. TearDown also runs
    // after a fatal assertion, so a failing test does not leave its services to the next one.
    void SetUp() override { old_ = Answers<TDocShellServices>(); }
    void TearDown() override { Install<TDocShellServices>(old_); }

    TDocShellServices old_;
    TOptionsScope options_;
};

}  // namespace

TEST(Doc, ANewDocument) {
    // The serial counter runs on across documents, so the test uses its value at this point and
    // not an absolute number.
    const int32_t before = DocCounter();
    auto doc = NewDoc();
    EXPECT_EQ(doc->GetParCount(), 1);
    EXPECT_EQ(doc->StoryParCounts[stMain], 1);
    EXPECT_EQ(doc->Sections.Count(), 1);
    EXPECT_EQ(doc->zoom, 100);
    EXPECT_EQ(doc->DefaultTab, 720);
    EXPECT_EQ(doc->GetStoryOfPar(0), stMain);
    EXPECT_EQ(doc->GetPar(0)->GetCharCount(), 0);  // empty until set up or read
    EXPECT_EQ(doc->GetPar(0)->Doc, doc.get());
    EXPECT_EQ(doc->SerialNumber, before + 1);
    EXPECT_TRUE(doc->GetStateFlag(sfHeadless));
    EXPECT_FALSE(doc->GetStateFlag(sfConstructing));
    EXPECT_TRUE(doc->GetStateFlag(sfSectionIndexStale));
    EXPECT_EQ(doc->FootnoteRefFormat[cpVertPos], 1);
    EXPECT_EQ(doc->FootnoteRefFormat[cpBold], kUndefined);
    EXPECT_EQ(doc->DocDefaultCharFormat[cpSize], DefaultCharFormat[cpSize]);
    EXPECT_TRUE(IsFragmentEmpty(doc->Selection));
    EXPECT_EQ(doc->GetFlagStackCapacity(), 32);
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    // The first document is still alive here; the second one takes the next number.
    auto second = NewDoc();
    EXPECT_EQ(second->SerialNumber, before + 2);
}

TEST(Doc, TheBenchmarksProseDocumentIsCanonicalAfterNormalising) {
    auto doc = NewDoc();
    docbench::BuildProse(*doc, {200, 40, 7});
    ASSERT_EQ(doc->GetParCount(), 200);
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    int bold = 0;
    for (int32_t i = 0; i < doc->GetParCount(); ++i) {
        TPar* par = doc->GetPar(i);
        // The last character must be the paragraph mark, special character 2, before the content
        // is normalised.
        ASSERT_EQ(par->GetCharClass(par->GetCharCount() - 1), 2);
        const int32_t before = par->Content.Length();
        par->NormalizeContent();
        EXPECT_LE(par->Content.Length(), before - 7);  // the size record restating the default went
        // EXPECT_STREQ against nullptr passes only for a null pointer; an empty message would
        // fail.
        EXPECT_STREQ(BrokenParInvariant(*par), nullptr) << i;
        TCharFormatRec f;
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            par->GetFormatOfChar(c, f);
            // The total is taken after normalising. A result of 0 would mean that the bold text
            // was lost on the way, or that there was none to test with.
            bold += f[cpBold];
        }
    }
    EXPECT_GT(bold, 0);
}

TEST(Doc, StoryArithmetic) {
    auto doc = DocWithStories();
    ASSERT_EQ(doc->GetParCount(), 16);
    struct Case {
        int32_t par;
        TStory story;
    };
    // The cases sit on both edges of each story that has paragraphs, for example 9 and 10 where
    // the main text meets the footnotes. Index 99 is past the end and counts as part of the last
    // story.
    const Case cases[] = {{0, stMain}, {9, stMain}, {10, stFootnotes}, {11, stFootnotes}, {12, stHeadersFooters},
                          {15, stHeadersFooters}, {99, stHeadersFooters}};
    for (const Case& c : cases) EXPECT_EQ(doc->GetStoryOfPar(c.par), c.story) << c.par;
    EXPECT_EQ(doc->GetStoryFirstPar(stFootnotes), 10);
    EXPECT_EQ(doc->GetStoryFirstPar(stHeadersFooters), 12);
    // The empty endnotes story starts at 12, so its last paragraph is 12 + 0 - 1 = 11. A loop from
    // first to last then runs zero times.
    EXPECT_EQ(doc->GetStoryLastPar(stEndnotes), 11);  // empty: ends before it starts
    EXPECT_EQ(doc->GetStoryLastPar(stMain), 9);
    for (int32_t i = 0; i < doc->GetParCount(); ++i) ASSERT_EQ(doc->GetPar(i)->Index, i);
}

TEST(Doc, ParagraphsKeepTheStoryCountsAndIndexes) {
    auto doc = DocWithStories();
    TPar* note = new TPar(doc.get());
    // Index 10 belongs to the footnotes, which cover 10 and 11. The requested story wins over the
    // requested index, so the paragraph lands at 12, where the empty endnotes story begins.
    doc->InsertPar(10, note, stEndnotes);  // inside the footnotes: brought to the endnotes story
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    EXPECT_EQ(note->Index, 12);
    EXPECT_EQ(doc->StoryParCounts[stEndnotes], 1);
    EXPECT_EQ(doc->GetStoryOfPar(12), stEndnotes);
    TPar* main = new TPar(doc.get());
    // An insertion in an earlier story moves all later paragraphs up by one, so the endnote goes
    // from 12 to 13 although its own story is unchanged.
    doc->InsertPar(3, main, stMain);
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    EXPECT_EQ(main->Index, 3);
    EXPECT_EQ(doc->StoryParCounts[stMain], 11);
    EXPECT_EQ(note->Index, 13);
    // RemovePar hands the paragraph back to the caller, who must free it. The unique_ptr takes it
    // over before any check can fail.
    std::unique_ptr<TPar> removed(doc->RemovePar(3));
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    EXPECT_EQ(removed.get(), main);
    EXPECT_EQ(doc->StoryParCounts[stMain], 10);
    EXPECT_EQ(note->Index, 12);
    // At this point the stories hold 10, 2, 1 and 4 paragraphs, 17 together.
    int32_t total = 0;
    for (int32_t count : doc->StoryParCounts) total += count;
    EXPECT_EQ(total, doc->GetParCount());
}

TEST(Doc, InactiveLayer) {
    auto doc = DocWithStories();
    EXPECT_FALSE(doc->IsParInInactiveLayer(0));
    // Paragraph 13 lies in the headers and footers, indexes 12 to 15, which are inactive while the
    // main text is being edited.
    EXPECT_TRUE(doc->IsParInInactiveLayer(13));
    TField header;
    doc->EditedHeaderFooter = &header;  // editing a header in place: the main text is inactive
    EXPECT_TRUE(doc->IsParInInactiveLayer(0));
    EXPECT_FALSE(doc->IsParInInactiveLayer(13));
    // Print preview makes the main text active again even though a header is still set as the
    // edited one.
    doc->PrintPreview = 1;
    EXPECT_FALSE(doc->IsParInInactiveLayer(0));
    doc->PrintPreview = 0;
    {
        // The scope sets the flag only until the closing brace. The check after the block shows
        // that the inactive layer is back.
        TStateFlagScope noLayer(*doc, sfNoInactiveLayer, true);
        EXPECT_FALSE(doc->IsParInInactiveLayer(0));
    }
    EXPECT_TRUE(doc->IsParInInactiveLayer(0));
    // The field was declared after the document and is destroyed before it, so the pointer is
    // cleared while the field still exists.
    doc->EditedHeaderFooter = nullptr;
}

// Each invariant of the document object broken through its public fields is reported; put back, the document is
// sound again. (The flag stack's fields are private and only its own operations change them.)
TEST(Doc, TheInvariantCheckReportsWhatIsBroken) {
    auto doc = DocWithStories();
    ASSERT_STREQ(BrokenDocInvariant(*doc), nullptr);
    // Raising one count makes the sum 17 while the document still has 16 paragraphs. Each fault is
    // undone before the next one is made, so each message has a single cause.
    ++doc->StoryParCounts[stEndnotes];
    EXPECT_STREQ(BrokenDocInvariant(*doc), "TDoc: the sum of StoryParCounts == Pars.Count()");
    --doc->StoryParCounts[stEndnotes];
    doc->SetStateFlag(sfNoRepaint, true);
    doc->StateFlags[sfNoRepaint] = 2;
    EXPECT_STREQ(BrokenDocInvariant(*doc), "TDoc: StateFlags each 0 or 1");
    doc->StateFlags[sfNoRepaint] = 0;
    // The paragraph at position 4 now claims index 5, the same as its neighbour.
    doc->GetPar(4)->Index = 5;
    EXPECT_STREQ(BrokenDocInvariant(*doc), "TDoc: every paragraph of Pars names this document and its own index");
    doc->GetPar(4)->Index = 4;
    // The range starts in paragraph 3 and ends in paragraph 2, and a range may not run backwards.
    doc->Selection->Add(TDocRangeRec{{3, 0, 0, 0}, {2, 0, 0, 0}});
    EXPECT_STREQ(BrokenDocInvariant(*doc), "TDoc: its range lists keep their invariants");
    doc->Selection->Clear();
    EXPECT_STREQ(BrokenDocInvariant(*doc), nullptr);
    // The paragraphs' own invariants come with the paragraph's index.
    Append(*doc->GetPar(2), "ab");
    // The text was added without a closing {2}, so paragraph 2 has characters but no end. The
    // other paragraphs are empty, which is allowed. This wider check puts the paragraph's index in
    // front of the message.
    EXPECT_EQ(BrokenDocumentInvariants(*doc),
              "paragraph 2: TPar: the last character ends the paragraph (mark, section break, cell end or row end)");
}

TEST(DocState, PushingAFlagThatIsSetLeavesItSet) {
    auto doc = NewDoc();
    doc->SetStateFlag(sfNoCaretScroll, true);
    // A push saves the flag's present value and then sets the new one. The pop restores the saved
    // value, here on, and does not simply switch the flag off.
    doc->PushStateFlagOn(sfNoCaretScroll);
    doc->PopStateFlag();
    EXPECT_TRUE(doc->GetStateFlag(sfNoCaretScroll));
    doc->PushStateFlagOff(sfNoCaretScroll);
    EXPECT_FALSE(doc->GetStateFlag(sfNoCaretScroll));
    doc->PushStateFlagOn(sfNoRepaint);
    // The stack holds the caret flag saved as on and the repaint flag saved as off. Popping two
    // restores both to those values.
    doc->PopStateFlags(2);
    EXPECT_TRUE(doc->GetStateFlag(sfNoCaretScroll));
    EXPECT_FALSE(doc->GetStateFlag(sfNoRepaint));
    // Popping an empty stack changes nothing.
    doc->PopStateFlag();
    EXPECT_TRUE(doc->GetStateFlag(sfNoCaretScroll));
    EXPECT_EQ(doc->GetFlagStackUsed(), 0);
}

TEST(DocState, TheFlagStackDoublesWhenFull) {
    auto doc = NewDoc();
    // Each push takes two places on the stack, so 16 pushes fill the initial capacity of 32
    // exactly without making it grow.
    for (int i = 0; i < 16; ++i) doc->PushStateFlagOn(static_cast<uint8_t>(200 + i));
    EXPECT_EQ(doc->GetFlagStackCapacity(), 32);
    EXPECT_EQ(doc->GetFlagStackUsed(), 32);
    // The seventeenth push finds the stack full and doubles it from 32 to 64. The entries already
    // saved must survive the move, which the pops below confirm.
    doc->PushStateFlagOn(250);
    EXPECT_EQ(doc->GetFlagStackCapacity(), 64);
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    doc->PopStateFlags(17);
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    // The loop also covers the flags between 216 and 249 that were never pushed, so a value
    // restored to the wrong flag would show up.
    for (int i = 200; i <= 250; ++i) EXPECT_FALSE(doc->GetStateFlag(static_cast<uint8_t>(i)));
}

TEST(DocState, ScopesRestoreOnEveryExitPath) {
    auto doc = NewDoc();
    const int changes = ChangeCount();
    try {
        // The two scopes are undone in reverse order when the exception leaves the block: first
        // the flag, then the change. No EndChange or PopStateFlag is called by hand.
        TDocChangeScope change(*doc);
        TStateFlagScope noRepaint(*doc, sfNoRepaint, true);
        EXPECT_EQ(ChangeCount(), changes + 1);
        EXPECT_EQ(ChangingDoc(), doc.get());
        EXPECT_TRUE(doc->GetStateFlag(sfNoRepaint));
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ChangeCount(), changes);
    EXPECT_FALSE(doc->GetStateFlag(sfNoRepaint));
    EXPECT_EQ(doc->GetFlagStackUsed(), 0);
}

TEST(DocState, ChangesInProgress) {
    // The count belongs to no single document and may already be above 0, so the checks are
    // relative to its value here.
    const int changes = ChangeCount();
    auto doc = NewDoc();
    doc->BeginChange();
    doc->BeginChange();
    EXPECT_EQ(ChangeCount(), changes + 2);
    doc->EndChange();
    doc->EndChange();
    EXPECT_EQ(ChangeCount(), changes);
    // The unmatched call is tried only when no change was open at the start. Otherwise it would
    // close a change that belongs to someone else.
    if (changes == 0) {
        doc->EndChange();  // unmatched: the count stays at 0
        EXPECT_EQ(ChangeCount(), 0);
    }
    // A destroyed document is no longer the changing one.
    doc->BeginChange();
    doc.reset();
    EXPECT_EQ(ChangingDoc(), nullptr);
    // Destroying the document cleared ChangingDoc but left the count one too high. Since the count
    // is shared, another document can bring it down again.
    auto other = NewDoc();
    other->EndChange();  // the count back where it was
    EXPECT_EQ(ChangeCount(), changes);
}

namespace {
// The service lambdas capture nothing, so what they look up has to live at file scope. The test
// fills and clears this set itself.
std::set<std::string> gOpenPaths;
// Not owned. It points to the running test's own document and is set back to null before that
// document goes.
TDoc* gAnyOpenDoc = nullptr;
}  // namespace

TEST_F(ShellFixture, ModifiedMarkAndSaving) {
    TNoticeLog notices;
    TDocShellServices s;
    s.isInTemplatesFolder = [](const std::string& path) { return path.find("\\Templates\\") != std::string::npos; };
    Install<TDocShellServices>(s);
    auto doc = NewDoc();
    EXPECT_FALSE(doc->NeedsSaving());
    doc->SetModified(true);
    // The second call repeats the same value and must send no notice, so the log stays at 1.
    doc->SetModified(true);
    EXPECT_EQ(notices.modified, 1);  // only a change is told
    EXPECT_TRUE(doc->NeedsSaving());
    doc->SetModified(false);
    EXPECT_EQ(notices.modified, 2);
    doc->FileName = "C:\\Users\\me\\Templates\\Letter.rtf";
    EXPECT_TRUE(doc->IsTemplate());
    // The path still lies in the templates folder, but the flag alone is enough to make the
    // document need saving and no longer count as a template.
    doc->SetStateFlag(sfNeverSaved, true);
    EXPECT_TRUE(doc->NeedsSaving());
    EXPECT_FALSE(doc->IsTemplate());
}

TEST_F(ShellFixture, NewDocumentNamesSkipOpenDocumentsAndWrap) {
    TDocShellServices s;
    // Any document stands for the open one: only whether one is found counts.
    s.findOpenDoc = [](const std::string& path) { return gOpenPaths.count(path) > 0 ? gAnyOpenDoc : nullptr; };
    Install<TDocShellServices>(s);
    const std::string folder = GetDocumentFolder();
    auto doc = NewDoc();
    gAnyOpenDoc = doc.get();
    std::string name;
    // The counter gives the number in the name, padded to two digits, and then moves on to the
    // next number: 7 gives Doc07 and leaves 8.
    Options().newDocCounter = 7;
    doc->MakeNewDocumentName(name);
    EXPECT_EQ(name, folder + "Doc07.rtf");
    EXPECT_EQ(Options().newDocCounter, 8);
    // Number 99 is taken by an open document, so the search wraps to 1, which is free, and the
    // counter ends at 2.
    gOpenPaths = {folder + "Doc99.rtf"};
    Options().newDocCounter = 99;
    doc->MakeNewDocumentName(name);
    EXPECT_EQ(name, folder + "Doc01.rtf");
    EXPECT_EQ(Options().newDocCounter, 2);
    // The format decides the extension, while the numbering goes on from the same counter.
    doc->FormatId = ffPlainText;
    doc->MakeNewDocumentName(name);
    EXPECT_EQ(name, folder + "Doc02.txt");
    // With every counter number taken, the tries go on with their own numbers.
    gOpenPaths.clear();
    // Takes Doc01.txt to Doc99.txt, with the same two-digit padding as the real names. The next
    // try after these is 100.
    for (int i = 1; i < 100; ++i) gOpenPaths.insert(folder + (i < 10 ? "Doc0" : "Doc") + std::to_string(i) + ".txt");
    doc->MakeNewDocumentName(name);
    EXPECT_EQ(name, folder + "Doc100.txt");
    gOpenPaths.clear();
    Options().newDocCounter = 5000;  // a counter from damaged settings starts again at 1
    doc->MakeNewDocumentName(name);
    EXPECT_EQ(name, folder + "Doc01.txt");
    gAnyOpenDoc = nullptr;
}

TEST(DocNaming, CleanTitleText) {
    struct Case {
        const char* in;
        bool forTitle;
        const char* out;
    };
    // With forTitle false, the colon, slash and question mark become spaces and the ends are
    // trimmed. Inner runs are not shortened, so ": " leaves two spaces. With forTitle true those
    // characters stay, but a tab still becomes a space and trailing line ends go.
    const Case cases[] = {
        {"  Why not: a/b?  ", false, "Why not  a b"},
        {"  Why not: a/b?  ", true, "Why not: a/b?"},
        {"Tab\there\r\n", true, "Tab here"},
        {"\x93quoted\x94", false, "quoted"},
        {"   ", false, ""},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        CleanTitleText(text, c.forTitle);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(DocNaming, TitleFromTheFirstSentence) {
    struct Case {
        const char* sentence;
        bool forTitle;
        const char* out;
    };
    // Closing punctuation is dropped for both uses. Only a file name gets the extension and loses
    // characters such as the colon and slash. When nothing is left, as with "?!." or blanks, the
    // given default name is returned whole.
    const Case cases[] = {
        {"Where are we going?", true, "Where are we going"},
        {"Where are we going?", false, "Where are we going.rtf"},
        {"Notes: 3/4 of the plan...", false, "Notes  3 4 of the plan.rtf"},
        {"Notes: 3/4 of the plan...", true, "Notes: 3/4 of the plan"},
        {"?!.", false, "Doc01.rtf"},
        {"  \t", false, "Doc01.rtf"},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleFromSentence(c.sentence, "Doc01.rtf", c.forTitle), c.out) << c.sentence;
    // A file name keeps at most 100 characters before its extension, trimmed again after the cut.
    const std::string longName = TitleFromSentence(std::string(99, 'x') + " tail", "Doc01.rtf", false);
    // Cutting at 100 characters keeps the 99 letters and the space after them. The second trim
    // removes that space, so 99 letters remain.
    EXPECT_EQ(longName, std::string(99, 'x') + ".rtf");
}

TEST(DocNaming, IndexEntriesCompareSegmentBySegment) {
    struct Case {
        const wchar_t *a, *b;
        int sign;
    };
    const Case cases[] = {
        {L"apple", L"Banana", -1},
        {L"fruit:apple", L"fruit:banana", -1},
        {L"fruit:pear", L"Fruit:apple", -1},  // equal ignoring case: the case decides, before the next segment
        {L"fruit", L"fruit:apple", -1},
        {L"fruit:apple", L"fruit:apple", 0},
        {L"", L"", 0},
    };
    for (const Case& c : cases) {
        const int r = CompareIndexEntryTexts(c.a, c.b);
        // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1
        // before the comparison.
        EXPECT_EQ(r < 0 ? -1 : r > 0 ? 1 : 0, c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(ShellFixture, SettingUpANewDocument) {
    // Static because the lambda captures nothing. It is reset on the next line, since a static
    // keeps its value when the test is repeated in one process.
    static bool finished;
    finished = false;
    TDocShellServices s;
    s.finishNewDocument = [](TDoc& doc) { finished = doc.GetStateFlag(sfNoView); };
    Install<TDocShellServices>(s);
    Options().userName = L"Ada";
    auto doc = NewDoc();
    doc->SetUpNewDocument();
    // The empty first paragraph received a record of property 1 with value 20 and the paragraph
    // mark. Records are not characters, so the character count is 1.
    EXPECT_EQ(Dump(*doc->GetPar(0)), "<1=20>{2}");
    EXPECT_EQ(doc->GetPar(0)->GetCharCount(), 1);
    EXPECT_EQ(doc->DocProps.Author, L"Ada");
    EXPECT_EQ(doc->DocProps.Auto.LastSavedBy, L"Ada");
    EXPECT_GT(doc->DocProps.Auto.Created, 0);
    EXPECT_TRUE(finished);  // the rest of the set-up ran with the view off
    EXPECT_TRUE(doc->GetStateFlag(sfNeverSaved));
    EXPECT_TRUE(doc->NeedsSaving());
    EXPECT_FALSE(doc->GetStateFlag(sfNoView));
    EXPECT_FALSE(doc->GetStateFlag(sfNoCaretScroll));
    Options().userName.clear();
}

TEST(Doc, DestructionClosesAndDeletesAHeldFile) {
    char folder[MAX_PATH], path[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    // With 0 as the unique number, GetTempFileNameA also creates the file, which is why
    // OPEN_EXISTING finds it below.
    ASSERT_NE(GetTempFileNameA(folder, "vdt", 0, path), 0u);
    // Share mode 0 keeps the file from being deleted while this handle is open. The file can be
    // gone at the end only if the document closed the handle first.
    HANDLE h = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    auto doc = NewDoc();
    doc->HeldFileName = path;
    doc->HeldFileHandle = h;
    doc->SetStateFlag(sfHoldsFile, true);
    doc.reset();
    EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
}

TEST(Doc, DestructionFreesWhatTheDocumentOwns) {
    const int live = LiveHandleCount();
    auto doc = NewDoc();
    doc->Fields.Add(new TField);
    // The same field is in both lists but must be freed only once.
    doc->FieldIndex.Add(doc->Fields[0]);
    doc->TableRows.Add(new TTableRow);
    doc->AutoLists.Add(new TAutoList);
    doc->AppendPar(new TPar(doc.get()), stHeadersFooters);
    // Shows that the new objects did take handles; without this the final comparison could pass
    // with nothing tested.
    EXPECT_GT(LiveHandleCount(), live);
    doc.reset();
    EXPECT_EQ(LiveHandleCount(), live);  // sections, fields, rows and lists gave their handles back
}

// ---------------------------------------------------------------- tables

namespace {

// Paragraph 0 before the table; a table of two rows of two cells (the second cell of row 0 has two
// paragraphs); a paragraph after it.
class TableFixture : public testing::Test {
protected:
    // The rows are made before the paragraphs because each row end names its row by handle. The
    // document owns the rows, and rows_ only keeps pointers for comparison.
    void SetUp() override {
        doc_ = NewDoc();
        Append(*doc_->GetPar(0), "before{2}");
        for (int r = 0; r < 2; ++r) {
            rows_[r] = new TTableRow;
            rows_[r]->SetCellCount(2);
            doc_->TableRows.Add(rows_[r]);
        }
        AddPar("a{cell}", true);                                                     // 1
        // This paragraph ends with a mark and not a cell end, so its cell goes on into paragraph
        // 3.
        AddPar("b{2}", true);                                                        // 2
        AddPar("c{cell}", true);                                                     // 3
        AddPar("{row:" + std::to_string(rows_[0]->Handle()) + "}", true);            // 4
        AddPar("d{cell}", true);                                                     // 5
        AddPar("e{cell}", true);                                                     // 6
        AddPar("{row:" + std::to_string(rows_[1]->Handle()) + "}", true);            // 7
        AddPar("after{2}", false);                                                   // 8
    }
    void AddPar(const std::string& notation, bool inTable) {
        TPar* par = new TPar(doc_.get());
        par->Format = inTable ? DefaultTableParFormat : DefaultParFormat;
        Append(*par, notation);
        doc_->AppendPar(par);
    }
    // Writes a range as start paragraph:character-end paragraph:character, so "1:0-4:1" ends after
    // the first character of paragraph 4.
    static std::string Str(const TDocRangeRec& r) {
        return std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "-" +
               std::to_string(r.EndPos.ParIndex) + ":" + std::to_string(r.EndPos.CharIndex);
    }

    std::unique_ptr<TDoc> doc_;
    TTableRow* rows_[2] = {};
};

}  // namespace

TEST_F(TableFixture, RowEndsAndRowObjects) {
    EXPECT_FALSE(doc_->IsRowEndPar(3));
    EXPECT_TRUE(doc_->IsRowEndPar(4));
    EXPECT_TRUE(doc_->IsRowEndPar(7));
    EXPECT_EQ(doc_->GetTableRow(2), rows_[0]);
    EXPECT_EQ(doc_->GetTableRow(4), rows_[0]);
    EXPECT_EQ(doc_->GetTableRow(5), rows_[1]);
    // Paragraphs outside the table, before or after it, have no row.
    EXPECT_EQ(doc_->GetTableRow(0), nullptr);
    EXPECT_EQ(doc_->GetTableRow(8), nullptr);
}

TEST_F(TableFixture, CellRowAndTableRanges) {
    TDocRangeRec r{};
    struct Case {
        int32_t par;
        const char *cell, *row;
        int32_t cellIndex;
    };
    // A range ends after its last character. Paragraph 3 holds "c" and a cell end, so the second
    // cell runs from 2:0 to 3:2, whichever of its two paragraphs is asked about. The row end is
    // one character, which gives 4:1.
    const Case cases[] = {
        {1, "1:0-1:2", "1:0-4:1", 0},
        {2, "2:0-3:2", "1:0-4:1", 1},
        {3, "2:0-3:2", "1:0-4:1", 1},
        {5, "5:0-5:2", "5:0-7:1", 0},
        {6, "6:0-6:2", "5:0-7:1", 1},
    };
    for (const Case& c : cases) {
        doc_->GetCellRange(c.par, r);
        EXPECT_EQ(Str(r), c.cell) << c.par;
        doc_->GetRowRange(c.par, r);
        EXPECT_EQ(Str(r), c.row) << c.par;
        EXPECT_EQ(doc_->GetCellIndex(c.par), c.cellIndex) << c.par;
    }
    doc_->GetTableRange(6, r);
    EXPECT_EQ(Str(r), "1:0-7:1");
    TPooledList rows;
    // Starting from a paragraph of the first row, this must still find both rows, in document
    // order.
    doc_->GetTableRows(2, *rows, r);
    ASSERT_EQ(rows->Count(), 2);
    EXPECT_EQ((*rows)[0], rows_[0]);
    EXPECT_EQ((*rows)[1], rows_[1]);
}

TEST(TableRows, CellCountsStayWithinARow) {
    TTableRow row;
    row.SetCellCount(200);
    EXPECT_EQ(row.GetCellCount(), kMaxTableCells);
    row.SetCellCount(-3);
    EXPECT_EQ(row.GetCellCount(), 0);
    TTableRowImage image;
    // A row image brings its own cell count, which must be limited like the one given to
    // SetCellCount. The negative height is kept as it is.
    image.CellCount = 80;
    image.Height = -400;
    row.SetImage(image);
    EXPECT_EQ(row.GetCellCount(), kMaxTableCells);
    EXPECT_EQ(row.GetImage().Height, -400);
    EXPECT_EQ(ObjectOf<TTableRow>(row.Handle()), &row);
}
