// Name hashing and comparing: the bytes past the name are never read, and every byte of it counts.
#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/NameHash.h"

TEST(NameHash, EveryByteOfANameCounts) {
    // Names of every length up to past two words, one byte changed at each position, in a buffer whose next
    // byte differs between the two copies.
    for (size_t n = 0; n <= 19; ++n) {
        std::string a, b;
        for (size_t k = 0; k < n; ++k) a += static_cast<char>('a' + k);
        b = a;
        a += 'X';
        b += 'Y';
        EXPECT_TRUE(SameName(a.data(), b.data(), n)) << n;
        EXPECT_EQ(HashName(a.data(), n), HashName(b.data(), n)) << n;
        for (size_t k = 0; k < n; ++k) {
            std::string c = b;
            c[k] = static_cast<char>(c[k] ^ 0x20);
            EXPECT_FALSE(SameName(a.data(), c.data(), n)) << n << " " << k;
            EXPECT_NE(HashName(a.data(), n), HashName(c.data(), n)) << n << " " << k;
        }
    }
}

TEST(NameHash, TheLengthCounts) {
    const char zeros[16] = {};
    for (size_t n = 0; n < 15; ++n) EXPECT_NE(HashName(zeros, n), HashName(zeros, n + 1)) << n;
}
