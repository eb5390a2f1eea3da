// The main window places the floating windows (Find/Replace, Go To, Overused Words) the first time they show:
// centred over it, their bottom the given number of status-bar heights above its bottom edge, close to the text
// they work on. A main window that is minimised or not made yet has no such place: the form centres on the
// current screen instead, as it would without the main window.
#include "app/FormPlacementSeams.h"

#include <windows.h>

#include "app/MainForm.h"
#include "framework/dialogs/PopupForms.h"
#include "framework/forms/CurrentScreen.h"

namespace {

void PlaceAtMainBottom(TForm& form, uint8_t rows) {
    TMainForm* main = MainForm();
    if (main && main != &form && main->HandleAllocated() && !IsIconic(main->Handle())) {
        main->PlaceFormAtBottom(form, rows);
        return;
    }
    const TPoint32 origin = ScreenOrigin();
    form.SetBounds(origin.x + (ScreenWidth() - form.Width()) / 2, origin.y + (ScreenHeight() - form.Height()) / 2,
                   form.Width(), form.Height());
}

}  // namespace

void InstallFormPlacementSeams() {
    TFormPlacementServices services = Answers<TFormPlacementServices>();
    services.placeFormAtBottom = PlaceAtMainBottom;
    Install<TFormPlacementServices>(services);
}

void RemoveFormPlacementSeams() {
    TFormPlacementServices services = Answers<TFormPlacementServices>();
    if (services.placeFormAtBottom == PlaceAtMainBottom) services.placeFormAtBottom = nullptr;
    Install<TFormPlacementServices>(services);
}
