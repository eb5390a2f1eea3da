// The document-wide run, answered by a scripted question: what each answer keeps, skips or ends, and that the
// kept changes undo as one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/EditingEngine.h"
#include "editing/FormatTestSupport.h"
#include "editing/autocorrect/AutoCorrectDocument.h"
#include "editing/autocorrect/AutoCorrectRules.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/Progress.h"
#include "foundation/strings/CharTables.h"
#include "layout/view/CollapsedOutline.h"

namespace {

// Ask and Box are free functions with no fixture to reach, so the script and both logs live at
// namespace scope. They outlast a test, and SetUp has to clear them or one case's answers and
// counts would run into the next.
std::vector<uint8_t> gAnswers;  // consumed from the front; Accept once they run out
std::vector<std::wstring> gQuestions;
std::vector<std::string> gMessages;

// The question is logged before an answer is chosen, so gQuestions also counts those answered by
// default. A test that scripts nothing therefore accepts every change, and one with a script must
// list an answer for each question it wants refused.
uint8_t Ask(const std::wstring& description, const std::wstring&, int32_t) {
    gQuestions.push_back(description);
    if (gAnswers.empty()) return caAccept;
    const uint8_t answer = gAnswers.front();
    gAnswers.erase(gAnswers.begin());
    return answer;
}

int Box(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// The three scope members are built before SetUp and destroyed after TearDown, so the scripted
// question and message box stay in place however often a test calls SetUp again.
class AutoCorrectDocumentTest : public formattest::FormatFixture {
protected:
    // Tests with several cases call this again in mid-test to get a fresh document, without a
    // TearDown between. Because it empties gAnswers, a case must assign its answers after the
    // call, not before.
    void SetUp() override {
        InitEditingEngine();
        BuildCharTables(false);
        FormatFixture::SetUp();
        // A repeated SetUp finds the manager of the earlier one still there, since only TearDown
        // frees it; the check avoids creating a second.
        if (!AutocorrectManager()) CreateAutocorrectManager(nullptr);
        gAnswers.clear();
        gQuestions.clear();
        gMessages.clear();
    }
    void TearDown() override {
        FormatFixture::TearDown();
        FreeAutocorrectManager();
    }
    std::string Plain(int32_t par) {
        std::string out;
        const TPar* p = doc->GetPar(par);
        // The last character is the paragraph's own end mark, the "{2}" of the notation, so the
        // loop stops one short and the result compares with the bare text.
        for (int32_t i = 0; i + 1 < p->GetCharCount(); ++i) out += static_cast<char>(p->GetCharClass(i));
        return out;
    }
    TOptionsScope options_;
    TSeamScope<TAutocorrectQuestionServices> ask_{{Ask}};
    TSeamScope<TAskUserServices> box_{{Box}};
};

TEST_F(AutoCorrectDocumentTest, TenAcceptedChangesUndoAsOneStep) {
    const std::string text = "A teh teh teh teh teh teh teh teh teh teh end";
    Add(text + "{2}");
    const int32_t steps = doc->UndoHistory().Count();
    EXPECT_EQ(10, AutoCorrectDocument(*doc));
    EXPECT_EQ("A the the the the the the the the the the end", Plain(0));
    ASSERT_EQ(10u, gQuestions.size());
    EXPECT_EQ(L"Replace\r\"teh\" with\r\"the\"", gQuestions[0]);
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ("AutoCorrect complete.\r10 change(s) made.", gMessages[0]);
    // Each accepted change is an undo record of its own, ten for ten replacements. The single
    // Undo(true) below thus shows that the records are grouped when undone, not that they were
    // merged into one.
    EXPECT_EQ(steps + 10, doc->UndoHistory().Count());
    doc->Undo(true);
    EXPECT_EQ(text, Plain(0)) << "one undo takes the whole run back";
}

// Each answer: what stays, how many questions were asked, and whether the run reported its end.
TEST_F(AutoCorrectDocumentTest, AnswersKeepSkipOrEndTheRun) {
    // In "accept all", the first "TWo" is asked, the second is changed silently, and "teh" falls
    // to another rule and is asked and refused: two questions, two changes. In "reject all of one
    // text", refusing "teh" for good still lets "yuor" be asked. Cancel returns -1 instead of a
    // count, although the change accepted before it stays in the text.
    const struct {
        const char* name;
        const char* text;
        std::vector<uint8_t> answers;
        const char* expected;
        size_t questions;
        int32_t result;
    } cases[] = {
        {"reject", "A TWo TWo", {caReject, caAccept}, "A TWo Two", 2, 1},
        {"reject all skips the rule silently", "A TWo TWo TWo", {caRejectAll}, "A TWo TWo TWo", 1, 0},
        {"accept all stops asking for the rule", "A TWo TWo teh", {caAcceptAll, caReject}, "A Two Two teh", 2, 2},
        {"autocorrect all stops asking", "A TWo teh TWo", {caAutoCorrectAll}, "A Two the Two", 1, 3},
        {"reject all of one text", "A teh teh yuor", {caRejectAll, caAccept}, "A teh teh your", 2, 1},
        {"cancel", "A teh teh teh", {caAccept, caCancel}, "A the teh teh", 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add(std::string(c.text) + "{2}");
        // This has to follow SetUp, which empties the script.
        gAnswers = c.answers;
        EXPECT_EQ(c.result, AutoCorrectDocument(*doc));
        EXPECT_EQ(c.expected, Plain(0));
        EXPECT_EQ(c.questions, gQuestions.size());
        EXPECT_EQ(c.result >= 0 ? 1u : 0u, gMessages.size()) << "no completion message after Cancel";
        EXPECT_FALSE(doc->UndoHistory().CanRedo()) << "refused changes leave nothing to redo";
    }
}

// A refusal holds for one run only: the next run asks again.
TEST_F(AutoCorrectDocumentTest, TheNextRunAsksAgain) {
    Add("A teh TWo{2}");
    // Both answers are used up by the first run, one for "teh" and one for "TWo". The second run
    // finds the same unchanged text and an empty script, so Ask accepts both.
    gAnswers = {caRejectAll, caRejectAll};
    EXPECT_EQ(0, AutoCorrectDocument(*doc));
    EXPECT_EQ(2u, gQuestions.size());
    // Without this the second count would include the first run's two questions.
    gQuestions.clear();
    EXPECT_EQ(2, AutoCorrectDocument(*doc));
    EXPECT_EQ(2u, gQuestions.size());
    EXPECT_EQ("A the Two", Plain(0));
}

// The selected paragraphs only, adjacent ranges as one; without a selection from the caret on and round.
TEST_F(AutoCorrectDocumentTest, SelectionOrTheWholeTextFromTheCaret) {
    Add("A teh{2}");
    Add("B teh{2}");
    Add("C teh{2}");
    // Both ranges are smaller than their paragraphs, and the second stops at offset 3, inside
    // "teh". The word is still corrected, because a selection picks whole paragraphs.
    doc->Selection->SetSingleRange(0, 2, 0, 4);
    TDocRangeRec range{};
    SetDocRange(1, 0, 1, 3, range);
    doc->Selection->Add(range);
    EXPECT_EQ(2, AutoCorrectDocument(*doc));
    EXPECT_EQ("A the", Plain(0));
    EXPECT_EQ("B the", Plain(1));
    EXPECT_EQ("C teh", Plain(2));

    SetUp();
    Add("A teh{2}");
    Add("B yuor{2}");
    Add("C teh{2}");
    // A remaining selection would limit the run to its paragraphs, so it is cleared before the
    // caret is placed.
    doc->ClearSelection();
    TDocPosRec caret{};
    SetDocPos(1, 0, caret);
    doc->SetCaretPos(caret, 0);
    // Three changes from a caret in the second paragraph mean that the run went on past the end
    // and came round to the first. The differing misspelling "yuor" tells which paragraph was
    // asked about first.
    EXPECT_EQ(3, AutoCorrectDocument(*doc));
    ASSERT_EQ(3u, gQuestions.size());
    EXPECT_EQ(L"Replace\r\"yuor\" with\r\"your\"", gQuestions[0]) << "the caret's paragraph first";
    EXPECT_EQ("A the", Plain(0));
}

TEST_F(AutoCorrectDocumentTest, WithoutTheQuestionNothingRuns) {
    // Empty services take the place of the fixture's scripted question for this test. The run then
    // ends with 0 and no message, whereas a run whose changes are all refused also returns 0 but
    // does report its end.
    TSeamScope<TAutocorrectQuestionServices> none({});
    Add("A teh{2}");
    EXPECT_EQ(0, AutoCorrectDocument(*doc));
    EXPECT_EQ("A teh", Plain(0));
    EXPECT_TRUE(gMessages.empty());
}

}  // namespace

// The run shows its progress by paragraph, opens and closes the questions once whatever its end, and stops when
// the user cancelled between two questions.
namespace {
// Captureless lambdas can write to this only because it is a global. It is reset for each pass of
// the test's loop.
struct TRunRecord {
    int begun = 0, ended = 0, polls = 0;
    uint8_t pollAnswer = caUnanswered;
    std::vector<std::string> progress;
    int64_t maximum = 0, position = 0;
} gRun;
}  // namespace

TEST_F(AutoCorrectDocumentTest, ProgressQuestionsAndACancelBetweenParagraphs) {
    // As the pop-up does, an answered question is remembered for the polls between paragraphs.
    const TSeamScope<TAutocorrectQuestionServices> ask({.ask =
                                                            [](const std::wstring& d, const std::wstring& w, int32_t l) {
                                                                AutocorrectManager()->QuestionShown = true;
                                                                return Ask(d, w, l);
                                                            },
                                                        .begin = [] { ++gRun.begun; },
                                                        .end = [] { ++gRun.ended; },
                                                        .poll = [] {
                                                            ++gRun.polls;
                                                            return gRun.pollAnswer;
                                                        }});
    const TSeamScope<TProgressServices> progress({.beginProgress =
                                                      [](int64_t maximum, const std::string& message) {
                                                          // Start messages and the end go into the same list,
                                                          // so one comparison checks that each came exactly
                                                          // once and in that order.
                                                          gRun.progress.push_back(message);
                                                          gRun.maximum = maximum;
                                                      },
                                                  .setProgressPosition = [](int64_t p) { gRun.position = p; },
                                                  .endProgress = [] { gRun.progress.push_back("end"); }});
    for (const uint8_t pollAnswer : {caUnanswered, caCancel}) {
        SCOPED_TRACE(pollAnswer);
        SetUp();
        gRun = {};
        // Set after the reset above, which puts pollAnswer back to caUnanswered.
        gRun.pollAnswer = pollAnswer;
        Add("A teh{2}");
        Add("B teh{2}");
        Add("C teh{2}");
        TDocPosRec caret{};
        SetDocPos(0, 0, caret);
        doc->SetCaretPos(caret, 0);
        const int32_t changes = AutoCorrectDocument(*doc);
        EXPECT_EQ(1, gRun.begun);
        EXPECT_EQ(1, gRun.ended);
        EXPECT_EQ((std::vector<std::string>{"Performing AutoCorrect ...", "end"}), gRun.progress);
        EXPECT_EQ(3, gRun.maximum);
        if (pollAnswer == caCancel) {
            // Cancelled after the first paragraph's question: its change stays, nothing after it is asked.
            EXPECT_EQ(-1, changes);
            // The script is empty, so this one question was accepted; the cancel comes from the
            // poll alone.
            EXPECT_EQ(1u, gQuestions.size());
            EXPECT_EQ(1, gRun.polls);
            EXPECT_EQ(1, gRun.position);
            EXPECT_TRUE(gMessages.empty());
        } else {
            EXPECT_EQ(gRun.maximum, gRun.position);
            EXPECT_EQ(1u, gMessages.size());
        }
    }
}

// Text under a collapsed heading is not shown, so the run passes it by, with or without a selection; the heading
// and what follows its section are corrected.
TEST_F(AutoCorrectDocumentTest, TextUnderACollapsedHeadingIsPassedBy) {
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "from the caret");
        SetUp();
        Add("Top teh{2}");
        Add("Hidden teh{2}");
        Add("Next teh{2}");
        // Every paragraph starts at level 9 and the first and third are then raised to 0. The
        // collapsed section of paragraph 0 therefore holds paragraph 1 and ends at paragraph 2, a
        // heading of the same level.
        for (int32_t p = 0; p < doc->GetParCount(); ++p) doc->GetPar(p)->Format.OutlineLevel = 9;
        doc->GetPar(0)->Format.OutlineLevel = 0;
        doc->GetPar(0)->Format.Collapsed = 1;
        doc->GetPar(2)->Format.OutlineLevel = 0;
        // The levels and the collapsed flag were written straight into the formats, so the spans
        // have to be marked for working out again before the run relies on them.
        MarkCollapsedSpansDirty(*doc);
        if (selected) {
            // The range runs from the first heading to the end of "Next teh" and so includes the
            // hidden paragraph, which must be passed by even when selected.
            doc->Selection->SetSingleRange(0, 0, 2, 8);
        } else {
            doc->ClearSelection();
            TDocPosRec caret{};
            SetDocPos(0, 0, caret);
            doc->SetCaretPos(caret, 0);
        }
        EXPECT_EQ(2, AutoCorrectDocument(*doc));
        // Two questions, not three: the hidden text is never asked about, rather than asked about
        // and left.
        EXPECT_EQ(2u, gQuestions.size());
        EXPECT_EQ("Top the", Plain(0));
        EXPECT_EQ("Hidden teh", Plain(1));
        EXPECT_EQ("Next the", Plain(2));
    }
}

// During the run web addresses count as words and the spelling pass is held; the user's option comes back.
TEST_F(AutoCorrectDocumentTest, TheRunTreatsAddressesAsWordsAndGivesTheOptionBack) {
    // The lambda below captures nothing and so cannot reach the fixture's doc; static locals give
    // it the document and a place for its findings.
    static TDoc* gDoc;
    static std::vector<std::pair<bool, bool>> gSeen;  // (addresses as words, spelling restarts held)
    gDoc = &*doc;
    gSeen.clear();
    const TSeamScope<TAutocorrectQuestionServices> ask(
        {.ask = [](const std::wstring& d, const std::wstring& w, int32_t l) {
            // Both states are read while a question is open, that is, in the middle of the run;
            // the checks after the run see only what was put back.
            gSeen.emplace_back(TreatUrlsAsWords(), gDoc->GetStateFlag(sfNoSpellRestart));
            return Ask(d, w, l);
        }});
    Add("A teh{2}");
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        gSeen.clear();
        // The option is tried both off and on, so a run that simply cleared or set it at the end
        // would fail one of the passes.
        Options().optionFlags = before ? (Options().optionFlags | ofTreatUrlsAsWords)
                                       : (Options().optionFlags & ~ofTreatUrlsAsWords);
        // Refusing leaves "teh" in place, so the second pass over the same document has something
        // to ask about again.
        gAnswers = {caReject};
        AutoCorrectDocument(*doc);
        ASSERT_FALSE(gSeen.empty());
        EXPECT_TRUE(gSeen[0].first);
        EXPECT_TRUE(gSeen[0].second);
        EXPECT_EQ(before, TreatUrlsAsWords());
        EXPECT_FALSE(doc->GetStateFlag(sfNoSpellRestart));
    }
}
