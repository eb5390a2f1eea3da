// The format names and filters, in id order.
#include "formats/DocFormat.h"

namespace {

// The format id is the index into this table, kFilters and kShortNames, so all three must keep the
// same order and change together.
const char* const kNames[kFormatCount] = {
    "Rich Text Format", "MS Word DOC", "MS Word DOCX", "OpenDocument ODF", "Encrypted Document", "Windows Write",
    "Plain Text",
};
const char* const kFilters[kFormatCount] = {
    "Rich Text Format (*.rtf)|*.rtf", "MS Word DOC (*.doc)|*.doc",     "MS Word DOCX (*.docx)|*.docx",
    "OpenDocument ODF (*.odt)|*.odt", "Encrypted Documents (*.cod)|*.cod", "Windows Write (*.wri)|*.wri",
    "Text Files (*.txt)|*.txt",
};
const char* const kShortNames[kFormatCount] = {"RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"};

}  // namespace

// An id out of range, negative ones included, gives an empty string rather than null, so the
// result can be used as text unchecked.
const char* FormatName(int32_t id) {
    return id >= 0 && id < kFormatCount ? kNames[id] : "";
}

const char* FormatFilter(int32_t id) {
    return id >= 0 && id < kFormatCount ? kFilters[id] : "";
}

const char* FormatShortName(int32_t id) {
    return id >= 0 && id < kFormatCount ? kShortNames[id] : "";
}

// The comparison is exact and case-sensitive: "DOCX" gives 2, while "docx" gives kFormatRefused.
int32_t FormatIdOfShortName(const std::string& name) {
    for (int32_t id = 0; id < kFormatCount; ++id)
        if (name == kShortNames[id]) return id;
    return kFormatRefused;
}
