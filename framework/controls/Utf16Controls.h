// The UTF-16 controls: edits, memos and labels that keep all framework behaviour but live in UTF-16
// windows, so that text outside the ANSI code page survives. A TWinControlTrap per control routes the
// messages between the 8-bit framework and the UTF-16 window.
//
// Files: WinControlTrap.cpp (the trap and the window creation), Utf16Controls.cpp (the controls). The
// UTF-16 list box and combo box, made the same way, are TListBoxW (ListBox.h) and TComboBoxW (ComboBox.h).
#pragma once
#include <cstdint>
#include <string>

#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"

class TWndProcObject;

// Routes one control's messages. Made when the control's first UTF-16 window is created; freed with
// the control, or, when the control is freed inside one of its messages, once that message is done.
class TWinControlTrap : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TWinControlTrap(TWinControl* control);
    ~TWinControlTrap() override;

    void ComponentNotify(TComponent* component, TComponentOperation operation) override;
    // Puts the trap between the window and the control: its window procedure, its default procedure,
    // and its hook on the control's message dispatch.
    void Attach(HWND window);

    TWinControl* Control() const { return control_; }
    HWND Handle() const { return handle_; }
    void* MainWndProcInstance() const { return mainWndProcInstance_; }
    int32_t Depth() const { return depth_; }
    bool FreePending() const { return freePending_; }
    // The UTF-16 text of the last window, kept across its re-creation until a new text is set.
    std::wstring& SavedText() { return savedText_; }

private:
    friend struct TTrapHook;
    void WindowProcedure(TMessage& m);
    void DefaultProcedure(TMessage& m);
    void DispatchHook(TMessage& m);
    bool Hooked();

    TWndProcObject* mainWndProcInstance_ = nullptr;  // owned; the control's MainWndProc
    TWndProcObject* wndProcInstance_ = nullptr;      // owned; WindowProcedure, on the window
    TWndProcObject* defProcInstance_ = nullptr;      // owned; DefaultProcedure, the control's default
    TWinControl* control_ = nullptr;                 // not owned; watched
    HWND handle_ = nullptr;
    void* prevWndProc_ = nullptr;
    void* prevDefProc_ = nullptr;
    TWndMethod savedWindowProc_;
    uint32_t currentMsg_ = 0;  // the message passing through WindowProcedure; 0 for those sent directly
    int32_t depth_ = 0;        // invariant: >= 0
    bool freePending_ = false;
    bool probing_ = false;
    bool probeAnswer_ = false;
    std::wstring savedText_;
};

// The trap of a control, nil before its first UTF-16 window.
TWinControlTrap* FindWinControlTrap(const TWinControl* control);
// The window creation of the UTF-16 controls: a UTF-16 window of the class named after the framework
// class with ".W" appended, whose default procedure is the system class's ("EDIT", "STATIC", ...).
void CreateWindowHandleW(TWinControl* control, const TWindowParams& params, const char* systemClassName);
// The exact window text (the 8-bit text converted while there is no window); setting an equal text does
// nothing, else the window's text changes and the framework hears of it.
std::wstring GetControlTextW(TWinControl* control);
void SetControlTextW(TWinControl* control, const std::wstring& text);

class TEditW : public TEdit {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditW(TComponent* owner) : TEdit(owner) {}
    void CreateWindowHandle(const TWindowParams& params) override;

    std::wstring GetTextW() { return GetControlTextW(this); }
    void SetTextW(const std::wstring& text) { SetControlTextW(this, text); }
    // Replaces the selection.
    void SetSelTextW(const std::wstring& text);
};

class TMemoW : public TMemo {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TMemoW(TComponent* owner) : TMemo(owner) {}
    void CreateWindowHandle(const TWindowParams& params) override;

    std::wstring GetTextW() { return GetControlTextW(this); }
    void SetTextW(const std::wstring& text) { SetControlTextW(this, text); }
};

// The label of a text the ANSI code page cannot hold: its UTF-16 text is drawn as it is; an 8-bit caption
// set afterwards replaces it.
class TLabelW : public TLabel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TLabelW(TComponent* owner) : TLabel(owner) {}

    std::wstring GetTextW();
    void SetTextW(const std::wstring& text);

protected:
    std::wstring ShownText() override { return GetTextW(); }
    bool WideText() const override { return true; }

private:
    std::wstring wide_;
    std::string narrowOfWide_;  // the caption SetTextW left; another one means the wide text is stale
};
