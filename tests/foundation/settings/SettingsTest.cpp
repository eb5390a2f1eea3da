// The settings stores: the same calls behave alike on the registry and on an ini file, and the
// defaults-only store answers every read with its default.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TestFolder.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/settings/Settings.h"

namespace {

// Both constants name the same key. The stores take the first form, with a backslash at each end;
// the registry calls take the second, relative to HKEY_CURRENT_USER. If one changes, the other
// must follow, or the clean-up would miss what the tests wrote.
const char kTestRoot[] = "\\Software\\Velmoran Word Processor Tests\\";
const char kTestRootPath[] = "Software\\Velmoran Word Processor Tests";

// The tree goes first because RegDeleteKeyA refuses a key that still has subkeys. The results are
// ignored, so a key that does not exist is no failure.
void DeleteTestRegistryKey() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestRootPath);
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestRootPath);
}

// Writes through one store and reads back through another, the way the program saves settings
// at exit and loads them at the next start.
class StoreKind {
public:
    // The kinds are held as unique_ptr<StoreKind>; without a virtual destructor the registry
    // clean-up in RegistryKind would not run.
    virtual ~StoreKind() = default;
    virtual std::unique_ptr<TSettingsStorage> NewWriter() = 0;
    // Ends the writing (the ini file is saved when its writer goes away).
    virtual std::unique_ptr<TSettingsStorage> NewReader() = 0;
};

// Clears the test key both before and after, so values left by a run that was cut short cannot
// answer the reads of the next one.
class RegistryKind : public StoreKind {
public:
    RegistryKind() { DeleteTestRegistryKey(); }
    ~RegistryKind() override { DeleteTestRegistryKey(); }
    std::unique_ptr<TSettingsStorage> NewWriter() override { return Rooted(std::make_unique<TRegistryEx>()); }
    std::unique_ptr<TSettingsStorage> NewReader() override { return Rooted(std::make_unique<TRegistryEx>()); }

private:
    // Shared by writer and reader, which must have the same root to meet in the same keys.
    static std::unique_ptr<TSettingsStorage> Rooted(std::unique_ptr<TSettingsStorage> s) {
        s->SetRoot(kTestRoot);
        return s;
    }
};

// Writer and reader share one file name and differ only in the mode flag. The reader has to be
// made after the writer is destroyed, since the file is not on disk before then.
class IniKind : public StoreKind {
public:
    std::unique_ptr<TSettingsStorage> NewWriter() override {
        auto s = std::make_unique<TIniFile>(folder_.Path("Velmoran.ini"), true);
        s->SetRoot(kTestRoot);
        return s;
    }
    std::unique_ptr<TSettingsStorage> NewReader() override {
        auto s = std::make_unique<TIniFile>(folder_.Path("Velmoran.ini"), false);
        s->SetRoot(kTestRoot);
        return s;
    }

private:
    // A member, so that the folder lasts from the writer through to the reader.
    TestFolder folder_;
};

class BothStores : public testing::TestWithParam<const char*> {
protected:
    // Runs before each test and makes a new kind, so no test sees what another one stored. Any
    // parameter other than "Registry" selects the ini file.
    void SetUp() override {
        if (std::string(GetParam()) == "Registry")
            kind_ = std::make_unique<RegistryKind>();
        else
            kind_ = std::make_unique<IniKind>();
    }
    // Runs write on a fresh writer, then returns a reader of what it wrote.
    std::unique_ptr<TSettingsStorage> WriteThenRead(const std::function<void(TSettingsStorage&)>& write) {
        {
            // The inner block destroys the writer before the reader is made, which is what saves
            // the ini file. The reader starts afresh, so a test has to open the key again before
            // it reads single values.
            auto writer = kind_->NewWriter();
            write(*writer);
        }
        return kind_->NewReader();
    }

    std::unique_ptr<StoreKind> kind_;
};

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// Passes the reads of a chunked string on to a store and counts the strings asked of it.
class TCountedReads : public TSettingsStorage {
public:
    // Keeps a reference only, so the store must outlive this object.
    explicit TCountedReads(TSettingsStorage& store) : store_(store) {}
    // Only these three calls are passed on. ReadChunkedString is not overridden, so the base class
    // version runs and its requests come through here, where they can be counted.
    void OpenKey(const std::string& name) override { store_.OpenKey(name); }
    int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) override {
        return store_.ReadInteger(name, min, max, def);
    }
    std::string ReadString(const std::string& name, const std::string& def) override {
        // Counts every request, including one for a string that is absent.
        ++strings;
        return store_.ReadString(name, def);
    }
    int strings = 0;

private:
    TSettingsStorage& store_;
};

}  // namespace

TEST(SettingsStorage, TheBaseStoreAnswersEveryReadWithItsDefault) {
    TSettingsStorage s;
    s.OpenKey("General");
    // The writes are accepted and dropped, as the reads below show.
    s.WriteInteger("x", 7);
    s.WriteString("s", "text");
    s.WriteBool("b", true);
    EXPECT_FALSE(s.KeyExists("General"));
    EXPECT_EQ(s.ReadInteger("x", 0, 10, 5), 5);
    EXPECT_EQ(s.ReadInteger("x", 0, 10, 50), 50);  // not clamped
    EXPECT_EQ(s.ReadString("s", "def"), "def");
    EXPECT_TRUE(s.ReadBool("b", true));
    EXPECT_FALSE(s.ReadBool("b", false));
    EXPECT_EQ(s.ReadChunkedString("long", "def"), "def");
    EXPECT_EQ(s.ReadWideString("w", L"\x263A"), L"\x263A");
    // ReadBinary takes no default, so absence appears as an empty vector.
    EXPECT_TRUE(s.ReadBinary("bin").empty());
    uint8_t buf[2] = {0, 0};
    const uint8_t def[2] = {1, 2};
    // Here the default is copied into the caller's buffer, which therefore is filled even when
    // nothing is stored.
    s.ReadBinaryFixed("fixed", buf, 2, def);
    EXPECT_EQ(std::memcmp(buf, def, 2), 0);
}

TEST_P(BothStores, AbsentIntegersGiveTheDefaultAndStoredOnesAreClamped) {
    auto r = WriteThenRead([](TSettingsStorage& w) {
        w.OpenKey("General");
        w.WriteInteger("Big", 99);
        w.WriteInteger("Negative", -3);
        w.WriteInteger("Inside", 7);
        w.WriteInteger("Min", INT32_MIN);
    });
    r->OpenKey("General");
    // The limits apply to stored values only: 99 becomes 10 and -3 becomes 0. The last row checks
    // that the smallest integer survives the round trip, although its positive counterpart does
    // not fit in 32 bits.
    struct Case {
        const char* name;
        int32_t min, max, def, expected;
    } cases[] = {
        {"Absent", 0, 10, 5, 5},
        {"Absent", 0, 10, 50, 50},  // an absent value's default is not clamped
        {"Big", 0, 10, 5, 10},
        {"Negative", 0, 10, 5, 0},
        {"Inside", 0, 10, 5, 7},
        {"Min", INT32_MIN, 0, 0, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r->ReadInteger(c.name, c.min, c.max, c.def), c.expected) << c.name << " default " << c.def;
}

TEST_P(BothStores, BooleansAndStringsRoundTrip) {
    auto r = WriteThenRead([](TSettingsStorage& w) {
        w.OpenKey("General");
        w.WriteBool("On", true);
        w.WriteBool("Off", false);
        // Blanks at the start, in the middle and at the end must all come back; neither store may
        // trim.
        w.WriteString("Name", " spaced  text ");
        w.WriteString("Empty", "");
        // Bytes above 127, one for each accented letter, have to pass through unchanged.
        w.WriteString("Accents", "caf\xE9 \xE0 la cr\xE8me");
        w.OpenKey("Other\\");
        w.WriteString("Name", "other");
    });
    EXPECT_TRUE(r->KeyExists("General"));
    EXPECT_TRUE(r->KeyExists("Other\\"));
    EXPECT_FALSE(r->KeyExists("Missing"));
    r->OpenKey("General");
    EXPECT_TRUE(r->ReadBool("On", false));
    EXPECT_FALSE(r->ReadBool("Off", true));
    EXPECT_TRUE(r->ReadBool("Absent", true));
    EXPECT_EQ(r->ReadString("Name", "def"), " spaced  text ");
    EXPECT_EQ(r->ReadString("NAME", "def"), " spaced  text ");  // names ignore case
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(r->ReadString("Empty", "def"), "");
    EXPECT_EQ(r->ReadString("Accents", "def"), "caf\xE9 \xE0 la cr\xE8me");
    EXPECT_EQ(r->ReadString("Absent", "def"), "def");
    // The same name in another key is a separate value.
    r->OpenKey("Other\\");
    EXPECT_EQ(r->ReadString("Name", "def"), "other");
}

TEST_P(BothStores, LongStringsAreStoredIn512CharacterParts) {
    std::string s1030;
    // 1030 = 512 + 512 + 6, hence three parts. The letters repeat every 26 characters, which does
    // not divide 512, so a cut in the wrong place changes the text of a part.
    for (int i = 0; i < 1030; ++i) s1030 += static_cast<char>('a' + i % 26);
    // Characters 511 to 514 (from 1) are spaces: no part may end or begin with one.
    std::string s515 = Repeat('x', 510) + "    " + "y";
    // Each chunked string gets a key of its own under the root, with the number of parts in
    // "Count" and the parts in "0", "1" and so on.
    auto r = WriteThenRead([&](TSettingsStorage& w) {
        w.WriteChunkedString("Long", s1030);
        w.WriteChunkedString("Spaces", s515);
        w.WriteChunkedString("Empty", "");
    });
    r->OpenKey("Long");
    EXPECT_EQ(r->ReadInteger("Count", 0, 100, -1), 3);
    EXPECT_EQ(r->ReadString("0", ""), s1030.substr(0, 512));
    EXPECT_EQ(r->ReadString("1", ""), s1030.substr(512, 512));
    EXPECT_EQ(r->ReadString("2", ""), s1030.substr(1024));
    r->OpenKey("Spaces");
    EXPECT_EQ(r->ReadInteger("Count", 0, 100, -1), 1);
    EXPECT_EQ(r->ReadString("0", ""), s515);

    // ReadChunkedString finds its key by name, so it does not matter that "Spaces" is the key open
    // at this point.
    EXPECT_EQ(r->ReadChunkedString("Long", "def"), s1030);
    EXPECT_EQ(r->ReadChunkedString("Spaces", "def"), s515);
    EXPECT_EQ(r->ReadChunkedString("Empty", "def"), "");  // Count 0: empty, not the default
    EXPECT_EQ(r->ReadChunkedString("Absent", "def"), "def");
}

TEST_P(BothStores, BlanksAtPartBoundariesSurvive) {
    // Runs of blanks and control characters around every nominal boundary.
    std::string s;
    // Puts blanks at the last six and first three places of every 512, a run of nine across each
    // boundary. The text also starts with three blanks.
    for (int i = 0; i < 3000; ++i) s += (i % 512 > 505 || i % 512 < 3) ? ' ' : static_cast<char>('A' + i % 26);
    // A tab as the last character before the boundary at 1024: control characters must be treated
    // like blanks.
    s[1023] = '\t';
    auto r = WriteThenRead([&](TSettingsStorage& w) { w.WriteChunkedString("Blanks", s); });
    EXPECT_EQ(r->ReadChunkedString("Blanks", "def"), s);
    r->OpenKey("Blanks");
    int n = r->ReadInteger("Count", 0, 100, 0);
    for (int i = 0; i < n; ++i) {
        std::string part = r->ReadString(std::to_string(i), "");
        ASSERT_FALSE(part.empty());
        // The last part is exempt because it ends where the text ends, and the first part may
        // begin with a blank because the text does. All other edges must be above 32, the code of
        // the space.
        if (i + 1 < n) {
            // The cast keeps a byte above 127 from comparing as a negative number.
            EXPECT_GT(static_cast<unsigned char>(part.back()), 32) << "part " << i;
        }
        if (i > 0) {
            EXPECT_GT(static_cast<unsigned char>(part.front()), 32) << "part " << i;
        }
    }
}

TEST_P(BothStores, ADamagedCountEndsAtTheFirstMissingPart) {
    auto r = WriteThenRead([](TSettingsStorage& w) {
        w.OpenKey("Damaged");
        // The count promises far more parts than the two that follow, so reading must stop by
        // itself and not trust the number.
        w.WriteInteger("Count", 2000000000);
        w.WriteString("0", "first ");
        w.WriteString("1", "second");
    });
    TCountedReads counted(*r);
    // The parts are joined with nothing between them; the blank comes from the end of "first ".
    EXPECT_EQ(counted.ReadChunkedString("Damaged", "def"), "first second");
    EXPECT_EQ(counted.strings, 3);  // "0", "1" and the missing "2": not the two thousand million of the count
}

TEST_P(BothStores, WideStringsRoundTripAsUtf8) {
    // Covers characters of one, two, three and four UTF-8 bytes. The last is a surrogate pair, two
    // wchar_t for the single character U+1F600.
    const std::wstring text = L"Gr\x00FC\x00DF \x4E2D\x6587 \xD83D\xDE00 end";
    auto r = WriteThenRead([&](TSettingsStorage& w) {
        w.OpenKey("Wide");
        w.WriteWideString("Text", text);
        w.WriteWideString("Empty", L"");
    });
    r->OpenKey("Wide");
    EXPECT_EQ(r->ReadWideString("Text", L"def"), text);
    // Read as plain bytes, the pair must show as one sequence, F0 9F 98 80, and not as two
    // sequences of three bytes.
    EXPECT_EQ(r->ReadString("Text", ""), "Gr\xC3\xBC\xC3\x9F \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 end");
    EXPECT_EQ(r->ReadWideString("Empty", L"def"), L"");
    EXPECT_EQ(r->ReadWideString("Absent", L"def"), L"def");
}

TEST_P(BothStores, BinaryBlocksAreLowerCaseHex) {
    const uint8_t two[] = {0x0A, 0xFF};
    // 700 bytes make 1400 hex digits, stored as parts of 512, 512 and 376, so the decoding has to
    // work across part boundaries.
    std::vector<uint8_t> big(700);
    // Because 7 is odd, i * 7 modulo 256 runs through every byte value.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    auto r = WriteThenRead([&](TSettingsStorage& w) {
        w.WriteBinary("Two", two, 2);
        w.WriteBinary("Big", big.data(), static_cast<int32_t>(big.size()));
        // Binary blocks are stored as chunked strings, so writing the text by hand allows digits
        // that WriteBinary would not produce.
        w.WriteChunkedString("Mixed", "0AfF");
        // Decoding ends at the pair "1x"; the valid digits after it are not picked up again.
        w.WriteChunkedString("Malformed", "0a1x2233");
        w.WriteChunkedString("Odd", "0a0");
        w.WriteChunkedString("EmptyBlock", "");
        // WriteBinary makes a key for its block, whereas WriteBinaryValue stores the digits as a
        // single value in the open key, so a key must be open first.
        w.OpenKey("Values");
        w.WriteBinaryValue("Fixed", two, 2);
        w.WriteString("Short", "0a");
        w.WriteString("BadDigit", "0aZZ");
        w.WriteString("BadSecondDigit", "0a1g");
    });
    EXPECT_EQ(r->ReadChunkedString("Two", ""), "0aff");
    EXPECT_EQ(r->ReadBinary("Two"), std::vector<uint8_t>(two, two + 2));
    EXPECT_EQ(r->ReadBinary("Big"), big);
    EXPECT_EQ(r->ReadBinary("Mixed"), std::vector<uint8_t>(two, two + 2));
    EXPECT_EQ(r->ReadBinary("Malformed"), std::vector<uint8_t>{0x0A});  // only wholly decoded bytes
    // The third digit has no partner and is dropped.
    EXPECT_EQ(r->ReadBinary("Odd"), std::vector<uint8_t>{0x0A});
    EXPECT_TRUE(r->ReadBinary("EmptyBlock").empty());
    EXPECT_TRUE(r->ReadBinary("Absent").empty());

    r->OpenKey("Values");
    EXPECT_EQ(r->ReadString("Fixed", ""), "0aff");
    const uint8_t def[2] = {0x11, 0x22};
    // A fixed block is all or nothing: unless the text decodes to the full two bytes, the whole
    // default is taken, where ReadBinary would return the bytes decoded so far.
    struct Case {
        const char* name;
        uint8_t expected[2];
    } cases[] = {
        {"Fixed", {0x0A, 0xFF}},
        {"Short", {0x11, 0x22}},
        {"BadDigit", {0x11, 0x22}},
        {"BadSecondDigit", {0x11, 0x22}},  // never half decoded, half default
        {"Absent", {0x11, 0x22}},
    };
    for (const Case& c : cases) {
        // The filler matches neither the stored bytes nor the default, so a byte left unwritten is
        // noticed.
        uint8_t buf[2] = {0xEE, 0xEE};
        r->ReadBinaryFixed(c.name, buf, 2, def);
        EXPECT_EQ(buf[0], c.expected[0]) << c.name;
        EXPECT_EQ(buf[1], c.expected[1]) << c.name;
    }
}

// The parameter doubles as the suffix of the test name, so a new one may contain only letters,
// digits and underscores. SetUp compares against "Registry" literally.
INSTANTIATE_TEST_SUITE_P(Settings, BothStores, testing::Values("Registry", "IniFile"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---------------------------------------------------------------- the registry's own cases

class RegistryStore : public testing::Test {
protected:
    // OpenKey has to come before RegOpenKeyExA, which opens existing keys only: the store creates
    // "Raw", and raw_ is a second handle to the same key. Through it the tests plant values the
    // store would not write and inspect what it did write.
    void SetUp() override {
        DeleteTestRegistryKey();
        reg_.SetRoot(kTestRoot);
        reg_.OpenKey("Raw");
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kTestRootPath) + "\\Raw").c_str(), 0, KEY_ALL_ACCESS,
                                &raw_),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(raw_);
        DeleteTestRegistryKey();
    }
    // Stores exactly size bytes and adds no terminating zero, which makes unterminated strings
    // possible.
    void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExA(raw_, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }

    TRegistryEx reg_;
    HKEY raw_ = nullptr;
};

TEST_F(RegistryStore, ValuesShorterThanFourBytesReadAsAbsent) {
    const uint8_t two[2] = {0x34, 0x12};
    // Read as a number, 34 12 would be 4660, inside the limits used below, so a result of 42 shows
    // that the value was rejected and not clamped.
    SetRaw("Two", REG_BINARY, two, 2);
    SetRaw("None", REG_BINARY, two, 0);
    const uint8_t six[6] = {0x05, 0, 0, 0, 0xAA, 0xBB};
    SetRaw("Six", REG_BINARY, six, 6);
    EXPECT_EQ(reg_.ReadInteger("Two", 0, 100000, 42), 42);
    EXPECT_EQ(reg_.ReadInteger("None", 0, 100000, 42), 42);
    // Asked with both defaults, because the two bytes are not zero and one answer alone could come
    // from the data.
    EXPECT_TRUE(reg_.ReadBool("Two", true));
    EXPECT_FALSE(reg_.ReadBool("Two", false));
    EXPECT_EQ(reg_.ReadInteger("Six", 0, 100, 42), 5);  // the first four bytes
}

TEST_F(RegistryStore, StringsWithoutTerminatingZero) {
    SetRaw("Binary", REG_BINARY, "abc", 3);
    SetRaw("Unterminated", REG_SZ, "hello", 5);
    // Five bytes with a zero in the middle: the string ends there although more data follows.
    // REG_BINARY values are accepted as strings too.
    SetRaw("Embedded", REG_BINARY, "ab\0cd", 5);
    EXPECT_EQ(reg_.ReadString("Binary", "def"), "abc");
    EXPECT_EQ(reg_.ReadString("Unterminated", "def"), "hello");
    EXPECT_EQ(reg_.ReadString("Embedded", "def"), "ab");
}

TEST_F(RegistryStore, LongValuesAreReadWhole) {
    // Well beyond the 512 characters of a part: WriteString does not split, so the read must cope
    // with a single value of any such length.
    std::string long5000(5000, 'q');
    reg_.WriteString("Long", long5000);
    EXPECT_EQ(reg_.ReadString("Long", ""), long5000);
    // An integer read takes the first four bytes whatever the type of the value; 'q' is 0x71, four
    // times over.
    EXPECT_EQ(reg_.ReadInteger("Long", INT32_MIN, INT32_MAX, 0), 0x71717171);
}

TEST_F(RegistryStore, WritesStoreDwordsAndTerminatedStrings) {
    reg_.WriteInteger("Int", -2);
    reg_.WriteBool("Bool", true);
    reg_.WriteString("Str", "abc");
    DWORD type = 0, value = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(raw_, "Int", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 0xFFFFFFFEu);
    // RegQueryValueExA overwrites size with the number of bytes it returned, so it has to be set
    // again before each call.
    size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(raw_, "Bool", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    char text[16] = {};
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(raw_, "Str", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // Three characters and the terminating zero. This check is the one that proves the zero was
    // stored, since text was filled with zeros beforehand and would compare equal without it.
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(text, "abc");
}

TEST_F(RegistryStore, AKeyThatCannotBeOpenedReadsDefaultsAndIgnoresWrites) {
    std::string tooLong(300, 'k');  // key names are limited to 255 characters
    // The failure raises nothing, but the key opened in SetUp must not stay current. If it did,
    // the 3 written next would land in "Raw" and be read back in place of the default 5.
    reg_.OpenKey(tooLong);
    reg_.WriteInteger("x", 3);
    EXPECT_EQ(reg_.ReadInteger("x", 0, 10, 5), 5);
    EXPECT_EQ(reg_.ReadString("x", "def"), "def");
    EXPECT_FALSE(reg_.KeyExists(tooLong));
}
