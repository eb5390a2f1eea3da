// The primary-language table of the e-book writer.
#include "formats/ebook/EbookLanguage.h"

namespace {

// Maps a Windows language identifier to what a book declares: a two-letter code from a table
// searched in order, and the title page's name from a switch. Both functions mask the identifier
// first, so regional variants of one language give the same answer, and both fall back to English.
struct TLanguageCode {
    const char* code;
    int32_t primary;
};

// First match wins: "sh" shares Croatian's number, so 26 is always "hr".
const TLanguageCode kLanguages[] = {
    {"af", 0x36}, {"ar", 0x01}, {"as", 0x4d}, {"az", 0x2c}, {"be", 0x23}, {"bg", 0x02}, {"bn", 0x45}, {"ca", 0x03},
    {"cs", 0x05}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0a}, {"et", 0x25}, {"eu", 0x2d},
    {"fa", 0x29}, {"fi", 0x0b}, {"fo", 0x38}, {"fr", 0x0c}, {"gl", 0x56}, {"gu", 0x47}, {"he", 0x0d}, {"hi", 0x39},
    {"hr", 0x1a}, {"hu", 0x0e}, {"hy", 0x2b}, {"id", 0x21}, {"is", 0x0f}, {"it", 0x10}, {"ja", 0x11}, {"ka", 0x37},
    {"kk", 0x3f}, {"kn", 0x4b}, {"ko", 0x12}, {"ks", 0x60}, {"ky", 0x40}, {"la", 0x76}, {"lt", 0x27}, {"lv", 0x26},
    {"mk", 0x2f}, {"ml", 0x4c}, {"mn", 0x50}, {"mr", 0x4e}, {"ms", 0x3e}, {"ne", 0x61}, {"nl", 0x13}, {"no", 0x14},
    {"or", 0x48}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"sa", 0x4f}, {"sd", 0x59}, {"sh", 0x1a},
    {"sk", 0x1b}, {"sl", 0x24}, {"sq", 0x1c}, {"sv", 0x1d}, {"sw", 0x41}, {"ta", 0x49}, {"te", 0x4a}, {"th", 0x1e},
    {"tr", 0x1f}, {"tt", 0x44}, {"uk", 0x22}, {"ur", 0x20}, {"uz", 0x43}, {"vi", 0x2a}, {"zh", 0x04},
};
static_assert(sizeof kLanguages / sizeof kLanguages[0] == 71);

}  // namespace

// The mask drops the sublanguage bits: 0x0807 (Swiss German) becomes 0x07 and gives "de", just as
// 0x0407 does.
std::string EbookLanguageCode(int32_t langId) {
    const int32_t primary = langId & 0x3ff;
    for (const TLanguageCode& l : kLanguages)
        if (l.primary == primary) return l.code;
    // The caller gets a usable code even for an identifier of 0, which matches no row.
    return "en";
}

// The cases are the table's primary numbers in decimal: 22 is 0x16, the row of "pt".
std::wstring EbookTitlePageName(int32_t langId) {
    switch (langId & 0x3ff) {
    case 7: return L"Titelblatt";
    case 10: return L"T\u00edtulo p\u00e1gina";
    case 12: return L"Page titre";
    case 16: return L"Titolo pagina";
    case 19: return L"Titelblad";
    case 20: return L"Tittelblad";
    case 22: return L"P\u00e1gina de t\u00edtulo";
    case 29: return L"Titel siden";
    default: return L"Title page";
    }
}
