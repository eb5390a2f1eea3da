/*
 * Edits one language's replacement list in memory and converts it to and from UTF-8 text with one
 * TAB-separated pair per line. Every edit ends in BuildReplaceIndex, and all but a deletion sort
 * the list first, so line indexes a caller kept from before an edit may no longer fit. Imported
 * text becomes lines through ReplacementLinesFromFile, which leaves the options alone;
 * ReplaceReplacementLines then puts a set of lines in place of the old list. Nothing here writes
 * to the settings store.
 */
#include "editing/autocorrect/ReplacementEdits.h"

#include <algorithm>

#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/TextCodecs.h"
#include "foundation/strings/TxtResources.h"
#include "foundation/program/Resources.h"

namespace {

uint32_t ListCodePage(const TAutocorrectLangOptions& options) {
    return GetLocaleAnsiCodePage(options.ListLocale());
}

// Sorted as the list is kept (case-sensitive); the line's new index.
int32_t SortAndIndex(TAutocorrectLangOptions& options, const std::string* find) {
    const uint32_t lcid = options.ListLocale();
    std::stable_sort(options.RplcTxt.begin(), options.RplcTxt.end(), [lcid](const std::string& a, const std::string& b) {
        // Whole lines are compared with case, so "Abc" and "abc" can each have a line.
        return CompareListText(lcid, false, a, b) < 0;
    });
    options.BuildReplaceIndex();
    if (!find) return -1;
    // Among identical lines this finds the first. The text must not be an element of RplcTxt,
    // because the sort moves those.
    const auto at = std::find(options.RplcTxt.begin(), options.RplcTxt.end(), *find);
    return at == options.RplcTxt.end() ? -1 : static_cast<int32_t>(at - options.RplcTxt.begin());
}

}  // namespace

// The hex form holds the replacement as UTF-16, so it can contain characters the list's code page
// lacks.
std::string ReplacementLine(const std::string& replace, const std::wstring& with) {
    return replace + "\t^_#U" + WideToHexBytes(with);
}

int32_t InsertReplacementLine(TAutocorrectLangOptions& options, const std::string& line) {
    options.RplcTxt.push_back(line);
    return SortAndIndex(options, &line);
}

int32_t ChangeReplacementLine(TAutocorrectLangOptions& options, int32_t index, const std::string& line) {
    if (index < 0 || index >= static_cast<int32_t>(options.RplcTxt.size())) return -1;
    options.RplcTxt[index] = line;
    // The new text may sort elsewhere, so the result can differ from the index passed in.
    return SortAndIndex(options, &line);
}

void DeleteReplacementLine(TAutocorrectLangOptions& options, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(options.RplcTxt.size())) return;
    options.RplcTxt.erase(options.RplcTxt.begin() + index);
    // Erasing keeps the order, so no sort is needed, but every later line moves down by one.
    options.BuildReplaceIndex();
}

void RestoreDefaultReplacements(TAutocorrectLangOptions& options) {
    std::string name = "RplcTxt_" + std::to_string(options.Language);
    if (!LoadRawResource(name.c_str(), "TXT").Found()) name = "RplcTxt_Def";
    std::vector<std::string> lines = LoadTxtResource(name);
    // Must come before the hex conversion and the sort, while the lines are still as the resource
    // lists them.
    ExpandFrontCodedList(lines);
    const uint32_t codePage = ListCodePage(options);
    for (auto& line : lines) line = ToHexReplaceLine(line, codePage);
    ReplaceReplacementLines(options, std::move(lines));
}

void ReplaceReplacementLines(TAutocorrectLangOptions& options, std::vector<std::string> lines) {
    options.RplcTxt = std::move(lines);
    SortAndIndex(options, nullptr);
}

std::vector<std::string> ReplacementLinesFromFile(const std::string& bytes, uint32_t codePage) {
    std::vector<std::string> lines;
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Equality lets a last line without a line break through the same path; after a final line
    // break the extra pass sees an empty line and adds nothing.
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view raw(bytes.data() + start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::wstring line = Utf8ToWide(raw);
        const size_t tab = line.find(L'\t');
        // The first TAB separates the pair and later ones stay in the replacement. A line without
        // a TAB, or starting with one, is skipped.
        if (tab != std::wstring::npos && tab > 0) {
            const std::string replace = WideToCodePage(line.substr(0, tab), codePage);
            // A replaced text the code page held nothing of is no pair.
            if (!replace.empty()) lines.push_back(ReplacementLine(replace, line.substr(tab + 1)));
        }
        start = end + 1;
    }
    return lines;
}

std::string ReplacementFileText(const TAutocorrectLangOptions& options) {
    const uint32_t codePage = ListCodePage(options);
    std::string text;
    for (int32_t i = 0; i < static_cast<int32_t>(options.RplcTxt.size()); ++i) {
        const TReplaceText_Pair pair = options.GetReplacePair(i);
        if (i) text += "\r\n";
        text += WideToUtf8(CodePageToWide(pair.replace, codePage)) + '\t' + WideToUtf8(pair.withW);
    }
    return text;
}
