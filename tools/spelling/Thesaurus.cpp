// The thesaurus library is another vendor's DLL. It is looked for only where nobody but an administrator
// writes: the program's own folder and the system folder (LoadLibraryEx's search flags, no current directory,
// no drive root, no parent folder), so a planted DLL is never loaded. The library's buffer is ended with a zero
// before it is read, whatever the library left in it.
#include "tools/spelling/Thesaurus.h"

#include <windows.h>

#include <algorithm>

#include "foundation/Seam.h"

namespace {

constexpr size_t kReplacementBytes = 255;
constexpr DWORD kSafeSearch = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

HMODULE gLibrary = nullptr;
TThesaurusEntry gEntry = nullptr;
bool gLooked = false;

TThesaurusEntry EntryPoint() {
    if (Answers<TThesaurusTestHooks>().findEntry) return Answers<TThesaurusTestHooks>().findEntry();
    if (!gLooked) LoadThesaurus();
    return gEntry;
}

}  // namespace

void LoadThesaurus() {
    gLooked = true;
    if (gLibrary) return;
    for (const char* name : {"wweb32.dll", "wweb32new.dll"}) {
        gLibrary = LoadLibraryExA(name, nullptr, kSafeSearch);
        if (gLibrary) break;
    }
    if (gLibrary) gEntry = reinterpret_cast<TThesaurusEntry>(GetProcAddress(gLibrary, "ShowModalWordWeb"));
}

bool ThesaurusLibraryLoaded() {
    return gLibrary != nullptr;
}

bool ThesaurusInstalled() {
    return EntryPoint() != nullptr;
}

bool LookUpThesaurus(const std::string& word, bool canReplace, void* window, std::string& replacement) {
    const TThesaurusEntry entry = EntryPoint();
    if (!entry) return false;
    char buffer[kReplacementBytes + 1] = {};
    if (!entry(word.c_str(), buffer, canReplace, window)) return false;
    buffer[kReplacementBytes] = '\0';
    std::string text(buffer);
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    replacement = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return true;
}
