// The program's resources: raw blocks, saving them to files, JPEG pictures by name, and the packed
// string tables, including tables whose count, offsets or lengths do not fit their block.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/runtime/Errors.h"
#include "foundation/program/Resources.h"
#include "foundation/strings/StringList.h"
#include "foundation/TestFolder.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/Jpeg.h"
#include "graphics/PictureResources.h"

namespace {

// Returns "<missing>" if the file cannot be opened, which keeps a missing file apart from an empty
// one, for which the result is "". OPEN_EXISTING makes sure that looking does not create the file.
std::string FileContents(const std::string& path) {
    std::string s;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[4096];
    // The loop ends when a read succeeds with 0 bytes, which is the end of the file. The last
    // chunk is usually shorter than the buffer, so got, not the buffer size, decides how much is
    // appended.
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) s.append(buffer, got);
    CloseHandle(h);
    return s;
}

// Folders have attributes too, so this is also true for the path of a folder.
bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Replaces whatever the file held. Inside this namespace the name hides the Windows function, so
// the call below needs its leading :: to reach the API.
void WriteFile(const std::string& path, const std::string& text) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
}

// A packed table built here, with room to damage its fields.
struct TTableEntry {
    // PackTable writes the identifiers in the order given and does not sort them. The tests list
    // them in rising signed order, the order the build's own table has as well.
    int32_t id;
    // At most 1023 bytes, the largest length that fits the ten bits PackTable leaves for it.
    std::string text;
};

// Lays out the count, then the identifiers, then one word per entry, then the texts without
// separators. For "one", "two" and "three" the header takes 4 + 8 * 3 = 28 bytes, the texts start
// at 28, 31 and 34, and the block is 39 bytes long.
TBytes PackTable(const std::vector<TTableEntry>& entries) {
    TByteWriter w;
    const auto n = static_cast<uint32_t>(entries.size());
    w.U32(n);
    for (const TTableEntry& e : entries) w.I32(e.id);
    // Offsets count from the start of the block, not from the start of the texts, so the first one
    // equals the size of the header.
    uint32_t offset = 4 + 8 * n;
    for (const TTableEntry& e : entries) {
        // The low ten bits hold the length and the upper 22 the offset: "one" at 28 becomes 28 *
        // 1024 + 3 = 28675. A longer text would run into the offset bits.
        w.U32((offset << 10) | static_cast<uint32_t>(e.text.size()));
        offset += static_cast<uint32_t>(e.text.size());
    }
    for (const TTableEntry& e : entries) w.Bytes(TBytes(e.text.begin(), e.text.end()));
    return w.bytes;
}

// The block only points into bytes. The vector must outlive it and must not be resized while the
// block is in use, which is why callers keep the table in a named variable.
TResourceBlock BlockOf(const TBytes& bytes) {
    return TResourceBlock{bytes.data(), static_cast<uint32_t>(bytes.size())};
}

// Overwrites four bytes in place. The range at to at + 3 must lie inside the vector; memcpy is
// used because the address need not be aligned for a 32-bit value.
void PutWord(TBytes& bytes, size_t at, uint32_t v) {
    std::memcpy(&bytes[at], &v, 4);
}

// Where the words of PackTable's three-entry table begin.
constexpr size_t kWords = 4 + 4 * 3;

TResourceBlock TestTable() {
    return LoadRawResource("RESTABLE", "COMMANDHINTS");
}

}  // namespace

TEST(Resources, RawResourceGivesTheBytesAndAMissingOneIsReported) {
    const TResourceBlock jpeg = LoadRawResource("TWOGREYS", "JPEG");
    ASSERT_TRUE(jpeg.Found());
    ASSERT_EQ(jpeg.size, 145u);
    // A JPEG stream begins with the bytes FF D8 and ends with FF D9, so the first two bytes and
    // the last one show that the block starts and stops in the right place.
    EXPECT_EQ(jpeg.data[0], 0xFF);
    EXPECT_EQ(jpeg.data[1], 0xD8);
    EXPECT_EQ(jpeg.data[144], 0xD9);
    // Asked again, the same block: resources stay where they are for the life of the process.
    EXPECT_EQ(LoadRawResource("TWOGREYS", "JPEG").data, jpeg.data);

    // A missing resource has size 0, but so does an empty one that exists. Found() is what tells
    // them apart.
    const TResourceBlock missing = LoadRawResource("NO_SUCH_RESOURCE", "JPEG");
    EXPECT_FALSE(missing.Found());
    EXPECT_EQ(missing.size, 0u);
    EXPECT_FALSE(LoadRawResource("TWOGREYS", "PNG").Found());  // the type counts too
}

TEST(Resources, SaveResourceToFileWritesTheBytes) {
    TestFolder folder;
    const std::string path = folder.Path("two greys.jpg");
    ASSERT_TRUE(SaveResourceToFile("TWOGREYS", "JPEG", path));
    const TResourceBlock jpeg = LoadRawResource("TWOGREYS", "JPEG");
    // The length is passed explicitly because the data is binary: a zero byte inside it would
    // otherwise end the string early.
    EXPECT_EQ(FileContents(path), std::string(reinterpret_cast<const char*>(jpeg.data), jpeg.size));

    // An existing file is replaced, not appended to.
    WriteFile(path, std::string(1000, 'x'));
    ASSERT_TRUE(SaveResourceToFile("TWOGREYS", "JPEG", path));
    // The size separates the possible outcomes: appending would give 1145 bytes, and overwriting
    // without truncating would leave 1000.
    EXPECT_EQ(FileContents(path).size(), 145u);
}

// Existence must not be judged by size. The block has no bytes and still counts as found, and
// saving it succeeds and creates a file: FileContents would return "<missing>" if there were none.
// Type 10 is the system's RT_RCDATA.
TEST(Resources, AnEmptyResourceIsFoundAndSavedAsAnEmptyFile) {
    const TResourceBlock empty = LoadRawResource("EMPTYBLOCK", MAKEINTRESOURCEA(10));
    EXPECT_TRUE(empty.Found());
    EXPECT_EQ(empty.size, 0u);
    TestFolder folder;
    ASSERT_TRUE(SaveResourceToFile("EMPTYBLOCK", MAKEINTRESOURCEA(10), folder.Path("empty.bin")));
    EXPECT_EQ(FileContents(folder.Path("empty.bin")), "");
}

// The resource has to be looked up before the file is opened for writing, because opening it first
// would already create or truncate it.
TEST(Resources, AMissingResourceIsNotWrittenOutAsAnEmptyFile) {
    TestFolder folder;
    const std::string fresh = folder.Path("fresh.bin");
    EXPECT_FALSE(SaveResourceToFile("NO_SUCH_RESOURCE", "JPEG", fresh));
    EXPECT_FALSE(FileExists(fresh));

    // Nor does it truncate a file that is already there.
    const std::string existing = folder.Path("existing.bin");
    WriteFile(existing, "keep me");
    EXPECT_FALSE(SaveResourceToFile("NO_SUCH_RESOURCE", "JPEG", existing));
    EXPECT_EQ(FileContents(existing), "keep me");
}

TEST(Resources, SaveResourceToFileFailsWhereNoFileCanBeMade) {
    TestFolder folder;
    EXPECT_FALSE(SaveResourceToFile("TWOGREYS", "JPEG", folder.Path("no such folder\\file.jpg")));
    EXPECT_FALSE(SaveResourceToFile("TWOGREYS", "JPEG", folder.Dir()));  // a folder, not a file
}

// The picture is two flat 8x8 blocks side by side. The samples are opposite corners of each block,
// so a shifted boundary between columns 7 and 8 or a wrong row order of the blocks' edges would be
// noticed.
TEST(Resources, LoadJPEGResourceDecodesTheHandMadeFile) {
    TJPEGImage image;
    LoadJPEGResource("TWOGREYS", image);
    ASSERT_EQ(image.GetWidth(), 16);
    ASSERT_EQ(image.GetHeight(), 8);
    EXPECT_EQ(PixelOf(image.Bitmap(), 0, 0), 0xC0C0C0u);
    EXPECT_EQ(PixelOf(image.Bitmap(), 7, 7), 0xC0C0C0u);
    EXPECT_EQ(PixelOf(image.Bitmap(), 8, 0), 0xA0A0A0u);
    EXPECT_EQ(PixelOf(image.Bitmap(), 15, 7), 0xA0A0A0u);
}

TEST(Resources, LoadJPEGResourceOfAMissingResourceRaisesAbortAndKeepsTheImage) {
    TJPEGImage image;
    // Loaded first so that there is a picture to lose: after the failed load the width must still
    // be 16.
    LoadJPEGResource("TWOGREYS", image);
    EXPECT_THROW(LoadJPEGResource("NO_SUCH_RESOURCE", image), EAbort);
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_THROW(LoadJPEGResource("RESTABLE", image), EAbort);  // of another type: missing as a JPEG
}

TEST(Resources, PackedTableFromTheBuildFindsEveryEntry) {
    const TResourceBlock table = TestTable();
    ASSERT_TRUE(table.Found());
    // Seven includes the entry with the empty text. A lookup returns "" for that entry and for an
    // unknown identifier alike, so only the count shows that it exists.
    EXPECT_EQ(PackedStringCount(table), 7);
    struct {
        int32_t id;
        const char* text;
    } const cases[] = {
        {INT32_MIN, "lowest"},   // the first identifier
        {INT32_MAX, "highest"},  // the last
        {-7, "minus seven"},
        {0, "zero"},
        {10, "ten"},
        {20, ""},  // an entry of length 0
        {30, "tab:\t backslash:\\ caf\xE9"},
        {15, ""},  // between two identifiers
        {-6, ""},
        {2147483646, ""},
        {INT32_MIN + 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LookupPackedString(table, c.id), c.text) << c.id;
}

TEST(Resources, LoadPackedStringsAddsEveryEntryInTableOrder) {
    TStringList list;
    // Must be gone after loading: the list is replaced, giving 7 entries and not 8.
    list.Add("left over");
    LoadPackedStrings(TestTable(), list);
    ASSERT_EQ(list.Count(), 7);
    const int32_t ids[] = {INT32_MIN, -7, 0, 10, 20, 30, INT32_MAX};
    // The identifier travels in the object slot as a pointer-sized number. Going through intptr_t
    // and then narrowing to 32 bits brings negative identifiers back unchanged in 64-bit builds
    // too.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(static_cast<int32_t>(reinterpret_cast<intptr_t>(list.GetObject(i))), ids[i]) << i;
    EXPECT_EQ(list[0], "lowest");
    EXPECT_EQ(list[4], "");  // the empty entry is still added
    EXPECT_EQ(list[6], "highest");
}

TEST(Resources, PackedTableWithAnEntryOfEveryLength) {
    std::vector<TTableEntry> entries;
    // Lengths run 0, 31, 62 up to 33 * 31 = 1023, so both ends of the ten-bit range occur. The
    // identifiers are three times the length, which leaves gaps such as 1 and 2 for the failed
    // lookups below.
    for (int length = 0; length <= 1023; length += 31)
        entries.push_back({length * 3, std::string(length, static_cast<char>('a' + length % 26))});
    entries.push_back({5000, std::string(1023, 'z')});
    const TBytes bytes = PackTable(entries);
    for (const TTableEntry& e : entries) EXPECT_EQ(LookupPackedString(BlockOf(bytes), e.id), e.text) << e.id;
    // Above the last identifier, below the first, and between two.
    for (int32_t id : {5001, INT32_MAX, -1, INT32_MIN, 1, 4999})
        EXPECT_EQ(LookupPackedString(BlockOf(bytes), id), "") << id;
}

// A bad count makes the whole table count as empty, whereas a bad offset or length costs just its
// own entry and leaves the neighbours readable.
TEST(Resources, DamagedPackedTablesAreNotReadBeyondTheirBlock) {
    const TBytes good = PackTable({{1, "one"}, {2, "two"}, {3, "three"}});
    struct TCase {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*damage)(TBytes&);
        int count;                 // entries the table is taken to have
        const char* texts[3];      // of identifiers 1, 2, 3
    };
    // The numbers refer to the 39-byte table. A count of 5 needs a header of 44 bytes. With
    // 0x20000001, 8 * N wraps to 8 in 32 bits, and the header would seem to fit at 12 bytes.
    // Offset 39 is the very end, so no length above 0 fits there, and offset 0 lies before the
    // texts begin at 28. Cut to 37 bytes, the table loses the end of "three", which spans 34 to
    // 38; cut to 20, it no longer holds its 28-byte header.
    const TCase cases[] = {
        {"intact", [](TBytes&) {}, 3, {"one", "two", "three"}},
        {"count larger than the block holds", [](TBytes& b) { PutWord(b, 0, 5); }, 0, {"", "", ""}},
        {"huge count", [](TBytes& b) { PutWord(b, 0, 0xFFFFFFFF); }, 0, {"", "", ""}},
        {"count that overflows 8 N", [](TBytes& b) { PutWord(b, 0, 0x20000001); }, 0, {"", "", ""}},
        {"offset beyond the end", [](TBytes& b) { PutWord(b, kWords + 4, (5000u << 10) | 3); }, 3,
         {"one", "", "three"}},
        {"length beyond the end", [](TBytes& b) { PutWord(b, kWords + 8, (39u << 10) | 1000); }, 3,
         {"one", "two", ""}},
        {"offset into the header", [](TBytes& b) { PutWord(b, kWords, (0u << 10) | 4); }, 3, {"", "two", "three"}},
        {"largest offset and length", [](TBytes& b) { PutWord(b, kWords, 0xFFFFFFFF); }, 3, {"", "two", "three"}},
        {"cut inside the texts", [](TBytes& b) { b.resize(b.size() - 2); }, 3, {"one", "two", ""}},
        {"cut inside the words", [](TBytes& b) { b.resize(20); }, 0, {"", "", ""}},
        {"shorter than a count", [](TBytes& b) { b.resize(3); }, 0, {"", "", ""}},
    };
    for (const TCase& c : cases) {
        // Each block ends where the table's bytes end: nothing after them is the table's.
        TBytes bytes = good;
        c.damage(bytes);
        // Taken after the damage, since resizing changes the size that the block records.
        const TResourceBlock block = BlockOf(bytes);
        EXPECT_EQ(PackedStringCount(block), c.count) << c.what;
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(LookupPackedString(block, id), c.texts[id - 1]) << c.what << " " << id;
        TStringList list;
        LoadPackedStrings(block, list);
        // The list follows the count, so an entry whose text cannot be read still takes its place
        // and the later ones keep their positions.
        EXPECT_EQ(list.Count(), c.count) << c.what;
    }
    // A default block, such as a failed lookup leaves behind, acts as an empty table.
    EXPECT_EQ(PackedStringCount(TResourceBlock{}), 0);
    EXPECT_EQ(LookupPackedString(TResourceBlock{}, 1), "");
}
