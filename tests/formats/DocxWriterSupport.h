// Writing documents as Word Open XML packages in memory, taking the packages apart again, and reading them back.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocxReaderSupport.h"
#include "RtfWriterSupport.h"
#include "formats/docx/DocxWriter.h"
#include "foundation/program/Resources.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace docxwtest {

void KeepForChecks(const std::string& tag, const std::string& zip);

// The package of the document's main text; empty when the save failed. Every package written is kept for the
// test command's checks (below), named after the test.
inline std::string WritePackage(TDoc& doc, uint8_t flags = 0, const TDocRangeRec* range = nullptr) {
    formatstest::TWriterScope writer(ffWordXml, WriteDocx);
    TMemory out;
    TDocSavingOptions options;
    options.FormatId = ffWordXml;
    options.Target = 1;
    options.Memory = &out;
    options.Flags = flags;
    if (range) options.Range = *range;
    else doc.GetMainTextRange(options.Range);
    if (doc.Save(options) != 0) return {};
    std::string zip(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length()));
    static int serial = 0;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    KeepForChecks(std::string(test ? test->name() : "package") + "-" + std::to_string(++serial), zip);
    return zip;
}

struct TPackage {
    std::vector<std::string> Names;            // entries in archive order
    std::map<std::string, std::string> Parts;  // entry name to bytes
    bool Has(const std::string& name) const { return Parts.count(name) != 0; }
    const std::string& operator[](const std::string& name) const {
        static const std::string kNone;
        const auto it = Parts.find(name);
        return it == Parts.end() ? kNone : it->second;
    }
};

inline uint32_t Le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(k)]);
    return v;
}

// The entries in the order of the central directory, and their bytes.
inline TPackage Unpack(const std::string& zip) {
    TPackage out;
    if (zip.size() < 22) return out;
    const size_t end = zip.rfind(std::string("PK\5\6", 4));
    if (end == std::string::npos) return out;
    size_t at = Le(zip, end + 16, 4);
    const uint32_t count = Le(zip, end + 10, 2);
    for (uint32_t i = 0; i < count && at + 46 <= zip.size(); ++i) {
        const uint32_t nameLength = Le(zip, at + 28, 2), extra = Le(zip, at + 30, 2), comment = Le(zip, at + 32, 2);
        out.Names.push_back(zip.substr(at + 46, nameLength));
        at += 46 + nameLength + extra + comment;
    }
    TUnpackedZip unpacked(zip, "C:\\docxw\\");
    for (const std::string& name : out.Names) {
        std::string path = "C:\\docxw\\" + name;
        for (char& c : path)
            if (c == '/') c = '\\';
        std::string bytes;
        if (unpacked.ExtractToMemory(path, bytes)) out.Parts[name] = bytes;
    }
    return out;
}

// How often a text occurs.
inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// When VELMORAN_DOCX_DIR names a folder (a Unix path seen through Wine's drive Z:), the package goes there with
// its XML parts beside it, for unzip, xmllint and the element-order check that the test command runs afterwards.
inline void KeepForChecks(const std::string& tag, const std::string& zip) {
    char unixDir[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORAN_DOCX_DIR", unixDir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    std::string dir = unixDir[0] == '/' ? std::string("Z:") + unixDir : std::string(unixDir);
    std::replace(dir.begin(), dir.end(), '/', '\\');
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string base = dir + "\\" + tag;
    SaveStringToFile(base + ".docx", zip);
    const TPackage package = Unpack(zip);
    int k = 0;
    for (const auto& part : package.Parts) {
        if (part.first.rfind("word/media/", 0) == 0) continue;
        SaveStringToFile(base + "-" + std::to_string(k++) + ".xml", part.second);
    }
}

using docxtest::WhitePng;

inline rtftest::TReadResult ReadBack(const std::string& zip) {
    return docxtest::OpenDocx(zip);
}

inline std::string Fixture(const char* name) {
    return formatstest::ResourceBytes(name, "DOCXFIX");
}

}  // namespace docxwtest
