// Web addresses and file paths under the caret, and the text tests that tell them from other words.
#include <algorithm>
#include <cstring>
#include <string>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "document/words/WordsInternal.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"

using namespace words_internal;

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool AsciiLetter(char c) {
    return AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool IsKnownExtension(std::string_view ext) {
    const auto& known = Options().knownFileExtensions;
    return std::any_of(known.begin(), known.end(), [&](const std::string& k) { return EqualsIgnoringCase(ext, k); });
}

// "\\server\share" at the start: its length, 0 when the text has none.
size_t NetworkPrefixLength(std::string_view text) {
    if (text.size() < 5 || text[0] != '\\' || text[1] != '\\') return 0;
    const size_t server = text.find('\\', 2);
    if (server == std::string_view::npos || server == 2 || server + 1 >= text.size()) return 0;
    const size_t share = text.find('\\', server + 1);
    const size_t end = share == std::string_view::npos ? text.size() : share;
    return end > server + 1 ? end : 0;
}

// The separators of a path: below 33 those of words, above them the characters that cannot stand in a file
// name, except the drive colon and the two slashes that a path is made of.
const TByteTable& PathSeparators() {
    static const TByteTable table = [] {
        TByteTable t{};
        for (int c = 0; c < 256; ++c) t[c] = c < 33 ? WordSeparators[c] : FileNameUnsafe[c];
        t[':'] = t['\\'] = t['/'] = 0;
        return t;
    }();
    return table;
}

}  // namespace

// A drive or share alone is a path; so is any text whose file name has a known extension of two or more letters.
bool IsFilePath(std::string_view text) {
    std::string_view rest = text;
    size_t drive = 0;
    if (rest.size() >= 2 && AsciiLetter(rest[0]) && rest[1] == ':')
        drive = 2;
    else
        drive = NetworkPrefixLength(rest);
    if (drive > 0) {
        rest.remove_prefix(drive);
        if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
    }
    const size_t slash = rest.find_last_of("\\:");
    const std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const bool knownExtension =
        dot != std::string_view::npos && name.size() - dot - 1 > 1 && IsKnownExtension(name.substr(dot + 1));
    return knownExtension || drive > 0;
}

namespace words_internal {

// The address is taken over the web-address characters around the position; its ends lose closing
// punctuation, so an address that ends a sentence does not take the period. Every position of the run (its
// first character to the character after it) finds the same run, so a walk over many positions scans it once.
void UrlRunAt(TPar& par, int32_t charIndex, TUrlRun& run) {
    par.NormalizeContent();
    const uint8_t* cls = par.Classes.Data();
    const int32_t n = par.GetCharCount();
    const int32_t c = std::clamp(charIndex, 0, n);
    int32_t start = c, end = c;
    while (end < n && UrlChars[cls[end]]) ++end;
    while (start > 0 && UrlChars[cls[start - 1]]) --start;
    TextScanCount() += end - start + 1;
    run.first = start;
    run.last = end;
    run.start = start;
    run.length = 0;
    while (end > start && UrlTrim[cls[end - 1]]) --end;
    while (start < end && UrlTrim[cls[start]] && cls[start] != '+') ++start;
    if (start == end) return;
    // Every address has a dot or an "@"; most words have neither and are settled here.
    const auto* first = cls + start;
    const size_t len = static_cast<size_t>(end - start);
    if (!std::memchr(first, '.', len) && !std::memchr(first, '@', len)) return;
    const std::string text(reinterpret_cast<const char*>(first), len);
    if (!IsHyperlinkAddress(text)) return;
    run.start = start;
    run.length = end - start;
}

bool UrlOfRunAt(const TUrlRun& run, int32_t charIndex, TWordRec& word) {
    if (run.length == 0 || charIndex < run.start || charIndex > run.start + run.length) return false;
    word.Pos.CharIndex = run.start;
    word.Length = run.length;
    return true;
}

}  // namespace words_internal

void TDoc::GetUrlAt(const TDocPosRec& pos, TWordRec& word) {
    word.Pos = pos;
    word.Length = 0;
    if (pos.ParIndex < 0 || pos.ParIndex >= GetParCount()) return;
    TPar* par = GetPar(pos.ParIndex);
    TUrlRun run;
    UrlRunAt(*par, pos.CharIndex, run);
    UrlOfRunAt(run, std::clamp(pos.CharIndex, 0, par->GetCharCount()), word);
}

// Hyphenation looks at the last word of every line: in a run of word, address or path characters longer than
// limit it stops rather than find the run's ends again at each line.
bool IsLongTextRun(const TPar& par, int32_t charIndex, int32_t limit) {
    const int32_t n = par.GetCharCount();
    const TByteTable& path = PathSeparators();
    auto inRun = [&](int32_t i) {
        const uint8_t c = par.GetCharClass(i);
        return UrlChars[c] || !WordSeparators[c] || !path[c];
    };
    const int32_t c = std::clamp(charIndex, 0, n);
    int32_t after = 0, before = 0;
    while (after <= limit && c + after < n && inRun(c + after)) ++after;
    while (before <= limit && c - before > 0 && inRun(c - before - 1)) ++before;
    TextScanCount() += after + before + 1;
    return after > limit || before > limit;
}

int64_t& TextScanCount() {
    static int64_t count = 0;
    return count;
}

void TDoc::GetFilePathAt(const TDocPosRec& pos, TWordRec& word) {
    TWordRec found;
    WordAt(*this, pos, PathSeparators(), false, found);
    word.Pos = pos;
    word.Length = 0;
    if (found.Length == 0) return;
    const TPar* par = GetPar(found.Pos.ParIndex);
    int32_t start = found.Pos.CharIndex, end = start + found.Length;
    while (end > start && PathTrim[par->GetCharClass(end - 1)]) --end;
    while (start < end && PathTrim[par->GetCharClass(start)]) ++start;
    if (start == end || pos.CharIndex < start || pos.CharIndex > end) return;
    found.Pos.CharIndex = start;
    found.Length = end - start;
    std::string text;
    GetPlainText(found, text);
    if (IsFilePath(text)) word = found;
}

void TDoc::GetLinkAt(const TDocPosRec& pos, TWordRec& word) {
    GetUrlAt(pos, word);
    if (word.Length == 0) GetFilePathAt(pos, word);
}

void TDoc::GetLinkOrWordAt(const TDocPosRec& pos, TWordRec& word) {
    GetLinkAt(pos, word);
    if (word.Length == 0) GetWordAt(pos, word);
}
