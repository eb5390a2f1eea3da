/*
 * Turns a lexicon's bytes into something searchable. ReadCompressed inflates a block and expands
 * its prefix-coded entries into one buffer, data_, with starts_ giving the offset of each entry
 * and FirstIndex and LastIndex giving, per first byte, the range that FindEntry has to search.
 * ReadText fills the sorted Words list instead, and TextBytes turns that list back into lines.
 * Kind tells the two forms apart, so FindEntry answers false for a word list. Comparisons and case
 * changes of a block run under its own locale, set by a scope object.
 */
#include "tools/spelling/SpellcheckLexicon.h"

#include <algorithm>
#include <cstring>

#include "foundation/streams/ByteReader.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/zip/Compression.h"
#include "foundation/streams/Stream.h"

namespace {

constexpr uint8_t kEntryEnd = 0x7F;
constexpr uint8_t kLastPrefixByte = 0x3F;
constexpr size_t kHeaderSize = 24;

}  // namespace

TSpellcheckLexicon::TSpellcheckLexicon(std::string path, TLexiconKind kind) : Path(std::move(path)), Kind(kind) {
    std::fill(std::begin(FirstIndex), std::end(FirstIndex), kNoLexiconEntry);
    std::fill(std::begin(LastIndex), std::end(LastIndex), kNoLexiconEntry);
    // One offset for zero entries keeps the rule that starts_ holds WordCount + 1 offsets, so
    // Entry can read starts_[i + 1] for the last entry too.
    starts_.push_back(0);
}

std::string_view TSpellcheckLexicon::Entry(int32_t i) const {
    if (i < 0 || i >= WordCount) return {};
    // The stored NUL after each entry is not part of it.
    return std::string_view(data_.data() + starts_[i], starts_[i + 1] - starts_[i] - 1);
}

std::string_view TSpellcheckLexicon::EntryWord(int32_t i) const {
    // find gives npos when no suggestions follow the word; min then takes the whole entry.
    const std::string_view e = Entry(i);
    return e.substr(0, std::min(e.size(), e.find('\0')));
}

// Binary search inside the range of the word's first byte. When several entries are equal ignoring
// case it may land on any of them, so a caller that needs them all steps back to the first. index
// is written only on a match.
bool TSpellcheckLexicon::FindEntry(std::string_view word, int32_t& index) const {
    if (word.empty() || Kind != lkCompressed) return false;
    const uint8_t b = static_cast<uint8_t>(word[0]);
    int32_t lo = FirstIndex[b], hi = LastIndex[b];
    if (lo == kNoLexiconEntry || hi == kNoLexiconEntry) return false;
    TCompareLocaleScope locale(Locale);
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = CompareTextLoc(EntryWord(mid), word);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    return false;
}

TSpellcheckLexicon::TReadResult TSpellcheckLexicon::ReadCompressed(const std::string& bytes) {
    TByteReader header(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const uint32_t magic = header.U32();
    const uint32_t count = header.U32();
    const uint32_t streamLength = header.U32();
    const uint32_t dataSize = header.U32();
    const LCID32 locale = header.U32();
    const bool tabs = header.U8() != 0;
    // The five 32-bit fields and the flag take 21 bytes; the seek passes over the other three, up
    // to the 24 where the compressed stream begins.
    header.Seek(kHeaderSize);
    if (!header.Ok() || magic != kLexiconMagic) return TReadResult::notCompressed;
    // The header is untrusted: nothing is sized from it; the expansion must meet it exactly.
    const std::unique_ptr<TMemoryStream> inflated = InflateToStream(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    // Both counts must fit an int32_t, because WordCount and DataSize store them as such below.
    if (!inflated || static_cast<uint64_t>(inflated->Size()) != streamLength || count > 0x7FFFFFFF ||
        dataSize > 0x7FFFFFFF)
        return TReadResult::damaged;
    const uint8_t* p = static_cast<const uint8_t*>(inflated->Memory());
    const size_t n = streamLength;

    std::vector<char> data;
    std::vector<uint32_t> starts;
    int32_t first[256], last[256];
    std::fill(std::begin(first), std::end(first), kNoLexiconEntry);
    std::fill(std::begin(last), std::end(last), kNoLexiconEntry);
    std::string previous;
    size_t at = 0;
    TCompareLocaleScope scope(locale);
    while (at < n) {
        if (starts.size() >= count) return TReadResult::damaged;  // more entries than announced
        size_t prefix = 0;
        // A byte up to 0x3F says how many leading bytes to take from the previous entry; a higher
        // one already belongs to the suffix, and the prefix is 0. After "apple", the bytes 4, "y",
        // 0x7F give "appl" + "y" = "apply". The first entry has nothing to share, so its first
        // byte is not read as a length.
        if (!starts.empty() && p[at] <= kLastPrefixByte) prefix = p[at++];
        if (prefix > previous.size()) return TReadResult::damaged;
        const size_t suffixStart = at;
        while (at < n && p[at] != kEntryEnd) ++at;
        if (at == n || at == suffixStart) return TReadResult::damaged;  // unterminated, or no suffix
        std::string entry = previous.substr(0, prefix);
        entry.append(reinterpret_cast<const char*>(p + suffixStart), at - suffixStart);
        ++at;
        // A NUL at the end of the suffix means that the first letter changes case. The changed
        // entry also becomes the previous one, so the next prefix is cut from it.
        if (entry.back() == '\0') {
            entry.pop_back();
            if (entry.empty()) return TReadResult::damaged;
            const char c = entry[0];
            const char upper = CharUpperLoc(c);
            entry[0] = upper != c ? upper : CharLowerLoc(c);
        }
        const uint8_t b = static_cast<uint8_t>(entry[0]);
        const int32_t index = static_cast<int32_t>(starts.size());
        if (first[b] == kNoLexiconEntry) first[b] = index;
        last[b] = index;
        starts.push_back(static_cast<uint32_t>(data.size()));
        data.insert(data.end(), entry.begin(), entry.end());
        data.push_back('\0');
        // Checked after each entry, so a stream that expands past the announced size stops here
        // instead of growing the buffer to its end.
        if (data.size() > dataSize) return TReadResult::damaged;
        previous = std::move(entry);
    }
    if (starts.size() != count || data.size() != dataSize) return TReadResult::damaged;
    starts.push_back(static_cast<uint32_t>(data.size()));

    // Both cases of a letter share one range.
    for (int v = 0x20; v <= 0xFF; ++v) {
        const uint8_t u = static_cast<uint8_t>(CharUpperLoc(static_cast<char>(v)));
        const uint8_t l = static_cast<uint8_t>(CharLowerLoc(static_cast<char>(v)));
        if (u == l) continue;
        // A letter present in one case lends its range to the other; one present in both gets the
        // union: "A" at 0..9 and "a" at 5..20 become 0..20 for both.
        if (first[u] == kNoLexiconEntry) {
            first[u] = first[l];
            last[u] = last[l];
        } else if (first[l] != kNoLexiconEntry) {
            first[u] = std::min(first[u], first[l]);
            last[u] = std::max(last[u], last[l]);
        }
        first[l] = first[u];
        last[l] = last[u];
    }

    bool seen[256] = {};
    for (const char c : data) seen[static_cast<uint8_t>(c)] = true;
    // The last failing return is above, so a rejected file leaves the members as they were.
    Alphabet.Clear();
    Alphabet.SetLocale(locale);
    for (int v = 0x20; v <= 0xFF; ++v)
        if (seen[v] && v != '\t') Alphabet.Add(std::string(1, static_cast<char>(v)));
    Alphabet.SetSorted(true);
    // One byte replaces one byte, so the offsets in starts_ stay right. From here on EntryWord
    // stops at the first former tab. This follows the alphabet, which leaves the tab out.
    if (tabs) std::replace(data.begin(), data.end(), '\t', '\0');

    Kind = lkCompressed;
    WordCount = static_cast<int32_t>(count);
    DataSize = static_cast<int32_t>(dataSize);
    Locale = locale;
    std::copy(std::begin(first), std::end(first), FirstIndex);
    std::copy(std::begin(last), std::end(last), LastIndex);
    data_ = std::move(data);
    starts_ = std::move(starts);
    return TReadResult::ok;
}

void TSpellcheckLexicon::ReadText(const std::string& bytes, LCID32 language) {
    Kind = lkWordList;
    Words.Clear();
    Words.SetLocale(language);
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        // CR LF counts as one line end; otherwise the LF would read as an empty line and mark the
        // lexicon modified.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        at = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            Modified = true;
            continue;
        }
        Words.Add(line);
    }
    Words.SetSorted(true);
}

std::string TSpellcheckLexicon::TextBytes() const {
    std::string out;
    for (int i = 0; i < Words.Count(); ++i) out += Words[i] + "\r\n";
    return out;
}
