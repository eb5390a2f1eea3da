// Every kept hostile input (tests/formats/data/hostile/README.md) through the open frame as a user opens it: each
// is refused with the frame's own message or opens within its bounds; none hangs, stops the process or opens as
// something it is not.
#include <gtest/gtest.h>

#include <string>

#include "FormatsTestSupport.h"
#include "document/BuildBudget.h"

using namespace formatstest;

TEST(HostileFixtures, EachIsRefusedWithTheFramesMessageOrOpensWithinItsBounds) {
    struct TCase {
        const char* name;
        const char* ext;
        const char* message;  // nullptr: opens
        int32_t maxParagraphs;
    } cases[] = {
        {"CYCLIC_FAT_WORD97", ".doc", "File \"NAME\" is damaged.", 0},
        {"CYCLIC_FAT_WORD6", ".doc", "File \"NAME\" is damaged.", 0},
        {"BAD_MINIFAT_WORD97", ".doc", "File \"NAME\" is damaged.", 0},
        {"CUT_PACKAGE_DOCX", ".docx", "File \"NAME\" is damaged.", 0},
        {"CUT_PACKAGE_DOCX", ".txt", "File \"NAME\" is damaged.", 0},  // named as text, still a package
        {"SPACES_ONE_PARAGRAPH_ODT", ".odt", nullptr, 2},
        {"SPACES_MANY_PARAGRAPHS_ODT", ".odt", "File \"NAME\" is too large to open.", 0},
    };
    // The character budget of a real load, cut to an eighth so the test stays quick: the refusal comes the same way.
    TBuildBudgetScope budget(kMaxBuiltParagraphs, kMaxBuiltCharacters / 8);
    for (const TCase& c : cases) {
        const TOpenedFile r = OpenFileBytes(ResourceBytes(c.name, "HOSTILEFIX"), c.ext);
        EXPECT_EQ(c.message == nullptr, r.ok) << c.name << c.ext;
        if (c.message) {
            ASSERT_EQ(1u, r.messages.size()) << c.name << c.ext;
            EXPECT_EQ(c.message, r.messages[0]) << c.name << c.ext;
        } else {
            EXPECT_TRUE(r.messages.empty()) << c.name << c.ext;
            EXPECT_LE(r.paragraphs, c.maxParagraphs) << c.name << c.ext;
        }
    }
}
