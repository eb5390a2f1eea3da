// Data-plugin containers: opening, element lists over nested ranges, reading data (also through a
// decompression stream limited to an element), the damaged sizes that make a file invalid, and
// where a plug-in's path resolves to.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/BoxCatcher.h"
#include "foundation/TestFolder.h"
#include "foundation/zip/Compression.h"
#include "foundation/program/DataPlugin.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/Stream.h"

namespace {

constexpr uint32_t kSoundScheme = 0xAFE54C04;

// Lowest byte first, built by shifting so that the byte order of the machine does not matter. Zero
// bytes stay in the string, as the list gives its length.
std::string U32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// One element: size, kind, name length, name, data; the size may be forced to a wrong value.
std::string Element(const std::string& name, const std::string& data, uint8_t kind = 1, int64_t size = -1) {
    // The size counts what follows the size field: one byte of kind, one of name length, the name
    // and the data. For "A" with "data" that is 2 + 1 + 4 = 7, and the element takes 11 bytes in
    // the file.
    const uint32_t real = static_cast<uint32_t>(2 + name.size() + data.size());
    // A negative size selects the real one. The parameter is 64 bits wide so that a forced
    // 0x80000000 or 0xFFFFFFFA arrives as a positive number and is written as given.
    return U32(size >= 0 ? static_cast<uint32_t>(size) : real) + static_cast<char>(kind) +
           static_cast<char>(name.size()) + name + data;
}

std::string Plugin(const std::string& elements, uint32_t signature = kSoundScheme) {
    return U32(signature) + elements;
}

std::string Compressed(const std::string& s) {
    // The bytes are copied into the string while m still holds the stream.
    auto m = DeflateToStream(s.data(), s.size());
    return std::string(static_cast<const char*>(m->Memory()), static_cast<size_t>(m->Size()));
}

std::string SoundScheme() {
    // Nesting needs no special form: the data of a SOUND element is simply two more elements one
    // after the other. Two of them share the name SOUND, so they have to be reached by position
    // rather than by name.
    return Plugin(Element("SOUND", Element("EVENT", "Startup") + Element("WAVE", Compressed(std::string(5000, 'w')))) +
                  Element("SOUND", Element("EVENT", "Exit") + Element("WAVE", Compressed("short"))) +
                  Element("NAME", "My scheme", 7) + Element("EMPTY", ""));
}

}  // namespace

TEST(DataPlugin, ReadsNestedElementsAndTheirData) {
    TestFolder dir;
    const std::string path = dir.Path("scheme.vsn");
    SaveStringToFile(path, SoundScheme());
    TDataPlugin plugin;
    ASSERT_TRUE(plugin.Open(path, kSoundScheme));
    TDPElementList& top = *plugin.Elements();
    // Just the top level is counted; the EVENT and WAVE elements inside the sounds belong to lists
    // built later.
    ASSERT_EQ(top.Count(), 4);
    EXPECT_EQ(top.Item(0)->Name(), "SOUND");
    EXPECT_EQ(top.Item(2)->Kind(), 7);
    EXPECT_EQ(top.ReadString("NAME", "default"), "My scheme");
    EXPECT_EQ(top.ReadString("EMPTY", "default"), "");  // present and empty: not the default
    EXPECT_EQ(top.ReadString("MISSING", "default"), "default");
    EXPECT_EQ(top.Find("EMPTY")->GetDataSize(), 0);
    EXPECT_EQ(top.Find("nAME"), nullptr);  // names compare exactly

    const std::string expectedEvents[] = {"Startup", "Exit"};
    const std::string expectedWaves[] = {std::string(5000, 'w'), "short"};
    for (int i = 0; i < 2; ++i) {
        TDPElement* sound = top.Item(i);
        // DataStart and DataEnd are positions in the plugin's stream, so a nested list is made by
        // giving it the parent's data range.
        TDPElementList inner(sound->DataStart(), sound->DataEnd(), plugin);
        ASSERT_EQ(inner.Count(), 2);
        EXPECT_EQ(inner.ReadString("EVENT", ""), expectedEvents[i]);
        TDPElement* wave = inner.Find("WAVE");
        // The stream is shared by the plugin and its elements. It has to be moved to this
        // element's data before the decompressor reads, since z starts wherever the stream stands.
        wave->SeekToData();
        TZDecompressionStream z(*plugin.Stream());
        // The limit is in compressed bytes, the data size of the element. It keeps the
        // decompressor from reading ahead into the next element.
        z.SetReadLimit(wave->GetDataSize());
        std::string out(10000, '\0');
        // More is asked for than there is, so the count returned gives the real length: 5000 for
        // the first sound and 5 for the second. A further read gives 0.
        int32_t n = z.Read(out.data(), 10000);
        EXPECT_EQ(out.substr(0, n), expectedWaves[i]);
        EXPECT_EQ(z.Read(out.data(), 10000), 0);
        // The source must end exactly behind the element, with no bytes of its neighbour consumed.
        EXPECT_EQ(plugin.Stream()->CurrentPosition(), wave->DataEnd());
    }
    char buf[4];
    // A buffer shorter than the data is filled and no more: 4 of the 9 bytes are read.
    EXPECT_EQ(top.Find("NAME")->ReadData(buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "My s");
}

// Four bytes are a complete file. The list exists and is empty, unlike after a failed Open, where
// Elements() is null.
TEST(DataPlugin, ASignatureAloneOpensWithNoElements) {
    TestFolder dir;
    SaveStringToFile(dir.Path("empty.vsn"), Plugin(""));
    TDataPlugin plugin;
    ASSERT_TRUE(plugin.Open(dir.Path("empty.vsn"), kSoundScheme));
    EXPECT_EQ(plugin.Elements()->Count(), 0);
    EXPECT_EQ(plugin.FileName(), dir.Path("empty.vsn"));
}

// The sizes fail for different reasons. "B" with "xy" really has size 5, so 100 runs past the
// file. A size of 1 or 0 cannot hold the two header bytes. "NAME" needs 2 + 4 = 6 but claims 3,
// and the padding after it keeps the file long enough, so the name must be checked against its
// element. The last case announces a name of 32 bytes with 3 present; its literal is split because
// "abc" would otherwise be read as part of the hex escape.
TEST(DataPlugin, DamagedFilesAreNotValidPlugins) {
    TestFolder dir;
    const std::string good = Element("A", "data");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another signature", Plugin(good, 0x12345678)},
        {"shorter than a signature", "\x04\x4C"},
        {"an element reaching past the file", Plugin(good + Element("B", "xy", 1, 100))},
        {"a negative size", Plugin(Element("B", "xy", 1, -6 & 0xFFFFFFFF))},
        {"the most negative size", Plugin(Element("B", "xy", 1, 0x80000000))},
        {"a size below the header", Plugin(Element("B", "", 1, 1))},
        {"a size of zero", Plugin(Element("", "", 1, 0))},
        {"a name longer than its element", Plugin(Element("NAME", "", 1, 3) + "xxxxxxxx")},
        {"a header cut short", Plugin(good + "\x05\x00\x00")},
        {"a name cut short", Plugin(U32(40) + "\x01\x20" "abc")},
    };
    for (const Case& c : cases) {
        // A fresh catcher for each round, so the count of 1 below refers to this case alone.
        TBoxCatcher boxes;
        const std::string path = dir.Path("bad.vsn");
        SaveStringToFile(path, c.bytes);
        // The plugin lives for one round. The next round writes to the same path, which an open
        // plugin would block.
        TDataPlugin plugin;
        EXPECT_FALSE(plugin.Open(path, kSoundScheme)) << c.what;
        EXPECT_EQ(plugin.Elements(), nullptr) << c.what;
        ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
        EXPECT_EQ(boxes.texts[0], "File \"" + path + "\" is not a valid data plugin") << c.what;
    }
    TBoxCatcher boxes;
    TDataPlugin plugin;
    // A file that cannot be opened gets its own message, different from the one for damaged
    // content.
    EXPECT_FALSE(plugin.Open(dir.Path("missing.vsn"), kSoundScheme));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Cannot open file \"" + dir.Path("missing.vsn") + "\".");
}

// A nested list over a range that its elements overrun fails like the top level does.
TEST(DataPlugin, NestedListsAreBoundedByTheirElement) {
    TestFolder dir;
    const std::string path = dir.Path("nested.vsn");
    // The inner element claims 50 bytes; its parent holds fewer, the file holds more after it.
    const std::string inner = Element("IN", "abc", 1, 50);
    // The data of OUT is 4 + 2 + 2 + 3 = 11 bytes. PAD leaves more than 50 behind it, so a check
    // against the end of the file would accept the inner element; the end of the parent's range
    // has to be the limit.
    SaveStringToFile(path, Plugin(Element("OUT", inner) + Element("PAD", std::string(100, 'p'))));
    TDataPlugin plugin;
    // Opening checks the top level alone, where OUT and PAD are sound. The damage shows when a
    // list is built over OUT's data.
    ASSERT_TRUE(plugin.Open(path, kSoundScheme));
    TDPElement* out = plugin.Elements()->Find("OUT");
    EXPECT_THROW(TDPElementList(out->DataStart(), out->DataEnd(), plugin), EAbort);
    EXPECT_THROW(TDPElementList(out->DataStart(), out->DataEnd() + 1000, plugin), EAbort);  // past the file
    EXPECT_THROW(TDPElementList(-4, 8, plugin), EAbort);
    // Equal start and end are a valid range without elements, not an error.
    TDPElementList none(out->DataStart(), out->DataStart(), plugin);  // an empty range
    EXPECT_EQ(none.Count(), 0);
    // A plugin that was never opened has no stream to read, and that ends in EAbort as well.
    TDataPlugin closed;
    EXPECT_THROW(TDPElementList(4, 8, closed), EAbort);
}

TEST(DataPlugin, OpeningDeniesOthersWriteAccess) {
    TestFolder dir;
    SaveStringToFile(dir.Path("p.vsn"), SoundScheme());
    TDataPlugin plugin;
    ASSERT_TRUE(plugin.Open(dir.Path("p.vsn"), kSoundScheme));
    // This request shares both reading and writing, so the refusal must come from the plugin's own
    // handle, which does not let others write.
    HANDLE writer = CreateFileA(dir.Path("p.vsn").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // Sharing just reading would fail if the plugin held write access, so success also shows that
    // it opened the file for reading alone.
    HANDLE reader = CreateFileA(dir.Path("p.vsn").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
}

TEST(DataPlugin, ResolvePathLooksInTheDocumentsFolder) {
    TestFolder dir;
    OverrideProgramLocation(dir.Path("Velmoran.exe"), true);  // portable: documents = program folder
    // The lookups below rely on the override having made the test folder the documents folder.
    ASSERT_EQ(GetAppFolder(kAppFolderDocuments), dir.Dir());
    SaveStringToFile(dir.Path("here.vsn"), "x");
    ForceFolder(dir.Path("elsewhere"));
    SaveStringToFile(dir.Path("elsewhere\\both.vsn"), "x");
    SaveStringToFile(dir.Path("both.vsn"), "x");
    // A path that exists is returned as it is, even though the documents folder has a file of the
    // same name. A missing one is looked for there by file name, and if that fails too, the
    // original path comes back unchanged.
    EXPECT_EQ(ResolveDataPluginPath(dir.Path("elsewhere\\both.vsn")), dir.Path("elsewhere\\both.vsn"));
    EXPECT_EQ(ResolveDataPluginPath("C:\\gone\\here.vsn"), dir.Path("here.vsn"));
    EXPECT_EQ(ResolveDataPluginPath("C:\\gone\\nowhere.vsn"), "C:\\gone\\nowhere.vsn");
    // The override is global to the process and would redirect the program folders for later
    // tests.
    ClearProgramLocationOverride();
}
