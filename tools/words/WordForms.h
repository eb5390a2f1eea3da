// The forms of a word (walked and walk, cities and city): English and French rules of prefixes and suffixes with
// spelling repairs, joined with the inflected-form groups of the language's overused-words data.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TOverusedWords_LangData;

using TTaggedWords = std::vector<std::pair<std::string, int32_t>>;

// The word (lower case) and its derived forms, each with the tag, appended to list; forms of 3 characters or
// fewer and forms of the built-in groups are left out. data may be nil (no groups).
void GenerateWordForms(const std::string& word, int32_t language, int32_t tag, TTaggedWords& list,
                       const TOverusedWords_LangData* data);
// The word's group members and derived forms, through the user's groups recursively, then the word itself.
void CollectRelatedForms(const std::string& word, const TOverusedWords_LangData& data, std::vector<std::string>& list);
// Whether b is a form of a in the language; answers are cached per ordered pair until ForgetWordForms.
bool AreWordForms(const std::string& a, const std::string& b, int32_t language, const TOverusedWords_LangData& data);
// After the language's groups changed.
void ForgetWordForms(int32_t language);
bool WordFormsCached(const std::string& a, const std::string& b, int32_t language);

// 0 no upper-case letter, 3 no lower-case letter, 1 every part lower case or capitalised, 2 mixed.
int CaseClass(const std::string& word, int32_t language);

// Word completion computes its candidates without the prefix rules, for speed.
class TWordFormPrefixesOff {
public:
    TWordFormPrefixesOff();
    ~TWordFormPrefixesOff();
    TWordFormPrefixesOff(const TWordFormPrefixesOff&) = delete;
    TWordFormPrefixesOff& operator=(const TWordFormPrefixesOff&) = delete;

private:
    bool previous_;
};
