// The PC installation's finish in scratch folders and a scratch registry key: the shortcuts go where the installer
// chose, the log gains each line once, the uninstall entry is written and the installed copy is started with the
// settings; and the dialog's picture stacks source, arrow and target.
#include "app/PcInstallFinish.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/InstallToForm.h"
#include "foundation/TestFolder.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "graphics/PictureResources.h"

namespace {

// FinishPcInstall takes all its folders, registry keys and outside actions from one
// TPcInstallPlaces, so the fixture can point each of them at scratch places and replace the launch
// with a recorder. The tests then compare the shortcuts, log, uninstall entry and command line it
// leaves behind. The last two tests need no fixture: they draw the install picture and the update
// logo into bitmaps and sample single pixels.
constexpr char kTestKey[] = "Software\\VelmoranTests\\PcInstallFinish";

// The launch and settings functions handed to the code keep their results in these file-level
// variables. SetUp resets them, so no launch counts towards a later test.
std::string gLaunched;
int gLaunches = 0;
void RecordLaunch(const std::string& commandLine) {
    gLaunched = commandLine;
    ++gLaunches;
}
std::string gSettingsFile;
// The returned path is what must appear after -sfn in the command line; an empty string instead
// means the settings could not be written.
std::string WriteSettings() {
    std::ofstream(gSettingsFile) << "[General]\r\n";
    return gSettingsFile;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Only a REG_SZ value that fits the buffer is returned. Anything else gives "(missing)", which a
// failed comparison shows apart from a value that is there but empty.
std::string ReadValue(const std::string& key, const char* name) {
    char value[512] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "(missing)";
    return value;
}

class PcInstallFinishTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The key is removed here as well as in TearDown, since a run that was broken off may have
        // left it. If there is none, the call fails harmlessly and its result is ignored.
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        for (const char* sub : {"app", "cprog", "uprog", "cdesk", "udesk"})
            CreateDirectoryA(folder_.Path(sub).c_str(), nullptr);
        // This path ends in a backslash and the others do not: the tests append file names
        // straight to it.
        places_.installFolder = folder_.Path("app\\");
        places_.programName = "vmq.exe";
        places_.commonPrograms = folder_.Path("cprog");
        places_.userPrograms = folder_.Path("uprog");
        places_.commonDesktop = folder_.Path("cdesk");
        places_.userDesktop = folder_.Path("udesk");
        places_.installChoiceKey = std::string(kTestKey) + "\\Install";
        places_.uninstallKey = std::string(kTestKey) + "\\Uninstall";
        // This puts the uninstall entry under HKEY_CURRENT_USER, the root ReadValue reads and
        // TearDown cleans.
        places_.uninstallUnderCurrentUser = true;
        places_.writeSettings = WriteSettings;
        places_.launch = RecordLaunch;
        gSettingsFile = folder_.Path("settings.ini");
        gLaunched.clear();
        gLaunches = 0;
        // A few bytes of text are enough for the program file, because RecordLaunch stands in for
        // starting it.
        std::ofstream(places_.installFolder + "vmq.exe") << "program";
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }
    // A failed ASSERT leaves only this helper, not the test that called it. Without a call no
    // choice is stored, which is a case of its own.
    void ChooseAllUsers(DWORD all) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, places_.installChoiceKey.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "INSTALLTOALL", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&all), sizeof all);
        RegCloseKey(key);
    }
    TestFolder folder_;
    TPcInstallPlaces places_;
};

}  // namespace

TEST_F(PcInstallFinishTest, ShortcutsLogUninstallEntryAndTheSettingsHandOver) {
    // A shortcut of an earlier installation for the user alone goes: this one is for all users.
    std::ofstream(folder_.Path("uprog\\Velmoran Word Processor.lnk")) << "old";
    // An earlier log, with a blank line the installer left.
    std::ofstream(places_.installFolder + "Install.log", std::ios::binary)
        << "File Copy: " << places_.installFolder << "License.txt\r\n\r\n";
    // No choice has been stored at this point, and that counts as all users: both shortcuts must
    // land in the common folders.
    const TPcInstallResult result = FinishPcInstall(places_);

    EXPECT_TRUE(Exists(folder_.Path("cprog\\Velmoran Word Processor.lnk")));
    EXPECT_TRUE(Exists(folder_.Path("cdesk\\Velmoran Word Processor.lnk")));
    EXPECT_FALSE(Exists(folder_.Path("uprog\\Velmoran Word Processor.lnk")));
    EXPECT_FALSE(Exists(folder_.Path("udesk\\Velmoran Word Processor.lnk")));
    // The order matters, as whole vectors are compared. The earlier line stays first, the blank
    // one is dropped, then come the Programs shortcut, the desktop shortcut and the two program
    // files.
    const std::vector<std::string> expected = {
        "File Copy: " + places_.installFolder + "License.txt",
        "File Copy: " + folder_.Path("cprog\\Velmoran Word Processor.lnk"),
        "File Copy: " + folder_.Path("cdesk\\Velmoran Word Processor.lnk"),
        "File Copy: " + places_.installFolder + "vmq.exe",
        "File Copy: " + places_.installFolder + "Hyphenation.dat",
    };
    EXPECT_EQ(result.log, expected);
    EXPECT_EQ(ReadValue(places_.uninstallKey, "DisplayName"), "Velmoran Word Processor");
    EXPECT_EQ(ReadValue(places_.uninstallKey, "UninstallString"), "\"" + places_.installFolder + "vmq.exe\" -ui");
    EXPECT_EQ(gLaunches, 1);
    // Both paths are quoted, so a folder name with spaces stays one argument.
    EXPECT_EQ(gLaunched, "\"" + places_.installFolder + "vmq.exe\" -lsi -sfn \"" + gSettingsFile + "\" -ssr -sd");

    // A second installation into the same folder repeats no line of the log.
    const TPcInstallResult again = FinishPcInstall(places_);
    EXPECT_EQ(again.log, expected);
    std::ifstream saved(places_.installFolder + "Install.log");
    int lines = 0;
    for (std::string line; std::getline(saved, line);) ++lines;
    // The file is counted too, not just the returned list: one earlier line and four new ones,
    // with neither the blank line nor repeats from the second run.
    EXPECT_EQ(lines, 5);
}

TEST_F(PcInstallFinishTest, TheInstallersChoiceAndMissingFoldersDecideWhereShortcutsGo) {
    struct TCase {
        const char* name;
        int choice;  // -1: no choice stored
        bool commonMissing, userMissing;
        const char* programs;  // the folder the Programs shortcut lands in
    } const cases[] = {
        {"no choice: all users", -1, false, false, "cprog"},
        {"the user alone", 0, false, false, "uprog"},
        {"all users, their folder missing", 1, true, false, "uprog"},
        {"the user, the folder missing", 0, false, true, "cprog"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the choice and shortcuts of the one before. A leftover choice
        // would decide the folder, and a leftover shortcut would satisfy or break the checks
        // below.
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        for (const char* sub : {"cprog", "uprog"}) DeleteFileA(folder_.Path(std::string(sub) + "\\" + kPcShortcutName).c_str());
        if (c.choice >= 0) ChooseAllUsers(static_cast<DWORD>(c.choice));
        TPcInstallPlaces places = places_;
        // An empty path stands for a missing folder. Only the copy is changed, so the next case
        // has both folders again. With choice 1 and no common folder, for example, the shortcut
        // goes to uprog.
        if (c.commonMissing) places.commonPrograms.clear();
        if (c.userMissing) places.userPrograms.clear();
        FinishPcInstall(places);
        // The folder not chosen is checked as well, since a shortcut in both would otherwise pass.
        const std::string other = std::string(c.programs) == "cprog" ? "uprog" : "cprog";
        EXPECT_TRUE(Exists(folder_.Path(std::string(c.programs) + "\\" + kPcShortcutName)));
        EXPECT_FALSE(Exists(folder_.Path(other + "\\" + kPcShortcutName)));
    }
}

// Settings that cannot be written start nothing: the installed copy would only report a missing file.
TEST_F(PcInstallFinishTest, NoSettingsFileStartsNothing) {
    places_.writeSettings = [] { return std::string(); };
    const TPcInstallResult result = FinishPcInstall(places_);
    EXPECT_EQ(gLaunches, 0);
    EXPECT_EQ(result.commandLine, "");
    // The log is still written: a failure to write the settings holds back the launch, not the
    // rest of the finish.
    EXPECT_TRUE(Exists(places_.installFolder + "Install.log"));
}

namespace {
// GetPixel returns CLR_INVALID for a point outside the bitmap, which equals none of the colours
// expected here.
COLORREF PixelAt(TBitmap& bitmap, int x, int y) {
    return GetPixel(bitmap.GetCanvas()->RequireHandle(), x, y);
}
}  // namespace

TEST(InstallPicture, SourceArrowAndTargetStackedOnWhite) {
    constexpr COLORREF kPcScreen = RGB(60, 120, 200), kDriveLabel = RGB(90, 160, 230);
    struct TCase {
        TInstallDirection direction;
        // The source is on top and the target below, so the two directions expect the same two
        // colours swapped.
        COLORREF top, bottom;
    } const cases[] = {{idToRemovableDrive, kPcScreen, kDriveLabel}, {idToPC, kDriveLabel, kPcScreen}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.direction);
        TBitmap bitmap;
        // A height of 270 gives three bands of 90 with their middles at y = 45, 135 and 225. The
        // samples are taken at 55, 135 and 215, all on the centre column x = 60.
        DrawInstallPicture(bitmap, 120, 270, c.direction);
        ASSERT_EQ(bitmap.GetWidth(), 120);
        ASSERT_EQ(bitmap.GetHeight(), 270);
        EXPECT_EQ(PixelAt(bitmap, 0, 0), RGB(255, 255, 255));
        EXPECT_EQ(PixelAt(bitmap, 119, 269), RGB(255, 255, 255));
        EXPECT_EQ(PixelAt(bitmap, 60, 45 + 10), c.top);        // the top third's middle, 10 pixels down
        EXPECT_EQ(PixelAt(bitmap, 60, 90 + 45), RGB(60, 170, 80));  // the arrow
        EXPECT_EQ(PixelAt(bitmap, 60, 180 + 45 - 10), c.bottom);
    }
}

// The update dialog's logo decodes from its resource: the blue ground, the page in the middle.
TEST(UpdateLogo, TheJpegResourceDecodes) {
    TJPEGImage logo;
    LoadJPEGResource("CHK4UPDATES", logo);
    ASSERT_EQ(logo.GetWidth(), 110);
    ASSERT_EQ(logo.GetHeight(), 240);
    TBitmap bitmap;
    // With 24 bits per pixel the decoded colours are kept as they are, not matched to a palette.
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(110, 240);
    bitmap.GetCanvas()->Draw(0, 0, &logo);
    // JPEG compression shifts colours slightly, so these pixels are held to bounds, where the
    // drawn picture above is compared exactly.
    const COLORREF ground = PixelAt(bitmap, 5, 5), page = PixelAt(bitmap, 55, 83);
    EXPECT_LT(GetRValue(ground), 60);
    EXPECT_GT(GetBValue(ground), 130);
    EXPECT_GT(GetRValue(page), 220);
    EXPECT_GT(GetGValue(page), 220);
}
