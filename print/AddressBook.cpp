// Address-book files and the rule that keeps their titles unique.
#include "print/AddressBook.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// Turns address-book bytes into entries and back, and keeps titles unique. Loading decodes the
// bytes, groups lines into entries, appends them to the caller's list and then removes clashes
// over the whole list, so entries already there win over those from the file. Saving writes the
// same line format. SplitLines serves reading, writing and StoredAddressText, so all three agree
// on what ends a line.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// CR LF counts as one break, and a break at the very end adds no empty line: "a" CR LF gives one
// line, while "a" CR LF CR LF gives "a" and an empty one.
std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == L'\r' && text[end + 1] == L'\n') ++end;
        start = end + 1;
    }
    return lines;
}

std::wstring DecodeBook(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) return Utf8ToWide(bytes.substr(kUtf8Bom.size()));
    return CodePageToWide(bytes, DefaultCodePage());
}

// Converts there and back; a letter the code page lacks returns changed, so the texts differ.
bool FitsCodePage(const std::wstring& text) {
    return CodePageToWide(WideToCodePage(text, DefaultCodePage()), DefaultCodePage()) == text;
}

// A title's sort key in the comparison locale, without regard to case: keys compare as the titles do, and a
// key made once per title spares a locale comparison at every step of the sorted map.
std::string TitleKey(const std::wstring& title) {
    constexpr DWORD kFlags = LCMAP_SORTKEY | SORT_STRINGSORT | NORM_IGNORECASE;
    const LCID locale = CompareLocale();
    // The first call only asks for the size. With LCMAP_SORTKEY the size and the output are in
    // bytes, hence the std::string and the cast. A failed call leaves an empty key, so titles that
    // fail this way count as equal.
    const int n = LCMapStringW(locale, kFlags, title.c_str(), static_cast<int>(title.size()), nullptr, 0);
    std::string key(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0) LCMapStringW(locale, kFlags, title.c_str(), static_cast<int>(title.size()),
                            reinterpret_cast<wchar_t*>(key.data()), n);
    if (!key.empty() && key.back() == '\0') key.pop_back();  // the key's own terminator
    return key;
}

// "Office (3)" has the base "Office"; a title without such a suffix is its own base.
std::wstring TitleBase(const std::wstring& title) {
    const size_t n = title.size();
    // The shortest match is five characters, such as "A (2)". For "Office (3)" the scan goes back
    // from the digit to the bracket at index 7, and the six characters before the space remain.
    if (n <= 4 || title[n - 1] != L')' || title[n - 2] < L'0' || title[n - 2] > L'9') return title;
    size_t i = n - 2;
    while (i > 0 && title[i] >= L'0' && title[i] <= L'9') --i;
    if (title[i] != L'(' || i < 2 || title[i - 1] != L' ') return title;
    return title.substr(0, i - 1);
}

}  // namespace

std::vector<TEnvAddress> ReadAddressBookText(std::string_view bytes) {
    std::vector<TEnvAddress> list;
    const std::vector<std::wstring> lines = SplitLines(DecodeBook(bytes));
    size_t i = 0;
    while (i < lines.size()) {
        while (i < lines.size() && lines[i].empty()) ++i;
        if (i == lines.size()) break;
        TEnvAddress entry;
        entry.Title = lines[i++].substr(0, kMaxAddressTitle);
        for (; i < lines.size() && !lines[i].empty(); ++i) {
            if (!entry.Address.empty()) entry.Address += L"\r\n";
            // A 1 MB line costs no more than the address keeps.
            entry.Address.append(lines[i], 0, kMaxAddressText + 2);
            // Caps the text at 514 after each line, so an entry with very many lines cannot pile
            // up. The cut to 512 comes after the trailing breaks are removed.
            if (entry.Address.size() > kMaxAddressText + 2) entry.Address.resize(kMaxAddressText + 2);
        }
        while (!entry.Address.empty() && (entry.Address.back() == L'\r' || entry.Address.back() == L'\n'))
            entry.Address.pop_back();
        if (entry.Address.size() > kMaxAddressText) entry.Address.resize(kMaxAddressText);
        if (!entry.Title.empty() && !entry.Address.empty()) list.push_back(std::move(entry));
    }
    return list;
}

std::string AddressBookText(const std::vector<TEnvAddress>& list) {
    std::wstring text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += L"\r\n";
        text += list[i].Title + L"\r\n";
        // An empty line inside an address would end the entry when the book is read back;
        // StoredAddressText puts a space there for this reason.
        for (const std::wstring& line : SplitLines(list[i].Address)) text += line + L"\r\n";
    }
    if (FitsCodePage(text)) return WideToCodePage(text, DefaultCodePage());
    return std::string(kUtf8Bom) + WideToUtf8(text);
}

void LoadAddressBook(const std::string& path, std::vector<TEnvAddress>& list) {
    if (FileExists(path)) {
        try {
            TMemory bytes;
            bytes.LoadFromFile(path);
            std::vector<TEnvAddress> read = ReadAddressBookText(
                std::string_view(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())));
            // Entries move over only after the whole file has been parsed, so a failure before
            // this leaves the caller's list as it was.
            std::move(read.begin(), read.end(), std::back_inserter(list));
        } catch (const std::exception&) {
            // An unreadable book reads as an empty one.
        }
    }
    MakeAddressTitlesUnique(list);
}

void SaveAddressBook(const std::string& path, const std::vector<TEnvAddress>& list) {
    SaveStringToFile(path, AddressBookText(list));
}

void MakeAddressTitlesUnique(std::vector<TEnvAddress>& list) {
    // Maps each kept title's key to its index in kept. Indexes stay valid because kept only grows
    // until the final loop.
    std::map<std::string, size_t> titles;  // by sort key
    std::vector<TEnvAddress> kept;
    kept.reserve(list.size());
    for (TEnvAddress& entry : list) {
        const auto present = titles.find(TitleKey(entry.Title));
        if (present != titles.end()) {
            if (SameAddress(kept[present->second].Address, entry.Address)) continue;
            const std::wstring base = TitleBase(entry.Title);
            // With "Office" and "Office (2)" kept, another "Office" with a new address becomes
            // "Office (3)". A repeated "Office (2)" also gets "Office (3)", since numbering
            // restarts from the base.
            for (int n = 2;; ++n) {
                std::wstring title = base + L" (" + std::to_wstring(n) + L")";
                if (titles.find(TitleKey(title)) == titles.end()) {
                    entry.Title = std::move(title);
                    break;
                }
            }
        }
        titles.emplace(TitleKey(entry.Title), kept.size());
        kept.push_back(std::move(entry));
    }
    list.clear();
    // Walking the map gives the entries in key order, which is what sorts the list.
    for (const auto& [title, index] : titles) list.push_back(std::move(kept[index]));
}

std::wstring StoredAddressText(std::wstring_view typed) {
    std::vector<std::wstring> lines = SplitLines(typed);
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() && i + 1 < lines.size()) lines[i] = L" ";
        if (i > 0) text += L"\r\n";
        text += lines[i];
    }
    return text;
}

bool SameAddress(std::wstring_view a, std::wstring_view b) {
    // Only A to Z are folded, so accented letters must match exactly.
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) {
               return lower(x) == lower(y);
           });
}
