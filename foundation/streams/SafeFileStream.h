// A file written so that no file of that name is ever lost or left half written: it is written under a
// temporary name beside its target and moved over the target (or into its place) only by a complete, flushed
// commit. Each working file is recorded while it exists, so one a killed process leaves is removed at the next
// start (RemoveAbandonedWorkingFiles).
#pragma once
#include <memory>
#include <string>

#include "foundation/streams/Stream.h"

class TFileStream;

class TSafeFileStream : public TStream {
public:
    // Raises EAbort when no file can be made in the target's folder.
    explicit TSafeFileStream(const std::string& target);
    // A write that was not committed is deleted.
    ~TSafeFileStream() override;

    void Resize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    // Raises EAbort when the data cannot be flushed or the target cannot be replaced; the unfinished
    // file is gone either way. Reading or writing afterwards does nothing.
    void Commit();
    const std::string& Target() const { return target_; }
    // The file being written: a temporary name beside the target.
    const std::string& WorkingName() const { return working_; }

private:
    void Discard();
    std::string target_;
    std::string working_;
    std::string record_;  // the record of the working file while it exists
    std::unique_ptr<TFileStream> file_;
};

// ==== safe file steps and copies: begin
// The steps a safe write takes, as the fault seam counts them.
enum TSafeFileStep : int { sfsCreate = 0, sfsWrite = 1, sfsFlush = 2, sfsReplace = 3 };
// Tests: the k-th step of that kind from now on (1 the next) fails as the system would; one fault at a time, so
// k 0 clears every fault. Injecting also restarts the count of every kind.
void InjectSafeFileFault(TSafeFileStep step, int k);
// How many steps of that kind were taken since the last injection.
int SafeFileStepCount(TSafeFileStep step);

// Copies a file's bytes through a safe file, keeping the source's last-write time; false when the source
// cannot be read or the copy is not complete (the target, when there was one, is left as it was).
bool SafeCopyFile(const std::string& source, const std::string& target);

// Deletes the working files (and their records) that safe writes of processes no longer running left behind;
// returns how many files it deleted. Run once at start-up.
int RemoveAbandonedWorkingFiles();
// A working file's own name: "~Vr" and four hexadecimal digits, ".tmp". Names of one to three digits (the system's
// temporary names for small numbers) count too, so that those earlier writes left are found as well.
bool IsWorkingFileName(const std::string& name);
// ==== safe file steps and copies: end
