// TFloatingNonModalForm, TShadowedForm, TPopupStayOnTopForm and TCommandForm.
#include "framework/dialogs/PopupForms.h"

#include <windows.h>

#include <algorithm>

#include "framework/forms/CurrentScreen.h"

namespace {

// Form bases that differ from their parents in placement, window class or message order. A
// floating form is placed once, by the installed service, by this centring fallback or at its
// saved position, and keeps its place on later calls. The pop-ups add a shadow through the window
// class and release themselves on deactivation, while the command form offers each message to a
// service before its own procedure runs.
void CentreOnCurrentScreen(TForm& form, uint8_t) {
    const TPoint32 origin = ScreenOrigin();
    form.SetBounds(origin.x + (ScreenWidth() - form.Width()) / 2, origin.y + (ScreenHeight() - form.Height()) / 2,
                   form.Width(), form.Height());
}

}  // namespace

// ---------------------------------------------------------------- TFloatingNonModalForm

const TClassInfo& TFloatingNonModalForm::StaticClass() {
    static const TClassInfo info("TFloatingNonModalForm", &TFormEx::StaticClass(),
                                 FormCreator<TFloatingNonModalForm>());
    return info;
}

void TFloatingNonModalForm::ShowFloating(bool activate) {
    if (Visible()) return;
    if (ShowCount == 0) {
        if (SavedLeft == kNoPosition) {
            (Answers<TFormPlacementServices>().placeFormAtBottom ? Answers<TFormPlacementServices>().placeFormAtBottom
                                                                 : CentreOnCurrentScreen)(*this, BottomOffset);
        } else {
            const TPoint32 origin = ScreenOrigin();
            // The position is raised to the screen's origin, then lowered to fit: on a screen 1920
            // wide at 0, a form 300 wide saved at 1800 lands at 1620. For a form wider than the
            // screen the second limit wins, so 2000 gives -80.
            const int32_t left = std::min(std::max(origin.x, SavedLeft), origin.x + ScreenWidth() - Width());
            const int32_t top = std::min(std::max(origin.y, SavedTop), origin.y + ScreenHeight() - Height());
            SetBounds(left, top, Width(), Height());
        }
    }
    if (activate) Show();
    // Counts calls that got this far, even those without activate, so a form placed but not shown
    // is not placed again by the next call.
    ++ShowCount;
}

// ---------------------------------------------------------------- TShadowedForm

const TClassInfo& TShadowedForm::StaticClass() {
    static const TClassInfo info("TShadowedForm", &TForm::StaticClass(), FormCreator<TShadowedForm>());
    return info;
}

void TShadowedForm::FillWindowParams(TWindowParams& params) {
    TForm::FillWindowParams(params);
    params.windowClass.style |= CS_DROPSHADOW | CS_SAVEBITS;
}

// ---------------------------------------------------------------- TPopupStayOnTopForm

const TClassInfo& TPopupStayOnTopForm::StaticClass() {
    static const TClassInfo info("TPopupStayOnTopForm", &TShadowedForm::StaticClass(),
                                 FormCreator<TPopupStayOnTopForm>());
    return info;
}

void TPopupStayOnTopForm::Dispatch(TMessage& m) {
    // The high word of wParam carries the minimised state, so only the low word is compared.
    if (m.msg == WM_ACTIVATE && LOWORD(m.wParam) == WA_INACTIVE) {
        Release();
        TShadowedForm::Dispatch(m);
        return;
    }
    TShadowedForm::Dispatch(m);
    if (m.msg == WM_CANCELMODE) Release();
}

// ---------------------------------------------------------------- TCommandForm

const TClassInfo& TCommandForm::StaticClass() {
    static const TClassInfo info("TCommandForm", &TForm::StaticClass(), FormCreator<TCommandForm>());
    return info;
}

void TCommandForm::WindowProcedure(TMessage& m) {
    // When the service takes the message, m.result stays as the service left it.
    if (Answers<TFormPlacementServices>().handleEditMessage &&
        Answers<TFormPlacementServices>().handleEditMessage(*this, m))
        return;
    TForm::WindowProcedure(m);
}
