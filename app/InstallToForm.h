// "Install to Removable Drive" / "Install to PC": one dialog for both directions; the copying runs on a worker
// that shares the status record with the dialog's timer.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "app/PortableInstall.h"
#include "framework/dialogs/FormEx.h"

class TBitmap;
class TButton;
class TDirectoryListBox;
class TDriveComboBox;
class TEdit;
class TImage;
class TLabel;
class TProgressBar;
class TThread;

class TInstallToForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TInstallToForm(TComponent* owner);
    ~TInstallToForm() override;

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    void ButtonsClick(TObject* sender) override;

    void NextClick();
    void UpdateDestination();
    void NormaliseDestination();
    // Timer 2: drives that came or went since the drive box was built.
    void WatchDrives();
    // "Install": the folder made, the copy lists built and the worker started; false when the folder cannot be
    // made (the dialog stays, with the message).
    bool StartInstall();
    // Timer 1: the worker's progress, its questions, its end.
    void TimerTick();

    TImage* Img = nullptr;
    TLabel* IntroLbl = nullptr;
    TLabel* DestLbl = nullptr;
    TDriveComboBox* DestDirCmbBx = nullptr;
    TEdit* DestDirEdt = nullptr;
    TDirectoryListBox* DestDirLstBx = nullptr;
    TLabel* PSLbl = nullptr;
    TLabel* ProgressLbl = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TButton* NextBtn = nullptr;

    TInstallDirection Direction = idToRemovableDrive;
    bool Finished = true;
    std::string InstallFolder;  // with a trailing backslash
    std::atomic<int32_t> FilesDone{0};

private:
    void CloseQuery(bool& canClose);
    void StopWorker();
    void Finish();
    TButton* InstallButton() const;

    TThread* worker_ = nullptr;
    TCopyList list_;
    uint32_t driveSet_ = 0;
};

// The dialog's picture: on white, the source ("PC" to a drive, "FLASHDRIVE" to the PC) in the top third, the
// arrow in the middle one, the target in the bottom one, each scaled for large fonts and centred across.
void DrawInstallPicture(TBitmap& bitmap, int32_t width, int32_t height, TInstallDirection direction);

void RegisterInstallToFormClasses();
// Command 660: the dialog in the direction the program runs in.
void ShowInstallToDialog();
// Command 660 answered by the dialog; removed with the other seams.
void InstallPortableInstallCommand();
void RemovePortableInstallCommand();
