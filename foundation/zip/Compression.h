// Stream adapters over zlib: one deflates everything written to it into a target stream, the other
// inflates from a source stream on every read; and the two whole-block conversions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/streams/Stream.h"

class TCustomZStream : public TStream {
public:
    static constexpr int kBufferSize = 65536;
    ~TCustomZStream() override;

protected:
    explicit TCustomZStream(TStream& stream);

    struct TZState;  // the zlib stream record
    TStream& stream_;                // not owned; the caller frees it after the adapter
    int64_t streamPosition_;         // where the adapter left the stream after its last transfer
    std::unique_ptr<TZState> z_;
    uint8_t buffer_[kBufferSize];
};

// Level 9 unless the caller trades size for speed, a 32 KB window with the zlib header and Adler-32
// trailer, memory level 9. The data is complete only after Finish (or the destructor, which cannot report
// a failed write).
class TZCompressionStream : public TCustomZStream {
public:
    static constexpr int kBestLevel = 9;
    explicit TZCompressionStream(TStream& target, int level = kBestLevel);
    ~TZCompressionStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Ignores its arguments: the position is the number of bytes written so far.
    int64_t Seek(int64_t offset, int origin) override;
    // Ends the compressed data; a failed write to the target raises EAbort. Later calls do nothing.
    void Finish();

private:
    void Deliver(size_t n);
    bool finished_ = false;
};

// The data format of a decompression stream: zlib (header and Adler-32) or raw deflate (Zip entries).
enum class TZFormat { zlib, raw };

class TZDecompressionStream : public TCustomZStream {
public:
    static constexpr int64_t kNoLimit = 2147483647;
    TZDecompressionStream(TStream& source, TZFormat format = TZFormat::zlib);
    ~TZDecompressionStream() override;

    // The count of bytes produced (0 at the end of the data), or -1 once the data proved corrupt or
    // ended before its end mark: bytes produced before the fault come first, the -1 with the next read.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Rewinds (offset 0 from the beginning) or skips forward; returns the bytes produced so far.
    int64_t Seek(int64_t offset, int origin) override;

    // Compressed bytes beyond this many are never read from the source.
    void SetReadLimit(int64_t limit) { limit_ = limit; }
    int64_t ReadLimit() const { return limit_; }
    int64_t CompressedBytesRead() const { return bytesRead_; }
    // The end mark of the compressed data was reached (and, for zlib data, its checksum matched).
    bool Finished() const { return state_ == kEnded; }
    bool Failed() const { return state_ == kFailed; }

private:
    enum TState { kRunning, kEnded, kFailed };
    int64_t startPosition_;
    int64_t limit_ = kNoLimit;
    int64_t bytesRead_ = 0;
    TState state_ = kRunning;
};

// The inflation of a whole zlib block; empty when the block is not complete, valid zlib data.
std::unique_ptr<TMemoryStream> InflateToStream(const void* data, size_t size);
// The zlib deflation of a whole block (level 1 to 9).
std::unique_ptr<TMemoryStream> DeflateToStream(const void* data, size_t size,
                                               int level = TZCompressionStream::kBestLevel);
