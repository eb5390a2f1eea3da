// Document statistics (what the model alone can count: pages and lines need layout, see the layout tests), the
// statistics message, the busy tests, editing time, writing records and the background statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextDocSupport.h"
#include "ViewDocSupport.h"
#include "document/statistics/DocStatistics.h"
#include "document/fields/Field.h"
#include "document/words/Words.h"
#include "document/services/ModelWindowServices.h"
#include "document/statistics/WritingRecords.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/numbers/Format.h"
#include "foundation/Seam.h"
#include "foundation/interaction/SoundEvents.h"

using doctest::DocOf;

namespace {

using TStatisticsScope = TSeamScope<TStatisticsServices>;

// Builds a document with one paragraph per string. The new document already has paragraph 0, so
// the first string is written into it, while the later ones get a new paragraph that is filled
// before it is appended. Making a new paragraph for the first string too would leave an empty one
// in front and raise the paragraph counts by one. An empty list gives the document as constructed.
std::unique_ptr<TDoc> DocOfPars(const std::vector<std::string>& pars) {
    auto doc = std::make_unique<TDoc>(true);
    for (size_t i = 0; i < pars.size(); ++i) {
        TPar* par = i == 0 ? doc->GetPar(0) : new TPar(doc.get());
        doctest::Append(*par, pars[i]);
        if (i > 0) doc->AppendPar(par);
    }
    return doc;
}

// Runs the direct count with the document as it stands: selection, state flags and merged cells
// set beforehand decide what is counted. The record starts fresh on each call, so two counts in
// one test do not add up.
TStatisticsRec Count(TDoc& doc) {
    TStatisticsRec stats;
    doc.CollectStatistics(false, stats);
    return stats;
}

}  // namespace

// The closing {2} ends a paragraph and adds nothing to the character counts, as the row of the
// empty document shows. In the second row the six words with their marks have 3+5+4+2+3+5 = 22
// characters, and the five spaces between them make 27.
TEST(Statistics, CountsOfTheWholeDocument) {
    struct Case {
        std::vector<std::string> pars;
        int32_t words, sentences, withoutSpaces, withSpaces, paragraphs, pictures;
    } cases[] = {
        {{"{2}"}, 0, 0, 0, 0, 1, 0},  // an empty document: no words, one paragraph
        {{"The quick fox. It ran away!{2}"}, 6, 2, 22, 27, 1, 0},
        {{"One two.{2}", "Three{9}four{2}"}, 4, 2, 16, 17, 2, 0},  // a tab separates words and is no character
        {{"well-known fact{2}"}, 3, 1, 14, 15, 1, 0},              // a hyphen separates words
        {{"See www.example.com now{2}"}, 3, 1, 21, 23, 1, 0},      // a web address is one word
        {{"a{11}b{18}c{2}"}, 3, 1, 3, 5, 1, 0},                    // special spaces are spaces
        {{"x{obj:0}y{2}"}, 2, 1, 2, 2, 1, 1},                      // a picture is no character
        {{"Hi.{2}", "{2}", "Bye.{2}"}, 2, 2, 7, 7, 3, 0},          // an empty paragraph counts, has no sentence
    };
    // The first paragraph's text labels a failure, since the rows have no name of their own.
    for (const Case& c : cases) {
        auto doc = DocOfPars(c.pars);
        const TStatisticsRec s = Count(*doc);
        const std::string name = c.pars[0];
        EXPECT_EQ(s.Words, c.words) << name;
        EXPECT_EQ(s.Sentences, c.sentences) << name;
        EXPECT_EQ(s.CharsWithoutSpaces, c.withoutSpaces) << name;
        EXPECT_EQ(s.CharsWithSpaces, c.withSpaces) << name;
        EXPECT_EQ(s.Paragraphs, c.paragraphs) << name;
        EXPECT_EQ(s.Pictures, c.pictures) << name;
        EXPECT_EQ(s.Pages, 0) << name;  // without layout no page is known
        EXPECT_EQ(s.Lines, 0) << name;
        EXPECT_EQ(s.Tables, 0) << name;
    }
}

// A range runs from a start paragraph and character up to an end position that is itself left out.
// In the first row, characters 4 to 12 are the 9 of "quick fox". In the third, the range takes 27
// - 15 = 12 characters from the first paragraph and 6 from the second, 18 together; the paragraph
// end between them is selected but not counted.
TEST(Statistics, SelectionCountsWordStartsInsideItsRanges) {
    auto doc = DocOf({"The quick fox. It ran away!{2}", "Second paragraph here.{2}"});
    struct Case {
        int32_t sp, sc, ep, ec;
        int32_t words, sentences, withSpaces, paragraphs;
    } cases[] = {
        {0, 4, 0, 13, 2, 0, 9, 1},   // "quick fox": no sentence starts in it
        {0, 5, 0, 13, 1, 0, 8, 1},   // "uick fox": the word that starts before it is not its own
        {0, 15, 1, 6, 4, 2, 18, 2},  // "It ran away!" and "Second"
        {0, 0, 1, 0, 6, 2, 27, 1},   // up to the start of the next paragraph: that one has nothing selected
    };
    for (const Case& c : cases) {
        // Setting the selection is enough to narrow the count: the same call that counts the whole
        // document for an empty selection counts just the selected ranges here.
        doc->Selection->SetSingleRange(c.sp, c.sc, c.ep, c.ec);
        const TStatisticsRec s = Count(*doc);
        EXPECT_EQ(s.Words, c.words) << c.sc;
        EXPECT_EQ(s.Sentences, c.sentences) << c.sc;
        EXPECT_EQ(s.CharsWithSpaces, c.withSpaces) << c.sc;
        EXPECT_EQ(s.Paragraphs, c.paragraphs) << c.sc;
    }
    // Several ranges add up.
    viewtest::SetRanges(*doc->Selection, {viewtest::Range(0, 0, 0, 3), viewtest::Range(1, 0, 1, 6)});
    // "The" and "Second" are one word each, in two separate ranges of two paragraphs.
    EXPECT_EQ(Count(*doc).Words, 2);
}

// Each flag is set through a scope object that takes it back at the end of its block. The first
// one sits in its own braces so that the two flags are not set at the same time.
TEST(Statistics, FlagsNarrowWhatIsCounted) {
    auto doc = DocOf({"One two. Three{9}four{2}", "Five.{2}"});
    {
        TStateFlagScope wordsAndChars(*doc, kFlagWordsAndChars, true);
        const TStatisticsRec s = Count(*doc);
        EXPECT_EQ(s.Words, 5);
        // The first paragraph gives 18: "One two." has 8, the space 1, "Three" 5 and "four" 4,
        // with the tab left out. "Five." adds 5, which makes 23.
        EXPECT_EQ(s.CharsWithSpaces, 23);
        // Sentences and paragraphs are there in the text, but under this flag their fields keep
        // the zero they started with.
        EXPECT_EQ(s.Sentences, 0);
        EXPECT_EQ(s.Paragraphs, 0);
    }
    TStateFlagScope wordCountOnly(*doc, kFlagWordCountOnly, true);
    EXPECT_EQ(Count(*doc).Words, 5);
    EXPECT_EQ(Count(*doc).Sentences, 0);
}

// The test table gives 13 cell paragraphs of one word each, and the paragraphs before and after it
// bring both counts to 15. Had the paragraphs that end the rows been counted, the paragraph count
// would be higher.
TEST(Statistics, TablesCountOnceAndTheirRowEndsAndCoveredCellsNotAtAll) {
    viewtest::TTableDoc t;
    TStatisticsRec s = Count(*t.doc);
    EXPECT_EQ(s.Tables, 1);
    EXPECT_EQ(s.Paragraphs, 15);  // before, 13 cell paragraphs, after
    EXPECT_EQ(s.Words, 15);
    // Marking the cell as merged leaves its text in the document, so the count has to look at the
    // cell and not just at the paragraph. One paragraph of one word drops out, hence 14 and 14.
    t.rows[1]->Cells[1].Merged = 1;  // "f" lies under a vertical merge
    s = Count(*t.doc);
    EXPECT_EQ(s.Paragraphs, 14);
    EXPECT_EQ(s.Words, 14);
}

// The Endnote mark is set on the note body and not on the reference in the text. The count
// therefore has to go from the reference through Partner to the body to tell the two kinds apart.
TEST(Statistics, NoteReferencesCountByTheirNotesKind) {
    auto doc = std::make_unique<TDoc>(true);
    std::vector<std::unique_ptr<TField>> fields;
    std::string text = "Text";
    // One footnote and two endnotes: different numbers, so that swapped counters would show.
    for (int endnote : {0, 1, 1}) {
        auto ref = std::make_unique<TField>(), mark = std::make_unique<TField>();
        ref->Kind = fkNoteReference;
        mark->Kind = fkNoteBody;
        mark->Endnote = static_cast<uint8_t>(endnote);
        ref->Partner = mark.get();
        mark->Partner = ref.get();
        // The text refers to a field by its handle, written as a number both after the opening and
        // after the closing bracket. The fields must stay alive until the count is done, which is
        // why the vector keeps both halves of each pair.
        const std::string h = std::to_string(ref->Handle());
        text += "[" + h + "{16}]" + h;
        fields.push_back(std::move(ref));
        fields.push_back(std::move(mark));
    }
    doctest::Append(*doc->GetPar(0), text + "{2}");
    const TStatisticsRec s = Count(*doc);
    EXPECT_EQ(s.Footnotes, 1);
    EXPECT_EQ(s.Endnotes, 2);
}

// The record is filled by hand with a different number in each field, so a line that shows the
// wrong field fails, and the message is tested apart from the counting.
TEST(Statistics, MessageOfADocument) {
    auto doc = DocOf({"Some text.{2}"});
    doc->ViewMode = vmNormal;
    doc->DocProps.Auto.Created = EncodeDate(2020, 5, 6);
    // Fixes the thousands separator for the test, so that 1234 reads "1,234" whatever the system's
    // settings are.
    TThousandSeparatorScope separator(',');
    TStatisticsRec s{};
    s.Words = 1234;
    s.Sentences = 2;
    s.CharsWithoutSpaces = 3;
    s.CharsWithSpaces = 4;
    s.Paragraphs = 5;
    s.Lines = 6;
    s.Footnotes = 7;
    s.Endnotes = 8;
    s.Tables = 9;
    s.Pictures = 10;
    s.FormatId = ffRtf;
    doc->SetStateFlag(sfNeverSaved, true);
    const std::string text = StatisticsMessage(*doc, s);
    // Three line breaks part the counts from the facts about the file, so this compares the whole
    // first block. In normal view it starts with the words, with no line for pages.
    EXPECT_EQ(text.substr(0, text.find("\r\r\r")),
              "Words: 1,234\rSentences: 2\rChar. (without spaces): 3\rChar. (with spaces): 4\rParagraphs: 5\r"
              "Lines: 6\rFootnotes: 7\rEndnotes: 8\rTables: 9\rPictures: 10");
    EXPECT_NE(text.find("\r\r\rFile size: (unsaved document)\rFormat: Rich Text Format\r\rCreated: "),
              std::string::npos);
    EXPECT_EQ(text.find("Last saved by"), std::string::npos);  // never saved
    // The caption depends on the selection, not on the record: with nothing selected it speaks of
    // the document, and after the selection made further down it speaks of the selection.
    EXPECT_EQ(StatisticsCaption(*doc), "Document Statistics");

    // Saved, in page layout, with a remembered size, revised, printed, with a selection.
    doc->SetStateFlag(sfNeverSaved, false);
    // From here on the same record and document are changed step by step, so the later checks rest
    // on what was set above.
    doc->ViewMode = vmPageLayout;
    doc->LoadedFileSize = 123456;
    doc->DocProps.Auto.LastSavedBy = L"Ann";
    doc->DocProps.Auto.Revised = EncodeDate(2021, 1, 2);
    doc->DocProps.Auto.Printed = EncodeDate(2021, 1, 3);
    doc->DocProps.Auto.RevisionNumber = 4;
    s.Pages = 1000;
    doc->Selection->SetSingleRange(0, 0, 0, 4);
    const std::string saved = StatisticsMessage(*doc, s);
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // message begins with these lines, the number of selected fragments first and the pages before
    // the words.
    EXPECT_EQ(saved.rfind("Selected fragments: 1\rPages: 1,000\rWords: 1,234\r", 0), 0u);
    EXPECT_NE(saved.find("File size: 123,456 bytes\r"), std::string::npos);
    EXPECT_NE(saved.find("\rModified: "), std::string::npos);
    EXPECT_NE(saved.find("\rLast saved by: Ann\rLast printed: "), std::string::npos);
    // The expected ending is 19 characters long, counting its line break, so this also proves that
    // nothing follows the revision number.
    EXPECT_EQ(saved.substr(saved.size() - 19), "\rRevision number: 4");
    EXPECT_EQ(StatisticsCaption(*doc), "Selection Statistics");

    // Plain text names its encoding and has no revision number.
    TStatisticsServices services;
    // The name of the encoding comes from a replaceable service, so the test brings its own answer
    // and does not depend on what the system calls code page 1252.
    services.encodingName = [](int32_t encoding) { return encoding == 1252 ? std::string("Western") : std::string(); };
    TStatisticsScope scope(services);
    doc->TextEncoding = 1252;
    s.FormatId = ffPlainText;
    const std::string plain = StatisticsMessage(*doc, s);
    EXPECT_NE(plain.find("\rFormat: Plain Text / Western\r"), std::string::npos);
    EXPECT_EQ(plain.find("Revision number"), std::string::npos);
}

// The variables are static so that the lambdas can use them without a capture. Since static values
// outlive one run, the list is emptied first; otherwise a repeated run would find the strings of
// the run before.
TEST(Statistics, ShowStatisticsPlaysItsSoundAndShowsOneBox) {
    static std::vector<std::string> shown;
    static int32_t sound = 0;
    shown.clear();
    TStatisticsServices services;
    services.showStatisticsBox = [](const std::string& caption, const std::string& text) {
        shown.push_back(caption);
        shown.push_back(text);
    };
    TStatisticsScope scope(services);
    TSeamScope<TSoundServices> sounds({[](int32_t event) { sound = event; }});
    auto doc = DocOf({"Two words.{2}"});
    doc->SetStateFlag(sfNeverSaved, true);
    TField headerFooter;
    // The document holds a plain pointer to this local field. It is set back to null right after
    // the call because the field is destroyed before the document is.
    doc->EditedHeaderFooter = &headerFooter;
    doc->ShowStatistics();
    doc->EditedHeaderFooter = nullptr;
    EXPECT_EQ(sound, kStatisticsSoundEvent);
    // The box adds two strings, its caption and its text, so a size of two means that it was shown
    // once.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Header/Footer Statistics");
    // The caption names the header or footer, yet the two words counted are those of the
    // document's own paragraph.
    EXPECT_NE(shown[1].find("Words: 2\r"), std::string::npos);
}

// The rows try single bits of the window's state. 0x02, 0x20000 and 0x10000000 make the document
// busy and block editing, while 0x40 and 0x80000 make it busy but leave editing open. 0x01 and
// 0x04 do neither. An active in-place edit does both, even with no bit set.
TEST(Statistics, BusyAndEditBlockedByTheWindowsState) {
    static uint32_t state = 0;
    static bool editing = false;
    TModelWindowServices services;
    services.windowState = [](TDoc&) { return state; };
    services.inPlaceEditActive = [](TDoc&) { return editing; };
    auto doc = DocOf({"{2}"});
    EXPECT_FALSE(doc->IsBusy());  // no window: never busy
    TSeamScope<TModelWindowServices> scope(services);
    struct Case {
        uint32_t state;
        bool editing, busy, blocked;
    } cases[] = {
        {0, false, false, false},           {0x02, false, true, true},    {0x40, false, true, false},
        {0x80000, false, true, false},      {0x20000, false, true, true}, {0x10000000, false, true, true},
        {0x01 | 0x04, false, false, false}, {0, true, true, true},
    };
    for (const Case& c : cases) {
        state = c.state;
        editing = c.editing;
        EXPECT_EQ(doc->IsBusy(), c.busy) << std::hex << c.state;
        EXPECT_EQ(doc->IsEditBlocked(), c.blocked) << std::hex << c.state;
    }
}

// The rows run in order on one document, as each gap is measured from the tick of the row before.
// 6500 - 5000 adds 1500 ms as it is; 37500 - 6500 = 31000 is over the limit and adds 1000 instead.
// 97601 - 67600 = 30001 is just past it, and 97000 - 97601 is negative, so both add 1000.
TEST(EditTime, GapsUpToThirtySecondsCountAndLongerOnesCountOneSecond) {
    auto doc = DocOf({"{2}"});
    struct Case {
        int32_t tick;
        double added;
    } cases[] = {
        {5000, 1000},                   // the first edit has no gap before it
        {6500, 1500},  {37500, 1000},   // 31 s idle
        {37600, 100},  {67600, 30000},  // exactly 30 s still counts
        {97601, 1000}, {97000, 1000},   // the clock went back
    };
    for (const Case& c : cases) {
        const double before = doc->EditTime;
        doc->AccumulateEditTimeAt(c.tick);
        EXPECT_EQ(doc->EditTime - before, c.added) << c.tick;
        // The tick is remembered even when the gap was too long or the clock went back, so the
        // next gap starts from the new time.
        EXPECT_EQ(doc->LastEditTick, c.tick);
    }
}

// Edit time is kept in milliseconds and the record in whole seconds. 12.5 s becomes 13, where
// rounding halves to the even number would give 12, and 0.6 s becomes 1, where cutting off would
// give 0.
TEST(EditTime, TheWritingRecordTakesRoundedSecondsTheCounterAndToday) {
    auto doc = DocOf({"{2}"});
    doc->FileName = "C:\\Texts\\Report-StatisticsTest.rtf";
    doc->EditTime = 12500;  // 12.5 s
    doc->WritingCounter = 7;
    // The day is read before and after storing, and the record may lie on either, so the test also
    // holds when midnight passes in between.
    const int32_t before = DateToDayKey(Now());
    doc->StoreWritingData();
    // The look-up differs from the stored name in case alone and still finds the record, so names
    // are compared without regard to case.
    const TWritingRecord* record = WritingRecordOf("c:\\texts\\report-statisticstest.RTF", false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Seconds, 13);
    EXPECT_EQ(record->Counter, 7);
    EXPECT_GE(record->DayKey, before);
    EXPECT_LE(record->DayKey, DateToDayKey(Now()));
    doc->EditTime = 600;
    doc->StoreWritingData();
    // The record is updated in place, so the pointer from the first look-up stays good and shows
    // the new seconds below.
    EXPECT_EQ(WritingRecordOf(doc->FileName, false), record);  // the same record
    EXPECT_EQ(record->Seconds, 1);
    // With false as second argument an unknown name gives null and not a new record.
    EXPECT_EQ(WritingRecordOf("C:\\Texts\\Other-StatisticsTest.rtf", false), nullptr);
}

// The background count must end with the same totals as the direct one. The direct count runs
// first under the words-and-characters flag, because those are the totals the background count
// stores.
TEST(BackgroundStatistics, StepsCountUncachedParagraphsAndStoreTheTotalsAtTheEnd) {
    auto doc = DocOf({"One two three.{2}", "Four{9}five.{2}", "{2}", "Six seven, eight nine.{2}"});
    TStatisticsRec expected;
    {
        TStateFlagScope wordsAndChars(*doc, kFlagWordsAndChars, true);
        doc->CollectStatistics(false, expected);
    }
    // This value of the marker stands for a count that has yet to start, and -1 for one that is
    // finished. A step returns true while there is more to do.
    EXPECT_EQ(doc->StatisticsMarker, 0x7FFFFFFF);
    int steps = 0;
    while (doc->StepBackgroundStatistics(0)) ++steps;
    EXPECT_EQ(steps, 4);  // one paragraph a turn with no time to spare; the last turn stores the totals
    EXPECT_EQ(doc->StatisticsMarker, -1);
    EXPECT_EQ(doc->BackgroundWords, expected.Words);
    EXPECT_EQ(doc->BackgroundCharsWithSpaces, expected.CharsWithSpaces);
    EXPECT_EQ(doc->BackgroundCharsWithoutSpaces, expected.CharsWithoutSpaces);
    EXPECT_EQ(doc->BackgroundWords, 9);

    // After an edit only the changed paragraph is counted again.
    TPar edited(nullptr);
    // A paragraph without a document, used just to turn the notation into content that can be put
    // into the real one.
    doctest::Append(edited, "Ten{2}");
    doc->GetPar(2)->SetContent(edited.Content.Data(), edited.Content.Length());
    // Reports the new text to the paragraph, so that its remembered count is no longer used. The
    // other three paragraphs keep theirs, which is why one step is enough.
    doc->GetPar(2)->ContentChanged();
    // Asks for a new pass; with the marker at -1 the steps would do nothing. The empty paragraph
    // now holds one word, so the total goes from 9 to 10.
    doc->StatisticsMarker = 0x7FFFFFFF;
    steps = 0;
    while (doc->StepBackgroundStatistics(0)) ++steps;
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(doc->BackgroundWords, 10);
    EXPECT_FALSE(doc->StepBackgroundStatistics(0));  // nothing to do until the next command
}

// Long runs without spaces are counted in work that grows with their length: each run of word or address
// characters is scanned once, however many positions ask for it.
TEST(Statistics, LongRunsAreCountedInLinearWork) {
    struct TCase {
        const char* what;
        std::string unit;
        int32_t wordsPerUnit;  // -1: the whole run is one word
    } cases[] = {
        {"one endless word", "abcdefgh", -1},
        {"dashed words", "ab-cd-", 2},
        {"degree signs", "\xB0\xB0\xB0\xB0", 0},
        {"one endless address", "www.example.com/a;", -1},
        {"short sentences", "Ab. ", 1},
    };
    for (const TCase& c : cases) {
        // Each text is counted at two lengths, about 32K and 128K characters. Work that grows with
        // the length rises about 4 times between them, and work that grows with its square about
        // 16 times, so the limit of 5 tells them apart with some room.
        int64_t work[2] = {};
        for (int k = 0; k < 2; ++k) {
            const size_t units = (k == 0 ? 32 * 1024 : 128 * 1024) / c.unit.size();
            std::string text;
            for (size_t u = 0; u < units; ++u) text += c.unit;
            TDoc doc(true);
            doc.GetPar(0)->AppendText(text);
            doc.GetPar(0)->AppendParEnd();
            // The scan counter keeps running, so the difference is taken. It is read after the
            // text is built, to leave out any scans made while appending.
            const int64_t before = TextScanCount();
            const TStatisticsRec stats = Count(doc);
            work[k] = TextScanCount() - before;
            // For "ab-cd-" the shorter text has 32768 / 6 = 5461 units and so 10922 words. A run
            // that is one word gives 1 at both lengths.
            const int32_t words = c.wordsPerUnit < 0 ? 1 : static_cast<int32_t>(units) * c.wordsPerUnit;
            EXPECT_EQ(words, stats.Words) << c.what << " " << units;
            // An upper limit per character as well, since the comparison of the two lengths would
            // not notice work that is linear but far too high.
            EXPECT_LT(work[k], 32 * static_cast<int64_t>(text.size())) << c.what;
        }
        EXPECT_LT(work[1], 5 * work[0]) << c.what;
    }
}
