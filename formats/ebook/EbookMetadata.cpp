// The metadata record, its remembered form and its checks.
#include "formats/ebook/EbookMetadata.h"

#include <cwctype>
#include <vector>

#include "foundation/streams/ByteReader.h"

namespace {
// Stores the ten metadata texts as a tagged byte string, reads them back, and checks or reshapes
// single texts for the book. Writer and reader share this tag array, whose index is also the
// field's index in the record, so its order must follow TField. The date check, the file-as form
// and the XML filter keep no state and can be called in any order.
const char* const kTags[TSaveDocAsEbook_Options::kFieldCount] = {"TTL", "AUT", "SUB", "DSC", "PBL",
                                                                  "IDN", "CVR", "RHT", "PRC", "DAT"};

void PutU32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xff);
}
}  // namespace

const char* EbookMetaTag(int field) {
    return field >= 0 && field < TSaveDocAsEbook_Options::kFieldCount ? kTags[field] : "";
}

std::string EbookMetaToBuffer(const TSaveDocAsEbook_Options& meta) {
    std::string out;
    for (int i = 0; i < TSaveDocAsEbook_Options::kFieldCount; ++i) {
        const std::wstring& v = meta[i];
        if (v.empty()) continue;
        out += kTags[i];
        // The count is in bytes, two per character: a title of "Abc" is stored as TTL, 6, then six
        // bytes.
        PutU32(out, static_cast<uint32_t>(v.size() * 2));
        for (wchar_t c : v) {
            out += static_cast<char>(c & 0xff);
            out += static_cast<char>((c >> 8) & 0xff);
        }
    }
    return out;
}

int EbookMetaFromBuffer(const std::string& buffer, TSaveDocAsEbook_Options& meta) {
    int set = 0;
    TByteReader r(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size());
    // An entry takes at least 7 bytes, 3 of tag and 4 of count; a shorter tail ends the reading.
    while (r.Remaining() >= 7) {
        const std::string tag(reinterpret_cast<const char*>(r.Bytes(3)), 3);
        const uint32_t n = r.U32();
        if (n > r.Remaining() || n % 2 != 0) break;  // damaged: nothing after it can be trusted
        // The value's place is noted before the skip, so the reader already stands at the next
        // entry whether or not the tag is known.
        const size_t value = r.Pos();
        r.Skip(n);
        for (int i = 0; i < TSaveDocAsEbook_Options::kFieldCount; ++i) {
            if (tag != kTags[i]) continue;
            std::wstring v(n / 2, L'\0');
            for (uint32_t k = 0; k < n / 2; ++k) v[k] = static_cast<wchar_t>(r.U16At(value + 2 * size_t{k}));
            meta[i] = std::move(v);
            // A tag that occurs twice is counted twice, and its later value replaces the earlier
            // one.
            ++set;
            break;
        }
    }
    return set;
}

namespace {
// The caller makes sure that from + count lies within the text; a sign, a space or a non-ASCII
// digit fails.
bool ReadNumber(const std::wstring& s, size_t from, size_t count, int& value) {
    value = 0;
    for (size_t k = from; k < from + count; ++k) {
        if (s[k] < L'0' || s[k] > L'9') return false;
        value = value * 10 + (s[k] - L'0');
    }
    return true;
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

bool IsValidEbookDate(const std::wstring& date) {
    std::wstring d = date;
    // Short forms are filled up to a full date so that one check serves all three: "2024-02" is
    // tested as "2024-02-01".
    if (d.size() == 4) d += L"-01-01";
    else if (d.size() == 7) d += L"-01";
    if (d.size() != 10 || d[4] != L'-' || d[7] != L'-') return false;
    int year = 0, month = 0, day = 0;
    if (!ReadNumber(d, 0, 4, year) || !ReadNumber(d, 5, 2, month) || !ReadNumber(d, 8, 2, day)) return false;
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    // The month must have passed its range check by now, since it indexes the table of days.
    return day <= DaysInMonth(year, month);
}

namespace {
std::wstring Upper(const std::wstring& s) {
    std::wstring u = s;
    for (wchar_t& c : u) c = static_cast<wchar_t>(std::towupper(c));
    return u;
}
}  // namespace

std::wstring EbookFileAsName(const std::wstring& creator) {
    std::vector<std::wstring> words;
    std::wstring word;
    // The added space closes the last word, which would otherwise never reach the list.
    for (wchar_t c : creator + L" ") {
        if (c == L' ' || c == L',') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (words.empty()) return creator;
    if (words.size() == 1) return words[0];
    if (words.size() > 2) {
        const std::wstring particle = Upper(words[words.size() - 2]);
        if (particle == L"LA" || particle == L"LE") {
            // "Jean de La Fontaine" becomes the words Jean, de, "La Fontaine", so the particle
            // stays with the surname and the result is "La Fontaine, Jean de".
            words[words.size() - 2] += L" " + words.back();
            words.pop_back();
        }
    }
    size_t surname = words.size() - 1;
    const std::wstring last = Upper(words.back());
    // A suffix is not the surname: for "John Smith Jr." the index moves back to Smith. At least
    // two words remain here, so the index cannot fall below 0.
    if (last == L"JR" || last == L"JR." || last == L"II" || last == L"III") surname = words.size() - 2;
    std::wstring out = words[surname] + L", " + words[surname == 0 ? 1 : 0];
    for (size_t i = 0; i < words.size(); ++i)
        if (i != surname && i != (surname == 0 ? 1u : 0u)) out += L" " + words[i];
    return out;
}

std::wstring XmlSafeText(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') continue;
        if (c == 0xFFFE || c == 0xFFFF) continue;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A pair is copied whole and the index moves past its second half, which the test
            // below would otherwise drop as unpaired.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                out += c;
                out += text[++i];
            }
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) continue;
        out += c;
    }
    return out;
}
