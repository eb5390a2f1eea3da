// Shared by the e-book tests: reading a file back, the entries of an archive, and keeping books for the
// validators the test command runs afterwards.
#pragma once
#include <windows.h>

#include <algorithm>
#include <string>

#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/zip/Zip.h"

namespace ebooktest {

inline std::string ReadBytes(const std::string& path) {
    TMemory m;
    m.LoadFromFile(path);
    return std::string(m.Data(), m.Data() + m.Length());
}

// One entry of an archive ("Ops/content.opf"); empty when it is missing.
inline std::string Entry(const std::string& archive, const std::string& name) {
    TUnpackedZip zip(archive, "C:\\book\\");
    std::string path = "C:\\book\\" + name, out;
    std::replace(path.begin(), path.end(), '/', '\\');
    return zip.ExtractToMemory(path, out) ? out : std::string();
}

// When VELMORAN_EPUB_DIR names a folder (a Unix path seen through Wine's drive Z:), the book goes there for
// epubcheck, xmllint and zipinfo.
inline void KeepForChecks(const std::string& tag, const std::string& archive) {
    char unixDir[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORAN_EPUB_DIR", unixDir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    std::string dir = unixDir[0] == '/' ? std::string("Z:") + unixDir : std::string(unixDir);
    std::replace(dir.begin(), dir.end(), '/', '\\');
    CreateDirectoryA(dir.c_str(), nullptr);
    SaveStringToFile(dir + "\\" + tag + ".epub", archive);
}

}  // namespace ebooktest
