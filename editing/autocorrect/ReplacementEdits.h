// Edits of a language's replacement list as the options dialog makes them, and the list's text-file form. Every
// edit leaves the list sorted and its lookup index rebuilt.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TAutocorrectLangOptions;

// The stored line for a pair: the replaced text (code-page bytes), a TAB and the replacement's UTF-16 in hex.
std::string ReplacementLine(const std::string& replace, const std::wstring& with);

// Each returns the line's index after the list was sorted again; -1 when there was nothing to do.
int32_t InsertReplacementLine(TAutocorrectLangOptions& options, const std::string& line);
int32_t ChangeReplacementLine(TAutocorrectLangOptions& options, int32_t index, const std::string& line);
void DeleteReplacementLine(TAutocorrectLangOptions& options, int32_t index);
// The list becomes the language's built-in pairs.
void RestoreDefaultReplacements(TAutocorrectLangOptions& options);
// The list becomes these lines (already in the stored form).
void ReplaceReplacementLines(TAutocorrectLangOptions& options, std::vector<std::string> lines);

// A pair file's lines in the stored form: UTF-8 (a leading byte-order mark skipped), one pair a line, the
// replaced text, a TAB, the replacement. A line without a TAB or with nothing before it is dropped; characters of
// the replaced text the code page cannot hold are lost.
std::vector<std::string> ReplacementLinesFromFile(const std::string& bytes, uint32_t codePage);
// The pairs in list order as such a file: UTF-8 without a byte-order mark, CR LF between the lines.
std::string ReplacementFileText(const TAutocorrectLangOptions& options);
