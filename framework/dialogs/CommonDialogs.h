// The system's common dialogs: open and save (GetOpenFileNameW, GetSaveFileNameW) and colour
// (ChooseColorA). Each runs task-modally, subclasses its dialog window so that the window's messages
// reach the object, and centres itself on the current screen; the open and save dialogs remember their
// size as a percentage of that screen ("OpenDlgSize").
//
// Files: CommonDialog.cpp (the base, task-modal running, centring), OpenDialog.cpp, ColorDialog.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/strings/StringList.h"
#include "framework/components/Component.h"
#include "framework/components/PropInfo.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

struct TMessage;
class TWndProcObject;

class TCommonDialog : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommonDialog(TComponent* owner);
    ~TCommonDialog() override;

    // The dialog window's messages: the object's handlers, then the window's own procedure.
    virtual void WindowProcedure(TMessage& message);
    // Sees every message of the application window while the dialog is up; false passes it on.
    virtual bool MessageHook(TMessage& message);
    // Every other window of the thread disabled around the dialog function; the active window is
    // activated again afterwards, also when the function fails.
    virtual bool TaskModalDialog(const std::function<bool()>& dialogFunction);
    virtual bool Execute() = 0;

    // The dialog window while it is shown, else nil.
    HWND Handle() const { return handle_; }
    const std::string& Template() const { return template_; }
    void SetTemplate(const std::string& name) { template_ = name; }

protected:
    virtual void DoShow() {}
    virtual void DoSelectionChange() {}
    virtual void DoFolderChange() {}
    virtual void DoTypeChange() {}
    // Stores the window and subclasses it with the object's procedure.
    void Subclass(HWND window);
    // The window's own procedure, while the window is there.
    void DefaultHandler(TMessage& message);

    void* defWndProc_ = nullptr;
    HWND handle_ = nullptr;
    TWndProcObject* objectInstance_ = nullptr;  // owned
    std::string template_;
};

enum TOpenOption : uint8_t {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofShareAware, ofNoReadOnlyReturn,
    ofNoDereferenceLinks
};
// A set of TOpenOption bits.
using TOpenOptions = uint16_t;
constexpr TOpenOptions OpenOption(TOpenOption option) {
    return static_cast<TOpenOptions>(1u << option);
}

class TOpenDialog : public TCommonDialog {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TOpenDialog(TComponent* owner);

    bool Execute() override;
    void WindowProcedure(TMessage& message) override;

    // While shown, the path the dialog holds now; else FileName.
    std::string GetFileName() const;
    void SetFileName(const std::string& name) { fileName_ = name; }
    // While shown, the text of the dialog's name box, and its replacement (a save dialog's type change).
    std::string GetNameBoxText() const;
    void SetNameBoxText(const std::string& text);
    // While shown, the type the user chose; else FilterIndex.
    int32_t GetFilterIndex() const;
    void SetFilterIndex(int32_t index) { filterIndex_ = index; }
    const std::string& InitialDir() const { return initialDir_; }
    // Without a trailing backslash, except right after a drive colon.
    void SetInitialDir(const std::string& path);
    // The rectangle of the template's placeholder control (id 1119) in the dialog's client coordinates.
    virtual TRect GetStaticRect();

    TStringList& Files() const { return *files_; }
    TOpenOptions Options = OpenOption(ofHideReadOnly);
    std::string Filter;  // pairs of description and pattern separated by "|"
    std::string Title;
    std::string DefaultExt;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnFolderChange;
    TNotifyEvent OnTypeChange;
    // Cleared when the dialog window is made; the extended dialogs use it.
    bool ClosingFlag = false;

protected:
    // Runs the open or save function.
    bool DoExecute(bool save);
    void DoSelectionChange() override;
    void DoFolderChange() override;
    void DoTypeChange() override;

private:
    friend struct TOpenDialogHook;
    // The frame (the parent of the dialog's child window) sized and centred.
    void PlaceDialog();

    std::unique_ptr<TStringList> files_;
    std::string fileName_;
    std::string initialDir_;
    int32_t filterIndex_ = 1;
    int32_t currentFilterIndex_ = 1;
    bool placeholderUsed_ = false;
    std::string chosenSpec_;  // the file-name box when OK was pressed on a multi-selection
};

class TSaveDialog : public TOpenDialog {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    bool Execute() override;
};

class TColorDialog : public TCommonDialog {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
    // True when a colour was chosen; Color then holds it. The custom colours of the framework's
    // settings are edited in place.
    bool Execute() override;
    uint32_t Color = 0;  // 0x00BBGGRR

    // The hook's way of subclassing the dialog window.
    void SubclassWindow(HWND window) { Subclass(window); }
};

// Moves the window, without resizing, activating or changing the z-order, to the centre of the
// current screen.
void CenterWindowOnScreen(HWND window);

// The common dialog being shown, nil when none.
TCommonDialog* CurrentDialog();
// Set when an open or save dialog used the ".~" placeholder name; the main window's timer clears it.
extern bool ClearPlaceholderName;
// The private message an open dialog posts itself to place itself once it has settled.
constexpr uint32_t kPlaceDialogMessage = 3024;
