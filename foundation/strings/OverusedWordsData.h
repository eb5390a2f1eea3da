// The overused-words tool's data of one language: the built-in inflected-form and homophone groups and
// the user's own groups and lists.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/strings/TxtResources.h"

// Words with the line (group) they belong to, sorted ignoring case.
using TWordIndex = std::vector<std::pair<std::string, int32_t>>;

class TOverusedWords_LangData {
public:
    explicit TOverusedWords_LangData(int32_t primaryLanguage);

    // The inflected forms (resource "INFLECTEDFORMS_%d", cached in cacheFolder as "infl%d.tmp") and the
    // homophones ("HOMOPHONES_%d"); then the user indexes. A missing resource gives empty groups.
    void LoadBuiltInGroups(const std::string& cacheFolder);
    // Merges user lines that share a word into one group and indexes every word; then the second list.
    void BuildGroupIndex();
    bool WordsEqual(const std::string& a, const std::string& b) const;
    // Whether the two words share a group of the index.
    bool InSameGroup(const std::string& word, const std::string& other, const TWordIndex& index) const;
    // The words of word's group line, each with value, appended to target.
    void AddWordGroup(const std::string& word, int32_t value, std::vector<std::pair<std::string, int32_t>>& target,
                      const TWordIndex& index, const std::vector<std::string>& groupLines) const;

    int32_t language;
    std::vector<std::string> inflectedGroups;
    TWordIndex inflectedIndex;
    TWordIndex homophoneIndex;
    std::vector<std::string> userGroups;      // comma-separated lines
    std::vector<std::string> userSecondList;  // comma-separated lines
    TWordIndex userGroupIndex;
    TWordIndex secondListIndex;
    std::vector<std::string> wordPairs;       // sorted
    std::vector<std::string> exclusions;      // sorted
    std::vector<std::string> further;         // sorted
    std::string builtInWordPairs;             // English only
};

// English's built-in word pairs.
extern const char kEnglishWordPairs[];

// Reads a group resource into the lines and the index, through the cache file when it holds a sound copy;
// writes the cache when it had none. A damaged cache is ignored for this run.
std::vector<std::string> LoadGroupData(TWordIndex& index, const std::string& resourceName,
                                       const std::string& cacheFile, int32_t language);
