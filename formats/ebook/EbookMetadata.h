// A book's metadata: the record the export takes, the per-document list it is remembered in (3-byte tags,
// 32-bit little-endian byte counts, UTF-16LE values), the check of the publication date and the creator's
// file-as form.
#pragma once
#include <cstdint>
#include <string>

// Ten texts in tag order; an empty text is a field not given.
struct TSaveDocAsEbook_Options {
    enum TField { Title, Author, Subject, Description, Publisher, Identifier, Coverage, Rights, Price, Date };
    static constexpr int kFieldCount = 10;
    std::wstring Fields[kFieldCount];

    std::wstring& operator[](int i) { return Fields[i]; }
    const std::wstring& operator[](int i) const { return Fields[i]; }
};

// The tag of a field ("TTL", "AUT", ... "DAT").
const char* EbookMetaTag(int field);

// Every non-empty field as an entry, in tag order.
std::string EbookMetaToBuffer(const TSaveDocAsEbook_Options& meta);
// Fills the fields whose tags occur (others stay as they are); an unknown tag is passed over. An entry whose
// count runs past the end, or is odd, ends the reading there and is dropped. Returns the number of fields set.
int EbookMetaFromBuffer(const std::string& buffer, TSaveDocAsEbook_Options& meta);

inline constexpr const char* kEbookDateMessage = "Publication date must be in the form YYYY, YYYY-MM, or YYYY-MM-DD.";
inline constexpr const char* kEbookTitleMessage = "Please specify book title.";

// YYYY, YYYY-MM or YYYY-MM-DD naming a day of the calendar (leap years counted).
bool IsValidEbookDate(const std::wstring& date);

// The creator in the form a catalogue sorts by: "La Fontaine, Jean de", "Smith, John Jr.".
std::wstring EbookFileAsName(const std::wstring& creator);

// Text an XML 1.0 file may hold: characters it forbids (controls but tab, line feed and carriage return,
// unpaired surrogates, U+FFFE and U+FFFF) are dropped.
std::wstring XmlSafeText(const std::wstring& text);
