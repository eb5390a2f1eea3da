// The portable installation's dialog. The worker is never suspended: a pause or an abort waits for the end of
// the file in hand, and a question waits in the status record for the timer's box.
#include "app/InstallToForm.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>

#include "app/OptionsHolder.h"
#include "app/PcInstallFinish.h"
#include "app/ShellState.h"
#include "commands/procedures/ProceduresHooks.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/files/HttpDownload.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/Processes.h"
#include "foundation/program/Thread.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/DriveLists.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/RangeControls.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "graphics/Picture.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"
#include "foundation/numbers/Units.h"

namespace {

// Runs the installation dialog from introduction to finished copy. The first page leads to a
// destination page, kept in step with the connected drives by one timer; Install then builds a
// copy list and starts a worker thread. The form and the worker share the file counter and the
// global download state, which a second timer polls to move the bar, answer questions and end the
// dialog. Closing goes through the same state, and StopWorker must run before the form's members
// are destroyed.
constexpr uintptr_t kCopyTimer = 1;
constexpr uintptr_t kDriveTimer = 2;

// This table and the three after it are indexed by Direction, the removable drive's entry first.
// Their order has to follow the enumeration.
const char* const kCaptions[] = {"Install to Removable Drive", "Install to PC"};
const char* const kIntros[] = {
    "Installed on a removable drive (memory flash drive, external hard disk, etc), Velmoran Word Processor becomes "
    "portable and will travel with you.\r\r\rOnce created, such a portable copy of Velmoran can be run on any "
    "computer directly from the removable drive. No further install is required. Simply plug the removable drive "
    "into the host PC, then launch Velmoran from the removable drive itself: Velmoran will automatically use the "
    "settings stored on the removable drive. Any change to these settings will automatically be saved back to the "
    "removable drive. No traces will be left on the host PC.\r\r\rClick \"Next\" to proceed.",
    "This will install a non-portable copy of Velmoran Word Processor on the current host computer.\r\rClick "
    "\"Next\" to proceed."};
const char* const kPrompts[] = {
    "Please choose the removable drive and the folder where you want to install Velmoran:",
    "Please choose the fixed drive and the folder where you want to install Velmoran:"};
const char* const kNotes[] = {
    "All the settings and files of your standard copy of Velmoran will automatically be transferred to that "
    "removable drive.\rIn effect, a portable clone of your current Velmoran copy will be created on the removable "
    "drive.\r\rNote that Velmoran files already present on the removable drive (if any) will be overwritten with "
    "the corresponding Velmoran files from your PC.",
    "All the settings and files of your portable copy of Velmoran will automatically be transferred to your PC. In "
    "effect, a non-portable clone of your portable Velmoran copy will be created on your PC.\r\rNote that Velmoran "
    "files already present on your PC (if any) will be overwritten with the corresponding Velmoran files from the "
    "removable drive."};

// Looks at the first character alone, so a path does as well as a drive. Passed as the drive test
// to NormaliseInstallDestination.
bool RemovableDrive(const std::string& drive) {
    return !drive.empty() && QueryIsRemovable(drive[0]);
}

std::string ProgramFilesFolder() {
    char path[MAX_PATH] = {};
    if (SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAM_FILES, FALSE)) return path;
    return "C:\\Program Files";
}

// Falls back to the personal folder when the shell gives no path, so that the caller does not
// build a destination from an empty string.
std::string ShellFolderOrPersonal(int csidl) {
    std::string folder = GetShellFolder(csidl);
    return folder.empty() ? GetShellFolder(kShellFolderPersonal) : folder;
}

// Holds references to the form's list and counter, not copies. The list must stay unchanged while
// the worker runs, and both must outlive it.
class TInstallThread : public TThread {
public:
    TInstallThread(const TCopyList& list, std::atomic<int32_t>& done) : list_(list), done_(done) {}

protected:
    void Execute() override { RunCopyList(list_, done_); }

private:
    const TCopyList& list_;
    std::atomic<int32_t>& done_;
};

}  // namespace

const TClassInfo& TInstallToForm::StaticClass() {
    using F = TInstallToForm;
    // Built once, on first use. The published names connect the form's loaded controls to these
    // fields, so a renamed control needs its string changed too.
    static const TClassInfo info(
        "TInstallToForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::Img>("Img"), PublishField<&F::IntroLbl>("IntroLbl"), PublishField<&F::DestLbl>("DestLbl"),
         PublishField<&F::DestDirCmbBx>("DestDirCmbBx"), PublishField<&F::DestDirEdt>("DestDirEdt"),
         PublishField<&F::DestDirLstBx>("DestDirLstBx"), PublishField<&F::PSLbl>("PSLbl"),
         PublishField<&F::ProgressLbl>("ProgressLbl"), PublishField<&F::ProgressBar>("ProgressBar"),
         PublishField<&F::NextBtn>("NextBtn")});
    return info;
}

TInstallToForm::TInstallToForm(TComponent* owner) : TStdDlgForm(owner) {}

TInstallToForm::~TInstallToForm() {
    // The destructor's body runs before the members are destroyed, so the worker is gone before
    // the list and counter it refers to.
    StopWorker();
}

// Null when the form has no button row or no OK button; callers check for that.
TButton* TInstallToForm::InstallButton() const {
    return DlgButtons() ? DlgButtons()->Button(dbOK) : nullptr;
}

void TInstallToForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    // Settled first, because the caption, introduction and picture below are chosen by it. A copy
    // running from a removable drive installs to the PC, any other to a drive.
    Direction = ShellState().runsFromRemovableDrive ? idToPC : idToRemovableDrive;
    SetCaption(kCaptions[Direction]);
    IntroLbl->SetCaption(kIntros[Direction]);
    if (Img) {
        TBitmap picture;
        DrawInstallPicture(picture, Img->Width(), Img->Height(), Direction);
        Img->Picture().Assign(&picture);
    }
    if (TButton* install = InstallButton()) {
        // Next takes the exact place of the hidden Install button, and being the default it also
        // takes Enter, until NextClick swaps them back.
        NextBtn->SetBounds(install->Left(), install->Top(), install->Width(), install->Height());
        install->Hide();
        install->SetDefault(false);
        install->SetCaption("Install");
    }
    NextBtn->SetDefault(true);
    NextBtn->OnClick = [this](TObject*) { NextClick(); };
    DestDirCmbBx->SetDirList(DestDirLstBx);
    DestDirLstBx->OnChange = [this](TObject*) {
        DestDirEdt->SetText(DestDirLstBx->Directory());
        NormaliseDestination();
    };
    // CloseQuery lets the window close freely in the idle state, so it has to be set before the
    // user can do anything.
    SetDownloadState(dsIdle);
    FilesDone = 0;
    OnCloseQuery = [this](TObject*, bool& canClose) { CloseQuery(canClose); };
}

void TInstallToForm::Dispatch(TMessage& message) {
    if (message.msg == WM_TIMER && message.wParam == kCopyTimer) {
        TimerTick();
        return;
    }
    if (message.msg == WM_TIMER && message.wParam == kDriveTimer) {
        WatchDrives();
        return;
    }
    // The timers are stopped while the window still exists; the message then goes on to the base
    // class.
    if (message.msg == WM_DESTROY) {
        KillTimer(kCopyTimer);
        KillTimer(kDriveTimer);
    }
    TStdDlgForm::Dispatch(message);
}

void TInstallToForm::NextClick() {
    IntroLbl->Hide();
    DestDirCmbBx->SetKind(Direction == idToPC ? dkFixed : dkRemovable);
    // The list must be filled before UpdateDestination, which judges by its count whether a drive
    // is there.
    DestDirCmbBx->BuildList();
    driveSet_ = QueryLogicalDrives();
    PSLbl->SetCaption(kNotes[Direction]);
    UpdateDestination();
    DestLbl->Show();
    NextBtn->Hide();
    if (TButton* install = InstallButton()) {
        install->Show();
        install->SetDefault(true);
    }
    // Only the removable direction watches for drives, as its page may be waiting for one to be
    // plugged in.
    if (Direction == idToRemovableDrive) SetTimer(kDriveTimer, 1000);
}

// Switches the page between the request to connect a drive and the destination controls. It can be
// called repeatedly: a drive already chosen is kept, and the default is picked only when none is.
void TInstallToForm::UpdateDestination() {
    TButton* install = InstallButton();
    const bool none = DestDirCmbBx->Items().Count() == 0;
    if (Direction == idToRemovableDrive && none) {
        DestLbl->SetCaption("\r\rPlease connect a removable drive to your computer.");
        DestLbl->Font().SetStyle(fsBold);
        for (TControl* c : std::initializer_list<TControl*>{DestDirCmbBx, DestDirEdt, DestDirLstBx, PSLbl}) c->Hide();
        if (install) install->SetEnabled(false);
        return;
    }
    if (DestDirCmbBx->Drive() == 0 && !none) {
        const std::string programFiles = ProgramFilesFolder();
        // For the PC the default is the Program Files drive, so "C:\Program Files" gives 'c'.
        // Otherwise it is the letter that starts the first listed item. Lower case matters, since
        // WatchDrives counts letters from 'a'.
        const char drive = Direction == idToPC && !programFiles.empty()
                               ? static_cast<char>(std::tolower(static_cast<unsigned char>(programFiles[0])))
                               : DestDirCmbBx->Items()[0][0];
        DestDirCmbBx->SetDrive(drive);
        DestDirEdt->SetText(DestDirLstBx->Directory());
        NormaliseDestination();
    }
    DestLbl->SetCaption(kPrompts[Direction]);
    DestLbl->Font().SetStyle(0);
    for (TControl* c : std::initializer_list<TControl*>{DestDirCmbBx, DestDirEdt, DestDirLstBx, PSLbl}) c->Show();
    if (install) install->SetEnabled(true);
}

void TInstallToForm::NormaliseDestination() {
    // With no drive chosen the path is completed against c:. Called after each change of directory
    // or drive, and again before copying because the edit's text can be typed by hand.
    const std::string selected = DestDirCmbBx->Drive() ? std::string(1, DestDirCmbBx->Drive()) + ":" : "c:";
    DestDirEdt->SetText(NormaliseInstallDestination(DestDirEdt->GetCaption(), selected, Direction, RemovableDrive,
                                                    ProgramFilesFolder()));
}

// Drives went away: the chosen one stays chosen while it is there, else the Program Files drive; drives came:
// the lowest new letter is chosen.
void TInstallToForm::WatchDrives() {
    const uint32_t now = QueryLogicalDrives();
    if (now == driveSet_) return;
    const uint32_t before = driveSet_;
    // Read before the list is rebuilt, so that the choice is known whatever the rebuild does to
    // it.
    const char chosen = DestDirCmbBx->Drive();
    DestDirCmbBx->BuildList();
    driveSet_ = now;
    char pick = 0;
    // The masks have bit 0 for A, bit 1 for B and so on. C and D give 12; plugging in E gives 28,
    // which is larger, and bit 4 is set only in the new mask, so 'e' is picked.
    if (now < before) {
        if (chosen && (now & (1u << (chosen - 'a')))) pick = chosen;
    } else {
        for (char letter = 'c'; letter <= 'z' && !pick; ++letter) {
            const uint32_t bit = 1u << (letter - 'a');
            if ((now & bit) && !(before & bit)) pick = letter;
        }
    }
    // The box lists one kind of drive, so a new letter may be missing from it, for example a
    // network drive. Such a letter is not selected.
    bool listed = false;
    for (int i = 0; pick && i < DestDirCmbBx->Items().Count(); ++i)
        if (DestDirCmbBx->Items()[i][0] == pick) listed = true;
    if (listed) {
        DestDirCmbBx->SetDrive(pick);
        DestDirEdt->SetText(DestDirLstBx->Directory());
        NormaliseDestination();
    }
    UpdateDestination();
}

void TInstallToForm::ButtonsClick(TObject* sender) {
    // Buttons other than OK, Cancel among them, keep the base class's behaviour.
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (!button || button->Kind() != dbOK) {
        TStdDlgForm::ButtonsClick(sender);
        return;
    }
    SetModalResult(mrNone);  // the dialog closes when the copy has ended
    StartInstall();
}

bool TInstallToForm::StartInstall() {
    KillTimer(kDriveTimer);
    NormaliseDestination();
    const std::string folder = DestDirEdt->GetCaption();
    ForceFolder(folder);
    // The folder is tested itself instead of relying on a result from ForceFolder. On failure the
    // destination controls are still showing and no worker has been started.
    if (!FolderExists(folder)) {
        MsgBoxErrorFmt("Cannot create folder \"%s\".", folder);
        return false;
    }
    SetTimer(kCopyTimer, 50);
    for (TControl* c : std::initializer_list<TControl*>{DestLbl, DestDirCmbBx, DestDirEdt, DestDirLstBx, PSLbl})
        c->Hide();
    ProgressLbl->Show();
    ProgressBar->Show();
    if (TButton* install = InstallButton()) install->SetEnabled(false);
    Repaint();
    InstallFolder = folder;
    // Finish appends the program's file name straight to this folder, so the separator must be
    // there.
    AddTrailingBackslash(InstallFolder);
    TInstallSources from;
    from.programFolder = ProgramFolder();
    from.programName = ExtractFileName(ProgramFile());
    from.documents = GetAppFolder(kAppFolderDocuments);
    from.userData = GetAppFolder(kAppFolderUserData);
    if (Direction == idToRemovableDrive) {
        // The options are written out from memory to a temporary file, so the drive gets the
        // settings as they are now.
        from.optionsIni = GetUniqueTempFileName(".ini");
        OptionsHolder().SaveOptionsToIni(Options(), from.optionsIni);
        list_ = CopyListToDrive(from, InstallFolder);
    } else {
        list_ = CopyListToPC(from, InstallFolder, ShellFolderOrPersonal(kShellFolderPersonal) + "\\Velmoran\\",
                             ShellFolderOrPersonal(CSIDL_APPDATA) + "\\Velmoran\\");
    }
    // The range is a tenth longer than the list: 200 files give 220, so the bar stands at about 91
    // percent when the last is copied, and TimerTick fills it at the end. The division drops
    // fractions, so 5 files give 5.
    ProgressBar->SetRange(0, static_cast<int32_t>(list_.Count() * 11 / 10));
    Finished = false;
    FilesDone = 0;
    // The flag, counter and state are reset before the worker resumes; resetting them later could
    // overwrite what it has already reported.
    SetDownloadState(dsRunning);
    worker_ = TThread::Start<TInstallThread>(true, list_, FilesDone);
    // Set while the thread is still suspended. StopWorker frees the thread through worker_, so it
    // must not delete itself when it ends.
    worker_->SetFreeOnTerminate(false);
    worker_->Resume();
    return true;
}

// Runs in the window's thread, so the controls and message boxes are handled here while the worker
// merely changes the state. In the paused and idle states a tick does nothing.
void TInstallToForm::TimerTick() {
    switch (DownloadThreadStatus().state.load()) {
        case dsRunning:
            ProgressBar->SetPosition(FilesDone.load());
            break;
        case dsQuestion:
            // The question is shown from this thread; the worker's part is to set the state and
            // wait.
            AnswerDownloadQuestion();
            break;
        case dsFailed:
            // The timer goes first so that no further tick handles the same ending. Finished is
            // set before the modal result so that CloseQuery lets the form close.
            KillTimer(kCopyTimer);
            Finished = true;
            StopWorker();
            SetModalResult(mrCancel);
            break;
        case dsDone:
            KillTimer(kCopyTimer);
            ProgressBar->SetPosition(ProgressBar->Max());
            Finished = true;
            StopWorker();
            // Comes after StopWorker, so the thread is gone before the shortcuts and settings are
            // written, and before the modal result, so the dialog stays open until the user has
            // read the message.
            Finish();
            SetModalResult(mrOK);
            break;
        default:
            break;
    }
}

// The copy has ended: the PC copy gets its shortcuts, log, uninstall entry and this copy's settings; the drive
// copy is shown in the shell.
void TInstallToForm::Finish() {
    const std::string program = InstallFolder + ExtractFileName(ProgramFile());
    if (Direction == idToRemovableDrive) {
        MsgBoxInfo("A portable copy of your Velmoran has been successfully installed to drive \"" +
                   ExtractFileDrive(InstallFolder) + "\".\r\rTo launch it, run the following executable file:\r\r" +
                   program);
        ShellOpen(InstallFolder);
        return;
    }
    FinishPcInstall(ProgramPcInstallPlaces(InstallFolder));
    MsgBoxInfo("A non-portable copy of Velmoran has been successfully installed to your PC.\r\rTo launch it, "
               "double-click the Velmoran shortcut on your Desktop.");
}

void TInstallToForm::CloseQuery(bool& canClose) {
    // Succeeds only if the copy was running, and so tells that case from the others in one step.
    // The worker then rests while the question is on screen.
    const bool paused = ChangeDownloadState(dsRunning, dsPaused);
    if (!paused) {
        // Not running: closing is allowed when the copy has ended or has not begun. With a
        // question pending both tests fail and the window stays open.
        canClose = Finished || DownloadThreadStatus().state.load() == dsIdle;
        return;
    }
    const bool ok = Finished || MsgBox("Are you sure that you want to abort the installation?", mkConfirmation,
                                       mbNo | mbAbort) == mrAbort;
    Finished = ok;
    canClose = ok;
    // Abort turns the pause into a failure, which ends the worker; any other answer sets the copy
    // running again where it stopped.
    ChangeDownloadState(dsPaused, ok ? dsFailed : dsRunning);
    if (ok) StopWorker();
}

// Can be called repeatedly, as a second call finds no worker. It ends in the idle state because
// the status record is global and the next installation starts from it.
void TInstallToForm::StopWorker() {
    if (!worker_) return;
    const uint8_t state = DownloadThreadStatus().state.load();
    // The worker is told to give up before it is freed. A copy that has already ended keeps its
    // result until then.
    if (state != dsDone && state != dsFailed) SetDownloadState(dsFailed);
    worker_->Free();
    worker_ = nullptr;
    SetDownloadState(dsIdle);
}

void DrawInstallPicture(TBitmap& bitmap, int32_t width, int32_t height, TInstallDirection direction) {
    bitmap.SetPixelFormat(pf24bit);
    // A control of zero size still gives a bitmap of one pixel by one.
    bitmap.SetSize(std::max(1, width), std::max(1, height));
    HDC dc = bitmap.GetCanvas()->RequireHandle();
    const RECT all{0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Top to bottom the pictures read as source, arrow, destination, so the two ends change places
    // with the direction.
    const char* const names[] = {direction == idToRemovableDrive ? "PC" : "FLASHDRIVE", "DOWNARROW",
                                 direction == idToRemovableDrive ? "FLASHDRIVE" : "PC"};
    const int32_t third = height / 3;
    const int32_t shifts[] = {10, 0, -10};  // the two ends move towards the arrow
    for (int i = 0; i < 3; ++i) {
        TPNGImage png;
        try {
            LoadPNGResource(names[i], png);
        } catch (...) {
            // A picture that cannot be loaded leaves its third blank; the others keep their
            // places.
            continue;
        }
        const int32_t w = ScaleForLargeFont(png.GetWidth()), h = ScaleForLargeFont(png.GetHeight());
        // Each picture is centred in its third, then shifted. With a height of 300 and pictures 48
        // high, the tops are 0+26+10=36, 100+26=126 and 200+26-10=216.
        const int32_t left = (width - w) / 2, top = third * i + (third - h) / 2 + shifts[i];
        bitmap.GetCanvas()->DrawStretched(TRect{left, top, left + w, top + h}, &png);
    }
}

// These are the classes of the controls published above. They must be registered before the form
// is created, because loading it looks them up by name.
void RegisterInstallToFormClasses() {
    RegisterClassList({&TInstallToForm::StaticClass(), &TImage::StaticClass(), &TLabel::StaticClass(), &TDriveComboBox::StaticClass(),
                       &TEdit::StaticClass(), &TDirectoryListBox::StaticClass(), &TProgressBar::StaticClass(),
                       &TButton::StaticClass()});
}

void ShowInstallToDialog() {
    RegisterInstallToFormClasses();
    // Created without an owner, so the pointer here is what deletes the form once the modal loop
    // has ended.
    std::unique_ptr<TInstallToForm> form(NewForm<TInstallToForm>(nullptr));
    form->ShowModal();
}

namespace {
void RunInstallPortable(int32_t) {
    ShowInstallToDialog();
}
}  // namespace

void InstallPortableInstallCommand() {
    SetCommandHook(kCmdInstallPortable, RunInstallPortable);
}

void RemovePortableInstallCommand() {
    // Leaves the hook alone if another handler has replaced this one.
    if (CommandHook(kCmdInstallPortable) == RunInstallPortable) SetCommandHook(kCmdInstallPortable, nullptr);
}
