// Word forms by rules and groups, and the cached answers to "is b a form of a".
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/strings/OverusedWordsData.h"
#include "tools/words/WordForms.h"

namespace wordformstest {

namespace {

constexpr int32_t kEnglishUS = 1033;
constexpr int32_t kFrench = 1036;

std::vector<std::string> FormsOf(const std::string& word, int32_t language) {
    TTaggedWords list;
    GenerateWordForms(word, language, 7, list, nullptr);
    std::vector<std::string> forms;
    for (const auto& [form, tag] : list) {
        EXPECT_EQ(tag, 7) << form;
        forms.push_back(form);
    }
    return forms;
}

bool Has(const std::vector<std::string>& forms, const std::string& form) {
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

}  // namespace

TEST(WordForms, RulesFindTheBaseForm) {
    struct {
        const char* word;
        int32_t language;
        const char* form;
    } cases[] = {
        {"walked", kEnglishUS, "walk"},         {"stopped", kEnglishUS, "stop"},
        {"happiness", kEnglishUS, "happy"},     {"wolves", kEnglishUS, "wolf"},
        {"wolves", kEnglishUS, "wolfe"},        {"abolition", kEnglishUS, "abolish"},
        {"Chats", kFrench, "chat"},             {"cities", kEnglishUS, "city"},
        {"policemen", kEnglishUS, "policeman"}, {"unhappiness", kEnglishUS, "happy"},
        {"Walked", kEnglishUS, "walked"},  // the word itself, lowered
    };
    for (const auto& c : cases) EXPECT_TRUE(Has(FormsOf(c.word, c.language), c.form)) << c.word << " -> " << c.form;
}

TEST(WordForms, ShortFormsAndForeignRulesAreLeftOut) {
    EXPECT_TRUE(FormsOf("ran", kEnglishUS).empty());
    EXPECT_FALSE(Has(FormsOf("reached", kEnglishUS), "ach"));  // the prefix "re" leaves too short a stem
    for (const auto& form : FormsOf("walkers", kEnglishUS)) EXPECT_GT(form.size(), 3u) << form;
    // French strips only its plural s: no English suffix, no prefix.
    const auto french = FormsOf("refaites", kFrench);
    EXPECT_TRUE(Has(french, "refaite"));
    EXPECT_FALSE(Has(french, "faites"));
    EXPECT_FALSE(Has(french, "refait"));
    // German has no rules: the word alone.
    EXPECT_EQ(FormsOf("Hunde", 1031), std::vector<std::string>{"hunde"});
}

TEST(WordForms, CompletionLeavesThePrefixesOut) {
    {
        TWordFormPrefixesOff off;
        EXPECT_FALSE(Has(FormsOf("unhappiness", kEnglishUS), "happiness"));
    }
    EXPECT_TRUE(Has(FormsOf("unhappiness", kEnglishUS), "happiness"));
}

TEST(WordForms, BuiltInGroupMembersAreNotRuleForms) {
    TOverusedWords_LangData data(kEnglishUS);
    data.inflectedGroups = {"walk,walked,walking"};
    data.inflectedIndex = {{"walk", 0}, {"walked", 0}, {"walking", 0}};
    TTaggedWords list;
    GenerateWordForms("walkers", kEnglishUS, 1, list, &data);
    EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const auto& f) { return f.first == "walk"; }));
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const auto& f) { return f.first == "walker"; }));
}

TEST(WordForms, UserGroupsJoinFormsAndAnswersAreCachedPerOrderedPair) {
    TOverusedWords_LangData data(kEnglishUS);
    ForgetWordForms(kEnglishUS);
    EXPECT_TRUE(AreWordForms("closing", "close", kEnglishUS, data));
    EXPECT_FALSE(AreWordForms("bad", "worse", kEnglishUS, data));
    data.userGroups = {"bad,worse,worst"};
    data.BuildGroupIndex();
    EXPECT_FALSE(AreWordForms("bad", "worse", kEnglishUS, data));  // the answer given before the group came
    EXPECT_TRUE(WordFormsCached("bad", "worse", kEnglishUS));
    EXPECT_FALSE(WordFormsCached("worse", "bad", kEnglishUS));
    EXPECT_TRUE(AreWordForms("worse", "bad", kEnglishUS, data));  // the other order is asked anew
    ForgetWordForms(kEnglishUS);
    EXPECT_TRUE(AreWordForms("bad", "worse", kEnglishUS, data));
    // A user group reaches through another user group (worst to worse to bad), and rule forms of its members.
    data.userGroups = {"bad,worse", "worse,worst"};
    data.BuildGroupIndex();
    ForgetWordForms(kEnglishUS);
    EXPECT_TRUE(AreWordForms("worst", "bad", kEnglishUS, data));
    EXPECT_FALSE(AreWordForms("walked", "bad", kEnglishUS, data));
    ForgetWordForms(kEnglishUS);
}

TEST(WordForms, CaseClasses) {
    struct {
        const char* word;
        int expected;
    } cases[] = {{"walk", 0}, {"NASA", 3}, {"Paris", 1}, {"Jean-Paul", 1}, {"iPhone", 2}, {"McDonald", 2}, {"42", 0}};
    for (const auto& c : cases) EXPECT_EQ(CaseClass(c.word, kEnglishUS), c.expected) << c.word;
}

}  // namespace wordformstest
