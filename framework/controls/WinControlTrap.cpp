// TWinControlTrap and the creation of UTF-16 windows. The framework speaks 8-bit text; the window is a
// UTF-16 one. Messages from the system pass the trap's window procedure, which marks them, into the
// control's own procedure; the control's dispatch passes the trap's hook, which sends the text messages
// the framework itself performs back through the window (so the system converts them) and keeps a typed
// character above 255 in the high half of its parameter while the framework's 8-bit handlers run; the
// control's default handling passes the trap's default procedure, which puts the character back and
// hands everything to the system class's UTF-16 procedure.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/runtime/PendingException.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Utf16Controls.h"

namespace {

TWinControl* gCreationControl = nullptr;
// The traps made so far, each found again when its control makes a new window.
std::vector<TWinControlTrap*>& PendingTraps() {
    static std::vector<TWinControlTrap*> traps;
    return traps;
}

std::wstring Widen(const char* s) {
    std::wstring out;
    if (!s || !*s) return out;
    const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    if (n <= 1) return out;
    out.resize(static_cast<size_t>(n - 1));
    MultiByteToWideChar(CP_ACP, 0, s, -1, out.data(), n);
    return out;
}

// The first message of a new window of a ".W" class binds it to the control being created, as the
// framework's own first-message procedure does, but keeps the window a UTF-16 one.
LRESULT CALLBACK StartProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = gCreationControl;
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    try {
        control->AdoptHandle(window);
        TWinControlTrap* trap = FindWinControlTrap(control);
        if (!trap) trap = new TWinControlTrap(control);
        auto* main = reinterpret_cast<WNDPROC>(trap->MainWndProcInstance());
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(main));
        if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) && GetWindowLongPtrW(window, GWLP_ID) == 0)
            SetWindowLongPtrW(window, GWLP_ID, reinterpret_cast<LONG_PTR>(window));
        SetControlProperty(window, control);
        gCreationControl = nullptr;
        return CallWindowProcW(main, window, message, wParam, lParam);
    } catch (...) {
        gCreationControl = nullptr;
        StorePendingException();
        return 0;
    }
}

}  // namespace

// The control's message dispatch while the trap hooks it; recognised by its type.
struct TTrapHook {
    TWinControlTrap* trap;
    void operator()(TMessage& m) const { trap->DispatchHook(m); }
};

TWinControlTrap* FindWinControlTrap(const TWinControl* control) {
    for (TWinControlTrap* trap : PendingTraps()) {
        if (trap->Control() == control && !trap->FreePending()) return trap;
    }
    return nullptr;
}

const TClassInfo& TWinControlTrap::StaticClass() {
    static const TClassInfo info("TWinControlTrap", &TComponent::StaticClass(), nullptr);
    return info;
}

TWinControlTrap::TWinControlTrap(TWinControl* control) : TComponent(nullptr), control_(control) {
    mainWndProcInstance_ = CreateMethodProcedure<&TWinControl::MainWndProc>(control);
    wndProcInstance_ = CreateMethodProcedure<&TWinControlTrap::WindowProcedure>(this);
    defProcInstance_ = CreateMethodProcedure<&TWinControlTrap::DefaultProcedure>(this);
    NotifyOnFree(control);
    PendingTraps().push_back(this);
}

TWinControlTrap::~TWinControlTrap() {
    auto& traps = PendingTraps();
    traps.erase(std::remove(traps.begin(), traps.end(), this), traps.end());
    FreeMethodProcedure(mainWndProcInstance_);
    FreeMethodProcedure(wndProcInstance_);
    FreeMethodProcedure(defProcInstance_);
}

// A control freed inside one of its messages leaves the trap until that message is done.
void TWinControlTrap::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TComponent::ComponentNotify(component, operation);
    if (operation != opRemove || component != control_) return;
    control_ = nullptr;
    if (depth_ > 0) {
        freePending_ = true;
    } else {
        delete this;
    }
}

void TWinControlTrap::Attach(HWND window) {
    if (!control_ || !window) return;
    handle_ = window;
    prevWndProc_ = reinterpret_cast<void*>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wndProcInstance_));
    if (control_->DefWndProc() != static_cast<void*>(defProcInstance_)) {
        prevDefProc_ = control_->DefWndProc();
        control_->SetDefWndProc(defProcInstance_);
    }
    if (!Hooked()) {
        savedWindowProc_ = control_->WindowProc();
        control_->SetWindowProc(TTrapHook{this});
    }
}

// Hooked when the dispatch is the hook itself; when someone hooked the dispatch after the trap, a zero
// message sent through it tells whether it still reaches the trap.
bool TWinControlTrap::Hooked() {
    const TWndMethod& current = control_->WindowProc();
    if (const TTrapHook* hook = current.target<TTrapHook>()) return hook->trap == this;
    if (!current) return false;
    probing_ = true;
    probeAnswer_ = false;
    TMessage probe;
    current(probe);
    probing_ = false;
    return probeAnswer_;
}

void TWinControlTrap::WindowProcedure(TMessage& m) {
    HWND window = handle_;
    auto* previous = reinterpret_cast<WNDPROC>(prevWndProc_);
    ++depth_;
    currentMsg_ = m.msg;
    if (m.msg == WM_DESTROY) {
        const int n = GetWindowTextLengthW(window);
        savedText_.assign(static_cast<size_t>(std::max(n, 0)), L'\0');
        if (n > 0) GetWindowTextW(window, savedText_.data(), n + 1);
    }
    try {
        m.result = previous ? CallWindowProcW(previous, window, m.msg, m.wParam, static_cast<LPARAM>(m.lParam)) : 0;
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
    if (m.msg == WM_NCDESTROY && handle_ == window) handle_ = nullptr;
    if (depth_ == 0 && freePending_) delete this;
}

void TWinControlTrap::DispatchHook(TMessage& m) {
    if (m.msg == 0 && probing_) {
        probeAnswer_ = true;
        return;
    }
    if (!control_) return;
    if (!control_->HandleAllocated()) {
        if (m.msg == WM_SETTEXT) savedText_.clear();
        control_->WindowProcedure(m);
        return;
    }
    const uint32_t current = currentMsg_;
    currentMsg_ = 0;
    if (current == 0 && (m.msg == WM_SETTEXT || m.msg == WM_GETTEXT || m.msg == WM_GETTEXTLENGTH)) {
        m.result = SendMessageA(control_->Handle(), m.msg, m.wParam, static_cast<LPARAM>(m.lParam));
        return;
    }
    if (m.msg == WM_CHAR) {
        const uint32_t c = static_cast<uint32_t>(m.wParam) & 0xFFFF;
        if (c > 255) m.wParam = (static_cast<uintptr_t>(c) << 16) | 255;
    }
    if (savedWindowProc_) {
        savedWindowProc_(m);
    } else {
        control_->WindowProcedure(m);
    }
}

void TWinControlTrap::DefaultProcedure(TMessage& m) {
    switch (m.msg) {
        case WM_NOTIFYFORMAT: {
            HWND asking = reinterpret_cast<HWND>(m.wParam);
            const bool wide = IsWindowUnicode(asking) || (gCreationControl && asking == gCreationControl->Handle());
            m.result = wide ? NFR_UNICODE : NFR_ANSI;
            return;
        }
        case WM_CHAR: {
            const uint32_t low = static_cast<uint32_t>(m.wParam) & 0xFFFF;
            const uint32_t high = (static_cast<uint32_t>(m.wParam) >> 16) & 0xFFFF;
            // A kept character comes back; one a handler replaced goes on as the handler left it.
            if (high != 0) m.wParam = low == 255 ? high : low;
            break;
        }
    }
    auto* previous = reinterpret_cast<WNDPROC>(prevDefProc_);
    HWND window = control_ ? control_->Handle() : handle_;
    m.result = previous ? CallWindowProcW(previous, window, m.msg, m.wParam, static_cast<LPARAM>(m.lParam))
                        : DefWindowProcW(window, m.msg, m.wParam, static_cast<LPARAM>(m.lParam));
}

void CreateWindowHandleW(TWinControl* control, const TWindowParams& params, const char* systemClassName) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring systemName = Widen(systemClassName);
    WNDCLASSW system{};
    void* defaultProc = reinterpret_cast<void*>(&DefWindowProcW);
    if (GetClassInfoW(nullptr, systemName.c_str(), &system) || GetClassInfoW(instance, systemName.c_str(), &system))
        defaultProc = reinterpret_cast<void*>(system.lpfnWndProc);
    control->SetDefWndProc(defaultProc);

    const std::wstring className = Widen(params.className) + L".W";
    WNDCLASSW existing{};
    const bool registered = GetClassInfoW(instance, className.c_str(), &existing) != FALSE;
    if (registered && existing.lpfnWndProc != &StartProcedure) UnregisterClassW(className.c_str(), instance);
    if (!registered || existing.lpfnWndProc != &StartProcedure) {
        WNDCLASSW cls{};
        cls.style = params.windowClass.style;
        cls.lpfnWndProc = &StartProcedure;
        cls.cbClsExtra = params.windowClass.cbClsExtra;
        cls.cbWndExtra = params.windowClass.cbWndExtra;
        cls.hInstance = instance;
        cls.hIcon = params.windowClass.hIcon;
        cls.hCursor = params.windowClass.hCursor;
        cls.hbrBackground = params.windowClass.hbrBackground;
        cls.lpszClassName = className.c_str();
        if (!RegisterClassW(&cls)) return;
    }

    gCreationControl = control;
    HWND window = CreateWindowExW(params.exStyle, className.c_str(), nullptr, params.style, params.x, params.y,
                                  params.width, params.height, params.parentWindow, nullptr, instance, params.param);
    gCreationControl = nullptr;
    control->AdoptHandle(window);
    if (!window) return;
    TWinControlTrap* trap = FindWinControlTrap(control);
    if (!trap) return;
    trap->Attach(window);
    // The text: the UTF-16 one of the window this one replaces, else the framework's 8-bit one.
    if (!trap->SavedText().empty()) {
        SetWindowTextW(window, trap->SavedText().c_str());
        trap->SavedText().clear();
    } else if (params.caption && *params.caption) {
        SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(params.caption));
    }
}

std::wstring GetControlTextW(TWinControl* control) {
    if (!control->HandleAllocated()) return Widen(control->GetCaption().c_str());
    const int n = GetWindowTextLengthW(control->Handle());
    if (n <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(control->Handle(), buffer.data(), n + 1);
    return std::wstring(buffer.data(), static_cast<size_t>(std::max(got, 0)));
}

// Without a window the text cannot stay UTF-16: the window is made first when it can be.
void SetControlTextW(TWinControl* control, const std::wstring& text) {
    if (!control->HandleAllocated()) control->GetHandle();
    if (!control->HandleAllocated()) {
        const int n =
            WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        std::string narrow(static_cast<size_t>(std::max(n, 0)), '\0');
        if (n > 0)
            WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), n, nullptr,
                                nullptr);
        control->SetCaption(narrow);
        return;
    }
    if (GetControlTextW(control) == text) return;
    SetWindowTextW(control->Handle(), text.c_str());
    control->Perform(FM_TEXTCHANGED, 0, 0);
}
