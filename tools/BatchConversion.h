// Batch conversion: every document of the chosen types in a folder (and its sub-folders) is opened and saved in
// one format into a target folder, at the same path relative to it. The rules and the run live here, apart from
// the dialog; the shell supplies the status text and the password question.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TBatchSourceType {
    const char* control;  // the dialog's check box
    const char* name;
    const char* mask;
};
constexpr int kBatchSourceTypeCount = 6;
extern const TBatchSourceType kBatchSourceTypes[kBatchSourceTypeCount];

struct TBatchTarget {
    const char* name;  // the file's extension is this name in lower case
    int32_t format;    // the document format saved; -1: the e-book export
};
constexpr int kBatchTargetCount = 6;
extern const TBatchTarget kBatchTargets[kBatchTargetCount];
// The index of the target of that name (any case), else 0.
int BatchTargetIndex(const std::string& name);

// Appends to files every file of the folder whose extension is exactly the mask's (any case: "*.doc" takes no
// ".docx"); with subfolders, each sub-folder's files first, hidden and system folders left out.
void ListSourceFiles(const std::string& folder, const std::string& mask, bool subfolders,
                     std::vector<std::string>& files);
// The target of a source file: the target folder, the source's path relative to the source folder, the
// target's extension. Both folders end in a backslash.
std::string BatchTargetPath(const std::string& source, const std::string& sourceFolder,
                            const std::string& targetFolder, const std::string& extension);

struct TBatchCallbacks {
    // "Converting document %d of %d (%s) ..." before each file; empty text at the end.
    void (*status)(const std::string& text) = nullptr;
    // The saving password of encrypted targets, asked once per batch; false ends the batch.
    bool (*askPassword)(std::string& password) = nullptr;
};

struct TBatchResult {
    int converted = 0;
    bool stopped = false;  // a failure or a cancelled password ended the batch
};

// Converts the files in order; files that vanished since the listing are skipped. An open or save failure
// (reported by those operations) ends the batch, keeping what was converted.
TBatchResult ConvertFiles(const std::vector<std::string>& files, const std::string& sourceFolder,
                          const std::string& targetFolder, int target, const TBatchCallbacks& callbacks);

// Raised while a batch runs: opening and saving ask nothing they can avoid and show no progress.
bool BatchConverting();
