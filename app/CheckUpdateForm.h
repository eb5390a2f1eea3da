// "Check for Updates": asks before connecting, shows the notes of newer releases and fetches the setup program
// on a worker that shares the download status with the dialog's timer.
#pragma once
#include <string>

#include "app/UpdateCheck.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TCheckBox;
class TImage;
class TLabel;
class TMemo;
class TProgressBar;
class TThread;

class TCheckUpdateForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCheckUpdateForm(TComponent* owner);
    ~TCheckUpdateForm() override;

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;

    // The three faces' steps, as their buttons run them.
    void ContinueClick();
    void MoreClick();
    void UpdateClick();
    // The timer's look at the worker: a question to answer, the file arrived, or the download failed.
    void TimerTick();

    TImage* LogoImg = nullptr;
    TLabel* Lbl1 = nullptr;
    TCheckBox* AutoBx = nullptr;
    TLabel* Lbl2 = nullptr;
    TMemo* DetailsMemo = nullptr;
    TLabel* Lbl3 = nullptr;
    TLabel* Lbl4 = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TButton* ContinueBtn = nullptr;
    TButton* MoreBtn = nullptr;
    TButton* UpdtBtn = nullptr;
    TButton* CloseBtn = nullptr;

    std::string SetupUrl;        // the setup program on the server
    std::string LocalSetupPath;  // where it is stored
    bool Finished = true;        // closing needs no confirmation
    bool SetupArrived = false;   // the setup program is complete: the program must close to run it

private:
    void LoadLogo();
    void CloseQuery(bool& canClose);
    void StopWorker();

    TThread* worker_ = nullptr;
};

void RegisterCheckUpdateFormClasses();
