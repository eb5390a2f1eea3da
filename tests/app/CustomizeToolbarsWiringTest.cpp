// Customize Toolbars and Quick Personalization through the program's own start-up wiring: the dialog opens
// from its command on the live band, buttons dragged off, onto and along the bars change the band at once and
// the stored layout, OK keeps and Cancel takes back, Restore Default empties the stored value, a click on a bar
// selects it; the wizard's steps apply their choices and Cancel puts them back.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <map>
#include <string>

#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "commands/toolbars/CustomizeToolbarsForm.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/personalize/PersonalizeForm.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/own/PaintBox.h"
#include "dialogs/format/ModalDriver.h"

namespace {

using D = TModalDriver;

int gQuestions = 0;
int AnswerYes(const std::string&, TMsgKind, uint16_t buttons) {
    ++gQuestions;
    return (buttons & mbYes) ? mrYes : mrOK;
}

// Keeps every value in memory, as the registry and the ini file would.
class TMemoryStore : public TSettingsStorage {
public:
    void OpenKey(const std::string& name) override { key_ = name; }
    int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) override {
        auto it = values.find(key_ + "|" + name);
        return it == values.end() ? def : ClampSetting(std::stoi(it->second), min, max);
    }
    std::string ReadString(const std::string& name, const std::string& def) override {
        auto it = values.find(key_ + "|" + name);
        return it == values.end() ? def : it->second;
    }
    void WriteInteger(const std::string& name, int32_t v) override { values[key_ + "|" + name] = std::to_string(v); }
    void WriteString(const std::string& name, const std::string& v) override { values[key_ + "|" + name] = v; }
    std::map<std::string, std::string> values;

private:
    std::string key_;
};

// The screen point at the middle of a control.
TPoint32 CentreOf(TControl* control) {
    return control->ClientToScreen(TPoint32{control->Width() / 2, control->Height() / 2});
}

class CustomizeToolbarsWiringTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        SetTemplatesFolderForTest(folder_ + "Templates\\");
        InitApplication();
        CreateSharedServices();
        form_ = NewForm<TMainForm>(nullptr);
        Application()->SetMainForm(form_);
        form_->LoadMenus();
        CreateDocumentServices();
        TOptionsHolder holder;
        TFrameworkSettings framework;
        TSettingsStorage none;
        holder.ReadOptions(Options(), framework, none);
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        ToolbarManager().Settings(tsClassic).ResetToDefaults();
        InvalidateCommandContext();
        gQuestions = 0;
        asking_ = Install<TAskUserServices>({AnswerYes});
        form_->Show();
        ASSERT_NE(OpenRtf("bars.rtf", "{\\rtf1\\ansi Alpha beta\\par}"), nullptr);
        Refresh();
    }

    void TearDown() override {
        delete OpenCustomizeToolbarsForm();
        Install<TAskUserServices>(asking_);
        RemoveAllDocuments();
        FreeDocumentServices();
        Application()->SetMainForm(nullptr);
        delete form_;
        FreeSharedServices();
        SetTemplatesFolderForTest({});
        DeleteFolderTree(folder_);
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        ToolbarManager().Settings(tsClassic).ResetToDefaults();
        InvalidateCommandContext();
    }

    TDoc* OpenRtf(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        return ActiveDocument();
    }

    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
    }

    TCustomizeToolbarsForm* OpenDialog() {
        EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdCustomizeToolbars));
        CommandManager().ExecuteCommand(kCmdCustomizeToolbars);
        TCustomizeToolbarsForm* dialog = OpenCustomizeToolbarsForm();
        EXPECT_NE(dialog, nullptr);
        Application()->ProcessMessages();
        return dialog;
    }

    void Close(TCustomizeToolbarsForm* dialog, bool ok) {
        dialog->CloseWith(ok);
        Application()->ProcessMessages();
        EXPECT_EQ(OpenCustomizeToolbarsForm(), nullptr);
        Refresh();
    }

    static TCommandBar* Bar(int bar) { return MainCommandBand()->Bars[bar]; }
    static bool Shows(int bar, int32_t command) { return Bar(bar)->Visible() && Bar(bar)->FindItem(command); }
    // The first plain button of the bar.
    static TControl* FirstButton(TCommandBar* bar) {
        for (TControl* item : bar->Items())
            if (auto* button = dynamic_cast<TCommandBarButton*>(item);
                button && button->Visible() && !button->IsSeparator && !button->IsDropPart)
                return item;
        return nullptr;
    }

    TOptionsScope options_;
    std::string folder_;
    TMainForm* form_ = nullptr;
    TAskUserServices asking_;
};

}  // namespace

TEST_F(CustomizeToolbarsWiringTest, AButtonDraggedOffGoesAndCancelBringsItBack) {
    TControl* first = FirstButton(Bar(tbFile));
    ASSERT_NE(first, nullptr);
    const int32_t command = first->Tag();
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ToolbarsCustomizing());
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdBold));  // clicks on buttons select, not run
    EXPECT_EQ(SelectedBar, tbFile);                               // the first checked bar
    EXPECT_TRUE(dialog->Palette()->Visible());

    first = Bar(tbFile)->FindItem(command);
    ASSERT_NE(first, nullptr);
    const TPoint32 from = CentreOf(first);
    ASSERT_TRUE(dialog->BeginDragAt(from.x, from.y));
    const TPoint32 off = CentreOf(dialog);
    ASSERT_TRUE(dialog->EndDragAt(off.x, off.y));
    Refresh();
    EXPECT_FALSE(Shows(tbFile, command));
    EXPECT_TRUE(ToolbarManager().CurrentSettings().Customized);

    Close(dialog, false);
    EXPECT_FALSE(ToolbarsCustomizing());
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdBold));
    EXPECT_TRUE(Shows(tbFile, command));
    EXPECT_FALSE(ToolbarManager().CurrentSettings().Customized);
}

TEST_F(CustomizeToolbarsWiringTest, AddedAndMovedButtonsAreKeptByOkAndReadBackAfterARestart) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The File bar shows its whole category, so the palette first offers only separators; a button dragged off
    // the bar is offered there.
    EXPECT_EQ(FirstButton(dialog->Palette()), nullptr);
    TControl* removed = FirstButton(Bar(tbFile));
    ASSERT_NE(removed, nullptr);
    const int32_t added = removed->Tag();
    const TPoint32 grip = CentreOf(removed);
    const TPoint32 away = CentreOf(dialog);
    ASSERT_TRUE(dialog->BeginDragAt(grip.x, grip.y));
    ASSERT_TRUE(dialog->EndDragAt(away.x, away.y));
    Refresh();
    EXPECT_FALSE(Shows(tbFile, added));
    TControl* offered = dialog->Palette()->FindItem(added);
    ASSERT_NE(offered, nullptr);
    // From the palette onto the left half of the File bar's first button: it goes in front.
    const TPoint32 from = CentreOf(offered);
    TControl* target = FirstButton(Bar(tbFile));
    ASSERT_NE(target, nullptr);
    const TPoint32 to = target->ClientToScreen(TPoint32{2, target->Height() / 2});
    ASSERT_TRUE(dialog->BeginDragAt(from.x, from.y));
    ASSERT_TRUE(dialog->EndDragAt(to.x, to.y));
    Refresh();
    ASSERT_TRUE(Shows(tbFile, added));
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFile).front(), added);
    // The palette no longer offers it.
    for (TControl* item : dialog->Palette()->Items()) EXPECT_NE(item->Tag(), added);

    // Moved from the front to behind the next button.
    const std::vector<int32_t> before = ToolbarManager().CurrentSettings().EffectiveCommands(tbFile);
    TControl* moved = Bar(tbFile)->FindItem(added);
    TControl* next = Bar(tbFile)->FindItem(before[1]);
    ASSERT_TRUE(moved && next);
    const TPoint32 start = CentreOf(moved);
    const TPoint32 behind = next->ClientToScreen(TPoint32{next->Width() - 2, next->Height() / 2});
    ASSERT_TRUE(dialog->BeginDragAt(start.x, start.y));
    ASSERT_TRUE(dialog->EndDragAt(behind.x, behind.y));
    const std::vector<int32_t> after = ToolbarManager().CurrentSettings().EffectiveCommands(tbFile);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], added);
    Close(dialog, true);

    // The layout is stored, the bars restart from the store and show the button where it was put.
    TMemoryStore store;
    ToolbarManager().SaveLayouts(store);
    // Left of the button it was moved behind at the defaults, right of it after the restart.
    const auto addedFirst = [&] {
        TControl* a = Bar(tbFile)->FindItem(added);
        TControl* b = Bar(tbFile)->FindItem(after[0]);
        EXPECT_TRUE(a && b);
        return a && b && a->Left() < b->Left();
    };
    ToolbarManager().Settings(tsToolBands).ResetToDefaults();
    RebuildToolbars();
    Refresh();
    EXPECT_TRUE(addedFirst());
    ToolbarManager().LoadLayouts(store);
    RebuildToolbars();
    Refresh();
    EXPECT_FALSE(addedFirst());
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFile), after);
}

// Restore Default (answered Yes), then OK: the layout is the defaults again and is stored as an empty value.
TEST_F(CustomizeToolbarsWiringTest, RestoreDefaultThenOkStoresAnEmptyValue) {
    TControl* first = FirstButton(Bar(tbFile));
    ASSERT_NE(first, nullptr);
    const int32_t command = first->Tag();
    ASSERT_TRUE(RemoveBarCommand(tbFile, 0));
    RebuildToolbars();
    Refresh();
    EXPECT_FALSE(Shows(tbFile, command));
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->DefBtn->Enabled());
    gQuestions = 0;
    dialog->DefBtn->Click();
    EXPECT_EQ(gQuestions, 1);
    EXPECT_TRUE(Shows(tbFile, command));
    EXPECT_FALSE(dialog->DefBtn->Enabled());
    Close(dialog, true);
    EXPECT_TRUE(ToolbarManager().Settings(tsToolBands).SaveToBytes().empty());
    EXPECT_TRUE(Shows(tbFile, command));
    EXPECT_FALSE(BarComboItems(kCmdFont).empty());
}

TEST_F(CustomizeToolbarsWiringTest, StyleBarsAndSizeChangeLiveAndCancelRestoresThemAll) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // A click on the Font bar while the dialog is open selects that bar.
    TControl* fontButton = FirstButton(Bar(tbFont));
    ASSERT_NE(fontButton, nullptr);
    const TPoint32 at = CentreOf(fontButton);
    dialog->BeginDragAt(at.x, at.y);
    dialog->EndDragAt(at.x, at.y);
    Application()->ProcessMessages();
    EXPECT_EQ(SelectedBar, tbFont);

    // Uncheck the File bar: it leaves the band at once.
    dialog->EnabledListBox->SetItemIndex(tbFile);
    dialog->EnabledListBox->ToggleCheck(tbFile);
    Refresh();
    EXPECT_FALSE(Bar(tbFile)->Visible());
    EXPECT_TRUE(ToolbarManager().Settings(tsToolBands).IsBarDisabled(tbFile));
    // A wider File bar is stored, then the style switches to classic toolbars, where bar 7 cannot be switched off.
    StoreBarWidth(tbFile, 500);
    dialog->ClassicBtn->SetChecked(true);
    Refresh();
    EXPECT_EQ(Options().view.toolbarStyle, tsClassic);
    EXPECT_TRUE(Bar(tbCustom1)->Visible());
    dialog->EnabledListBox->ToggleCheck(0);  // "Classic toolbars"
    Refresh();
    EXPECT_TRUE(Bar(tbCustom1)->Visible());
    EXPECT_TRUE(IsBarEnabled(tbCustom1));

    Close(dialog, false);
    EXPECT_EQ(Options().view.toolbarStyle, tsToolBands);
    EXPECT_TRUE(Bar(tbFile)->Visible());
    EXPECT_FALSE(ToolbarManager().Settings(tsToolBands).IsBarDisabled(tbFile));
    EXPECT_EQ(ToolbarManager().Settings(tsToolBands).BarWidths[tbFile], 0);
}

// The wizard, driven in its own modal loop: the counter, a dark background chosen, Back, and Cancel.
TEST_F(CustomizeToolbarsWiringTest, TheWizardAppliesEachChoiceAndCancelPutsThemBack) {
    ASSERT_FALSE(BasicSoundSchemeAvailable());
    const uint32_t colour = ToolbarManager().CurrentSettings().BackgroundColor;
    const bool ruler = Options().view.ruler;
    std::string firstCounter, lastCounter;
    uint32_t chosen = 0;
    bool rulerDuring = ruler;
    const auto form = [](HWND d) { return dynamic_cast<TPersonalizeForm*>(FindControl(d)); };
    D driver("Quick Personalization",
             {[&](HWND d) {
                  TPersonalizeForm* wizard = form(d);
                  ASSERT_NE(wizard, nullptr);
                  firstCounter = wizard->CounterText();
                  wizard->NormalBtn->SetChecked(true);  // not on this step: the handler still applies it
                  wizard->NextClick();
              },
              [&](HWND d) {
                  TPersonalizeForm* wizard = form(d);
                  // The size and the spacing are two choices: each keeps its own button checked.
                  ASSERT_EQ(wizard->CurrentStep(), 1);
                  EXPECT_TRUE(wizard->NormalBtn->Checked());
                  EXPECT_TRUE(wizard->CompactBtn->Checked());
                  wizard->NextClick();
                  ASSERT_EQ(wizard->CurrentStep(), 2);
                  int checkedPlaces = 0;
                  for (TRadioButton* place : {wizard->DocBarBtnT, wizard->DocBarBtnB, wizard->DocBarBtnL,
                                              wizard->DocBarBTnR, wizard->DocBarBtnE})
                      if (place->Checked()) {
                          ++checkedPlaces;
                          EXPECT_EQ(place->Tag(), Options().view.docBarAlign);
                      }
                  EXPECT_EQ(checkedPlaces, 1);
                  while (wizard->CurrentStep() != 5) wizard->NextClick();
                  TPaintBox* dark = wizard->ColorBoxes().back();
                  chosen = static_cast<uint32_t>(dark->Tag());
                  wizard->ControlChange(dark);
              },
              [&](HWND d) {
                  TPersonalizeForm* wizard = form(d);
                  wizard->NextClick();
                  ASSERT_EQ(wizard->CurrentStep(), 6);
                  wizard->RulerBtn->SetChecked(!ruler);
                  rulerDuring = Options().view.ruler;
                  while (wizard->CurrentStep() != 9) wizard->NextClick();
                  lastCounter = wizard->CounterText();
                  EXPECT_EQ(wizard->NextBtn->GetCaption(), "&Finish");
                  wizard->BackClick();
                  EXPECT_EQ(wizard->CurrentStep(), 7);
              },
              [&](HWND d) {
                  HWND cancel = D::ChildWithText(d, "Cancel");
                  ASSERT_NE(cancel, nullptr);
                  ASSERT_TRUE(IsWindowVisible(cancel) && IsWindowEnabled(cancel));
                  form(d)->CancelBtn->Click();
              }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(firstCounter, "1 of 9");
    EXPECT_EQ(lastCounter, "9 of 9");
    EXPECT_NE(chosen, colour);
    EXPECT_NE(rulerDuring, ruler);
    EXPECT_GE(gQuestions, 1);  // "Are you sure ...", answered Yes
    EXPECT_EQ(ToolbarManager().CurrentSettings().BackgroundColor, colour);
    EXPECT_EQ(Options().view.ruler, ruler);
}

TEST_F(CustomizeToolbarsWiringTest, TheWizardsFinishKeepsTheChoices) {
    uint32_t chosen = 0;
    D driver("Quick Personalization",
             {[&](HWND d) {
                  auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                  ASSERT_NE(wizard, nullptr);
                  wizard->ClassicBtn->SetChecked(true);
                  while (wizard->CurrentStep() != 5) wizard->NextClick();
                  TPaintBox* box = wizard->ColorBoxes()[8];
                  chosen = static_cast<uint32_t>(box->Tag());
                  wizard->ControlChange(box);
                  while (wizard->CurrentStep() != 9) wizard->NextClick();
                  wizard->NextClick();  // Finish
              }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Options().view.toolbarStyle, tsClassic);
    EXPECT_EQ(ToolbarManager().CurrentSettings().BackgroundColor, chosen);
    EXPECT_TRUE(ToolbarManager().CurrentSettings().Customized);
    EXPECT_EQ(Options().loadSave.autoSave, TOptions().loadSave.autoSave);  // switched off only while it ran
}
