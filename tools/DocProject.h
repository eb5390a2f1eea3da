// Document projects: a ".vdpr" file lists documents to be opened together, one path a line, "*" before the one
// that becomes active. Reading and writing the file and the rules of its lines live here; opening the listed
// documents and the project commands are the shell's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr char kDocProjectExtension[] = ".vdpr";
// Lines past this one are not opened.
constexpr int kMaxProjectLines = 100;

struct TProjectEntry {
    std::string path;
    bool active = false;
};

// A project file holds no character below 32 other than CR and LF.
bool IsProjectText(const std::string& text);
// The documents the text lists: at most the first 100 lines, empty ones skipped; each path expanded from its
// stored form and a bare file name taken from the project's folder. When some listed file is missing but every
// one exists on the project file's drive (the project was copied with its documents to another drive), every
// path moves to that drive.
std::vector<TProjectEntry> ProjectEntries(const std::string& text, const std::string& projectPath,
                                          bool (*exists)(const std::string& path));
// The text of a project listing the documents in order: paths in their stored form, "*" before the active one,
// CR LF between lines.
std::string ProjectText(const std::vector<TProjectEntry>& documents);

class TDocProject {
public:
    explicit TDocProject(std::string path = {}) : Path(std::move(path)) {}

    // Reads the whole file; the path is remembered on success. Failures are reported ("Cannot open file ..."
    // or "Error reading file ...").
    bool LoadFromFile(const std::string& path, std::string& text);
    // Writes text to path unless the file holds it already. A file that cannot be made offers Retry, Cancel
    // and Ignore, a failed write Retry and Cancel; false only when the user cancels.
    static bool WriteText(const std::string& path, const std::string& text);

    std::string Path;
};
