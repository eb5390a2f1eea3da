// Tools > Options through the program's own start-up wiring: every control reaches its settings-table row, a
// check box flips exactly its own bit, OK makes the copy the program's options and saves them where a fresh
// read finds them, Cancel changes nothing, and the edits' ranges are the table's.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/OptionsHolder.h"
#include "app/Seams.h"
#include "app/OptionsDialogSeams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/ColorCombo.h"
#include "dialogs/options/ColorSchemes.h"
#include "dialogs/options/OptionControls.h"
#include "dialogs/options/OptionsDialogServices.h"
#include "dialogs/options/OptionsEditorForm.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/Processes.h"
#include "formats/save/Backups.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/FontSizes.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/RegistryStore.h"
#include "framework/FrameworkSettings.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/TabControls.h"

namespace optionsdialogwiringtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gAsked;
int gAnswer = mrYes;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

TOptionsEditorForm* Form(HWND d) {
    return dynamic_cast<TOptionsEditorForm*>(FindControl(d));
}

// Shows the sheet the control lies on, as a user would before using it.
void ShowSheetOf(HWND d, const char* name) {
    auto* control = dynamic_cast<TControl*>(Form(d)->FindOwnedByName(name));
    for (TWinControl* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent())
        if (auto* sheet = dynamic_cast<TTabSheet*>(parent)) Form(d)->Pages->SetActivePage(sheet);
}

D::TStep ClickControl(const char* name) {
    return [name](HWND d) {
        ShowSheetOf(d, name);
        D::Click(D::Control(d, name));
    };
}

D::TStep TypeIn(const char* name, std::string text) {
    return [name, text](HWND d) {
        ShowSheetOf(d, name);
        D::Type(D::Control(d, name), text);
    };
}

D::TStep ReadCheck(const char* name, bool& checked) {
    return [name, &checked](HWND d) {
        ShowSheetOf(d, name);
        checked = SendMessageA(D::Control(d, name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
}

D::TStep ReadEnabled(const char* name, bool& enabled) {
    return [name, &enabled](HWND d) {
        ShowSheetOf(d, name);
        enabled = IsWindowEnabled(D::Control(d, name)) != FALSE;
    };
}

// Opens the nested dialog of the button; the steps after it run in that dialog's own loop.
D::TStep Open(const char* name) {
    return [name](HWND d) {
        ShowSheetOf(d, name);
        PostMessageA(D::Control(d, name), BM_CLICK, 0, 0);
    };
}

// The file dialog with that title, answered with the path.
D::TStep AnswerFile(const std::string& title, const std::string& path) {
    return D::WhenShown(title, [path](HWND dialog) {
        const std::wstring wide(path.begin(), path.end());
        for (int id : {edt1, cmb13}) SendMessageW(dialog, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(wide.c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
}

D::TStep ReadText(const char* name, std::string& text) {
    return [name, &text](HWND d) {
        ShowSheetOf(d, name);
        char buffer[256] = {};
        GetWindowTextA(D::Control(d, name), buffer, sizeof(buffer));
        text = buffer;
    };
}

class OptionsDialogWiringTest : public testing::Test {
protected:
    void SetUp() override {
        InstallSeams();
        boxes_ = std::make_unique<TSeamScope<TAskUserServices>>(TAskUserServices{&RecordBox});
        gAsked.clear();
        gAnswer = mrYes;
    }
    void TearDown() override {
        boxes_.reset();
        Options() = kept_;
        // OK saved the edited options: the store goes back to what the test found.
        OptionsHolder().SaveOptions();
        RemoveSeams();
    }
    // Runs the menu command with the steps; the dialog is expected to close at the end of them.
    void RunOptions(std::vector<D::TStep> steps) {
        const TCommandHook hook = CommandHook(kCmdChangeSettings);
        ASSERT_NE(nullptr, hook);
        D driver("Options", std::move(steps));
        hook(kCmdChangeSettings);
        EXPECT_TRUE(driver.Finished());
    }
    // The integer of a settings-table row in a record, as the program's wiring resolves it.
    static int32_t Value(TOptions& options, const char* key, const char* name) {
        TOptionSlot slot;
        EXPECT_TRUE(Answers<TOptionsDialogServices>().findOption(options, key, name, slot)) << key << " " << name;
        return ReadSlotInteger(slot);
    }
    TOptions kept_ = Options();
    TOptionsScope options_;
    std::unique_ptr<TSeamScope<TAskUserServices>> boxes_;
};

}  // namespace

// A misspelt control or row name would leave a control that edits nothing.
TEST_F(OptionsDialogWiringTest, EveryControlFindsItsRowAndItsWindow) {
    int count = 0;
    const TOptionControl* controls = OptionControls(count);
    ASSERT_GT(count, 50);
    TOptions copy = Options();
    for (int i = 0; i < count; ++i) {
        TOptionSlot slot;
        EXPECT_TRUE(Answers<TOptionsDialogServices>().findOption(copy, controls[i].key, controls[i].name, slot))
            << controls[i].control;
        EXPECT_NE(nullptr, slot.field) << controls[i].control;
    }
    std::vector<std::string> missing;
    RunOptions({[&](HWND d) {
                    for (int i = 0; i < count; ++i) {
                        ShowSheetOf(d, controls[i].control);
                        if (!D::Control(d, controls[i].control)) missing.push_back(controls[i].control);
                    }
                },
                D::ClickOn("Cancel")});
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? "" : missing.front());
}

// Each box flips its bit and no other: the words' other bits are other features' and must survive.
TEST_F(OptionsDialogWiringTest, EachCheckBoxFlipsOnlyItsOwnBit) {
    struct Row {
        const char* control;
        int32_t page;
        const char* key;
        const char* name;
        uint32_t bit;
        bool setWhenChecked;
    };
    const Row rows[] = {
        {"ShowTemplChkBx", 0, "General", "Flags", 0x02, true},
        {"ViewParEndChkBx", 1, "View", "SpecSymbTypesEx", 0x04, true},
        {"FSRulerChkBx", 1, "View", "FS_GUI", 0x04, false},
        {"HideDocBarChkBx", 1, "View", "Flags", 0x100, true},
        {"ClprdHstrChkBx", 2, "Edit", "Flags", 0x800, true},
        {"SelInstancesChkBx", 2, "Edit", "Flags", 0x10000, false},
        {"FastNavChkBx", 2, "Edit", "Flags", 0x100000, false},
        {"LoadImgChkBx", 3, "LoadSave", "Flags", 0x200, true},
        {"MixedCaseChkBx", 5, "Spellcheck", "Flags2", 0x08, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control);
        TOptions before = Options();
        if (Answers<TOptionsDialogServices>().prepare) Answers<TOptionsDialogServices>().prepare(before);
        const auto old = static_cast<uint32_t>(Value(before, r.key, r.name));
        bool wasChecked = false;
        RunOptions({ReadCheck(r.control, wasChecked), ClickControl(r.control), D::ClickOn("OK")});
        EXPECT_EQ(wasChecked, ((old & r.bit) != 0) == r.setWhenChecked);
        TOptions after = Options();
        Answers<TOptionsDialogServices>().prepare(after);
        EXPECT_EQ(old ^ r.bit, static_cast<uint32_t>(Value(after, r.key, r.name)));
    }
}

TEST_F(OptionsDialogWiringTest, OkAppliesAndSavesCancelChangesNothing) {
    Options().recentFilesCount = 10;
    Options().general.flags &= ~0x02u;
    const TOptions before = Options();
    RunOptions({TypeIn("HistEdt", "7"), ClickControl("ShowTemplChkBx"), D::ChooseIn("MeasSysCmbBx", 3),
                D::ClickOn("Cancel")});
    EXPECT_EQ(10, Options().recentFilesCount);
    EXPECT_EQ(before.general.flags, Options().general.flags);
    EXPECT_EQ(before.measurementUnit, Options().measurementUnit);

    RunOptions({TypeIn("HistEdt", "7"), ClickControl("ShowTemplChkBx"), D::ChooseIn("MeasSysCmbBx", 3),
                D::ClickOn("OK")});
    EXPECT_EQ(7, Options().recentFilesCount);
    EXPECT_EQ(3, Options().measurementUnit);
    EXPECT_NE(0u, Options().general.flags & 0x02u);

    // What a restart reads: the options as the store now holds them.
    TOptions reread;
    TFrameworkSettings framework = FrameworkSettings();
    TRegistryEx store;
    store.SetRoot("\\Software\\Velmoran Word Processor\\");
    OptionsHolder().ReadOptions(reread, framework, store);
    EXPECT_EQ(7, reread.recentFilesCount);
    EXPECT_EQ(3, reread.measurementUnit);
    EXPECT_NE(0u, reread.general.flags & 0x02u);
}

// The histories take 0 to 30, the table's range: 31 keeps the dialog open with the edit's message.
TEST_F(OptionsDialogWiringTest, HistoriesOutsideTheTablesRangeKeepTheDialogOpen) {
    struct Row {
        const char* typed;
        bool accepted;
        int32_t stored;
    };
    const Row rows[] = {{"0", true, 0}, {"30", true, 30}, {"31", false, 12}, {"x", false, 12}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        Options().recentFilesCount = 12;
        gAsked.clear();
        std::vector<D::TStep> steps = {TypeIn("HistEdt", r.typed), D::ClickOn("OK")};
        if (!r.accepted) steps.push_back(D::ClickOn("Cancel"));
        RunOptions(steps);
        EXPECT_EQ(r.stored, Options().recentFilesCount);
        EXPECT_EQ(r.accepted ? 0u : 1u, gAsked.size());
    }
}

TEST_F(OptionsDialogWiringTest, AllFollowsTheSevenSpecialSymbols) {
    Options().markKinds = 0x80 | 0x7F;  // the eighth bit is not the dialog's
    bool allAtStart = false, allAfterTabs = true, allAfterAll = false;
    RunOptions({ReadCheck("ViewAllSymbChkBx", allAtStart), ClickControl("ViewTabsChkBx"),
                ReadCheck("ViewAllSymbChkBx", allAfterTabs), ClickControl("ViewAllSymbChkBx"),
                ReadCheck("ViewAllSymbChkBx", allAfterAll), D::ClickOn("OK")});
    EXPECT_TRUE(allAtStart);
    EXPECT_FALSE(allAfterTabs);
    EXPECT_TRUE(allAfterAll);
    EXPECT_EQ(0xFFu, Options().markKinds);

    RunOptions({ClickControl("ViewAllSymbChkBx"), D::ClickOn("OK")});
    EXPECT_EQ(0x80u, Options().markKinds);
}

// Switching spelling-as-you-type off while Raded Ezav is on asks first; No leaves both as they were.
TEST_F(OptionsDialogWiringTest, AsYouTypeOffWithRadedEzavOnAsks) {
    struct Row {
        int answer;
        bool stillChecked;
        bool radedEzav;
    };
    for (const Row& r : {Row{mrNo, true, true}, Row{mrYes, false, false}}) {
        SCOPED_TRACE(r.answer);
        Options().misc.spellFlags = 0x80 | 0x100 | 0x20;
        Options().spellViewFlags = svCheckWhileTyping | svShowMarks;  // the engine's copy of the two bits
        Options().optionFlags = (Options().optionFlags | kRadedEzavOn) & ~kRadedEzavOffWithSpelling;
        gAnswer = r.answer;
        gAsked.clear();
        bool checked = !r.stillChecked, underlineEnabled = r.stillChecked;
        RunOptions({ClickControl("SplChkAsYouTypeChkBx"), ReadCheck("SplChkAsYouTypeChkBx", checked),
                    ReadEnabled("UlineSpellMistChkBx", underlineEnabled), D::ClickOn("OK")});
        ASSERT_EQ(1u, gAsked.size());
        EXPECT_NE(std::string::npos, gAsked[0].find("Disabling Spellcheck-As-You-Type will also disable Raded Ezav"));
        EXPECT_EQ(r.stillChecked, checked);
        EXPECT_EQ(r.stillChecked, underlineEnabled);
        EXPECT_EQ(r.stillChecked, (Options().misc.spellFlags & 0x80) != 0);
        EXPECT_EQ(r.radedEzav, (Options().optionFlags & kRadedEzavOn) != 0);
        EXPECT_EQ(!r.radedEzav, (Options().optionFlags & kRadedEzavOffWithSpelling) != 0);
    }
    // Back on: Raded Ezav, switched off with it, is offered again.
    gAnswer = mrYes;
    gAsked.clear();
    RunOptions({ClickControl("SplChkAsYouTypeChkBx"), D::ClickOn("OK")});
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_NE(std::string::npos, gAsked[0].find("Spellcheck-As-You-Type is now enabled"));
    EXPECT_NE(0u, Options().optionFlags & kRadedEzavOn);
}

TEST_F(OptionsDialogWiringTest, SafeguardSwitchesTheMinutes) {
    Options().loadSave.autoSave = 10;
    std::string shown = "?";
    bool editEnabled = true;
    RunOptions({ClickControl("SafeguardChkBx"), ReadText("SafeguardIntEdt", shown),
                ReadEnabled("SafeguardIntEdt", editEnabled), D::ClickOn("OK")});
    EXPECT_EQ("", shown);
    EXPECT_FALSE(editEnabled);
    EXPECT_EQ(0, Options().loadSave.autoSave);
    RunOptions({ClickControl("SafeguardChkBx"), ReadText("SafeguardIntEdt", shown), D::ClickOn("OK")});
    EXPECT_EQ("3", shown);
    EXPECT_EQ(3, Options().loadSave.autoSave);
}

TEST_F(OptionsDialogWiringTest, DocumentFolderIsShownWithoutItsBackslashAndStoredWithIt) {
    Options().homeFolder = "C:\\Letters\\";
    std::string shown;
    RunOptions({ReadText("DocFldrEdt", shown), D::ClickOn("Cancel")});
    EXPECT_EQ("C:\\Letters", shown);
    Options().loadSave.flags |= kUseDocFolder;
    Options().useHomeFolder = true;
    RunOptions({TypeIn("DocFldrEdt", "C:\\Work"), D::ClickOn("OK")});
    EXPECT_EQ("C:\\Work\\", Options().homeFolder);
    Options().homeFolder = "D:\\";
    RunOptions({ReadText("DocFldrEdt", shown), D::ClickOn("Cancel")});
    EXPECT_EQ("D:\\", shown);
}

TEST_F(OptionsDialogWiringTest, ChosenSchemeIsKeptOnOkOnly) {
    Options().colors.colors2 = "";
    RunOptions({D::ChooseIn("ColSchemeCmbBx", 1), D::ClickOn("Cancel")});
    EXPECT_EQ("", Options().colors.colors2);
    RunOptions({D::ChooseIn("ColSchemeCmbBx", 1), D::ClickOn("OK")});
    EXPECT_EQ(BuiltInScheme(1).definition, Options().colors.colors2);
    EXPECT_STREQ("Deep Blue", BuiltInScheme(1).name);
}

// The dialog opens again on the sheet used last in the run.
TEST_F(OptionsDialogWiringTest, ReopensOnTheLastSheet) {
    int page = -1;
    const auto readPage = [&page](HWND d) {
        TPageControl* pages = Form(d)->Pages;
        for (int i = 0; i < pages->PageCount(); ++i)
            if (pages->Page(i) == pages->ActivePage()) page = i;
    };
    RunOptions({[](HWND d) { ShowSheetOf(d, "LoadImgChkBx"); }, D::ClickOn("Cancel")});
    RunOptions({readPage, D::ClickOn("Cancel")});
    EXPECT_EQ(3, page);
}

// "Plain Text Files..." edits the copy: its choice reaches the options with the Options dialog's OK only, and
// asking again keeps the line ends chosen before.
TEST_F(OptionsDialogWiringTest, PlainTextFilesChoiceArrivesWithOk) {
    Options().loadSave.txtEncoding = -1;
    Options().lineBreaks = 0;
    const auto openPlainText = [](HWND d) {
        ShowSheetOf(d, "PlainTextBtn");
        PostMessageA(D::Control(d, "PlainTextBtn"), BM_CLICK, 0, 0);
    };
    const auto within = [](D::TStep step) { return D::WhenShown("Plain Text Files", step); };
    bool encodingEnabled = true;
    RunOptions({openPlainText, within([&](HWND t) { encodingEnabled = IsWindowEnabled(D::Control(t, "EncCmbBx")); }),
                within([](HWND t) { D::Click(D::Control(t, "UseOptsRadBtn")); }),
                within([](HWND t) {
                    D::Choose(D::Control(t, "EncCmbBx"), 5);
                    D::Choose(D::Control(t, "LineEndCmbBx"), 2);
                }),
                within(D::ClickOn("OK")), D::ClickOn("OK")});
    EXPECT_FALSE(encodingEnabled);
    EXPECT_EQ(5, Options().loadSave.txtEncoding);
    EXPECT_EQ(2, static_cast<int>(Options().lineBreaks));

    const auto askAgain = within([](HWND t) { D::Click(D::Control(t, "ShowDlgRadBtn")); });
    RunOptions({openPlainText, askAgain, within(D::ClickOn("OK")), D::ClickOn("Cancel")});
    EXPECT_EQ(5, Options().loadSave.txtEncoding);
    RunOptions({openPlainText, askAgain, within(D::ClickOn("OK")), D::ClickOn("OK")});
    EXPECT_EQ(-1, Options().loadSave.txtEncoding);
    EXPECT_EQ(2, static_cast<int>(Options().lineBreaks));
}

// "Font Sizes..." edits the copy's list: a typed size goes in at its place to the nearest half-point, the last
// size cannot be removed, and only the Options dialog's OK keeps the list.
TEST_F(OptionsDialogWiringTest, FontSizesEditTheCopysList) {
    Options().fontSizes = {20, 24};
    const auto openSizes = [](HWND d) {
        ShowSheetOf(d, "FontSizesBtn");
        PostMessageA(D::Control(d, "FontSizesBtn"), BM_CLICK, 0, 0);
    };
    const auto within = [](D::TStep step) { return D::WhenShown("Font Sizes", step); };
    std::vector<std::string> shown;
    bool defaultEnabled = false;
    const auto readList = within([&](HWND t) {
        HWND list = D::Control(t, "LstBx");
        shown.clear();
        for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
            char text[32] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            shown.push_back(text);
        }
        defaultEnabled = IsWindowEnabled(D::Control(t, "DefaultBtn")) != FALSE;
    });
    const auto add = [&](const char* typed) {
        return within([typed](HWND t) {
            D::Type(D::Control(t, "UpDnEdt"), typed);
            D::Click(D::Control(t, "AddBtn"));
        });
    };
    RunOptions({openSizes, add("10.3"), add("10.5"), readList, within(D::ClickOn("OK")), D::ClickOn("Cancel")});
    EXPECT_EQ(std::vector<std::string>({"10", "10.5", "12"}), shown);
    EXPECT_TRUE(defaultEnabled);
    EXPECT_EQ(std::vector<int32_t>({20, 24}), Options().fontSizes);

    RunOptions({openSizes, add("10.3"), within(D::ClickOn("OK")), D::ClickOn("OK")});
    EXPECT_EQ(std::vector<int32_t>({20, 21, 24}), Options().fontSizes);

    Options().fontSizes = {24};
    gAsked.clear();
    RunOptions({openSizes, within([](HWND t) { D::Click(D::Control(t, "RemoveBtn")); }), readList,
                within([](HWND t) { D::Click(D::Control(t, "DefaultBtn")); }), within(D::ClickOn("OK")),
                D::ClickOn("OK")});
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ("Font sizes must include at least one item.", gAsked[0]);
    EXPECT_EQ(std::vector<std::string>({"12"}), shown);
    EXPECT_EQ(DefaultFontSizes(), Options().fontSizes);
}

// "Load from File..." asks first. Yes closes the dialog as cancelled, so its edits are dropped, and registers the
// program's restart with the file's settings ("-lsi -sfn"); No keeps the dialog open and registers nothing.
TEST_F(OptionsDialogWiringTest, LoadFromFileAsksThenRestartsWithTheFilesSettings) {
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string file = folder + "saved.ini";
    std::ofstream(file) << "[General]\nDocsToKeep=7\n";
    const int32_t flags = Value(Options(), "Edit", "Flags");
    // The program's restart without closing a main window some other test may have left: the same registration.
    TOptionsDialogServices services = Answers<TOptionsDialogServices>();
    ASSERT_NE(nullptr, services.restartWithSettings);
    services.restartWithSettings = [](const std::string& ini) {
        SetRunAfterExitProgram(ProgramFile(), SettingsRestartParameters(ini));
    };
    TSeamScope<TOptionsDialogServices> restart(services);
    struct TCase {
        int answer;
        bool restarts;
    };
    for (const TCase c : {TCase{mrNo, false}, TCase{mrYes, true}}) {
        SetRunAfterExitProgram("", "");
        gAnswer = c.answer;
        gAsked.clear();
        std::vector<D::TStep> steps = {ClickControl("GrpUndoChkBx"), Open("LoadFromFileBtn"),
                                       AnswerFile("Load Settings from File...", file)};
        if (!c.restarts) steps.push_back(D::ClickOn("Cancel"));
        RunOptions(std::move(steps));
        ASSERT_EQ(1u, gAsked.size()) << c.answer;
        EXPECT_EQ(Format("Do you want to load the settings from \"%s\", and restart Velmoran?", {file}), gAsked[0]);
        EXPECT_EQ(c.restarts ? ProgramFile() : std::string(), RunAfterExitProgram());
        EXPECT_EQ(c.restarts ? "-lsi -sfn \"" + file + "\"" : std::string(), RunAfterExitParams());
        EXPECT_EQ(flags, Value(Options(), "Edit", "Flags")) << "the group-undo click is dropped";
    }
    SetRunAfterExitProgram("", "");
    EXPECT_EQ("-lsi -sfn \"C:\\a b.ini\"", SettingsRestartParameters("C:\\a b.ini"));
    DeleteFolderTree(folder);
}

// "&Backup Files..." edits the copy's load and save options: the backup switch reaches the options with the
// Options dialog's OK only.
TEST_F(OptionsDialogWiringTest, BackupFilesEditTheCopy) {
    const auto within = [](D::TStep step) { return D::WhenShown("Backup Files", step); };
    for (const bool ok : {false, true}) {
        Options().loadSave.flags &= ~kBackupEnabledFlag;
        RunOptions({Open("BackupBtn"), within([](HWND b) { D::Click(D::Control(b, "DoBackupChkBx")); }),
                    within(D::ClickOn("OK")), D::ClickOn(ok ? "OK" : "Cancel")});
        EXPECT_EQ(ok, (Options().loadSave.flags & kBackupEnabledFlag) != 0) << ok;
    }
    // The backup dialog's Cancel leaves the copy as it was.
    RunOptions({Open("BackupBtn"), within([](HWND b) { D::Click(D::Control(b, "DoBackupChkBx")); }),
                within(D::ClickOn("Cancel")), D::ClickOn("OK")});
    EXPECT_NE(0u, Options().loadSave.flags & kBackupEnabledFlag);
}

// "B&rowse..." works only while "Suggest saving &documents to:" is checked, like the folder's box; "Address
// &Books..." opens the address-book manager.
TEST_F(OptionsDialogWiringTest, BrowseFollowsTheFolderChoiceAndAddressBooksOpen) {
    Options().loadSave.flags &= ~kUseDocFolder;
    Options().useHomeFolder = false;
    bool before = true, after = false, managerShown = false;
    RunOptions({ReadEnabled("BrowseBtn", before), ClickControl("UseDocFldrChkBx"), ReadEnabled("BrowseBtn", after),
                Open("AddrBooksBtn"), D::WhenShown("Address Books", [&managerShown](HWND m) {
                    managerShown = true;
                    D::Click(D::Control(m, "CloseBtn"));
                }),
                D::ClickOn("Cancel")});
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_TRUE(managerShown);
}

// A chosen scheme and an item's colour are painted by the whole program at once; Cancel puts the program's
// colours back, OK keeps them with the options. "System Color" unsets the item again.
TEST_F(OptionsDialogWiringTest, ColoursShowAtOnceAndCancelTakesThemBack) {
    const auto reset = [] {
        Options().colors.colors2 = "";
        CurrentInterfaceScheme().ParseColors("");
        ColorManager().ApplyCurrentScheme();
    };
    reset();
    const uint32_t systemPage = ColorManager().DefaultPalette().Color(3);
    TColorScheme deepBlue;
    deepBlue.ParseColors(BuiltInScheme(1).definition);
    constexpr int kPageBackground = 3;
    const int32_t red = 0x0000FF;
    const auto chooseItem = [](int item) {
        return [item](HWND d) {
            ShowSheetOf(d, "ColItemLstBx");
            HWND list = D::Control(d, "ColItemLstBx");
            SendMessageA(list, LB_SETCURSEL, item, 0);
            SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
        };
    };
    const auto chooseColor = [](int32_t color) {
        return [color](HWND d) {
            auto* combo = dynamic_cast<TComboBox*>(Form(d)->FindOwnedByName("ColCmbBx"));
            SelectColor(*combo, color);
            D::Choose(D::Control(d, "ColCmbBx"), combo->GetItemIndex());
        };
    };
    bool schemeShown = false;
    uint32_t pageShown = 0;
    int schemeSelected = 0;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        reset();
        RunOptions({D::ChooseIn("ColSchemeCmbBx", 1),
                    [&](HWND) { schemeShown = TColorManager::SameSchemeColors(deepBlue, CurrentInterfaceScheme()); },
                    chooseItem(kPageBackground), chooseColor(red),
                    [&](HWND d) {
                        pageShown = ColorManager().DefaultPalette().Color(kPageBackground);
                        schemeSelected = static_cast<int>(
                            SendMessageA(D::Control(d, "ColSchemeCmbBx"), CB_GETCURSEL, 0, 0));
                    },
                    D::ClickOn(ok ? "OK" : "Cancel")});
        EXPECT_TRUE(schemeShown);
        EXPECT_EQ(static_cast<uint32_t>(red), pageShown);
        EXPECT_EQ(-1, schemeSelected) << "an edited scheme is none of the built-in ones";
        TColorScheme expected;
        expected.Assign(deepBlue);
        expected.SetRaw(kPageBackground, red);
        if (ok) {
            EXPECT_TRUE(TColorManager::SameSchemeColors(expected, CurrentInterfaceScheme()));
            TColorScheme stored;
            stored.ParseColors(Options().colors.colors2);
            EXPECT_TRUE(TColorManager::SameSchemeColors(expected, stored));
        } else {
            EXPECT_EQ("", CurrentInterfaceScheme().ToHexText());
            EXPECT_EQ(systemPage, ColorManager().DefaultPalette().Color(kPageBackground));
            EXPECT_EQ("", Options().colors.colors2);
        }
    }
    // "System Color" unsets the item: Deep Blue leaves its last item to the system, so the scheme is Deep Blue's
    // again.
    Options().colors.colors2 = BuiltInScheme(1).definition;
    constexpr int kLastItem = kSchemeColorCount - 1;
    ASSERT_FALSE(deepBlue.IsSet(kLastItem));
    int afterRed = 0;
    const auto selected = [](int& index) {
        return [&index](HWND d) {
            index = static_cast<int>(SendMessageA(D::Control(d, "ColSchemeCmbBx"), CB_GETCURSEL, 0, 0));
        };
    };
    RunOptions({chooseItem(kLastItem), chooseColor(red), selected(afterRed), chooseColor(kUnsetSchemeColor),
                selected(schemeSelected), D::ClickOn("OK")});
    EXPECT_EQ(-1, afterRed);
    EXPECT_EQ(1, schemeSelected);
    reset();
}

// The hyperlink colour offers "Auto" first and the basic colours; the choice reaches the options with OK.
TEST_F(OptionsDialogWiringTest, HyperlinkColourIsChosenFromTheColourList) {
    Options().hyperlinkColor = 0xFF0000;
    std::string shown;
    const auto choose = [](int32_t color) {
        return [color](HWND d) {
            ShowSheetOf(d, "HLinkColCmbBx");
            auto* combo = dynamic_cast<TComboBox*>(Form(d)->FindOwnedByName("HLinkColCmbBx"));
            SelectColor(*combo, color);
            D::Choose(D::Control(d, "HLinkColCmbBx"), combo->GetItemIndex());
        };
    };
    RunOptions({[&](HWND d) {
                    ShowSheetOf(d, "HLinkColCmbBx");
                    HWND combo = D::Control(d, "HLinkColCmbBx");
                    char text[64] = {};
                    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
                    shown = text;
                },
                choose(static_cast<int32_t>(0xFF000000u)), D::ClickOn("OK")});
    EXPECT_EQ("Auto", shown);
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), static_cast<int32_t>(Options().hyperlinkColor));
    RunOptions({choose(0x008000), D::ClickOn("Cancel")});
    EXPECT_EQ(static_cast<int32_t>(0xFF000000u), static_cast<int32_t>(Options().hyperlinkColor));
    RunOptions({choose(0x008000), D::ClickOn("OK")});
    EXPECT_EQ(0x008000, static_cast<int32_t>(Options().hyperlinkColor));
}

// "Sa&ve As..." names the edited scheme in the one-line prompt, proposing the first free "Color Scheme %d": an
// empty name and a built-in scheme's name are refused with their messages while the prompt stays open; a new
// name adds a user scheme at the end of the list, which OK keeps. "&Delete" refuses a built-in scheme and
// removes a user scheme.
TEST_F(OptionsDialogWiringTest, SchemesAreSavedUnderANameAndDeleted) {
    const std::vector<TStoredColorScheme> kept = OptionsHolder().userSchemes;
    OptionsHolder().userSchemes.clear();
    Options().colors.colors2 = "";
    const auto prompt = [](D::TStep step) { return D::WhenShown("Save Color Scheme As", step); };
    const auto answer = [](const char* name) {
        return [name](HWND p) {
            HWND edit = D::Control(p, "StrEdt");
            SetWindowTextA(edit, "");
            D::Type(edit, name);
            D::Click(D::ChildWithText(p, "OK"));
        };
    };
    std::string proposed;
    int count = 0, selected = 0;
    const auto readList = [&](HWND d) {
        HWND combo = D::Control(d, "ColSchemeCmbBx");
        count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    };
    RunOptions({D::ChooseIn("ColSchemeCmbBx", 1), Open("SaveSchemeBtn"), prompt([&](HWND p) {
                    char text[64] = {};
                    GetWindowTextA(D::Control(p, "StrEdt"), text, sizeof text);
                    proposed = text;
                }),
                prompt(answer("")), prompt(answer("Standard")), prompt(answer("Mine")), readList,
                D::ClickOn("OK")});
    EXPECT_EQ("Color Scheme 1", proposed);
    ASSERT_EQ(2u, gAsked.size());
    EXPECT_EQ("Please specify name for the color scheme.", gAsked[0]);
    EXPECT_EQ("\"Standard\" is the name of a built-in color scheme of Velmoran.\rYou cannot modify built-in color "
              "schemes.",
              gAsked[1]);
    EXPECT_EQ(kBuiltInSchemeCount + 1, count);
    EXPECT_EQ(kBuiltInSchemeCount, selected);
    ASSERT_EQ(1u, OptionsHolder().userSchemes.size());
    EXPECT_EQ("Mine", OptionsHolder().userSchemes[0].name);
    EXPECT_EQ(BuiltInScheme(1).definition, OptionsHolder().userSchemes[0].data);

    gAsked.clear();
    RunOptions({D::ChooseIn("ColSchemeCmbBx", 2), ClickControl("DelSchemeBtn"),
                D::ChooseIn("ColSchemeCmbBx", kBuiltInSchemeCount), ClickControl("DelSchemeBtn"), readList,
                D::ClickOn("OK")});
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ("The built-in color schemes of Velmoran cannot be deleted.", gAsked[0]);
    EXPECT_EQ(kBuiltInSchemeCount, count);
    EXPECT_TRUE(OptionsHolder().userSchemes.empty());
    OptionsHolder().userSchemes = kept;
    CurrentInterfaceScheme().ParseColors("");
    ColorManager().ApplyCurrentScheme();
}

namespace {

D::TStep ChooseColourItem(int item) {
    return [item](HWND d) {
        ShowSheetOf(d, "ColItemLstBx");
        HWND list = D::Control(d, "ColItemLstBx");
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

// How many pixels of the rectangle, as the window shows it now, have the colour.
int PixelsOf(HWND window, RECT r, COLORREF color) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (GetPixel(dc, x, y) == color) ++count;
    ReleaseDC(window, dc);
    return count;
}

}  // namespace

// The list's order is not the scheme's: each item's colour lands in its own entry, and no other entry changes.
TEST_F(OptionsDialogWiringTest, EachColourItemSetsItsOwnSchemeEntry) {
    struct Row {
        int item;
        const char* name;
        TSchemeEntry entry;
    };
    const Row rows[] = {{0, "Auto text", seAutoText},
                        {4, "Page margin", sePageMargin},
                        {5, "Page margin border", sePageMarginBorder},
                        {14, "Ruler new tab position", seRulerNewTab}};
    constexpr int kRedInList = 6;  // "System Color", then the basic colours from Black
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Options().colors.colors2 = "";
        std::string shown;
        RunOptions({ChooseColourItem(r.item),
                    [&](HWND d) {
                        char text[64] = {};
                        SendMessageA(D::Control(d, "ColItemLstBx"), LB_GETTEXT, r.item, reinterpret_cast<LPARAM>(text));
                        shown = text;
                    },
                    D::ChooseIn("ColCmbBx", kRedInList), D::ClickOn("OK")});
        EXPECT_EQ(r.name, shown);
        TColorScheme stored;
        stored.ParseColors(Options().colors.colors2);
        for (int entry = 0; entry < kSchemeColorCount; ++entry)
            EXPECT_EQ(entry == r.entry ? 0x0000FF : kUnsetSchemeColor, stored.Raw(entry)) << entry;
    }
    CurrentInterfaceScheme().ParseColors("");
    ColorManager().ApplyCurrentScheme();
}

// Each item of the list shows a square of its colour in the edited scheme; "System Color" shows the colour the
// selected item has when the scheme leaves it unset (for "Page margin": the page background's).
TEST_F(OptionsDialogWiringTest, ColourItemsShowTheirColoursAndSystemColorItsDefault) {
    TColorScheme scheme;
    scheme.SetRaw(sePageBackground, 0x00FF00);
    scheme.SetRaw(sePageMarginBorder, 0xFF0000);
    scheme.SetRaw(seRulerNewTab, 0x123456);
    Options().colors.colors2 = scheme.ToHexText();
    struct Row {
        int item;
        COLORREF square;
        COLORREF systemColor;
    };
    const Row rows[] = {
        {3, 0x00FF00, GetSysColor(COLOR_WINDOW)},  // "Page background", set
        {4, 0x00FF00, 0x00FF00},                   // "Page margin", unset: the page background's
        {5, 0xFF0000, RGB(176, 176, 176)},         // "Page margin border", set
        {1, RGB(200, 223, 247), RGB(200, 223, 247)},  // "Selection", unset
        {14, 0x123456, RGB(255, 0, 0)},            // "Ruler new tab position", set
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        int inSquare = 0, inSystemColor = 0;
        RunOptions({ChooseColourItem(r.item),
                    [&](HWND d) {
                        HWND list = D::Control(d, "ColItemLstBx");
                        RECT row{};
                        SendMessageA(list, LB_GETITEMRECT, r.item, reinterpret_cast<LPARAM>(&row));
                        row.right = row.left + (row.bottom - row.top);  // the square, not the name
                        inSquare = PixelsOf(list, row, r.square);
                    },
                    D::ChooseIn("ColCmbBx", 0),
                    [&](HWND d) {
                        HWND combo = D::Control(d, "ColCmbBx");
                        RECT field{};
                        GetClientRect(combo, &field);
                        field.right = field.left + 3 * (field.bottom - field.top);  // the swatch's end of the field
                        inSystemColor = PixelsOf(combo, field, r.systemColor);
                    },
                    D::ClickOn("Cancel")});
        EXPECT_GE(inSquare, 25);
        EXPECT_GE(inSystemColor, 25);
    }
}

}  // namespace optionsdialogwiringtest
