/*
 * Gives the main form's window handle, or null while there is no application or main form.
 */
#include "print/MainWindow.h"

#include <windows.h>

#include "framework/application/App.h"
#include "framework/forms/Form.h"

HWND MainWindow() {
    TForm* main = Application() ? Application()->MainForm() : nullptr;
    return main ? main->Handle() : nullptr;
}
