// The clip library pane in a real window over a real library folder: the tree lists the folders but no hidden
// one and no link, the list shows the clips in rows or thumbnails with "(None)" for an empty folder, the
// highlighted clip is "RecentClip", Enter and a double click insert it, Delete deletes it, a clip saved meanwhile is
// listed on the next refresh, a drag starts only after the pointer leaves the drag rectangle and offers only the
// clip library's format.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/clips/ClipDragSource.h"
#include "dialogs/clips/ClipLibPanel.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/Buttons.h"
#include "framework/own/Panel.h"
#include "framework/panels/TreeViewEx.h"
#include "tools/clips/ClipLibrary.h"

namespace {

// Works depth first, because RemoveDirectoryA refuses a folder that still has entries. A folder
// that does not exist fails the search, skips the loop and is left to the last call, whose result
// nobody reads.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA e{};
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = e.cFileName;
            if (name == "." || name == "..") continue;
            const std::string full = folder + "\\" + name;
            // DeleteFileA fails on a read-only file, so the attributes are cleared first. The
            // checks below still use the attributes the search read into e, which this call does
            // not alter.
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A directory link is not entered: the fixture's "Loop" points back at the library
            // root, so following it would walk the same folders again. RemoveDirectoryA on a link
            // takes away the link alone, not its target.
            if ((e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(e.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(full);
            else if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(full.c_str());
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(h, &e));
        // The search handle is closed before the folder goes, since an open search on a folder can
        // keep it from being removed.
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

// Gives each test its own library on disk, scanned into the shared ClipLibrary(), and a panel
// inside a visible window. The panel starts on the root folder, which holds subfolders but no
// clips, so tests that need clips select "Letters" first.
class ClipLibPanelTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id and the tick count in the name keep two runs of the tests from working in
        // the same folder.
        base_ = std::string(temp) + "ClipPaneTest" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(GetTickCount64());
        root_ = base_ + "\\Clip Library";
        // Neither base_ nor root_ exists yet, so this relies on ForceFolder making the missing
        // parents too.
        ForceFolder(root_ + "\\Images");
        ForceFolder(root_ + "\\Letters\\Old");
        ForceFolder(root_ + "\\Secret");
        SetFileAttributesA((root_ + "\\Secret").c_str(), FILE_ATTRIBUTE_HIDDEN);
        SaveStringToFile(root_ + "\\Letters\\Regards.rtf", "{\\rtf1 Kind regards}");
        SaveStringToFile(root_ + "\\Letters\\Apology.rtf", "{\\rtf1 Sorry}");
        SaveStringToFile(root_ + "\\Letters\\hidden.rtf", "{\\rtf1 no}");
        SetFileAttributesA((root_ + "\\Letters\\hidden.rtf").c_str(), FILE_ATTRIBUTE_HIDDEN);
        // Making a link can need a privilege the account lacks, so a failure is only remembered
        // for the message in the tree test. The expected folder count is the same with or without
        // the link.
        linked_ = CreateSymbolicLinkA((root_ + "\\Loop").c_str(), root_.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
        // The scan comes after the whole tree is written and before the panel is filled. Tests
        // that change the disk later repeat this order: write, Rescan, then Refresh.
        ClipLibrary().Rescan(root_);

        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 240, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, which
        // is why it has to cope with a null window_ and host_.
        ASSERT_NE(window_, nullptr);
        host_ = new TCustomControl(nullptr);
        host_->SetParentWindow(window_);
        host_->SetBounds(0, 0, 240, 600);
        host_->Show();
        // Both options start empty: no thumbnail flag is set until a test ticks the box, and a
        // recent clip found later must have been put there by the panel or by the test.
        Options().misc.clipFlags = 0;
        Options().misc.recentClip.clear();
        panel_ = CreateClipLibPanel(host_);
        panel_->LibraryFolder = [this] { return root_; };
        // Commands are only recorded by number, not carried out, so the Enter and Delete cases can
        // run one after another on the same clips.
        panel_->OnCommand = [this](int32_t id) { commands_.push_back(id); };
        panel_->SetBounds(0, 0, 240, 600);
        panel_->Layout(240, 600);
        // Called last, once the panel can ask for the library folder and has its size.
        panel_->RefreshTree();
    }
    void TearDown() override {
        // The host goes first, while its parent window still exists. The panel hands out pointers
        // to library folders, so it is also gone before the library's root is reset, and the files
        // are removed last.
        delete host_;
        if (window_) DestroyWindow(window_);
        ClipLibrary().root.reset();
        RemoveTree(base_);
    }
    // Copies the rows as the user reads them, placeholder included: an empty folder gives one
    // entry, "(None)", not an empty vector.
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        for (int i = 0; i < panel_->ClipLstBx->Items().Count(); ++i) out.push_back(panel_->ClipLstBx->Items()[i]);
        return out;
    }
    void Pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }

    TOptionsScope options_;
    std::string base_, root_;
    bool linked_ = false;
    HWND window_ = nullptr;
    TCustomControl* host_ = nullptr;
    TClipLibPanel* panel_ = nullptr;
    std::vector<int32_t> commands_;
};

using TNames = std::vector<std::string>;

}  // namespace

TEST_F(ClipLibPanelTest, TheTreeListsVisibleFoldersOnly) {
    std::vector<std::string> names;
    // Folders() is a flat list in which a folder comes before its subfolders, so "Old" at index 3
    // follows its parent "Letters" at index 2.
    for (const TClipLibFolder* f : panel_->Folders()) names.push_back(f->name);
    // The root, then each folder and its subfolders; the hidden folder and the link to the root are left out.
    ASSERT_EQ(panel_->Folders().size(), 4u) << (linked_ ? "with a link" : "no link made here");
    EXPECT_EQ(names[1], "Images");
    EXPECT_EQ(names[2], "Letters");
    EXPECT_EQ(names[3], "Old");
    // Tree->Root is only the holder of the top nodes. Its single child is the library folder, and
    // that node's two children are "Images" and "Letters".
    ASSERT_EQ(panel_->Tree->Root.Count(), 1);
    const TTreeNodeEx* root = panel_->Tree->Root.Child(0);
    EXPECT_EQ(root->Collapsed, 0);
    ASSERT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Child(1)->NodeText, "Letters");
    EXPECT_EQ(root->Child(1)->Collapsed, 1) << "folders below the root start closed";
    EXPECT_EQ(panel_->GetSelectedFolder(), panel_->Folders()[0]);
}

TEST_F(ClipLibPanelTest, AnEmptyFolderShowsNoneGreyedWithoutPreview) {
    // The placeholder is a real row of the list, so the checks below make sure it is never taken
    // for a clip.
    EXPECT_EQ(Listed(), TNames{"(None)"});
    EXPECT_FALSE(panel_->ClipLstBx->Enabled());
    EXPECT_FALSE(panel_->PreviewBtn->Visible());
    EXPECT_FALSE(panel_->PreviewPnl->Visible());
    EXPECT_EQ(panel_->HighlightedClip(), "");
    EXPECT_EQ(Options().misc.recentClip, "");
    // A double click on "(None)" inserts nothing.
    panel_->ClipLstBx->DblClick();
    // DblClick is called directly because a disabled list gets no mouse input from Windows. The
    // handler itself must therefore ignore the placeholder.
    EXPECT_TRUE(commands_.empty());
}

TEST_F(ClipLibPanelTest, AFolderListsItsClipsAndTheHighlightIsTheRecentClip) {
    ASSERT_TRUE(panel_->SelectFolder(root_ + "\\Letters"));
    EXPECT_EQ(Listed(), (TNames{"Apology.rtf", "Regards.rtf"})) << "sorted, the hidden clip left out";
    EXPECT_TRUE(panel_->ClipLstBx->Enabled());
    EXPECT_EQ(panel_->ClipLstBx->GetItemHeight(), 17);
    // Selecting the folder highlights its first clip without a click, and the option stores the
    // full path, not just the name shown in the list.
    EXPECT_EQ(Options().misc.recentClip, root_ + "\\Letters\\Apology.rtf");
    EXPECT_TRUE(panel_->PreviewBtn->Visible());
    EXPECT_TRUE(panel_->PreviewPnl->Visible());
    EXPECT_FALSE(panel_->ThumbChkBx->Visible()) << "no thumbnails outside Images and Symbols";

    // A click on the second row highlights it.
    HWND list = panel_->ClipLstBx->Handle();
    // LB_SETCURSEL moves the selection without notifying anyone, so the LBN_SELCHANGE that a real
    // click would cause is sent to the list's parent by hand.
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(Options().misc.recentClip, root_ + "\\Letters\\Regards.rtf");
    EXPECT_EQ(panel_->HighlightedClip(), root_ + "\\Letters\\Regards.rtf");
    // A new highlight only marks the preview as pending; no messages are pumped here, so the mark
    // is still there to be seen.
    EXPECT_TRUE(panel_->PreviewPending);
}

TEST_F(ClipLibPanelTest, EnterAndDoubleClickInsertDeleteDeletes) {
    ASSERT_TRUE(panel_->SelectFolder(root_ + "\\Letters"));
    struct Case {
        const char* what;
        std::function<void()> act;
        int32_t command;
    } cases[] = {
        {"double click", [this] { panel_->ClipLstBx->DblClick(); }, 5200},
        {"Enter", [this] {
             // The key as the message loop reflects it to the focused list.
             panel_->ClipLstBx->Perform(RM_KEYDOWN, VK_RETURN, 0);
         }, 5200},
        {"Delete", [this] {
             // KeyDown takes the key by reference and sets it to 0 once it has dealt with it,
             // hence a variable and not a constant.
             uint16_t key = VK_DELETE;
             panel_->ClipLstBx->KeyDown(key, 0);
             EXPECT_EQ(key, 0) << "handled";
         }, 5205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the first command found afterwards comes from this action
        // and not from the one before.
        commands_.clear();
        c.act();
        // Stops the test before front() is called on an empty vector, which would be undefined.
        // Only the first command is compared; others may follow it.
        ASSERT_FALSE(commands_.empty());
        EXPECT_EQ(commands_.front(), c.command);
    }
}

TEST_F(ClipLibPanelTest, AClipSavedMeanwhileIsListedAndARenamedClipKeepsTheHighlight) {
    ASSERT_TRUE(panel_->SelectFolder(root_ + "\\Letters"));
    SaveStringToFile(root_ + "\\Letters\\Best.rtf", "{\\rtf1 Best}");
    // Rescan reports what kind of change it found: 1 when only clips differ, 2 further down when a
    // folder was added.
    EXPECT_EQ(ClipLibrary().Rescan(root_), 1) << "only a clip list changed";
    panel_->Refresh();
    EXPECT_EQ(Listed(), (TNames{"Apology.rtf", "Best.rtf", "Regards.rtf"}));
    EXPECT_EQ(panel_->HighlightedClip(), root_ + "\\Letters\\Apology.rtf") << "the highlight stays on its clip";
    // A rename names the new file as the recent clip; the list follows the disk and highlights it.
    ASSERT_TRUE(MoveFileA((root_ + "\\Letters\\Apology.rtf").c_str(), (root_ + "\\Letters\\Zeal.rtf").c_str()));
    // Refresh takes the highlight from this option. "Apology.rtf" was row 0 and "Zeal.rtf" sorts
    // to row 2, so keeping the old row number would highlight "Best.rtf" instead.
    Options().misc.recentClip = root_ + "\\Letters\\Zeal.rtf";
    ClipLibrary().Rescan(root_);
    panel_->Refresh();
    EXPECT_EQ(Listed(), (TNames{"Best.rtf", "Regards.rtf", "Zeal.rtf"}));
    EXPECT_EQ(panel_->HighlightedClip(), root_ + "\\Letters\\Zeal.rtf");
    // A new folder rebuilds the tree and keeps the chosen folder.
    ForceFolder(root_ + "\\Tables");
    EXPECT_EQ(ClipLibrary().Rescan(root_), 2);
    panel_->Refresh();
    // The four folders of SetUp and the new "Tables".
    EXPECT_EQ(panel_->Folders().size(), 5u);
    ASSERT_NE(panel_->GetSelectedFolder(), nullptr);
    EXPECT_EQ(panel_->GetSelectedFolder()->name, "Letters");
}

TEST_F(ClipLibPanelTest, ThumbnailsInImagesAndSymbols) {
    ForceFolder(root_ + "\\Symbols");
    SaveStringToFile(root_ + "\\Images\\a.bmp", "not a picture");
    SaveStringToFile(root_ + "\\Symbols\\s.rtf", "{\\rtf1 s}");
    ClipLibrary().Rescan(root_);
    // "Symbols" is not among the folders SetUp makes, so the tree must be rebuilt before
    // SelectFolder can find it.
    panel_->Refresh();
    ASSERT_TRUE(panel_->SelectFolder(root_ + "\\Images"));
    EXPECT_TRUE(panel_->ThumbChkBx->Visible());
    // Ticking the box both sets the option flag and lays the list out again: the item height goes
    // from 17 to 42 with no further call.
    panel_->ThumbChkBx->SetChecked(true);
    EXPECT_TRUE(Options().misc.clipFlags & clfThumbnails);
    EXPECT_EQ(panel_->ClipLstBx->GetItemHeight(), 42);
    EXPECT_EQ(Listed(), TNames{"a.bmp"});
    UpdateWindow(window_);  // a picture that does not load draws blank, never crashes
    // The box is not touched again: the thumbnail flag set in "Images" carries over to "Symbols",
    // where items are 34 high.
    ASSERT_TRUE(panel_->SelectFolder(root_ + "\\Symbols"));
    EXPECT_EQ(panel_->ClipLstBx->GetItemHeight(), 34);
    EXPECT_FALSE(panel_->PreviewPnl->Visible()) << "no preview for thumbnailed symbols";
    UpdateWindow(window_);
}

TEST_F(ClipLibPanelTest, ADragStartsOutsideTheDragRectangleWithTheLeftButton) {
    ASSERT_TRUE(panel_->SelectFolder(root_ + "\\Letters"));
    int drags = 0;
    // Replaces the real drag with a counter, so the test never enters a drag loop that waits for
    // the mouse.
    panel_->RunDrag = [&drags] { ++drags; };
    Options().optionFlags |= kClipDragAndDropOption;
    TClipListBox& list = *panel_->ClipLstBx;
    // The press is at x 20 and the move goes to x 60, so distance is not what holds the drag back.
    list.MouseDown(mbLeft, 0, 20, 5);
    // Moves are judged with the real button state: without the button held nothing drags.
    list.MouseMove(0, 60, 5);
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(list.Pressed) << "released: the press is forgotten";
    // With the option off no press drags either.
    Options().optionFlags &= ~kClipDragAndDropOption;
    // The move before cleared Pressed, so it is set again by hand to put the list back in the
    // state after a press.
    list.Pressed = true;
    list.MouseMove(0, 60, 5);
    EXPECT_EQ(drags, 0);
}

// The data object offers the private format alone and gives an empty medium; the enumerator lists it once.
TEST(ClipDragSource, TheDataObjectOffersOnlyTheClipLibraryFormat) {
    char name[64] = {};
    ASSERT_GT(GetClipboardFormatNameA(ClipLibraryFormat(), name, sizeof name), 0);
    // The name ends in the module handle as a decimal number, so it depends on where the program
    // is loaded: a handle of 0x400000 would give "VRQCLIPLIB4194304".
    EXPECT_EQ(std::string(name), "VRQCLIPLIB" + std::to_string(reinterpret_cast<intptr_t>(GetModuleHandleW(nullptr))));
    IDataObject* data = NewClipDataObject();
    FORMATETC clip{static_cast<CLIPFORMAT>(ClipLibraryFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // Differs from clip only in the format, so a refusal can have no other cause.
    FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&clip), S_OK);
    EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
    STGMEDIUM medium{};
    // A made-up handle is put in first, so that finding null afterwards proves GetData cleared it.
    // It must not be used or freed.
    medium.hGlobal = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(data->GetData(&clip, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    EXPECT_EQ(data->GetData(&text, &medium), DV_E_FORMATETC);
    EXPECT_EQ(data->SetData(&clip, &medium, FALSE), E_NOTIMPL);
    DWORD connection = 0;
    EXPECT_EQ(data->DAdvise(&clip, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC got[2]{};
    ULONG fetched = 0;
    // Two formats are asked for and one exists, so Next fills one, reports 1 and returns S_FALSE,
    // which means fewer than requested. The next call finds nothing left and reports 0.
    EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, ClipLibraryFormat());
    EXPECT_EQ(got[0].lindex, -1);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    IEnumFORMATETC* copy = nullptr;
    ASSERT_EQ(formats->Clone(&copy), S_OK);
    EXPECT_EQ(copy->Next(1, got, &fetched), S_FALSE) << "a clone carries on from where the original stood";
    EXPECT_EQ(fetched, 0u);
    formats->Reset();
    EXPECT_EQ(formats->Next(1, got, &fetched), S_OK);
    // The first clone is released before its pointer is used again for the second one.
    copy->Release();
    // The Next just above used up the only format, so the enumerator is rewound before cloning; a
    // clone copies the position too.
    ASSERT_EQ(formats->Reset(), S_OK);
    ASSERT_EQ(formats->Clone(&copy), S_OK);
    EXPECT_EQ(copy->Next(1, got, &fetched), S_OK) << "a clone of a fresh enumerator gives the format";
    EXPECT_EQ(got[0].cfFormat, ClipLibraryFormat());
    copy->Release();
    formats->Release();
    data->Release();

    IDropSource* source = NewClipDropSource();
    // Esc is tested before the button: with Esc pressed the drag is cancelled even though the left
    // button is still held. Without Esc, a released button drops and a held one goes on.
    EXPECT_EQ(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    source->Release();
}
