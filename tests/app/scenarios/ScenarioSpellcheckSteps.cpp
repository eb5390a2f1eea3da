// Scenario verbs on the program's spellcheck folder (the user's Documents\Velmoran\Spellcheck of the prefix the
// runner shares with the program): a user dictionary a row makes is forgotten before it, and read back after.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <sstream>
#include <string>
#include <vector>

#include "ScenarioRun.h"

namespace scenario {

namespace {

// Finds, reads and edits the user dictionaries on disk, so a row can start without one and later
// check what the program wrote. The three steps share the helpers here: the folder's descriptions
// are gathered, each is read whole and split into lines, and its Lexicon entries are compared with
// a dictionary name. Nothing is cached between steps, so each check sees the files as they are at
// that moment.
std::string SpellcheckFolder() {
    char documents[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents))) return {};
    return std::string(documents) + "\\Velmoran\\Spellcheck\\";
}

std::string ReadAll(const std::string& path) {
    std::string out;
    // Sharing for writing lets the read succeed while another process has the file open to write.
    // A file that cannot be opened reads as empty text.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed; a carriage return left on would break the exact
        // comparisons of names, sections and words.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Descriptions() {
    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((SpellcheckFolder() + "*.vqc").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do found.push_back(SpellcheckFolder() + data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

// The name must fill the whole value: for "my.tlx", "Lexicon2=my.tlx" matches because index 15 - 6
// - 1 = 8 is the equals sign, while "Lexicon2=oldmy.tlx" has a "d" before the name. The size test
// keeps that index from going below zero.
bool Lists(const std::string& description, const std::string& name) {
    for (const std::string& line : Lines(ReadAll(description)))
        if (line.rfind("Lexicon", 0) == 0 && line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0 &&
            line[line.size() - name.size() - 1] == '=')
            return true;
    return false;
}

}  // namespace

// "NAME": the user dictionary file goes, and every description that lists it is written without it.
void SpellcheckForgetStep(TRun&, const std::string& name) {
    DeleteFileA((SpellcheckFolder() + name).c_str());
    for (const std::string& description : Descriptions()) {
        if (!Lists(description, name)) continue;
        std::string out, section;
        std::vector<std::string> kept;
        // Writes the kept entries under a new count, numbered from 1 without a gap: dropping the
        // second of three leaves Count=2, Lexicon1 and Lexicon2. In other sections it does
        // nothing.
        const auto flush = [&] {
            if (section != "[Editable Lexicons]") return;
            out += "Count=" + std::to_string(kept.size()) + "\r\n";
            for (size_t i = 0; i < kept.size(); ++i) out += "Lexicon" + std::to_string(i + 1) + "=" + kept[i] + "\r\n";
            kept.clear();
        };
        for (const std::string& line : Lines(ReadAll(description))) {
            if (!line.empty() && line[0] == '[') {
                // Must come before section changes, since flush acts on the section that is
                // ending.
                flush();
                section = line;
                out += line + "\r\n";
                continue;
            }
            if (section == "[Editable Lexicons]") {
                const size_t eq = line.find('=');
                if (line.rfind("Lexicon", 0) == 0 && eq != std::string::npos && line.substr(eq + 1) != name)
                    kept.push_back(line.substr(eq + 1));
                // The old Count goes too, as flush writes a new one.
                continue;
            }
            out += line + "\r\n";
        }
        // No header follows the last section, so its entries are written here.
        flush();
        // The old text is already in memory, so truncating the file loses nothing.
        HANDLE h = CreateFileA(description.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        DWORD written = 0;
        WriteFile(h, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
        CloseHandle(h);
    }
}

// "NAME WORD": a description lists the user dictionary and its file holds the word on a line of its own.
void SpellcheckHasStep(TRun& run, const std::string& argument) {
    // The last blank divides the two, so the file name may contain blanks but the word may not.
    const size_t space = argument.rfind(' ');
    if (space == std::string::npos) return run.Fail("spellcheck-has needs a file and a word");
    const std::string name = argument.substr(0, space), word = argument.substr(space + 1);
    bool listed = false;
    for (const std::string& description : Descriptions()) listed = listed || Lists(description, name);
    EXPECT_TRUE(listed) << "no spellchecker lists " << name;
    bool held = false;
    for (const std::string& line : Lines(ReadAll(SpellcheckFolder() + name))) held = held || line == word;
    EXPECT_TRUE(held) << name << " lacks the word " << word;
}

// "NAME": no such file in the spellcheck folder, and no description lists it.
void SpellcheckLacksStep(TRun&, const std::string& name) {
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((SpellcheckFolder() + name).c_str())) << name << " is there";
    for (const std::string& description : Descriptions()) EXPECT_FALSE(Lists(description, name)) << description;
}

}  // namespace scenario
