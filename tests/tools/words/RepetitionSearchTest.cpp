// The repetition search: distance, case, numbers, ignored pairs, phrases, direction and Always Ignore.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/TextDocSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "foundation/Seam.h"
#include "foundation/strings/OverusedWordsData.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/RepetitionSearch.h"

namespace repetitionsearchtest {

using doctest::DocOf;

namespace {

constexpr int32_t kEnglishUS = 1033;

std::string English(const std::string& text) {
    return "<22=1033>" + text + "{2}";
}

// Distinct words that are no forms of one another.
std::string Fillers(int n) {
    static const char* const words[] = {"apple", "banana", "cherry", "delta",  "eagle",  "falcon", "garden", "harbor",
                                        "island", "jungle", "kettle", "lemon", "mirror", "needle", "orange", "pepper"};
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(words[i]) + " ";
    return text;
}

// The texts of the selection's ranges.
std::vector<std::string> Selected(TDoc& doc) {
    std::vector<std::string> texts;
    for (int i = 0; i < doc.Selection->GetCount(); ++i) texts.push_back(doctest::TextOf(doc, *doc.Selection->GetRange(i)));
    return texts;
}

using TTexts = std::vector<std::string>;

// The English words to ignore emptied for a test, so that "the" may repeat.
class TNoIgnoredPairs {
public:
    TNoIgnoredPairs() : kept_(OverusedLanguageData(kEnglishUS).wordPairs) { OverusedLanguageData(kEnglishUS).wordPairs.clear(); }
    ~TNoIgnoredPairs() { OverusedLanguageData(kEnglishUS).wordPairs = kept_; }
    TNoIgnoredPairs(const TNoIgnoredPairs&) = delete;
    TNoIgnoredPairs& operator=(const TNoIgnoredPairs&) = delete;

private:
    std::vector<std::string> kept_;
};

// The caret where the window would put it.
void Place(TDoc& doc, int32_t par, int32_t chr) {
    SetDocPos(par, chr, doc.CaretPos);
    doc.Select(par, chr, par, chr);
}

}  // namespace

TEST(RepetitionSearch, WordsCloserThanTheDistanceAreReported) {
    struct {
        int between;
        bool reported;
    } cases[] = {{0, true}, {14, true}, {15, false}};
    for (const auto& c : cases) {
        auto doc = DocOf({English("dog " + Fillers(c.between) + "dog.")});
        EXPECT_EQ(FindRepetition(*doc, true, {}), c.reported) << c.between;
        if (c.reported) {
            EXPECT_EQ(Selected(*doc), (TTexts{"dog", "dog"}));
            EXPECT_TRUE(ShowsRepetition(*doc));
        }
    }
    // A smaller distance is the user's choice.
    auto doc = DocOf({English("dog " + Fillers(3) + "dog.")});
    EXPECT_FALSE(FindRepetition(*doc, true, {.minDistance = 3}));
    EXPECT_TRUE(FindRepetition(*doc, true, {.minDistance = 4}));
}

TEST(RepetitionSearch, CaseIsIgnoredNumbersAndUnlabelledTextAreNot) {
    TNoIgnoredPairs noPairs;
    auto doc = DocOf({English("In 1999 and 1999 The river met the sea.")});
    ASSERT_TRUE(FindRepetition(*doc, true, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"The", "the"}));
    auto numbers = DocOf({English("In 1999 and 1999 we met.")});
    EXPECT_FALSE(FindRepetition(*numbers, true, {}));
    auto noLanguage = DocOf({"<22=1024>dog dog.{2}"});
    EXPECT_FALSE(FindRepetition(*noLanguage, true, {}));
}

TEST(RepetitionSearch, IgnoredPairsNeverStartAPhrase) {
    // "the,the" is ignored; "the cat" grows back to "cat".
    auto doc = DocOf({English("the cat sat on a mat and the cat ran.")});
    ASSERT_TRUE(FindRepetition(*doc, true, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"cat", "cat"}));
}

TEST(RepetitionSearch, PhrasesGrowOverSpacesButNotOverCommas) {
    auto phrase = DocOf({English("An old stone bridge stood; we saw the old stone bridge fall.")});
    ASSERT_TRUE(FindRepetition(*phrase, true, {}));
    EXPECT_EQ(Selected(*phrase), (TTexts{"old stone bridge", "old stone bridge"}));
    auto comma = DocOf({English("Fine, dry weather; fine, dry soil.")});
    ASSERT_TRUE(FindRepetition(*comma, true, {}));
    EXPECT_EQ(Selected(*comma), (TTexts{"Fine", "fine"}));
}

TEST(RepetitionSearch, FormsAndDirectionsAndAlwaysIgnore) {
    auto doc = DocOf({English("He walked home and walks back."), English("A cat or a dog, the cat with the dog.")});
    ASSERT_TRUE(FindRepetition(*doc, true, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"walked", "walks"}));
    EXPECT_FALSE(FindRepetition(*DocOf({English("He walked home and walks back.")}), true, {.inflected = false}));
    // Next goes on after the first occurrence of the shown pair.
    ASSERT_TRUE(FindRepetition(*doc, true, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"cat", "cat"}));
    ASSERT_TRUE(FindRepetition(*doc, true, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"dog", "dog"}));
    EXPECT_FALSE(FindRepetition(*doc, true, {}));
    // Previous from the shown pair goes back.
    Place(*doc, 1, 36);
    ASSERT_TRUE(FindRepetition(*doc, false, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"dog", "dog"}));
    ASSERT_TRUE(FindRepetition(*doc, false, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"cat", "cat"}));

    // Always Ignore: the pair joins the words to ignore, and the search passes it by.
    const std::vector<std::string> kept = OverusedLanguageData(kEnglishUS).wordPairs;
    ASSERT_TRUE(IgnoreShownRepetition(*doc));
    EXPECT_FALSE(ShowsRepetition(*doc));
    EXPECT_FALSE(doc->HasSelection());
    Place(*doc, 1, 0);
    ASSERT_TRUE(FindRepetition(*doc, true, {}));
    EXPECT_EQ(Selected(*doc), (TTexts{"dog", "dog"}));
    OverusedLanguageData(kEnglishUS).wordPairs = kept;
}

namespace {
std::vector<TDocRangeRec> gPainted;
void RecordPaint(TDoc&, const TCompoundFragment* ranges) {
    if (!ranges) return;
    for (int i = 0; i < ranges->GetCount(); ++i) gPainted.push_back(*ranges->GetRange(i));
}
}  // namespace

// Selecting the pair painted only the first occurrence: the second one stayed unhighlighted on the screen.
TEST(RepetitionSearch, BothOccurrencesOfAShownPairArePainted) {
    TModelLayoutServices view = Answers<TModelLayoutServices>();
    view.paint = RecordPaint;
    TSeamScope<TModelLayoutServices> painting{view};
    gPainted.clear();
    auto doc = DocOf({English("A red car and the red bus.")});
    ASSERT_TRUE(FindRepetition(*doc, true, {}));
    const TDocRangeRec second = *doc->Selection->GetRange(1);
    EXPECT_TRUE(std::any_of(gPainted.begin(), gPainted.end(), [&](const TDocRangeRec& r) {
        return CompareDocPos(r.StartPos, second.EndPos) <= 0 && CompareDocPos(second.StartPos, r.EndPos) <= 0 &&
               r.StartPos.CharIndex >= 10;
    })) << "no paint reached the second \"red\"";
}

}  // namespace repetitionsearchtest
