// TMainForm: the program's one main window, the MDI frame that holds the document windows, with its menus,
// file dialogs, clipboard-viewer link, drive-removal watch, hot keys, full-screen sizing and the interface
// refresh.
//
// Files: MainForm.cpp (life, class description, dialogs, menus, caption), MainFormWindow.cpp (the window, its
// timers, clipboard chain and device watch, the message handlers), MainFormClose.cpp (close query, end of
// start-up, end of session), MainFormRefresh.cpp (UpdateUI).
#pragma once
#include <cstdint>
#include <string>

#include "app/MainFormGeometry.h"
#include "foundation/Seam.h"
#include "framework/ClipboardViewerLink.h"
#include "framework/forms/Form.h"

class TMainMenu;
class TMenu;
class TOpenDialog;
struct TMainWndPlacement;

// The menu slots: the main menu and the pop-up menus built from resources on demand.
constexpr int kMenuSlotCount = 28;
enum TMenuSlot : int {
    msMain = 0,
    msToolbarBand = 1,
    msDocBar = 2,
    msStatusBar = 3,
    msStatusSpellcheck = 4,
    msStatusWritingData = 5,
    msFirstContextGroup = 6  // the document window's 16 context-menu groups, in the order of their bits
};
// WM_HOTKEY's identifier of Esc, registered while a capture or a long operation holds.
constexpr int32_t kEscHotKey = 50;

class TMainForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TMainForm(TComponent* owner);
    ~TMainForm() override;

    void AfterFormLoad() override;
    void WindowProcedure(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void DestroyWindowHandle() override;

    // ---- menus (MainForm.cpp)
    void LoadMenus();
    // The menu of the slot, built from the resource on first use.
    TMenu* GetMenuFromResource(int slot, const char* name);
    void BindAllMenus();
    TMainMenu* MainMenu() const { return mainMenu_; }
    // The main menu's captions and states, then its lists of favourites, recent documents and windows.
    void RefreshMenus();

    // ---- placement (MainForm.cpp): the stored normal bounds and state, per screen resolution
    void ApplyPlacement(const TMainWndPlacement& placement);
    void StorePlacement(TMainWndPlacement& placement, bool keepStartState, uint8_t startState);

    // ---- helpers of other windows (MainForm.cpp)
    // The path shortened with the window's font to the widest menu text + 50 pixels.
    std::string AbbreviatePath(const std::string& path);
    // The area that maximised document windows may take (the idle work keeps them in it).
    TRect GetDocAreaRect();
    // The form centred over the main window, its bottom rows status-bar heights above the main window's bottom.
    void PlaceFormAtBottom(TForm& form, int rows);

    // ---- caption (MainForm.cpp)
    void SetBaseCaption(const std::string& caption) { baseCaption_ = caption; }
    void UpdateCaption(const std::string& projectFile);

    // ---- refresh (MainFormRefresh.cpp)
    void RequestUIUpdate() { uiUpdatePending_ = true; }
    bool UIUpdatePending() const { return uiUpdatePending_; }
    // The refresh; skipped (and still pending) while a refresh runs, the program ends, an exception is
    // reported, a caller blocks it or the active document is inside an edit.
    void UpdateUI();
    // Runs the refresh when one was requested: the idle pass's step.
    void UpdateUIIfPending();
    void SetRefreshBlocked(bool blocked) { refreshBlocked_ = blocked; }
    uint32_t BandMask() const { return bandMask_; }
    int UpdateCount() const { return updateCount_; }

    // ---- closing (MainFormClose.cpp)
    void FormCloseQuery(TObject* sender, bool& canClose);
    bool CloseConfirmed() const { return closeConfirmed_; }

    // ---- state
    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);
    // Files dropped from other programs are taken exactly while the Drag && Drop option is on.
    void FollowDropOption();
    uint8_t MouseMode = 0;
    bool Overtype = false;  // typing overwrites (Insert/Overwrite, the Ins key)
    HWND NextClipboardViewer() const { return viewerLink_.Next(); }
    bool ClipboardChanged() const { return clipboardChanged_; }
    void ClearClipboardChanged() { clipboardChanged_ = false; }
    // Idle work: a clipboard that changed without its notice reaching the window for 5 s (a viewer before it
    // keeps the chain's messages) makes the window join the chain again and take the change it missed.
    void CheckClipboardChain(uint32_t now);

    // The nine file dialogs.
    TOpenDialog* OpenDocDlg = nullptr;
    TOpenDialog* OpenPicDlg = nullptr;
    TOpenDialog* SaveAsDlg = nullptr;
    TOpenDialog* SavePictDlg = nullptr;
    TOpenDialog* SaveAsZipDlg = nullptr;
    TOpenDialog* SaveAsWebDlg = nullptr;
    TOpenDialog* SaveAsEbookDlg = nullptr;
    TOpenDialog* OpenDocProjectDlg = nullptr;
    TOpenDialog* SaveDocProjectDlg = nullptr;

private:
    void SaveAsDlgTypeChange(TObject* sender);
    void SavePictDlgTypeChange(TObject* sender);
    void OnAppIdle(TObject* sender);
    // Message handlers (MainFormWindow.cpp, MainFormClose.cpp).
    void WMActivateApp(TMessage& m);
    void WMWindowPosChanging(TMessage& m);
    void WMWindowPosChanged(TMessage& m);
    void WMGetMinMaxInfo(TMessage& m);
    void WMHotKey(TMessage& m);
    void WMTimer(TMessage& m);
    void WMDrawClipboard(TMessage& m);
    void WMChangeCBChain(TMessage& m);
    void WMDropFiles(TMessage& m);
    void WMStartupDone(TMessage& m);
    void WMQueryEndSession(TMessage& m);
    void WMDeviceChange(TMessage& m);
    void WMMenuSelect(const TMessage& m);
    void PaintMenuBarGaps();
    void WatchProgramDrive();
    // Leaves the clipboard chain, stops the timers and the drive watch: before the window goes, whichever way.
    void ReleaseWindowLinks();

    TMainMenu* mainMenu_ = nullptr;      // owned by the form as a component
    TMenu* menus_[kMenuSlotCount] = {};  // slot 0 the main menu; owned by the form
    std::string baseCaption_;
    TClipboardViewerLink viewerLink_;
    bool clipboardChanged_ = false;
    bool uiUpdatePending_ = false;
    bool refreshBlocked_ = false;
    uint32_t bandMask_ = 0;  // the bars the band shows
    int updateCount_ = 0;    // refreshes that ran
    bool fullScreen_ = false;
    bool recomputeMaxSize_ = false;
    TMaxRect savedMax_;             // the full-screen answer kept until the size must be computed again
    void* deviceNotify_ = nullptr;  // HDEVNOTIFY of the program's drive
    void* programFile_ = nullptr;   // HANDLE held open for the drive's notifications
    bool closeConfirmed_ = false;
    bool inCloseQuery_ = false;
    int32_t minWidth_ = 370, minHeight_ = 370;
};

// Tests only: the device notification of the program's drive; null entries use the system's (loaded by name).
struct TDriveWatchTestHooks {
    void* (*registerNotification)(HWND window, void* filter) = nullptr;  // HDEVNOTIFY, nil when refused
    void (*unregisterNotification)(void* notification) = nullptr;
};

// The main window; nil before it is made and after it is freed.
TMainForm* MainForm();
// The main window's interface refresh, asked for (runs at the next idle) or run now; nothing without the window.
void RequestInterfaceRefresh();
void RefreshInterfaceNow();
// Registers the main window's class and the classes its form resource names.
void RegisterMainFormClasses();
