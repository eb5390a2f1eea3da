// The ini-file store: the exact text it writes, and what it makes of odd, damaged and large files.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/TestFolder.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/settings/IniFile.h"
#include "foundation/runtime/Memory.h"

namespace {

// The key name is put straight after this root to form the section name, so the closing backslash
// is needed: "General" becomes the section [\Software\Velmoran Word Processor\General].
const char kRoot[] = "\\Software\\Velmoran Word Processor\\";

// Loads through TMemory, so the line ends arrive exactly as they are on disk. A missing file
// raises EAbort here.
std::string ReadWholeFile(const std::string& name) {
    TMemory m;
    m.LoadFromFile(name);
    return std::string(reinterpret_cast<const char*>(m.Data()), static_cast<size_t>(m.Length()));
}

// Opens for reading (false). The root is set before the store is handed out, because keys are
// looked up by root plus name.
std::unique_ptr<TIniFile> ReadIni(const std::string& name) {
    auto ini = std::make_unique<TIniFile>(name, false);
    ini->SetRoot(kRoot);
    return ini;
}

}  // namespace

TEST(IniFile, WriteModeAppendsLinesAndSavesThemWhenDestroyed) {
    TestFolder dir;
    std::string name = dir.Path("Velmoran.ini");
    {
        // The inner block ends the life of the writer, and its destructor does the saving; the
        // file can be compared only after that.
        TIniFile ini(name, true);
        ini.SetRoot(kRoot);
        ini.OpenKey("General");
        ini.WriteInteger("Units", -4);
        ini.WriteBool("Ruler", true);
        ini.WriteString("Name", "a=b  ");
        ini.OpenKey("Autocorrect\\");
        ini.WriteBool("On", false);
        EXPECT_FALSE(FileExists(name));  // nothing is written before the end
    }
    // A blank line separates two sections, but none precedes the first, and the last line has no
    // line end. Booleans are written as 1 and 0, and blanks at the end of a value are kept.
    EXPECT_EQ(ReadWholeFile(name),
              "[\\Software\\Velmoran Word Processor\\General]\r\n"
              "Units=-4\r\n"
              "Ruler=1\r\n"
              "Name=a=b  \r\n"
              "\r\n"
              "[\\Software\\Velmoran Word Processor\\Autocorrect\\]\r\n"
              "On=0");
}

TEST(IniFile, AWriterThatCannotSaveRaisesOnlyWhenAsked) {
    TestFolder dir;
    std::string name = dir.Path("missing folder\\Velmoran.ini");
    {
        // The folder does not exist and the store does not create it, so every attempt to save
        // fails.
        TIniFile ini(name, true);
        ini.OpenKey("General");
        ini.WriteInteger("x", 1);
        // Only an explicit Save reports the failure. The destructor has to swallow it, since an
        // exception leaving a destructor ends the program.
        EXPECT_THROW(ini.Save(), EAbort);
    }  // the destructor tries again, silently
    EXPECT_FALSE(FileExists(name));
}

TEST(IniFile, SectionsAndNamesAreFoundIgnoringCase) {
    TestFolder dir;
    std::string name = dir.Path("a.ini");
    // The lines end in CR LF, LF alone and CR alone, and each of these counts as a line end. The
    // names in "Other" are not in alphabetical order, so a lookup must not rely on the order in
    // the file.
    SaveStringToFile(name,
                     "[\\Software\\Velmoran Word Processor\\General]\r\n"
                     "x=1=2\n"
                     "Units=3\r"
                     "[\\SOFTWARE\\Velmoran Word Processor\\Other]\r\n"
                     "zeta=last\r\n"
                     "alpha=first\r\n"
                     "[\\Software\\Velmoran Word Processor\\general]\r\n"
                     "Merged=yes\r\n");
    auto ini = ReadIni(name);
    EXPECT_TRUE(ini->KeyExists("General"));
    EXPECT_TRUE(ini->KeyExists("OTHER"));
    EXPECT_FALSE(ini->KeyExists("Missing"));
    ini->OpenKey("general");
    // Only the first '=' separates name and value; later ones belong to the value.
    EXPECT_EQ(ini->ReadString("x", ""), "1=2");
    EXPECT_EQ(ini->ReadInteger("UNITS", 0, 10, 0), 3);
    EXPECT_EQ(ini->ReadString("Merged", ""), "yes");  // a section seen again is the same section
    // zeta exists, but in another section, so the default comes back.
    EXPECT_EQ(ini->ReadString("zeta", "def"), "def");
    ini->OpenKey("Other");
    EXPECT_EQ(ini->ReadString("Zeta", ""), "last");
    EXPECT_EQ(ini->ReadString("alpha", ""), "first");
    ini->OpenKey("Missing");
    EXPECT_EQ(ini->ReadString("alpha", "def"), "def");
}

TEST(IniFile, OddLinesAreIgnoredNotFatal) {
    TestFolder dir;
    std::string name = dir.Path("odd.ini");
    // The odd lines stand both before and inside the section that is read: the first group must
    // not stop the section from being found, the second must not end it.
    SaveStringToFile(name,
                     "before=section\r\n"
                     "[\r\n"
                     "]\r\n"
                     "=\r\n"
                     "==\r\n"
                     "[]\r\n"
                     "[x\r\n"
                     "[\\Software\\Velmoran Word Processor\\General]\r\n"
                     "[\r\n"
                     "]\r\n"
                     "ab\r\n"
                     "a=\r\n"
                     "===\r\n"
                     "no equals sign\r\n"
                     " k = v \r\n"
                     "empty=\r\n"
                     "[=bracket\r\n"
                     "\r\n"
                     "last=1");
    auto ini = ReadIni(name);
    ini->OpenKey("General");
    // Lines of two characters or fewer give nothing, so "a=" reads as absent while "empty=" holds
    // an empty string. "[=bracket" has no closing bracket and is split at its '=' like other
    // values. The final line counts although no line end follows it.
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"before", "def"},  // before the first section
        {"a", "def"},       // a line of two characters
        {"", "=="},         // "===": an empty name
        {" k ", " v "},     // no trimming on either side
        {"k", "def"},
        {"empty", ""},
        {"last", "1"},
        {"no equals sign", "def"},
        {"[", "bracket"},  // a value named "[", not a section header
        {"last", "1"},     // still in the same section after it
    };
    for (const Case& c : cases) EXPECT_EQ(ini->ReadString(c.name, "def"), c.expected) << "[" << c.name << "]";
}

TEST(IniFile, IntegersAreParsedStrictlyAndClampedUnlessEqualToTheDefault) {
    TestFolder dir;
    std::string name = dir.Path("int.ini");
    // One blank before the number is accepted, one after it is not. A plus sign and the
    // hexadecimal prefixes $ and 0x are understood. 99999999999 does not fit in 32 bits and counts
    // as malformed.
    SaveStringToFile(name,
                     "[\\Software\\Velmoran Word Processor\\General]\r\n"
                     "big=99\r\nneg=-3\r\nword=abc\r\nspaced= 7\r\ntrailing=7 \r\nplus=+4\r\nhex=$A\r\n"
                     "hex0x=0x9\r\nhuge=99999999999\r\nminus=-\r\nempty=\r\nat50=50\r\nbools=2\r\n");
    auto ini = ReadIni(name);
    ini->OpenKey("General");
    // Text that is not a number gives the default, while a number out of range gives the nearer
    // limit: 99 becomes 10 and -3 becomes 0. The comparison with the default comes before the
    // clamping, so a stored 50 comes back as 50 when the default is 50 and as 10 when it is 5.
    struct Case {
        const char* name;
        int32_t def, expected;
    } cases[] = {
        {"absent", 5, 5}, {"big", 5, 10},    {"neg", 5, 0},  {"word", 5, 5},  {"spaced", 5, 7}, {"trailing", 5, 5},
        {"plus", 5, 4},   {"hex", 5, 10},    {"hex0x", 5, 9}, {"huge", 5, 5}, {"minus", 5, 5},  {"empty", 5, 5},
        {"at50", 50, 50},  // equal to an out-of-range default: returned as it is
        {"at50", 5, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(ini->ReadInteger(c.name, 0, 10, c.def), c.expected) << c.name;
    EXPECT_FALSE(ini->ReadBool("bools", false));  // only "1" is true
    EXPECT_TRUE(ini->ReadBool("absent", true));
}

// Unlike TMemory::LoadFromFile, which raises EAbort for a missing file, the store opens without
// error and answers with defaults.
TEST(IniFile, AMissingFileGivesAnEmptyStore) {
    TestFolder dir;
    auto ini = ReadIni(dir.Path("none.ini"));
    EXPECT_FALSE(ini->KeyExists("General"));
    ini->OpenKey("General");
    EXPECT_EQ(ini->ReadInteger("x", 0, 10, 5), 5);
}

// A sparse file of 3 GB: far too large for settings, and above what 32-bit sizes can hold. Its first lines hold
// a key, which a store that had read them would show.
TEST(IniFile, AHugeFileGivesAnEmptyStoreAtOnce) {
    TestFolder dir;
    std::string name = dir.Path("huge.ini");
    SaveStringToFile(name, "[\\Software\\Velmoran Word Processor\\General]\r\nx=1\r\n");
    // OPEN_EXISTING keeps the two lines already written at the start of the file.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    // 3221225472 bytes, above the signed 32-bit maximum of 2147483647. The LL is needed because 3
    // << 30 would overflow an int.
    size.QuadPart = 3LL << 30;
    // SetEndOfFile sets the size at the current file position, so the pointer has to be moved
    // first.
    ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(h));
    // The handle was opened without sharing. Left open, it would keep the store from opening the
    // file, and the test would pass without having tried the size.
    CloseHandle(h);
    ASSERT_EQ(GetFileSizeByName(name), 3LL << 30);

    auto ini = ReadIni(name);
    EXPECT_FALSE(ini->KeyExists("General"));
}

TEST(IniFile, ManySectionsAndNamesLoadAndAreFound) {
    TestFolder dir;
    std::string name = dir.Path("many.ini");
    std::string text;
    // Each value is s * 10 + n, unique in the file, so a hit in the wrong section or on the wrong
    // name shows up as a wrong number: section 1234, name 9 gives 12349.
    for (int s = 0; s < 3000; ++s) {
        text += "[\\Software\\Velmoran Word Processor\\S" + std::to_string(s) + "]\r\n";
        for (int n = 0; n < 10; ++n) text += "N" + std::to_string(n) + "=" + std::to_string(s * 10 + n) + "\r\n";
    }
    SaveStringToFile(name, text);
    auto ini = ReadIni(name);
    for (int s : {0, 1234, 2999}) {
        // The sections and names were written in capitals and are looked up in lower case, so the
        // search in a large store must ignore case as well.
        ini->OpenKey("s" + std::to_string(s));
        // The limit of 1 << 30 is far above the largest value, 29999, so nothing is clamped, and
        // -1 can only mean that the name was not found.
        for (int n : {0, 9}) EXPECT_EQ(ini->ReadInteger("n" + std::to_string(n), 0, 1 << 30, -1), s * 10 + n);
    }
}
