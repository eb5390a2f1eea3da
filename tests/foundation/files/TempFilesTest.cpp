// The temporary folder, unique temporary names, the clean-up at exit and new GUIDs.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

namespace {

// The counter in a name "<folder>~Vrq<n><ext>".
int CounterOf(const std::string& path, const std::string& prefix) {
    std::string name = ExtractFileName(path);
    // The conversion stops at the first character that is not a digit, so "~Vrq12.tmp" with the
    // prefix "~Vrq" gives 12. Without a digit after the prefix stoi throws.
    return std::stoi(name.substr(prefix.size()));
}

// Temporary entries a test makes; all removed at the end.
class TempEntries {
public:
    // The list does not say which paths are files and which are folders, so both deletions are
    // tried on each. This also runs when a failed ASSERT leaves the test early.
    ~TempEntries() {
        for (const std::string& p : paths_) {
            DeleteFileA(p.c_str());
            DeleteFolderTree(p);
        }
    }
    // The reference points into the vector and may dangle after the next entry is added, so a
    // caller that needs the path for longer keeps a copy.
    const std::string& File(const std::string& name, const std::string& content = "x") {
        paths_.push_back(GetTempFolder() + name);
        SaveStringToFile(paths_.back(), content);
        return paths_.back();
    }
    const std::string& Folder(const std::string& name) {
        paths_.push_back(GetTempFolder() + name);
        CreateDirectoryA(paths_.back().c_str(), nullptr);
        return paths_.back();
    }
    // For entries the tested code created itself, which still have to be removed at the end.
    void Remember(const std::string& path) { paths_.push_back(path); }

private:
    std::vector<std::string> paths_;
};

}  // namespace

TEST(TempFiles, TheTemporaryFolderExistsAndStaysTheSame) {
    std::string folder = GetTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_EQ(GetTempFolder(), folder);
}

TEST(TempFiles, UniqueNamesNeverRepeatEvenWhenNothingIsCreated) {
    std::string a = GetTempFileNameOfType(tftTemporary);
    std::string b = GetTempFileNameOfType(tftTemporary);
    EXPECT_NE(a, b);
    for (const std::string& s : {a, b}) {
        EXPECT_TRUE(s.starts_with(GetTempFolder() + "~Vrq")) << s;
        EXPECT_TRUE(s.ends_with(".tmp")) << s;
    }
    // The first name was never used for a file, yet the counter moved on, so uniqueness does not
    // rest on what is on disk.
    EXPECT_GT(CounterOf(b, "~Vrq"), CounterOf(a, "~Vrq"));
    EXPECT_TRUE(GetTempFileNameOfType(tftSafeCopy).ends_with(".vqd"));
    EXPECT_TRUE(GetTempFileNameOfType(tftRtf).ends_with(".rtf"));
    EXPECT_TRUE(GetTempFileNameOfType(tftBitmap).ends_with(".bmp"));
    std::string plain = GetUniqueTempName(".rtf");
    EXPECT_TRUE(plain.starts_with(GetTempFolder() + "Vrq")) << plain;
    EXPECT_GT(CounterOf(plain, "Vrq"), CounterOf(b, "~Vrq"));  // one counter for both
}

TEST(TempFiles, ExistingFilesAndFoldersAreSkipped) {
    TempEntries made;
    // One name is taken just to learn the counter. If it was 41, a file blocks 42 and a folder
    // blocks 43, so the next answer has to be 44. This needs no other caller to take a name in
    // between.
    int next = CounterOf(GetUniqueTempFileName(".x"), "~Vrq") + 1;
    made.File("~Vrq" + std::to_string(next) + ".x");
    made.Folder("~Vrq" + std::to_string(next + 1) + ".x");
    std::string name = GetUniqueTempFileName(".x");
    EXPECT_EQ(CounterOf(name, "~Vrq"), next + 2) << name;
    // A name is only handed out; creating the file is left to the caller.
    EXPECT_FALSE(PathExists(name));
}

TEST(TempFiles, CreateTempSubfolder) {
    TempEntries made;
    std::string a = CreateTempSubfolder();
    made.Remember(a);
    std::string b = CreateTempSubfolder();
    made.Remember(b);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with(GetTempFolder() + "~Vrq"));
    EXPECT_EQ(a.back(), '\\');
    EXPECT_TRUE(FolderExists(a));
    EXPECT_TRUE(FolderExists(b));
}

TEST(TempFiles, CanUseTempFileName) {
    TempEntries made;
    made.File("Vrq-existing.txt");
    // A name already in use counts as usable; what matters is whether the file can be written
    // there.
    EXPECT_TRUE(CanUseTempFileName("Vrq-existing.txt"));
    EXPECT_TRUE(CanUseTempFileName("Vrq-new-name.txt"));
    EXPECT_FALSE(PathExists(GetTempFolder() + "Vrq-new-name.txt"));  // tried, then removed
    EXPECT_FALSE(CanUseTempFileName("no such folder\\x.txt"));
    // Windows does not allow a vertical bar in a file name.
    EXPECT_FALSE(CanUseTempFileName("bad|name.txt"));
}

TEST(TempFiles, CleanTempFolderRemovesOnlyOurEntries) {
    TempEntries made;
    const std::string file = made.File("~VrqClean1.tmp");
    const std::string folder = made.Folder("~VrqCleanDir");
    // Content two levels deep, so removing the folder takes a deletion of the whole tree.
    CreateDirectoryA((folder + "\\inner").c_str(), nullptr);
    SaveStringToFile(folder + "\\inner\\deep.txt", "x");
    // Two near misses that have to survive: one lacks the tilde, the other has "~Vrq" but not at
    // the start.
    const std::string kept1 = made.File("VrqCleanKept.tmp");
    const std::string kept2 = made.File("x~VrqCleanKept.tmp");
    // The exception to the prefix rule: this file goes although its name does not begin with
    // "~Vrq".
    const std::string setup = made.File("Velmoran Word Processor Setup.exe");
    CleanTempFolder();
    EXPECT_FALSE(PathExists(file));
    EXPECT_FALSE(PathExists(folder));
    EXPECT_FALSE(PathExists(setup));
    EXPECT_TRUE(PathExists(kept1));
    EXPECT_TRUE(PathExists(kept2));
}

TEST(TempFiles, NewGuidString) {
    std::string a = NewGuidString();
    std::string b = NewGuidString();
    EXPECT_NE(a, b);
    // 32 hexadecimal digits and four dashes, without braces around them.
    ASSERT_EQ(a.size(), 36u) << a;
    for (size_t i = 0; i < a.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(a[i], '-') << a;
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(a[i]))) << a;
    }
}
