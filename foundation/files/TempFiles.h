// The program's temporary folder and unique temporary names. Names made here begin with "~Vrq",
// so that leftovers can be removed at exit.
#pragma once
#include <string>

// The types of GetTempFileNameOfType, indices into kTempFileExtensions (foundation/Constants.h).
enum TTempFileType : int { tftTemporary = 0, tftSafeCopy = 1, tftRtf = 2, tftBitmap = 3 };

// The temporary folder with a trailing backslash, computed and created on the first call: the
// program's folder + "Temp" in portable mode, else the system's temporary folder.
std::string GetTempFolder();
// A path in the temporary folder, "~Vrq<n><ext>" with ext including its dot, that no file or
// folder has yet; nothing is created. The counter behind n only increases.
std::string GetUniqueTempFileName(const std::string& ext);
// The same as "Vrq<n><ext>": a name that the clean-up at exit leaves alone.
std::string GetUniqueTempName(const std::string& ext);
std::string GetTempFileNameOfType(int type);
// Creates the first free "~Vrq<n>" folder (from 0) in the temporary folder and returns it with a
// trailing backslash; empty when no folder can be created there.
std::string CreateTempSubfolder();
// True when temporary folder + name exists or could be created there.
bool CanUseTempFileName(const std::string& name);
// Deletes every "~Vrq" entry of the temporary folder and the downloaded setup program. Another running
// instance may still use them: the caller makes sure it is the last (CleanTempFolderIfLastInstance).
// With keepSafeCopies the safe copies (".vqd") stay, for the next start to offer.
void CleanTempFolder(bool keepSafeCopies = false);
// A new GUID without braces; the current date-time in ISO form when none can be made.
std::string NewGuidString();
