// CSV address import without its dialog: reading the records, the column choice and layout, formatting.
#include "print/CsvAddresses.h"

#include <algorithm>

#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// Reads separated text into a header and records, settles which columns make up an address, and
// formats the records as address-book entries. A choice pairs column names with a layout string
// holding one digit per name, the line from '0' to '5' that the column goes on. Both parts run in
// parallel and must change together. Names are looked up in the header only when needed, so a
// remembered choice works on another file with the same columns.
struct TBuiltInChoice {
    std::vector<std::wstring> required;
    std::vector<std::wstring> chosen;
    const char* layout;
};

// What common contact managers export, in English and in French.
const std::vector<TBuiltInChoice>& BuiltInChoices() {
    // "011223" puts the name on the first line, street and city on the second, postal code and
    // state on the third, and the country on the fourth. The French set requires six columns to be
    // recognised but prints five, leaving out the département.
    static const std::vector<TBuiltInChoice> choices = {
        {{L"Name", L"Home Street", L"Home City", L"Home Postal Code", L"Home State", L"Home Country/Region"},
         {L"Name", L"Home Street", L"Home City", L"Home Postal Code", L"Home State", L"Home Country/Region"},
         "011223"},
        {{L"Nom", L"Rue (domicile)", L"Ville (domicile)", L"Code postal (domicile)", L"D\u00e9partement (domicile)",
          L"Pays/r\u00e9gion (domicile)"},
         {L"Nom", L"Rue (domicile)", L"Code postal (domicile)", L"Ville (domicile)", L"Pays/r\u00e9gion (domicile)"},
         "01223"},
    };
    return choices;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return CompareTextLocW(a.c_str(), b.c_str()) == 0;
}

// The header index of a column name, or -1.
int ColumnOf(const std::vector<std::wstring>& header, const std::wstring& name) {
    // When the header repeats a name, the first such column is used.
    for (size_t i = 0; i < header.size(); ++i)
        if (SameName(header[i], name)) return static_cast<int>(i);
    return -1;
}

bool HoldsAll(const std::vector<std::wstring>& header, const std::vector<std::wstring>& names) {
    return std::all_of(names.begin(), names.end(), [&](const std::wstring& n) { return ColumnOf(header, n) >= 0; });
}

// Functions here return fields by reference, so a missing field needs an empty string that
// outlives the call.
const std::wstring kNoField;

}  // namespace

const std::wstring& TCsvFile::Field(size_t record, size_t column) const {
    // Short records are normal, because reading drops trailing empty fields; a column past the end
    // reads as empty.
    if (record >= records.size() || column >= records[record].size()) return kNoField;
    return records[record][column];
}

std::wstring DecodeCsvBytes(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kBom.size()) == kBom) return Utf8ToWide(bytes.substr(kBom.size()));
    return CodePageToWide(bytes, DefaultCodePage());
}

// A quoted field runs to its closing quote (a doubled quote is one quote) and may hold separators and line
// breaks; text after the closing quote joins the field. An unbalanced quote runs to the end of the file.
bool ReadCsvAddresses(std::wstring_view text, wchar_t listSeparator, TCsvFile& file) {
    file = TCsvFile{};
    auto separator = [&](wchar_t c) { return c == L',' || c == L';' || (listSeparator != 0 && c == listSeparator); };
    // The record holds at least one field throughout the loop, which is what makes record.back()
    // valid.
    std::vector<std::wstring> record(1);
    bool headerRead = false;
    auto endRecord = [&] {
        // Leaves the record as one empty field, ready for the next line. This also covers the call
        // after the loop when the text ends in a line break.
        if (record.size() == 1 && record[0].empty()) return;  // an empty line
        if (!headerRead) {
            file.header = std::move(record);
            headerRead = true;
        } else {
            // Fields beyond the header have no column name and are cut. A line of separators alone
            // ends up as a record with no fields, and it is still kept and counted.
            if (record.size() > file.header.size()) record.resize(file.header.size());
            while (!record.empty() && record.back().empty()) record.pop_back();
            file.records.push_back(std::move(record));
        }
        // The record was moved from, so it is set back to one empty field before reading goes on.
        record.assign(1, std::wstring());
    };
    size_t i = 0;
    const size_t n = text.size();
    bool fieldStart = true;
    while (i < n) {
        const wchar_t c = text[i];
        // A quote opens a quoted field only as its first character; elsewhere it is plain text. So
        // "a ""b""",c reads as a "b" and c, while 5" stays as it is.
        if (fieldStart && c == L'"') {
            ++i;
            while (i < n) {
                if (text[i] == L'"') {
                    if (i + 1 < n && text[i + 1] == L'"') {
                        record.back() += L'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                record.back() += text[i++];
            }
            fieldStart = false;
        } else if (separator(c)) {
            record.emplace_back();
            fieldStart = true;
            ++i;
        } else if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < n && text[i + 1] == L'\n') ++i;
            ++i;
            endRecord();
            fieldStart = true;
        } else {
            record.back() += c;
            fieldStart = false;
            ++i;
        }
    }
    endRecord();
    return file.header.size() >= 2 && !file.records.empty();
}

// Digits may repeat or skip but not fall, and the first must be '0': "0113" passes, "021" and "11"
// do not.
bool ValidCsvLayout(const std::string& layout, size_t columns) {
    if (layout.size() != columns) return false;
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i] < '0' || layout[i] > '5' || (i > 0 && layout[i] < layout[i - 1])) return false;
    return layout.empty() || layout[0] == '0';
}

std::string DefaultCsvLayout(size_t columns) {
    std::string layout;
    // Two columns share a line, so seven give "0011223"; from the eleventh column on, everything
    // goes on the sixth line.
    for (size_t i = 0; i < columns; ++i) layout += static_cast<char>('0' + std::min<size_t>(5, i / 2));
    return layout;
}

// The last column gets a line of its own; only six lines are drawn, so it never goes below the sixth.
std::string TickedCsvLayout(size_t columns) {
    std::string layout;
    for (size_t i = 0; i < columns; ++i) {
        if (i == 0)
            layout += '0';
        else if (i + 1 < columns)
            layout += static_cast<char>('0' + std::min<size_t>(5, (i + 1) / 2));
        else
            layout += std::min<char>('5', static_cast<char>(layout.back() + 1));
    }
    return layout;
}

TCsvChoice StartingCsvChoice(const std::vector<std::wstring>& header, const std::vector<std::wstring>& rememberedNames,
                             const std::string& rememberedLayout) {
    // HoldsAll is true for an empty list of names, so that case is ruled out first; otherwise an
    // empty remembered choice would hide the built-in ones.
    if (!rememberedNames.empty() && HoldsAll(header, rememberedNames)) {
        TCsvChoice choice{rememberedNames, rememberedLayout};
        if (!ValidCsvLayout(choice.layout, choice.names.size())) choice.layout = DefaultCsvLayout(choice.names.size());
        return choice;
    }
    for (const TBuiltInChoice& builtIn : BuiltInChoices())
        if (HoldsAll(header, builtIn.required)) return TCsvChoice{builtIn.chosen, builtIn.layout};
    return {};
}

namespace {

// The header index of each chosen column (-1 for one the file lacks), looked up once for every record.
std::vector<int> ChosenColumns(const TCsvFile& file, const TCsvChoice& choice) {
    std::vector<int> columns;
    for (const std::wstring& name : choice.names) columns.push_back(ColumnOf(file.header, name));
    return columns;
}

std::wstring FormatRecord(const TCsvFile& file, const std::vector<int>& columns, const std::string& layout,
                          size_t record) {
    std::wstring text;
    char previous = '0';
    for (size_t i = 0; i < columns.size() && i < layout.size(); ++i) {
        const int column = columns[i];
        const std::wstring& field = column < 0 ? kNoField : file.Field(record, static_cast<size_t>(column));
        const char digit = layout[i];
        // A line the layout skips is kept as a line with one space, while a line whose fields are
        // all empty vanishes below. Layout "02" gives A, a space line and B; "012" with an empty
        // middle field gives just A and C.
        for (int step = 0; step < digit - previous; ++step) text += step == 0 ? L"\r\n" : L" \r\n";
        previous = std::max(previous, digit);
        if (field.empty()) continue;
        if (!text.empty() && text.back() != L'\n' && text.back() != L' ') text += L' ';
        text += field;
    }
    // The second pass splits at every CR or LF and joins the non-empty pieces again. This removes
    // empty lines and turns any kind of line break inside a quoted field into CR LF.
    std::wstring result;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        if (end > start) {
            if (!result.empty()) result += L"\r\n";
            result.append(text, start, end - start);
        }
        start = end + 1;
    }
    return result;
}

}  // namespace

std::wstring FormatCsvAddress(const TCsvFile& file, const TCsvChoice& choice, size_t record) {
    return FormatRecord(file, ChosenColumns(file, choice), choice.layout, record);
}

std::vector<TEnvAddress> ImportCsvRecords(const TCsvFile& file, const TCsvChoice& choice) {
    const std::vector<int> columns = ChosenColumns(file, choice);
    auto field = [&](size_t r, size_t i) -> const std::wstring& {
        return columns[i] < 0 ? kNoField : file.Field(r, static_cast<size_t>(columns[i]));
    };
    std::vector<bool> nameOnly(file.records.size(), false);
    size_t marked = 0;
    // Marks records where the first chosen column is filled and all the others are empty. With
    // three columns or fewer nothing is marked.
    if (columns.size() > 3)
        for (size_t r = 0; r < file.records.size(); ++r) {
            bool only = !field(r, 0).empty();
            for (size_t i = 1; only && i < columns.size(); ++i) only = field(r, i).empty();
            nameOnly[r] = only;
            marked += only ? 1 : 0;
        }
    // Marked records are left out only if others remain. Of ten records with three marked, seven
    // are imported; if all ten are marked, all ten are.
    const bool skip = marked > 0 && marked < file.records.size();
    std::vector<TEnvAddress> entries;
    for (size_t r = 0; r < file.records.size(); ++r) {
        if (skip && nameOnly[r]) continue;
        TEnvAddress entry;
        entry.Address = FormatRecord(file, columns, choice.layout, r);
        entry.Title = entry.Address.substr(0, entry.Address.find(L"\r\n"));
        // The number is the record's place in the file, counting skipped records too.
        if (entry.Title.empty()) entry.Title = L"Address " + std::to_wstring(r + 1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void DropCsvColumn(TCsvChoice& choice, size_t column, int line, int k) {
    if (column >= choice.names.size() || column >= choice.layout.size()) return;
    line = std::clamp(line, 0, 5);
    const char target = static_cast<char>('0' + line);
    if (choice.layout[column] == target) {
        size_t position = 0;  // the column's place among the boxes of its line
        for (size_t i = 0; i < column; ++i) position += choice.layout[i] == target ? 1 : 0;
        if (static_cast<int>(position) < k) --k;
    }
    std::wstring name = choice.names[column];
    choice.names.erase(choice.names.begin() + static_cast<ptrdiff_t>(column));
    choice.layout.erase(column, 1);
    // Finds the first column on the target line or a later one, which relies on the digits being
    // in ascending order. If there is none, the column goes to the end.
    const size_t first = choice.layout.find_first_of(std::string("012345").substr(static_cast<size_t>(line)));
    if (first == std::string::npos) {
        choice.names.push_back(std::move(name));
        choice.layout += target;
    } else {
        const size_t at = std::min(first + static_cast<size_t>(std::max(0, k)), choice.layout.size());
        choice.names.insert(choice.names.begin() + static_cast<ptrdiff_t>(at), std::move(name));
        choice.layout.insert(at, 1, target);
    }
    while (!choice.layout.empty() && choice.layout[0] != '0')
        for (char& d : choice.layout) --d;
}
