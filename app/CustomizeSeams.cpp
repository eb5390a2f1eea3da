// The toolbar customisation dialog and the personalisation wizard work on the live layouts and options; this
// hooks their commands and gives the wizard what it asks of the command system.
#include "app/CustomizeSeams.h"

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/PeriodicBackups.h"
#include "app/ShellState.h"
#include "app/SoundEvents.h"
#include "app/SoundManager.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/help/HelpManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/toolbars/CustomizeToolbarsForm.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/personalize/PersonalizeForm.h"
#include "dialogs/personalize/PersonalizeServices.h"
#include "document/Doc.h"
#include "dialogs/bars/WizardBlink.h"
#include "docwindow/DocForm.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/DocBar.h"
#include "docwindow/rulers/Ruler.h"
#include "framework/FrameworkMessages.h"
#include "framework/themes/PreviewPictures.h"
#include "foundation/CommandIds.h"
#include "foundation/files/ProgramFolders.h"

namespace {

constexpr const char* kBasicSoundScheme = "Basic.vsn";

bool gCustomizeInstalled = false;
TPersonalizeServices gOldServices;
// One copy for each of the two layouts, filled by KeepLayouts and read back by RestoreLayouts.
TToolbarSettings gKeptBands(tsToolBands);
TToolbarSettings gKeptClassic(tsClassic);

void Execute(int32_t id) {
    CommandManager().ExecuteCommand(id);
}

// Reads the layout in use, the same one WriteLayout changes, so the wizard edits whichever of the
// two is current.
void ReadLayout(TPersonalLayout& layout) {
    const TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    layout.buttonSize = settings.ButtonSize;
    layout.compactSpacing = settings.CompactSpacing;
    layout.backgroundColor = settings.BackgroundColor;
}

void WriteLayout(const TPersonalLayout& layout) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    settings.ButtonSize = layout.buttonSize;
    settings.CompactSpacing = layout.compactSpacing;
    settings.BackgroundColor = layout.backgroundColor;
    // Marks the layout as changed by the user; the rebuild then makes the new values visible at
    // once.
    settings.Customized = true;
    RebuildToolbars();
}

// Copies both layouts, not only the current one, so that RestoreLayouts can undo changes even if
// the current layout was switched in between.
void KeepLayouts() {
    gKeptBands.Assign(ToolbarManager().Settings(tsToolBands));
    gKeptClassic.Assign(ToolbarManager().Settings(tsClassic));
}

// Overwrites the live settings with the kept copies, so KeepLayouts must have run before. Only the
// settings change here; the toolbars on screen follow at the next rebuild, such as the one in
// ApplyOptions.
void RestoreLayouts() {
    ToolbarManager().Settings(tsToolBands).Assign(gKeptBands);
    ToolbarManager().Settings(tsClassic).Assign(gKeptClassic);
}

// A colour scheme chosen or put back: the preview pictures drawn in the former colours are drawn again when next
// shown.
void ApplyOptions() {
    // The pictures go first and the toolbars are rebuilt last, when the new options are already in
    // force.
    FreePreviewPictures();
    OptionsHolder().ApplyOptions();
    RebuildToolbars();
}

void RequestRefresh() {
    // The answer is optional; without one the request is dropped.
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

void ShowHelp(int32_t topic) {
    HelpManager().ShowTopic(topic);
}

TSoundChoices gKeptSounds;

// The sound of an ordinary key stands for all typing sounds. Without a sound manager the answer is
// no.
bool TypingSounds() {
    TSoundManager* sounds = SoundManager();
    return sounds && sounds->HasSound(seTypeDefaultKey);
}

// Switching on replaces the user's scheme by the basic one and enables all of its events;
// switching off drops the scheme but leaves the list of disabled events alone. Both overwrite the
// user's choice, so KeepSounds has to come first if it is to be restored.
void SetTypingSounds(bool on) {
    TSoundManager* sounds = SoundManager();
    if (!sounds) return;
    if (on) {
        // The names are joined without a separator, so the folder must come with its trailing
        // backslash.
        sounds->settings.SchemeFileName = GetAppFolder(kAppFolderDocuments) + kBasicSoundScheme;
        sounds->settings.DisabledEvents.clear();
    } else {
        sounds->settings.SchemeFileName.clear();
    }
    // Changing the settings alone does not load anything; the scheme has to be loaded for the new
    // choice to be heard.
    sounds->LoadScheme();
}

void KeepSounds() {
    // Only the TSoundChoices part of the settings is kept.
    if (TSoundManager* sounds = SoundManager()) gKeptSounds = sounds->settings;
}

void RestoreSounds() {
    TSoundManager* sounds = SoundManager();
    if (!sounds) return;
    // Assigning through the TSoundChoices part leaves anything else in the settings as it is now.
    static_cast<TSoundChoices&>(sounds->settings) = gKeptSounds;
    sounds->LoadScheme();
}

// Appends to the caller's list and leaves the entries already there.
void UserColorSchemes(std::vector<TNamedColorScheme>& schemes) {
    for (const TStoredColorScheme& scheme : OptionsHolder().userSchemes) schemes.push_back({scheme.name, scheme.data});
}

void CloseDocument(TDoc* doc) {
    // The document may have been closed in the meantime; only one still in the dispatcher's list
    // is removed.
    if (TDocDispatcher* d = DocDispatcher(); d && d->IndexOf(doc) >= 0) d->RemoveDoc(doc, true);
}

// As the message loop hands a typed character to the focused document window.
void TypeCharacter(TDoc* doc, char ch) {
    // The character is sent, not posted, so the window has handled it on return. The cast to
    // unsigned char keeps codes above 127 from being sign-extended: 0xE9 arrives as 0xE9, not as a
    // huge value.
    TDocForm* form = doc ? FormOf(*doc) : nullptr;
    if (form && form->HandleAllocated())
        SendMessageA(form->Handle(), RM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 0);
}

void UndoAll(TDoc* doc) {
    if (doc) doc->UndoAll();
}

void InactiveCaret(TDoc* doc, bool shown) {
    TDocForm* form = doc ? FormOf(*doc) : nullptr;
    if (!form) return;
    if (shown)
        form->ShowInactiveCaret();
    else
        form->HideInactiveCaret();
}

// Accepts nil and controls without a window of their own, for which the cast yields nil. The area
// is only marked for painting, without erasing the background, which avoids flicker while
// blinking.
void Repaint(TControl* control) {
    if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->HandleAllocated())
        InvalidateRect(windowed->Handle(), nullptr, FALSE);
}

// Every document window's rulers, not only the active one's: none may keep a frame once the blinking ends.
void RepaintBlinking(uint8_t parts) {
    // The parts are bits that may be combined, so each is tested separately.
    if (parts & wbDocumentBar) Repaint(DocBar());
    if (parts & wbControlBoard)
        for (TControlBoard* board : {ControlBoard(), SecondControlBoard()}) Repaint(board);
    if (TDocDispatcher* d = DocDispatcher(); d && (parts & wbRulers))
        for (int32_t i = 0; i < d->DocCount(); ++i)
            if (TDocForm* form = FormOf(*d->Doc(i))) {
                Repaint(form->Ruler);
                Repaint(form->VerRuler);
            }
}

bool MainWindowFullScreen() {
    return MainForm() && MainForm()->FullScreen();
}

void RunWizardCommand(int32_t) {
    RunPersonalizeWizard(false);
}

}  // namespace

// A second call does nothing; otherwise the table saved for removal would be replaced by this
// one's own.
void InstallCustomizeSeams() {
    if (gCustomizeInstalled) return;
    gCustomizeInstalled = true;
    // 646 is the document bar menu's own identifier of the same dialog.
    SetCommandHooks(kCmdCustomizeToolbars, kCmdLastSettings, ShowCustomizeToolbars);
    SetCommandHook(kCmdQuickPersonalization, RunWizardCommand);
    // The table is filled from scratch rather than from the installed one, so a service not
    // assigned below does not carry over.
    TPersonalizeServices s;
    s.execute = Execute;
    s.readLayout = ReadLayout;
    s.writeLayout = WriteLayout;
    s.keepLayouts = KeepLayouts;
    s.restoreLayouts = RestoreLayouts;
    s.applyOptions = ApplyOptions;
    s.requestRefresh = RequestRefresh;
    s.showHelp = ShowHelp;
    s.typingSounds = TypingSounds;
    s.setTypingSounds = SetTypingSounds;
    s.keepSounds = KeepSounds;
    s.restoreSounds = RestoreSounds;
    s.userColorSchemes = UserColorSchemes;
    s.documentCount = OpenDocumentCount;
    s.newDocument = NewDocument;
    s.closeDocument = CloseDocument;
    s.typeCharacter = TypeCharacter;
    s.undoAll = UndoAll;
    s.repaintBlinking = RepaintBlinking;
    s.inactiveCaret = InactiveCaret;
    s.fullScreen = MainWindowFullScreen;
    s.holdBackups = HoldPeriodicBackups;
    // The flag is read at each call, not captured at installation, because it can change while the
    // program runs.
    s.closingForDriveRemoval = [] { return ShellState().closingForDriveRemoval; };
    // Install hands back the former table, which RemoveCustomizeSeams puts in place again.
    gOldServices = Install<TPersonalizeServices>(s);
}

void RemoveCustomizeSeams() {
    if (!gCustomizeInstalled) return;
    gCustomizeInstalled = false;
    delete OpenCustomizeToolbarsForm();  // it puts the layouts back as Cancel does
    // Installation hooked this whole range of identifiers. Each is released only if it still leads
    // to this dialog, so a hook set later by others survives.
    for (int32_t id = kCmdCustomizeToolbars; id <= kCmdLastSettings; ++id)
        if (CommandHook(id) == ShowCustomizeToolbars) SetCommandHook(id, nullptr);
    if (CommandHook(kCmdQuickPersonalization) == RunWizardCommand) SetCommandHook(kCmdQuickPersonalization, nullptr);
    Install<TPersonalizeServices>(gOldServices);
}
