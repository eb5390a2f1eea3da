// Safe copies. Each document keeps one file name for the run, so a later pass replaces its copy (through the
// safe file the save frame writes) instead of leaving one per pass; a document saved since has no copy to keep.
#include "app/SafeCopies.h"

#include <windows.h>

#include <map>

#include "document/Doc.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocSave.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

namespace {

constexpr uint8_t kWritingSafeCopy = 77;
constexpr uint8_t kSaving = 78;
constexpr uint8_t kDerodiZori = 106;

std::map<const TDoc*, std::string>& Copies() {
    static std::map<const TDoc*, std::string> copies;
    return copies;
}

// Points the save at the copy's file and puts the document's own name back however the save ends. The file the
// document holds stays held: the save would otherwise let it go and take the copy's file in its place.
class TFileNameSwap {
public:
    TFileNameSwap(TDoc& doc, const std::string& name) : doc_(doc), saved_(doc.FileName), held_(doc.FileHandle) {
        doc.FileName = name;
        doc.FileHandle = nullptr;
    }
    ~TFileNameSwap() {
        doc_.FileName = saved_;
        doc_.FileHandle = held_;
    }
    TFileNameSwap(const TFileNameSwap&) = delete;
    TFileNameSwap& operator=(const TFileNameSwap&) = delete;

private:
    TDoc& doc_;
    std::string saved_;
    void* held_;
};

// The restored copy's handle goes while the copy is replaced and comes back afterwards.
class THeldCopyRelease {
public:
    THeldCopyRelease(TDoc& doc, bool active) : doc_(doc), active_(active && doc.HeldFileHandle) {
        if (!active_) return;
        CloseHandle(doc.HeldFileHandle);
        doc.HeldFileHandle = nullptr;
    }
    ~THeldCopyRelease() {
        if (!active_) return;
        void* h = OpenFileSequential(doc_.HeldFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
        doc_.HeldFileHandle = h == InvalidFileHandle() ? nullptr : h;
    }
    THeldCopyRelease(const THeldCopyRelease&) = delete;
    THeldCopyRelease& operator=(const THeldCopyRelease&) = delete;

private:
    TDoc& doc_;
    bool active_;
};

}  // namespace

bool SaveSafeCopy(TDoc& doc) {
    if (doc.GetStateFlag(kSaving) || doc.GetStateFlag(kDerodiZori)) return true;
    auto& copies = Copies();
    auto it = copies.find(&doc);
    if (!doc.Modified) {
        // Saved since: the copy no longer protects anything, and must not be offered after a crash.
        if (it != copies.end()) {
            DeleteFileW(WideFileName(it->second).c_str());
            copies.erase(it);
        }
        return true;
    }
    if (it != copies.end() && !doc.GetStateFlag(ufNoSafeCopy) && FileExists(it->second)) return true;
    // A restored document refreshes the copy it was restored from, which it holds open until then.
    const bool restored = it == copies.end() && doc.GetStateFlag(sfHoldsFile) && !doc.HeldFileName.empty();
    const std::string path =
        it != copies.end() ? it->second : restored ? doc.HeldFileName : GetTempFileNameOfType(tftSafeCopy);
    THeldCopyRelease release(doc, restored);
    TDocSavingOptions options;
    options.Target = 0;
    options.Flags = dsCopy;
    // An encrypted document's copy is as private as the document.
    options.FormatId = doc.FormatId == ffEncrypted && !doc.Password.empty() ? ffEncrypted : ffRtf;
    options.Name = doc.FileName;
    doc.GetMainTextRange(options.Range);
    uint8_t result = 2;
    {
        TStateFlagScope writing(doc, kWritingSafeCopy, true);
        TFileNameSwap swap(doc, path);
        const int32_t loadedSize = doc.LoadedFileSize;
        result = doc.Save(options);
        doc.LoadedFileSize = loadedSize;  // the file size the status bar shows is the document's own
    }
    if (result != 0) return false;
    copies[&doc] = path;
    doc.UndoHistory().SetMarker(umSafeCopy);
    doc.SetStateFlag(ufNoSafeCopy, false);
    return true;
}

std::string SafeCopyPathOf(const TDoc& doc) {
    const auto it = Copies().find(&doc);
    return it == Copies().end() ? std::string() : it->second;
}

void ForgetSafeCopy(TDoc& doc, bool keep) {
    auto& copies = Copies();
    const auto it = copies.find(&doc);
    if (it == copies.end()) return;
    if (!keep) DeleteFileW(WideFileName(it->second).c_str());
    copies.erase(it);
}

std::vector<std::string> CollectSafeCopies(const std::string& folder) {
    std::vector<std::string> found;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(WideFileName(folder + "~Vrq*.vqd").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string path = folder + NarrowFileName(data.cFileName);
        // A copy that a running instance still writes cannot be opened for reading and writing: it is not ours.
        HANDLE h = CreateFileW(WideFileName(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        LARGE_INTEGER size{};
        GetFileSizeEx(h, &size);
        CloseHandle(h);
        if (size.QuadPart == 0)
            DeleteFileW(WideFileName(path).c_str());
        else
            found.push_back(path);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

std::vector<std::string> CollectSafeCopies() {
    return CollectSafeCopies(GetTempFolder());
}
