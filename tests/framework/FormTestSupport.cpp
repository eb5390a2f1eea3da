// Forms and controls of the form, focus, modal, MDI and scrolling tests.
#include "FormTestSupport.h"

#include <windows.h>

#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/components/PublishedTypes.h"
#include "framework/application/StartupClasses.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/TabControls.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

// Made once and then shared. It receives the address of StaticClass, so the class info itself is
// not built by this call.
const TTypeInfo* WinControlRefType() {
    static const TTypeInfo* t = MakeClassType("TWinControl", &TWinControl::StaticClass);
    return t;
}

}  // namespace

// FocusControl is read straight from the field but written through SetFocusControl, so a value
// loaded from a form takes the same path as one set in code.
const TClassInfo& TTestLabel::StaticClass() {
    static const TClassInfo info(
        "TTestLabel", &TControl::StaticClass(), ClassCreator<TTestLabel>(),
        {Published<&TTestLabel::focusControl_, &TTestLabel::SetFocusControl>("FocusControl", WinControlRefType())});
    return info;
}

const TClassInfo& TTestButton::StaticClass() {
    static const TClassInfo info("TTestButton", &TWinControl::StaticClass(), ClassCreator<TTestButton>(),
                                 {Published<&TTestButton::isDefault>("Default", BooleanType())});
    return info;
}

// Set in the constructor, so buttons read from a form and buttons made in code both start as tab
// stops.
TTestButton::TTestButton(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
}

// The base params come first, then the system's BUTTON class, then the style. isDefault is read at
// this moment, so it has to be set before the window is made.
void TTestButton::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "BUTTON");
    params.style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

const TClassInfo& TEditLike::StaticClass() {
    static const TClassInfo info("TEditLike", &TTestEdit::StaticClass(), ClassCreator<TEditLike>(),
                                 {Published<&TEditLike::readOnly>("ReadOnly", BooleanType())});
    return info;
}

const TClassInfo& TProbePanel::StaticClass() {
    static const TClassInfo info("TProbePanel", &TTestPanel::StaticClass(), ClassCreator<TProbePanel>());
    return info;
}

// Notes the state of the form at the moment the panel is told that loading is over, for tests that
// check the order of loading and showing. The base runs first. Without a parent form, linked is
// still set and the two form flags keep their values.
void TProbePanel::AfterFormLoad() {
    TTestPanel::AfterFormLoad();
    linked = true;
    if (TWinControl* form = GetParentForm(this)) {
        formShowingWhenLinked = form->Showing();
        formVisibleWhenLinked = form->Visible();
    }
}

// The empty braces are the published properties, of which this form adds none. The list after them
// ties member pointers to component names, such as button1 to "Button1"; a name that differs from
// the one in the form's data would not match.
const TClassInfo& TScaledDialog::StaticClass() {
    static const TClassInfo info("TScaledDialog", &TForm::StaticClass(), FormCreator<TScaledDialog>(), {},
                                 {PublishField<&TScaledDialog::button1>("Button1"),
                                  PublishField<&TScaledDialog::wide>("Wide"),
                                  PublishField<&TScaledDialog::scroller>("Scroller")});
    return info;
}

const TClassInfo& TVisibleForm::StaticClass() {
    static const TClassInfo info("TVisibleForm", &TForm::StaticClass(), FormCreator<TVisibleForm>(), {},
                                 {PublishField<&TVisibleForm::probe>("Probe")});
    return info;
}

// Publishes no members, so a test has to reach the form's controls in some other way, such as by
// name.
const TClassInfo& TNumbersForm::StaticClass() {
    static const TClassInfo info("TNumbersForm", &TForm::StaticClass(), FormCreator<TNumbersForm>());
    return info;
}

const TClassInfo& TLinkForm::StaticClass() {
    static const TClassInfo info("TLinkForm", &TForm::StaticClass(), FormCreator<TLinkForm>());
    return info;
}

const TClassInfo& TDisabledActiveForm::StaticClass() {
    static const TClassInfo info("TDisabledActiveForm", &TForm::StaticClass(), FormCreator<TDisabledActiveForm>());
    return info;
}

const TClassInfo& TTabForm::StaticClass() {
    static const TClassInfo info("TTabForm", &TForm::StaticClass(), FormCreator<TTabForm>());
    return info;
}

// Gives null both when no component has the name and when the one found is not a window control,
// so callers have to check the result.
TWinControl* TTabForm::Find(const char* name) const {
    return dynamic_cast<TWinControl*>(FindOwnedByName(name));
}

void RegisterFormTestClasses() {
    RegisterTestClasses();
}

const TClassInfo& TPagesDialog::StaticClass() {
    static const TClassInfo info("TPagesDialog", &TFormEx::StaticClass(), FormCreator<TPagesDialog>());
    return info;
}

const TClassInfo& TStartupForm::StaticClass() {
    static const TClassInfo info("TStartupForm", &TFormEx::StaticClass(), FormCreator<TStartupForm>());
    return info;
}

// Calling StaticClass also builds a class's info on first use. The component and form classes
// defined in this file all appear in these lists, so a new one needs an entry here as well as its
// StaticClass.
void RegisterFormTestClassList() {
    RegisterClassList({&TScrollBox::StaticClass(), &TForm::StaticClass(), &TTestLabel::StaticClass(),
                       &TTestButton::StaticClass(), &TEditLike::StaticClass(), &TProbePanel::StaticClass(),
                       &TScaledDialog::StaticClass(), &TVisibleForm::StaticClass(), &TLinkForm::StaticClass(),
                       &TDisabledActiveForm::StaticClass(), &TTabForm::StaticClass()});
    RegisterClassList({&TNumbersForm::StaticClass(), &TUpDownEdit::StaticClass(), &TEditW::StaticClass(),
                       &TMemoW::StaticClass()});
    RegisterClassList({&TPageControl::StaticClass(), &TTabSheet::StaticClass(), &TTrackBar::StaticClass(),
                       &TDlgButtons::StaticClass(), &TPagesDialog::StaticClass()});
    // The start-up form's controls are registered by the framework's own start-up list.
    RegisterStartupClasses();
    RegisterClassList({&TStartupForm::StaticClass()});
}

// The form comes back hidden and without bounds, so the caller sets them and calls Show. With no
// owner the caller must also delete it, as the fixtures do through a unique_ptr.
TForm* NewQuietForm(TComponent* owner) {
    auto* form = new TForm(owner);
    form->SetBorderStyle(bsNone);
    form->SetStayTopmost(true);
    return form;
}

// Shared by the tests of one suite; both pointers are null before its set-up and after its
// tear-down.
TApp* AppSuiteTest::app = nullptr;
TForm* AppSuiteTest::anchor = nullptr;

// The classes are registered and the application made before the first form. The anchor stays
// shown while tests create and free their own forms. At x = 600 it lies clear of a form at 20 with
// a width of 400, which ends at 420.
void AppSuiteTest::SetUpTestSuite() {
    RegisterFormTestClasses();
    app = new TApp();
    anchor = NewQuietForm();
    anchor->SetBounds(600, 10, 40, 40);
    anchor->Show();
    app->ProcessMessages();
}

// Undone in reverse: the anchor goes first, its remaining messages are handled while the
// application still exists, and the application goes last.
void AppSuiteTest::TearDownTestSuite() {
    delete anchor;
    anchor = nullptr;
    app->ProcessMessages();
    delete app;
    app = nullptr;
}

// Reads the styles from params the form fills in on request, so they show what its window would be
// made with, not what an existing window has now.
TFormStyles StylesOf(TForm& form) {
    TWindowParams params;
    form.FillWindowParams(params);
    return {params.style, params.exStyle, params.windowClass.style};
}

// The old height is saved in the initialiser, before the body replaces it. Scopes may be nested,
// as each one puts back the height it found.
TLargeFontScope::TLargeFontScope(int height) : saved_(LargeFontHeight()) {
    SetLargeFontHeight(height);
}

TLargeFontScope::~TLargeFontScope() {
    SetLargeFontHeight(saved_);
}
