// Customize Toolbars and Quick Personalization through the program's own start-up wiring: the dialog opens
// from its command on the live band, buttons dragged off, onto and along the bars change the band at once and
// the stored layout, OK keeps and Cancel takes back, Restore Default empties the stored value, a click on a bar
// selects it; the wizard's steps apply their choices and Cancel puts them back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/FloatingToolbar.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/SoundEvents.h"
#include "app/ShellState.h"
#include "app/SoundManager.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/CommandTables.h"
#include "commands/executors/ViewCommands.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "commands/toolbars/CustomizeToolbarsForm.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/BarColors.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/WizardBlink.h"
#include "dialogs/FindReplaceForm.h"
#include "dialogs/colors/GUIColorPal.h"
#include "dialogs/options/ColorSchemes.h"
#include "dialogs/personalize/PersonalizeForm.h"
#include "dialogs/personalize/PersonalizeServices.h"
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/rulers/Ruler.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/DocView.h"
#include "document/colors/ColorManager.h"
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
#include "framework/forms/CurrentScreen.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/own/PaintBox.h"
#include "framework/themes/PreviewPictures.h"
#include "framework/themes/ToolbarLook.h"
#include "tools/find/FindSession.h"
#include "tools/spelling/RadedEzav.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/navigate/GoToForm.h"

namespace customizetoolbarswiringtest {

namespace {

using D = TModalDriver;

int gQuestions = 0;
int AnswerYes(const std::string&, TMsgKind, uint16_t buttons) {
    ++gQuestions;
    return (buttons & mbYes) ? mrYes : mrOK;
}

class CustomizeToolbarsWiringTest : public apptest::TStartedProgram {
protected:
    CustomizeToolbarsWiringTest() : TStartedProgram(AnswerYes) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        ToolbarManager().Settings(tsClassic).ResetToDefaults();
        gQuestions = 0;
        form_->Show();
        ASSERT_NE(OpenRtf("bars.rtf", "{\\rtf1\\ansi Alpha beta\\par}"), nullptr);
        Refresh();
    }

    void TearDown() override {
        delete OpenCustomizeToolbarsForm();
        EXPECT_FALSE(ToolbarsCustomizing()) << "the dialog left the customising state on";
        TStartedProgram::TearDown();
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        ToolbarManager().Settings(tsClassic).ResetToDefaults();
        SetCurrentScreen({0, 0}, 0, 0);  // the maximised main window named its monitor the current screen
    }

    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
    }

    // Picks the bar in the dialog's list of shown bars, as a click would.
    static void SelectListed(TCustomizeToolbarsForm* dialog, int bar) {
        TStrings& items = dialog->EnabledListBox->Items();
        for (int32_t i = 0; i < items.Count(); ++i)
            if (items[i] == ListedName(bar)) dialog->EnabledListBox->SetItemIndex(i);
        dialog->Refresh();
        Application()->ProcessMessages();
    }
    // The bar carries an enabled resize handle.
    static bool HasResizeHandle(int bar) {
        const TEdgeSizing* sizing = Bar(bar)->EdgeSizingRecord();
        return sizing && sizing->enabled != 0;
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
        EXPECT_EQ(FindWindowA(nullptr, "Customize Toolbars"), nullptr);
        EXPECT_FALSE(IsZoomed(form_->Handle()));
        Refresh();
    }

    static TCommandBar* Bar(int bar) { return MainCommandBand()->Bars[bar]; }
    // A bar's entry in the dialog's list: its category's name on one line.
    static std::string ListedName(int bar) {
        std::string name = CommandCategory(bar).name;
        std::replace(name.begin(), name.end(), '\r', ' ');
        return name;
    }
    static bool Shows(int bar, int32_t command) { return Bar(bar)->Visible() && Bar(bar)->FindItem(command); }
    // The first plain button of the bar.
    static TControl* FirstButton(TCommandBar* bar) {
        for (TControl* item : bar->Items())
            if (auto* button = dynamic_cast<TCommandBarButton*>(item);
                button && button->Visible() && !button->IsSeparator && !button->IsDropPart)
                return item;
        return nullptr;
    }

};

}  // namespace

// The File bar shows every command of its category, so the dialog's palette has only the separator and the row
// break to offer: both show as buttons the user can see and drag, as wide as any button.
TEST_F(CustomizeToolbarsWiringTest, ThePaletteOfAFullBarOffersTheSeparatorAndTheRowBreak) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(SelectedBar, tbFile);
    TCommandBar* palette = dialog->Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->Visible());
    for (int32_t id : {kCmdToolbarSeparator, kCmdToolbarRowBreak}) {
        auto* button = dynamic_cast<TCommandBarButton*>(palette->FindItem(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->Visible()) << id;
        EXPECT_FALSE(button->IsSeparator) << id;
        EXPECT_EQ(button->Width(), BarMetrics().buttonSize) << id;
    }
    Close(dialog, false);
}

// The start-up hooks both identifiers of the dialog, so they are enabled, and a bar the layout switches off leaves
// the band at the next refresh.
TEST_F(CustomizeToolbarsWiringTest, BothCommandsAreHookedAndSwitchedOffBarsLeaveTheBand) {
    EXPECT_EQ(CommandHook(kCmdCustomizeToolbars), CommandHook(kCmdLastSettings));
    EXPECT_NE(CommandHook(kCmdCustomizeToolbars), nullptr);
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdCustomizeToolbars));
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdLastSettings));
    EXPECT_NE(CommandHook(kCmdQuickPersonalization), nullptr);
    ASSERT_TRUE(Bar(tbFile)->Visible());
    ToolbarManager().Settings(tsToolBands).SetBarDisabled(tbFile, true);
    ASSERT_NE(GetMenu(form_->Handle()), nullptr);
    RebuildToolbars();
    // The menu bar was laid out again with drawing held off: the window is drawn again afterwards.
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    EXPECT_TRUE(GetWindowLongA(form_->Handle(), GWL_STYLE) & WS_VISIBLE);
    Refresh();
    EXPECT_FALSE(Bar(tbFile)->Visible());
    ToolbarManager().Settings(tsToolBands).SetBarDisabled(tbFile, false);
    RebuildToolbars();
    Refresh();
    // Back in the band's mask (whether it shows depends on where the band is scrolled in a narrow window).
    EXPECT_NE(form_->BandMask() & (1u << tbFile), 0u);
}

// The dialog's "Icon brightness" slider, moved with the keys as the user does, shades the bars' pictures at once:
// at 4 a picture is as drawn, each step down lifts every channel a tenth of its way to white; Cancel puts the
// layout's brightness back. Read on the File bar's first button against the picture itself, on the default white
// background, which blends nothing in.
TEST_F(CustomizeToolbarsWiringTest, TheIconBrightnessSliderShadesTheBarsPictures) {
    ASSERT_NE(Answers<TCommandBarServices>().iconBrightness, nullptr);
    const int32_t before = ToolbarManager().CurrentSettings().IconBrightness;
    ASSERT_EQ(ToolbarManager().CurrentSettings().BackgroundColor, 0xFFFFFFu);
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    auto* save = dynamic_cast<TCommandBarButton*>(FirstButton(Bar(tbFile)));
    ASSERT_NE(save, nullptr);
    ASSERT_GT(save->ImageIndex, 0);
    const int size = ToolbarImageSize();
    ASSERT_GT(size, 0);
    // The darkest pixel of the picture drawn on white.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all{0, 0, size, size};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawToolbarImage(memory, save->ImageIndex, 0, 0);
    int px = 0, py = 0, darkest = 766;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const COLORREF c = GetPixel(memory, x, y);
            if (const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c); sum < darkest) {
                darkest = sum;
                px = x;
                py = y;
            }
        }
    const COLORREF raw = GetPixel(memory, px, py);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    ASSERT_LT(darkest, 3 * 160) << "the picture has no dark pixel to watch";
    const auto lifted = [&](int brightness) {
        const int k = 4 - brightness;
        auto channel = [&](int c) { return c + k * (255 - c) / 10; };
        return RGB(channel(GetRValue(raw)), channel(GetGValue(raw)), channel(GetBValue(raw)));
    };
    const int32_t command = save->Command();
    // Every change rebuilds the bars: the button is looked up afresh each time.
    const auto shown = [&] {
        save = dynamic_cast<TCommandBarButton*>(Bar(tbFile)->FindItem(command));
        if (!save) return static_cast<COLORREF>(CLR_INVALID);
        RedrawWindow(Bar(tbFile)->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(Bar(tbFile)->Handle());
        const COLORREF c = GetPixel(dc, save->Left() + (save->Width() - size) / 2 + px,
                                    save->Top() + (save->Height() - size) / 2 + py);
        ReleaseDC(Bar(tbFile)->Handle(), dc);
        return c;
    };
    EXPECT_EQ(shown(), lifted(before)) << "the layout's brightness at opening";
    struct TCase {
        WPARAM key;
        int32_t brightness;
    };
    for (const TCase c : {TCase{VK_END, 4}, TCase{VK_HOME, 0}, TCase{VK_RIGHT, 1}, TCase{VK_RIGHT, 2}}) {
        SCOPED_TRACE(c.brightness);
        dialog->BrightnessTrackBar->SetFocus();
        SendMessageA(dialog->BrightnessTrackBar->Handle(), WM_KEYDOWN, c.key, 0);
        SendMessageA(dialog->BrightnessTrackBar->Handle(), WM_KEYUP, c.key, 0);
        Application()->ProcessMessages();
        EXPECT_EQ(ToolbarManager().CurrentSettings().IconBrightness, c.brightness);
        EXPECT_EQ(shown(), lifted(c.brightness));
    }
    Close(dialog, false);
    EXPECT_EQ(ToolbarManager().CurrentSettings().IconBrightness, before);
    EXPECT_EQ(shown(), lifted(before)) << "Cancel kept the slider's brightness";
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

// The dialog's "Background color" box opens the interface colour pop-up on the layout of the style shown: a
// preset chosen there repaints the bars at the pop-up's next tick, OK keeps it and Cancel takes it back; after a
// switch to the classic toolbars the choice is the classic layout's, not the tool bands'.
TEST_F(CustomizeToolbarsWiringTest, TheBackgroundColourBoxColoursTheBarsOfTheStyleShown) {
    constexpr uint32_t kDarkGreen = 0x204020;
    struct TCase {
        bool classic;
        bool ok;
    };
    for (const TCase c : {TCase{false, false}, TCase{false, true}, TCase{true, false}, TCase{true, true}}) {
        SCOPED_TRACE(std::string(c.classic ? "classic" : "tool bands") + (c.ok ? ", OK" : ", Cancel"));
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        ToolbarManager().Settings(tsClassic).ResetToDefaults();
        Options().view.toolbarStyle = tsToolBands;
        RebuildToolbars();
        Refresh();
        const uint32_t before = ToolbarManager().Settings(c.classic ? tsClassic : tsToolBands).BackgroundColor;
        ASSERT_NE(before, kDarkGreen);
        TCustomizeToolbarsForm* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->ColorCmbBx, nullptr);
        EXPECT_TRUE(dialog->ColorCmbBx->Visible());
        if (c.classic) {
            dialog->ClassicBtn->SetChecked(true);
            dialog->ControlChange(dialog->ClassicBtn);
            ASSERT_EQ(Options().view.toolbarStyle, tsClassic);
        }
        dialog->ColorCmbBx->OpenPopup();
        Application()->ProcessMessages();
        TGUIColorPal* pal = dialog->ColorCmbBx->PopupForm()->Palette;
        EXPECT_TRUE(dialog->ColorCmbBx->PopupForm()->Visible());
        TColPaintBox* green = nullptr;
        for (TColPaintBox* box : pal->DarkBoxes)
            if (static_cast<uint32_t>(box->Tag()) == kDarkGreen) green = box;
        ASSERT_NE(green, nullptr);
        green->Click();
        pal->Tick(GetTickCount());
        const TToolbarSettings& shown = ToolbarManager().Settings(c.classic ? tsClassic : tsToolBands);
        const TToolbarSettings& other = ToolbarManager().Settings(c.classic ? tsToolBands : tsClassic);
        EXPECT_EQ(shown.BackgroundColor, kDarkGreen);
        EXPECT_NE(other.BackgroundColor, kDarkGreen) << "the colour went to the style not shown";
        EXPECT_TRUE(CurrentToolbarLook().dark);
        EXPECT_EQ(CommandBarColor(), BarColorOf(kDarkGreen));
        EXPECT_TRUE(dialog->DefBtn->Enabled());  // the layout is customised now
        Close(dialog, c.ok);
        EXPECT_EQ(Options().view.toolbarStyle, c.ok && c.classic ? tsClassic : tsToolBands);
        EXPECT_EQ(ToolbarManager().Settings(c.classic ? tsClassic : tsToolBands).BackgroundColor,
                  c.ok ? kDarkGreen : before);
        EXPECT_EQ(CurrentToolbarLook().dark, c.ok);
    }
}

// The wizard's left strip shows its picture above the counter: a small window whose title bar is one long navy
// run, which the strip's texts (navy too) never make.
TEST_F(CustomizeToolbarsWiringTest, TheWizardsLeftStripShowsItsPicture) {
    int longestNavyRun = 0;
    D driver("Quick Personalization", {[&](HWND d) {
                 auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                 ASSERT_NE(wizard, nullptr);
                 RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                 const TPaintBox* strip = wizard->PaintBoxL;
                 HDC dc = GetDC(d);
                 for (int y = strip->Top(); y < strip->Top() + strip->Height(); ++y) {
                     int run = 0;
                     for (int x = strip->Left(); x < strip->Left() + strip->Width(); ++x) {
                         run = GetPixel(dc, x, y) == 0x800000 ? run + 1 : 0;
                         longestNavyRun = std::max(longestNavyRun, run);
                     }
                 }
                 ReleaseDC(d, dc);
                 wizard->CancelBtn->Click();
             }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    EXPECT_TRUE(driver.Finished());
    EXPECT_GE(longestNavyRun, 45);  // the title bar left of the brush; a letter's stroke is a fraction of it
}

// The wizard's sounds step as the start-up answers it: on gives the basic scheme from the documents folder with no
// event disabled, off no scheme; Cancel's copy brings back the user's own choices, scheme and all.
// A colour scheme chosen in the wizard, or put back by its Cancel, applies with the preview pictures drawn afresh in
// its colours: the cached ones go.
TEST_F(CustomizeToolbarsWiringTest, TheWizardsAppliedOptionsDropThePreviewPicturesOfTheFormerColours) {
    const auto apply = Answers<TPersonalizeServices>().applyOptions;
    ASSERT_NE(apply, nullptr);
    BuildPreviewPictures();
    ASSERT_NE(WrapPicture(0), nullptr);
    ASSERT_NE(PositionPicture(0), nullptr);
    apply();
    EXPECT_EQ(WrapPicture(0), nullptr);
    EXPECT_EQ(PositionPicture(0), nullptr);
}

TEST_F(CustomizeToolbarsWiringTest, TheWizardsSoundChoiceSwitchesTheBasicSchemeAndCancelPutsTheSoundsBack) {
    const TPersonalizeServices& wizard = Answers<TPersonalizeServices>();
    ASSERT_NE(wizard.setTypingSounds, nullptr);
    ASSERT_NE(wizard.keepSounds, nullptr);
    ASSERT_NE(wizard.restoreSounds, nullptr);
    ASSERT_NE(wizard.typingSounds, nullptr);
    TSoundManager* sounds = SoundManager();
    ASSERT_NE(sounds, nullptr);
    const TSoundChoices before = sounds->settings;
    TSoundChoices own;
    own.SchemeFileName = "";
    own.DisabledEvents = {seTypeDefaultKey, 13000};
    own.Overrides = {{folder_ + "mine.wav", 13000}};
    static_cast<TSoundChoices&>(sounds->settings) = own;
    sounds->LoadScheme();
    EXPECT_FALSE(wizard.typingSounds());  // the keystroke is among the disabled events

    wizard.keepSounds();
    wizard.setTypingSounds(true);
    EXPECT_EQ(sounds->settings.SchemeFileName, GetAppFolder(kAppFolderDocuments) + "Basic.vsn");
    EXPECT_TRUE(sounds->settings.DisabledEvents.empty());
    wizard.setTypingSounds(false);
    EXPECT_EQ(sounds->settings.SchemeFileName, "");
    wizard.restoreSounds();
    EXPECT_TRUE(static_cast<const TSoundChoices&>(sounds->settings) == own);
    static_cast<TSoundChoices&>(sounds->settings) = before;
    sounds->LoadScheme();
}

// The resize handle of the edited bar: its sizing edge is red and the other blue, no other bar has a handle, and a
// drag of the red edge (or a double click on it) stores the bar's width and lays the band out again at once. The
// Help bar at the right end has none. Cancel takes every width back and leaves no handle behind.
TEST_F(CustomizeToolbarsWiringTest, OnlyTheEditedBarsRedEdgeSizesItAndCancelTakesTheWidthBack) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const auto select = [&](int bar) { SelectListed(dialog, bar); };
    select(tbEdit);
    ASSERT_EQ(SelectedBar, tbEdit);
    TCommandBar* edit = Bar(tbEdit);
    ASSERT_TRUE(edit->Visible());
    ASSERT_TRUE(Bar(tbFile)->Visible());
    for (int bar = 0; bar < kBandBarCount; ++bar) {
        if (Bar(bar)) {
            EXPECT_EQ(HasResizeHandle(bar), bar == tbEdit) << "bar " << bar;
        }
    }
    EXPECT_TRUE(dialog->InfoLbl2->Visible());  // "To resize the toolbar, grab && drag its red border."

    // The edges as the screen shows them.
    RedrawWindow(MainCommandBand()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const auto pixel = [](TCommandBar* bar, int x) {
        HDC dc = GetDC(bar->Handle());
        const COLORREF c = GetPixel(dc, x, bar->Height() / 2);
        ReleaseDC(bar->Handle(), dc);
        return c;
    };
    EXPECT_EQ(pixel(edit, edit->Width() - 2), 0x0000FFu) << "the sizing edge is not red";
    EXPECT_EQ(pixel(edit, 1), 0xFF0000u) << "the other edge is not blue";
    EXPECT_NE(pixel(Bar(tbFile), Bar(tbFile)->Width() - 2), 0x0000FFu) << "a bar not edited shows a red edge";

    const TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const int32_t standard = edit->Width();
    const int32_t least = settings.GetBarMinWidth(tbEdit, BarMetrics(), ScreenWidth());
    ASSERT_LT(least, standard - 40);
    const auto send = [](TCommandBar* bar, UINT msg, int x, WPARAM keys) {
        const int y = bar->Height() / 2;
        const TPoint32 p = bar->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
        SendMessageA(bar->Handle(), msg, keys, PointParam(x, y));
    };
    // Each drag starts on the red edge of the bar as it is and moves the pointer as far as the wanted width asks.
    const auto drag = [&](int32_t wanted) {
        const int32_t from = edit->Width() - 2;
        const int32_t to = from + wanted - edit->Width();
        send(edit, WM_LBUTTONDOWN, from, MK_LBUTTON);
        ASSERT_EQ(edit->EdgeSizingRecord()->tracking, 1) << "the press on the red edge did not start sizing";
        send(edit, WM_MOUSEMOVE, to, MK_LBUTTON);
        EXPECT_NE(edit->EdgeSizingRecord()->hintWindow, nullptr) << "no size hint while dragging";
        send(edit, WM_LBUTTONUP, to, 0);
        Application()->ProcessMessages();
        EXPECT_EQ(edit->EdgeSizingRecord()->tracking, 0);
    };
    struct TCase {
        const char* what;
        int32_t wanted;
        int32_t width;   // the bar's width then
        int32_t stored;  // "BarWidths"
    };
    for (const TCase c : {TCase{"wider", standard + 60, standard + 60, standard + 60},
                          TCase{"below the least", 5, least, least},
                          TCase{"back to the standard", standard, standard, 0}}) {
        SCOPED_TRACE(c.what);
        drag(c.wanted);
        EXPECT_EQ(settings.BarWidths[tbEdit], c.stored);
        EXPECT_EQ(edit->Width(), c.width);
        EXPECT_TRUE(HasResizeHandle(tbEdit)) << "the rebuild lost the handle";
    }
    EXPECT_TRUE(dialog->DefBtn->Enabled());  // the layout is customised

    // A double click on the edge gives the default back.
    drag(standard + 30);
    ASSERT_EQ(settings.BarWidths[tbEdit], standard + 30);
    send(edit, WM_LBUTTONDBLCLK, edit->Width() - 2, MK_LBUTTON);
    send(edit, WM_LBUTTONUP, edit->Width() - 2, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(settings.BarWidths[tbEdit], 0);
    EXPECT_EQ(edit->Width(), standard);

    select(tbHelp);
    EXPECT_EQ(SelectedBar, tbHelp);
    EXPECT_FALSE(HasResizeHandle(tbHelp));
    EXPECT_FALSE(HasResizeHandle(tbEdit));
    EXPECT_FALSE(dialog->InfoLbl2->Visible());

    select(tbEdit);
    drag(standard + 40);
    ASSERT_EQ(ToolbarManager().Settings(tsToolBands).BarWidths[tbEdit], standard + 40);
    Close(dialog, false);
    EXPECT_EQ(ToolbarManager().Settings(tsToolBands).BarWidths[tbEdit], 0);
    EXPECT_EQ(Bar(tbEdit)->Width(), standard);
    for (int bar = 0; bar < kBandBarCount; ++bar) {
        if (Bar(bar)) {
            EXPECT_FALSE(HasResizeHandle(bar)) << "bar " << bar << " kept its handle";
        }
    }
}

// The edited bar's combo boxes take handles on their right edges: a drag there sizes the box within twice the
// scroll bar's width and a quarter of the screen, stores the width for that box on that bar (the default as no
// record) and rebuilds the bars once the drag is over; a drag cancelled (by the system or by Esc) changes nothing;
// the other bars' boxes have no handle; Cancel takes the stored widths back. While its bar is edited the box shows
// only its name, so it keeps its name's width; the stored width shows once the bar is no longer edited.
TEST_F(CustomizeToolbarsWiringTest, TheEditedBarsComboBoxesAreSizedByTheirRightEdge) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const auto firstBox = [](int bar) -> TCommandBarComboBox* {
        if (!Bar(bar) || !Bar(bar)->Visible()) return nullptr;
        for (TControl* item : Bar(bar)->Items())
            if (auto* box = dynamic_cast<TCommandBarComboBox*>(item); box && box->Visible()) return box;
        return nullptr;
    };
    int edited = -1;
    for (int bar = 0; bar < kBandBarCount && edited < 0; ++bar)
        if (bar != tbHelp && bar != tbDocumentBar && firstBox(bar)) edited = bar;
    ASSERT_GE(edited, 0) << "no bar in the band shows a combo box";
    const int32_t standard = firstBox(edited)->Width();
    SelectListed(dialog, edited);
    ASSERT_EQ(SelectedBar, edited);
    const int32_t command = firstBox(edited)->Command();
    const int32_t named = firstBox(edited)->Width();  // the box shows its name
    const auto handled = [](TCommandBarComboBox* box) {
        const TEdgeSizing* sizing = box->EdgeSizingRecord();
        return sizing && sizing->enabled != 0;
    };
    EXPECT_TRUE(handled(firstBox(edited)));
    // Rebuilt by any road (here without the dialog filling itself again), the new boxes have their handles.
    RebuildToolbars();
    EXPECT_TRUE(handled(firstBox(edited))) << "a rebuild lost the handle";
    for (int bar = 0; bar < kBandBarCount; ++bar)
        if (bar != edited && firstBox(bar)) EXPECT_FALSE(handled(firstBox(bar))) << "bar " << bar;

    const TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const auto stored = [&] {
        int32_t width = 0;
        for (const TComboWidthRecord& r : settings.ComboWidths)
            if (r.command == command) width = r.width;
        return width;
    };
    const int32_t least = 2 * GetSystemMetrics(SM_CXVSCROLL), most = ScreenWidth() / 4;
    ASSERT_EQ(stored(), 0);
    const auto send = [](TCommandBarComboBox* box, UINT msg, int x, WPARAM keys) {
        const int y = box->Height() / 2;
        const TPoint32 p = box->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
        SendMessageA(box->Handle(), msg, keys, PointParam(x, y));
    };
    // From the box's right edge as it is to where the wanted width puts it.
    enum { kNoCancel, kCancelMode, kEsc };
    const auto drag = [&](int32_t wanted, int cancel) {
        TCommandBarComboBox* box = firstBox(edited);
        ASSERT_NE(box, nullptr);
        const int32_t from = box->Width() - 2, to = from + wanted - box->Width();
        send(box, WM_LBUTTONDOWN, from, MK_LBUTTON);
        ASSERT_EQ(box->EdgeSizingRecord()->tracking, 1) << "the press on the edge did not start sizing";
        send(box, WM_MOUSEMOVE, to, MK_LBUTTON);
        if (cancel == kEsc) {
            // The key goes where the keyboard is: the dialog's slider.
            dialog->BrightnessTrackBar->SetFocus();
            PostMessageA(dialog->BrightnessTrackBar->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
            Application()->ProcessMessages();
        }
        if (cancel == kCancelMode) SendMessageA(box->Handle(), WM_CANCELMODE, 0, 0);
        if (cancel) {
            EXPECT_EQ(box->EdgeSizingRecord()->tracking, 0);
            EXPECT_NE(OpenCustomizeToolbarsForm(), nullptr) << "Esc closed the dialog";
            send(box, WM_LBUTTONUP, to, 0);
        } else {
            send(box, WM_LBUTTONUP, to, 0);
            // The box is in its own mouse handling: the bars are rebuilt afterwards, from the dialog's idle work.
            EXPECT_EQ(firstBox(edited), box) << "the bars were rebuilt inside the box's release";
        }
        Application()->ProcessMessages();
    };
    struct TCase {
        const char* what;
        int32_t wanted;
        int cancel;
        int32_t stored;  // its record, 0 none
    };
    const TCase cases[] = {
        {"wider", standard + 40, kNoCancel, standard + 40},
        {"cancelled", standard + 90, kCancelMode, standard + 40},
        {"Esc", standard + 70, kEsc, standard + 40},
        {"below the least", 4, kNoCancel, least},
        {"past the most", most + 200, kNoCancel, most},
        {"back to the standard", standard, kNoCancel, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.wanted, c.cancel);
        EXPECT_EQ(stored(), c.stored);
        ASSERT_NE(firstBox(edited), nullptr);
        EXPECT_EQ(firstBox(edited)->Width(), named);
        EXPECT_TRUE(handled(firstBox(edited))) << "the rebuild lost the handle";
    }
    drag(standard + 30, kNoCancel);
    ASSERT_EQ(stored(), standard + 30);
    EXPECT_TRUE(dialog->DefBtn->Enabled());  // the layout is customised
    // Another bar edited: the box shows the stored width.
    SelectListed(dialog, edited == tbFile ? tbEdit : tbFile);
    ASSERT_NE(firstBox(edited), nullptr);
    EXPECT_EQ(firstBox(edited)->Width(), standard + 30);
    EXPECT_FALSE(handled(firstBox(edited)));
    Close(dialog, false);
    EXPECT_EQ(stored(), 0) << "Cancel kept the box's width";
    EXPECT_EQ(firstBox(edited)->Width(), standard);
    EXPECT_FALSE(handled(firstBox(edited)));
}

// The press on a box's sizing edge comes through the program's message loop, where the dialog also watches for
// buttons being dragged: it sizes the box, and the release further right moves no button of the bar.
TEST_F(CustomizeToolbarsWiringTest, AnEdgeDragOfABoxThroughTheMessageLoopSizesItAndMovesNothing) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    SelectListed(dialog, tbFont);
    ASSERT_EQ(SelectedBar, tbFont);
    const auto sizeBox = [] { return dynamic_cast<TCommandBarComboBox*>(Bar(tbFont)->FindItem(kCmdFontSize)); };
    TCommandBarComboBox* box = sizeBox();
    ASSERT_NE(box, nullptr);
    const std::vector<int32_t> before = ToolbarManager().CurrentSettings().EffectiveCommands(tbFont);
    const int32_t index = box->ListIndex;
    const int32_t wanted = box->Width() + 40;
    const int y = box->Height() / 2;
    const TPoint32 from = box->ClientToScreen({box->Width() - 2, y});
    // Posted with the pointer where a real press would be, so that the messages pass the loop's filter.
    const auto post = [](TCommandBarComboBox* target, UINT msg, TPoint32 at, WPARAM keys) {
        SetCursorPos(at.x, at.y);
        const TPoint32 client = target->ScreenToClient(at);
        PostMessageA(target->Handle(), msg, keys, PointParam(client.x, client.y));
        Application()->ProcessMessages();
    };
    post(box, WM_LBUTTONDOWN, from, MK_LBUTTON);
    ASSERT_EQ(sizeBox(), box);
    EXPECT_EQ(box->EdgeSizingRecord()->tracking, 1) << "the press did not start sizing";
    for (int step = 1; step <= 4; ++step) post(box, WM_MOUSEMOVE, {from.x + 10 * step, from.y}, MK_LBUTTON);
    ASSERT_EQ(sizeBox(), box) << "the bar was rebuilt while the box was being sized";
    post(box, WM_LBUTTONUP, {from.x + 40, from.y}, 0);
    Application()->ProcessMessages();
    ReleaseCapture();
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFont), before) << "a button moved";
    ASSERT_NE(sizeBox(), nullptr);
    EXPECT_EQ(sizeBox()->ListIndex, index);
    EXPECT_EQ(ToolbarManager().CurrentSettings().GetComboWidth(tbFont, kCmdFontSize, BarMetrics(), ScreenWidth()),
              wanted);
    Close(dialog, true);
    ASSERT_NE(sizeBox(), nullptr);
    EXPECT_EQ(sizeBox()->Width(), wanted);
}

namespace {

// The real pointer at a screen point, with the button pressed or released there, the program's loop then run for a
// while so that the input has arrived and been handled.
void RealMouse(TPoint32 at, DWORD button = 0) {
    apptest::MouseTo(GetDesktopWindow(), POINT{at.x, at.y}, button);
    for (int i = 0; i < 8; ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
        Application()->ProcessMessages();
    }
}

// Whatever a test left: the button up, no list of a bar's box open, no capture.
struct TMouseReleased {
    TPoint32 at;
    ~TMouseReleased() {
        RealMouse(at, MOUSEEVENTF_LEFTUP);
        if (TCommandBarBand* band = MainCommandBand())
            for (TCommandBar* bar : band->Bars)
                for (TControl* item : bar ? bar->Items() : std::vector<TControl*>{})
                    if (auto* box = dynamic_cast<TCommandBarComboBox*>(item); box && box->HandleAllocated())
                        SendMessageA(box->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
        ReleaseCapture();
        Application()->ProcessMessages();
    }
};

// A combo box's list shows: a window of the list class, shown, of this thread.
bool AnyListOpen() {
    bool open = false;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            char name[32] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::string(name) == "ComboLBox" && IsWindowVisible(window)) *reinterpret_cast<bool*>(found) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&open));
    return open;
}

int32_t IndexIn(const std::vector<int32_t>& list, int32_t command) {
    const auto at = std::find(list.begin(), list.end(), command);
    return at == list.end() ? -1 : static_cast<int32_t>(at - list.begin());
}

}  // namespace

// With the Font bar edited, a real press in the middle of its size box (shown by name) is the start of a drag, as on
// a button: the box's list stays closed and the box takes no focus; released on the left part of the font name box,
// the size box moves in front of it. A real click on a box of a bar not edited selects that bar and opens nothing.
TEST_F(CustomizeToolbarsWiringTest, ARealPressOnANamedBoxDragsItAndOpensNoList) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    SelectListed(dialog, tbFont);
    ASSERT_EQ(SelectedBar, tbFont);
    const auto boxOf = [](int bar, int32_t command) {
        return dynamic_cast<TCommandBarComboBox*>(Bar(bar)->FindItem(command));
    };
    TCommandBarComboBox* size = boxOf(tbFont, kCmdFontSize);
    TCommandBarComboBox* font = boxOf(tbFont, kCmdFont);
    ASSERT_NE(size, nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(size->Style(), csDropDownList) << "the edited bar does not show its box by name";
    const std::vector<int32_t> before = ToolbarManager().CurrentSettings().EffectiveCommands(tbFont);
    ASSERT_LT(IndexIn(before, kCmdFont), IndexIn(before, kCmdFontSize));

    const TPoint32 from = size->ClientToScreen({size->Width() / 2, size->Height() / 2});
    const TPoint32 to = font->ClientToScreen({4, font->Height() / 2});
    TMouseReleased release{to};
    RealMouse(from);
    RealMouse(from, MOUSEEVENTF_LEFTDOWN);
    EXPECT_FALSE(AnyListOpen()) << "the press opened the box's list";
    EXPECT_NE(GetFocus(), size->Handle()) << "the press gave the box the keyboard";
    for (int step = 1; step <= 6; ++step)
        RealMouse({from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6}, 0);
    RealMouse(to, MOUSEEVENTF_LEFTUP);
    const std::vector<int32_t> after = ToolbarManager().CurrentSettings().EffectiveCommands(tbFont);
    EXPECT_EQ(IndexIn(after, kCmdFontSize), IndexIn(before, kCmdFont)) << "the size box did not move";
    EXPECT_EQ(IndexIn(after, kCmdFont), IndexIn(before, kCmdFont) + 1);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(GetCapture(), nullptr);

    // A plain click on a box of another bar: that bar is edited next, and no list opens.
    TCommandBarComboBox* other = nullptr;
    int otherBar = -1;
    for (int bar = 0; bar < kBandBarCount && !other; ++bar)
        for (TControl* item : bar == tbFont || !Bar(bar)->Visible() ? std::vector<TControl*>{} : Bar(bar)->Items())
            if (auto* box = dynamic_cast<TCommandBarComboBox*>(item); box && box->Visible()) {
                other = box;
                otherBar = bar;
                break;
            }
    ASSERT_NE(other, nullptr) << "no other bar of the band shows a box";
    const TPoint32 centre = other->ClientToScreen({other->Width() / 2, other->Height() / 2});
    release.at = centre;
    RealMouse(centre);
    RealMouse(centre, MOUSEEVENTF_LEFTDOWN);  // the bar is rebuilt for its selection meanwhile: other is gone
    EXPECT_FALSE(AnyListOpen()) << "the press opened the list of a box on a bar not edited";
    RealMouse(centre, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(SelectedBar, otherBar);
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFont), after);
    Close(dialog, false);
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFont), before) << "Cancel kept the move";
}

namespace {

// The plain buttons of a bar in their order: not an arrow part, a separator or a row end.
std::vector<TCommandBarButton*> PlainButtons(TCommandBar* bar) {
    std::vector<TCommandBarButton*> out;
    for (TControl* item : bar->Items())
        if (auto* button = dynamic_cast<TCommandBarButton*>(item); button && button->Visible() &&
                                                                  !button->IsSeparator && !button->IsDropPart &&
                                                                  !button->IsRowEnd)
            out.push_back(button);
    return out;
}

// A button's right edge, its arrow part included.
int32_t RightOf(const TCommandBarButton* button) {
    const TCommandBarButton* end = button->HasDropPart && button->Partner ? button->Partner : button;
    return end->Left() + end->Width();
}

constexpr int32_t kCursorDragRemove = 40;  // "DragRmv": a release there removes the button

bool ShowsCursor(int32_t index) {
    return GetCursor() == Application()->GetCursorHandle(index);
}

// The colour on the screen at a point of the bar (as the bar drew it last).
COLORREF PixelOf(TCommandBar* bar, int32_t x, int32_t y) {
    HDC dc = GetDC(bar->Handle());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(bar->Handle(), dc);
    return colour;
}

}  // namespace

// A button dragged with the real mouse while the File bar is edited: where a release would move it, the bar shows a
// 2-pixel inverted mark a button high half a gap before the item it would go in front of, and the cursor is the
// dragging one; right beside itself (no change) and over another bar's button the mark goes, the cursor saying
// nothing happens there or that the button would be removed; Esc ends the drag with nothing changed even off the
// bars, and a release on the mark moves the button there and takes the mark away.
TEST_F(CustomizeToolbarsWiringTest, ADraggedButtonShowsWhereItWouldGoAndEscTakesTheMarkAway) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(SelectedBar, tbFile);
    TCommandBar* file = Bar(tbFile);
    std::vector<TCommandBarButton*> buttons = PlainButtons(file);
    ASSERT_GE(buttons.size(), 4u);
    TCommandBarButton* first = buttons[0];
    TCommandBarButton* third = buttons[2];
    const int32_t moved = first->Command(), target = third->Command();
    const std::vector<int32_t> before = ToolbarManager().CurrentSettings().EffectiveCommands(tbFile);
    TCommandBar* other = nullptr;
    for (int bar = 0; bar < kBandBarCount && !other; ++bar)
        if (bar != tbFile && Bar(bar)->Visible() && !PlainButtons(Bar(bar)).empty()) other = Bar(bar);
    ASSERT_NE(other, nullptr);
    TControl* otherButton = PlainButtons(other).front();

    const TBarMetrics& m = BarMetrics();
    const int32_t markX = third->Left() - m.buttonGap / 2;
    const TRect expectedMark{markX - 1, third->Top(), markX + 1, third->Top() + m.buttonSize};
    const COLORREF face = CommandBarColor() & 0xFFFFFF;
    ASSERT_EQ(PixelOf(file, markX, third->Top() + m.buttonSize / 2), face);
    const int32_t y = first->Top() + first->Height() / 2;
    const TPoint32 from = file->ClientToScreen({first->Left() + first->Width() / 2, y});
    const TPoint32 offBars = form_->ClientToScreen(
        {form_->GetClientWidth() / 2, MainCommandBand()->Top() + MainCommandBand()->Height() + 80});
    struct TCase {
        const char* name;
        TPoint32 at;
        int32_t cursor;
        bool marked;
    };
    const TCase cases[] = {
        {"the third button's left part", file->ClientToScreen({third->Left() + 3, y}), kCursorTextDrag, true},
        {"its own right part: no change", file->ClientToScreen({RightOf(first) - 2, y}), kCursorNoDrop, false},
        {"its own left part: no change", file->ClientToScreen({first->Left() + 2, y}), kCursorNoDrop, false},
        {"another bar's button", otherButton->ClientToScreen({otherButton->Width() / 2, otherButton->Height() / 2}),
         kCursorDragRemove, false},
        {"off the bars", offBars, kCursorDragRemove, false},
        {"back on the third button's left part", file->ClientToScreen({third->Left() + 3, y}), kCursorTextDrag, true},
    };
    TMouseReleased release{from};
    RealMouse(from);
    RealMouse(from, MOUSEEVENTF_LEFTDOWN);
    RealMouse({from.x + 2, from.y + 2});  // within the threshold: no drag yet
    EXPECT_FALSE(dialog->Dragging());
    EXPECT_EQ(BarDropMarkOwner(), nullptr);
    for (const TCase& c : cases) {
        RealMouse(c.at);
        EXPECT_TRUE(dialog->Dragging()) << c.name;
        ASSERT_FALSE(PlainButtons(file).empty());
        EXPECT_EQ(PlainButtons(file).front()->DownState, 1) << c.name << ": the carried button is not shown down";
        EXPECT_TRUE(ShowsCursor(c.cursor)) << c.name << ": not cursor " << c.cursor;
        EXPECT_EQ(BarDropMarkOwner(), c.marked ? file : nullptr) << c.name;
        if (c.marked) {
            EXPECT_EQ(BarDropMarkRect(), expectedMark) << c.name;
            for (int32_t dy : {0, m.buttonSize / 2, m.buttonSize - 1})
                for (int32_t dx : {-1, 0})
                    EXPECT_EQ(PixelOf(file, markX + dx, third->Top() + dy), ~face & 0xFFFFFF)
                        << c.name << ": the mark is not inverted at " << dx << ", " << dy;
        }
        EXPECT_EQ(PixelOf(file, markX, third->Top() + m.buttonSize / 2), c.marked ? (~face & 0xFFFFFF) : face)
            << c.name;
    }
    // Esc, back off the bars where a release would remove the button: the drag ends and nothing changes.
    RealMouse(offBars);
    apptest::KeyEvent(VK_ESCAPE, false);
    apptest::KeyEvent(VK_ESCAPE, true);
    RealMouse(offBars);
    EXPECT_FALSE(dialog->Dragging());
    EXPECT_EQ(OpenCustomizeToolbarsForm(), dialog) << "Esc closed the dialog instead of ending the drag";
    EXPECT_EQ(PlainButtons(Bar(tbFile)).front()->DownState, 0) << "the button stayed down after Esc";
    EXPECT_EQ(BarDropMarkOwner(), nullptr);
    RealMouse(offBars, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFile), before) << "the cancelled drag changed";
    EXPECT_TRUE(Shows(tbFile, moved));

    // Dragged again and released on the mark: the button goes in front of the third.
    buttons = PlainButtons(Bar(tbFile));
    ASSERT_GE(buttons.size(), 4u);
    const TPoint32 again = Bar(tbFile)->ClientToScreen({buttons[0]->Left() + buttons[0]->Width() / 2, y});
    const TPoint32 onMark = Bar(tbFile)->ClientToScreen({buttons[2]->Left() + 3, y});
    release.at = onMark;
    RealMouse(again);
    RealMouse(again);
    RealMouse(again, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 4; ++step)
        RealMouse({again.x + (onMark.x - again.x) * step / 4, again.y});
    // A loaded machine may hand the last moves over late.
    for (int wait = 0; wait < 20 && BarDropMarkOwner() != Bar(tbFile); ++wait) RealMouse(onMark);
    EXPECT_EQ(BarDropMarkOwner(), Bar(tbFile));
    RealMouse(onMark, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(BarDropMarkOwner(), nullptr) << "the drop left its mark";
    EXPECT_FALSE(dialog->Dragging());
    const std::vector<int32_t> after = ToolbarManager().CurrentSettings().EffectiveCommands(tbFile);
    EXPECT_EQ(IndexIn(after, moved), IndexIn(before, target) - 1) << "the button did not move to the mark";
    EXPECT_EQ(IndexIn(after, target), IndexIn(before, target));
    EXPECT_EQ(after.size(), before.size());
    Close(dialog, false);
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFile), before) << "Cancel kept the move";
}

// A quick second press after a click comes as a double click: it is a press all the same, and carries the button.
TEST_F(CustomizeToolbarsWiringTest, ASecondPressThatComesAsADoubleClickStillCarriesTheButton) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(SelectedBar, tbFile);
    std::vector<TCommandBarButton*> buttons = PlainButtons(Bar(tbFile));
    ASSERT_GE(buttons.size(), 4u);
    const int32_t moved = buttons[0]->Command(), target = buttons[2]->Command();
    const std::vector<int32_t> before = ToolbarManager().CurrentSettings().EffectiveCommands(tbFile);
    const int32_t y = buttons[0]->Top() + buttons[0]->Height() / 2;
    const TPoint32 from = Bar(tbFile)->ClientToScreen({buttons[0]->Left() + buttons[0]->Width() / 2, y});
    const TPoint32 onMark = Bar(tbFile)->ClientToScreen({buttons[2]->Left() + 3, y});
    // Posted with the pointer where a real press would be, so that the messages pass the loop's filter.
    const auto post = [](UINT msg, TPoint32 at, WPARAM keys) {
        SetCursorPos(at.x, at.y);
        const TPoint32 client = Bar(tbFile)->ScreenToClient(at);
        PostMessageA(Bar(tbFile)->Handle(), msg, keys, PointParam(client.x, client.y));
        Application()->ProcessMessages();
    };
    post(WM_LBUTTONDOWN, from, MK_LBUTTON);
    post(WM_LBUTTONUP, from, 0);
    post(WM_LBUTTONDBLCLK, from, MK_LBUTTON);
    for (int step = 1; step <= 4; ++step)
        post(WM_MOUSEMOVE, {from.x + (onMark.x - from.x) * step / 4, from.y}, MK_LBUTTON);
    EXPECT_TRUE(dialog->Dragging()) << "the double click carried nothing";
    EXPECT_EQ(BarDropMarkOwner(), Bar(tbFile));
    post(WM_LBUTTONUP, onMark, 0);
    ReleaseCapture();
    Application()->ProcessMessages();
    EXPECT_FALSE(dialog->Dragging());
    const std::vector<int32_t> after = ToolbarManager().CurrentSettings().EffectiveCommands(tbFile);
    EXPECT_EQ(IndexIn(after, moved), IndexIn(before, target) - 1) << "the button did not move to the mark";
    EXPECT_EQ(after.size(), before.size());
    Close(dialog, false);
}

// The palette's separator dragged with the real mouse: over the edited bar it would be added (dragging cursor, mark);
// over the palette and off the bars nothing would happen (no mark, the no-drop cursor); the release off the bars adds
// nothing and leaves no mark.
TEST_F(CustomizeToolbarsWiringTest, APaletteEntryIsMarkedOnlyOverTheEditedBar) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(SelectedBar, tbFile);
    TControl* separator = dialog->Palette()->FindItem(kCmdToolbarSeparator);
    ASSERT_NE(separator, nullptr);
    const std::vector<TCommandBarButton*> buttons = PlainButtons(Bar(tbFile));
    ASSERT_GE(buttons.size(), 2u);
    const std::vector<int32_t> before = ToolbarManager().CurrentSettings().EffectiveCommands(tbFile);
    const TPoint32 from = separator->ClientToScreen({separator->Width() / 2, separator->Height() / 2});
    const int32_t y = buttons[1]->Top() + buttons[1]->Height() / 2;
    const TPoint32 offBars = form_->ClientToScreen(
        {form_->GetClientWidth() / 2, MainCommandBand()->Top() + MainCommandBand()->Height() + 80});
    TMouseReleased release{offBars};
    RealMouse(from);
    RealMouse(from, MOUSEEVENTF_LEFTDOWN);
    RealMouse({from.x + 12, from.y});
    EXPECT_TRUE(ShowsCursor(kCursorNoDrop)) << "over the palette";
    EXPECT_EQ(BarDropMarkOwner(), nullptr);
    RealMouse(Bar(tbFile)->ClientToScreen({RightOf(buttons[1]) - 2, y}));
    EXPECT_TRUE(ShowsCursor(kCursorTextDrag)) << "over the edited bar";
    EXPECT_EQ(BarDropMarkOwner(), Bar(tbFile));
    EXPECT_EQ(BarDropMarkRect().left, RightOf(buttons[1]) + BarMetrics().buttonGap / 2 - 1);
    RealMouse(offBars);
    EXPECT_TRUE(ShowsCursor(kCursorNoDrop)) << "off the bars";
    EXPECT_EQ(BarDropMarkOwner(), nullptr);
    RealMouse(offBars, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(ToolbarManager().CurrentSettings().EffectiveCommands(tbFile), before);
    EXPECT_FALSE(dialog->Dragging());
    Close(dialog, false);
}

namespace {

bool gLockedDuringRebuild = false;
void (*gInnerRebuild)() = nullptr;
HWND gOtherWindow = nullptr;

// Inside the rebuild of the band: no other window can be locked then, as the main window's updates are.
void ProbingRebuild() {
    gLockedDuringRebuild = !LockWindowUpdate(gOtherWindow);
    if (!gLockedDuringRebuild) LockWindowUpdate(nullptr);
    if (gInnerRebuild) gInnerRebuild();
}

}  // namespace

// RebuildToolbars as the dialog and the options run it, after a change of the button size: the main window's updates
// are locked while the band is made again and unlocked afterwards; the floating toolbar is freed; the find window's
// format bars are freed and made again at its next layout with buttons of the new size.
TEST_F(CustomizeToolbarsWiringTest, RebuildingTheToolbarsLocksTheMainWindowAndRemakesTheBarsOutsideTheBand) {
    auto* floating = new TFloatingToolbar(form_);
    floating->Build(ftkBrowseObject);
    ASSERT_EQ(FloatingToolbar(), floating);
    TFindSession& session = FindSession();
    const bool longLayout = session.longLayout, useFindFormat = session.useFindFormat;
    session.longLayout = true;
    session.useFindFormat = true;
    TFindReplaceForm& find = FindReplaceForm();
    find.Relayout();
    ASSERT_NE(find.FindFmtBar, nullptr);
    ASSERT_TRUE(find.FindFmtBar->Visible());
    const int32_t normal = BarMetrics().buttonSize;
    ASSERT_EQ(find.FindFmtBar->Items().front()->Width(), normal);
    gOtherWindow = find.Handle();

    TViewCommandHooks hooks = Answers<TViewCommandHooks>();
    gInnerRebuild = hooks.rebuildCommandBars;
    ASSERT_NE(gInnerRebuild, nullptr);
    hooks.rebuildCommandBars = ProbingRebuild;
    const TViewCommandHooks before = Install<TViewCommandHooks>(hooks);
    ToolbarManager().CurrentSettings().ButtonSize = bbsLarge;
    gLockedDuringRebuild = false;
    RebuildToolbars();
    Install<TViewCommandHooks>(before);
    EXPECT_TRUE(gLockedDuringRebuild) << "the main window was not locked while the band was rebuilt";
    EXPECT_TRUE(LockWindowUpdate(gOtherWindow)) << "the lock was kept after the rebuild";
    LockWindowUpdate(nullptr);
    EXPECT_EQ(FloatingToolbar(), nullptr) << "the floating toolbar was kept";
    const int32_t large = BarMetrics().buttonSize;
    ASSERT_GT(large, normal);
    EXPECT_EQ(Bar(tbFile)->Items().front()->Height(), large);
    find.Relayout();
    ASSERT_NE(find.FindFmtBar, nullptr);
    EXPECT_TRUE(find.FindFmtBar->Visible());
    EXPECT_EQ(find.FindFmtBar->Items().front()->Width(), large) << "the format bar kept the old button size";
    EXPECT_EQ(find.FindFmtBar->Parent(), find.PageControl);
    EXPECT_NE(find.FindFmtBar->FindItem(kCmdFindStyle), nullptr);
    EXPECT_EQ(find.FindFmtBar->FindItem(kCmdFindStyle)->Hint(), "No style specified to search for");

    ToolbarManager().CurrentSettings().ButtonSize = bbsNormal;
    RebuildToolbars();
    session.longLayout = longLayout;
    session.useFindFormat = useFindFormat;
    FreeFindReplaceForm();
}

// The button size chosen in the dialog reaches the Control Board's header too: its tab buttons take the new size at
// once, and Cancel gives them back the old one.
TEST_F(CustomizeToolbarsWiringTest, TheButtonSizeReachesTheControlBoardsTabButtons) {
    TControlBoard* board = ControlBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->HeaderBar(), nullptr);
    const auto tabButtonSize = [board]() -> int32_t {
        for (TControl* item : board->HeaderBar()->Items())
            if (dynamic_cast<TCommandBarButton*>(item) && item->Visible()) return item->Width();
        return -1;
    };
    const int32_t before = BarMetrics().buttonSize;
    ASSERT_EQ(tabButtonSize(), before);
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const int32_t other = ToolbarManager().CurrentSettings().ButtonSize == bbsLarge ? bbsSmall : bbsLarge;
    dialog->BtnSizeCmbBx->SetItemIndex(other);
    dialog->ControlChange(dialog->BtnSizeCmbBx);
    Application()->ProcessMessages();
    ASSERT_NE(BarMetrics().buttonSize, before);
    EXPECT_EQ(tabButtonSize(), BarMetrics().buttonSize) << "the board's tab buttons kept their size";
    Close(dialog, false);
    EXPECT_EQ(BarMetrics().buttonSize, before);
    EXPECT_EQ(tabButtonSize(), before);
}

// The bar being edited shows its pop-up whatever the pointer does; OK with a new button size rebuilds the bars, and
// no pop-up of the former size is left open over the Control Board and the documents.
TEST_F(CustomizeToolbarsWiringTest, OkWithANewButtonSizeLeavesNoPopupOpen) {
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    SelectListed(dialog, tbFile);
    ASSERT_EQ(SelectedBar, tbFile);
    Bar(tbFile)->Tick();
    ASSERT_TRUE(Bar(tbFile)->OverflowShown()) << "the edited bar shows no pop-up";
    const int32_t other = ToolbarManager().CurrentSettings().ButtonSize == bbsLarge ? bbsSmall : bbsLarge;
    dialog->BtnSizeCmbBx->SetItemIndex(other);
    dialog->ControlChange(dialog->BtnSizeCmbBx);
    Application()->ProcessMessages();
    Close(dialog, true);
    for (int n = 0; n < kBandBarCount; ++n) {
        SCOPED_TRACE(n);
        TCommandBar* bar = Bar(n);
        if (!bar) continue;
        EXPECT_FALSE(bar->OverflowShown());
        TExtCommandBarForm* popup = bar->OverflowForm();
        EXPECT_FALSE(popup && popup->HandleAllocated() && IsWindowVisible(popup->Handle())) << "a pop-up stayed open";
    }
}

// The bar being edited shows its combo boxes by name only (a list of that one name, as wide as it and the arrow) and
// its split buttons whole, on the bar and in its pop-up; selecting another bar gives it back its boxes and arrows,
// and after OK no bar shows names.
TEST_F(CustomizeToolbarsWiringTest, TheEditedBarShowsItsBoxesByNameAndItsSplitButtonsWhole) {
    const auto dropPart = [](int bar, int32_t command) -> TCommandBarButton* {
        if (TCommandBarButton* part = Bar(bar)->FindDropPart(command)) return part;
        return Bar(bar)->OverflowBar() ? Bar(bar)->OverflowBar()->FindDropPart(command) : nullptr;
    };
    const auto box = [](int bar, int32_t command) -> TCommandBarComboBox* {
        TControl* item = Bar(bar)->FindItem(command);
        if (!item && Bar(bar)->OverflowBar()) item = Bar(bar)->OverflowBar()->FindItem(command);
        return dynamic_cast<TCommandBarComboBox*>(item);
    };
    ASSERT_NE(Bar(tbFont), nullptr);
    ASSERT_NE(box(tbFont, kCmdFont), nullptr);
    ASSERT_NE(dropPart(tbFont, kCmdFontColor), nullptr);
    ASSERT_NE(dropPart(tbFile, kCmdCreateANewDocument), nullptr);
    const int32_t standard = box(tbFont, kCmdFont)->Width();
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    SelectListed(dialog, tbFont);
    ASSERT_EQ(SelectedBar, tbFont);
    for (int32_t command : {kCmdFont, kCmdFontSize}) {
        SCOPED_TRACE(command);
        TCommandBarComboBox* named = box(tbFont, command);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->Style(), csDropDownList);
        ASSERT_EQ(named->Items().Count(), 1);
        EXPECT_EQ(named->Items()[0], BarCommandCaption(command));
        EXPECT_EQ(named->GetItemIndex(), 0);
        // As wide as the name in the box's font, the arrow and a margin.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, named->Font().RequireHandle());
        SIZE size{};
        const std::string name = BarCommandCaption(command);
        GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        EXPECT_EQ(named->Width(), size.cx + GetSystemMetrics(SM_CXVSCROLL) + 10);
    }
    EXPECT_EQ(dropPart(tbFont, kCmdFontColor), nullptr) << "the edited bar kept a split button";
    EXPECT_NE(Bar(tbFont)->FindItem(kCmdFontColor) ? Bar(tbFont)->FindItem(kCmdFontColor)
                                                   : Bar(tbFont)->OverflowBar()->FindItem(kCmdFontColor),
              nullptr);
    EXPECT_NE(dropPart(tbFile, kCmdCreateANewDocument), nullptr) << "a bar not edited lost its split button";

    // Another bar edited: the Font bar is itself again, the File bar whole.
    SelectListed(dialog, tbFile);
    ASSERT_NE(box(tbFont, kCmdFont), nullptr);
    EXPECT_EQ(box(tbFont, kCmdFont)->Style(), csDropDown);
    EXPECT_EQ(box(tbFont, kCmdFont)->Width(), standard);
    EXPECT_NE(dropPart(tbFont, kCmdFontColor), nullptr);
    EXPECT_EQ(dropPart(tbFile, kCmdCreateANewDocument), nullptr);

    Close(dialog, true);
    EXPECT_NE(dropPart(tbFile, kCmdCreateANewDocument), nullptr);
    ASSERT_NE(box(tbFont, kCmdFont), nullptr);
    EXPECT_EQ(box(tbFont, kCmdFont)->Style(), csDropDown);
}

// Docked at a side every bar has the band's width: the edited bar's red edge (towards the documents) sizes the
// whole band and stores the side band's width, the Help bar can be sized there too, and Cancel takes the width back.
TEST_F(CustomizeToolbarsWiringTest, AtASideTheRedEdgeSizesTheWholeBandAndCancelTakesItBack) {
    Options().view.toolbarAlign = 1;
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_TRUE(band->Vertical());
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const auto select = [&](int bar) { SelectListed(dialog, bar); };
    select(tbHelp);
    EXPECT_TRUE(HasResizeHandle(tbHelp)) << "at a side the Help bar is sized like the others";
    EXPECT_TRUE(dialog->InfoLbl2->Visible());
    select(tbEdit);
    TCommandBar* edit = Bar(tbEdit);
    ASSERT_TRUE(edit->Visible());
    ASSERT_TRUE(HasResizeHandle(tbEdit));
    const TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const int32_t standard = band->Width();
    ASSERT_EQ(standard, settings.GetSideBandWidth(BarMetrics()));
    ASSERT_EQ(edit->Width(), standard);
    const auto send = [](TCommandBar* bar, UINT msg, int x, WPARAM keys) {
        const int y = bar->Height() / 2;
        const TPoint32 p = bar->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
        SendMessageA(bar->Handle(), msg, keys, PointParam(x, y));
    };
    const int32_t from = edit->Width() - 2;
    send(edit, WM_LBUTTONDOWN, from, MK_LBUTTON);
    ASSERT_EQ(edit->EdgeSizingRecord()->tracking, 1) << "the press on the red edge did not start sizing";
    send(edit, WM_MOUSEMOVE, from + 40, MK_LBUTTON);
    send(edit, WM_LBUTTONUP, from + 40, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(settings.SideBandWidth, standard + 40);
    EXPECT_EQ(settings.BarWidths[tbEdit], 0) << "a side resize is the band's, not the bar's";
    EXPECT_EQ(band->Width(), standard + 40);
    EXPECT_EQ(Bar(tbEdit)->Width(), standard + 40);
    EXPECT_EQ(Bar(tbFile)->Width(), standard + 40);
    EXPECT_TRUE(HasResizeHandle(tbEdit)) << "the rebuild lost the handle";
    Close(dialog, false);
    EXPECT_EQ(ToolbarManager().CurrentSettings().SideBandWidth, 0);
    EXPECT_EQ(band->Width(), standard);
}

// At a side the edited bar shows what can be dragged in red (the edge towards the documents and its bottom strip)
// and the rest in blue; its pop-up, when it shows, is framed in blue.
TEST_F(CustomizeToolbarsWiringTest, AtASideTheEditedBarShowsItsRedGripsTowardsTheDocumentsAndBelow) {
    struct TCase {
        uint8_t align;
        COLORREF left, right;
    };
    for (const TCase c : {TCase{1, 0xFF0000, 0x0000FF}, TCase{2, 0x0000FF, 0xFF0000}}) {
        SCOPED_TRACE(c.align == 1 ? "left" : "right");
        Options().view.toolbarAlign = c.align;
        Refresh();
        TCustomizeToolbarsForm* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        SelectListed(dialog, tbEdit);
        TCommandBar* edit = Bar(tbEdit);
        ASSERT_TRUE(edit->Visible());
        RedrawWindow(MainCommandBand()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const auto pixel = [](TCommandBar* bar, int x, int y) {
            HDC dc = GetDC(bar->Handle());
            const COLORREF color = GetPixel(dc, x, y);
            ReleaseDC(bar->Handle(), dc);
            return color;
        };
        const int w = edit->Width(), h = edit->Height();
        EXPECT_EQ(pixel(edit, w / 2, 1), 0xFF0000u) << "top strip";
        EXPECT_EQ(pixel(edit, w / 2, h - 2), 0x0000FFu) << "bottom strip (the row grip)";
        EXPECT_EQ(pixel(edit, 1, h / 2), c.left) << "left strip";
        EXPECT_EQ(pixel(edit, w - 2, h / 2), c.right) << "right strip";
        TCommandBar* file = Bar(tbFile);
        EXPECT_NE(pixel(file, file->Width() / 2, file->Height() - 2), 0x0000FFu) << "a bar not edited shows a grip";
        Close(dialog, false);
    }
}

// At a side the edited bar's bottom strip is dragged by whole rows: the bar takes them at once and the layout
// keeps them ("SideBarRows", 0 for the bar's default); a cancelled drag changes nothing, a double click fits the
// rows to what the bar holds, and Cancel takes the rows back.
TEST_F(CustomizeToolbarsWiringTest, AtASideTheEditedBarsBottomStripSetsItsRowsAndCancelTakesThemBack) {
    Options().view.toolbarAlign = 1;
    Refresh();
    ASSERT_TRUE(MainCommandBand()->Vertical());
    TCustomizeToolbarsForm* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    SelectListed(dialog, tbEdit);
    TCommandBar* edit = Bar(tbEdit);
    ASSERT_TRUE(edit->Visible());
    const TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    ASSERT_EQ(settings.GetSideBarRows(tbEdit), 3);
    const int32_t step = BarMetrics().buttonSize + BarMetrics().buttonGap;
    const int32_t threeRows = edit->Height();
    const auto send = [](TCommandBar* bar, UINT msg, int y, WPARAM keys) {
        const int x = bar->Width() / 2;
        const TPoint32 p = bar->ClientToScreen({x, y});
        SetCursorPos(p.x, p.y);
        SendMessageA(bar->Handle(), msg, keys, PointParam(x, y));
    };

    // Only the edited bar has the grip.
    TCommandBar* file = Bar(tbFile);
    send(file, WM_LBUTTONDOWN, file->Height() - 2, MK_LBUTTON);
    EXPECT_FALSE(file->ResizingRows());
    send(file, WM_LBUTTONUP, file->Height() - 2, 0);

    struct TCase {
        const char* what;
        int32_t by;      // rows the pointer moves down (up when negative)
        int32_t rows;    // the bar's rows then
        int32_t stored;  // "SideBarRows"
    };
    for (const TCase c : {TCase{"one more", 1, 4, 4}, TCase{"two fewer", -2, 2, 2}, TCase{"not below one", -5, 1, 1},
                          TCase{"back to the default", 2, 3, 0}}) {
        SCOPED_TRACE(c.what);
        const int32_t from = edit->Height() - 2;
        send(edit, WM_LBUTTONDOWN, from, MK_LBUTTON);
        ASSERT_TRUE(edit->ResizingRows()) << "the press on the bottom strip did not start";
        EXPECT_EQ(GetCapture(), edit->Handle());
        send(edit, WM_MOUSEMOVE, from + c.by * step, MK_LBUTTON);
        send(edit, WM_LBUTTONUP, from + c.by * step, 0);
        Application()->ProcessMessages();
        EXPECT_FALSE(edit->ResizingRows());
        EXPECT_NE(GetCapture(), edit->Handle());
        EXPECT_EQ(settings.SideBarRows[tbEdit], c.stored);
        EXPECT_EQ(edit->Height(), threeRows + (c.rows - 3) * step);
        EXPECT_TRUE(HasResizeHandle(tbEdit)) << "the rebuild lost the band's sizing edge";
    }

    // A drag that is cancelled leaves the rows.
    send(edit, WM_LBUTTONDOWN, edit->Height() - 2, MK_LBUTTON);
    send(edit, WM_MOUSEMOVE, edit->Height() - 2 + 2 * step, MK_LBUTTON);
    SendMessageA(edit->Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(edit->ResizingRows());
    send(edit, WM_LBUTTONUP, edit->Height() - 2 + 2 * step, 0);
    EXPECT_EQ(settings.SideBarRows[tbEdit], 0);
    EXPECT_EQ(edit->Height(), threeRows);

    // The Font bar holds more than its default rows show: a double click on its strip fits them all.
    SelectListed(dialog, tbFont);
    TCommandBar* font = Bar(tbFont);
    ASSERT_TRUE(font->Visible());
    const int32_t needed = font->RowsForContent();
    ASSERT_GT(needed, settings.GetSideBarRows(tbFont));
    send(font, WM_LBUTTONDBLCLK, font->Height() - 2, MK_LBUTTON);
    send(font, WM_LBUTTONUP, font->Height() - 2, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(settings.SideBarRows[tbFont], needed);
    EXPECT_EQ(font->RowsUsed, needed);
    ASSERT_NE(font->OverflowBar(), nullptr);
    EXPECT_TRUE(font->OverflowBar()->Items().empty()) << "entries still wait for the pop-up";
    EXPECT_TRUE(dialog->DefBtn->Enabled());

    Close(dialog, false);
    EXPECT_EQ(ToolbarManager().CurrentSettings().SideBarRows[tbFont], 0);
    EXPECT_EQ(Bar(tbEdit)->Height(), threeRows);
    EXPECT_LT(Bar(tbFont)->RowsUsed, needed);
}

// On the steps about the toolbars the wizard makes the band blink: once a second the shown bars are framed in red
// and plain again; leaving those steps, or the wizard, leaves them plain.
TEST_F(CustomizeToolbarsWiringTest, TheWizardMakesTheToolbarsBlinkOnTheirStepsOnly) {
    ASSERT_TRUE(Bar(tbFile)->Visible());
    const auto framed = [] {
        TCommandBar* bar = Bar(tbFile);
        RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(bar->Handle());
        const COLORREF c = GetPixel(dc, bar->Width() / 2, 1);
        ReleaseDC(bar->Handle(), dc);
        return c == RGB(255, 0, 0);
    };
    struct TSeen {
        bool flag;
        bool red;
    };
    std::vector<TSeen> seen;
    D driver("Quick Personalization", {[&](HWND d) {
                 auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                 ASSERT_NE(wizard, nullptr);
                 ASSERT_EQ(wizard->CurrentStep(), 0);
                 const auto look = [&] { seen.push_back({(WizardBlinkFlags & wbToolbars) != 0, framed()}); };
                 wizard->ClearBlink();  // from a known state, whatever the timer did before
                 const uint32_t t = GetTickCount();
                 wizard->BlinkTick(t);
                 look();  // on
                 wizard->BlinkTick(t + 500);
                 look();  // still on within the second
                 wizard->BlinkTick(t + 1000);
                 look();  // off
                 wizard->BlinkTick(t + 2000);
                 look();  // on again
                 wizard->NextClick();  // the buttons' step: the blinking starts over
                 look();  // off
                 wizard->NextClick();  // the Document Bar's step
                 wizard->BlinkTick(t + 5000);
                 look();  // not about the toolbars
                 wizard->BlinkTick(t + 6000);
                 wizard->CancelBtn->Click();
             }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    EXPECT_TRUE(driver.Finished());
    const std::vector<bool> expected = {true, true, false, true, false, false};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].flag, expected[i]) << "look " << i;
        EXPECT_EQ(seen[i].red, expected[i]) << "look " << i;
    }
    EXPECT_EQ(WizardBlinkFlags, 0);
    EXPECT_FALSE(framed());
}

// The document bar's, the Control Board's and the rulers' steps make their part blink as the toolbars' steps do:
// the rulers of the active document window are framed in red every other second, and no frame is left on any
// ruler once the wizard has ended.
TEST_F(CustomizeToolbarsWiringTest, TheWizardMakesTheDocumentBarBoardAndRulersBlinkOnTheirSteps) {
    const auto redAtTop = [](TControl* control) {
        auto* ruler = dynamic_cast<TWinControl*>(control);
        if (!ruler || !ruler->HandleAllocated() || !IsWindowVisible(ruler->Handle())) return false;
        RedrawWindow(ruler->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(ruler->Handle());
        const COLORREF c = GetPixel(dc, ruler->Width() / 2, 1);
        ReleaseDC(ruler->Handle(), dc);
        return c == RGB(255, 0, 0);
    };
    struct TSeen {
        int step;
        uint8_t on, off;
        bool redOn, redOff;
    };
    std::vector<TSeen> seen;
    TControl* blinkedRuler = nullptr;
    D driver("Quick Personalization", {[&](HWND d) {
                 auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                 ASSERT_NE(wizard, nullptr);
                 uint32_t t = GetTickCount();
                 for (int step : {kDocumentBarStep, 4, 6}) {
                     while (wizard->CurrentStep() != step) wizard->NextClick();
                     wizard->ClearBlink();
                     TDocForm* active = ActiveDocument() ? FormOf(*ActiveDocument()) : nullptr;
                     TControl* ruler = active ? active->Ruler : nullptr;
                     TSeen look{step, 0, 0, false, false};
                     wizard->BlinkTick(t += 2000);
                     look.on = WizardBlinkFlags;
                     look.redOn = redAtTop(ruler);
                     wizard->BlinkTick(t += 1000);
                     look.off = WizardBlinkFlags;
                     look.redOff = redAtTop(ruler);
                     seen.push_back(look);
                     if (step == 6) {
                         wizard->BlinkTick(t += 1000);  // framed again as the wizard ends
                         blinkedRuler = ruler;
                     }
                 }
                 wizard->CancelBtn->Click();
             }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].on, wbDocumentBar);
    EXPECT_EQ(seen[1].on, wbControlBoard);
    EXPECT_EQ(seen[2].on, wbRulers);
    for (const TSeen& look : seen) {
        EXPECT_EQ(look.off, 0) << "step " << look.step;
        EXPECT_EQ(look.redOn, look.step == 6) << "step " << look.step;
        EXPECT_FALSE(look.redOff) << "step " << look.step;
    }
    EXPECT_NE(blinkedRuler, nullptr);
    EXPECT_EQ(WizardBlinkFlags, 0);
    TDoc* own = ActiveDocument();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(FormOf(*own), nullptr);
    EXPECT_FALSE(redAtTop(FormOf(*own)->Ruler)) << "a ruler kept its frame after the wizard";
}

namespace {

std::string FirstParagraph(TDoc& doc) {
    std::wstring text;
    doc.GetParTextW(0, text);
    std::string plain(text.begin(), text.end());
    while (!plain.empty() && (plain.back() == '\r' || plain.back() == '\n')) plain.pop_back();
    return plain;
}

// The window pixel in the middle of the caret's rectangle (where it is remembered), in the document window.
COLORREF PixelAt(TDoc& doc, POINT at) {
    TDocForm* form = FormOf(doc);
    if (!form || !form->HandleAllocated()) return CLR_INVALID;
    HDC dc = GetDC(form->Handle());
    const COLORREF pixel = GetPixel(dc, at.x, at.y);
    ReleaseDC(form->Handle(), dc);
    return pixel;
}

COLORREF CaretInk(TDoc& doc, POINT& at) {
    const TDocView& view = doc.View();
    TRect area{};
    if (const auto clientArea = Answers<TLayoutWindowServices>().clientArea; clientArea) clientArea(doc, area);
    at = POINT{view.CaretX - view.ScrollX + area.left + view.CaretSize.Width / 2,
               view.CaretY - view.ScrollY + area.top + view.CaretSize.Height / 2};
    return PixelAt(doc, at);
}

}  // namespace

// The document bar's step fills the bar with new documents up to ten open ones; the sounds step types the sample
// text into a document of its own, one character each 100 to 799 ms, empties it by undo after the last character
// and starts over, and going back takes the text away. The wizard closes every document it made, and the user's
// document is never typed into.
TEST_F(CustomizeToolbarsWiringTest, TheWizardMakesItsDocumentsAndTypesTheSampleIntoItsOwn) {
    const std::string folder = GetAppFolder(kAppFolderDocuments);
    ForceFolder(folder);
    const std::string scheme = folder + "Basic.vsn";
    ASSERT_FALSE(FileExists(scheme));
    SaveStringToFile(scheme, "");
    struct TRemoved {
        std::string path;
        ~TRemoved() { DeleteFileA(path.c_str()); }
    } removed{scheme};
    TDoc* own = ActiveDocument();
    ASSERT_NE(own, nullptr);
    const std::string ownText = FirstParagraph(*own);
    int atBar = 0, atSounds = 0;
    size_t madeAtBar = 0;
    bool demoIsMade = false;
    std::vector<std::string> texts;
    std::string lastCounter;
    uint8_t flagsWhileTyping = 0, flagsAfterBack = 0;
    bool caretWhileTyping = false, caretAfterBack = true;
    POINT caretAt{};
    COLORREF caretInk = CLR_INVALID, inkAfterBack = CLR_INVALID, cleanInk = CLR_INVALID;
    D driver("Quick Personalization", {[&](HWND d) {
                 auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                 ASSERT_NE(wizard, nullptr);
                 while (wizard->CurrentStep() != kDocumentBarStep) wizard->NextClick();
                 atBar = OpenDocumentCount();
                 madeAtBar = wizard->CreatedDocuments().size();
                 while (wizard->CurrentStep() != kSoundsStep) wizard->NextClick();
                 atSounds = OpenDocumentCount();
                 TDoc* demo = ActiveDocument();
                 ASSERT_NE(demo, nullptr);
                 const auto& made = wizard->CreatedDocuments();
                 demoIsMade = std::find(made.begin(), made.end(), demo) != made.end();
                 uint32_t t = GetTickCount();
                 wizard->BlinkTick(t);
                 wizard->BlinkTick(t + 50);  // too soon for the next one
                 texts.push_back(FirstParagraph(*demo));
                 for (int i = 0; i < 4; ++i) wizard->BlinkTick(t += 800);
                 texts.push_back(FirstParagraph(*demo));
                 flagsWhileTyping = WizardBlinkFlags;
                 caretWhileTyping = FormOf(*demo)->InactiveCaretShown();
                 caretInk = CaretInk(*demo, caretAt);
                 while (wizard->SamplePosition() < kPersonalizeSampleLength) wizard->BlinkTick(t += 800);
                 texts.push_back(FirstParagraph(*demo));
                 wizard->BlinkTick(t += 800);  // past the last: emptied and started over
                 texts.push_back(FirstParagraph(*demo));
                 wizard->BackClick();
                 texts.push_back(FirstParagraph(*demo));
                 flagsAfterBack = WizardBlinkFlags;
                 caretAfterBack = FormOf(*demo)->InactiveCaretShown();
                 inkAfterBack = PixelAt(*demo, caretAt);
                 RedrawWindow(FormOf(*demo)->Handle(), nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                 cleanInk = PixelAt(*demo, caretAt);
                 lastCounter = wizard->CounterText();
                 wizard->CancelBtn->Click();
             }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(atBar, kPersonalizeDocuments);
    EXPECT_EQ(madeAtBar, static_cast<size_t>(kPersonalizeDocuments - 1));
    EXPECT_EQ(atSounds, kPersonalizeDocuments + 1);  // at least one of its own, however many are open
    EXPECT_TRUE(demoIsMade);
    const std::string sample = kPersonalizeSampleText;
    EXPECT_EQ(texts, (std::vector<std::string>{"L", "Lorem", sample, "L", ""}));
    EXPECT_NE(flagsWhileTyping & wbTypingDemo, 0);
    EXPECT_EQ(flagsAfterBack, 0);
    // The document window has no keyboard meanwhile: a drawn caret stands after the typed text, dark on the page,
    // and goes with the text, leaving the page as it was.
    EXPECT_TRUE(caretWhileTyping);
    EXPECT_FALSE(caretAfterBack);
    ASSERT_NE(caretInk, CLR_INVALID);
    EXPECT_LT(GetRValue(caretInk) + GetGValue(caretInk) + GetBValue(caretInk), 3 * 128) << std::hex << caretInk;
    EXPECT_NE(caretInk, cleanInk);
    EXPECT_EQ(inkAfterBack, cleanInk) << "a copy of the caret stayed behind";
    EXPECT_EQ(lastCounter, "8 of 10");
    EXPECT_EQ(OpenDocumentCount(), 1);
    EXPECT_EQ(ActiveDocument(), own);
    EXPECT_EQ(FirstParagraph(*own), ownText);
}

// The document colours step lists the user's saved schemes after the built-in ones, shows the last scheme with the
// current colours (a saved copy of a built-in one), applies a saved scheme at once, and Cancel puts the colours
// back.
TEST_F(CustomizeToolbarsWiringTest, TheWizardOffersTheUsersOwnColourSchemes) {
    const std::string copy = BuiltInScheme(3).definition;
    std::string own = BuiltInScheme(5).definition;
    ASSERT_GE(own.size(), 8u);
    own.replace(0, 8, "00123456");
    const auto keptSchemes = OptionsHolder().userSchemes;
    OptionsHolder().userSchemes = {{"Copy of three", copy}, {"Mine", own}};
    const std::string original = Options().colors.colors2;
    const std::string before = copy;
    Options().colors.colors2 = before;
    std::vector<std::string> listed;
    int32_t shown = -1;
    std::string applied;
    TColorScheme parsed;
    parsed.ParseColors(own);
    const uint32_t ownColor = parsed.GetColor(seAutoText);
    parsed.ParseColors(before);
    const uint32_t beforeColor = parsed.GetColor(seAutoText);
    ASSERT_NE(ownColor, beforeColor);
    uint32_t colorDuring = 0;
    D driver("Quick Personalization", {[&](HWND d) {
                 auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                 ASSERT_NE(wizard, nullptr);
                 while (wizard->CurrentStep() != 7 && wizard->CurrentStep() != 9) wizard->NextClick();
                 ASSERT_EQ(wizard->CurrentStep(), 7);
                 TStrings& items = wizard->ColSchemeBox->Items();
                 for (int32_t i = 0; i < items.Count(); ++i) listed.push_back(items[i]);
                 shown = wizard->ColSchemeBox->GetItemIndex();
                 wizard->ColSchemeBox->SetItemIndex(items.Count() - 1);
                 wizard->ControlChange(wizard->ColSchemeBox);
                 applied = Options().colors.colors2;
                 colorDuring = ColorManager().CurrentPalette().Color(seAutoText);
                 wizard->CancelBtn->Click();
             }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(listed.size(), static_cast<size_t>(kBuiltInSchemeCount) + 2);
    EXPECT_EQ(listed[kBuiltInSchemeCount], "Copy of three");
    EXPECT_EQ(listed[kBuiltInSchemeCount + 1], "Mine");
    EXPECT_EQ(shown, kBuiltInSchemeCount) << "not the last scheme with the current colours";
    EXPECT_EQ(applied, own);
    EXPECT_EQ(colorDuring, ownColor) << "the chosen scheme did not reach the palette painting reads";
    EXPECT_EQ(Options().colors.colors2, before);
    EXPECT_EQ(ColorManager().CurrentPalette().Color(seAutoText), beforeColor);
    OptionsHolder().userSchemes = keptSchemes;
    Options().colors.colors2 = original;
    ApplyColorScheme();
}

// While the wizard runs the main window is maximised and out of full-screen mode, the Go To window is hidden, the
// active document shows in
// print layout (not in print preview), word completion is off and new documents open in print layout; its own
// documents take no numbers from the user's. When it ends, by Finish or Cancel, the window's state, the document's
// view, word completion, the new documents' view and their numbering are as before; full-screen mode and print
// preview stay left, and the window takes the state it had under full-screen mode.
TEST_F(CustomizeToolbarsWiringTest, TheWizardStagesTheMainWindowAndPutsItBackWhenItEnds) {
    struct TCase {
        const char* name;
        int32_t before;  // the command that sets the scene
        bool finish;
        uint8_t viewMode;  // the document's, before and after
    };
    for (const TCase& c : {TCase{"draft view, Finish", kCmdDraftView, true, vmNormal},
                           TCase{"wrapped draft view, Cancel", kCmdDraftViewWrapToWindow, false, vmWeb},
                           TCase{"full screen, Cancel", kCmdFullScreen, false, vmPageLayout},
                           TCase{"print preview, Finish", kCmdPrintPreview, true, vmPageLayout}}) {
        SCOPED_TRACE(c.name);
        TDoc* doc = ActiveDocument();
        ASSERT_NE(doc, nullptr);
        ShowWindow(form_->Handle(), SW_RESTORE);
        CommandManager().ExecuteCommand(c.before);
        Refresh();
        ASSERT_EQ(doc->ViewMode, c.viewMode);
        ASSERT_EQ(form_->FullScreen(), c.before == kCmdFullScreen);
        ASSERT_EQ(doc->PrintPreview != 0, c.before == kCmdPrintPreview);
        const bool zoomedBefore = IsZoomed(form_->Handle()) != 0;
        ShowGoToDialog();
        ASSERT_TRUE(GoToForm().Visible());
        TOptions& o = Options();
        o.optionFlags |= kRadedEzavEnabled;
        o.defaultViewMode = vmNormal;
        o.newDocCounter = 7;
        struct TDuring {
            bool zoomed = false, fullScreen = true, preview = true, completion = true, goTo = true;
            uint8_t viewMode = 255, newDocView = 255;
            size_t made = 0;
        } during;
        D driver("Quick Personalization", {[&](HWND d) {
                     auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                     ASSERT_NE(wizard, nullptr);
                     during.zoomed = IsZoomed(form_->Handle()) != 0;
                     during.goTo = GoToForm().Visible();
                     during.fullScreen = form_->FullScreen();
                     during.preview = doc->PrintPreview != 0;
                     during.viewMode = doc->ViewMode;
                     during.completion = (Options().optionFlags & kRadedEzavEnabled) != 0;
                     during.newDocView = Options().defaultViewMode;
                     while (wizard->CurrentStep() != kDocumentBarStep) wizard->NextClick();  // makes documents
                     during.made = wizard->CreatedDocuments().size();
                     if (!c.finish) {
                         wizard->CancelBtn->Click();
                         return;
                     }
                     while (wizard->CurrentStep() != wizard->Steps().back()) wizard->NextClick();
                     wizard->NextClick();
                 }});
        CommandManager().ExecuteCommand(kCmdQuickPersonalization);
        EXPECT_TRUE(driver.Finished());
        Refresh();
        EXPECT_TRUE(during.zoomed);
        EXPECT_FALSE(during.goTo);
        EXPECT_FALSE(during.fullScreen);
        EXPECT_FALSE(during.preview);
        EXPECT_EQ(during.viewMode, vmPageLayout);
        EXPECT_FALSE(during.completion);
        EXPECT_EQ(during.newDocView, vmPageLayout);
        EXPECT_GT(during.made, 0u);
        EXPECT_EQ(ActiveDocument(), doc);
        // Full-screen mode stays left: the window's state is the one it had under it.
        EXPECT_EQ(IsZoomed(form_->Handle()) != 0, c.before == kCmdFullScreen ? false : zoomedBefore);
        EXPECT_EQ(doc->ViewMode, c.viewMode);
        EXPECT_FALSE(form_->FullScreen());
        EXPECT_FALSE(doc->PrintPreview);
        EXPECT_NE(Options().optionFlags & kRadedEzavEnabled, 0u);
        EXPECT_EQ(Options().defaultViewMode, vmNormal);
        EXPECT_EQ(Options().newDocCounter, 7);
        if (doc->ViewMode != vmPageLayout) CommandManager().ExecuteCommand(kCmdPrintLayoutView);
    }
}

// A program closing because its drive is going closes the wizard by its close box without the Cancel question and
// puts nothing back: the colour chosen stays.
TEST_F(CustomizeToolbarsWiringTest, ClosingForTheDrivesRemovalEndsTheWizardWithoutAQuestion) {
    struct TDriveStays {
        ~TDriveStays() { ShellState().closingForDriveRemoval = false; }
    } stays;
    const uint32_t colour = ToolbarManager().CurrentSettings().BackgroundColor;
    uint32_t chosen = colour;
    D driver("Quick Personalization", {[&](HWND d) {
                 auto* wizard = dynamic_cast<TPersonalizeForm*>(FindControl(d));
                 ASSERT_NE(wizard, nullptr);
                 while (wizard->CurrentStep() != 5) wizard->NextClick();
                 TPaintBox* dark = wizard->ColorBoxes().back();
                 chosen = static_cast<uint32_t>(dark->Tag());
                 wizard->ControlChange(dark);
                 ShellState().closingForDriveRemoval = true;
                 SendMessageA(d, WM_CLOSE, 0, 0);
             }});
    CommandManager().ExecuteCommand(kCmdQuickPersonalization);
    ShellState().closingForDriveRemoval = false;
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(gQuestions, 0);
    EXPECT_NE(chosen, colour);
    EXPECT_EQ(ToolbarManager().CurrentSettings().BackgroundColor, chosen);
}

}  // namespace customizetoolbarswiringtest
