// AutoCorrect as you type through code 25 and one rule through code 26: each correction is one recorded step
// that undo takes back to exactly the typed text.
#include <gtest/gtest.h>

#include <string>

#include "editing/EditingEngine.h"
#include "editing/FormatTestSupport.h"
#include "editing/autocorrect/AutoCorrectRules.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/strings/CharTables.h"

namespace {

class AutoCorrectRulesTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        BuildCharTables(false);
        FormatFixture::SetUp();
        if (!AutocorrectManager()) CreateAutocorrectManager(nullptr);
    }
    void TearDown() override {
        FormatFixture::TearDown();
        FreeAutocorrectManager();
    }
    // The character at offset at has just been typed.
    bool Typed(uint8_t ch, int32_t at) {
        TDocPosRec pos{};
        SetDocPos(0, at, pos);
        void* const items[] = {&ch, &pos};
        return Run(eoAutoCorrectTyped, items);
    }
    bool Rule(uint8_t rule, int32_t at) {
        TDocPosRec pos{};
        SetDocPos(0, at, pos);
        void* const items[] = {&pos, &rule};
        return Run(eoAutoCorrectRules, items);
    }
    // The format of the character at the offset (a position's format is the character's before it).
    int32_t PropOf(int32_t charIndex, int prop) { return ValueAt(0, charIndex + 1, prop); }
    std::string Plain(int32_t par) {
        std::string out;
        const TPar* p = doc->GetPar(par);
        for (int32_t i = 0; i + 1 < p->GetCharCount(); ++i) out += static_cast<char>(p->GetCharClass(i));
        return out;
    }
    TOptionsScope options_;
};

TEST_F(AutoCorrectRulesTest, TypingASeparatorCorrectsTheTextBeforeIt) {
    const struct {
        const char* typed;  // the separator typed last
        const char* expected;
        int32_t caret;  // after the run
    } cases[] = {
        {"teh ", "the ", 4},
        {"Teh ", "The ", 4},
        {"TEH ", "THE ", 4},
        {"so teh,", "so the,", 7},
        {"TWo ", "Two ", 4},
        {"(c) ", "\xA9 ", 2},
        {"a -- ", "a \x0E ", 4},  // two hyphens, not the hyphen and space, become an en dash (code 14)
        {"yuor.", "your.", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        const std::string typed = c.typed;
        Add(typed + "{2}");
        const int32_t at = static_cast<int32_t>(typed.size()) - 1;
        EXPECT_TRUE(Typed(static_cast<uint8_t>(typed[at]), at));
        EXPECT_EQ(c.expected, Plain(0));
        doc->Undo(true);
        EXPECT_EQ(typed, Plain(0));  // one undo gives back what was typed
        doc->Redo();
        EXPECT_EQ(c.caret, doc->GetPostActions().CaretPos.CharIndex);
    }
}

TEST_F(AutoCorrectRulesTest, TextThatNeedsNoCorrectionRecordsNothing) {
    for (const char* typed : {"the ", "xyz ", "0/2 ", "CDs1 ", "eBook ", "1234 ", "Tw "}) {
        SCOPED_TRACE(typed);
        SetUp();
        const std::string text = typed;
        Add(text + "{2}");
        EXPECT_FALSE(Typed(' ', static_cast<int32_t>(text.size()) - 1));
        EXPECT_EQ(text, Plain(0));
    }
}

TEST_F(AutoCorrectRulesTest, OrdinalsAndFractionsAreFormatted) {
    Add("21st {2}");
    EXPECT_TRUE(Typed(' ', 4));
    EXPECT_NE(1, PropOf(1, cpVertPos));
    EXPECT_EQ(1, PropOf(2, cpVertPos));
    EXPECT_EQ(1, PropOf(3, cpVertPos));
    EXPECT_NE(1, PropOf(4, cpVertPos));

    SetUp();
    Add("see 1/2 {2}");
    EXPECT_TRUE(Typed(' ', 7));
    EXPECT_EQ("see 1/2 ", Plain(0));
    EXPECT_EQ(1, PropOf(4, cpVertPos));
    EXPECT_EQ(1, PropOf(5, cpItalic));
    EXPECT_NE(1, PropOf(5, cpVertPos));
    EXPECT_EQ(2, PropOf(6, cpVertPos));
    EXPECT_NE(2, PropOf(7, cpVertPos));  // the typed space stays as it was
    EXPECT_NE(1, PropOf(3, cpVertPos));

    // Switched off in the options, neither is formatted.
    SetUp();
    Options().misc.autocorrectFlags &= ~(acOrdinals | acFractions);
    Add("21st 1/2 {2}");
    EXPECT_FALSE(Typed(' ', 4));
    EXPECT_FALSE(Typed(' ', 8));
}

TEST_F(AutoCorrectRulesTest, FrenchSeparatesThousandsOnlyWhenAskedAndSetsLigatures) {
    const struct {
        const char* typed;
        bool thousands;
        const char* expected;
    } cases[] = {
        {"12345 ", true, "12\x0B" "345 "},
        {"12345 ", false, "12345 "},
        {"1234 ", true, "1234 "},
        {"1234567 ", true, "1\x0B" "234\x0B" "567 "},
        {"coeur ", false, "c\x9C" "ur "},
        {"Boer ", false, "Boer "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        TAutocorrectLangOptions& french = AutocorrectManager()->GetLangOptions(0x040C);
        if (c.thousands) french.Flags |= kFrenchThousands; else french.Flags &= ~kFrenchThousands;
        const std::string typed = c.typed;
        Add("<" + std::to_string(cpLanguage) + "=1036>" + typed + "{2}");
        Typed(' ', static_cast<int32_t>(typed.size()) - 1);
        EXPECT_EQ(c.expected, Plain(0));
    }
}

// Code 26 runs the one rule it names and no other.
TEST_F(AutoCorrectRulesTest, OneRuleAtAPosition) {
    Add("TWo teh {2}");
    EXPECT_TRUE(Rule(1, 3));
    EXPECT_EQ("Two teh ", Plain(0));
    EXPECT_FALSE(Rule(1, 7));
    EXPECT_TRUE(Rule(0, 7));
    EXPECT_EQ("Two the ", Plain(0));
}

// Without the manager (nothing created at start-up) the codes record nothing.
TEST_F(AutoCorrectRulesTest, WithoutTheManagerNothingChanges) {
    FreeAutocorrectManager();
    Add("teh {2}");
    EXPECT_FALSE(Typed(' ', 3));
    EXPECT_EQ("teh ", Plain(0));
}

}  // namespace
