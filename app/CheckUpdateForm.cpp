#include "app/CheckUpdateForm.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "app/HyperlinkTargets.h"
#include "foundation/files/HttpDownload.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/Thread.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/RangeControls.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "graphics/Picture.h"
#include "graphics/PictureResources.h"

namespace {

constexpr uintptr_t kStatusTimer = 6;
constexpr uint32_t kAutoCheckFlag = 0x10;
constexpr int kCancelButtonIndex = 3;
constexpr int32_t kSoundNewRelease = 1002;
constexpr const char* kReleaseNotesPage = "https://www.velmoran.net/en/news/release_notes.php?v=4.1.2.0";
constexpr const char* kSetupFileName = "Velmoran Word Processor Setup.exe";

std::string FillIn(const std::string& format, const std::string& value) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The dialog's progress bar moved from the worker: posted, so the worker never waits for the dialog.
class TPostedProgress : public TDownloadProgress {
public:
    explicit TPostedProgress(HWND bar) : bar_(bar) {}
    void SetRange(int64_t maximum) override {
        scale_ = maximum > 0x7FFFFFFF ? 2 : 1;
        PostMessageA(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(maximum / scale_));
    }
    void SetPosition(int64_t position) override {
        PostMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(position / scale_), 0);
    }

private:
    HWND bar_;
    int64_t scale_ = 1;
};

class TDownloadThread : public TThread {
public:
    TDownloadThread(std::string path, std::string local, HWND bar)
        : path_(std::move(path)), local_(std::move(local)), progress_(bar) {}

protected:
    void Execute() override {
        DownloadFile(UpdateServer().scheme, UpdateServer().host, path_, dfProgressBar, &progress_, local_);
    }

private:
    std::string path_, local_;
    TPostedProgress progress_;
};

// "Contacting remote host ...": a tool window without a close box, shown while the description is fetched.
class TContactingWindow {
public:
    TContactingWindow(const std::string& caption, const std::string& host) {
        const std::string text = FillIn("Contacting remote host %s. Please wait...", host);
        HDC dc = GetDC(nullptr);
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        constexpr int kMargin = 15;
        RECT r{0, 0, size.cx + 2 * kMargin, size.cy + 2 * kMargin};
        AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION, FALSE, WS_EX_TOOLWINDOW);
        const int w = r.right - r.left, h = r.bottom - r.top;
        wnd_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", caption.c_str(), WS_POPUP | WS_CAPTION,
                               (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!wnd_) return;
        HWND label = CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE, kMargin, kMargin, size.cx,
                                     size.cy, wnd_, nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        ShowWindow(wnd_, SW_SHOWNOACTIVATE);
        UpdateWindow(wnd_);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    ~TContactingWindow() {
        if (wnd_) DestroyWindow(wnd_);
    }

private:
    HWND wnd_ = nullptr;
};

}  // namespace

const TClassInfo& TCheckUpdateForm::StaticClass() {
    using F = TCheckUpdateForm;
    static const TClassInfo info(
        "TCheckUpdateForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::LogoImg>("LogoImg"), PublishField<&F::Lbl1>("Lbl1"), PublishField<&F::AutoBx>("AutoBx"), PublishField<&F::Lbl2>("Lbl2"),
         PublishField<&F::DetailsMemo>("DetailsMemo"), PublishField<&F::Lbl3>("Lbl3"), PublishField<&F::Lbl4>("Lbl4"),
         PublishField<&F::ProgressBar>("ProgressBar"), PublishField<&F::ContinueBtn>("ContinueBtn"),
         PublishField<&F::MoreBtn>("MoreBtn"), PublishField<&F::UpdtBtn>("UpdtBtn"),
         PublishField<&F::CloseBtn>("CloseBtn")});
    return info;
}

TCheckUpdateForm::TCheckUpdateForm(TComponent* owner) : TFormEx(owner) {}

TCheckUpdateForm::~TCheckUpdateForm() {
    StopWorker();
    uint32_t& flags = Options().internal.flags;
    if (AutoBx) flags = AutoBx->Checked() ? (flags | kAutoCheckFlag) : (flags & ~kAutoCheckFlag);
}

void TCheckUpdateForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    LoadLogo();
    AutoBx->SetChecked((Options().internal.flags & kAutoCheckFlag) != 0);
    SetDownloadState(dsIdle);
    SetTimer(kStatusTimer, 100);
    Finished = true;
    ContinueBtn->OnClick = [this](TObject*) { ContinueClick(); };
    MoreBtn->OnClick = [this](TObject*) { MoreClick(); };
    UpdtBtn->OnClick = [this](TObject*) { UpdateClick(); };
    OnCloseQuery = [this](TObject*, bool& canClose) { CloseQuery(canClose); };
}

// The logo fills the image's height; the image takes the scaled picture's width. A missing logo leaves it empty.
void TCheckUpdateForm::LoadLogo() {
    if (!LogoImg) return;
    TJPEGImage logo;
    try {
        LoadJPEGResource("CHK4UPDATES", logo);
    } catch (...) {
        return;
    }
    if (logo.GetWidth() <= 0 || logo.GetHeight() <= 0) return;
    const int32_t height = std::max(1, LogoImg->Height());
    const int32_t width = std::max(1, MulDiv(logo.GetWidth(), height, logo.GetHeight()));
    TBitmap scaled;
    scaled.SetPixelFormat(pf24bit);
    scaled.SetSize(width, height);
    SetHalftoneStretchMode(scaled.GetCanvas()->RequireHandle());
    scaled.GetCanvas()->DrawStretched(TRect{0, 0, width, height}, &logo);
    LogoImg->Picture().Assign(&scaled);
    LogoImg->SetBounds(LogoImg->Left(), LogoImg->Top(), width, height);
}

void TCheckUpdateForm::Dispatch(TMessage& message) {
    if (message.msg == WM_TIMER && message.wParam == kStatusTimer) {
        TimerTick();
        return;
    }
    if (message.msg == WM_DESTROY) KillTimer(kStatusTimer);
    TFormEx::Dispatch(message);
}

void TCheckUpdateForm::ContinueClick() {
    CloseBtn->SetCaption(MsgDlgButtonCaption(kCancelButtonIndex));
    const std::string file = GetTempFileNameOfType(0);
    bool fetched;
    {
        TContactingWindow contacting(GetCaption(), UpdateServer().host);
        fetched = DownloadFile(UpdateServer().scheme, UpdateServer().host, kUpdateDescriptionPath, 0, nullptr, file);
    }
    if (!fetched) {
        DeleteFileA(file.c_str());
        SetModalResult(mrCancel);
        return;
    }
    const TUpdateDescription description = ReadUpdateDescription(file);
    DeleteFileA(file.c_str());
    SetupUrl = description.setupPath;
    if (!description.newestVersion.empty()) {
        Lbl1->Hide();
        AutoBx->Hide();
        ContinueBtn->Hide();
        Lbl2->SetCaption(FillIn(Lbl2->GetCaption(), description.newestVersion));
        Lbl2->Show();
        DetailsMemo->SetText(description.notes);
        DetailsMemo->Show();
        Lbl3->Show();
        MoreBtn->Show();
        UpdtBtn->Show();
        UpdtBtn->SetFocus();
        PlayEventSound(kSoundNewRelease);
        return;
    }
    if (!description.BetaOffered()) {
        MsgBox("You are using the latest version of Velmoran.\r\rPlease try checking at a later date.",
               mkInformation, mbOK);
    } else if (MsgBox(FillIn("You are using the latest public version of Velmoran.\r\rBut a new beta version of "
                             "Velmoran - %s - is available for download from our site.\r\rWould you like to visit "
                             "the Betatesting page of the Velmoran site for information on this new beta version?",
                             description.betaVersion),
                      mkConfirmation, mbYes | mbNo) == mrYes) {
        OpenHyperlinkTarget(description.betaUrl);
    }
    SetModalResult(mrCancel);
}

void TCheckUpdateForm::MoreClick() {
    OpenHyperlinkTarget(kReleaseNotesPage);
}

void TCheckUpdateForm::UpdateClick() {
    Lbl2->Hide();
    DetailsMemo->Hide();
    Lbl3->Hide();
    MoreBtn->Hide();
    UpdtBtn->SetEnabled(false);
    Lbl4->Show();
    Lbl4->Update();
    ProgressBar->Show();
    Finished = false;
    LocalSetupPath = GetTempFolder() + kSetupFileName;
    SetDownloadState(dsRunning);
    worker_ = TThread::Start<TDownloadThread>(true, SetupUrl, LocalSetupPath, ProgressBar->Handle());
    worker_->SetFreeOnTerminate(false);  // kept until the dialog has waited for it
    worker_->Resume();
}

// The worker is never suspended: a question waits in the status record until the box here has its answer.
void TCheckUpdateForm::TimerTick() {
    switch (DownloadThreadStatus().state.load()) {
        case dsQuestion:
            AnswerDownloadQuestion();
            break;
        case dsDone:
            Finished = true;
            SetupArrived = true;
            StopWorker();
            SetModalResult(mrOK);
            break;
        case dsFailed:
            Finished = true;
            StopWorker();
            SetModalResult(mrCancel);
            break;
        default:
            break;
    }
}

// During the download the worker waits after its chunk while the user is asked; No lets it go on.
void TCheckUpdateForm::CloseQuery(bool& canClose) {
    const bool paused = ChangeDownloadState(dsRunning, dsPaused);
    const bool ok = Finished ||
                    MsgBox("Do you really want to abort updating Velmoran?", mkConfirmation, mbYes | mbNo) == mrYes;
    Finished = ok;
    canClose = ok;
    if (paused) ChangeDownloadState(dsPaused, ok ? dsDone : dsRunning);
    if (ok) StopWorker();
}

// Ends and frees the worker; one still running is told to stop and deletes its partial file.
void TCheckUpdateForm::StopWorker() {
    if (!worker_) return;
    const uint8_t state = DownloadThreadStatus().state.load();
    if (state != dsDone && state != dsFailed) SetDownloadState(dsDone);
    worker_->Free();
    worker_ = nullptr;
    SetDownloadState(dsIdle);
}

void RegisterCheckUpdateFormClasses() {
    RegisterClassList({&TCheckUpdateForm::StaticClass(), &TImage::StaticClass(), &TLabel::StaticClass(),
                       &TCheckBox::StaticClass(),
                       &TMemo::StaticClass(), &TButton::StaticClass(), &TProgressBar::StaticClass()});
}
