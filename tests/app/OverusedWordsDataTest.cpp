// The overused-words data: user groups merged by shared words, front-coded lists, the cache file, and
// the per-language block the options holder stores.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/OptionsHolder.h"
#include "foundation/zip/Compression.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/strings/OverusedWordsData.h"
#include "foundation/streams/Stream.h"

// These tests take the overused-words data from group lines in memory to its two stored forms.
// BuildGroupIndex merges lines that share a word and fills the index that InSameGroup and
// AddWordGroup search. LoadGroupData gets the same lines and index from a deflated cache file, or
// returns nothing when the content is damaged. The last test edits a language through one options
// holder, packs it and lets a second holder read it back.
TEST(OverusedWords, UserLinesSharingAWordBecomeOneGroup) {
    TOverusedWords_LangData d(9);
    d.userGroups = {"big,large", "large,huge", "small,tiny", "tiny,wee"};
    d.BuildGroupIndex();
    ASSERT_EQ(d.userGroups.size(), 2u);
    EXPECT_EQ(d.userGroups[0], "big,large,large,huge");
    EXPECT_EQ(d.userGroups[1], "small,tiny,tiny,wee");  // the line after a merged one is processed too
    EXPECT_TRUE(d.InSameGroup("BIG", "huge", d.userGroupIndex));
    EXPECT_TRUE(d.InSameGroup("wee", "small", d.userGroupIndex));
    EXPECT_FALSE(d.InSameGroup("big", "tiny", d.userGroupIndex));
    EXPECT_FALSE(d.InSameGroup("absent", "big", d.userGroupIndex));
    std::vector<std::pair<std::string, int32_t>> target;
    // The lookup ignores case and appends the whole joined line: big, large, large, huge. The
    // repeated word stays, hence four entries.
    d.AddWordGroup("Huge", 7, target, d.userGroupIndex, d.userGroups);
    ASSERT_EQ(target.size(), 4u);
    EXPECT_EQ(target[3].first, "huge");
    EXPECT_EQ(target[3].second, 7);
}

// The low ten bits of a Windows language id name the language: 0x809 and 0x409 both give 9, so
// every English variant shares one record.
TEST(OverusedWords, EnglishStartsWithTheBuiltInWordPairs) {
    TOverusedWords_LangData en(0x809);
    EXPECT_EQ(en.language, 9);
    EXPECT_EQ(en.wordPairs.size(), 7u);
    TOverusedWords_LangData fr(0x40C);
    EXPECT_TRUE(fr.wordPairs.empty());
}

TEST(OverusedWords, FrontCodedCommaList) {
    // Both 0x11 bytes keep the first four letters of the item before: walk gives walked, and
    // walked gives walking. The literals are split because \x would otherwise take the e and d of
    // "ed" as further hex digits.
    const auto items = ExpandFrontCodedCommaList("walk,\x11" "ed,\x11" "ing,run");
    const std::vector<std::string> expected = {"walk", "walked", "walking", "run"};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(ExpandFrontCodedCommaList("\x1Fx"), std::vector<std::string>{"x"});  // nothing before: no reach back
}

TEST(OverusedWords, CacheIsReadAndADamagedOneIgnored) {
    char buf[MAX_PATH];
    GetTempPathA(MAX_PATH, buf);
    const std::string cache = std::string(buf) + "VelOptsTest_infl.tmp";
    std::string block(4, '\0');
    auto putInt = [&](int32_t v) { block.append(reinterpret_cast<const char*>(&v), 4); };
    putInt(1);
    // A group line has a two-byte length, low byte first, here 7 for "go,went". The explicit size
    // 2 keeps the zero byte in the string. Each word below has a one-byte length, its text and the
    // number of its group line.
    block += std::string("\x07\0", 2) + "go,went";
    putInt(2);
    block += std::string("\x02") + "go";
    putInt(0);
    block += std::string("\x04") + "went";
    putInt(0);
    auto write = [&](const std::string& content) {
        auto deflated = DeflateToStream(content.data(), content.size());
        TFileStream f(cache, TFileStream::kCreate);
        f.Write(deflated->Memory(), static_cast<int32_t>(deflated->Size()));
    };
    write(block);
    TWordIndex index;
    auto lines = LoadGroupData(index, "NO_SUCH_GROUPS_9", cache, 9);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "go,went");
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[1].first, "went");

    // Cut at any byte, the cache is ignored.
    for (size_t n = 0; n < block.size(); ++n) {
        // The content is cut before it is deflated, so the compressed stream itself is whole and
        // the reader meets the early end while parsing.
        write(block.substr(0, n));
        index.clear();
        lines = LoadGroupData(index, "NO_SUCH_GROUPS_9", cache, 9);
        EXPECT_TRUE(lines.empty()) << n;
        EXPECT_TRUE(index.empty()) << n;
    }

    block[block.size() - 1] = 5;  // a group line that does not exist
    write(block);
    index.clear();
    lines = LoadGroupData(index, "NO_SUCH_GROUPS_9", cache, 9);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(index.empty());
    DeleteFileA(cache.c_str());
}

TEST(OverusedWords, HolderStoresOnlyChangedLanguages) {
    TOptionsScope options;
    Options().misc.langCustomData.clear();
    std::vector<uint8_t> packed;
    {
        TOptionsHolder holder;
        EXPECT_EQ(holder.PackOverusedWords({9, 9}), (std::vector<uint8_t>{9, 9}));  // never unpacked: kept as read
        holder.GetOverusedWordsData(0x409).userGroups = {"big,large"};
        holder.GetOverusedWordsData(0x40C);  // built-in state only: not stored
        packed = holder.PackOverusedWords({});
        ASSERT_FALSE(packed.empty());
    }
    Options().misc.langCustomData = packed;
    {
        TOptionsHolder holder;
        TOverusedWords_LangData& en = holder.GetOverusedWordsData(0x809);
        EXPECT_EQ(en.userGroups, std::vector<std::string>{"big,large"});
        EXPECT_EQ(en.wordPairs.size(), 7u);
        // The index is not stored by this test, nor built here by a call: reading the block back
        // has to rebuild it.
        EXPECT_TRUE(en.InSameGroup("big", "large", en.userGroupIndex));
        EXPECT_TRUE(Options().misc.langCustomData.empty());
    }
}
