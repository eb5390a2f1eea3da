// Address books: titled addresses kept as text files in one folder, read, written and kept with unique titles.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct TEnvAddress {
    std::wstring Title;    // at most kMaxAddressTitle characters
    std::wstring Address;  // lines separated by CR LF, at most kMaxAddressText characters
};
constexpr size_t kMaxAddressTitle = 128;
constexpr size_t kMaxAddressText = 512;

// The entries of a book's bytes: UTF-8 after a byte-order mark, else the system code page; lines end in
// CR LF, CR or LF; entries are a title line and non-empty address lines, separated by empty lines. Entries
// without a title or an address are dropped.
std::vector<TEnvAddress> ReadAddressBookText(std::string_view bytes);
// The bytes of a book: one empty line between entries, CR LF after every line; in the system code page, or
// UTF-8 with a byte-order mark when an entry holds a letter the code page lacks.
std::string AddressBookText(const std::vector<TEnvAddress>& list);

// Appends the file's entries (none when it is missing or unreadable), then makes the titles unique.
void LoadAddressBook(const std::string& path, std::vector<TEnvAddress>& list);
void SaveAddressBook(const std::string& path, const std::vector<TEnvAddress>& list);

// Titles compared without regard to case: a repeated title with the same address (ASCII case aside) drops
// the later entry, with another address the later one becomes "Title (n)" for the first free n from 2.
// The list ends sorted by title.
void MakeAddressTitlesUnique(std::vector<TEnvAddress>& list);

// An address as the editor stores it: every empty line but the last holds one space, so the book keeps it.
std::wstring StoredAddressText(std::wstring_view typed);
// The same address, ASCII letter case aside.
bool SameAddress(std::wstring_view a, std::wstring_view b);
