// Tools > Customize > Hot Keys through the program's own start-up wiring: keys assigned, taken from their owners
// with the user's consent, refused, restored and, on Cancel, put back in every list the dialog touched; the
// assigned-keys list shows the user's keys apart.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Seams.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/FormatPalette.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/hotkeys/AssignedHotKeysForm.h"
#include "dialogs/hotkeys/HotKeyDialogServices.h"
#include "dialogs/hotkeys/HotKeysForm.h"
#include "document/styles/Style.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/ListBox.h"

namespace hotkeydialogwiringtest {

namespace {

// Runs the Hot Keys command through its registered hook while a driver feeds the open dialog a
// list of steps. Each step receives the dialog's window, finds the form behind it and works its
// controls and click handlers directly. Questions the dialog asks land in Answer, which logs the
// text in gBoxes and takes the reply from gAnswers. The hot key manager, the Format Palette and
// those two vectors are global, so the fixture resets them around each test and looping tests
// reset them again per case. Checks inside steps see the state while the dialog is open, checks
// after Run the state it left.
const uint32_t kCtrlS = HotKeyCode(4, 'S');
// Without overrides, Save document owns Ctrl+S and then F2, and Uppercase owns Shift+F3. The tests
// compare whole key lists, so this order matters.
const uint32_t kF2 = HotKeyCode(0, VK_F2);
const uint32_t kShiftF3 = HotKeyCode(1, VK_F3);

std::vector<std::string> gBoxes;
std::vector<int> gAnswers;  // taken from the front; Yes when they run out

// Stands in for the message box, so a test never waits for a real user.
int Answer(const std::string& text, TMsgKind, uint16_t buttons) {
    gBoxes.push_back(text);
    // A box without a Yes button, such as a refusal, uses up no prepared answer, so gAnswers lists
    // replies to questions only.
    if (!(buttons & mbYes)) return mrOK;
    if (gAnswers.empty()) return mrYes;
    const int answer = gAnswers.front();
    gAnswers.erase(gAnswers.begin());
    return answer;
}

// The cast gives null when the window does not belong to a THotKeysFrm; Select asserts on that
// before it touches the form.
THotKeysFrm* Form(HWND dialog) {
    return dynamic_cast<THotKeysFrm*>(FindControl(dialog));
}

// The list boxes keep a number in each item's object pointer, so entries are found by id whatever
// their caption or position. The result is -1 when no item carries it.
int32_t IndexOfObject(TListBox* list, int64_t object) {
    for (int32_t i = 0; i < list->Items().Count(); ++i)
        if (reinterpret_cast<intptr_t>(list->Items().GetObject(i)) == object) return i;
    return -1;
}

// The category and the entry of the lists, as a click on each would choose them.
TModalDriver::TStep Select(int64_t category, int64_t entry) {
    // The ids are captured by value because the step runs long after Select has returned.
    return [category, entry](HWND d) {
        THotKeysFrm* form = Form(d);
        ASSERT_NE(form, nullptr);
        form->CatLstBx->SetItemIndex(IndexOfObject(form->CatLstBx, category));
        // Setting the index is followed by the click handler called by hand. The entry is looked
        // up only afterwards, since what CmdLstBx holds depends on the category.
        form->CategoryClick();
        const int32_t index = IndexOfObject(form->CmdLstBx, entry);
        // A failed ASSERT leaves only this lambda, but it keeps a missing entry's -1 from being
        // selected as if it were a command.
        ASSERT_GE(index, 0) << "entry " << entry << " of category " << category;
        form->CmdLstBx->SetItemIndex(index);
        form->CommandClick();
    };
}

// Puts the key in the box, brings the Assign button up to date and clicks it, in the order a
// user's typing would. Any question is answered within AssignClick, so the next step sees the
// outcome.
TModalDriver::TStep Assign(uint32_t code) {
    return [code](HWND d) {
        THotKeysFrm* form = Form(d);
        form->HotKey->SetHotKey(static_cast<int32_t>(code));
        form->UpdateAssignButton();
        form->AssignClick();
    };
}

// Wraps an action on the form as a step, for checks and clicks that need the dialog open.
TModalDriver::TStep Call(std::function<void(THotKeysFrm&)> action) {
    return [action](HWND d) { action(*Form(d)); };
}

class HotKeyDialogWiring : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSeams();
        // Install hands back the services that were in place. TearDown reinstalls them before it
        // removes the seams, the reverse of the order here.
        asking_ = Install<TAskUserServices>({Answer});
        gBoxes.clear();
        gAnswers.clear();
        ResetKeys();
    }
    void TearDown() override {
        ResetKeys();
        FreeFormatPalette();  // the next use starts from the stored palette again
        Install<TAskUserServices>(asking_);
        RemoveSeams();
    }
    // Returns the manager to the built-in keys. Four zero bytes are a single zero word, which is
    // how an override table without records looks. Palette keys are not touched here; tests that
    // set them free the palette as well.
    static void ResetKeys() {
        THotKeyManager& m = HotKeyManager();
        m.Overrides.assign(4, 0);
        for (auto& list : m.ComplexKeys) list.Clear();
        m.SymbolKeys.Clear();
    }
    // Runs the Hot Keys command with the steps, which end by closing the dialog.
    void Run(std::vector<TModalDriver::TStep> steps) {
        // The hook is fetched by command id as the program would do it, so a command that was
        // never wired fails here and not inside the dialog.
        const TCommandHook hook = CommandHook(kCmdHotKeys);
        ASSERT_NE(hook, nullptr);
        // The driver must exist before the hook is called, because the hook returns only once the
        // dialog has closed.
        TModalDriver driver("Hot Keys", std::move(steps));
        hook(kCmdHotKeys);
        EXPECT_TRUE(driver.Finished());
    }
    std::vector<uint32_t> Keys(int32_t command) { return HotKeyManager().GetCommandKeys(command); }

    TOptionsScope options_;
    TAskUserServices asking_;
};

}  // namespace

TEST_F(HotKeyDialogWiring, TakingCtrlSFromSaveAsksAndNoLeavesBothCommandsAsTheyWere) {
    struct Case {
        int answer;
        // Key lists expected afterwards. A key that is taken goes behind those the command already
        // has, hence Shift+F3 before Ctrl+S.
        std::vector<uint32_t> save, uppercase;
    } cases[] = {{mrYes, {kF2}, {kShiftF3, kCtrlS}}, {mrNo, {kCtrlS, kF2}, {kShiftF3}}};
    for (const Case& c : cases) {
        ResetKeys();
        gBoxes.clear();
        // Only the first question gets the prepared answer. In the No case the second one, asked
        // by OK, finds gAnswers empty and gets Yes, which lets the dialog close.
        gAnswers = {c.answer};
        Run({Select(kAllCommandsCategory, kCmdUppercase), Assign(kCtrlS), TModalDriver::ClickOn("OK")});
        // After No the key still waits in its box, so OK asks once more before it closes.
        ASSERT_EQ(gBoxes.size(), c.answer == mrYes ? 1u : 2u);
        EXPECT_NE(gBoxes[0].find("\"Ctrl+S\" hot key is already assigned to the \"Save document\" command"),
                  std::string::npos)
            << gBoxes[0];
        EXPECT_NE(gBoxes[0].find("to the \"Uppercase\" command?"), std::string::npos) << gBoxes[0];
        EXPECT_EQ(Keys(kCmdSaveDocument), c.save) << c.answer;
        EXPECT_EQ(Keys(kCmdUppercase), c.uppercase) << c.answer;
        // Looks the key up in the other direction, from key to command, so both views of the
        // manager have to agree.
        EXPECT_EQ(HotKeyManager().FindCommandOfKey(kCtrlS), c.answer == mrYes ? kCmdUppercase : kCmdSaveDocument);
    }
}

TEST_F(HotKeyDialogWiring, RefusalsLeaveEveryKeyInPlace) {
    THotKeyManager& m = HotKeyManager();
    // A two-stroke key, Ctrl+K followed by X. It is refused with a message naming the first three
    // entries of BuiltinKeys, while the reserved key gets a message of its own.
    const uint32_t chord = HotKeyCode(4, 'K', 'X');
    const uint32_t reserved = HotKeyCode(4, VK_F4);
    std::vector<uint32_t> free;
    // Asking the manager for unowned keys keeps the test independent of which keys the built-in
    // table happens to use.
    m.FindFreeKeys(free, false);
    ASSERT_FALSE(free.empty());
    const std::vector<uint32_t> before = Keys(kCmdShowNextMisspelling);
    // A refused key stays in the box, and OK would ask about it. Setting the box to 0 before OK
    // keeps the count at the two refusals.
    Run({Select(kAllCommandsCategory, kCmdShowNextMisspelling), Assign(chord), Assign(reserved),
         Call([](THotKeysFrm& f) { EXPECT_TRUE(f.AssignBtn->Enabled()) << "the refused key stays to be changed"; }),
         Call([](THotKeysFrm& f) { f.HotKey->SetHotKey(0); }), TModalDriver::ClickOn("OK")});
    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_NE(gBoxes[0].find("cannot be associated with\ra hot key containing any of the following components"),
              std::string::npos);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(gBoxes[0].find(m.HotKeyText(m.BuiltinKeys[i])), std::string::npos) << i;
    EXPECT_EQ(gBoxes[1], "The \"Ctrl+F4\" hot key is reserved. Please choose another hot key.");
    EXPECT_EQ(Keys(kCmdShowNextMisspelling), before);
    // A one-stroke key nobody owns goes to the same command without a question.
    gBoxes.clear();
    // The same command now accepts a key, which shows that the refusals above were due to the keys
    // and not to the command.
    Run({Select(kAllCommandsCategory, kCmdShowNextMisspelling), Assign(free[0]), TModalDriver::ClickOn("OK")});
    EXPECT_TRUE(gBoxes.empty());
    std::vector<uint32_t> expected = before;
    expected.push_back(free[0]);
    EXPECT_EQ(Keys(kCmdShowNextMisspelling), expected);
}

TEST_F(HotKeyDialogWiring, CancelPutsBackCommandSizeAndSymbolKeys) {
    THotKeyManager& m = HotKeyManager();
    std::vector<uint32_t> free;
    m.FindFreeKeys(free, false);
    ASSERT_GE(free.size(), 2u);
    const uint32_t symbolKey = free[0], sizeKey = free[1];
    // A symbol entry holds font, character code and key code separated by tabs, here character 97
    // of the Symbol font.
    m.SymbolKeys.Add("Symbol\t97\t" + std::to_string(symbolKey));
    // Sizes are in half points, so the entry 21 chosen below is shown as 10.5 pt.
    Options().fontSizes = {16, 21, 24};
    // A copy, to be compared byte for byte after Cancel.
    const std::vector<uint8_t> overrides = m.Overrides;
    // Three lists change before Cancel: the command overrides, the font size keys and the symbol
    // keys. The font size category is passed as the complement of htFontSize, and its entry is the
    // size itself.
    Run({Select(kAllCommandsCategory, kCmdUppercase), Assign(kCtrlS),
         Select(~htFontSize, 21),
         Call([](THotKeysFrm& f) { EXPECT_EQ(f.CmdLstBx->Items()[f.CmdLstBx->GetItemIndex()], "10.5 pt"); }),
         Assign(sizeKey),
         Call([sizeKey](THotKeysFrm&) {
             // The key is in the manager as soon as Assign has run, not first at OK, so Cancel has
             // to undo real changes.
             ASSERT_EQ(HotKeyManager().ComplexKeys[ckFontSize].Count(), 1);
             EXPECT_EQ(HotKeyManager().ComplexKeys[ckFontSize][0], "21\t" + std::to_string(sizeKey));
         }),
         Select(kAllCommandsCategory, kCmdLowercase), Assign(symbolKey),
         Call([](THotKeysFrm&) { EXPECT_EQ(HotKeyManager().SymbolKeys.Count(), 0) << "the symbol gave its key up"; }),
         TModalDriver::ClickOn("Cancel")});
    // The free key given to the font size had no owner, so it adds no third question.
    EXPECT_EQ(gBoxes.size(), 2u) << "Save's Ctrl+S and the symbol's key were asked for";
    EXPECT_EQ(m.Overrides, overrides);
    EXPECT_EQ(m.ComplexKeys[ckFontSize].Count(), 0);
    ASSERT_EQ(m.SymbolKeys.Count(), 1) << "the symbol has its key again";
    EXPECT_EQ(m.SymbolKeys[0], "Symbol\t97\t" + std::to_string(symbolKey));
    EXPECT_EQ(Keys(kCmdSaveDocument), (std::vector<uint32_t>{kCtrlS, kF2}));
}

TEST_F(HotKeyDialogWiring, RestoreTakesTheBuiltInKeyBackAndRestoreAllKeepsSymbols) {
    THotKeyManager& m = HotKeyManager();
    // One symbol key and one font key are set up directly, to show below that restoring everything
    // treats the two lists differently.
    m.SymbolKeys.Add("Symbol\t98\t" + std::to_string(HotKeyCode(6, 'B')));
    m.ComplexKeys[ckFont].Add("Arial\t" + std::to_string(HotKeyCode(6, 'A')));
    // gAnswers is empty, so the question about Ctrl+S is answered Yes and Save loses the key. That
    // difference from the built-in keys is what enables Restore for Save.
    Run({Select(kAllCommandsCategory, kCmdUppercase), Assign(kCtrlS), Select(kAllCommandsCategory, kCmdSaveDocument),
         Call([](THotKeysFrm& f) { EXPECT_TRUE(f.RestoreBtn->Enabled()); }),
         Call([](THotKeysFrm& f) { f.RestoreClick(); }),
         Call([](THotKeysFrm& f) {
             // Save has both built-in keys again, so nothing is left to restore and the list shows
             // two.
             EXPECT_FALSE(f.RestoreBtn->Enabled());
             EXPECT_EQ(f.AssignedLstBx->Items().Count(), 2);
         }),
         TModalDriver::ClickOn("OK")});
    EXPECT_EQ(Keys(kCmdSaveDocument), (std::vector<uint32_t>{kCtrlS, kF2}));
    // Restoring Save also took Ctrl+S away from Uppercase; a key has one owner at a time.
    EXPECT_EQ(Keys(kCmdUppercase), (std::vector<uint32_t>{kShiftF3}));

    // This Yes goes to the question about Ctrl+S; the one asked by RestoreAllClick falls back on
    // the default Yes.
    gAnswers = {mrYes};
    Run({Select(kAllCommandsCategory, kCmdUppercase), Assign(kCtrlS), Call([](THotKeysFrm& f) { f.RestoreAllClick(); }),
         TModalDriver::ClickOn("OK")});
    EXPECT_EQ(gBoxes.back(), "Do you want to restore the original hot keys of Velmoran?");
    EXPECT_EQ(m.Overrides, std::vector<uint8_t>(4, 0));
    EXPECT_EQ(m.ComplexKeys[ckFont].Count(), 0);
    // The font key is gone but the symbol's entry has survived.
    EXPECT_EQ(m.SymbolKeys.Count(), 1);
    EXPECT_EQ(Keys(kCmdSaveDocument), (std::vector<uint32_t>{kCtrlS, kF2}));
}

TEST_F(HotKeyDialogWiring, OkWithAnUnassignedKeyAsksAndNoKeepsTheDialogOpen) {
    std::vector<uint32_t> free;
    HotKeyManager().FindFreeKeys(free, false);
    ASSERT_FALSE(free.empty());
    // No to the first OK leaves the dialog open, which the step in between checks. Yes to the
    // second closes it without assigning.
    gAnswers = {mrNo, mrYes};
    Run({Select(kAllCommandsCategory, kCmdUppercase),
         Call([&free](THotKeysFrm& f) {
             // The key is placed in the box without AssignClick, so it is still pending when OK is
             // clicked.
             f.HotKey->SetHotKey(static_cast<int32_t>(free[0]));
             f.UpdateAssignButton();
         }),
         TModalDriver::ClickOn("OK"), Call([](THotKeysFrm& f) { EXPECT_TRUE(f.Visible()); }),
         TModalDriver::ClickOn("OK")});
    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_NE(gBoxes[0].find("without assigning the \"" + HotKeyManager().HotKeyText(free[0]) +
                             "\" hot key to the \"Uppercase\" command?"),
              std::string::npos)
        << gBoxes[0];
    EXPECT_EQ(Keys(kCmdUppercase), (std::vector<uint32_t>{kShiftF3})) << "nothing was assigned";
}

TEST_F(HotKeyDialogWiring, TheAssignedListShowsAMovedKeyAsTheUsersOwn) {
    gAnswers = {mrYes};
    Run({Select(kAllCommandsCategory, kCmdUppercase), Assign(kCtrlS), TModalDriver::ClickOn("OK")});
    // The list is fetched through the services installed at start-up, so the wiring is tested
    // along with the contents.
    const auto keys = Answers<THotKeyDialogServices>().assignedKeys;
    ASSERT_NE(keys, nullptr);
    const std::vector<TAssignedHotKeyLine> lines = AssignedHotKeyLines(keys());
    // Matches a whole line, key text, tab and command name, so a key listed under another command
    // is not found.
    auto find = [&lines](const std::string& line) {
        return std::find_if(lines.begin(), lines.end(), [&](const TAssignedHotKeyLine& l) { return l.line == line; });
    };
    ASSERT_NE(find("Ctrl+S\tUppercase"), lines.end());
    EXPECT_TRUE(find("Ctrl+S\tUppercase")->byUser);
    ASSERT_NE(find("F2\tSave document"), lines.end());
    EXPECT_FALSE(find("F2\tSave document")->byUser);
    EXPECT_EQ(find("Ctrl+S\tSave document"), lines.end());
    // Uppercase has been changed by the user, yet its built-in key is not marked: the flag belongs
    // to the single key, not to the command.
    EXPECT_FALSE(find("Shift+F3\tUppercase")->byUser);
}

// "Show All Assigned Hot Keys..." in the Hot Keys dialog opens the assigned-keys list over it, with the key just given
// to Uppercase and the one Save kept; Close goes back to the Hot Keys dialog.
TEST_F(HotKeyDialogWiring, ShowAllListsTheKeysAsTheyStandInTheDialog) {
    gAnswers = {mrYes};
    std::vector<std::string> listed;
    bool closed = false;
    Run({Select(kAllCommandsCategory, kCmdUppercase), Assign(kCtrlS),
         TModalDriver::PostClickOn("Show All Assigned Hot Keys..."),
         TModalDriver::Within("Assigned Hot Keys",
                              [&listed](HWND d) {
                                  // If the window is not the expected form, the list stays empty
                                  // and the checks after Run fail.
                                  if (auto* form = dynamic_cast<TAssignedHotKeysForm*>(FindControl(d)))
                                      for (int32_t i = 0; i < form->LstBx->Items().Count(); ++i)
                                          listed.push_back(form->LstBx->Items()[i]);
                                  // Posting returns at once, so the window does not close while
                                  // this step is still using it.
                                  PostMessageA(TModalDriver::ChildWithText(d, "Close"), BM_CLICK, 0, 0);
                              }),
         [&closed](HWND) { closed = FindWindowA(nullptr, "Assigned Hot Keys") == nullptr; },
         TModalDriver::ClickOn("Cancel")});
    EXPECT_TRUE(closed) << "Close did not end the assigned-keys list";
    const auto has = [&listed](const std::string& line) {
        return std::find(listed.begin(), listed.end(), line) != listed.end();
    };
    EXPECT_TRUE(has("Ctrl+S\tUppercase"));
    EXPECT_TRUE(has("F2\tSave document"));
    EXPECT_FALSE(has("Ctrl+S\tSave document"));
    // The list showed Ctrl+S under Uppercase while the dialog was open, and Cancel then took it
    // back.
    EXPECT_EQ(Keys(kCmdUppercase), (std::vector<uint32_t>{kShiftF3})) << "Cancel kept the key";
}

// A Format Palette item is one of a key's owners: the dialog asks before taking its key, Cancel gives it back,
// OK leaves it without one, and while it has a key the assigned list shows it as the user's.
TEST_F(HotKeyDialogWiring, APaletteItemsKeyIsAskedForAndCancelGivesItBack) {
    std::vector<uint32_t> free;
    HotKeyManager().FindFreeKeys(free, false);
    ASSERT_FALSE(free.empty());
    const uint32_t key = free[0];
    // How the dialog is closed, the key the palette item should then have, and the keys of
    // Uppercase.
    struct Case {
        const char* close;
        int32_t itemKey;
        std::vector<uint32_t> uppercase;
    } cases[] = {{"Cancel", static_cast<int32_t>(key), {kShiftF3}}, {"OK", 0, {kShiftF3, key}}};
    for (const Case& c : cases) {
        ResetKeys();
        // Drops the changes of the previous case; otherwise the item would enter the second case
        // with altered data.
        FreeFormatPalette();
        ASSERT_GT(FormatPalette().Count(), 1);
        // Item 1 gets the key outside the dialog, so it counts as an existing owner when the
        // dialog opens.
        SetPaletteHotKey(1, static_cast<int32_t>(key));
        const std::string owner = PaletteItemOwnerName(1);
        const auto keys = Answers<THotKeyDialogServices>().assignedKeys;
        ASSERT_NE(keys, nullptr);
        const std::vector<TAssignedHotKeyLine> before = AssignedHotKeyLines(keys());
        const auto listed = std::find_if(before.begin(), before.end(), [&](const TAssignedHotKeyLine& l) {
            return l.line == HotKeyManager().HotKeyText(key) + "\t" + owner;
        });
        ASSERT_NE(listed, before.end()) << owner;
        EXPECT_TRUE(listed->byUser);

        gBoxes.clear();
        gAnswers = {mrYes};
        Run({Select(kAllCommandsCategory, kCmdUppercase), Assign(key),
             Call([](THotKeysFrm&) { EXPECT_EQ(FormatPalette().Item(1)->HotKey, 0) << "the item gave its key up"; }),
             TModalDriver::ClickOn(c.close)});
        ASSERT_EQ(gBoxes.size(), 1u) << c.close;
        EXPECT_NE(gBoxes[0].find("is already assigned to the \"" + owner + "\" command"), std::string::npos)
            << gBoxes[0];
        EXPECT_EQ(FormatPalette().Item(1)->HotKey, c.itemKey) << c.close;
        EXPECT_EQ(Keys(kCmdUppercase), c.uppercase) << c.close;
        // The lookup covers palette items only. After OK the key belongs to Uppercase, so the
        // result is -1 although the key is in use.
        EXPECT_EQ(FormatPalette().IndexOfHotKey(static_cast<int32_t>(key)), c.itemKey ? 1 : -1) << c.close;
    }
}

}  // namespace hotkeydialogwiringtest
