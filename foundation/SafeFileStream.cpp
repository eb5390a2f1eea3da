// Writing a file without ever destroying the only copy. Creating the target with CREATE_NEW
// decides atomically whether there is a copy to protect; only then is the slower way through a
// temporary file and a move taken.
#include "foundation/SafeFileStream.h"

#include <windows.h>

#include "foundation/Errors.h"
#include "foundation/Files.h"

TSafeFileStream::TSafeFileStream(const std::string& target) : target_(target) {
    HANDLE fresh = CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (fresh != INVALID_HANDLE_VALUE) {
        CloseHandle(fresh);
        working_ = target;
    } else {
        // GetTempFileNameA creates the file, so two writers in one folder never get the same name.
        std::string folder = ExtractFilePath(target);
        if (folder.empty()) folder = ".";
        char name[MAX_PATH + 1] = {};
        if (GetTempFileNameA(folder.c_str(), "~Vr", 0, name) == 0) Abort();
        working_ = name;
    }
    try {
        file_ = std::make_unique<TFileStream>(working_, TFileStream::kCreate);
    } catch (...) {
        DeleteFileA(working_.c_str());
        throw;
    }
}

TSafeFileStream::~TSafeFileStream() {
    Discard();
}

void TSafeFileStream::Discard() {
    if (!file_) return;
    file_.reset();
    DeleteFileA(working_.c_str());
}

void TSafeFileStream::Resize(int64_t newSize) {
    if (file_) file_->Resize(newSize);
}

int32_t TSafeFileStream::Read(void* buffer, int32_t count) {
    return file_ ? file_->Read(buffer, count) : 0;
}

int32_t TSafeFileStream::Write(const void* buffer, int32_t count) {
    return file_ ? file_->Write(buffer, count) : 0;
}

int64_t TSafeFileStream::Seek(int64_t offset, int origin) {
    return file_ ? file_->Seek(offset, origin) : -1;
}

void TSafeFileStream::Commit() {
    if (!file_) Abort();
    if (working_ == target_) {  // nothing was there to protect
        file_.reset();
        return;
    }
    const bool flushed = FlushFileBuffers(file_->Handle()) != 0;
    file_.reset();
    if (!flushed ||
        !MoveFileExA(working_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(working_.c_str());
        Abort();
    }
}
