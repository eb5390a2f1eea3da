// Finding a byte sixteen at a time: the first match wherever it stands against the blocks, never one past the
// end, and the bytes equal to the wanted one in the upper half of the byte range.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/streams/ByteSearch.h"

TEST(ByteSearch, FindsTheFirstMatchAtEveryPlaceAndLengthAndNothingBeyondTheEnd) {
    std::vector<uint8_t> buffer(80, 'a');
    for (size_t n = 0; n <= 70; ++n) {
        for (size_t at = 0; at <= n + 1 && at < buffer.size(); ++at) {
            std::fill(buffer.begin(), buffer.end(), 'a');
            buffer[at] = 0;
            if (at + 3 < buffer.size()) buffer[at + 3] = 0;  // a later match must not win
            const uint8_t* found = FindByte(buffer.data(), n, 0);
            if (at < n) {
                EXPECT_EQ(found, buffer.data() + at) << "n " << n << " at " << at;
            } else {
                EXPECT_EQ(found, nullptr) << "n " << n << " at " << at;
            }
        }
    }
}

TEST(ByteSearch, MatchesHighBytesExactly) {
    const uint8_t text[] = {0x7F, 0x80, 0xFE, 0x01, 0xFF, 0x00, 0xFF, 0x80, 0x7F, 0x80, 0xFE, 0x01, 0xFF, 0x00, 0xFF,
                            0x80, 0x7F, 0xC8, 0x10};
    struct Case {
        uint8_t value;
        int expected;  // -1: none
    };
    const Case cases[] = {{0xFF, 4}, {0x80, 1}, {0xC8, 17}, {0x10, 18}, {0x00, 5}, {0x81, -1}, {0xEF, -1}};
    for (const Case& c : cases) {
        const uint8_t* found = FindByte(text, sizeof text, c.value);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : text + c.expected) << int(c.value);
        EXPECT_EQ(found, static_cast<const uint8_t*>(std::memchr(text, c.value, sizeof text))) << int(c.value);
    }
}
