// TApp: the one place where exceptions are reported, and the task-modal message box it reports with.
#include <windows.h>

#include "foundation/runtime/Errors.h"
#include "framework/application/App.h"
#include "framework/base/UtilityWindow.h"

namespace {

// What the report of an object that is no exception of the runtime says.
const char kUnknownError[] = "An unexpected error occurred.";

// Enables the windows the box disabled and activates the former active window, however the box ends.
class TModalBoxScope {
public:
    TModalBoxScope() : active_(GetActiveWindow()), disabled_(DisableTaskWindows(nullptr)) {}
    ~TModalBoxScope() {
        EnableTaskWindows(disabled_);
        if (active_ && IsWindow(active_)) SetActiveWindow(active_);
    }
    TModalBoxScope(const TModalBoxScope&) = delete;
    TModalBoxScope& operator=(const TModalBoxScope&) = delete;

private:
    HWND active_;
    TTaskWindow* disabled_;
};

}  // namespace

void TApp::HandleException(TObject* sender) {
    HandleException(sender, std::current_exception());
}

// The capture is cancelled first, so that no control keeps the mouse behind the box. A handler that
// itself raises is reported by the box, never by a second round here.
void TApp::HandleException(TObject* sender, std::exception_ptr error) {
    if (!error) return;
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        if (OnException) {
            try {
                OnException(sender, e);
                return;
            } catch (const EAbort&) {
                return;
            } catch (const std::exception& inner) {
                MessageBox(inner.what(), title_, MB_ICONERROR);
                return;
            } catch (...) {
                MessageBox(kUnknownError, title_, MB_ICONERROR);
                return;
            }
        }
        MessageBox(e.what(), title_, MB_ICONERROR);
    } catch (...) {
        MessageBox(kUnknownError, title_, MB_ICONERROR);
    }
}

int TApp::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    TModalBoxScope scope;
    if (Answers<TAppMessageBoxTestHooks>().messageBox)
        return Answers<TAppMessageBoxTestHooks>().messageBox(text, caption, flags);
    return ::MessageBoxA(handle_, text.c_str(), caption.c_str(), flags);
}
