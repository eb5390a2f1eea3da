// Word completion's use of the text around the caret, remembered per paragraph: the same scores and the same
// candidate order as reading every paragraph again, through edits, and within the time budget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/Operation.h"
#include "foundation/strings/CompareLocale.h"
#include "document/DocTestSupport.h"
#include "editing/UndoTestSupport.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/RadedEzav.h"
#include "tools/spelling/RadedEzavNearby.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {

// Code page 1252 is Windows Western European. Both readings must use the same one: the paragraph
// text would otherwise be other bytes in one of them and the scores could differ.
constexpr uint32_t kLatin = 1252;

struct Bytes : TMemory {
    explicit Bytes(const std::string& text) { AppendString(text); }
};

// Holds the remembering scorer against a plain one. Read rescans the whole document on each call
// and is the reference, while Remembered asks use_, which keeps what it learnt from one call to
// the next within a test. A test therefore edits the document between calls and expects equal
// scores from both.
class RadedEzavNearby : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        use_ = std::make_unique<TRadedEzavNearbyUse>();
    }
    // The four texts bring together what makes counting words hard: capitals, hyphens,
    // apostrophes, a double space, punctuation between words, and phrases that overlap, as "New
    // York" does with "New York City".
    void Build() {
        Add("The cat sat on the mat. the cat ran to New York and new york{2}");
        Add("Polish your polish; don't stop, well-known cat-flap THE CAT{2}");
        Add("o'clock the  cat the-cat cats cat's Cat{2}");
        Add("New York New York City, the cat sat{2}");
    }
    // Every paragraph read again, the caret's as given.
    std::vector<int64_t> Read(int32_t caretPar, const std::string& caretText, bool join,
                              const std::vector<std::string_view>& candidates) {
        std::vector<int64_t> scores(candidates.size(), 0);
        // ScoreNearbyText adds to the scores it is given, so one vector runs through all the calls
        // and ends as the sum. The caret's paragraph is skipped in the loop because caretText
        // stands for it; reading both would count its words twice.
        ScoreNearbyText(caretText, join, candidates, scores);
        for (int32_t i = 0; i < doc->GetParCount(); ++i)
            if (i != caretPar) ScoreNearbyText(RadedEzavParagraphText(*doc, i, kLatin), join, candidates, scores);
        return scores;
    }
    // The default budget of a second is ample for these few short paragraphs, so the time limit
    // plays no part unless a test passes a smaller one. Score is expected to return true even when
    // the budget ends the reading early.
    std::vector<int64_t> Remembered(int32_t caretPar, const std::string& caretText, bool join,
                                    const std::vector<std::string_view>& candidates, uint32_t budgetMs = 1000) {
        TNearbyQuestion q;
        q.doc = doc.get();
        q.caretPar = caretPar;
        q.caretText = caretText;
        q.codePage = kLatin;
        q.apostrophesJoin = join;
        q.budgetMs = budgetMs;
        std::vector<int64_t> scores(candidates.size(), 0);
        EXPECT_TRUE(use_->Score(q, candidates, scores));
        return scores;
    }
    void Type(const std::string& text) {
        // The typing is wrapped in an operation and committed so that doc->Undo can take it back
        // later as one step.
        auto* op = new TOperation(doc.get(), 0);
        doc->BeginOperation(op);
        doc->TypeText(Bytes(text), 0);
        doc->EndOperation();
        doc->CommitOperation(op);
    }
    void Caret(int32_t par, int32_t chr) {
        doc->ClearSelection();
        SetDocPos(par, chr, doc->CaretPos);
    }

    // As a member it is in place before SetUp runs and lasts as long as the fixture, so both
    // readings compare words under the same locale.
    TCompareLocaleScope locale_{1033};
    std::unique_ptr<TRadedEzavNearbyUse> use_;
};

}  // namespace

TEST_F(RadedEzavNearby, RememberedScoresEqualReadingEveryParagraph) {
    Build();
    struct TCase {
        std::vector<std::string_view> candidates;
        bool join;
    } cases[] = {
        {{"the", "then", "there"}, false},
        {{"cat", "cat sat", "cats", "cat's"}, false},
        {{"cat", "cat sat", "cats", "cat's"}, true},
        {{"Polish", "polish"}, false},                  // a word counts for the first equal candidate only
        {{"new", "New York", "New York City", "york"}, false},
        {{"don't", "don", "o'clock", "clock"}, false},
        {{"don't", "don", "o'clock", "clock"}, true},
        {{"well-known", "cat-flap", "the-cat", "well"}, false},
        {{"the cat", "the", "the cat sat", "THE CAT"}, false},
        {{"mat. the", "cat,", "x"}, false},             // punctuation never joins
    };
    for (const TCase& c : cases) {
        // One use_ serves all cases, so what it remembers has to answer for other candidates, the
        // other apostrophe rule and another caret paragraph.
        for (const int32_t caretPar : {0, 2}) {
            // The caret text is deliberately not the stored paragraph: at 2 it lacks "cats cat's
            // Cat". A scorer that took the stored text instead would give "cats" too much.
            const std::string caretText = caretPar == 0 ? "The cat sat on the  the cat ran" : "o'clock the cat";
            SCOPED_TRACE(std::string(c.candidates[0]) + (c.join ? " joined" : "") + " caret " + std::to_string(caretPar));
            EXPECT_EQ(Remembered(caretPar, caretText, c.join, c.candidates), Read(caretPar, caretText, c.join, c.candidates));
        }
    }
    // The reading itself, by hand: "cat" 3 alone; "cat sat" 1 (taking the 3 of its "cat"); "Polish" takes both.
    EXPECT_EQ(Read(3, "", false, {"cat", "cat sat"}), (std::vector<int64_t>{3 * 6 - 3, 1}));
    // Paragraph 1 holds "Polish" and "polish", 3 points each, and both go to the first candidate:
    // 2 * 3 = 6, leaving 0 for the second, which differs only in case.
    EXPECT_EQ(Remembered(3, "", false, {"Polish", "polish"}), (std::vector<int64_t>{6, 0}));
}

TEST_F(RadedEzavNearby, EditsReadOnlyTheParagraphsTheyChange) {
    Build();
    for (int i = 0; i < 20; ++i) Add("filler words without a cat in sight{2}");
    const std::vector<std::string_view> candidates = {"cat", "the cat", "cats", "sight"};
    // ParagraphsReadLastTime tells of the latest Score call only, so each step runs this first and
    // checks the count afterwards.
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Remembered(0, "", false, candidates), Read(0, "", false, candidates));
    };
    same("first reading");
    // 4 paragraphs from Build and 20 of filler make 24. The caret's paragraph is among those
    // counted, though its text here is empty.
    EXPECT_EQ(use_->ParagraphsReadLastTime(), doc->GetParCount());
    same("nothing changed");
    EXPECT_EQ(use_->ParagraphsReadLastTime(), 0);

    Caret(5, 7);
    Type(" cat cats");
    same("typed");
    EXPECT_EQ(use_->ParagraphsReadLastTime(), 1);
    doc->Undo(false);
    same("undone");
    EXPECT_EQ(use_->ParagraphsReadLastTime(), 1);

    Caret(1, 6);
    Type("\r");  // Enter: the paragraphs after it move down
    ASSERT_EQ(doc->GetParCount(), 25);
    same("split");
    EXPECT_LE(use_->ParagraphsReadLastTime(), 2);

    // RemovePar hands the paragraph back and the caller deletes it. Those below move up by one
    // index, and a count of 0 shows that they are recognised at their new places.
    delete doc->RemovePar(3);
    same("removed");
    EXPECT_EQ(use_->ParagraphsReadLastTime(), 0);

    auto* par = new TPar(doc.get());
    doctest::Append(*par, "the cat the cat{2}");
    doc->InsertPar(10, par, stMain);
    same("inserted");
    EXPECT_EQ(use_->ParagraphsReadLastTime(), 1);

    // A paragraph changed without a reading in between keeps no stale words.
    TPar scratch(nullptr);
    doctest::Append(scratch, "cats cats cats{2}");
    // The content is replaced directly, with no operation around it, so ContentChanged is called
    // to announce the change. The words "without" and "sight" go and "cats" comes in three times,
    // so remembered words of the old text would show in the scores.
    doc->GetPar(12)->SetContent(scratch.Content.Data(), scratch.Content.Length());
    doc->GetPar(12)->ContentChanged();
    same("content replaced");
}

TEST_F(RadedEzavNearby, TheBudgetStopsReadingNearestFirst) {
    for (int i = 0; i < 6; ++i) Add("cat " + std::string(static_cast<size_t>(i), 'x') + "{2}");
    const std::vector<std::string_view> candidates = {"cat"};
    // With no time at all each keystroke reads one paragraph, the caret's first, then alternately up and down.
    std::vector<int64_t> got;
    // Each of the five other paragraphs holds one "cat" worth 3, so the score shows how many have
    // been read so far. The first call spends its one reading on the empty caret text and gives 0;
    // the sixth reaches 5 * 3 = 15, the full result.
    for (const int expected : {0, 3, 6, 9, 12, 15}) {
        got = Remembered(2, "", false, candidates, 0);
        EXPECT_EQ(use_->ParagraphsReadLastTime(), 1);
        EXPECT_EQ(got[0], expected) << "the caret's own paragraph is read from the caret text";
    }
    EXPECT_EQ(got, Read(2, "", false, candidates));
    EXPECT_EQ(use_->RememberedParagraphs(), 6);
}

namespace {

// The candidates of a spellchecker over a small word list, ranked with and without what is remembered.
class RadedEzavNearbyOrder : public RadedEzavNearby {
protected:
    // The word list and vocabulary are made anew for each test. Counting a new word starts it at
    // 0, hence the loop up to and including the frequency: "their" with 9 is counted ten times.
    void SetUp() override {
        RadedEzavNearby::SetUp();
        folder_.Write("words.tlx", "the\r\ntheir\r\nthem\r\ntheme\r\nthen\r\nthere\r\nthereby\r\nthermal\r\nthese\r\n"
                                   "thesis\r\ntheory\r\nthey\r\nbook\r\nbooks\r\nbookcase\r\nhouse\r\nhousing\r\n");
        folder_.Describe("en.vqc", 1033, {"words.tlx"});
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        s_ = manager_->GetSpellchecker(1033, true);
        ASSERT_NE(s_, nullptr);
        const std::initializer_list<std::pair<const char*, int>> vocabulary = {
            {"their", 9}, {"theme", 8},    {"there", 7}, {"thereby", 6}, {"thermal", 5}, {"these", 4},
            {"thesis", 3}, {"theory", 2}, {"bookcase", 4}, {"books", 1}, {"housing", 2}, {"house", 1}};
        for (const auto& [w, frequency] : vocabulary)
            for (int i = 0; i <= frequency; ++i) s_->CountDictionaryWord(w);
    }
    std::string Complete(const std::string& before, int32_t caretPar, bool remembered) {
        TRadedEzavText text;
        text.before = before;
        const std::string caretText = "";
        // Order 0 is the caret text and order n is paragraph n - 1; false means there are no more.
        text.nearby = [&](int32_t order, std::string& out) {
            if (order > doc->GetParCount()) return false;
            out = order == 0 ? caretText : RadedEzavParagraphText(*doc, order - 1, kLatin);
            // The caret's paragraph yields empty text but still returns true, since false would
            // end the reading before the paragraphs after it.
            if (order > 0 && order - 1 == caretPar) out.clear();
            return true;
        };
        // A minute, so that a slow machine cannot cut the plain reading short and change the
        // order.
        text.nearbyBudgetMs = 60000;
        TNearbyQuestion q;
        q.doc = doc.get();
        q.caretPar = caretPar;
        q.caretText = caretText;
        q.codePage = kLatin;
        if (remembered)
            text.nearbyUse = [&](const std::vector<std::string_view>& texts, bool join, std::vector<int64_t>& add) {
                // Whether apostrophes join is known only once the completion asks, so it is put
                // into the question here, just before scoring.
                q.apostrophesJoin = join;
                return use_->Score(q, texts, add);
            };
        TRadedEzavResult result;
        FindRadedEzavCandidates(*s_, text, result);
        std::string out;
        for (const std::string& c : result.candidates) out += (out.empty() ? "" : " ") + c;
        return out;
    }

    // Declared before manager_, so it is destroyed after it and the folder outlasts the
    // spellcheckers that use its files.
    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
    TSpellchecker* s_ = nullptr;
};

}  // namespace

TEST_F(RadedEzavNearbyOrder, TheOrderIsThatOfReadingEveryParagraph) {
    Add("The thermal thesis: thermal theory, Thermal THEORY and the thereby clause.{2}");
    Add("books and a bookcase; housing, housing, house{2}");
    Add("the theme of the thesis is the theme{2}");
    struct TCase {
        const char* typed;
        int32_t caretPar;
        const char* withoutText;  // frequency alone, for a case where the text decides
    } cases[] = {
        {"the", 0, "their theme there thereby thermal these"},  // the text: theme thesis up
        {"The", 2, nullptr},
        {"THE", 1, nullptr},
        {"so the", 2, nullptr},
        {"boo", 0, nullptr},
        {"hou", 1, nullptr},
        {"hou", 0, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " @" + std::to_string(c.caretPar));
        // The order found by plain reading is the expected value, so the cases need no
        // hand-written lists.
        const std::string read = Complete(c.typed, c.caretPar, false);
        EXPECT_EQ(Complete(c.typed, c.caretPar, true), read);
        // Guards against an empty success: if both ways ignored the text, they would still agree.
        // For "the" at paragraph 0, paragraph 2 has "theme" twice and "thesis" once, which must
        // move the order away from frequency alone.
        if (c.withoutText) {
            TRadedEzavText plain;
            plain.before = c.typed;
            TRadedEzavResult result;
            FindRadedEzavCandidates(*s_, plain, result);
            std::string alone;
            for (const std::string& x : result.candidates) alone += (alone.empty() ? "" : " ") + x;
            EXPECT_EQ(alone, c.withoutText);
            EXPECT_NE(read, alone) << "the text around changes the order";
        }
    }
}
