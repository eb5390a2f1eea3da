// The global options record.
#include "foundation/settings/Options.h"

#include <windows.h>

#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"

namespace {
TOptions gOptions;
}

TOptions& Options() {
    return gOptions;
}

// The first format the language's date and time formats offer (its overrides included).
std::string FirstDateTimeFormat(int32_t language, int what) {
    const auto formats = DateTimeFormats().GetLangInfo(language).GetFormats(what == 2 ? 0x02 : 0x01);
    return formats.empty() ? std::string("HH:mm") : formats.front().first;
}

std::string GetDocumentFolder() {
    std::string folder;
    if (Options().useHomeFolder && !Options().homeFolder.empty()) {
        folder = Options().homeFolder;
        // The configured folder is made on demand, with its parents, so the file dialogs can start there.
        if (!FolderExists(folder)) ForceFolder(folder);
    } else {
        folder = GetCurrentFolder();
    }
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}
