// Test components and controls of the framework tests: a root and an item with published properties
// of every kind, form roots whose resources live in the test executable, panels and windowless
// controls that count what happens to them, and a host window for windowed controls.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/strings/StringList.h"
#include "framework/base/Control.h"
#include "framework/base/WinControl.h"
#include "graphics/Font.h"

// Names of the components whose AfterFormLoad ran, in order.
std::vector<std::string>& AfterLoadLog();

enum TTestKind : uint8_t { kaAlpha = 0, kaBeta = 1, kaGamma = 2 };
const TTypeInfo* TestKindType();
// The set biSystemMenu (bit 0), biMinimize, biMaximize, biHelp (bit 3).
const TTypeInfo* TestIconsType();

class TTestItem : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestItem(TComponent* owner) : TComponent(owner) {}
    void AfterFormLoad() override;

    int32_t value = 0;
    TComponent* ref = nullptr;
    TTestItem* buddy = nullptr;
};

class TTestRoot : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestRoot(TComponent* owner) : TComponent(owner) {}
    void AfterFormLoad() override;
    void Ping(TObject* sender);
    void Count(TObject* sender, int n);

    TStringList* GetItems() const { return &items; }
    TFont* GetFont() const { return &font; }
    void SetFont(TFont* f) {
        if (f) font.Assign(f);
    }

    int32_t intValue = 0;
    int8_t shortValue = 0;
    uint8_t byteValue = 0;
    uint8_t guardAfterByte = 0x5A;  // the byte after byteValue: a field write must not reach it
    int16_t smallValue = 0;
    uint16_t wordValue = 0;
    char charValue = '?';
    TTestKind kind = kaAlpha;
    bool flag = false;
    uint8_t icons = 0;
    std::string text = "default";
    std::string caption;
    TComponent* activeControl = nullptr;
    TTestItem* first = nullptr;
    TTestItem* second = nullptr;
    TNotifyEvent onPing;
    std::function<void(TObject*, int)> onCount;
    mutable TStringList items;
    mutable TFont font;
    int pings = 0;
    // ActiveControl as AfterFormLoad found it.
    TComponent* activeAtAfterLoad = nullptr;
    bool afterLoadSawActive = false;
};

// Form roots named after the test resources (tests/framework/forms).
#define VELMORAN_TEST_ROOT(Name, Base)                      \
    class Name : public Base {                              \
        VELMORAN_COMPONENT_CLASS()                          \
    public:                                                 \
        explicit Name(TComponent* owner) : Base(owner) {}   \
    };
VELMORAN_TEST_ROOT(TValuesRoot, TTestRoot)
VELMORAN_TEST_ROOT(TFixupRoot, TTestRoot)
VELMORAN_TEST_ROOT(TBaseRoot, TTestRoot)
VELMORAN_TEST_ROOT(TDerivedRoot, TBaseRoot)
VELMORAN_TEST_ROOT(TOnlyBaseRoot, TBaseRoot)
VELMORAN_TEST_ROOT(TNoResourceRoot, TTestRoot)

// A windowed control that holds children, counts PaintWindow calls and can log the messages its
// window procedure sees.
class TTestPanel : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestPanel(TComponent* owner);
    void PaintWindow(HDC dc) override;
    void Dispatch(TMessage& m) override;

    int paintWindowCalls = 0;
    std::vector<uint32_t> seen;       // message numbers dispatched here, when logging
    bool logging = false;
    intptr_t reflectedAnswer = 0;     // the answer to reflected messages (0xBC00 and up)
    std::vector<uint32_t> reflected;  // reflected message numbers received
    void Click2(TObject*) {}
};

// The root of the controls form (tests/framework/forms/TControlsForm.form.txt).
class TControlsForm : public TTestPanel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TControlsForm(TComponent* owner) : TTestPanel(owner) {}
    void LabelClick(TObject* sender);

    TTestPanel* top10 = nullptr;
    int labelClicks = 0;
};

// A windowless control that paints its rectangle in its colour and counts its paints.
class TTestGraphic : public TControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestGraphic(TComponent* owner) : TControl(owner) {}
    void Dispatch(TMessage& m) override;

    int paints = 0;
};

// An edit control of the system's EDIT class.
class TTestEdit : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestEdit(TComponent* owner);
    void FillWindowParams(TWindowParams& params) override;
};

// Registers the test classes (and through them the framework's) once.
void RegisterTestClasses();

// A visible top-level window that hosts windowed controls through their ParentWindow.
class THostWindow {
public:
    THostWindow(int width = 400, int height = 300);
    ~THostWindow();
    THostWindow(const THostWindow&) = delete;
    THostWindow& operator=(const THostWindow&) = delete;
    HWND Handle() const { return window_; }

private:
    HWND window_;
};

// Runs the queued messages of this thread.
void PumpMessages();

// A message a control's window procedure saw, with its parameters.
struct TSeen {
    uint32_t msg;
    uintptr_t wParam;
    intptr_t lParam;
};

// Hooks a control's window procedure for its lifetime: records every message, then passes it on.
class TMessageLog {
public:
    explicit TMessageLog(TControl* control);
    ~TMessageLog();
    TMessageLog(const TMessageLog&) = delete;
    TMessageLog& operator=(const TMessageLog&) = delete;

    int Count(uint32_t msg) const;
    // The latest message of that number; nil when none came.
    const TSeen* Last(uint32_t msg) const;
    std::vector<TSeen> seen;

private:
    TControl* control_;
    TWndMethod previous_;
};
