// Damaged containers: compound files whose chains loop or leave the file, and packages cut short, are refused
// by the open frame with its message before anything reads them as something else.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormatsTestSupport.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/doc/CompoundChains.h"
#include "foundation/files/Files.h"

using namespace formatstest;

namespace {

std::string Hostile(const char* name) {
    return ResourceBytes(name, "HOSTILEFIX");
}

std::string Sound(const char* name) {
    return ResourceBytes(name, "DOCFIX");
}

TCompoundFault Check(const std::string& bytes) {
    return CheckCompoundBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void Put32(std::string& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Where directory entry id of a 512-byte-sector file with a one-sector directory starts.
size_t EntryAt(const std::string& b, uint32_t id) {
    return (size_t(Get32(b, 0x30)) + 1) * 512 + 128 * size_t(id);
}

}  // namespace

TEST(CompoundChains, EverySoundFixtureWalksClean) {
    for (const char* name : {"LO_TEXT", "LO_TABLE", "LO_NOTES", "LO_LISTS", "LO_SCRIPTS", "LO_TOC", "LO_PROPS",
                             "CRAFTED_WORD6", "CRAFTED_EIGHTBIT", "CRAFTED_FASTSAVED"})
        EXPECT_EQ(cfNone, Check(Sound(name))) << name;
}

TEST(CompoundChains, EachDamageIsFound) {
    const std::string text = Sound("LO_TEXT");
    // lo-text.doc: entry 1 is "Root Entry"'s child; "WordDocument" starts at sector 7 and runs over 10 sectors.
    std::string dirCycle = text;
    const uint32_t child = Get32(text, EntryAt(text, 0) + 0x4C);
    Put32(dirCycle, EntryAt(text, child) + 0x44, child);  // the entry is its own left sibling
    std::string dirOutside = text;
    Put32(dirOutside, EntryAt(text, child) + 0x48, 5000);
    std::string streamTooLong = text;
    for (uint32_t id = 1; id < 8; ++id) {
        const size_t at = EntryAt(text, id);
        if (text[at + 0x42] == 2 && Get32(text, at + 0x78) >= 4096) Put32(streamTooLong, at + 0x78, 4096 * 40);
    }
    std::string fatSectorOutside = text;
    Put32(fatSectorOutside, 0x4C, 90000);
    std::string cut = text.substr(0, text.size() - 512);
    std::string difatCycle = text;
    Put32(difatCycle, 0x2C, 200);  // more FAT sectors than the header lists: the DIFAT must name them
    Put32(difatCycle, 0x44, 0);
    Put32(difatCycle, 0x48, 1);
    struct TCase {
        const char* what;
        std::string bytes;
        TCompoundFault fault;
    } cases[] = {
        {"cyclic FAT, Word 97", Hostile("CYCLIC_FAT_WORD97"), cfCycle},
        {"cyclic FAT, Word 6", Hostile("CYCLIC_FAT_WORD6"), cfCycle},
        {"mini FAT past the mini stream", Hostile("BAD_MINIFAT_WORD97"), cfOutOfRange},
        {"directory tree cycle", dirCycle, cfDirectory},
        {"directory entry past the directory", dirOutside, cfDirectory},
        {"stream size beyond its chain", streamTooLong, cfShortChain},
        {"FAT sector outside the file", fatSectorOutside, cfHeader},
        {"file cut by a sector", cut, cfOutOfRange},
        {"too many FAT sectors for the file", difatCycle, cfHeader},
        {"not a compound file", std::string(4096, 'x'), cfHeader},
        {"nothing", std::string(), cfHeader},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.fault, Check(c.bytes)) << c.what;
}

// A chain that turns back on itself is found within as many steps as the file has sectors, however the
// loop is laid out: the walk's budget is shared by every chain.
TEST(CompoundChains, EveryFatEntryTurnedIntoALoopIsFound) {
    const std::string text = Sound("LO_TEXT");
    const size_t fat = (size_t(Get32(text, 0x4C)) + 1) * 512;
    const uint32_t sectors = static_cast<uint32_t>(text.size() / 512 - 1);
    int found = 0, chained = 0;
    for (uint32_t i = 0; i < sectors; ++i) {
        const uint32_t next = Get32(text, fat + 4 * i);
        if (next >= 0xFFFFFFFA) continue;  // free, end of chain, FAT sectors: not inside a chain
        ++chained;
        std::string looped = text;
        Put32(looped, fat + 4 * i, i);
        if (Check(looped) == cfCycle) ++found;
    }
    EXPECT_GT(chained, 10);
    EXPECT_EQ(chained, found);
}

TEST(DamagedContainers, CompoundFilesWithBadChainsAreRefusedWithTheFramesMessage) {
    for (const char* name : {"CYCLIC_FAT_WORD97", "CYCLIC_FAT_WORD6", "BAD_MINIFAT_WORD97"}) {
        const TOpenedFile r = OpenFileBytes(Hostile(name), ".doc");
        EXPECT_FALSE(r.ok) << name;
        ASSERT_EQ(1u, r.messages.size()) << name;
        EXPECT_EQ("File \"NAME\" is damaged.", r.messages[0]) << name;
    }
    // The same file sound opens, its summary read by the bounded parser.
    EXPECT_TRUE(OpenFileBytes(Sound("LO_TEXT"), ".doc").ok);
}

TEST(DamagedContainers, PackagesCutShortAreRefusedNotReadAsText) {
    const std::string docx = ResourceBytes("PANDOC_BASIC", "DOCXFIX");
    const std::string odt = ResourceBytes("ODT_LO_FEATURES", "ODTFIX");
    ASSERT_FALSE(docx.empty());
    ASSERT_FALSE(odt.empty());
    for (const auto& [bytes, ext] : {std::pair{docx, ".docx"}, std::pair{odt, ".odt"}}) {
        for (const size_t keep : {size_t(30), bytes.size() / 4, bytes.size() / 2, bytes.size() - 22, bytes.size() - 1}) {
            for (const char* asExt : {ext, ".txt"}) {
                const TOpenedFile r = OpenFileBytes(bytes.substr(0, keep), asExt);
                EXPECT_FALSE(r.ok) << ext << " cut to " << keep << " as " << asExt;
                ASSERT_EQ(1u, r.messages.size()) << ext << " cut to " << keep;
                EXPECT_EQ("File \"NAME\" is damaged.", r.messages[0]);
            }
        }
        EXPECT_TRUE(OpenFileBytes(bytes, ext).ok) << ext << " whole";
    }
    // By its extension alone: a .docx that is not a package at all; an empty one is a new empty document.
    const TOpenedFile text = OpenFileBytes("plain words", ".docx");
    EXPECT_FALSE(text.ok);
    EXPECT_EQ(1u, text.messages.size());
    EXPECT_TRUE(OpenFileBytes("", ".docx").ok);
    EXPECT_TRUE(OpenFileBytes("plain words", ".txt").ok);
}
