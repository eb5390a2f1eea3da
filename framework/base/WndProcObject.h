// Window-procedure objects: window procedures that Windows can call, each bound to a method of an
// object; the binding of a framework control to its window (a window property and a hook on the
// window's first message).
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

struct TMessage;
class TWinControl;

// The method a window procedure object calls with its object and the message record.
using TWndMethodFn = void (*)(void* object, TMessage& message);

// A window procedure object. Its address is a window procedure (cast it to WNDPROC): called with
// (window, message, wParam, lParam) it builds a TMessage (result 0), calls the method with the
// object and the record, and returns the record's result. An exception escaping the method is
// stored for the message loop (PendingException.h) and the result stays as the method left it.
// It stays valid until FreeMethodProcedure; a procedure freed while it runs finishes normally.
class TWndProcObject;

TWndProcObject* CreateMethodProcedure(TWndMethodFn method, void* object);
// Puts the procedure back for reuse; nothing for nil.
void FreeMethodProcedure(TWndProcObject* procedure);
// True when the address is a live window procedure object of this process.
bool IsMethodProcedure(const void* address);

// CreateMethodProcedure<&TMyClass::WndProc>(this).
template <auto Method, class C>
TWndProcObject* CreateMethodProcedure(C* object) {
    return CreateMethodProcedure([](void* o, TMessage& m) { (static_cast<C*>(o)->*Method)(m); }, object);
}

// The window procedure under which every framework window class is registered: its first message
// binds the window to the control being created (SetCreatingControl): the control gets the window as
// its Handle, the window gets the control's window procedure object, a child window without an
// identifier gets its own handle as identifier, and the window gets the control property. Windows
// of these classes that no control is waiting for get the default window procedure.
intptr_t __stdcall InitialWindowProcedure(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The control whose window is about to be created (CreateWnd sets it right before, and clears it
// after in case no message arrived).
void SetCreatingControl(TWinControl* control);
TWinControl* CreatingControl();

// The control that carries the window (its control property), nil for a nil window, a window without
// the property, or a window of another process.
TWinControl* FindControl(HWND window);
// The control property: the global atom "_%.8X" of the main thread's identifier, added when the
// control unit starts.
uint16_t ControlAtom();
void SetControlProperty(HWND window, TWinControl* control);
void RemoveControlProperty(HWND window);

// Start-up and shut-down of the control unit: the atom (named after the main thread, foundation's
// MainThreadId). Every function here starts it when nobody has; the shut-down deletes the atom.
void InitControlUnit();
void DoneControlUnit();
