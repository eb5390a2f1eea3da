// Project files. The text is compared with the file's before writing, so that saving a project whose
// documents did not change leaves the file, and its time, alone.
#include "tools/DocProject.h"

#include <windows.h>

#include <cctype>

#include "foundation/files/FileList.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"

namespace {

// 0 read, 1 cannot open, 2 read error.
int ReadWholeFile(const std::string& path, std::string& text) {
    // On a read error the text keeps whatever was read before it, so callers must go by the result
    // code.
    text.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    char buffer[16384];
    DWORD read = 0;
    int result = 0;
    for (;;) {
        if (!ReadFile(file, buffer, sizeof(buffer), &read, nullptr)) {
            result = 2;
            break;
        }
        // A successful read of zero bytes is the end of the file.
        if (read == 0) break;
        text.append(buffer, read);
    }
    CloseHandle(file);
    return result;
}

// Accepts CR LF, a lone CR and a lone LF as breaks. Blank lines are kept, so "a", two breaks and
// "b" give three lines, but a break at the very end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Swaps only the drive part: "C:\a\b.rtf" on "D:" gives "D:\a\b.rtf". If either side has no drive,
// the path comes back unchanged.
std::string OnDrive(const std::string& path, const std::string& drive) {
    const std::string own = ExtractFileDrive(path);
    if (own.empty() || drive.empty()) return path;
    return drive + path.substr(own.size());
}

}  // namespace

bool IsProjectText(const std::string& text) {
    // The cast matters where char is signed: bytes from 128 up would be negative and be refused as
    // control characters. A tab is refused, and an empty text passes.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 && c != '\r' && c != '\n') return false;
    return true;
}

std::vector<TProjectEntry> ProjectEntries(const std::string& text, const std::string& projectPath,
                                          bool (*exists)(const std::string& path)) {
    std::vector<TProjectEntry> entries;
    const std::string folder = ExtractFilePath(projectPath);
    std::vector<std::string> lines = Lines(text);
    // The limit is applied to raw lines, so blank ones use it up too.
    if (lines.size() > static_cast<size_t>(kMaxProjectLines)) lines.resize(kMaxProjectLines);
    for (std::string& line : lines) {
        if (line.empty()) continue;
        TProjectEntry entry;
        if (line[0] == '*') {
            entry.active = true;
            line.erase(0, 1);
        }
        entry.path = ExpandAbbreviatedPath(line);
        if (entry.path.empty()) continue;
        // Only a bare file name is placed in the project's folder; a path with any folder part
        // stays as it was expanded.
        if (ExtractFilePath(entry.path).empty()) entry.path = folder + entry.path;
        entries.push_back(entry);
    }
    const std::string drive = ExtractFileDrive(projectPath);
    int missing = 0, onProjectDrive = 0;
    // The move to the project's drive is all or nothing. With a project on E: and three documents
    // listed on C:, one missing there, the paths change only if all three exist on E:; with two of
    // three found, every path stays on C:.
    for (const TProjectEntry& e : entries) {
        if (!exists(e.path)) ++missing;
        if (exists(OnDrive(e.path, drive))) ++onProjectDrive;
    }
    if (missing > 0 && onProjectDrive == static_cast<int>(entries.size()))
        for (TProjectEntry& e : entries) e.path = OnDrive(e.path, drive);
    return entries;
}

// The reverse of ProjectEntries: a star marks an active document, and breaks stand only between
// entries, so the last line has none. WriteText compares byte for byte, so any change to this
// layout makes unchanged projects be rewritten.
std::string ProjectText(const std::vector<TProjectEntry>& documents) {
    std::string text;
    for (size_t i = 0; i < documents.size(); ++i) {
        if (i > 0) text += "\r\n";
        if (documents[i].active) text += '*';
        text += AbbreviatePath(documents[i].path);
    }
    return text;
}

bool TDocProject::LoadFromFile(const std::string& path, std::string& text) {
    switch (ReadWholeFile(path, text)) {
        case 1: MsgBoxError(Format("Cannot open file \"%s\".", {path})); return false;
        case 2: MsgBoxError(Format("Error reading file \"%s\".", {path})); return false;
        // Path changes only after a successful read; after a failure the project keeps its earlier
        // one.
        default: Path = path; return true;
    }
}

bool TDocProject::WriteText(const std::string& path, const std::string& text) {
    std::string present;
    // A file that cannot be read for the comparison is treated as different and goes on to be
    // written.
    if (FileExists(path) && ReadWholeFile(path, present) == 0 && present == text) return true;
    const std::string message = Format("Error writing file \"%s\".", {path});
    HANDLE file = INVALID_HANDLE_VALUE;
    for (;;) {
        file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        const int answer = MsgBox(message, mkError, mbRetry | mbCancel | mbIgnore);
        if (answer == mrRetry) continue;
        // Ignore reports success although nothing was written, letting the caller carry on; Cancel
        // reports failure.
        return answer == mrIgnore;
    }
    for (;;) {
        DWORD written = 0;
        // An empty text needs no write, since CREATE_ALWAYS has already emptied the file. A write
        // of fewer bytes than asked counts as a failure.
        if (text.empty() || (WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                             written == text.size()))
            break;
        if (MsgBox(message, mkError, mbRetry | mbCancel) != mrRetry) {
            CloseHandle(file);
            return false;
        }
        // A failed attempt may have left part of the text behind, so the file is rewound and cut
        // to nothing; otherwise the retry would write after that part.
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
    }
    CloseHandle(file);
    return true;
}
