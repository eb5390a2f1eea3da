// The replacement list of a language: its stored line form, lookup index and pairs, and the merge of the three
// user-editable lists with the built-in ones (additions under the list's value, removals under "_Rmv").
#include <windows.h>

#include <algorithm>

#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "foundation/program/Resources.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/TextCodecs.h"
#include "foundation/strings/TxtResources.h"

namespace {

constexpr char kHexMarker[] = "^_#U";
constexpr int32_t kNoReplaceLine = static_cast<int32_t>(0x80000000u);
// Languages the system has no case mapping for index with English's.
constexpr int32_t kUnsortedLanguage = 118;
constexpr int32_t kLastSortedLanguage = 146;

bool HasHexMarker(std::string_view text) {
    return text.size() >= 4 && text.compare(0, 4, kHexMarker) == 0;
}

std::string ReplacedText(const std::string& line) {
    return line.substr(0, line.find('\t'));
}

}  // namespace

std::string ToHexReplaceLine(const std::string& line, uint32_t codePage) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
        if (line.size() > 4 && HasHexMarker(line)) return line;
        return kHexMarker + WideToHexBytes(CodePageToWide(line, codePage));
    }
    const std::string_view after = std::string_view(line).substr(tab + 1);
    if (HasHexMarker(after)) return line;
    return line.substr(0, tab + 1) + kHexMarker + WideToHexBytes(CodePageToWide(after, codePage));
}

std::string TAutocorrectLangOptions::ReplaceResourceName() const {
    const std::string own = "RplcTxt_" + std::to_string(Language);
    return LoadRawResource(own.c_str(), "TXT").Found() ? own : std::string("RplcTxt_Def");
}

void TAutocorrectLangOptions::SortList(std::vector<std::string>& list, bool caseSensitive) const {
    const uint32_t lcid = ListLocale();
    std::stable_sort(list.begin(), list.end(), [lcid, caseSensitive](const std::string& a, const std::string& b) {
        return CompareListText(lcid, !caseSensitive, a, b) < 0;
    });
}

void TAutocorrectLangOptions::BuildReplaceIndex() {
    const int32_t language = Language == kUnsortedLanguage || Language > kLastSortedLanguage ? kPrimaryLangEnglish : Language;
    const LCID lcid = MAKELANGID(language, SUBLANG_DEFAULT);
    std::fill(std::begin(FirstIndex), std::end(FirstIndex), kNoReplaceLine);
    std::fill(std::begin(LastIndex), std::end(LastIndex), kNoReplaceLine);
    MaxReplaceLen = 0;
    for (int32_t i = static_cast<int32_t>(RplcTxt.size()) - 1; i >= 0; --i) {
        const std::string& line = RplcTxt[i];
        if (line.empty()) continue;
        char lower = line[0];
        LCMapStringA(lcid, LCMAP_LOWERCASE, &line[0], 1, &lower, 1);
        const auto c = static_cast<uint8_t>(lower);
        if (FirstIndex[c] == kNoReplaceLine) LastIndex[c] = i;
        FirstIndex[c] = i;
        MaxReplaceLen = std::max<uint32_t>(MaxReplaceLen, static_cast<uint32_t>(ReplacedText(line).size()));
    }
    RplcTxtChanged = true;
}

// The bisection ignores case; a neighbour that matches byte for byte wins, so "The" and "the" each find their own.
int32_t TAutocorrectLangOptions::FindReplacement(std::string_view text) const {
    const uint32_t lcid = ListLocale();
    const std::string key = std::string(text) + '\t';
    int32_t lo = 0, hi = static_cast<int32_t>(RplcTxt.size()) - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        const int r = CompareListText(lcid, true, ReplacedText(RplcTxt[mid]) + '\t', key);
        if (r > 0) {
            hi = mid - 1;
        } else if (r < 0) {
            lo = mid + 1;
        } else {
            if (mid > 0 && ReplacedText(RplcTxt[mid - 1]) == text) return mid - 1;
            if (mid + 1 < static_cast<int32_t>(RplcTxt.size()) && ReplacedText(RplcTxt[mid + 1]) == text) return mid + 1;
            return mid;
        }
    }
    return -1;
}

TReplaceText_Pair TAutocorrectLangOptions::GetReplacePair(int32_t index) const {
    TReplaceText_Pair pair;
    if (index < 0 || index >= static_cast<int32_t>(RplcTxt.size())) return pair;
    const std::string& line = RplcTxt[index];
    const size_t tab = line.find('\t');
    pair.replace = line.substr(0, tab);
    if (tab == std::string::npos) return pair;
    pair.with = line.substr(tab + 1);
    // Hex of odd length decodes as far as whole code units go.
    const std::string_view hex = std::string_view(pair.with).substr(std::min<size_t>(4, pair.with.size()));
    pair.withW = HexBytesToWide(hex.substr(0, hex.size() / 4 * 4));
    return pair;
}

void TAutocorrectLangOptions::AddReplacement(const std::string& replace, const std::string& with) {
    const std::string line =
        replace + '\t' + kHexMarker + WideToHexBytes(CodePageToWide(with, GetLocaleAnsiCodePage(ListLocale())));
    // Only the pair of exactly this text is overwritten: "The" added beside "the" keeps both.
    const int32_t found = FindReplacement(replace);
    if (found >= 0 && GetReplacePair(found).replace == replace) RplcTxt[found] = line; else RplcTxt.push_back(line);
    SortList(RplcTxt, true);
    BuildReplaceIndex();
}

// The stored additions, then every built-in line (last to first) that was neither removed nor added already.
std::vector<std::string> TAutocorrectLangOptions::ReadMergedList(const std::string& stored, const std::string& resource,
                                                                 const std::string& removedText, bool hexForm,
                                                                 bool caseSensitive) const {
    const uint32_t codePage = GetLocaleAnsiCodePage(ListLocale());
    auto decode = [&](const std::string& text) {
        std::vector<std::string> lines = SplitNonEmpty(DecodeLineBreaks(text), "\r\n");
        if (hexForm) {
            for (auto& l : lines) l = ToHexReplaceLine(l, codePage);
        }
        SortList(lines, caseSensitive);
        return lines;
    };
    std::vector<std::string> result = decode(stored);
    const std::vector<std::string> removed = decode(removedText);
    std::vector<std::string> builtIn = LoadTxtResource(resource);
    ExpandFrontCodedList(builtIn);
    const uint32_t lcid = ListLocale();
    auto less = [lcid, caseSensitive](const std::string& a, const std::string& b) {
        return CompareListText(lcid, !caseSensitive, a, b) < 0;
    };
    const std::vector<std::string> added = result;
    for (auto it = builtIn.rbegin(); it != builtIn.rend(); ++it) {
        const std::string line = hexForm ? ToHexReplaceLine(*it, codePage) : *it;
        if (std::binary_search(removed.begin(), removed.end(), line, less)) continue;
        if (std::binary_search(added.begin(), added.end(), line, less)) continue;
        result.push_back(line);
    }
    SortList(result, caseSensitive);
    result.erase(std::unique(result.begin(), result.end(),
                             [&](const std::string& a, const std::string& b) { return !less(a, b) && !less(b, a); }),
                 result.end());
    return result;
}

void TAutocorrectLangOptions::WriteMergedList(TSettingsStorage& store, const std::vector<std::string>& list,
                                              const std::string& resource, const std::string& valueName, bool hexForm,
                                              bool caseSensitive) const {
    const uint32_t codePage = GetLocaleAnsiCodePage(ListLocale());
    std::vector<std::string> builtIn = LoadTxtResource(resource);
    ExpandFrontCodedList(builtIn);
    if (hexForm) {
        for (auto& l : builtIn) l = ToHexReplaceLine(l, codePage);
    }
    SortList(builtIn, caseSensitive);
    std::vector<std::string> sorted = list;
    SortList(sorted, caseSensitive);
    const uint32_t lcid = ListLocale();
    auto less = [lcid, caseSensitive](const std::string& a, const std::string& b) {
        return CompareListText(lcid, !caseSensitive, a, b) < 0;
    };
    std::string additions, removals;
    for (const auto& line : list) {
        if (!std::binary_search(builtIn.begin(), builtIn.end(), line, less)) additions += line + "\r\n";
    }
    for (const auto& line : builtIn) {
        if (!std::binary_search(sorted.begin(), sorted.end(), line, less)) removals += line + "\r\n";
    }
    auto trim = [](std::string& s) {
        if (!s.empty()) s.resize(s.size() - 2);
    };
    trim(additions);
    trim(removals);
    store.WriteChunkedString(valueName, EncodeLineBreaks(additions));
    store.WriteChunkedString(valueName + "_Rmv", EncodeLineBreaks(removals));
}
