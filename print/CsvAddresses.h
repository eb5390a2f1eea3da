// Addresses from a comma-separated file: its records, the chosen columns and their line layout, and the
// entries one import makes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/AddressBook.h"

struct TCsvFile {
    std::vector<std::wstring> header;                // column names
    std::vector<std::vector<std::wstring>> records;  // each cut to the header's width; missing fields are empty
    const std::wstring& Field(size_t record, size_t column) const;
};

// Fields as RFC 4180 reads them (quoted fields, doubled quotes, line breaks inside quotes), separated by ",",
// ";" or listSeparator; empty records dropped. False when no header of two columns and one record remain.
bool ReadCsvAddresses(std::wstring_view text, wchar_t listSeparator, TCsvFile& file);
// The file's text: UTF-8 after a byte-order mark, else the system code page.
std::wstring DecodeCsvBytes(std::string_view bytes);

// The chosen columns and their layout: one digit per column, "0" to "5", the line it goes on, never decreasing,
// the first "0".
struct TCsvChoice {
    std::vector<std::wstring> names;
    std::string layout;
};

// The remembered choice when every name is a column (case aside; a damaged layout replaced by the default),
// else the first built-in choice the header holds, else nothing.
TCsvChoice StartingCsvChoice(const std::vector<std::wstring>& header, const std::vector<std::wstring>& rememberedNames,
                             const std::string& rememberedLayout);
bool ValidCsvLayout(const std::string& layout, size_t columns);
std::string DefaultCsvLayout(size_t columns);   // two columns a line
std::string TickedCsvLayout(size_t columns);    // after the user ticks columns: "011223" for six

// One record's address: columns on their lines, a skipped line holding one space, empty lines dropped.
std::wstring FormatCsvAddress(const TCsvFile& file, const TCsvChoice& choice, size_t record);
// The entries of every record that is not skipped (records holding only their first chosen field, when
// others hold more and more than three columns are chosen); titled by their first line or "Address n".
std::vector<TEnvAddress> ImportCsvRecords(const TCsvFile& file, const TCsvChoice& choice);

// Drops column `column` of the choice on line `line` (0 to 5) before `k` boxes of that line; the lines then
// close up so that the first is line 0.
void DropCsvColumn(TCsvChoice& choice, size_t column, int line, int k);
