// The hyphenation manager: the order of user words, exception words and patterns; the data file read with
// every number in it untrusted (foreign, truncated, lying index, a block that inflates too far); the messages it
// leaves; the user's words in the store; and the patterns the build made from the hyphen packages.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editing/autocorrect/MemoryStore.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/streams/Stream.h"
#include "foundation/zip/Compression.h"
#include "tools/hyphenation/HyphManager.h"

namespace {

using TPositions = std::vector<int32_t>;

// Writes four bytes, lowest first: 9 becomes 09 00 00 00. The cast to unsigned makes the shifts of
// a negative number plain bit moves, so -2 becomes FE FF FF FF.
void PutInt(std::string& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}

// Lays out an uncompressed block: pattern length and text, exception length and text, a reserved
// word of four zero bytes, then the masks. The masks have no length of their own, so a reader must
// work out their extent from the exception words.
std::string Block(const std::string& patterns, const std::string& exceptions, const std::string& masks) {
    std::string b;
    PutInt(b, static_cast<int32_t>(patterns.size()));
    b += patterns;
    PutInt(b, static_cast<int32_t>(exceptions.size()));
    b += exceptions;
    b += std::string(4, '\0');
    return b + masks;
}

std::string Deflated(const std::string& block) {
    auto stream = DeflateToStream(block.data(), block.size());
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

// The two deltas falsify only what the index says about a block. The block's bytes go into the
// file unchanged, so a test can pair sound data with a lying index.
struct TEntry {
    int32_t language;
    std::string data;        // compressed
    int32_t sizeDelta = 0;   // added to the size the index gives
    int32_t offsetDelta = 0;
};

// Builds the file as four magic bytes, the blocks, an index of twelve bytes per entry (language,
// offset, size) and last the index's size. An offset is taken before its block is appended, so the
// first block is at 4 and an offsetDelta of -4 points at the magic.
std::string DataFile(const std::vector<TEntry>& entries) {
    std::string file = "\xD2\xC3\x07\xAA";
    std::string index;
    for (const TEntry& e : entries) {
        PutInt(index, e.language);
        PutInt(index, static_cast<int32_t>(file.size()) + e.offsetDelta);
        PutInt(index, static_cast<int32_t>(e.data.size()) + e.sizeDelta);
        file += e.data;
    }
    file += index;
    PutInt(file, static_cast<int32_t>(index.size()));
    return file;
}

struct TQueued {
    std::string text;
    int id;
};
std::vector<TQueued> gQueued;
void Queue(const std::string& text, bool, int id) {
    gQueued.push_back({text, id});
}

// Store is handed to the manager as a plain function and can reach the fixture's store only
// through this pointer, which is null outside a test. Each call sets the root back to the base, so
// a caller does not start in a key that an earlier one left.
TMemoryStore* gStore = nullptr;
TSettingsStorage& Store() {
    gStore->SetRoot(TMemoryStore::kBase);
    return *gStore;
}

// Gives each test its own temporary folder and memory store, and collects the manager's messages
// in gQueued. The managers are locals of the test bodies, so they are gone before TearDown deletes
// the folder and clears gStore.
class HyphManagerTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = CreateTempSubfolder();
        gQueued.clear();
        gStore = &store_;
    }
    void TearDown() override {
        gStore = nullptr;
        DeleteFolderTree(folder_);
    }
    // Uses one file name, so a second call in a test replaces the first file. The stream is a
    // temporary that closes at the end of its statement, which puts the bytes on disk before the
    // path is returned.
    std::string Write(const std::string& bytes) {
        const std::string path = folder_ + "Hyphenation.dat";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static TPositions Hyphenate(TLangHyphData& data, const char* word) {
        TPositions p;
        data.HyphenateWord(word, p);
        return p;
    }

    TMemoryStore store_;
    std::string folder_;
    TSeamScope<THyphMessageServices> messages_{{Queue}};
};

// "sample" in full, then "samples" front coded as the first 6 of it and "s"; masks 0x12 and 0x44.
const std::string kExceptions = "sample\n6s\n";
// Bit k of a mask allows a break after k letters. 0x12 has bits 1 and 4, giving positions 1 and 4
// in "sample"; 0x44 has bits 2 and 6, giving 2 and 6 in "samples".
const std::string kMasks = "\x12\x44";

}  // namespace

TEST_F(HyphManagerTest, UserWordsComeFirstThenExceptionsThenPatterns) {
    store_.At("Hyphenation\\9|Count") = "1";
    store_.At("Hyphenation\\9|0") = "com-bi-na-tion||draught||SAM-PLE";
    // The even digit in m2p forbids a break between m and p, as is usual in hyphenation patterns.
    // So "computer" loses position 3 and keeps only 5. "sample" is in both lists, which shows that
    // the user's word wins.
    THyphManager manager(Write(DataFile({{9, Deflated(Block("m2p\n", kExceptions, kMasks))}})), Store);
    ASSERT_TRUE(manager.DataOpen);
    // 0x0409 and 0x0809 share the low bits 9, the primary language, which is also the number in
    // the store's key and in the file's index.
    TLangHyphData& english = manager.GetLangData(0x0409);
    EXPECT_TRUE(english.HasData);
    EXPECT_EQ(&english, &manager.GetLangData(0x0809)) << "one object per primary language";
    struct {
        const char* word;
        TPositions positions;
        const char* why;
    } const cases[] = {
        {"combination", {3, 5, 7}, "the user's hyphenation"},
        {"Combination", {3, 5, 7}, "found ignoring case"},
        {"draught", {}, "a user word without a hyphen is never broken"},
        {"sample", {3}, "the user's word before the exception word"},
        {"samples", {2, 6}, "exception mask 0x44"},
        {"computer", {5}, "the patterns over the syllable split"},
        {"cat", {}, "too short for the split"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.positions, Hyphenate(english, c.word)) << c.why;
    EXPECT_TRUE(gQueued.empty());
}

TEST_F(HyphManagerTest, AnExceptionMaskGivesItsBits) {
    // Without a store there are no user words, so "sample" now gets its breaks from the exception
    // mask and not from SAM-PLE. The capital in the looked-up word shows that exceptions ignore
    // case too.
    THyphManager manager(Write(DataFile({{7, Deflated(Block("", kExceptions, kMasks))}})), nullptr);
    EXPECT_EQ((TPositions{1, 4}), Hyphenate(manager.GetLangData(7), "Sample")) << "mask 0x12 on six letters";
}

TEST_F(HyphManagerTest, MaskWidthFollowsTheExpandedWordsLength) {
    // A 9-letter word takes two bytes of mask, the next word's one byte follows them.
    const std::string exceptions = "abcdefghi\nabc\n";
    // The two bytes 08 01 are read lowest first as 0x0108, bits 3 and 8. A reader that took one
    // byte for the nine-letter word would give "abc" the 01 in place of its own 04.
    const std::string masks = std::string("\x08\x01", 2) + "\x04";
    TLangHyphData data(7, nullptr, 0, 0, nullptr);
    // The block is loaded directly and uncompressed, without a file or an index, so the test sets
    // HasData itself.
    ASSERT_TRUE(data.LoadBlock(Block("", exceptions, masks)));
    data.HasData = true;
    EXPECT_EQ((TPositions{3, 8}), Hyphenate(data, "abcdefghi"));
    EXPECT_EQ((TPositions{2}), Hyphenate(data, "abc"));
}

TEST_F(HyphManagerTest, UnsoundBlocksLeaveTheLanguageWithoutData) {
    // Each block is compressed and indexed correctly, so only its contents are at fault. The
    // explicit string lengths are needed because the literals contain zero bytes. The first
    // literal claims 64 bytes of patterns where 4 follow; the last case cuts a 16-byte block to
    // 14, leaving half of the reserved word.
    struct {
        std::string block;
        const char* why;
    } const cases[] = {
        {Block("m2p\n", kExceptions, "\x12"), "a mask missing"},
        {std::string("\x40\0\0\0m2p\n", 8), "patterns longer than the block"},
        {std::string("\x04\0\0\0m2p\n\xFF\xFF\xFF\x7F", 12), "exception text longer than the block"},
        {std::string("\xFE\xFF\xFF\xFF", 4), "a negative length"},
        {std::string("\x01", 1), "no room for a length"},
        {Block("m2p\n", "", "").substr(0, 14), "the reserved word cut short"},
    };
    for (const auto& c : cases) {
        THyphManager manager(Write(DataFile({{9, Deflated(c.block)}})), nullptr);
        TLangHyphData& data = manager.GetLangData(9);
        EXPECT_FALSE(data.HasData) << c.why;
        // The word is long enough to be split into syllables, so the empty result shows that a
        // language without data gets no breaks at all.
        EXPECT_TRUE(Hyphenate(data, "computer").empty()) << c.why;
    }
}

TEST_F(HyphManagerTest, UnsoundFilesAndIndexesNeverReadPastTheData) {
    const std::string good = Deflated(Block("m2p\n", "", ""));
    const std::string whole = DataFile({{9, good}});
    // A false entry leaves the file open, and the fault shows only when its language is asked for.
    // Cutting two bytes off the end shifts the index size: its last four bytes become 00 00 0C 00,
    // or 786432 instead of 12, so the file is refused at once.
    struct {
        std::string file;
        bool open;
        const char* why;
    } const cases[] = {
        {DataFile({{9, good, 1000}}), true, "a size beyond the blocks"},
        {DataFile({{9, good, 0, 100000}}), true, "an offset beyond the file"},
        {DataFile({{9, good, 0, -4}}), true, "an offset into the magic"},
        {DataFile({{9, good, -3}}), true, "a block cut short"},
        {DataFile({{9, good.substr(0, 2) + std::string(good.size() - 2, 'x')}}), true, "a corrupt block"},
        {whole.substr(0, whole.size() - 2), false, "the file cut short: its index size is garbage"},
        {whole.substr(0, 6), false, "shorter than a magic and an index size"},
    };
    for (const auto& c : cases) {
        THyphManager manager(Write(c.file), nullptr);
        EXPECT_EQ(c.open, manager.DataOpen) << c.why;
        EXPECT_FALSE(manager.GetLangData(9).HasData) << c.why;
    }
}

TEST_F(HyphManagerTest, ABlockInflatingPastTheLimitIsRefused) {
    // The pattern text alone fills the limit, and the two lengths and the reserved word add 12
    // bytes. A run of one letter packs very small, so the excess appears only while inflating.
    std::string block = Block(std::string(kMaxHyphBlockSize, 'a'), "", "");
    const std::string packed = Deflated(block);
    block.clear();
    THyphManager manager(Write(DataFile({{9, packed}})), nullptr);
    ASSERT_TRUE(manager.DataOpen);
    EXPECT_FALSE(manager.GetLangData(9).HasData);
}

TEST_F(HyphManagerTest, MessagesForAMissingForeignOrUnsupportedFile) {
    { THyphManager missing(folder_ + "none.dat", nullptr); }
    ASSERT_EQ(1u, gQueued.size());
    EXPECT_EQ(26, gQueued[0].id) << "not installed";
    { THyphManager quiet(folder_ + "none.dat", nullptr, false); }
    EXPECT_EQ(1u, gQueued.size()) << "the options writer does not report it";

    gQueued.clear();
    // The file is long enough but does not begin with the magic, so it is reported on opening as a
    // wrong version, with id -1 in place of a numbered message.
    THyphManager foreign(Write("PK\x03\x04 and more bytes"), nullptr);
    EXPECT_FALSE(foreign.DataOpen);
    ASSERT_EQ(1u, gQueued.size());
    EXPECT_EQ(-1, gQueued[0].id);
    EXPECT_NE(std::string::npos, gQueued[0].text.find("is of a wrong version, or is corrupted"));
    foreign.GetLangData(9);
    EXPECT_EQ(1u, gQueued.size()) << "without data no language is reported";

    gQueued.clear();
    // Language 9 is in the index with a block of no bytes, while 7 has a block that is empty but
    // well formed. Only 9 is reported, and once, since 0x0409 and 0x0809 lead to the same object.
    THyphManager listed(Write(DataFile({{9, ""}, {7, Deflated(Block("", "", ""))}})), nullptr);
    ASSERT_TRUE(listed.DataOpen);
    listed.GetLangData(0x0409);
    listed.GetLangData(0x0809);
    listed.GetLangData(7);
    listed.GetLangData(0);
    ASSERT_EQ(1u, gQueued.size()) << "once per language, only for one without data, never for text without one";
    EXPECT_EQ(27, gQueued[0].id);
    EXPECT_EQ(0u, gQueued[0].text.find("Sorry but the hyphenation module currently doesn't support the \""));
}

TEST_F(HyphManagerTest, UserWordsAreSavedWhenChangedAndEveryStoredLanguageForACopy) {
    store_.At("Hyphenation\\12|Count") = "1";
    store_.At("Hyphenation\\12|0") = "ta-ble";
    THyphManager manager("", Store);
    TLangHyphData& english = manager.GetLangData(9);
    // UserWords and UserPatterns run parallel: the entry at an index is the same word without and
    // with its hyphens, so they must be sorted together.
    english.SetUserPatterns({"zeb-ra", "ap-ple"});
    EXPECT_EQ((std::vector<std::string>{"apple", "zebra"}), english.UserWords) << "sorted by word";
    EXPECT_EQ((std::vector<std::string>{"ap-ple", "zeb-ra"}), english.UserPatterns);

    TMemoryStore saved;
    saved.SetRoot(TMemoryStore::kBase);
    manager.SaveSettings(saved, false);
    EXPECT_FALSE(saved.Has("Hyphenation\\9|0")) << "unchanged lists are not written";
    // SetUserPatterns does not raise this flag, as the save before wrote nothing. Whoever changes
    // the list has to set it, or an ordinary save skips the language.
    english.UserListChanged = true;
    manager.SaveSettings(saved, false);
    EXPECT_EQ("ap-ple||zeb-ra", saved.At("Hyphenation\\9|0"));
    EXPECT_FALSE(saved.Has("Hyphenation\\12|0"));

    TMemoryStore copy;
    copy.SetRoot(TMemoryStore::kBase);
    // With true the flag no longer matters, and languages that exist only in the store are copied
    // from there. The check of Root below makes sure that reading them leaves the store at its
    // base.
    manager.SaveSettings(copy, true);
    EXPECT_EQ("ta-ble", copy.At("Hyphenation\\12|0")) << "a language never used in the run goes to the copy too";
    EXPECT_EQ("ap-ple||zeb-ra", copy.At("Hyphenation\\9|0"));
    EXPECT_EQ(TMemoryStore::kBase, store_.Root());
}

// The file the build made beside the test program from the hyphen packages.
TEST_F(HyphManagerTest, TheBuiltDataHyphenatesEnglishGermanAndFrench) {
    THyphManager manager(ProgramFolder() + "Hyphenation.dat", nullptr);
    ASSERT_TRUE(manager.DataOpen);
    struct {
        int32_t language;
        const char* word;
    } const cases[] = {
        {0x0409, "hyphenation"}, {0x0409, "international"}, {0x0407, "silbentrennung"},
        {0x0407, "Donaudampfschifffahrt"}, {0x040C, "constitution"},
    };
    for (const auto& c : cases) {
        TLangHyphData& data = manager.GetLangData(c.language);
        EXPECT_TRUE(data.HasData) << c.word;
        EXPECT_GT(data.Patterns.Count(), 2000) << c.word;
        const TPositions p = Hyphenate(data, c.word);
        EXPECT_FALSE(p.empty()) << c.word;
        // Positions must rise strictly and lie inside the word. A break at 0 or at the word's
        // length would leave an empty part, and a repeated one would split the same place twice.
        for (size_t k = 0; k < p.size(); ++k) {
            EXPECT_GT(p[k], 0) << c.word;
            EXPECT_LT(p[k], static_cast<int32_t>(std::strlen(c.word))) << c.word;
            if (k > 0) EXPECT_GT(p[k], p[k - 1]) << c.word;
        }
    }
    EXPECT_GT(manager.GetLangData(7).Patterns.Count(), 50000) << "German's compound patterns are all there";
    EXPECT_TRUE(gQueued.empty());
    manager.GetLangData(0x0410);  // Italian: not in the file
    ASSERT_EQ(1u, gQueued.size());
    EXPECT_EQ(27, gQueued[0].id);
}
