// The command system's questions answered by the shell. Each answer reads the dispatcher or the main window at
// the time it is asked, so the wiring can be installed before either exists. A question without an owner stays
// uninstalled: its commands stay disabled with the "not available yet" reason instead of running halfway.
#include "app/CommandWiring.h"
#include "app/FloatingToolbar.h"
#include "commands/help/HelpCommands.h"
#include "app/FormatPaletteSeams.h"
#include "app/InterfaceColorSeams.h"
#include "app/DerodiZoriSeams.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/ActiveDocAnswer.h"
#include "app/DocDispatcher.h"
#include "app/DocProjects.h"
#include "app/FileCommandWiring.h"
#include "app/HyperlinkTargets.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/ShellState.h"
#include "dialogs/bars/CommandBarServices.h"
#include "app/StatusBar.h"
#include "app/ClipPaneSeams.h"
#include "app/BookmarkPanelSeams.h"
#include "app/IndexPanelSeams.h"
#include "app/StylePanelSeams.h"
#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/CommandSystem.h"
#include "commands/DocSetServices.h"
#include "commands/menus/DynamicMenus.h"
#include "commands/executors/EditCommands.h"
#include "commands/help/HelpManager.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresClipboard.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/AboutForm.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/fields/FieldCommandServices.h"
#include "editing/paste/Paste.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileList.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Format.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "formats/DocFormat.h"
#include "formats/save/SaveCommands.h"
#include "framework/menus/Menu.h"
#include "layout/view/DocView.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

constexpr char kDocumentModified[] = "Document \"%s\" has been modified. Save changes?";

// ---- the command manager's questions

void FillWindowContext(TCommandContext& c) {
    FillStylePanelContext(c);
    FillBookmarkPanelContext(c);
    FillIndexPanelContext(c);
    FillClipPaneContext(c);
    FillDerodiZoriContext(c);
    FillFormatPaletteContext(c);
    if (TDocDispatcher* d = DocDispatcher()) {
        c.openDocs = d->DocCount();
        for (int32_t i = 0; i < d->DocCount() && !c.anyDocNeedsSaving; ++i) c.anyDocNeedsSaving = d->Doc(i)->NeedsSaving();
        c.docBarSelected = static_cast<int32_t>(d->SelectedDocs.size());
        c.sideBySide = (d->Flags & dfSideBySide) != 0;
    }
    c.documentProjectOpen = CurrentDocProject() != nullptr;
    // The checked switches follow their options: the status bar, the scroll bars, the rulers, the command bars and
    // the document bar.
    const TViewOptions& view = Options().view;
    c.statusBar = view.statusBar;
    c.scrollBars = view.scrollBars;
    c.hRuler = view.ruler;
    c.vRuler = view.verticalRuler;
    c.toolbars = view.toolbars;
    c.docBar = view.docBar;
    if (TMainForm* form = MainForm()) {
        c.fullScreen = form->FullScreen();
        c.mouseTool = form->MouseMode;
        c.mainWindowEnabled = form->Enabled();
    }
}

// The table kind a table copy leaves beside its RTF ("Table Selection Type"); 255 for none.
uint8_t ClipboardTableKind(TClipboardManager& m) {
    if (!cfTableSelectionType || !m.HasFormat(cfTableSelectionType)) return 255;
    auto* block = static_cast<HGLOBAL>(m.GetData(cfTableSelectionType));
    if (!block || GlobalSize(block) < 1) return 255;
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    const uint8_t kind = p ? *p : 255;
    GlobalUnlock(block);
    return kind;
}

bool ReadClipboardState(bool& pasteAvailable, uint8_t& tableKind, uint32_t waitMs) {
    TClipboardManager* m = ClipboardManager();
    if (!m) {
        // No manager reads the clipboard (tests): nothing to paste, and nothing to read again.
        pasteAvailable = false;
        tableKind = 255;
        return true;
    }
    TClipboardOpenScope scope(*m, waitMs);
    if (!scope.Opened()) return false;
    pasteAvailable = m->CanPaste();
    tableKind = ClipboardTableKind(*m);
    return true;
}

uint32_t ClipboardSequence() {
    return GetClipboardSequenceNumber();
}

bool RunsPortable() {
    return ShellState().runsFromRemovableDrive;
}

// ---- the lists in the main menu

TMenu* MainMenuOfForm() {
    return MainForm() ? static_cast<TMenu*>(MainForm()->MainMenu()) : nullptr;
}
const TStrings* RecentFiles() {
    TDocDispatcher* d = DocDispatcher();
    return d && d->RecentDocs ? d->RecentDocs.get() : nullptr;
}
int32_t OpenDocCount() {
    return DocDispatcher() ? DocDispatcher()->DocCount() : 0;
}
std::string DocWindowCaption(int32_t index) {
    TDocDispatcher* d = DocDispatcher();
    if (!d || index < 0 || index >= d->DocCount()) return {};
    return ExtractFileName(d->Doc(index)->FileName);
}
int32_t ActiveDocIndex() {
    return DocDispatcher() ? DocDispatcher()->IndexOf(ActiveDoc()) : -1;
}
bool OpenAnyFile(const std::string& path) {
    return DocDispatcher() && DocDispatcher()->OpenFile(path);
}
// A recent entry keeps no format: the file's is detected, as when the program is given the file.
bool OpenRecentDocument(const std::string& path) {
    return DocDispatcher() && DocDispatcher()->OpenDocument(path, kFormatDetect, odOrdinary);
}

// ---- the procedures' questions

uint8_t MouseMode() {
    return MainForm() ? MainForm()->MouseMode : 0;
}
void ForEachOpenDoc(void (*visit)(TDoc& doc)) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    // A visit may close nothing, but copy the list so a document list change cannot skip one.
    std::vector<TDoc*> docs;
    for (int32_t i = 0; i < d->DocCount(); ++i) docs.push_back(d->Doc(i));
    for (TDoc* doc : docs) visit(*doc);
}

// ---- the clipboard commands through the clipboard manager

bool ClipOpen(uint32_t timeoutMs) {
    TClipboardManager* m = ClipboardManager();
    return m && m->Open(timeoutMs);
}
void ClipClose() {
    if (TClipboardManager* m = ClipboardManager()) m->Close();
}
void ClipCopySelection(TDoc& doc) {
    if (TClipboardManager* m = ClipboardManager()) m->CopySelection(doc, 0, nullptr);
}
void PasteWith(TDoc& doc, TPasteData data) {
    RunOperation(doc, TPasteArgs{.data = &data});
}
void ClipPaste(TDoc& doc, int32_t command) {
    TPasteData data;
    data.Command = command;
    PasteWith(doc, data);
}
void ClipPasteCharacter(TDoc& doc, uint16_t code) {
    TPasteData data;
    data.SourceKind = psCharacter;
    data.Character = code;
    data.KeyboardText = kTypedOnKeyboard;
    PasteWith(doc, data);
}

// ---- hot keys, help and the set of open documents

void* MainWindowHandle() {
    return MainForm() && MainForm()->HandleAllocated() ? MainForm()->Handle() : nullptr;
}
bool MainFullScreen() {
    return MainForm() && MainForm()->FullScreen();
}
int HotKeyMouseMode() {
    return MouseMode();
}
bool DocIsOpen(TDoc* doc) {
    return DocDispatcher() && doc && DocDispatcher()->IndexOf(doc) >= 0;
}
void ActivateEditedDocument(TDoc& doc) {
    ActivateDocument(&doc);
}

// ---- the dispatcher: a command it runs
bool DispatcherCommand(int32_t id) {
    return RunShellCommand(id);
}

// ---- the About box: the Help executor is not built, so its one built command is served here

void ExecuteAbout(int32_t, void*) {
    ShowAboutBox();
}

TCommandServices gOldCommands;
TDynamicMenuServices gOldMenus;
TClipboardCommandServices gOldClipboard;
THotKeyServices gOldHotKeys;
THelpServices gOldHelp;
TDocSetServices gOldDocSet;
TDispatchServices gOldDispatch;
TFieldCommandServices gOldFields;
TCommandExecutor gOldAbout;
bool gCommandWiringInstalled = false;

}  // namespace

// The window list, Ctrl+Tab and the document bar: the document becomes the active one and its window comes to the
// front.
void ActivateDocument(TDoc* doc) {
    if (!DocIsOpen(doc)) return;
    SetActiveDoc(doc);
    if (Answers<TDispatcherServices>().activateDoc) Answers<TDispatcherServices>().activateDoc(*doc);
    RequestInterfaceRefresh();
}

// A link to a bookmark of another document goes on in that document when it is open.
TDoc* ActivateOpenDocument(const std::wstring& path) {
    TDocDispatcher* d = DocDispatcher();
    TDoc* doc = d ? d->FindOpenDoc(WideToCodePage(path, CP_ACP), true) : nullptr;
    if (doc) ActivateDocument(doc);
    return doc;
}

// Opening, closing and renaming change the menus' recent and window lists.
void DocCaptionsChanged() {
    CommandManager().Flags |= cfRecentStale | cfWindowListStale;
    RequestInterfaceRefresh();
}

bool RunShellCommand(int32_t id) {
    if (!CommandManager().IsCommandEnabled(id)) return false;
    CommandManager().ExecuteCommand(id);
    return true;
}

// A document shown in a window asks through the window's close query, the one question of its kind.
bool DocumentMayClose(TDoc& doc) {
    if (TDocForm* form = FormOf(doc)) return form->CloseQuery();
    if (!doc.Modified) return true;
    const int answer = MsgBox(Format(kDocumentModified, {ExtractFileName(doc.FileName)}), mkConfirmation,
                              mbYes | mbNo | mbCancel);
    if (answer == mrNo) return true;
    if (answer != mrYes) return false;
    return FileSave(doc) == scSaved;
}

// The frame's close query has asked every document window already: only documents without one ask here.
bool AllDocumentsMayClose() {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return true;
    for (int32_t i = 0; i < d->DocCount(); ++i)
        if (!FormOf(*d->Doc(i)) && !DocumentMayClose(*d->Doc(i))) return false;
    return true;
}

void RegisterProgramHotKeys() {
    HotKeyManager().RegisterSystemHotKeys(kSystemWideCommands, 0);
}

void UnregisterProgramHotKeys() {
    HotKeyManager().UnregisterSystemHotKeys();
}

void InstallCommandWiring() {
    if (gCommandWiringInstalled) return;
    gCommandWiringInstalled = true;
    // The manager's own answers first; the executors then register over the bridged ranges. Both register
    // for the life of the process, so a second wiring (tests) does not register them twice.
    static const bool started = [] {
        InstallCommandSystem();
        InstallCommandExecutors();
        return true;
    }();
    (void)started;

    HoldActiveDocAnswer(adhCommands);  // CurrentDoc is the dispatcher's active document
    TCommandServices commands = Answers<TCommandServices>();
    commands.fillContext = FillWindowContext;
    commands.readClipboard = ReadClipboardState;
    commands.clipboardSequence = ClipboardSequence;
    commands.requestUIUpdate = RequestInterfaceRefresh;
    commands.updateUI = RefreshInterfaceNow;
    commands.runsPortable = RunsPortable;
    gOldCommands = Install<TCommandServices>(commands);
    InstallFloatingToolbar();
    THelpCommandServices aboutBox = Answers<THelpCommandServices>();
    aboutBox.showAboutBox = ShowAboutBox;
    Install<THelpCommandServices>(aboutBox);
    InstallToolbarLook();
    InstallCommandBarAnswers();  // the bars run commands and show their states as the menus do
    InstallToolbarDropDowns();   // their arrows open the toolbar manager's menus and the colour palette
    TCommandBarServices bars = Answers<TCommandBarServices>();
    bars.startingUp = [] { return ShellState().startingUp; };
    bars.iconBrightness = [] { return ToolbarManager().CurrentSettings().IconBrightness; };
    Install<TCommandBarServices>(bars);
    InstallInterfaceColorSeams();

    TDynamicMenuServices menus = Answers<TDynamicMenuServices>();
    menus.mainMenu = MainMenuOfForm;
    menus.recentFiles = RecentFiles;
    menus.openDocCount = OpenDocCount;
    menus.docWindowCaption = DocWindowCaption;
    menus.activeDocIndex = ActiveDocIndex;
    menus.openFile = OpenAnyFile;
    menus.openDocument = OpenRecentDocument;
    gOldMenus = Install<TDynamicMenuServices>(menus);

    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.mouseMode = MouseMode;
    procedures.forEachOpenDoc = ForEachOpenDoc;
    Install<TProcedureServices>(procedures);

    TClipboardCommandServices clipboard = Answers<TClipboardCommandServices>();
    clipboard.open = ClipOpen;
    clipboard.close = ClipClose;
    clipboard.copySelection = ClipCopySelection;
    clipboard.paste = ClipPaste;
    clipboard.pasteCharacter = ClipPasteCharacter;
    gOldClipboard = Install<TClipboardCommandServices>(clipboard);

    THotKeyServices keys = Answers<THotKeyServices>();
    keys.mainWindow = MainWindowHandle;
    keys.fullScreen = MainFullScreen;
    keys.mouseMode = HotKeyMouseMode;
    keys.clearBandHotState = ClearMainBandHotState;
    keys.repaintCommandControls = RepaintCommandControls;
    gOldHotKeys = Install<THotKeyServices>(keys);
    THelpServices help = Answers<THelpServices>();
    help.openLink = OpenHyperlinkTarget;
    gOldHelp = Install<THelpServices>(help);
    TDocSetServices docSet = Answers<TDocSetServices>();
    docSet.isOpen = DocIsOpen;
    docSet.activateDoc = ActivateDocument;
    gOldDocSet = Install<TDocSetServices>(docSet);
    TDispatchServices dispatch = Answers<TDispatchServices>();
    dispatch.activateDoc = ActivateEditedDocument;  // going to the last edit in another document
    gOldDispatch = Install<TDispatchServices>(dispatch);
    TFieldCommandServices fields = Answers<TFieldCommandServices>();
    fields.activateOpenDocument = ActivateOpenDocument;  // a hyperlink to a bookmark of another open document
    gOldFields = Install<TFieldCommandServices>(fields);


    TDispatcherServices docs = Answers<TDispatcherServices>();
    docs.executeCommand = DispatcherCommand;
    Install<TDispatcherServices>(docs);

    TCommandExecutor about;
    about.first = about.last = kCmdAboutVelmoran;
    about.execute = ExecuteAbout;
    gOldAbout = RegisterCommandExecutor(about);

    InstallFileCommandWiring();
}

void RemoveCommandWiring() {
    if (!gCommandWiringInstalled) return;
    gCommandWiringInstalled = false;
    RemoveFileCommandWiring();
    RemoveFloatingToolbar();
    THelpCommandServices aboutBox = Answers<THelpCommandServices>();
    if (aboutBox.showAboutBox == ShowAboutBox) aboutBox.showAboutBox = nullptr;
    Install<THelpCommandServices>(aboutBox);
    RemoveToolbarLook();
    RemoveToolbarDropDowns();
    RemoveCommandBarAnswers();
    if (gOldAbout.execute) {
        RegisterCommandExecutor(gOldAbout);
    } else {
        TCommandExecutor none;
        none.first = none.last = kCmdAboutVelmoran;
        RegisterCommandExecutor(none);
    }
    TDispatcherServices docs = Answers<TDispatcherServices>();
    docs.executeCommand = nullptr;
    Install<TDispatcherServices>(docs);
    Install<TDocSetServices>(gOldDocSet);
    TDispatchServices dispatch = Answers<TDispatchServices>();
    dispatch.activateDoc = gOldDispatch.activateDoc;
    Install<TDispatchServices>(dispatch);
    TFieldCommandServices fields = Answers<TFieldCommandServices>();
    fields.activateOpenDocument = gOldFields.activateOpenDocument;
    Install<TFieldCommandServices>(fields);
    Install<THelpServices>(gOldHelp);
    Install<THotKeyServices>(gOldHotKeys);
    Install<TClipboardCommandServices>(gOldClipboard);
    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.mouseMode = nullptr;
    procedures.forEachOpenDoc = nullptr;
    Install<TProcedureServices>(procedures);
    Install<TDynamicMenuServices>(gOldMenus);
    Install<TCommandServices>(gOldCommands);
    ReleaseActiveDocAnswer(adhCommands);
}
