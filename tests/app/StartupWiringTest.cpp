// The program as its start-up wires it: the start-up's own install steps, no answers of the test in the seams
// (only the user's part, the save dialog and message boxes, is played). With the options of a first run the
// command states say what the options say; Save As puts the file on the recent list; a document saved with the
// caret option reopens at its caret; the RTF it wrote is supercompact and holds the caret. Every question the
// lower folders ask of the dispatcher, the command manager and the main window has its answer after start-up.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "dialogs/format/ModalDriver.h"
#include "tests/formats/SaveCommandsSupport.h"
#include "StartedProgram.h"
#include "TypeAtStart.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/InterfaceRefresh.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "layout/view/HighlightMode.h"
#include "layout/view/ViewFeatures.h"
#include "app/Startup.h"
#include "print/PrintJob.h"
#include "commands/state/CommandContext.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/menus/MenuBinding.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/WindowCommands.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/lists/ListManager.h"
#include "framework/controls/ListBox.h"
#include "framework/own/Panel.h"
#include "editing/lists/ListCommandsServices.h"
#include "document/fields/NumberFormats.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/rulers/Ruler.h"
#include "document/HandleTable.h"
#include "document/lists/AutoList.h"
#include "document/services/DocServices.h"
#include "document/services/DocViewServices.h"
#include "editing/DispatchServices.h"
#include "editing/commands/Calculator.h"
#include "editing/commands/ChangeCase.h"
#include "dialogs/sounds/SoundSettingsServices.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/fields/Bookmarks.h"
#include "editing/fields/FieldCommandServices.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFileServices.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"
#include "layout/view/DocView.h"
#include "print/PrinterMargins.h"
#include "tools/clipboard/ClipboardManager.h"
#include "app/IdleWork.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/FileList.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/Seam.h"
#include "foundation/settings/Settings.h"
#include "foundation/files/TempFiles.h"
#include "framework/application/App.h"
#include "framework/FrameworkSettings.h"
#include "framework/themes/ToolbarLook.h"
#include "app/ShellState.h"
#include "app/SideBySideView.h"
#include "app/StatusBar.h"
#include "app/StatusMessages.h"
#include "app/StatusBarLayout.h"
#include "tools/clipboard/ClipHistory.h"
#include "tests/framework/ClipboardText.h"

namespace {

constexpr uint32_t kCaretPositionOption = 0x0008;  // "Save cursor &position"

int AnswerCancel(const std::string&, TMsgKind, uint16_t) {
    return mrCancel;
}

class StartupWiringTest : public apptest::TStartedProgram {
protected:
    StartupWiringTest() : TStartedProgram(AnswerCancel) {}  // the user answers nothing the program asks

    static uint8_t Checked(int32_t id) { return CommandManager().IsCommandChecked(id); }
    static std::string Name(int32_t id) { return CommandManager().GetCommandHint(id, false, false, false); }
};

TEST_F(StartupWiringTest, TheStartUpsWiringAnswersTheStatesRecentFilesCaretAndRtfOptions) {
    TDoc* doc = OpenRtf("caret.rtf", "{\\rtf1\\ansi First paragraph.\\par Caf\\'e9 au lait.\\par Third.\\par}");
    ASSERT_NE(doc, nullptr);

    {
        SCOPED_TRACE("the states of a first run's options");
        EXPECT_EQ(1, Checked(kCmdPage));  // "NavObjType" 4
        EXPECT_EQ(0, Checked(kCmdFind4230));
        EXPECT_EQ("Previous page", Name(kCmdPreviousBrowseObject));
        EXPECT_EQ("Next page", Name(kCmdNextBrowseObject));
        EXPECT_EQ(1, Checked(kCmdSpellcheckAsYouType));  // "Flags2" 496
        EXPECT_EQ(1, Checked(kCmdUnderlineMisspellings));
        EXPECT_EQ(1, Checked(kCmdControlBoard));
        for (int32_t id : {kCmdBoardsLeft, kCmdBoardsRight, kCmdBoardsLeftAndRight}) EXPECT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
        EXPECT_EQ(1, Checked(kCmdBoardsLeft));  // "CBAlign" 0
        EXPECT_EQ(1, Checked(kCmdLastDocMapLevels));  // "DocMap_Lvls" 8: all levels
        CommandManager().DisabledReason[0] = kReasonNoHeadingUpToLevel;
        EXPECT_NE(std::string::npos, CommandManager().GetDisabledReasonText().find("\"Heading 1\"..\"Heading 9\""));
        CommandManager().DisabledReason[0] = 0;
        doc->SetStateFlag(sfDerodiZori, true);  // as the Derodi Zori, whose Save tooltip names the safeguard
        InvalidateCommandContext();
        int32_t topic = 0;
        EXPECT_NE(std::string::npos,
                  CommandManager().GetCommandTooltip(kCmdSaveDocument, topic).find("every 3 minute(s)"));
        doc->SetStateFlag(sfDerodiZori, false);
        InvalidateCommandContext();
    }
    {
        SCOPED_TRACE("an option a command switches");
        EXPECT_TRUE(RunShellCommand(kCmdGraphic));
        EXPECT_EQ(1, Checked(kCmdGraphic));
        EXPECT_EQ(0, Checked(kCmdPage));
        EXPECT_EQ("Next graphic", Name(kCmdNextBrowseObject));
    }

    Options().loadSave.flags |= kCaretPositionOption;
    doc->MoveCaretTo(1, 3, 0, 0);
    const std::string saved = folder_ + "saved as.rtf";
    {
        SCOPED_TRACE("Save As");
        savetest::TSaveDialogScript dialog({{saved, ffRtf}});
        CommandManager().Flags &= ~cfRecentStale;  // opening marked it
        EXPECT_TRUE(RunShellCommand(kCmdSaveDocumentAs));
        ASSERT_EQ(1u, dialog.Requests().size());
        TFileList& recent = *DocDispatcher()->RecentDocs;
        ASSERT_GE(recent.Count(), 1);
        EXPECT_EQ(saved, recent[0]);
        EXPECT_TRUE(CommandManager().Flags & cfRecentStale);
    }
    {
        SCOPED_TRACE("the RTF written");
        const std::string rtf = savetest::FileBytes(saved);
        EXPECT_NE(std::string::npos, rtf.find("\\dskparnr1\\dskcharnr3")) << rtf;
        // Supercompact: the high byte as it is and paragraph ends as a backslash before CR.
        EXPECT_NE(std::string::npos, rtf.find("Caf\xE9 au lait.\\\r")) << rtf;
        EXPECT_EQ(std::string::npos, rtf.find("\\'e9")) << rtf;
    }
    {
        SCOPED_TRACE("reopened");
        RemoveAllDocuments();
        ASSERT_TRUE(OpenDocumentFile(saved));
        TDoc* again = ActiveDocument();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(1, again->CaretPos.ParIndex);
        EXPECT_EQ(3, again->CaretPos.CharIndex);
    }
}

// One question of a lower folder: answered after start-up, and where it is cheap to see, answered as its
// provider would (check, with the open document; null when being answered is all there is to see).
struct TWiredEntry {
    const char* name;
    bool (*answered)();
    void (*check)(TDoc& doc);
};
#define VEL_ENTRY(Table, entry) #Table "." #entry, [] { return Answers<Table>().entry != nullptr; }

// Changed captions: the recent documents and the window list are rebuilt at the next refresh.
void ExpectListsStaleAfter(void (*captionsChanged)()) {
    CommandManager().Flags &= ~(cfRecentStale | cfWindowListStale);
    captionsChanged();
    EXPECT_EQ(cfRecentStale | cfWindowListStale, CommandManager().Flags & (cfRecentStale | cfWindowListStale));
}

const TWiredEntry kWiredEntries[] = {
    {VEL_ENTRY(TDocFileServices, isOpenDocument),
     [](TDoc& doc) {
         TDoc scratch(true);
         EXPECT_TRUE(Answers<TDocFileServices>().isOpenDocument(&doc));
         EXPECT_FALSE(Answers<TDocFileServices>().isOpenDocument(&scratch));
     }},
    {VEL_ENTRY(TDocViewServices, isOpenDoc),
     [](TDoc& doc) {
         TDoc scratch(true);
         EXPECT_TRUE(Answers<TDocViewServices>().isOpenDoc(doc));
         EXPECT_FALSE(Answers<TDocViewServices>().isOpenDoc(scratch));
     }},
    {VEL_ENTRY(TDocFileServices, openReadOnly),
     [](TDoc& doc) {
         // The open dialog's read-only box: a file opened meanwhile is read-only, the next one is not.
         EXPECT_FALSE(Answers<TDocFileServices>().openReadOnly());
         const std::string path = ExtractFilePath(doc.FileName) + "read only.rtf";
         SaveStringToFile(path, "{\\rtf1\\ansi Kept.\\par}");
         Answers<TFileCommandServices>().setOpenReadOnly(true);
         EXPECT_TRUE(Answers<TDocFileServices>().openReadOnly());
         const bool opened = OpenDocumentFile(path);
         Answers<TFileCommandServices>().setOpenReadOnly(false);
         ASSERT_TRUE(opened);
         EXPECT_TRUE(ActiveDocument()->GetStateFlag(sfReadOnly));
         EXPECT_FALSE(Answers<TDocFileServices>().openReadOnly());
     }},
    {VEL_ENTRY(TDispatchServices, setPasteTarget),
     [](TDoc& doc) {
         Answers<TDispatchServices>().setPasteTarget(&doc);
         EXPECT_EQ(&doc, CommandManager().PasteTargetDoc);
         Answers<TDispatchServices>().setPasteTarget(nullptr);
         EXPECT_EQ(nullptr, CommandManager().PasteTargetDoc);
     }},
    {VEL_ENTRY(TDocShellServices, applicationTerminating),
     [](TDoc&) { EXPECT_FALSE(Answers<TDocShellServices>().applicationTerminating()); }},
    {VEL_ENTRY(TIdleServices, terminating), [](TDoc&) { EXPECT_FALSE(Answers<TIdleServices>().terminating()); }},
    {VEL_ENTRY(TDocShellServices, activeDoc),
     [](TDoc& doc) {
         // One answer below the shell: the paint, the panels, the dialogs and the commands' CurrentDoc.
         EXPECT_EQ(&doc, ShellActiveDoc());
         EXPECT_EQ(&doc, CurrentDoc());
         TDoc scratch(true);
         TCurrentDocScope pushed(&scratch);
         EXPECT_EQ(&scratch, CurrentDoc());
         EXPECT_EQ(&doc, ShellActiveDoc()) << "a pushed current document is the commands' own";
     }},
    {VEL_ENTRY(TFieldCommandServices, activateOpenDocument),
     [](TDoc& doc) {
         const std::wstring path(doc.FileName.begin(), doc.FileName.end());
         EXPECT_EQ(&doc, Answers<TFieldCommandServices>().activateOpenDocument(path));
         EXPECT_EQ(&doc, ActiveDocument());
         EXPECT_EQ(nullptr, Answers<TFieldCommandServices>().activateOpenDocument(path + L".none"));
     }},
    {VEL_ENTRY(TFileCommandServices, updateDocCaptions),
     [](TDoc& doc) {
         ExpectListsStaleAfter(Answers<TFileCommandServices>().updateDocCaptions);
         // The dispatcher asks the same entry: a document opened again is only brought forward, and the lists
         // are rebuilt.
         CommandManager().Flags &= ~(cfRecentStale | cfWindowListStale);
         const int32_t open = DocDispatcher()->DocCount();
         EXPECT_FALSE(DocDispatcher()->OpenFile(doc.FileName));
         EXPECT_EQ(open, DocDispatcher()->DocCount());
         EXPECT_EQ(cfRecentStale | cfWindowListStale, CommandManager().Flags & (cfRecentStale | cfWindowListStale));
     }},
    {VEL_ENTRY(TFileCommandServices, needsSaving),
     [](TDoc& doc) {
         for (bool modified : {true, false}) {
             doc.SetModified(modified);
             EXPECT_EQ(doc.NeedsSaving(), Answers<TFileCommandServices>().needsSaving(doc)) << modified;
         }
     }},
    {VEL_ENTRY(TFileCommandServices, editString),
     [](TDoc&) {
         TModalDriver driver("Name it", {TModalDriver::TypeInto("StrEdt", "Chosen"), TModalDriver::ClickOn("OK")});
         std::string text = "Proposed";
         EXPECT_TRUE(Answers<TFileCommandServices>().editString("Name it", text, 0, nullptr));
         EXPECT_EQ("Chosen", text);
     }},
    {VEL_ENTRY(TFileCommandServices, tempFolder),
     [](TDoc&) { EXPECT_EQ(GetTempFolder(), Answers<TFileCommandServices>().tempFolder()); }},
    {VEL_ENTRY(THeaderFooterServices, runCommand),
     [](TDoc& doc) {
         // Leaving print preview runs the Print Preview command on that document.
         doc.SetPrintPreview(true);
         EXPECT_TRUE(Answers<THeaderFooterServices>().runCommand(doc, kCmdPrintPreview));
         EXPECT_FALSE(doc.PrintPreview);
     }},
    {VEL_ENTRY(TIdleServices, minimizeMainWindow),
     [](TDoc&) {
         const int before = MainForm()->WindowState();
         EXPECT_EQ(before, Answers<TIdleServices>().minimizeMainWindow());
         EXPECT_EQ(wsMinimized, MainForm()->WindowState());
         Answers<TIdleServices>().restoreMainWindow(before);
         EXPECT_EQ(before, MainForm()->WindowState());
     }},
    {VEL_ENTRY(TIdleServices, restoreMainWindow), nullptr},
    {VEL_ENTRY(TIdleServices, startingUp),
     [](TDoc&) {
         // The shell's start-up flag, whichever way it stands.
         const bool was = ShellState().startingUp;
         for (const bool starting : {true, false}) {
             ShellState().startingUp = starting;
             EXPECT_EQ(starting, Answers<TIdleServices>().startingUp());
         }
         ShellState().startingUp = was;
     }},
    {VEL_ENTRY(TIdleServices, hasMainWindow), [](TDoc&) { EXPECT_TRUE(Answers<TIdleServices>().hasMainWindow()); }},
    {VEL_ENTRY(TIdleServices, mainWindowEnabled),
     [](TDoc&) {
         // A modal box disables the main window, and the idle work waits while it is off.
         EXPECT_TRUE(Answers<TIdleServices>().mainWindowEnabled());
         MainForm()->SetEnabled(false);
         const bool whileOff = Answers<TIdleServices>().mainWindowEnabled();
         MainForm()->SetEnabled(true);
         EXPECT_FALSE(whileOff);
     }},
    {VEL_ENTRY(TIdleServices, refreshPending),
     [](TDoc&) {
         // The dispatcher's request is the main window's pending refresh, and the refresh itself settles it.
         Answers<TIdleServices>().updateUI();
         EXPECT_FALSE(Answers<TIdleServices>().refreshPending());
         Answers<TDispatcherServices>().requestUIUpdate();
         EXPECT_TRUE(Answers<TIdleServices>().refreshPending());
         Answers<TIdleServices>().updateUI();
         EXPECT_FALSE(Answers<TIdleServices>().refreshPending());
     }},
    {VEL_ENTRY(TIdleServices, updateUI), nullptr},
    {VEL_ENTRY(TDispatcherServices, requestUIUpdate), nullptr},
    {VEL_ENTRY(TIdleServices, resetStatusMessages),
     [](TDoc&) {
         PushStatusMessage();
         PushStatusMessage();
         EXPECT_TRUE(StatusMessageKept());
         Answers<TIdleServices>().resetStatusMessages();
         EXPECT_FALSE(StatusMessageKept());
     }},
    {VEL_ENTRY(TDispatcherServices, clearStatusMessage),
     [](TDoc&) {
         ShowStatusMessage("Loading document \"wired.rtf\" ...");
         ASSERT_NE(MainStatusBar(), nullptr);
         EXPECT_EQ(smMessage, MainStatusBar()->MessageMode);
         Answers<TDispatcherServices>().clearStatusMessage();
         EXPECT_EQ(smSections, MainStatusBar()->MessageMode);
     }},
    {VEL_ENTRY(TDispatcherServices, executeCommand),
     [](TDoc&) {
         // New through the command manager: one more open document, the active one.
         const int32_t before = DocDispatcher()->DocCount();
         EXPECT_TRUE(Answers<TDispatcherServices>().executeCommand(kCmdCreateANewDocument));
         ASSERT_EQ(before + 1, DocDispatcher()->DocCount());
         EXPECT_EQ(DocDispatcher()->Doc(before), ActiveDoc());
     }},
    {VEL_ENTRY(TDispatcherServices, activateDoc),
     [](TDoc& doc) {
         // The window of the document made active comes to the front among the main window's children (a document
         // whose window is not made yet has nothing to bring forward).
         TDocForm* form = FormOf(doc);
         Answers<TDispatcherServices>().activateDoc(doc);
         if (form && form->HandleAllocated()) {
             EXPECT_EQ(form, MainForm()->GetActiveMDIChild());
         }
     }},
    {VEL_ENTRY(TDispatcherServices, showDerodiZori), nullptr},
    {VEL_ENTRY(TDispatcherServices, openProject), nullptr},  // DocProjectWiringTest
    {VEL_ENTRY(TMessageBoxServices, afterBox),
     [](TDoc&) {
         Answers<TMessageBoxServices>().afterBox();
         EXPECT_TRUE(Answers<TIdleServices>().refreshPending());
     }},
    {VEL_ENTRY(TWindowCommandServices, windowOfDoc),
     [](TDoc& doc) {
         TDocForm* form = FormOf(doc);
         const HWND shown = form && form->HandleAllocated() ? form->Handle() : nullptr;
         EXPECT_EQ(shown, Answers<TWindowCommandServices>().windowOfDoc(&doc));
         TDoc scratch(true);
         EXPECT_EQ(nullptr, Answers<TWindowCommandServices>().windowOfDoc(&scratch));
     }},
    {VEL_ENTRY(TDocMouseServices, executeCommandWithData), nullptr},
    {VEL_ENTRY(TViewServices, rulerMarkerSize),
     [](TDoc& doc) {
         // The rulers' marker width; the window holds both rulers, and the View commands switch them, checked
         // as their options say.
         EXPECT_EQ(9, Answers<TViewServices>().rulerMarkerSize());
         TDocForm* form = FormOf(doc);
         ASSERT_TRUE(form && form->Ruler && form->VerRuler);
         EXPECT_TRUE(form->VerRuler->Vertical);
         for (const int32_t id : {kCmdHorizontalRuler, kCmdVerticalRuler}) {
             SCOPED_TRACE(id);
             bool& option = id == kCmdHorizontalRuler ? Options().view.ruler : Options().view.verticalRuler;
             InvalidateCommandContext();
             EXPECT_EQ(1, CommandManager().IsCommandChecked(id));
             EXPECT_TRUE(CommandManager().IsCommandEnabled(id));
             CommandManager().ExecuteCommand(id);
             InvalidateCommandContext();
             EXPECT_FALSE(option);
             EXPECT_EQ(0, CommandManager().IsCommandChecked(id));
             CommandManager().ExecuteCommand(id);
             InvalidateCommandContext();
             EXPECT_TRUE(option);
         }
     }},
    {VEL_ENTRY(TEnvelopeServices, settings),
     [](TDoc&) {
         Options().internal.envelopes.width = 12000;
         Options().envDeliveryTop = 6000;
         TEnvelopeSettings settings;
         Answers<TEnvelopeServices>().settings(settings);
         EXPECT_EQ(12000, settings.Width);
         EXPECT_EQ(Options().internal.envelopes.height, settings.Height);
         EXPECT_EQ(6000, settings.AddressTop);
         EXPECT_EQ(Options().envReturnLeft, settings.ReturnLeft);
     }},
    {VEL_ENTRY(TEnvelopeServices, storeTemplate),
     [](TDoc&) {
         Answers<TEnvelopeServices>().storeTemplate("{\\rtf1\r\n{\\stylesheet}\r\n}");
         EXPECT_EQ("{\\rtf1{\\stylesheet}}", Answers<TEnvelopeServices>().storedTemplate());
     }},
    {VEL_ENTRY(TEnvelopeServices, storedTemplate), nullptr},
    {VEL_ENTRY(TDocViewServices, printerMinMargins),
     [](TDoc&) {
         // The preview's clip asks for Letter by its paper code: the default printer's area for that page.
         RECT viaSeam{}, direct{};
         GetPrinterMinMargins(1, viaSeam);
         DefaultPrinterMinMargins(12240, 15840, false, direct);
         EXPECT_EQ(direct.left, viaSeam.left);
         EXPECT_EQ(direct.top, viaSeam.top);
         EXPECT_EQ(direct.right, viaSeam.right);
         EXPECT_EQ(direct.bottom, viaSeam.bottom);
     }},
    {VEL_ENTRY(TDocViewServices, updateFieldsForPreview), nullptr},  // PrintPreviewShowsTheCurrentPageCount
    {VEL_ENTRY(TDataCommandHooks, rememberPreviewZoom),
     [](TDoc& doc) {
         // A zoom chosen in print preview is the zoom the next preview starts with; the view keeps its own.
         const int32_t viewZoom = doc.zoom;
         doc.SetPrintPreview(true);
         TZoomParam zoom{150, 0};
         CommandManager().ExecuteCommandWithData(kCmdZoom, &zoom);
         doc.SetPrintPreview(false);
         EXPECT_EQ(viewZoom, doc.zoom);
         EXPECT_EQ(150, Options().defaultZoom);
         doc.SetPrintPreview(true);
         EXPECT_EQ(150, doc.zoom);
         doc.SetPrintPreview(false);
     }},
    {VEL_ENTRY(TCalculatorServices, putResult), nullptr},  // CaseCalculateAndLastEditRunAsTheHotKeysRunThem
    {VEL_ENTRY(TPrintJobServices, printSelectedEnvelopes), nullptr},  // EnvelopeWiringTest
    {VEL_ENTRY(TPrintJobServices, hideShowWhiteSpace),
     [](TDoc&) {
         // The print job's toggle is the command's: the display flag flips, and back.
         const bool before = (DisplayFlags() & dfHideWhiteSpace) != 0;
         Answers<TPrintJobServices>().hideShowWhiteSpace();
         EXPECT_NE(before, (DisplayFlags() & dfHideWhiteSpace) != 0);
         Answers<TPrintJobServices>().hideShowWhiteSpace();
         EXPECT_EQ(before, (DisplayFlags() & dfHideWhiteSpace) != 0);
     }},
    {VEL_ENTRY(TKeyboardLayoutServices, confirm), nullptr},  // KeyboardLayoutWiringTest
    {VEL_ENTRY(TViewFeatureServices, executeCommand),
     [](TDoc& doc) {
         // A highlight that shows the special symbols switches them on as the command does, and off at its end.
         ASSERT_FALSE(Options().viewFlags & vfFormattingMarks);
         const TDocRangeRec range{{0, 0, 0, kLineToLookUp}, {0, 5, 0, kLineToLookUp}};
         BeginHighlightMode(doc, nullptr, &range, true);
         StepHighlightMode(doc);
         EXPECT_TRUE(Options().viewFlags & vfFormattingMarks);
         EndHighlightMode(doc, false);
         EXPECT_FALSE(Options().viewFlags & vfFormattingMarks);
     }},
    {VEL_ENTRY(TViewFeatureServices, setBusy),
     [](TDoc&) {
         // Busy, the main window's refresh waits; no longer busy, it runs.
         TMainForm* main = MainForm();
         ASSERT_NE(main, nullptr);
         const int before = main->UpdateCount();
         Answers<TViewFeatureServices>().setBusy(true);
         main->UpdateUI();
         EXPECT_EQ(before, main->UpdateCount());
         Answers<TViewFeatureServices>().setBusy(false);
         main->UpdateUI();
         EXPECT_EQ(before + 1, main->UpdateCount());
     }},
    {VEL_ENTRY(TSoundSettingsServices, choices),
     [](TDoc&) { EXPECT_NE(nullptr, Answers<TSoundSettingsServices>().choices()) << "the sound manager's own"; }},
};
#undef VEL_ENTRY

// The usual start: the blank document opens while the main window is still hidden, so its whole window is not
// painted where nobody sees it. It is laid out for the refresh before the show, it paints when the main window
// shows, and painting is not left held: a repaint asked for after the start paints at once.
TEST_F(StartupWiringTest, TheStartUpDocumentPaintsOnceTheMainWindowShows) {
    form_->ApplyPlacement(OptionsHolder().mainWindow);  // the window made where the start makes it, not shown yet
    ASSERT_NE(form_->GetHandle(), nullptr);
    ASSERT_FALSE(IsWindowVisible(form_->Handle()));
    OpenStartupDocuments();
    TDoc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(FormOf(*doc), nullptr);
    EXPECT_GE(doc->GetPageCount(), 1) << "the first page is laid out for the refresh before the show";
    doc->View().PaintedOnce = 0;
    form_->Show();
    for (int i = 0; i < 20 && !doc->View().PaintedOnce; ++i) Pump();
    EXPECT_TRUE(doc->View().PaintedOnce) << "not painted when the main window showed";
    doc->View().PaintedOnce = 0;
    RepaintDoc(*doc);
    EXPECT_TRUE(doc->View().PaintedOnce) << "painting left held after the start";
}

// Shown before the documents (safe copies to ask about, files to reopen), the main window paints them at once.
TEST_F(StartupWiringTest, AStartUpDocumentPaintsAtOnceWhenTheMainWindowShowsAlready) {
    form_->Show();
    Pump();
    OpenStartupDocuments();
    TDoc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->View().PaintedOnce);
}

namespace {

// The position changes the application's window is sent while a hook counts them.
int gAppWindowMoves = 0;
HWND gAppWindow = nullptr;

LRESULT CALLBACK CountAppWindowMoves(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == gAppWindow && sent->message == WM_WINDOWPOSCHANGING) ++gAppWindowMoves;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// The application's window (the task-bar button) shows with the first form shown; the forms made and freed after
// that, and the main window's own showing, leave it alone: under Wine each pass costs a round of display checks.
TEST_F(StartupWiringTest, TheApplicationsWindowMovesOnlyWhenItsVisibilityChanges) {
    form_->ApplyPlacement(OptionsHolder().mainWindow);
    OpenStartupDocuments();
    form_->UpdateUI();
    gAppWindow = Application()->Handle();
    ASSERT_NE(gAppWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(gAppWindow)) << "no task-bar button with the start-up document's window shown";
    gAppWindowMoves = 0;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, CountAppWindowMoves, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* hidden = new TForm(nullptr);
        hidden->GetHandle();
        delete hidden;
    }
    form_->Show();
    Pump();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(gAppWindowMoves, 0) << "forms made, freed and shown moved the application window, which stayed shown";
    EXPECT_TRUE(IsWindowVisible(gAppWindow));
    gAppWindow = nullptr;
}

TEST_F(StartupWiringTest, EveryQuestionWithABuiltProviderIsAnsweredAsTheProviderAnswers) {
    TDoc* doc = OpenRtf("wired.rtf", "{\\rtf1\\ansi Wired.\\par}");
    ASSERT_NE(doc, nullptr);
    for (const TWiredEntry& entry : kWiredEntries) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(entry.answered());
        if (!entry.check) continue;
        SetActiveDoc(doc);
        entry.check(*doc);
    }
}

// Split: the split bar's toolbar shows and the panes can swap; closed: neither.
TEST_F(StartupWiringTest, TheSplitBarFollowsTheWindowsPanes) {
    TDoc* doc = OpenRtf("split.rtf", "{\\rtf1\\ansi Split.\\par}");
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(BarContextOf(doc, false).split);
    CommandManager().ExecuteCommand(kCmdSplit);
    InvalidateCommandContext();
    EXPECT_TRUE(BarContextOf(doc, false).split);
    EXPECT_TRUE(ContextualBars(BarContextOf(doc, false)) & (1u << 27)) << "the split bar";
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdSwapPanes));
    CommandManager().ExecuteCommand(kCmdCloseSplit);
    InvalidateCommandContext();
    EXPECT_FALSE(BarContextOf(doc, false).split);
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdSwapPanes));
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<clipboard busy>";
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(block))) text = p;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// The Edit commands that waited for the document window, run as its hot keys run them: Shift+F3 upper-cases
// the selection in one undo step, Alt+= puts the selected expression's value on the clipboard marked as
// non-whole words and changes nothing, F5 takes the caret back to the last edit.
TEST_F(StartupWiringTest, CaseCalculateAndLastEditRunAsTheHotKeysRunThem) {
    // The clipboard manager, as the start-up makes it after the menus.
    CreateClipboardManager(form_->GetHandle());
    struct TFree {
        ~TFree() { FreeClipboardManager(); }
    } freeManager;
    TDoc* doc = OpenRtf("calc.rtf", "{\\rtf1\\ansi 2*-3 apples\\par}");
    ASSERT_NE(doc, nullptr);
    std::wstring text;

    doc->Select(0, 5, 0, 11);
    const int32_t steps = doc->UndoHistory().Count();
    CommandManager().ExecuteCommand(kCmdUppercase);
    doc->GetParTextW(0, text);
    EXPECT_EQ(L"2*-3 APPLES", text.substr(0, 11));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());

    doc->Select(0, 0, 0, 4);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdCalculate));
    CommandManager().ExecuteCommand(kCmdCalculate);
    EXPECT_EQ("-6", ClipboardText());
    EXPECT_TRUE(IsClipboardFormatAvailable(cfNonWholeWords));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count()) << "the calculator records nothing";

    // Typed at the start, the caret sent to the end: F5 brings it back behind the typed text.
    apptest::TypeAtStart(*doc, "= ");
    doc->MoveCaretTo(0, 10, 0, cpfClearSelection);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdGoBackToThePositionOfTheLastModification));
    CommandManager().ExecuteCommand(kCmdGoBackToThePositionOfTheLastModification);
    EXPECT_EQ(2, doc->CaretPos.CharIndex);
}

// The characters the Insert commands type (Tab among them) go in through the paste of one character.
TEST_F(StartupWiringTest, TheCharacterCommandsTypeTheirCharacters) {
    CreateClipboardManager(form_->GetHandle());
    struct TFree {
        ~TFree() { FreeClipboardManager(); }
    } freeManager;
    const struct {
        int32_t command;
        const char* file;
        uint8_t special;
    } cases[] = {{kCmdInsertTab, "tab.rtf", scTab},
                 {kCmdInsertNonbreakingSpace, "space.rtf", scNoBreakSpace},
                 {kCmdInsertLongDash, "dash.rtf", scEmDash}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TDoc* doc = OpenRtf(c.file, "{\\rtf1\\ansi abc\\par}");
        ASSERT_NE(doc, nullptr);
        doc->MoveCaretTo(0, 2, 0, cpfClearSelection);
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(c.command));
        CommandManager().ExecuteCommand(c.command);
        ASSERT_EQ(5, doc->GetParLength(0)) << "a, b, the character, c and the mark";
        EXPECT_EQ(c.special, doc->GetPar(0)->GetCharClass(2));
        EXPECT_EQ(3, doc->CaretPos.CharIndex);
    }
}

// New bookmark asks for the name in the one-line editor the start-up installs: OK adds the bookmark in one step,
// Esc adds nothing.
TEST_F(StartupWiringTest, NewBookmarkTakesItsNameFromTheOneLineEditor) {
    TDoc* doc = OpenRtf("marks.rtf", "{\\rtf1\\ansi Total sum here\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdNewBookmark));
    const int32_t steps = doc->UndoHistory().Count();
    {
        TModalDriver driver("New bookmark", {[](HWND d) { TModalDriver::PressEscape(d); }});
        CommandManager().ExecuteCommand(kCmdNewBookmark);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_FALSE(HasBookmark(*doc, "Total"));
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    {
        TModalDriver driver("New bookmark", {TModalDriver::TypeInto("StrEdt", "Spot"), TModalDriver::ClickOn("OK")});
        CommandManager().ExecuteCommand(kCmdNewBookmark);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(HasBookmark(*doc, "Spot"));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
}

TEST_F(StartupWiringTest, PrintPreviewShowsTheCurrentPageCount) {
    // The field's stored result says 1; the document has three pages.
    TDoc* doc = OpenRtf("count.rtf",
                        "{\\rtf1\\ansi Pages: {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par\\page Two\\par"
                        "\\page Three\\par}");
    ASSERT_NE(doc, nullptr);
    std::wstring text;
    doc->GetParTextW(0, text);
    ASSERT_NE(std::wstring::npos, text.find(L"Pages: 1")) << std::string(text.begin(), text.end());
    Options().previewUpdateFields = true;
    doc->SetPrintPreview(true);
    doc->GetParTextW(0, text);
    EXPECT_NE(std::wstring::npos, text.find(L"Pages: " + std::to_wstring(doc->GetPageCount())));
    EXPECT_EQ(3, doc->GetPageCount());
    doc->SetPrintPreview(false);
}

// The menus take their colours from the current toolbar layout's background: the tool bands' white, the
// classic toolbars' grey, and a dark colour the user chose.
TEST_F(StartupWiringTest, TheToolbarLookFollowsTheCurrentLayoutsColour) {
    TToolbarSettings& bands = ToolbarManager().Settings(tsToolBands);
    TToolbarSettings& classic = ToolbarManager().Settings(tsClassic);
    const uint32_t bandsColor = bands.BackgroundColor;
    Options().view.toolbarStyle = tsToolBands;
    EXPECT_FALSE(ToolbarLookDark());
    EXPECT_EQ(CurrentToolbarLook().menuBackground, 0xE5E5E5);
    EXPECT_EQ(CurrentToolbarLook().menuText, 0x000000);
    // The menu bar's own background is the items' colour, so the bar is one colour from end to end.
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    ASSERT_TRUE(GetMenuInfo(GetMenu(form_->GetHandle()), &info));
    LOGBRUSH brush = {};
    ASSERT_TRUE(GetObject(info.hbrBack, sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, 0xE5E5E5u);
    Options().view.toolbarStyle = tsClassic;
    EXPECT_EQ(CurrentToolbarLook().barColor, 0xEFEFEF);
    EXPECT_EQ(CurrentToolbarLook().menuBackground, 0xD7D7D7);
    Options().view.toolbarStyle = tsToolBands;
    bands.BackgroundColor = 0x303030;
    EXPECT_TRUE(ToolbarLookDark());
    EXPECT_EQ(CurrentToolbarLook().menuBackground, 0x868686);  // bars 86, 48 lighter
    EXPECT_EQ(CurrentToolbarLook().menuText, 0xFEFEFE);        // 240 pushed by (765 - 318) / 30
    bands.BackgroundColor = bandsColor;
    EXPECT_EQ(classic.Style, tsClassic);
}

}  // namespace

namespace {

int32_t ListOfPar(const TDoc& doc, int32_t p) {
    return doc.GetPar(p)->Format.AutoList;
}

}  // namespace

// Outline list on a plain paragraph applies the gallery's default outline list as one undo step; the
// document's list is its own copy, and undoing leaves the paragraph plain again.
TEST_F(StartupWiringTest, OutlineListAppliesTheGallerysDefaultOutlineListInOneStep) {
    TDoc* doc = OpenRtf("plain.rtf", "{\\rtf1\\ansi first\\par second\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 1, 2);
    InvalidateCommandContext();
    const int32_t steps = doc->UndoHistory().Count();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdOutlineList));
    CommandManager().ExecuteCommand(kCmdOutlineList);
    const TAutoList* gallery = DefaultGalleryList(gkOutline);
    ASSERT_NE(gallery, nullptr);
    ASSERT_NE(0, ListOfPar(*doc, 0));
    EXPECT_EQ(ListOfPar(*doc, 0), ListOfPar(*doc, 1));
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(ListOfPar(*doc, 0)));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, gallery) << "the document has a copy";
    EXPECT_EQ(gkOutline, list->GetListKind());
    EXPECT_TRUE(SameAutoLists(*list, *gallery, 0));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    doc->Undo(true);
    EXPECT_EQ(0, ListOfPar(*doc, 0));
    EXPECT_EQ(0, ListOfPar(*doc, 1));
}

// Format > List opens the bullets and numbering dialog on the selection; a numbered list loaded from its gallery
// and confirmed numbers both paragraphs in one undo step, and Esc changes nothing.
TEST_F(StartupWiringTest, ListCommandAppliesTheDialogsListInOneStep) {
    TDoc* doc = OpenRtf("list.rtf", "{\\rtf1\\ansi first\\par second\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 1, 2);
    InvalidateCommandContext();
    const int32_t steps = doc->UndoHistory().Count();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdList));
    {
        TModalDriver driver("List", {[](HWND d) { TModalDriver::PressEscape(d); }});
        CommandManager().ExecuteCommand(kCmdList);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(0, ListOfPar(*doc, 0));
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    {
        // "(No list)" first, then the gallery's 8 bulleted lists: item 9 is its first numbered list.
        const auto pick = [](HWND d) {
            HWND box = TModalDriver::Control(d, "LstBx");
            SendMessageA(box, LB_SETCURSEL, 9, 0);
            SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(box));
        };
        TModalDriver driver("List", {pick, TModalDriver::ClickOn("Load"), TModalDriver::ClickOn("OK")});
        CommandManager().ExecuteCommand(kCmdList);
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_NE(0, ListOfPar(*doc, 0));
    EXPECT_EQ(ListOfPar(*doc, 0), ListOfPar(*doc, 1));
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(ListOfPar(*doc, 0)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(gkNumbered, list->GetListKind());
    EXPECT_TRUE(SameAutoLists(*list, *ListGallery().lists[gkNumbered][0], 0));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    doc->Undo(true);
    EXPECT_EQ(0, ListOfPar(*doc, 0));
    EXPECT_EQ(0, ListOfPar(*doc, 1));
}

// The list bars' "Edit List Format..." (9560 bulleted, 9561 numbered) is Format > List: enabled in a list, it opens
// the same dialog, and Esc changes nothing; outside a list it is disabled.
TEST_F(StartupWiringTest, EditListFormatFromTheListBarsOpensTheListDialog) {
    TDoc* doc = OpenRtf("bars.rtf", "{\\rtf1\\ansi first\\par second\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 0);
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdEditListFormat9560)) << "no list at the caret";
    CommandManager().ExecuteCommand(kCmdBullets);
    ASSERT_NE(0, ListOfPar(*doc, 0));
    InvalidateCommandContext();
    const int32_t steps = doc->UndoHistory().Count();
    for (int32_t id : {kCmdEditListFormat9560, kCmdEditListFormat9561}) {
        ASSERT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
        TModalDriver driver("List", {[](HWND d) { TModalDriver::PressEscape(d); }});
        CommandManager().ExecuteCommand(id);
        EXPECT_TRUE(driver.Finished()) << id;
    }
    EXPECT_EQ(steps, doc->UndoHistory().Count());
}

// "Choose Symbol Bullet..." (9530) on a bulleted paragraph opens the symbols window to pick the bullet: Cancel
// changes nothing, OK on the offered character redefines the list the whole selection holds in one undo step.
TEST_F(StartupWiringTest, ChooseSymbolBulletPicksTheBulletInTheSymbolsWindow) {
    TDoc* doc = OpenRtf("symbol.rtf", "{\\rtf1\\ansi first\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    CommandManager().ExecuteCommand(kCmdBullets);
    ASSERT_NE(0, ListOfPar(*doc, 0));
    doc->Select(0, 0, 0, 5);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdChooseBulletSymbol));
    const int32_t steps = doc->UndoHistory().Count();
    {
        TModalDriver driver("Symbols & Characters", {TModalDriver::ClickOn("Cancel")});
        CommandManager().ExecuteCommand(kCmdChooseBulletSymbol);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    {
        TModalDriver driver("Symbols & Characters", {TModalDriver::ClickOn("OK")});
        CommandManager().ExecuteCommand(kCmdChooseBulletSymbol);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    EXPECT_NE(0, ListOfPar(*doc, 0));
}

// The Lists pane's commands through the command manager: disabled without the pane or without a highlighted
// list; "Remove highlighted list format" then takes the list off its paragraphs in one undo step.
TEST_F(StartupWiringTest, TheListsPanesCommandsActOnItsHighlightedList) {
    TDoc* doc = OpenRtf("pane.rtf", "{\\rtf1\\ansi first\\par second\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 1, 2);
    CommandManager().ExecuteCommand(kCmdNumbering);
    ASSERT_NE(0, ListOfPar(*doc, 1));
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdRemoveHighlightedListFormat)) << "no pane";
    HWND window = CreateWindowExA(0, "STATIC", "board", WS_OVERLAPPEDWINDOW, 0, 0, 260, 420, nullptr, nullptr,
                                  nullptr, nullptr);
    auto host = std::make_unique<TPanel>(nullptr);
    host->SetBounds(0, 0, 240, 400);
    host->SetParentWindow(window);
    TListManager* pane = CreateListManager(host.get());
    pane->Fill(doc);
    pane->ListBx->SetItemIndex(-1);
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdRemoveHighlightedListFormat)) << "nothing highlighted";
    pane->ListBx->SetItemIndex(0);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdRemoveHighlightedListFormat));
    const int32_t steps = doc->UndoHistory().Count();
    CommandManager().ExecuteCommand(kCmdRemoveHighlightedListFormat);
    EXPECT_EQ(0, ListOfPar(*doc, 0));
    EXPECT_EQ(0, ListOfPar(*doc, 1));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    host.reset();
    DestroyWindow(window);
    EXPECT_EQ(nullptr, TListManager::Shown());
}

// With the caret alone in a list the dialog proposes "whole list": a number style chosen there redefines the list
// every paragraph keeps, in one undo step.
TEST_F(StartupWiringTest, ListCommandOnTheWholeListRedefinesIt) {
    TDoc* doc = OpenRtf("whole.rtf",
                        "{\\rtf1\\ansi{\\*\\listtable{\\list\\listsimple1{\\listlevel\\levelnfc0{\\leveltext"
                        "\\'02\\'00.;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1"
                        "\\listoverridecount0\\ls1}}\\pard\\ls1 one\\par\\pard\\ls1 two\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 1, 0, 1);
    InvalidateCommandContext();
    const int32_t list = ListOfPar(*doc, 0);
    ASSERT_NE(0, list);
    const int32_t steps = doc->UndoHistory().Count();
    TModalDriver driver("List", {TModalDriver::ChooseIn("NumStyleCmbBx", 2), TModalDriver::ClickOn("OK")});
    CommandManager().ExecuteCommand(kCmdList);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(list, ListOfPar(*doc, 0)) << "the same list, redefined";
    EXPECT_EQ(list, ListOfPar(*doc, 1));
    EXPECT_EQ(nfUpperRoman, ObjectOf<TAutoList>(static_cast<THandle>(list))->Levels[0].NumberFormat);
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
}

// The style list format's question is answered by the same dialog after start-up: OK hands a new list back.
TEST_F(StartupWiringTest, StyleListFormatAsksTheListDialog) {
    TDoc* doc = OpenRtf("style.rtf", "{\\rtf1\\ansi first\\par}");
    ASSERT_NE(doc, nullptr);
    const auto ask = Answers<TListDialogServices>().showListDialog;
    ASSERT_NE(ask, nullptr);
    const auto pick = [](HWND d) {
        HWND box = TModalDriver::Control(d, "LstBx");
        SendMessageA(box, LB_SETCURSEL, 16, 0);  // after "(No list)" and the 15 simple lists: the first outline
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    };
    TModalDriver driver("\"Normal\" Style - List Format",
                        {pick, TModalDriver::ClickOn("Load"), TModalDriver::ClickOn("OK")});
    TListDialogResult result;
    ASSERT_TRUE(ask(*doc, "\"Normal\" Style - List Format", "Normal", 2, result));
    EXPECT_TRUE(driver.Finished());
    ASSERT_NE(result.List, nullptr);
    EXPECT_TRUE(result.IsNew);
    EXPECT_EQ(gkOutline, result.List->GetListKind());
    EXPECT_EQ(2, result.Level);
    delete result.List;
}

// The main window in the clipboard-viewer chain: a copy made while the history is on joins it at the first idle
// moment after the user paused, captioned by its text; with the history off nothing is kept.
TEST_F(StartupWiringTest, AClipboardChangeJoinsTheHistoryAtTheNextIdleMoment) {
    ASSERT_NE(form_->GetHandle(), nullptr);
    CreateClipboardManager(form_->GetHandle());  // the start-up's step after the main window
    const bool starting = ShellState().startingUp;
    ShellState().startingUp = false;
    ClipHistory().Clear();
    auto copy = [](const std::wstring& text) {
        ASSERT_TRUE(PutTextOnClipboard(text));
    };
    auto idleUntil = [](size_t count) {
        for (int i = 0; i < 100 && ClipHistory().items.size() < count; ++i) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            Sleep(20);
            AppIdle();
        }
    };
    Options().optionFlags |= kClipboardHistoryOn;
    copy(L"  copied words\r\nmore");
    idleUntil(1);
    ASSERT_EQ(ClipHistory().items.size(), 1u);
    EXPECT_EQ(ClipHistory().items[0]->Caption, L"\"copied words\"");
    Options().optionFlags &= ~kClipboardHistoryOn;
    copy(L"not kept");
    idleUntil(2);
    EXPECT_EQ(ClipHistory().items.size(), 1u);
    ClipHistory().Clear();
    FreeClipboardManager();
    ShellState().startingUp = starting;
}

// Two documents side by side as the start-up wires them: View Side by Side shares the MDI client between their
// windows at the side-by-side zoom, a synchronised zoom reaches the partner once and becomes the side-by-side
// zoom, Swap exchanges them, full screen puts the view aside and has it back at the next idle moment, and
// closing one document gives the other its own window state and zoom back.
TEST_F(StartupWiringTest, TwoDocumentsSideBySideThroughFullScreenAndClosing) {
    form_->Show();
    std::string body;
    for (int i = 0; i < 200; ++i) body += "Line of text to scroll through.\\par ";
    TDoc* first = OpenRtf("first.rtf", "{\\rtf1\\ansi " + body + "}");
    TDoc* second = OpenRtf("second.rtf", "{\\rtf1\\ansi " + body + "}");
    ASSERT_TRUE(first && second && first != second);
    HWND a = FormOf(*first) ? static_cast<HWND>(FormOf(*first)->Handle()) : nullptr;
    HWND b = FormOf(*second) ? static_cast<HWND>(FormOf(*second)->Handle()) : nullptr;
    ASSERT_TRUE(a && b);
    ActivateDocument(first);
    ASSERT_EQ(ActiveDocument(), first);
    SetWindowState(a, dwsMaximized);
    TZoomParam own{150, 0};
    CommandManager().ExecuteCommandWithData(kCmdZoom, &own);
    ASSERT_EQ(first->zoom, 150);
    Options().internal.flags |= 0x1000;     // synchronised scrolling
    Options().internal.flags &= ~0x80000u;  // next to each other

    ASSERT_TRUE(RunShellCommand(kCmdViewSideBySide)) << int(CommandManager().DisabledReason[0]);
    TDocDispatcher& d = *DocDispatcher();
    ASSERT_TRUE(d.Flags & dfSideBySide);
    EXPECT_EQ(d.SideBySideDoc(0), first);
    EXPECT_EQ(d.SideBySideDoc(1), second);
    EXPECT_EQ(WindowStateOf(a), dwsNormal);
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_LT(ra.left, rb.left) << "the first on the left";
    EXPECT_EQ(ra.top, rb.top);
    EXPECT_EQ(ra.right - ra.left, rb.right - rb.left);
    EXPECT_EQ(first->ZoomMode, 2) << "the side-by-side zoom of a first run: text width";
    EXPECT_EQ(second->ZoomMode, 2);
    EXPECT_EQ(Checked(kCmdSynchronizedScrolling), 1);

    TZoomParam together{120, 0};
    CommandManager().ExecuteCommandWithData(kCmdZoom, &together);
    EXPECT_EQ(first->zoom, 120);
    EXPECT_EQ(second->zoom, 120) << "the partner zooms with it";
    EXPECT_EQ(Options().internal.sideBySideZoom, 120);
    EXPECT_EQ(Options().internal.sideBySideZoomKind, 0);

    first->SetScrollTop(300);
    EXPECT_EQ(second->View().ScrollY, first->View().ScrollY) << "the partner scrolls along";

    ASSERT_TRUE(RunShellCommand(kCmdSwapWindows));
    EXPECT_EQ(d.SideBySideDoc(0), second);
    RECT swapped{};
    GetWindowRect(a, &swapped);
    EXPECT_EQ(swapped.left, rb.left) << "the windows exchange their places";
    ASSERT_TRUE(RunShellCommand(kCmdSwapWindows));

    ASSERT_TRUE(RunShellCommand(kCmdCloseSideBySide));
    EXPECT_FALSE(d.Flags & dfSideBySide);
    EXPECT_EQ(WindowStateOf(a), dwsMaximized) << "its own state back";
    EXPECT_EQ(first->zoom, 150);
    EXPECT_EQ(first->ZoomMode, 0);

    ASSERT_TRUE(RunShellCommand(kCmdViewSideBySide));
    {
        SCOPED_TRACE("full screen and back");
        ASSERT_TRUE(RunShellCommand(kCmdFullScreen)) << int(CommandManager().DisabledReason[0]);
        EXPECT_FALSE(d.Flags & dfSideBySide) << "put aside while the windows change hands";
        SideBySideIdleStep();  // the idle handler's step: this suite's start-up never ends
        EXPECT_TRUE(d.Flags & dfSideBySide) << "shown again at the next idle moment";
        EXPECT_EQ(d.SideBySideDoc(0), first);
        ASSERT_TRUE(RunShellCommand(kCmdFullScreen));
        SideBySideIdleStep();
        EXPECT_TRUE(d.Flags & dfSideBySide);
        EXPECT_FALSE(form_->FullScreen());
        EXPECT_TRUE(FormOf(*first) && IsWindowVisible(static_cast<HWND>(FormOf(*first)->Handle())));
    }

    d.RemoveDoc(second, true);
    EXPECT_FALSE(d.Flags & dfSideBySide) << "closing one of the two ends the view";
    EXPECT_EQ(d.SideBySideDoc(0), nullptr);
    EXPECT_EQ(first->zoom, 150) << "the zoom it had before the view";
}

// The Ins key's command as the start-up wires it: typing then overwrites the character after the caret, the
// status bar says "Ovr", and the next Ins goes back to inserting.
TEST_F(StartupWiringTest, InsSwitchesTypingBetweenInsertAndOverwrite) {
    TDoc* doc = OpenRtf("overtype.rtf", "{\\rtf1\\ansi abcd\\par}");
    ASSERT_NE(doc, nullptr);
    doc->CaretPos = TDocPosRec{};
    doc->Selection->SetSingleRange(0, 0, 0, 0);
    const auto type = [&](char c) {
        TMemory typed;
        typed.AppendBuffer(&c, 1);
        int32_t flags = 0;
        void* const items[] = {&typed, &flags};
        doc->ExecuteOperation(eoTypeText, MakeOperationArgs(items));
    };
    const auto text = [&] {
        std::wstring t;
        doc->GetParTextW(0, t);
        return t;
    };
    EXPECT_EQ(StatusSectionText(*doc, ssInsertMode), "Ins");

    ASSERT_TRUE(RunShellCommand(kCmdToggleInsertOverwriteMode));
    EXPECT_EQ(StatusSectionText(*doc, ssInsertMode), "Ovr");
    type('X');
    type('Y');
    EXPECT_EQ(text(), L"XYcd") << "each typed character takes the place of the next";

    ASSERT_TRUE(RunShellCommand(kCmdToggleInsertOverwriteMode));
    EXPECT_EQ(StatusSectionText(*doc, ssInsertMode), "Ins");
    type('Z');
    EXPECT_EQ(text(), L"XYZcd");
}

// What the menus are refreshed from, as the start-up wires it: the other document's name for View Side by Side,
// the spelling language at the caret, the recent pictures, the typing mode and the selected horizontal lines.
TEST_F(StartupWiringTest, TheMenusFactsComeFromTheDocumentsAndTheProgram) {
    TDoc* first = OpenRtf("first & last.rtf", "{\\rtf1\\ansi\\deflang1033 {\\lang1033 English words}\\par}");
    ASSERT_NE(first, nullptr);
    const auto facts = [] {
        TMenuFacts f;
        InvalidateCommandContext();
        Answers<TMenuBindingServices>().fillFacts(f);
        return f;
    };
    TMenuFacts f = facts();
    EXPECT_NE(f.spellLanguage.find("English"), std::string::npos) << f.spellLanguage;
    EXPECT_TRUE(f.recentPicturesEmpty);
    EXPECT_FALSE(f.overtype);
    EXPECT_TRUE(f.otherDocName.empty()) << "one document: the list is offered";
    EXPECT_EQ(f.horizontalLines, 0);

    DocDispatcher()->InsertedPictures->AddRecent(folder_ + "picture.png");
    ASSERT_TRUE(RunShellCommand(kCmdToggleInsertOverwriteMode));
    TDoc* second = OpenRtf("second.rtf", "{\\rtf1\\ansi Second\\par}");
    ASSERT_TRUE(second && second != first);
    f = facts();
    EXPECT_FALSE(f.recentPicturesEmpty);
    EXPECT_TRUE(f.overtype);
    EXPECT_EQ(f.otherDocName, "first & last.rtf") << "the caption doubles the ampersand itself";
    ASSERT_TRUE(RunShellCommand(kCmdToggleInsertOverwriteMode));
}
