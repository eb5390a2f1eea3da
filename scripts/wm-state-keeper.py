#!/usr/bin/env python3
"""Sets the ICCCM WM_STATE of the display's top-level windows as they are mapped and unmapped, and does nothing else.

Wine's X11 driver, hiding a window it leaves to a window manager (a dialog, a message box), first waits for the
window manager to have set the window's WM_STATE after showing it; on a display without one (the scenario suite's
plain run) nothing ever does, and every hide stalls the program for Wine's full two seconds. This keeper answers
that one property as a window manager would, without taking over anything a window manager does: no frames, no
placing or sizing, no focus. It prints "ready" once it is watching; it runs until it is killed.
"""
import ctypes
import ctypes.util
import sys

MAP_NOTIFY, UNMAP_NOTIFY = 19, 18
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
WITHDRAWN_STATE, NORMAL_STATE = 0, 1
PROP_MODE_REPLACE = 0


class XAnyWindowEvent(ctypes.Structure):
    # The leading fields MapNotify and UnmapNotify share; "flag" is override_redirect or from_configure.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("flag", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("any", XAnyWindowEvent), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


def main():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("wm-state-keeper: no display")
    # A window may be gone by the time its event is read: errors are expected and ignored.
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    ignore = handler_type(lambda _display, _error: 0)
    x.XSetErrorHandler.argtypes = [handler_type]
    x.XSetErrorHandler(ignore)
    root = x.XDefaultRootWindow(display)
    wm_state = x.XInternAtom(display, b"WM_STATE", 0)
    x.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(display, 0)
    print("ready", flush=True)

    def set_state(window, state):
        value = (ctypes.c_long * 2)(state, 0)  # the state, no icon window
        x.XChangeProperty(display, window, wm_state, wm_state, 32, PROP_MODE_REPLACE, value, 2)
        x.XFlush(display)

    event = XEvent()
    attributes = XWindowAttributes()
    while True:
        x.XNextEvent(display, ctypes.byref(event))
        kind, window = event.any.type, event.any.window
        # Windows that bypass a window manager (menus, tooltips) get no state, as a window manager gives them none.
        if kind == MAP_NOTIFY and not event.any.flag:
            set_state(window, NORMAL_STATE)
        elif kind == UNMAP_NOTIFY:
            if x.XGetWindowAttributes(display, window, ctypes.byref(attributes)) and not attributes.override_redirect:
                set_state(window, WITHDRAWN_STATE)


if __name__ == "__main__":
    main()
