// The C library's memchr under Wine compares one byte at a time; streams of text are searched for their record
// bytes on every edit, so this one compares sixteen at a time.
#include "foundation/streams/ByteSearch.h"

#include <emmintrin.h>

const uint8_t* FindByte(const uint8_t* p, size_t n, uint8_t value) {
    size_t i = 0;
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted));
        if (mask != 0) return p + i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    for (; i < n; ++i)
        if (p[i] == value) return p + i;
    return nullptr;
}
