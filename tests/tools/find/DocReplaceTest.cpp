// Replacements in a document: groups reordered and repeated with their formats, Replace All's passes (the
// continuation pass stops where the command began), the final mark kept, and one Undo for the whole command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/UndoTestSupport.h"
#include "foundation/interaction/Progress.h"
#include "tools/find/DocReplace.h"
#include "tools/find/SelectAll.h"
#include "tools/find/FindFormat.h"

namespace {

TDocPosRec Pos(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

class DocReplaceTest : public undotest::UndoFixture {
protected:
    TReplaceAllOutcome ReplaceAllFrom(const std::wstring& find, const std::wstring& replace, bool wildcards,
                                      TDocPosRec from, bool answer = true) {
        std::wstring error;
        EXPECT_TRUE(CompileFindWhat(find, TFindWhatOptions{.wildcards = wildcards}, find_, error)) << error;
        EXPECT_TRUE(CompileReplaceWith(replace, wildcards, find_, replace_, error)) << error;
        TReplaceAllRun run;
        run.askContinue = [this, answer] {
            ++questions;
            return answer;
        };
        return ReplaceAll(*doc, find_, replace_, TFindOptions{.wildcards = wildcards}, from, run);
    }
    std::string Classes(int32_t par) { return doctest::Classes(*doc->GetPar(par)); }
    int32_t Bold(int32_t par, int32_t chr) {
        TCharFormatRec format;
        doc->GetCharFormatInPar(par, chr + 1, format);
        return format[cpBold];
    }
    int questions = 0;
    TPattern find_, replace_;
};

}  // namespace

TEST_F(DocReplaceTest, GroupsSwapKeepingEachOnesFormat) {
    Add("x<2=1>a<2=0>b y{2}");
    const TReplaceAllOutcome r = ReplaceAllFrom(L"(a)(b)", L"\\2\\1", true, Pos(0, 0));
    EXPECT_EQ(r.replaced, 1);
    EXPECT_EQ(Classes(0).substr(0, 5), "xba y");
    EXPECT_EQ(Bold(0, 1), 0);  // b
    EXPECT_NE(Bold(0, 2), 0);  // a, bold as it was
    EXPECT_EQ(questions, 0);  // began at the start: nothing is left to ask about
}

// The replacement is inserted away from the caret: it takes the match's format, and the text after it keeps its
// own, whatever the caret's formats hold (in the window they were those of another place; zeros made the rest
// of the paragraph invisible).
TEST_F(DocReplaceTest, TheTextAfterAReplacementKeepsItsFormat) {
    Add("Alpha <2=1>beta<2=0> gamma{2}");
    TCharFormatRec gammaBefore, betaBefore;
    doc->GetCharFormatInPar(0, 12, gammaBefore);  // the "g"
    doc->GetCharFormatInPar(0, 7, betaBefore);    // the "b"
    doc->TypingFormat = TCharFormatRec{};
    doc->FormatAfterCaret = TCharFormatRec{};
    ReplaceAllFrom(L"beta", L"Zebra", false, Pos(0, 0));
    EXPECT_EQ(Classes(0).substr(0, 17), "Alpha Zebra gamma");
    TCharFormatRec gammaAfter, zebra;
    doc->GetCharFormatInPar(0, 13, gammaAfter);
    doc->GetCharFormatInPar(0, 7, zebra);
    for (int k = 0; k < kCharPropCount; ++k) {
        EXPECT_EQ(gammaAfter[k], gammaBefore[k]) << "property " << k << " after the replacement";
        EXPECT_EQ(zebra[k], betaBefore[k]) << "property " << k << " of the replacement";
    }
}

TEST_F(DocReplaceTest, GroupRepeatedAndLiteralText) {
    Add("xay{2}");
    ReplaceAllFrom(L"(a)", L"\\1\\1-", true, Pos(0, 0));
    EXPECT_EQ(Classes(0).substr(0, 5), "xaa-y");
}

// The continuation pass searches from the start only up to where the command began, so a replacement that
// holds the pattern is not replaced again.
TEST_F(DocReplaceTest, ContinuationPassEndsWhereTheCommandBegan) {
    Add("cat one{2}");
    Add("cat two{2}");
    Add("cat three{2}");
    const TReplaceAllOutcome r = ReplaceAllFrom(L"cat", L"cats", false, Pos(1, 0));
    EXPECT_EQ(r.replaced, 3);
    EXPECT_TRUE(r.asked);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(Classes(0).substr(0, 8), "cats one");
    EXPECT_EQ(Classes(1).substr(0, 8), "cats two");
    EXPECT_EQ(Classes(2).substr(0, 10), "cats three");
    doc->Undo(true);  // both passes at once
    EXPECT_EQ(Classes(0), "cat one{2}");
    EXPECT_EQ(Classes(1), "cat two{2}");
    EXPECT_EQ(Classes(2), "cat three{2}");
}

TEST_F(DocReplaceTest, NoAnswerKeepsTheFirstPassOnly) {
    Add("cat one{2}");
    Add("cat two{2}");
    const TReplaceAllOutcome r = ReplaceAllFrom(L"cat", L"dog", false, Pos(1, 0), false);
    EXPECT_EQ(r.replaced, 1);
    EXPECT_EQ(Classes(0).substr(0, 3), "cat");
    EXPECT_EQ(Classes(1).substr(0, 3), "dog");
}

TEST_F(DocReplaceTest, NoMatchFromTheStartAsksNothing) {
    Add("one{2}");
    Add("two{2}");
    Add("three{2}");
    const TReplaceAllOutcome r = ReplaceAllFrom(L"cat", L"dog", false, Pos(0, 0));
    EXPECT_EQ(r.replaced, 0);
    EXPECT_FALSE(r.asked);
    EXPECT_EQ(questions, 0);
}

TEST_F(DocReplaceTest, FinalParagraphMarkIsNeverReplaced) {
    Add("a{2}");
    Add("b{2}");
    const TReplaceAllOutcome r = ReplaceAllFrom(L"^p", L"-", false, Pos(0, 0));
    EXPECT_EQ(r.replaced, 1);
    ASSERT_EQ(doc->GetParCount(), 1);
    EXPECT_EQ(Classes(0).substr(0, 3), "a-b");
}

namespace {

// Each «cat» of the scope becomes «cats» exactly once, and one Undo takes back every pass.
struct TScopedReplaceCase {
    const char* name;
    bool backward;
    int32_t fromPar;              // the command's start (backward: the end of that paragraph's «cat»)
    bool selectMiddle;            // paragraphs 1 and 2 selected
    bool answer;                  // to the question at the end of the first pass
    const char* after;            // the first three letters plus one of each paragraph
    int questions;
};

constexpr TScopedReplaceCase kScopedReplaceCases[] = {
    {"backward from the middle, then from the end", true, 1, false, true, "catscatscatscats", 1},
    {"backward from the middle, No", true, 2, false, false, "catscatscatscat ", 1},
    {"selection alone", false, 0, true, false, "cat catscatscat ", 1},
    {"selection, then its remainder", false, 0, true, true, "catscatscatscats", 1},
    {"selection backward, then its remainder", true, 0, true, true, "catscatscatscats", 1},
};

}  // namespace

TEST_F(DocReplaceTest, BackwardAndSelectionScopes) {
    for (const TScopedReplaceCase& c : kScopedReplaceCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        questions = 0;
        Add("cat zero{2}");
        Add("cat one{2}");
        Add("cat two{2}");
        Add("cat three{2}");
        std::wstring error;
        ASSERT_TRUE(CompileFindWhat(L"cat", {}, find_, error));
        ASSERT_TRUE(CompileReplaceWith(L"cats", false, find_, replace_, error));
        TReplaceAllRun run;
        run.askContinue = run.askRemainder = [&] {
            ++questions;
            return c.answer;
        };
        if (c.selectMiddle) run.selection = {{Pos(1, 0), Pos(2, 7)}};
        TDocPosRec from = c.selectMiddle ? (c.backward ? Pos(2, 7) : Pos(1, 0)) : Pos(c.fromPar, c.backward ? 3 : 0);
        const TReplaceAllOutcome r = ReplaceAll(*doc, find_, replace_, TFindOptions{.backward = c.backward}, from, run);
        std::string after;
        for (int32_t par = 0; par < 4; ++par) after += Classes(par).substr(0, 4);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(questions, c.questions);
        int32_t changed = 0;
        for (char ch : after) changed += ch == 's';
        EXPECT_EQ(r.replaced, changed);
        doc->Undo(true);
        EXPECT_EQ(Classes(0), "cat zero{2}");
        EXPECT_EQ(Classes(1), "cat one{2}");
        EXPECT_EQ(Classes(2), "cat two{2}");
        EXPECT_EQ(Classes(3), "cat three{2}");
    }
}

// A replacement longer than its match pushes the rest of a searched selection along: the scope follows, so the
// selection's last match is still inside it and the text after the selection is not.
TEST_F(DocReplaceTest, SelectionScopeFollowsTheReplacements) {
    Add("cat cat cat{2}");
    Add("end{2}");
    std::wstring error;
    ASSERT_TRUE(CompileFindWhat(L"cat", {}, find_, error));
    ASSERT_TRUE(CompileReplaceWith(L"kitten", false, find_, replace_, error));
    TReplaceAllRun run;
    run.selection = {{Pos(0, 0), Pos(0, 7)}};
    const TReplaceAllOutcome r = ReplaceAll(*doc, find_, replace_, {}, Pos(0, 0), run);
    EXPECT_EQ(r.replaced, 2);
    EXPECT_EQ(Classes(0).substr(0, 17), "kitten kitten cat");
}

// "Replace with" empty and a replace format: the matches keep their text and take the format; with text, the
// replacement takes it and its neighbours do not. Only matches meeting the find format are replaced.
TEST_F(DocReplaceTest, ReplaceFormatAndFindCriteria) {
    Add("one beta <2=1>beta<2=0> two{2}");
    TFindFormat bold, plain;
    ClearFindFormat(bold);
    bold.charFormat[cpBold] = 1;
    ClearFindFormat(plain);
    plain.charFormat[cpBold] = 0;
    std::wstring error;
    ASSERT_TRUE(CompileFindWhat(L"beta", {}, find_, error));
    ASSERT_TRUE(CompileReplaceWith(L"", false, find_, replace_, error));
    TReplaceAllRun run;
    run.replaceFormat = &bold;
    run.findFormat = &plain;
    EXPECT_EQ(ReplaceAll(*doc, find_, replace_, {}, Pos(0, 0), run).replaced, 1);
    EXPECT_EQ(Classes(0).substr(0, 18), "one beta beta two{");
    EXPECT_EQ(Bold(0, 3), 0);   // the space before
    EXPECT_NE(Bold(0, 4), 0);   // the plain «beta», now bold
    EXPECT_NE(Bold(0, 7), 0);
    EXPECT_EQ(Bold(0, 8), 0);   // the space after

    ASSERT_TRUE(CompileReplaceWith(L"Zeta", false, find_, replace_, error));
    run.findFormat = nullptr;
    run.replaceFormat = &plain;
    EXPECT_EQ(ReplaceAll(*doc, find_, replace_, {}, Pos(0, 0), run).replaced, 2);
    EXPECT_EQ(Classes(0).substr(0, 18), "one Zeta Zeta two{");
    EXPECT_EQ(Bold(0, 4), 0);
    EXPECT_EQ(Bold(0, 9), 0);
}

namespace {

struct TProgressSeen {
    std::vector<std::string> calls;
    int64_t maximum = 0;
    std::vector<int64_t> positions;
};
TProgressSeen gProgress;

const TProgressServices kRecordingProgress{
    .beginProgress =
        [](int64_t maximum, const std::string& message) {
            gProgress.calls.push_back(message);
            gProgress.maximum = maximum;
        },
    .setProgressPosition = [](int64_t position) { gProgress.positions.push_back(position); },
    .endProgress = [] { gProgress.calls.push_back("end"); }};

}  // namespace

// Replace All over more than 100 paragraphs shows its progress on the status bar, once per pass, moving forward;
// a shorter text shows none.
TEST_F(DocReplaceTest, ALongReplaceAllShowsItsProgress) {
    const TSeamScope<TProgressServices> progress(kRecordingProgress);
    struct TCase {
        int paragraphs;
        int startPar;
        std::vector<std::string> calls;
    };
    const TCase cases[] = {
        {100, 0, {}},
        {150, 0, {"Searching... Press Esc to cancel.", "end"}},
        // From the middle: the question, then a second pass with its own progress.
        {150, 75, {"Searching... Press Esc to cancel.", "end", "Searching... Press Esc to cancel.", "end"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.paragraphs);
        SetUp();
        gProgress = {};
        for (int k = 0; k < c.paragraphs; ++k) Add(k % 10 == 0 ? "a cat here{2}" : "nothing{2}");
        const TReplaceAllOutcome r = ReplaceAllFrom(L"cat", L"dog", false, Pos(c.startPar, 0));
        EXPECT_EQ(r.replaced, (c.paragraphs + 9) / 10);
        EXPECT_EQ(gProgress.calls, c.calls);
        if (c.calls.empty()) {
            EXPECT_TRUE(gProgress.positions.empty());
            continue;
        }
        // The whole editable text plus one.
        EXPECT_EQ(gProgress.maximum, doc->GetStoryLastPar(stMain) - doc->GetStoryFirstPar(stMain) + 2);
        ASSERT_FALSE(gProgress.positions.empty());
        EXPECT_GE(*std::max_element(gProgress.positions.begin(), gProgress.positions.end()),
                  c.paragraphs - c.startPar - 10);
        if (c.startPar == 0)
            EXPECT_TRUE(std::is_sorted(gProgress.positions.begin(), gProgress.positions.end()));
        for (int64_t p : gProgress.positions) EXPECT_TRUE(p >= 0 && p <= gProgress.maximum) << p;
    }
}

// Esc during Replace All keeps what was already replaced, as one undo step, with no closing message and no
// question about the rest.
TEST_F(DocReplaceTest, EscKeepsWhatWasReplacedAsOneStep) {
    for (int k = 0; k < 6; ++k) Add("cat " + std::to_string(k) + "{2}");
    std::wstring error;
    ASSERT_TRUE(CompileFindWhat(L"cat", {}, find_, error));
    ASSERT_TRUE(CompileReplaceWith(L"dog", false, find_, replace_, error));
    static int polls;
    polls = 0;
    TReplaceAllRun run;
    run.askContinue = [this] {
        ++questions;
        return true;
    };
    // Esc is seen on the third paragraph the walk enters.
    run.cancelled = [](void*) { return ++polls >= 3; };
    const TReplaceAllOutcome r = ReplaceAll(*doc, find_, replace_, {}, Pos(1, 0), run);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(ReplaceAllMessage(r), L"");
    ASSERT_GT(r.replaced, 0);
    ASSERT_LT(r.replaced, 5);
    int dogs = 0;
    for (int k = 0; k < 6; ++k) dogs += Classes(k).rfind("dog", 0) == 0;
    EXPECT_EQ(dogs, r.replaced);
    EXPECT_EQ(Classes(0), "cat 0{2}");  // before where it began
    doc->Undo(true);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Classes(k), "cat " + std::to_string(k) + "{2}");
}
