// The main window: life, the class its form resource names, the file dialogs, the menus and the caption.
#include "app/MainForm.h"

#include <windows.h>

#include "app/DocFormats.h"
#include "app/DocumentsBridge.h"
#include "app/ExOpenDialog.h"
#include "app/FloatingToolbar.h"
#include "app/IdleWork.h"
#include "app/MainFormBand.h"
#include "app/OptionsHolder.h"
#include "app/ShellState.h"
#include "app/SidePanelWiring.h"
#include "app/StartupTiming.h"
#include "app/StatusBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "formats/save/SaveCommands.h"
#include "foundation/program/CommandLine.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/DesktopUtils.h"
#include "framework/themes/Themes.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/menus/MenuServices.h"

namespace {

TMainForm* gMainForm = nullptr;

// The form's background: the themed toolbar colour, else the button face.
constexpr TColorValue kThemedBackground = static_cast<TColorValue>(0x8000001Eu);
constexpr TColorValue kButtonFace = static_cast<TColorValue>(0x8000000Fu);

}  // namespace

TMainForm* MainForm() {
    return gMainForm;
}

const TClassInfo& TMainForm::StaticClass() {
    static const TClassInfo info(
        "TMainForm", &TForm::StaticClass(), FormCreator<TMainForm>(), {},
        {PublishField<&TMainForm::OpenDocDlg>("OpenDocDlg"), PublishField<&TMainForm::OpenPicDlg>("OpenPicDlg"),
         PublishField<&TMainForm::SaveAsDlg>("SaveAsDlg"), PublishField<&TMainForm::SavePictDlg>("SavePictDlg"),
         PublishField<&TMainForm::SaveAsZipDlg>("SaveAsZipDlg"), PublishField<&TMainForm::SaveAsWebDlg>("SaveAsWebDlg"),
         PublishField<&TMainForm::SaveAsEbookDlg>("SaveAsEbookDlg"),
         PublishField<&TMainForm::OpenDocProjectDlg>("OpenDocProjectDlg"),
         PublishField<&TMainForm::SaveDocProjectDlg>("SaveDocProjectDlg")},
        {PublishMethod<&TMainForm::FormCloseQuery>("FormCloseQuery"),
         PublishMethod<&TMainForm::SaveAsDlgTypeChange>("SaveAsDlgTypeChange"),
         PublishMethod<&TMainForm::SavePictDlgTypeChange>("SavePictDlgTypeChange")});
    return info;
}

void RegisterMainFormClasses() {
    RegisterClassList({&TOpenDialog::StaticClass(), &TSaveDialog::StaticClass(), &TExOpenDialog::StaticClass(),
                       &TExSaveDialog::StaticClass(), &TMainForm::StaticClass()});
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
    gMainForm = this;
    InstallMainWindowServices();
}

// The base destroys the window without reaching DestroyWindowHandle here, so the links go first.
TMainForm::~TMainForm() {
    ReleaseWindowLinks();
    FreeSidePanels();
    FreeStatusBar();
    FreeCommandBand();
    if (gMainForm == this) {
        RemoveMainWindowServices();
        gMainForm = nullptr;
    }
    if (TApp* app = Application()) {
        app->OnIdle = nullptr;
        app->OnException = nullptr;
        app->OnMessage = nullptr;
        if (app->MainForm() == this) app->SetMainForm(nullptr);
    }
}

// After the resources: the application's title as caption, the colour, the status bar, and the application's
// idle and exception handlers.
void TMainForm::AfterFormLoad() {
    TForm::AfterFormLoad();
    if (TApp* app = Application()) {
        SetCaption(app->Title());
        app->OnIdle = [this](TObject* sender) { OnAppIdle(sender); };
        app->OnMessage = [](tagMSG& message, bool& handled) {
            NoteLoopMessage(&message);
            if (BrowseToolbarTakesKey(message.message, message.wParam)) handled = true;
        };
        app->OnException = HandleAppException;
    }
    SetColor(ThemeServices().IsEnabled() ? kThemedBackground : kButtonFace);
    HorzScrollBar().SetVisible(false);
    VertScrollBar().SetVisible(false);
    const int dpi = ScreenDpi();
    minWidth_ = MulDiv(370, dpi, 96);
    minHeight_ = MulDiv(370, dpi, 96);
    NoteStartupPhase("main window made");
    CreateStatusBar(*this);
    NoteStartupPhase("status bar");
    CreateCommandBand(*this);
    NoteStartupPhase("command band");
    CreateSidePanels(*this);
    NoteStartupPhase("side panels");
}

// Idle: the shell's idle work, then the refresh that requests asked for. Nothing while starting up.
void TMainForm::OnAppIdle(TObject*) {
    if (ShellState().startingUp) return;
    NoteIdleStart();
    MainFormIdle();
    NoteStartupPhase("idle work");
    UpdateUIIfPending();
    NoteIdlePass();
}

// The type changes of the save dialogs pick the extension of the chosen type: the name in the dialog takes it.
void TMainForm::SaveAsDlgTypeChange(TObject* sender) {
    auto* dialog = dynamic_cast<TOpenDialog*>(sender);
    if (!dialog) return;
    const int32_t format = SaveFilterIndexToFormat(dialog->GetFilterIndex());
    const std::string name = dialog->GetNameBoxText();
    if (format < 0 || name.empty()) return;
    dialog->SetNameBoxText(ChangeExtension(name, format));
}
void TMainForm::SavePictDlgTypeChange(TObject*) {}

void TMainForm::LoadMenus() {
    if (!mainMenu_) {
        mainMenu_ = new TMainMenu(this);
        LoadMenuFromResource(*mainMenu_, "MAIN");
        BindMenu(*mainMenu_);
        // Each drop-down of the bar shows the states of the moment it opens.
        TMenuItem* bar = mainMenu_->Items();
        for (int i = 0; i < bar->GetCount(); ++i)
            if (!bar->GetItem(i)->OnClick) bar->GetItem(i)->OnClick = [](TObject*) {
                    if (MainForm()) MainForm()->RefreshMenus();
                };
        menus_[msMain] = mainMenu_;
        SetMenu(mainMenu_);
        mainMenu_->ApplyMenuBrush();  // the bar's empty part in the colour its own-drawn items take
    }
    TMenu* bandMenu = GetMenuFromResource(msToolbarBand, "TBAR");
    // A right click on a bar, its pop-up or its banner shows the band's menu.
    if (TCommandBarBand* band = MainCommandBand()) band->SetPopupMenu(bandMenu);
    GetMenuFromResource(msDocBar, "DOCBAR");
    GetMenuFromResource(msStatusBar, "STATBAR");
}

TMenu* TMainForm::GetMenuFromResource(int slot, const char* name) {
    if (slot < 0 || slot >= kMenuSlotCount) return nullptr;
    if (menus_[slot]) return menus_[slot];
    auto* menu = new TPopupMenu(this);
    LoadMenuFromResource(*menu, name);
    BindMenu(*menu);
    // Built once, shown many times: each showing takes the states of its moment.
    menu->OnPopup = [menu](TObject*) { UpdateMenuCommands(*menu); };
    menus_[slot] = menu;
    return menu;
}

void TMainForm::BindAllMenus() {
    for (TMenu* menu : menus_)
        if (menu) BindMenu(*menu);
}

// With a document project the caption names it: "base - [Project "name"]".
void TMainForm::UpdateCaption(const std::string& projectFile) {
    std::string caption = baseCaption_;
    if (!projectFile.empty()) {
        std::string name = ExtractFileName(projectFile);
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
        caption += " - [Project \"" + name + "\"]";
    }
    SetCaption(caption);
    if (HandleAllocated()) DrawMenuBar(Handle());
}

std::string TMainForm::AbbreviatePath(const std::string& path) {
    HDC dc = GetDC(HandleAllocated() ? Handle() : nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    std::string shortened = ShortenPathToWidth(path, dc, MaxMenuTextWidth() + 50);
    SelectObject(dc, old);
    ReleaseDC(HandleAllocated() ? Handle() : nullptr, dc);
    return shortened;
}

// The room below the menu and above the status bar; the band and the side panels are aligned inside it.
TRect TMainForm::GetDocAreaRect() {
    TDocAreaInput in;
    in.maximised = HandleAllocated() && IsZoomed(Handle());
    in.clientWidth = GetClientWidth();
    in.clientHeight = GetClientHeight();
    in.maximisedWidth = GetSystemMetrics(SM_CXMAXIMIZED);
    in.maximisedHeight = GetSystemMetrics(SM_CYMAXIMIZED);
    in.cxFrame = GetSystemMetrics(SM_CXFRAME);
    in.cyFrame = GetSystemMetrics(SM_CYFRAME);
    in.cyCaption = GetSystemMetrics(SM_CYCAPTION);
    in.cyMenu = GetSystemMetrics(SM_CYMENU);
    in.fullScreen = fullScreen_;
    in.keepMenu = (Options().view.fsGui & 0x1) != 0;
    in.keepTaskbar = (Options().view.fsGui & 0x80) != 0;
    in.screenWidth = ScreenWidth();
    in.screenHeight = ScreenHeight();
    const TRect work = GetWorkArea();
    in.workWidth = work.right - work.left;
    in.workHeight = work.bottom - work.top;
    if (const TStatusBar* bar = MainStatusBar(); bar && bar->Visible()) in.statusBarHeight = bar->Height();
    return DocAreaRect(in);
}

void TMainForm::PlaceFormAtBottom(TForm& form, int rows) {
    if (!HandleAllocated()) return;
    RECT r;
    GetWindowRect(Handle(), &r);
    const TStatusBar* bar = MainStatusBar();
    const int32_t rowHeight = bar ? bar->Height() : GetSystemMetrics(SM_CYMENU);
    const TPoint32 at = FormAtBottom({r.left, r.top, r.right, r.bottom}, form.Width(), form.Height(), rows, rowHeight);
    form.SetBounds(at.x, at.y, form.Width(), form.Height());
}

void TMainForm::SetFullScreen(bool on) {
    fullScreen_ = on;
    recomputeMaxSize_ = true;
}

void TMainForm::ApplyPlacement(const TMainWndPlacement& p) {
    SetBounds(p.x, p.y, p.cx, p.cy);
    SetWindowState(p.state == 2 ? wsMaximized : wsNormal);
}

// The normal bounds come from the window's placement, so a maximised window keeps the size it restores to.
void TMainForm::StorePlacement(TMainWndPlacement& p, bool keepStartState, uint8_t startState) {
    if (!HandleAllocated()) return;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(Handle(), &placement)) return;
    const RECT& r = placement.rcNormalPosition;
    p.x = r.left;
    p.y = r.top;
    p.cx = r.right - r.left;
    p.cy = r.bottom - r.top;
    const uint8_t state = keepStartState ? startState : static_cast<uint8_t>(WindowState());
    p.state = state == wsMaximized ? 2 : 0;
}
