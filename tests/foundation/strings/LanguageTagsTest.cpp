// Language tags to Windows language identifiers and back.
#include <gtest/gtest.h>

#include <iterator>
#include <string_view>

#include "foundation/strings/LanguageTags.h"

TEST(LanguageTags, TagToId) {
    struct Case {
        // An unknown region falls back to the language alone, so "de-XX" and "de-" give 1031. A
        // tag made of digits is taken as the number itself up to 2147483647; one more gives 0. The
        // language part is case-sensitive, and an underscore does not separate.
        const char* tag;
        int id;
    } cases[] = {
        {"de-DE", 1031},  {"de-XX", 1031},   {"fr", 1036},       {"1049", 1049},     {"xx", 0},
        {"", 0},          {"es-ES", 3082},   {"es-ES-ts", 1034}, {"ko-KR", 1042},    {"kok-IN", 1111},
        {"zh-XX", 1028},  {"de-", 1031},     {"sh", 1050},       {"sr-SP-Latn", 2074}, {"ur-IN", 2080},
        {"12ab", 0},      {"2147483647", 2147483647}, {"2147483648", 0}, {"99999999999999999999", 0},
        {"DE-de", 0},     {"de-de", 1031},   {"x-de", 0},        {"-de", 0},         {"de_DE", 0},
        {"qq-DE", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageTagToId(c.tag), c.id) << c.tag;
}

TEST(LanguageTags, IdToTag) {
    EXPECT_EQ(LanguageIdToTag(3082), "es-ES");
    EXPECT_EQ(LanguageIdToTag(1034), "es-ES-ts");
    EXPECT_EQ(LanguageIdToTag(1031), "de-DE");
    // An id without a tag comes back as its decimal digits, with the sign kept for negative ones.
    EXPECT_EQ(LanguageIdToTag(99999), "99999");
    EXPECT_EQ(LanguageIdToTag(0), "0");
    EXPECT_EQ(LanguageIdToTag(-1), "-1");
}

// The lookups search the tables by bisection: both must be in strict byte order, and every
// entry must be found by its tag.
TEST(LanguageTags, TablesAreSortedAndEveryEntryIsFound) {
    // Neighbours are compared as string_view, by content rather than by pointer. The strict
    // comparison also rules out duplicate tags.
    for (size_t i = 1; i < std::size(kLocaleTags); ++i)
        EXPECT_LT(std::string_view(kLocaleTags[i - 1].tag), std::string_view(kLocaleTags[i].tag)) << i;
    for (size_t i = 1; i < std::size(kLanguageCodes); ++i)
        EXPECT_LT(std::string_view(kLanguageCodes[i - 1].tag), std::string_view(kLanguageCodes[i].tag)) << i;
    // Checking both directions means that no two entries of this table may share an id.
    for (const TLanguageTag& e : kLocaleTags) {
        EXPECT_EQ(LanguageTagToId(e.tag), e.id) << e.tag;
        EXPECT_EQ(LanguageIdToTag(e.id), e.tag) << e.id;
    }
    // This table stores ids without the 1024 that the lookup adds. Only one direction is checked,
    // since 1031 turns back into "de-DE" and not "de".
    for (const TLanguageTag& e : kLanguageCodes) EXPECT_EQ(LanguageTagToId(e.tag), e.id + 1024) << e.tag;
}
