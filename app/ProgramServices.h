// The program's services from the application object to the document dispatcher, made in the start-up's order
// and ended in the shut-down's: the start-up, and the suites and benchmarks that run through its wiring, share them.
#pragma once

class TMainForm;

// The two managers a suite may leave out, or make itself at a later moment; the program makes both.
struct TProgramServicesChoice {
    bool clipboardManager = true;
    bool writingTools = true;
};

// The application, the shared services and the start sound, the main window with its menus, the clipboard
// manager, the writing tools' managers and the document services. Returns the main window, already the
// application's. The options are not read yet.
TMainForm* StartProgramServices(const TProgramServicesChoice& choice = {});

// The shut-down's end of what lives with the main window: the document services, the clipboard manager, the main
// window, the writing tools' managers. The application and the shared services stay: the steps after the protected
// part still use them, and FreeSharedServices ends the shared services last.
void StopProgramServices();
