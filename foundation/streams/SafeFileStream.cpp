// Writing a file without ever destroying the only copy or showing a half-written one under its name: always
// through a working file beside the target and a move.
#include "foundation/streams/SafeFileStream.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

namespace {
int gFaultAt[4] = {0, 0, 0, 0};
int gSteps[4] = {0, 0, 0, 0};

// Counts a step; true when the test seam wants this one to fail.
bool StepFails(int step) {
    ++gSteps[step];
    return gFaultAt[step] != 0 && gSteps[step] == gFaultAt[step];
}
}  // namespace

void InjectSafeFileFault(TSafeFileStep step, int k) {
    for (int i = 0; i < 4; ++i) gSteps[i] = gFaultAt[i] = 0;
    gFaultAt[step] = k;
}

int SafeFileStepCount(TSafeFileStep step) {
    return gSteps[step];
}

namespace {

// The records of working files: "VrSaving-<process id>-<n>.lst" in the temporary folder, each holding the
// working file's name. A process writes and deletes its own; the next start deletes those of dead processes.
constexpr char kRecordPrefix[] = "VrSaving-";

std::string NewRecordName() {
    static int counter = 0;
    return GetTempFolder() + kRecordPrefix + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++counter) + ".lst";
}

// Written directly: a safe write of its own would need a record too.
bool WriteRecord(const std::string& record, const std::string& working) {
    HANDLE h = CreateFileW(WideFileName(record).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(h, working.data(), static_cast<DWORD>(working.size()), &written, nullptr) &&
                    written == working.size();
    CloseHandle(h);
    if (!ok) DeleteFileW(WideFileName(record).c_str());
    return ok;
}

// Makes a new working file in the folder: "~Vr" + four hexadecimal digits + ".tmp", the first free one from a
// number that differs between processes and moments. The system's GetTempFileName is not used: it leaves out the
// leading zeros, and a name of the form the start-up clean-up looks for must not depend on the clock.
std::string CreateWorkingFile(const std::string& folder) {
    std::string base = folder;
    AddTrailingBackslash(base);
    const uint32_t start = (GetTickCount() ^ (GetCurrentProcessId() << 4)) & 0xFFFF;
    for (uint32_t i = 0; i <= 0xFFFF; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "~Vr%04X.tmp", (start + i) & 0xFFFF);
        const std::string path = base + name;
        HANDLE h = CreateFileW(WideFileName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return path;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return {};
}

bool ProcessRunning(DWORD id) {
    if (id == GetCurrentProcessId()) return true;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to look at
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

}  // namespace

// The working file is made new (never opened over another's), so two writers in one folder never share one; it is
// recorded before a byte of the document goes into it.
TSafeFileStream::TSafeFileStream(const std::string& target) : target_(target) {
    if (StepFails(sfsCreate)) Abort();
    std::string folder = ExtractFilePath(target);
    if (folder.empty()) folder = ".";
    working_ = CreateWorkingFile(folder);
    if (working_.empty()) Abort();
    record_ = NewRecordName();
    if (!WriteRecord(record_, working_)) record_.clear();  // still removed by this process unless committed
    try {
        file_ = std::make_unique<TFileStream>(working_, TFileStream::kCreate);
    } catch (...) {
        DeleteFileW(WideFileName(working_).c_str());
        if (!record_.empty()) DeleteFileW(WideFileName(record_).c_str());
        throw;
    }
}

TSafeFileStream::~TSafeFileStream() {
    Discard();
}

void TSafeFileStream::Discard() {
    if (!file_) return;
    file_.reset();
    DeleteFileW(WideFileName(working_).c_str());
    if (!record_.empty()) DeleteFileW(WideFileName(record_).c_str());
}

void TSafeFileStream::Resize(int64_t newSize) {
    if (file_) file_->Resize(newSize);
}

int32_t TSafeFileStream::Read(void* buffer, int32_t count) {
    return file_ ? file_->Read(buffer, count) : 0;
}

int32_t TSafeFileStream::Write(const void* buffer, int32_t count) {
    if (!file_ || StepFails(sfsWrite)) return 0;
    return file_->Write(buffer, count);
}

int64_t TSafeFileStream::Seek(int64_t offset, int origin) {
    return file_ ? file_->Seek(offset, origin) : -1;
}

// A new file takes the same way as a replacement: until the move the target's name shows nothing or the old file,
// never a part of the new one.
void TSafeFileStream::Commit() {
    if (!file_) Abort();
    const bool flushed = !StepFails(sfsFlush) && FlushFileBuffers(file_->Handle()) != 0;
    file_.reset();
    const std::wstring working = WideFileName(working_);
    const bool moved = flushed && !StepFails(sfsReplace) &&
                       MoveFileExW(working.c_str(), WideFileName(target_).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved) DeleteFileW(working.c_str());
    if (!record_.empty()) DeleteFileW(WideFileName(record_).c_str());
    if (!moved) Abort();
}

int RemoveAbandonedWorkingFiles() {
    const std::string folder = GetTempFolder();
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(WideFileName(folder + kRecordPrefix + "*.lst").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    std::vector<std::string> records;
    do records.push_back(NarrowFileName(found.cFileName));
    while (FindNextFileW(find, &found));
    FindClose(find);
    int removed = 0;
    for (const std::string& record : records) {
        const DWORD id = static_cast<DWORD>(std::strtoul(record.c_str() + std::strlen(kRecordPrefix), nullptr, 10));
        if (ProcessRunning(id)) continue;
        TMemory bytes;
        std::string working;
        try {
            bytes.LoadFromFile(folder + record);
            working.assign(reinterpret_cast<const char*>(bytes.Data()), bytes.Length());
        } catch (...) {
            working.clear();
        }
        // Only a safe write's own working file is deleted, whatever the record says.
        if (IsWorkingFileName(ExtractFileName(working)) && DeleteFileW(WideFileName(working).c_str()))
            ++removed;
        DeleteFileW(WideFileName(folder + record).c_str());
    }
    return removed;
}

bool IsWorkingFileName(const std::string& name) {
    constexpr size_t kPrefix = 3, kSuffix = 4;
    if (name.size() < kPrefix + 1 + kSuffix || name.size() > kPrefix + 4 + kSuffix) return false;
    if (name.compare(0, kPrefix, "~Vr") != 0 || _stricmp(name.c_str() + name.size() - kSuffix, ".tmp") != 0)
        return false;
    for (size_t i = kPrefix; i < name.size() - kSuffix; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

bool SafeCopyFile(const std::string& source, const std::string& target) {
    HANDLE in = CreateFileW(WideFileName(source).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    FILETIME written{};
    GetFileTime(in, nullptr, nullptr, &written);
    bool ok = false;
    try {
        TSafeFileStream out(target);
        std::unique_ptr<char[]> buffer(new char[1 << 16]);
        ok = true;
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(in, buffer.get(), 1 << 16, &got, nullptr)) {
                ok = false;
                break;
            }
            if (got == 0) break;
            if (out.Write(buffer.get(), static_cast<int32_t>(got)) != static_cast<int32_t>(got)) {
                ok = false;
                break;
            }
        }
        if (ok) out.Commit();
    } catch (const EAbort&) {
        ok = false;
    }
    CloseHandle(in);
    if (!ok) return false;
    HANDLE h = CreateFileW(WideFileName(target).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        SetFileTime(h, nullptr, nullptr, &written);
        CloseHandle(h);
    }
    return true;
}
