// Forms and controls of the form, focus, modal, MDI and scrolling tests: labels, buttons and edits
// that stand in for the standard controls, the form classes whose resources live in
// tests/framework/forms, and a form that shows without activation.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/base/FocusLabel.h"
#include "framework/forms/Form.h"
#include "framework/base/ScrollingWinControl.h"
#include "framework/dialogs/FormEx.h"

class TApp;

// A windowless caption that gives the focus to the control after it.
class TTestLabel : public TControl, public IFocusLabel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestLabel(TComponent* owner) : TControl(owner) {}
    TWinControl* FocusControl() const override { return focusControl_; }
    void SetFocusControl(TWinControl* control) override { focusControl_ = control; }

private:
    TWinControl* focusControl_ = nullptr;
};

// A push button of the system's BUTTON class; a default one answers DLGC_DEFPUSHBUTTON.
class TTestButton : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestButton(TComponent* owner);
    void FillWindowParams(TWindowParams& params) override;
    bool isDefault = false;
};

// An edit that counts as edit-like unless it is read-only.
class TEditLike : public TTestEdit {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditLike(TComponent* owner) : TTestEdit(owner) {}
    bool IsEditLike() override { return !readOnly; }
    bool readOnly = false;
};

// A panel that notes, when it is linked after loading, whether its form showed already.
class TProbePanel : public TTestPanel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TProbePanel(TComponent* owner) : TTestPanel(owner) {}
    void AfterFormLoad() override;
    bool linked = false;
    bool formShowingWhenLinked = true;
    bool formVisibleWhenLinked = true;
};

// Form classes of the test resources (tests/framework/forms).
class TScaledDialog : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TScaledDialog(TComponent* owner) : TForm(owner) {}
    TTestButton* button1 = nullptr;
    TTestPanel* wide = nullptr;
    TScrollBox* scroller = nullptr;
};

// Shows without activation, however it is made.
class TVisibleForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TVisibleForm(TComponent* owner) : TForm(owner) { SetStayTopmost(true); }
    TProbePanel* probe = nullptr;
};

class TLinkForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TLinkForm(TComponent* owner) : TForm(owner) {}
};

class TDisabledActiveForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDisabledActiveForm(TComponent* owner) : TForm(owner) {}
};

// Numeric edits with arrows, a UTF-16 edit and a memo with lines.
class TNumbersForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TNumbersForm(TComponent* owner) : TForm(owner) {}
};

class TTabForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTabForm(TComponent* owner) : TForm(owner) {}
    // The windowed controls by name.
    TWinControl* Find(const char* name) const;
};

// A dialog base with sheets and a button row of its own (forms/TPagesDialog.form.txt).
class TPagesDialog : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPagesDialog(TComponent* owner) : TFormEx(owner) {}
};

// One of every start-up class of the controls, the button row and the dialogs
// (forms/TStartupForm.form.txt).
class TStartupForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStartupForm(TComponent* owner) : TFormEx(owner) {}
};

// Registers these classes and the framework's scrolling and form classes (RegisterTestClasses calls
// it, so every test that reads the test resources finds the classes they name).
void RegisterFormTestClassList();
// RegisterTestClasses.
void RegisterFormTestClasses();

// A form without a border that shows topmost and without activation: under Wine without a window
// manager, hiding a window that was activated or has a frame waits two seconds.
TForm* NewQuietForm(TComponent* owner = nullptr);
// The same for a form class with resources: the quiet showing is set before the resources are read.
template <class T>
T* NewQuietFormOf(TComponent* owner = nullptr) {
    auto* form = new T(owner);
    form->SetStayTopmost(true);
    form->LoadFormResources();
    return form;
}

// One application object for the suite, with a quiet form that stays visible throughout: the
// application window shows while a form is visible, and hiding it under Wine without a window manager
// waits two seconds, so it hides once, at the end.
class AppSuiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static TApp* app;
    static TForm* anchor;
};

// The form's window style and extended style as FillWindowParams makes them.
struct TFormStyles {
    uint32_t style;
    uint32_t exStyle;
    uint32_t classStyle;
};
TFormStyles StylesOf(TForm& form);

// Puts the measured system font height in place for a scope and brings the old one back.
class TLargeFontScope {
public:
    explicit TLargeFontScope(int height);
    ~TLargeFontScope();
    TLargeFontScope(const TLargeFontScope&) = delete;
    TLargeFontScope& operator=(const TLargeFontScope&) = delete;

private:
    int saved_;
};
