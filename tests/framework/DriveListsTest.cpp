// The drive box and folder list: drives of a fake system (A:, B: and CD-ROM drives never listed,
// network drives by their remote names, unlabelled drives as "x: "), one run on Wine's own drives,
// folders cut back to their deepest existing ancestor, a path with nothing left that keeps the current
// folder, and the Program Files drive leading to the program's folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <map>
#include <string>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/controls/DriveLists.h"

namespace {

struct TFakeDrive {
    uint32_t type;
    bool removable;
    std::string label;
    std::string remote;
};
// The queries below are installed as plain function addresses and carry no object with them, so
// the drives they describe have to live in a global. A test may change this map between two
// BuildList calls.
std::map<char, TFakeDrive> gDrives;

// One bit per letter with A as bit 0, the form GetLogicalDrives uses: C and E alone give 4 + 16 =
// 20.
uint32_t FakeLogical() {
    uint32_t set = 0;
    for (const auto& [letter, drive] : gDrives) set |= 1u << (letter - 'A');
    return set;
}
// Letters are the upper-case keys of gDrives. Asking for a letter that has no entry would add a
// blank one, and FakeLogical would report that drive from then on.
uint32_t FakeType(char letter) {
    return gDrives[letter].type;
}
bool FakeRemovable(char letter) {
    return gDrives[letter].removable;
}
// Succeeds even when the label is empty, so E: and F: stand for drives that answer the query but
// have no name.
bool FakeLabel(char letter, std::string& label) {
    label = gDrives[letter].label;
    return true;
}
// Fails for an empty name, so of the drives set up below F: alone has a remote name.
bool FakeRemote(char letter, std::string& name) {
    name = gDrives[letter].remote;
    return !name.empty();
}

class DriveListsTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
        form->Show();
        root = std::filesystem::temp_directory_path() / "velmoran-folders";
        std::filesystem::create_directories(root / "Alpha" / "Inner");
        std::filesystem::create_directories(root / "beta");
    }
    // The saved hooks go back before the form is freed, so no fake answers outlast the test. The
    // folder removal takes an error code and therefore does not throw, and the last call handles
    // messages still queued after the form is gone.
    void TearDown() override {
        Install<TDriveQueryTestHooks>(saved);
        form.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        app->ProcessMessages();
    }
    // G: is of the fixed type yet flagged removable, which lets a test tell whether the type or
    // the flag decides. Call this once in a test: a second call would store the fakes in saved,
    // and TearDown would then put those back.
    void UseFakeDrives() {
        gDrives = {{'A', {DRIVE_REMOVABLE, true, "", ""}},
                   {'B', {DRIVE_REMOVABLE, true, "", ""}},
                   {'C', {DRIVE_FIXED, false, "System", ""}},
                   {'D', {DRIVE_CDROM, false, "Disc", ""}},
                   {'E', {DRIVE_REMOVABLE, true, "", ""}},
                   {'F', {DRIVE_REMOTE, false, "", "\\\\Server\\Share"}},
                   {'G', {DRIVE_FIXED, true, "USB Stick", ""}}};
        saved = Install<TDriveQueryTestHooks>({&FakeLogical, &FakeType, &FakeRemovable, &FakeLabel, &FakeRemote});
    }
    std::vector<std::string> Items(TDriveComboBox& box) {
        std::vector<std::string> items;
        for (int i = 0; i < box.Items().Count(); ++i) items.push_back(box.Items().Get(i));
        return items;
    }
    // Owns the controls the tests make with a bare new, since the form is passed to them as owner.
    std::unique_ptr<TForm> form;
    std::filesystem::path root;
    // Starts as the hooks already in force, so TearDown can install it even in a test that never
    // used the fake drives.
    TDriveQueryTestHooks saved = Answers<TDriveQueryTestHooks>();
};

}  // namespace

TEST_F(DriveListsTest, DrivesOfEachKindWithTheirDescriptions) {
    UseFakeDrives();
    auto* box = new TDriveComboBox(form.get());
    box->SetParent(form.get());
    box->BuildList();
    // A: and B: are left out by letter and D: by type. Labels and remote names come out in lower
    // case, and F: shows its remote name without brackets.
    EXPECT_EQ(Items(*box),
              (std::vector<std::string>{"C: [system]", "E: ", "F: \\\\server\\share", "G: [usb stick]"}));
    // These numbers are the box's own: the Windows constants run the other way, with
    // DRIVE_REMOVABLE as 2 and DRIVE_FIXED as 3.
    EXPECT_EQ(box->Items().GetObject(0), reinterpret_cast<void*>(2));  // fixed
    EXPECT_EQ(box->Items().GetObject(1), reinterpret_cast<void*>(3));  // removable
    // Network drives count as fixed here, while the removable flag of G: outweighs its fixed type
    // and drops it.
    box->SetKind(dkFixed);
    box->BuildList();
    EXPECT_EQ(Items(*box), (std::vector<std::string>{"C: [system]", "F: \\\\server\\share"}));
    box->SetKind(dkRemovable);
    // E: and G: are the two drives that could match; A: and B: remain in the map and are
    // removable, but still must not appear.
    gDrives.erase('E');
    gDrives.erase('G');
    box->BuildList();
    EXPECT_TRUE(Items(*box).empty());
}

TEST_F(DriveListsTest, WinesOwnDrivesListNoFloppiesAndStartWithTheirLetter) {
    auto* box = new TDriveComboBox(form.get());
    box->SetParent(form.get());
    app->ProcessMessages();
    const std::vector<std::string> items = Items(*box);
    ASSERT_FALSE(items.empty());
    bool sawC = false;
    for (const std::string& item : items) {
        // The shortest legal item is a letter, a colon and a space, so this check comes before the
        // characters are picked apart.
        ASSERT_GE(item.size(), 3u) << item;
        EXPECT_TRUE(item[0] >= 'C' && item[0] <= 'Z') << item;
        EXPECT_EQ(item.substr(1, 2), ": ") << item;
        // GetDriveTypeA wants a root path with its trailing backslash, so "C:" is passed as "C:\".
        EXPECT_NE(GetDriveTypeA((item.substr(0, 2) + "\\").c_str()), static_cast<UINT>(DRIVE_CDROM)) << item;
        sawC = sawC || item[0] == 'C';
    }
    EXPECT_TRUE(sawC);
    box->SetDrive('c');
    EXPECT_EQ(box->GetSelectedText().substr(0, 2), "C:");
}

TEST_F(DriveListsTest, AMissingFolderIsCutBackToItsDeepestExistingAncestor) {
    auto* list = new TDirectoryListBox(form.get());
    list->SetParent(form.get());
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    // Two levels are missing, Deeper and Missing, yet the cut back to Alpha must be reported as
    // one change.
    list->SetDirectory((root / "Alpha" / "Missing" / "Deeper").string());
    EXPECT_EQ(list->Directory(), (root / "Alpha").string());
    EXPECT_EQ(changes, 1);
    // The path from the root down, then the sub-folder; the current folder is selected.
    const int depth = list->ItemCount() - 1;
    EXPECT_EQ(list->ItemText(depth - 1), (root / "Alpha").string());
    // The number kept with an item tells the open current folder (1) from a sub-folder (0).
    EXPECT_EQ(list->ItemObject(depth - 1), 1);
    EXPECT_EQ(list->ItemText(depth), (root / "Alpha" / "Inner").string());
    EXPECT_EQ(list->ItemObject(depth), 0);
    EXPECT_EQ(list->GetItemIndex(), depth - 1);
    // Items keep full paths but show less: the root shows its two characters such as "C:", a
    // folder its last part.
    EXPECT_EQ(list->DisplayText(0), list->Directory().substr(0, 2));
    EXPECT_EQ(list->DisplayText(depth), "Inner");
}

TEST_F(DriveListsTest, APathWithNothingLeftToCutKeepsTheCurrentFolder) {
    auto* list = new TDirectoryListBox(form.get());
    list->SetParent(form.get());
    list->SetDirectory(root.string());
    // The handler is attached after the first SetDirectory, so the count covers the bad paths
    // alone.
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    // In turn: a relative path with a separator, a bare name, two backslashes, and a colon that is
    // not the second character.
    for (const char* path : {"no-root\\missing", "missing", "\\\\", "Q\\:x"}) {
        list->SetDirectory(path);
        EXPECT_EQ(list->Directory(), root.string()) << path;
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(DriveListsTest, ALinkedDriveBoxFollowsTheFolderAndLeadsItToProgramFiles) {
    char programFiles[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, programFiles)));
    const std::filesystem::path own = std::filesystem::path(programFiles) / "Velmoran";
    std::filesystem::create_directories(own);
    auto* box = new TDriveComboBox(form.get());
    auto* list = new TDirectoryListBox(form.get());
    box->SetParent(form.get());
    list->SetParent(form.get());
    // The link works both ways: the list's folder sets the box's drive, and choosing a drive in
    // the box moves the list.
    box->SetDirList(list);
    app->ProcessMessages();
    // Another drive first (Wine's Z: is the file system's root).
    list->SetDirectory("Z:\\");
    EXPECT_EQ(box->Drive(), 'z');
    // On this drive the list opens the program's own folder, not the root as it does for E: in the
    // next test.
    box->SetDrive(programFiles[0]);
    EXPECT_EQ(list->Directory(), own.string());
    std::error_code ignored;
    // TearDown clears the temporary root alone, so this folder is removed here. The call deletes
    // an empty directory and leaves one that has contents.
    std::filesystem::remove(own, ignored);
}

TEST_F(DriveListsTest, TheUsersChoicesMoveTheDriveAndTheFolder) {
    UseFakeDrives();
    auto* box = new TDriveComboBox(form.get());
    auto* list = new TDirectoryListBox(form.get());
    box->SetParent(form.get());
    list->SetParent(form.get());
    list->SetBounds(10, 40, 300, 200);
    box->SetDirList(list);
    list->SetDirectory((root / "Alpha").string());
    app->ProcessMessages();
    // The window holds the same items the list keeps, with their glyphs.
    ASSERT_EQ(list->Items().Count(), list->ItemCount());
    for (int i = 0; i < list->ItemCount(); ++i) {
        EXPECT_EQ(list->Items().Get(i), list->ItemText(i));
        EXPECT_EQ(list->Items().GetObject(i), reinterpret_cast<void*>(list->ItemObject(i)));
    }
    // A click on the sub-folder opens it.
    const int inner = list->ItemCount() - 1;
    ASSERT_EQ(list->ItemText(inner), (root / "Alpha" / "Inner").string());
    const TRect r = list->ItemRect(inner);
    // The middle of the item in client coordinates, packed the way mouse messages carry them, x in
    // the low word and y in the high word.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list->Handle(), WM_LBUTTONUP, 0, at);
    app->ProcessMessages();
    EXPECT_EQ(list->Directory(), (root / "Alpha" / "Inner").string());
    // Inner has no sub-folders, so once opened it is both the last item and the selected one.
    EXPECT_EQ(list->GetItemIndex(), list->ItemCount() - 1);
    // Made again, the list shows the same folder.
    list->RecreateWnd();
    app->ProcessMessages();
    EXPECT_EQ(list->Items().Count(), list->ItemCount());
    EXPECT_EQ(list->GetItemIndex(), list->ItemCount() - 1);
    // The next drive chosen with the keyboard takes the linked list to its root.
    box->SetDrive('c');
    // Down must start from C:, the first item. The next one is E:, because D: is a CD-ROM drive
    // and not in the list.
    ASSERT_EQ(box->GetSelectedText(), "C: [system]");
    box->SetFocus();
    PostMessageA(box->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    app->ProcessMessages();
    EXPECT_EQ(box->GetSelectedText(), "E: ");
    EXPECT_EQ(box->Drive(), 'e');
    EXPECT_EQ(list->Directory(), "E:\\");
}
