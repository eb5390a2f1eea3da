// Declarations shared by the form files: the application's records of forms as the forms keep them.
// Each does nothing (or answers nil) while there is no application object.
#pragma once
#include <cstdint>

class TForm;
class TWinControl;

// The application's list of forms: joined at the end, moved to the front on focus, left on freeing.
void JoinAppForms(TForm* form);
void LeaveAppForms(TForm* form);
void MoveAppFormToFront(TForm* form);
int AppFormCount();
TForm* AppForm(int index);
// The stack of forms activated before a modal form took over, the latest first.
void PushActivatedForm(TForm* form);
TForm* PopActivatedForm();
void ForgetActivatedForm(TForm* form);
// A form being freed stops being the application's main, active or activated form, and its controls
// stop being the focused control.
void ForgetAppFormRecords(TForm* form);
// The application's records of the focused control, the active and the activated form.
void RecordFocus(TWinControl* control, TForm* form);
TForm* AppActivatedForm();
void SetAppActivatedForm(TForm* form);
TForm* AppMainForm();
// The application window shows while a form of the list is visible.
void UpdateAppVisible();
// The application reports the exception being handled (inside a catch block); without an
// application the exception waits for the message loop (PendingException.h).
void ReportFormException(TForm* sender);
