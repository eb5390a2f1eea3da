// A font name is system data and a row name could change: every character a file name cannot hold becomes
// "_", so a clip is always written inside "Symbols" and never into a folder a "\" or ":" would name.
#include "dialogs/insert/SymbolClips.h"

#include <cstdio>

#include "foundation/files/Files.h"

const char* const kSymbolClipFolder = "Symbols";

std::string SymbolClipFileName(const std::string& fontName, int32_t code) {
    char number[24];
    std::snprintf(number, sizeof number, " (#%.5d).rtf", code);
    return ReplaceInvalidFileNameChars(fontName + number, '_');
}

std::string SpecialSymbolClipFileName(const std::string& rowName) {
    return ReplaceInvalidFileNameChars(rowName, '_') + ".rtf";
}

std::string SymbolClipPath(const std::string& clipFolder, const std::string& fileName) {
    std::string path = clipFolder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + kSymbolClipFolder + '\\' + fileName;
}
