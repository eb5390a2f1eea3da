// The word-completion cache: its file round trip, headers that lie, and the counts a spellchecker keeps across
// runs through its loader thread.
#include <gtest/gtest.h>

#include "foundation/streams/Stream.h"
#include "foundation/strings/StringList.h"
#include "foundation/zip/Compression.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/WordCompletionCache.h"

namespace {

// Checks the stored word counts at two levels: as bytes, by writing two lists to an image and
// reading them back or by forging images with wrong lengths, and as a file, by running one manager
// after another over the same folder. Counts travel in the object slot of a TStringList, cast
// between pointer and integer, so no object is allocated for them. A missing word reads as -1,
// which keeps it apart from a word held with count 0. In the file test a manager must be gone
// before the next step looks at the file.
intptr_t CountOf(const TStringList& list, const std::string& word) {
    const int i = list.IndexOf(word);
    return i < 0 ? -1 : reinterpret_cast<intptr_t>(list.GetObject(i));
}

void Fill(TStringList& list, std::initializer_list<std::pair<const char*, int>> entries) {
    // Locale and sorting are set before the first word goes in, so each addition takes its sorted
    // place instead of being appended.
    list.SetLocale(1033);
    list.SetSorted(true);
    for (const auto& [w, n] : entries) list.AddObject(w, reinterpret_cast<void*>(static_cast<intptr_t>(n)));
}

// A cache image with the given header fields over the given inflated body.
std::string Image(uint32_t t1, uint32_t c1, uint32_t t2, uint32_t c2, const std::string& body) {
    std::string out;
    // Lowest byte first, whatever the machine's own order: 3 becomes 03 00 00 00. Five fields of
    // four bytes put 20 bytes in front of the packed body.
    for (uint32_t v : {kWordCompletionCacheMagic, t1, c1, t2, c2})
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    const auto z = DeflateToStream(body.data(), body.size());
    out.append(static_cast<const char*>(z->Memory()), static_cast<size_t>(z->Size()));
    return out;
}

TEST(WordCompletionCache, RoundTripKeepsOrderAndCounts) {
    TStringList typed, collected, typedBack, collectedBack;
    // 70000 does not fit in 16 bits (it would come back as 4464), and 0 must return as a count,
    // not as a missing word. Comparing raw bytes would put "Banana" before "apple"; the order
    // expected below ignores case.
    Fill(typed, {{"apple", 0}, {"Banana", 7}, {"cherry", 70000}});
    Fill(collected, {{"zeta", 1}});
    const std::string bytes = WordCompletionCacheBytes(typed, collected);
    ASSERT_TRUE(ReadWordCompletionCache(bytes, typedBack, collectedBack));
    ASSERT_EQ(typedBack.Count(), 3);
    EXPECT_EQ(typedBack[0], "apple");
    EXPECT_EQ(typedBack[1], "Banana");
    EXPECT_EQ(CountOf(typedBack, "cherry"), 70000);
    EXPECT_EQ(CountOf(typedBack, "apple"), 0);
    EXPECT_TRUE(typedBack.Sorted());
    EXPECT_EQ(CountOf(collectedBack, "zeta"), 1);

    TStringList none;
    // Both target lists still hold the first result here. A read must replace it: appending would
    // leave "zeta" among the collected words.
    ASSERT_TRUE(ReadWordCompletionCache(WordCompletionCacheBytes(typed, none), typedBack, collectedBack));
    EXPECT_EQ(typedBack.Count(), 3);
    EXPECT_EQ(collectedBack.Count(), 0);
}

// The zlib header names the level a stream was packed at (its second byte: 0x9C for 6, 0xDA for 9). The cache
// is packed at 6 for speed; whatever is compressed after it is packed at the best level again.
TEST(WordCompletionCache, PackedAtTheMiddleLevelWhileLaterWritesStayAtTheBest) {
    TStringList typed, collected;
    Fill(typed, {{"apple", 3}, {"banana", 1}});
    Fill(collected, {{"zeta", 1}});
    const auto level = [](const void* stream) { return static_cast<const uint8_t*>(stream)[1]; };
    const std::string block(4000, 'q');
    // The level before any cache is written, as a baseline: a different value after it can then be
    // laid to the cache.
    EXPECT_EQ(level(DeflateToStream(block.data(), block.size())->Memory()), 0xDA);
    const std::string bytes = WordCompletionCacheBytes(typed, collected);
    // Keeps the reads of the two bytes after the header within the string.
    ASSERT_GT(bytes.size(), kWordCompletionHeaderSize + 2);
    // 0x78 opens a zlib stream made with deflate and a 32K window. Finding it here shows that the
    // packed body starts right after the header, so the next byte is the one naming the level.
    EXPECT_EQ(static_cast<uint8_t>(bytes[kWordCompletionHeaderSize]), 0x78);
    EXPECT_EQ(level(bytes.data() + kWordCompletionHeaderSize), 0x9C);
    EXPECT_EQ(level(DeflateToStream(block.data(), block.size())->Memory()), 0xDA);
    TMemoryStream target;
    {
        // The stream class is a second way to pack and must be back at the best level too. It is
        // finished and destroyed before the target's bytes are looked at.
        TZCompressionStream z(target);
        z.Write(block.data(), static_cast<int32_t>(block.size()));
        z.Finish();
    }
    EXPECT_EQ(level(target.Memory()), 0xDA);
}

TEST(WordCompletionCache, LyingHeadersLeaveBothListsEmpty) {
    // Seven bytes: a text block of 3 ("ab" and its NUL) and a count block of 4. The explicit
    // length keeps the zero bytes, at which a plain literal would end.
    const std::string one = std::string("ab") + '\0' + std::string("\x05\0\0\0", 4);  // "ab", count 5
    // A list without words still has a text block of one NUL, but no counts. The sound body is
    // therefore 3 + 4 + 1 + 0 = 8 bytes long.
    const std::string empty(1, '\0');
    std::string truncated = Image(3, 4, 1, 0, one + empty);
    // A zlib stream ends in a four-byte Adler-32 checksum, so this cut leaves the packed data
    // whole and takes just the check away. That alone must be enough to refuse the image.
    truncated.resize(truncated.size() - 4);
    // In the case of 8 count bytes the lengths still add up to the body (3 + 8 + 1 = 12), so it
    // can fail just on the rule of four bytes per line. Lengths of 30 or 400 instead run past the
    // 8 bytes inflated.
    struct TCase {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"sound", Image(3, 4, 1, 0, one + empty), true},
        {"count block not 4 per line", Image(3, 8, 1, 0, one + std::string(4, '\0') + empty), false},
        {"text beyond the inflated bytes", Image(30, 4, 1, 0, one + empty), false},
        {"count beyond the inflated bytes", Image(3, 400, 1, 0, one + empty), false},
        {"text block without its NUL", Image(2, 4, 1, 0, std::string("ab\x05\0\0\0", 6) + empty), false},
        {"truncated stream", truncated, false},
        {"20 bytes", Image(3, 4, 1, 0, "").substr(0, 20), false},
        {"nothing", "", false},
        {"a header cut in its third length", Image(3, 4, 1, 0, one + empty).substr(0, 10), false},
    };
    for (const TCase& c : cases) {
        TStringList a, b;
        EXPECT_EQ(ReadWordCompletionCache(c.bytes, a, b), c.ok) << c.what;
        // A refused image may not leave a half-read result, even where its first text block was
        // sound.
        EXPECT_EQ(a.Count(), c.ok ? 1 : 0) << c.what;
        EXPECT_EQ(b.Count(), 0) << c.what;
    }
}

// Counts typed in one run come back in the next through the loader; a file of 20 bytes is not even opened.
TEST(WordCompletionCache, TypedWordCountsSurviveARun) {
    TSpellFolder folder;
    folder.Describe("en.vqc", 1033);
    {
        // The inner scope ends this manager's life, and the counts must be on disk by then: the
        // next manager has nothing but the file to get them from.
        TSpellcheckManager manager(folder.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(1033, true);
        ASSERT_NE(s, nullptr);
        s->CountDictionaryWord("hello");
        // The first sighting of a dictionary word enters it with count 0 and the second raises it
        // to 1. CountTypedWord starts at 1 instead, so "world" counted twice gives 2 further down.
        EXPECT_EQ(CountOf(s->RadedEzavDictionaryWords(), "hello"), 0);
        s->CountDictionaryWord("hello");
        s->CountDictionaryWord("be");  // too short to count
        EXPECT_EQ(CountOf(s->RadedEzavDictionaryWords(), "hello"), 1);
        EXPECT_EQ(s->RadedEzavDictionaryWords().Count(), 1);
        EXPECT_EQ(s->RadedEzavCollectedWords().Count(), 0);
    }
    ASSERT_TRUE(IsWordCompletionCacheFile(folder / "en.cache"));
    {
        TSpellcheckManager manager(folder.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(1033, false);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(CountOf(s->RadedEzavDictionaryWords(), "hello"), 1);
        s->CountTypedWord("world");
        s->CountTypedWord("world");
        EXPECT_EQ(CountOf(s->RadedEzavCollectedWords(), "world"), 2);
    }
    // The second manager is already gone, so it cannot write its counts over the shortened file.
    // What stays is as long as the header, with no packed data behind it.
    folder.Write("en.cache", folder.Read("en.cache").substr(0, 20));
    EXPECT_FALSE(IsWordCompletionCacheFile(folder / "en.cache"));
    TSpellcheckManager manager(folder.Path());
    manager.ScanSpellcheckers();
    TSpellchecker* s = manager.GetSpellchecker(1033, false);
    ASSERT_NE(s, nullptr);
    // A refused cache does not keep the spellchecker from loading; it starts with no counted
    // words, and "hello" from the earlier runs is gone.
    EXPECT_EQ(s->RadedEzavDictionaryWords().Count(), 0);
}

}  // namespace
