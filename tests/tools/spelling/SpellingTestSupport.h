// A spellcheck folder of a test's own: descriptions and lexicon files written into a fresh temporary folder,
// removed with the object; Debian's Hunspell dictionaries copied in (links dereferenced) when a test needs them.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/zip/Compression.h"
#include "foundation/streams/Stream.h"
#include "tools/spelling/SpellcheckManager.h"

class TSpellFolder {
public:
    TSpellFolder() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial = 0;
        path_ = std::string(temp) + "VrqSpell" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TSpellFolder() { RemoveTree(path_); }
    TSpellFolder(const TSpellFolder&) = delete;
    TSpellFolder& operator=(const TSpellFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    void Write(const std::string& name, const std::string& bytes) const { SaveStringToFile(path_ + name, bytes); }
    // A description of the program's own engine (or Hunspell), its fixed and editable lexicons by file name.
    void Describe(const std::string& name, int language, const std::vector<std::string>& fixed = {},
                  const std::vector<std::string>& editable = {}, const std::string& engine = "", int utf = 1) const {
        std::string s = "[General]\r\nLanguage=" + std::to_string(language) + "\r\n";
        if (!engine.empty()) s += "Engine=" + engine + "\r\nUTF=" + std::to_string(utf) + "\r\n";
        s += "[Fixed Lexicons]\r\nCount=" + std::to_string(fixed.size()) + "\r\n";
        for (size_t i = 0; i < fixed.size(); ++i) s += "Lexicon" + std::to_string(i + 1) + "=" + fixed[i] + "\r\n";
        s += "[Editable Lexicons]\r\nCount=" + std::to_string(editable.size()) + "\r\n";
        for (size_t i = 0; i < editable.size(); ++i) s += "Lexicon" + std::to_string(i + 1) + "=" + editable[i] + "\r\n";
        Write(name, s);
    }
    // Debian's dictionary "<base>.aff" and "<base>.dic" copied in; false when the host has none.
    bool CopyDebianDictionary(const std::string& base) const {
        for (const char* ext : {".aff", ".dic"}) {
            const std::string from = "Z:\\usr\\share\\hunspell\\" + base + ext;
            if (!CopyFileA(from.c_str(), (path_ + base + ext).c_str(), FALSE)) return false;
        }
        return true;
    }
    std::string Read(const std::string& name) const {
        std::string out;
        HANDLE h = CreateFileA((path_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return out;
        char buf[4096];
        DWORD n = 0;
        while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
        CloseHandle(h);
        return out;
    }

private:
    static void RemoveTree(const std::string& folder) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = data.cFileName;
                if (name == "." || name == "..") continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(folder + name + "\\");
                else DeleteFileA((folder + name).c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(folder.c_str());
    }
    std::string path_;
};

// A ".zlx" image: the 24-byte header as given (so tests can make it lie) and the zlib stream of the entry bytes.
inline std::string CompressedLexicon(uint32_t count, uint32_t streamLength, uint32_t dataSize, uint32_t locale,
                                     const std::string& entryStream, bool tabs = false) {
    std::string out;
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    le32(0xBFE54C02);
    le32(count);
    le32(streamLength);
    le32(dataSize);
    le32(locale);
    out.push_back(tabs ? 1 : 0);
    out.append(3, '\0');
    const auto z = DeflateToStream(entryStream.data(), entryStream.size());
    out.append(static_cast<const char*>(z->Memory()), static_cast<size_t>(z->Size()));
    return out;
}

// Debian's en_US (and fr) dictionaries described in the program's spellcheck folder for a suite, the service freed
// around it so that it scans the folder afresh.
class TEnglishInSpellFolder {
public:
    TEnglishInSpellFolder() : folder_(GetAppFolder(kAppFolderSpellcheck)) {
        CreateDirectoryA(folder_.c_str(), nullptr);
        base_ = "DocSpell" + std::to_string(GetCurrentProcessId());
        // French beside it for the words of an elision language.
        ok_ = Describe(base_, "en_US", 1033) && Describe(base_ + "Fr", "fr", 1036);
        FreeSpellcheckManager();
    }
    ~TEnglishInSpellFolder() {
        FreeSpellcheckManager();
        for (const std::string& base : {base_, base_ + "Fr"})
            for (const char* ext : {".vqc", ".aff", ".dic", ".cache"}) DeleteFileA((folder_ + base + ext).c_str());
    }
    bool ok() const { return ok_; }

private:
    bool Describe(const std::string& base, const std::string& debian, int language) {
        const std::string from = "Z:\\usr\\share\\hunspell\\" + debian;
        if (!CopyFileA((from + ".aff").c_str(), (folder_ + base + ".aff").c_str(), FALSE) ||
            !CopyFileA((from + ".dic").c_str(), (folder_ + base + ".dic").c_str(), FALSE))
            return false;
        SaveStringToFile(folder_ + base + ".vqc", "[General]\r\nLanguage=" + std::to_string(language) +
                                                      "\r\nEngine=hunspell\r\nUTF=1\r\n[Fixed Lexicons]\r\nCount=1\r\n"
                                                      "Lexicon1=" + base + ".dic\r\n");
        return true;
    }
    std::string folder_, base_;
    bool ok_ = false;
};
