// Raw deflate (no zlib header) at the zip options' level (9 unless a caller asks for speed), memory level 9: the
// stream behind the zip writer's own entries and the background deflater's, so both make the same data.
#pragma once
#include <zlib.h>

#include <new>

#include "foundation/zip/Zip.h"

class TRawDeflater {
public:
    // Raises std::bad_alloc when zlib cannot start a stream.
    TRawDeflater() {
        const int level = ZipOptions().deflateLevel;
        if (deflateInit2(&s_, level >= 1 && level <= 9 ? level : 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~TRawDeflater() { deflateEnd(&s_); }
    TRawDeflater(const TRawDeflater&) = delete;
    TRawDeflater& operator=(const TRawDeflater&) = delete;
    z_stream& Stream() { return s_; }

private:
    z_stream s_{};
};
