// The overused-words data of a language.
#include "foundation/strings/OverusedWordsData.h"

#include <windows.h>

#include <algorithm>

#include "foundation/streams/ByteReader.h"
#include "foundation/zip/Compression.h"
#include "foundation/files/Files.h"
#include "foundation/strings/TxtResources.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/streams/Stream.h"

// Loads and indexes the word groups of one language, from text resources, a compressed cache file
// and the user's own lists. A group is a line of comma-separated words, and an index pairs each
// word with the number of its line, so the lines and their index must stay in step. The
// constructor fixes the language, LoadBuiltInGroups fills the built-in indexes and then has
// BuildGroupIndex rebuild the user's, and the queries scan whichever index they are given. Words
// are matched by the system's comparison for that language, ignoring case.
const char kEnglishWordPairs[] = "a,a\r\na,an\r\nan,an\r\nas,as\r\nof,of\r\nthe,the\r\nto,to\r\n";

namespace {

constexpr int kPrimaryEnglish = 9;

int CompareWords(int32_t language, const std::string& a, const std::string& b) {
    const int r = CompareStringA(MAKELCID(static_cast<WORD>(language), SORT_DEFAULT), NORM_IGNORECASE | SORT_STRINGSORT,
                                 a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    return r - 2;
}

// Stable, so words that compare equal keep the order in which they were added, and a search that
// stops at the first match finds the entry added first.
void SortIndex(TWordIndex& index, int32_t language) {
    std::stable_sort(index.begin(), index.end(),
                     [language](const auto& x, const auto& y) { return CompareWords(language, x.first, y.first) < 0; });
}

// Reads the cache's content; false (and nothing kept) when it is damaged.
bool ReadCache(const uint8_t* p, size_t size, std::vector<std::string>& lines, TWordIndex& index) {
    TByteReader r(p, size);
    r.Skip(4);  // a zero word
    int32_t count = static_cast<int32_t>(r.U32());
    // Each record takes more than one byte, so a count above the size of the block cannot be true;
    // it is refused before the loop starts appending.
    if (!r.Ok() || count < 0 || static_cast<size_t>(count) > size) return false;
    for (int32_t i = 0; i < count; ++i) {
        const size_t len = r.U16();
        const uint8_t* text = r.Bytes(len);
        if (!r.Ok()) return false;
        lines.emplace_back(reinterpret_cast<const char*>(text), len);
    }
    count = static_cast<int32_t>(r.U32());
    if (!r.Ok() || count < 0 || static_cast<size_t>(count) > size) return false;
    for (int32_t i = 0; i < count; ++i) {
        const size_t len = r.U8();
        const uint8_t* text = r.Bytes(len);
        const int32_t group = static_cast<int32_t>(r.U32());
        // Refusing group numbers outside the lines read above lets each index entry be used as a
        // subscript into them. A failure can leave both containers partly filled, and
        // LoadGroupData then clears them.
        if (!r.Ok() || group < 0 || group >= static_cast<int32_t>(lines.size())) return false;
        index.emplace_back(std::string(reinterpret_cast<const char*>(text), len), group);
    }
    return true;
}

// The layout must match ReadCache step by step: four zero bytes, the line count, each line behind
// a 2-byte length, the entry count, then each word behind a 1-byte length and followed by its
// 4-byte group.
void WriteCache(const std::string& file, const std::vector<std::string>& lines, const TWordIndex& index) {
    std::string block(4, '\0');
    auto int32 = [&](int32_t v) { block.append(reinterpret_cast<const char*>(&v), 4); };
    int32(static_cast<int32_t>(lines.size()));
    for (const auto& l : lines) {
        const auto len = static_cast<uint16_t>(std::min<size_t>(l.size(), 65535));
        block.append(reinterpret_cast<const char*>(&len), 2);
        block.append(l, 0, len);
    }
    int32(static_cast<int32_t>(index.size()));
    for (const auto& e : index) {
        // The length is capped at what its one byte can hold, and the same number of bytes is
        // written, so the reader stays in step: a word of 300 bytes is stored as 255 and its first
        // 255 bytes.
        const auto len = static_cast<uint8_t>(std::min<size_t>(e.first.size(), 255));
        block += static_cast<char>(len);
        block.append(e.first, 0, len);
        int32(e.second);
    }
    try {
        auto deflated = DeflateToStream(block.data(), block.size());
        TSafeFileStream out(file);
        out.Write(deflated->Memory(), static_cast<int32_t>(deflated->Size()));
        out.Commit();
    } catch (...) {
        // The cache only saves time; the data are rebuilt from the resource next time.
    }
}

}  // namespace

// The index must come in empty: new entries are appended, and the resource is read only while it
// has none. An empty cacheFile turns off both reading and writing of the cache.
std::vector<std::string> LoadGroupData(TWordIndex& index, const std::string& resourceName,
                                       const std::string& cacheFile, int32_t language) {
    std::vector<std::string> lines;
    bool cacheRead = false;
    if (!cacheFile.empty() && FileExists(cacheFile)) {
        std::string content;
        try {
            TFileStream in(cacheFile, 0x40);
            const int64_t size = in.TotalSize();
            if (size > 0 && size < (64 << 20)) {
                content.resize(static_cast<size_t>(size));
                in.Read(content.data(), static_cast<int32_t>(size));
            }
        } catch (...) {
        }
        auto inflated = content.empty() ? nullptr : InflateToStream(content.data(), content.size());
        if (inflated && inflated->Size() > 4) {
            cacheRead = true;
            if (!ReadCache(static_cast<const uint8_t*>(inflated->Memory()), static_cast<size_t>(inflated->Size()), lines,
                           index)) {
                lines.clear();
                index.clear();
            }
        }
    }
    if (index.empty()) {
        lines = LoadTxtResource(resourceName);
        for (size_t i = 0; i < lines.size(); ++i) {
            // The index stores the line's position, so the lines must keep their order from here
            // on.
            for (auto& w : ExpandFrontCodedCommaList(lines[i])) index.emplace_back(std::move(w), static_cast<int32_t>(i));
        }
        // Sorted before it is written, so an index read back from the cache is already in order
        // and is not sorted again.
        SortIndex(index, language);
        if (!cacheFile.empty() && !index.empty() && !cacheRead) WriteCache(cacheFile, lines, index);
    }
    return lines;
}

// Only the primary language is kept, so 0x409 and 0x809 both become 9 and share the English data.
TOverusedWords_LangData::TOverusedWords_LangData(int32_t primaryLanguage) : language(primaryLanguage & 0x3FF) {
    if (language == kPrimaryEnglish) {
        builtInWordPairs = kEnglishWordPairs;
        wordPairs = SplitNonEmpty(builtInWordPairs, "\r\n");
        // Plain byte order, not the language's order, so a binary search here must compare the
        // same way.
        std::sort(wordPairs.begin(), wordPairs.end());
    }
}

void TOverusedWords_LangData::LoadBuiltInGroups(const std::string& cacheFolder) {
    const std::string n = std::to_string(language);
    inflectedIndex.clear();
    homophoneIndex.clear();
    // The folder is joined to the name as it is and must end with its separator; English gives
    // "infl9.tmp".
    inflectedGroups = LoadGroupData(inflectedIndex, "INFLECTEDFORMS_" + n,
                                    cacheFolder.empty() ? std::string() : cacheFolder + "infl" + n + ".tmp", language);
    // Just the index of the homophones is kept, which is enough to compare group numbers. With no
    // cache name they come from the resource at each load.
    LoadGroupData(homophoneIndex, "HOMOPHONES_" + n, std::string(), language);
    BuildGroupIndex();
}

// A user line that shares a word with an earlier group joins that group and leaves the list; the loop then
// goes on with the line that moved into its place.
void TOverusedWords_LangData::BuildGroupIndex() {
    userGroupIndex.clear();
    size_t i = 0;
    while (i < userGroups.size()) {
        const std::vector<std::string> words = SplitNonEmpty(userGroups[i], ",");
        int32_t group = -1;
        for (const auto& w : words) {
            for (const auto& e : userGroupIndex) {
                if (WordsEqual(e.first, w)) {
                    group = e.second;
                    break;
                }
            }
            if (group >= 0) break;
        }
        if (group >= 0) {
            userGroups[group] += "," + userGroups[i];
            userGroups.erase(userGroups.begin() + static_cast<ptrdiff_t>(i));
        } else {
            group = static_cast<int32_t>(i++);
        }
        for (const auto& w : words) userGroupIndex.emplace_back(w, group);
    }
    SortIndex(userGroupIndex, language);
    secondListIndex.clear();
    for (size_t l = 0; l < userSecondList.size(); ++l) {
        // These lines are not merged; a word that stands in two of them gets two entries.
        for (auto& w : SplitNonEmpty(userSecondList[l], ",")) secondListIndex.emplace_back(std::move(w), static_cast<int32_t>(l));
    }
    SortIndex(secondListIndex, language);
}

bool TOverusedWords_LangData::WordsEqual(const std::string& a, const std::string& b) const {
    return CompareWords(language, a, b) == 0;
}

// A word can belong to several groups, and one in common is enough: groups 2 and 5 against 5 and 7
// give true. A word missing from the index gives false, even against itself.
bool TOverusedWords_LangData::InSameGroup(const std::string& word, const std::string& other,
                                          const TWordIndex& index) const {
    auto groupsOf = [&](const std::string& w) {
        std::vector<int32_t> groups;
        for (const auto& e : index) {
            if (WordsEqual(e.first, w)) groups.push_back(e.second);
        }
        return groups;
    };
    const auto mine = groupsOf(word);
    if (mine.empty()) return false;
    for (int32_t g : groupsOf(other)) {
        if (std::find(mine.begin(), mine.end(), g) != mine.end()) return true;
    }
    return false;
}

// Appends the whole group of the first matching entry, each word with the same value, and looks no
// further. Nothing is added when the word is unknown or its group number lies outside groupLines,
// which must be the lines the index was built from.
void TOverusedWords_LangData::AddWordGroup(const std::string& word, int32_t value,
                                           std::vector<std::pair<std::string, int32_t>>& target, const TWordIndex& index,
                                           const std::vector<std::string>& groupLines) const {
    for (const auto& e : index) {
        if (!WordsEqual(e.first, word)) continue;
        if (e.second < 0 || e.second >= static_cast<int32_t>(groupLines.size())) return;
        for (auto& w : SplitNonEmpty(groupLines[e.second], ",")) target.emplace_back(std::move(w), value);
        return;
    }
}
