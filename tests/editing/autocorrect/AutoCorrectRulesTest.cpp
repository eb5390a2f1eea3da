// AutoCorrect as you type through code 25 and one rule through code 26: each correction is one recorded step
// that undo takes back to exactly the typed text.
#include <gtest/gtest.h>
#include <windows.h>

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
    Options().misc.autocorrectFlags &= ~acSentenceCapitals;  // sentence starts have their own table below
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
        Options().misc.autocorrectFlags &= ~acSentenceCapitals;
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
        Options().misc.autocorrectFlags &= ~acSentenceCapitals;  // a paragraph's first word is a sentence start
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
        Options().misc.autocorrectFlags &= ~acSentenceCapitals;  // the paragraph's first word is a sentence start
        TAutocorrectLangOptions& french = AutocorrectManager()->GetLangOptions(0x040C);
        if (c.thousands) french.Flags |= kFrenchThousands; else french.Flags &= ~kFrenchThousands;
        const std::string typed = c.typed;
        Add("<" + std::to_string(cpLanguage) + "=1036>" + typed + "{2}");
        Typed(' ', static_cast<int32_t>(typed.size()) - 1);
        EXPECT_EQ(c.expected, Plain(0));
    }
}

// Caps Lock as the thread sees it; restored by the destructor.
class TCapsLockState {
public:
    explicit TCapsLockState(bool on) {
        GetKeyboardState(saved_);
        Set(on);
    }
    ~TCapsLockState() { SetKeyboardState(saved_); }
    void Set(bool on) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CAPITAL] = on ? 1 : 0;
        SetKeyboardState(keys);
    }

private:
    BYTE saved_[256];
};

// Rules 2, 3, 4 and the Spanish ordinal letters as typed: each case is one undo step back to the typed bytes.
TEST_F(AutoCorrectRulesTest, TypedCapsLockSentenceQuotesAndSpanishOrdinals) {
    const struct {
        const char* typed;
        int32_t language;
        bool capsLock;
        const char* expected;
    } cases[] = {
        {"hELLO ", 1033, true, "Hello "},
        {"hELLO ", 1033, false, "hELLO "},            // typed without Caps Lock: left alone
        {"End. now ", 1033, false, "End. Now "},
        {"first ", 1033, false, "First "},            // a paragraph's first word
        {"Approx. now ", 1033, false, "Approx. now "},  // a listed abbreviation ends no sentence
        {"the www.x.com ", 1033, false, "the www.x.com "},  // no capital inside a web address
        {"A \"", 1033, false, "A \x93"},
        {"A \x93" "b\"", 1033, false, "A \x93" "b\x94"},
        {"A it'", 1033, false, "A it\x92"},
        {"A '99 ", 1033, false, "A \x92" "99 "},
        {"A 'em ", 1033, false, "A \x92" "em "},
        {"A '12a ", 1033, false, "A '12a "},
        {"A \"", 1036, false, "A \xAB\x0B"},          // French: the guillemet takes its no-break space
        {"A \xAB" "mot\"", 1036, false, "A \xAB" "mot\x0B\xBB"},
        {"A 1a ", 1034, false, "A 1\xAA "},
        {"A 2o ", 1034, false, "A 2\xBA "},
        {"A 2oa ", 1034, false, "A 2oa "},
        {"A 1a ", 1033, false, "A 1a "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        TCapsLockState caps(c.capsLock);
        const std::string typed = c.typed;
        Add("<" + std::to_string(cpLanguage) + "=" + std::to_string(c.language) + ">" + typed + "{2}");
        const int32_t at = static_cast<int32_t>(typed.size()) - 1;
        const bool recorded = Typed(static_cast<uint8_t>(typed[at]), at);
        EXPECT_EQ(c.expected, Plain(0));
        EXPECT_EQ(typed != c.expected, recorded);
        if (recorded) {
            doc->Undo(true);
            EXPECT_EQ(typed, Plain(0));
        }
    }
}

// Rule 2 from the report (code 26) corrects whatever the key's state; switched off, the typed rule does nothing.
TEST_F(AutoCorrectRulesTest, CapsLockRuleFromTheReportIgnoresTheKey) {
    TCapsLockState caps(false);
    Add("hELLO {2}");
    EXPECT_TRUE(Rule(2, 6));
    EXPECT_EQ("Hello ", Plain(0));

    SetUp();
    caps.Set(true);
    Options().misc.autocorrectFlags &= ~acCapsLock;
    Add("hELLO {2}");
    EXPECT_FALSE(Typed(' ', 5));
    EXPECT_EQ("hELLO ", Plain(0));
}

// Rules 5 to 7 at a position (the report and the document-wide run reach them; typing does not).
TEST_F(AutoCorrectRulesTest, SpacesAroundPunctuation) {
    const struct {
        uint8_t rule;
        const char* text;
        int32_t at;
        int32_t language;
        const char* expected;
    } cases[] = {
        {5, "a   b", 2, 1033, "a b"},
        {5, "End.   Next", 5, 1033, "End.  Next"},  // two spaces stay after a sentence end
        {5, "word   ", 5, 1033, "word"},            // spaces before the paragraph's end go
        {5, "a b", 2, 1033, "a b"},
        {6, "a,b", 2, 1033, "a, b"},
        {6, "3,5", 2, 1033, "3,5"},                 // a decimal comma between digits
        {6, "a:b", 2, 1036, "a\x0B: b"},            // French: a no-break space before the colon
        {6, "word(s)", 5, 1033, "word(s)"},
        {7, "mot !", 4, 1036, "mot\x0B!"},
        {7, "mot !", 4, 1033, "mot !"},
        {7, "\xAB mot", 2, 1036, "\xAB\x0Bmot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " rule " + std::to_string(c.rule));
        SetUp();
        const std::string text = c.text;
        Add("<" + std::to_string(cpLanguage) + "=" + std::to_string(c.language) + ">" + text + "{2}");
        const bool recorded = Rule(c.rule, c.at);
        EXPECT_EQ(c.expected, Plain(0));
        EXPECT_EQ(text != c.expected, recorded);
        if (recorded) {
            doc->Undo(true);
            EXPECT_EQ(text, Plain(0));
        }
    }
}

// Inserted text is corrected as typing would have corrected it, in one undo step, and only by the rules the
// caller admits.
TEST_F(AutoCorrectRulesTest, InsertedRangeIsCorrectedAsTyped) {
    const struct {
        const char* text;
        uint32_t mask;
        const char* expected;
        bool superscript;  // the "st" of 21st
    } cases[] = {
        {"teh 21st cat", ~0u, "The 21st cat", true},
        {"teh 21st cat", 1u << 8, "teh 21st cat", true},  // ordinals only, as the insert-text command asks
        {"teh 21st cat", 0, "teh 21st cat", false},
        {"I said \"yes\" to teh end", ~0u, "I said \x93yes\x94 to the end", false},
        {"Go   on. to be", ~0u, "Go on. To be", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " mask " + std::to_string(c.mask));
        SetUp();
        const std::string text = c.text;
        Add(text + "{2}");
        const bool changed = AutoCorrectRange(*doc, 0, 0, static_cast<int32_t>(text.size()), c.mask);
        EXPECT_EQ(c.expected, Plain(0));
        const size_t at = Plain(0).find("21st");
        if (at != std::string::npos) {
            EXPECT_EQ(c.superscript, PropOf(static_cast<int32_t>(at) + 2, cpVertPos) == 1);
            EXPECT_NE(1, PropOf(static_cast<int32_t>(at) + 1, cpVertPos));
        }
        EXPECT_EQ(text != c.expected || c.superscript, changed);
        if (changed) {
            doc->Undo(true);
            EXPECT_EQ(text, Plain(0)) << "one undo takes every correction back";
        }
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
