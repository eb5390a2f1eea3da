// Declarations shared by the application object's files: the few questions the application asks of
// forms (answered in AppForms.cpp), so that the other files need not know the form class.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

class TControl;
class TForm;
class TWinControl;

// The form as a windowed control; nil for nil.
TWinControl* FormControl(TForm* form);
// The form's window, when it has one.
HWND FormWindow(TForm* form);
bool IsMDIFrame(TForm* form);
bool IsMDIChild(TForm* form);
// The MDI client window of an MDI frame; nil otherwise.
HWND MDIClientWindow(TForm* form);
// Closes the form as its close box would.
void CloseForm(TForm* form);
// A form that is minimised and hidden becomes normal and shows (the main form when the application
// is restored).
void ShowHiddenMinimizedForm(TForm* form);
// While off, forms drop their activation and focus messages (a system command handed to the main form).
void EnableFocusMessages(bool on);
bool FocusMessagesOn();
