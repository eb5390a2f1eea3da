// The file names a symbol is saved under as a clip: in the clip library's "Symbols" folder.
#pragma once
#include <cstdint>
#include <string>

// "Symbols": the clip library's sub-folder for saved symbols.
extern const char* const kSymbolClipFolder;

// "<font> (#<code, five digits>).rtf", e.g. "Arial (#00065).rtf".
std::string SymbolClipFileName(const std::string& fontName, int32_t code);
// "<row name>.rtf", e.g. "1_4 Em Space.rtf" for the row "1/4 Em Space".
std::string SpecialSymbolClipFileName(const std::string& rowName);
// The clip's full path: clip library folder, "Symbols" and the file name.
std::string SymbolClipPath(const std::string& clipFolder, const std::string& fileName);
