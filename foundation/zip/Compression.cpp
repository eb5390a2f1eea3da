// The zlib stream adapters. Each adapter remembers where it left its stream, so other code may
// move the stream between transfers; it moves it back before it reads or writes again.
#include "foundation/zip/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/streams/BlockStream.h"
#include "foundation/runtime/Errors.h"

struct TCustomZStream::TZState {
    enum Kind { kNone, kDeflate, kInflate };
    z_stream s{};
    Kind kind = kNone;
    int64_t total = 0;  // bytes taken (deflate) or produced (inflate); zlib's own counters are 32-bit here

    ~TZState() {
        if (kind == kDeflate) deflateEnd(&s);
        if (kind == kInflate) inflateEnd(&s);
    }
};

TCustomZStream::TCustomZStream(TStream& stream)
    : stream_(stream), streamPosition_(stream.CurrentPosition()), z_(std::make_unique<TZState>()) {}

TCustomZStream::~TCustomZStream() = default;

// ---------------------------------------------------------------- compression

TZCompressionStream::TZCompressionStream(TStream& target, int level) : TCustomZStream(target) {
    z_->s.next_out = buffer_;
    z_->s.avail_out = kBufferSize;
    // The level belongs to this stream alone: no later stream inherits a caller's choice.
    if (deflateInit2(&z_->s, std::clamp(level, 1, kBestLevel), Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    z_->kind = TZState::kDeflate;
}

// A destructor cannot raise: callers that must know whether the data arrived call Finish first.
TZCompressionStream::~TZCompressionStream() {
    try {
        Finish();
    } catch (...) {
    }
}

int32_t TZCompressionStream::Read(void*, int32_t) {
    return 0;
}

// Writes the first n bytes of the output buffer to the target and empties the buffer.
void TZCompressionStream::Deliver(size_t n) {
    if (n > 0) {
        if (stream_.CurrentPosition() != streamPosition_) stream_.MoveTo(streamPosition_);
        stream_.WriteBuffer(buffer_, static_cast<int32_t>(n));
        streamPosition_ = stream_.CurrentPosition();
    }
    z_->s.next_out = buffer_;
    z_->s.avail_out = kBufferSize;
}

int32_t TZCompressionStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || finished_) return 0;
    z_stream& s = z_->s;
    s.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    s.avail_in = static_cast<uInt>(count);
    while (s.avail_in > 0) {
        // With input and output space, deflate always moves; only a broken state stops it.
        if (deflate(&s, Z_NO_FLUSH) == Z_STREAM_ERROR) break;
        if (s.avail_out == 0) Deliver(kBufferSize);
    }
    z_->total += count - static_cast<int32_t>(s.avail_in);
    s.avail_in = 0;
    return count;
}

int64_t TZCompressionStream::Seek(int64_t, int) {
    return z_->total;
}

void TZCompressionStream::Finish() {
    if (finished_) return;
    finished_ = true;  // a raising write must not make the destructor try again
    z_stream& s = z_->s;
    s.next_in = nullptr;
    s.avail_in = 0;
    for (;;) {
        const int r = deflate(&s, Z_FINISH);
        if (r == Z_STREAM_END || r < 0) break;
        Deliver(kBufferSize - s.avail_out);
    }
    Deliver(kBufferSize - s.avail_out);
}

// ---------------------------------------------------------------- decompression

TZDecompressionStream::TZDecompressionStream(TStream& source, TZFormat format)
    : TCustomZStream(source), startPosition_(streamPosition_) {
    z_->s.next_in = buffer_;
    z_->s.avail_in = 0;
    if (inflateInit2(&z_->s, format == TZFormat::raw ? -15 : 15) != Z_OK) throw std::bad_alloc();
    z_->kind = TZState::kInflate;
}

TZDecompressionStream::~TZDecompressionStream() = default;

int32_t TZDecompressionStream::Write(const void*, int32_t) {
    return 0;
}

// A corrupt stream answers -1 at once. A source that runs dry before the end mark is a fault as
// well, but the bytes this call already produced are returned first and the -1 comes next.
// Input left after the end mark (inside the limit) is never inflated: the stream has ended.
int32_t TZDecompressionStream::Read(void* buffer, int32_t count) {
    if (state_ == kFailed) return -1;
    if (count <= 0 || state_ == kEnded) return 0;
    z_stream& s = z_->s;
    s.next_out = static_cast<Bytef*>(buffer);
    s.avail_out = static_cast<uInt>(count);
    auto produced = [&] { return count - static_cast<int32_t>(s.avail_out); };
    while (s.avail_out > 0) {
        if (s.avail_in == 0) {
            const int64_t want = std::min<int64_t>(kBufferSize, limit_ - bytesRead_);
            int32_t n = 0;
            if (want > 0) {
                if (stream_.CurrentPosition() != streamPosition_) stream_.MoveTo(streamPosition_);
                n = stream_.Read(buffer_, static_cast<int32_t>(want));
            }
            if (n <= 0) {
                const int32_t done = produced();
                z_->total += done;
                if (done > 0) return done;
                state_ = kFailed;
                return -1;
            }
            bytesRead_ += n;
            s.next_in = buffer_;
            s.avail_in = static_cast<uInt>(n);
            streamPosition_ = stream_.CurrentPosition();
        }
        const int r = inflate(&s, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            state_ = kEnded;
            break;
        }
        if (r != Z_OK) {  // data errors, and a preset dictionary, which no data of ours uses
            state_ = kFailed;
            return -1;
        }
    }
    z_->total += produced();
    return produced();
}

// Rewinding goes back to where the source stood when the adapter was made and forgets the limit's
// count, so a stream over data in the middle of a file can be read again.
int64_t TZDecompressionStream::Seek(int64_t offset, int origin) {
    int64_t skip = 0;
    if (origin == soBeginning && offset == 0) {
        inflateReset(&z_->s);
        z_->s.next_in = buffer_;
        z_->s.avail_in = 0;
        z_->total = 0;
        stream_.MoveTo(startPosition_);
        streamPosition_ = startPosition_;
        bytesRead_ = 0;
        state_ = kRunning;
    } else if (origin == soCurrent && offset > 0)
        skip = offset;
    else if (origin == soBeginning && offset > z_->total)
        skip = offset - z_->total;
    char scratch[4096];
    for (; skip > 0; skip -= std::min<int64_t>(skip, sizeof scratch))
        ReadBuffer(scratch, static_cast<int32_t>(std::min<int64_t>(skip, sizeof scratch)));
    return z_->total;
}

// ---------------------------------------------------------------- whole blocks

namespace {

// Grows geometrically, so appending many pieces copies each byte a bounded number of times.
void AppendToStream(TMemoryStream& out, const void* data, int32_t n) {
    const int64_t need = out.Size() + n;
    if (need > out.Capacity()) out.Reserve(std::max<int64_t>(need, out.Capacity() * 2));
    out.WriteBuffer(data, n);
}

}  // namespace

std::unique_ptr<TMemoryStream> InflateToStream(const void* data, size_t size) {
    auto result = std::make_unique<TMemoryStream>();
    TBlockStream source(data, static_cast<int64_t>(size));
    TZDecompressionStream z(source);
    z.SetReadLimit(static_cast<int64_t>(size));
    std::unique_ptr<char[]> scratch(new char[65536]);
    for (;;) {
        const int32_t n = z.Read(scratch.get(), 65536);
        if (n < 0) {
            result->Reset();
            break;
        }
        if (n == 0) break;
        AppendToStream(*result, scratch.get(), n);
    }
    return result;
}

std::unique_ptr<TMemoryStream> DeflateToStream(const void* data, size_t size, int level) {
    // Above the bound deflate can reach, reserved up front and trimmed afterwards: a memory stream grows
    // in small steps, and growing it piece by piece would copy the data over and over.
    auto result = std::make_unique<TMemoryStream>();
    result->Reserve(static_cast<int64_t>(size + (size >> 10) + 64));
    TZCompressionStream z(*result, level);
    const char* p = static_cast<const char*>(data);
    constexpr size_t kPiece = 1 << 30;  // Write counts are 32-bit
    for (size_t done = 0; done < size;) {
        const size_t n = std::min(kPiece, size - done);
        z.Write(p + done, static_cast<int32_t>(n));
        done += n;
    }
    z.Finish();
    result->Reserve(result->Size());
    return result;
}
