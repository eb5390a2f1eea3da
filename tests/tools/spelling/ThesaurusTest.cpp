// The thesaurus library: absent here (the not-installed path), and a stand-in entry point called as the library
// would be.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "foundation/Seam.h"
#include "tools/spelling/Thesaurus.h"

namespace {

std::string gAsked;
bool gCanReplace = false;

// Writes the replacement into the buffer; for "long" the whole buffer without a closing zero.
bool __stdcall StandIn(const char* word, char* replacement, bool canReplace, void*) {
    gAsked = word;
    gCanReplace = canReplace;
    if (std::strcmp(word, "long") == 0) {
        std::memset(replacement, 'y', 255);  // no zero of its own
        return true;
    }
    std::memset(replacement, 'x', 255);
    std::memcpy(replacement, "  glad ", 7);
    replacement[7] = '\0';
    return std::strcmp(word, "happy") == 0;
}

TThesaurusEntry FindStandIn() {
    return StandIn;
}

}  // namespace

TEST(Thesaurus, WithoutTheLibraryNothingIsInstalled) {
    LoadThesaurus();
    EXPECT_FALSE(ThesaurusInstalled());
    std::string replacement = "kept";
    EXPECT_FALSE(LookUpThesaurus("happy", true, nullptr, replacement));
    EXPECT_EQ(replacement, "kept");
}

// A library of the name in the current folder (a folder the user writes to) is never loaded.
TEST(Thesaurus, APlantedLibraryInTheCurrentFolderIsNotLoaded) {
    char temp[MAX_PATH] = {}, system[MAX_PATH] = {}, current[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    GetSystemDirectoryA(system, MAX_PATH);
    GetCurrentDirectoryA(MAX_PATH, current);
    const std::string folder = std::string(temp) + "ThesaurusPlant" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string planted = folder + "\\wweb32.dll";
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\version.dll").c_str(), planted.c_str(), FALSE));
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    HMODULE unsafe = LoadLibraryA("wweb32.dll");  // the plain search would take it
    const bool plainSearchFindsIt = unsafe != nullptr;
    if (unsafe) FreeLibrary(unsafe);
    LoadThesaurus();
    const bool loaded = ThesaurusLibraryLoaded();
    SetCurrentDirectoryA(current);
    DeleteFileA(planted.c_str());
    RemoveDirectoryA(folder.c_str());
    if (!plainSearchFindsIt) GTEST_SKIP() << "the plain search does not take the planted library here";
    EXPECT_FALSE(loaded);
}

TEST(Thesaurus, TheEntryIsCalledWithTheWordAndItsReplacementTrimmed) {
    TThesaurusTestHooks hooks;
    hooks.findEntry = FindStandIn;
    TSeamScope<TThesaurusTestHooks> scope(hooks);
    EXPECT_TRUE(ThesaurusInstalled());
    std::string replacement;
    ASSERT_TRUE(LookUpThesaurus("happy", true, nullptr, replacement));
    EXPECT_EQ(gAsked, "happy");
    EXPECT_TRUE(gCanReplace);
    EXPECT_EQ(replacement, "glad");
    EXPECT_FALSE(LookUpThesaurus("sad", false, nullptr, replacement));  // the user cancelled
    EXPECT_FALSE(gCanReplace);
    ASSERT_TRUE(LookUpThesaurus("long", true, nullptr, replacement));
    EXPECT_EQ(replacement, std::string(255, 'y'));
}
