// The global options record.
#include "foundation/Options.h"

#include <windows.h>

#include "foundation/Constants.h"

namespace {
TOptions gOptions;
}

TOptions& Options() {
    return gOptions;
}

// The built-in formats of each locale family (French, US English, any other) begin with the user's
// short and long date, offered only for the user's own language; then the family's own dates. Every
// family's first time format is "HH:mm".
std::string FirstDateTimeFormat(int32_t language, int what) {
    if (what == 2) return "HH:mm";
    if (language == GetUserDefaultLangID()) return "ddddd";
    static const char* const kFirstOwnDate[3] = {"dd MMMM yyyy", "MMMM dd, yyyy", "dd/MM/yy"};
    return kFirstOwnDate[GetLocaleFamily(MAKELCID(static_cast<WORD>(language), SORT_DEFAULT))];
}

std::string GetDocumentFolder() {
    std::string folder;
    if (Options().useHomeFolder && !Options().homeFolder.empty()) {
        folder = Options().homeFolder;
    } else {
        char buf[MAX_PATH];
        const DWORD n = GetCurrentDirectoryA(MAX_PATH, buf);
        if (n > 0 && n < MAX_PATH) folder.assign(buf, n);
    }
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}
