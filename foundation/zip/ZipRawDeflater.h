// Raw deflate (no zlib header) at the zip options' level (9 unless a caller asks for speed), memory level 9 (8 at
// the fast levels): the stream behind the zip writer's own entries and the background deflater's, so both make the
// same data.
#pragma once
#include <zlib.h>

#include <new>

#include "foundation/zip/Zip.h"

class TRawDeflater {
public:
    // Raises std::bad_alloc when zlib cannot start a stream.
    TRawDeflater() {
        const int asked = ZipOptions().deflateLevel;
        const int level = asked >= 1 && asked <= 9 ? asked : 9;
        // The fast levels look at few earlier matches, so a hash table of half the size finds nearly all of them
        // (the 1,000-page DOCX packages stay within 0.1 % of their size), while every 32 KB of input the whole
        // table is moved along the window: at level 1 that took about a third of the deflate time.
        const int memoryLevel = level <= 3 ? 8 : 9;
        if (deflateInit2(&s_, level, Z_DEFLATED, -15, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    }
    ~TRawDeflater() { deflateEnd(&s_); }
    TRawDeflater(const TRawDeflater&) = delete;
    TRawDeflater& operator=(const TRawDeflater&) = delete;
    z_stream& Stream() { return s_; }

private:
    z_stream s_{};
};
