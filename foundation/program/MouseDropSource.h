// The drop source of a drag led by the left mouse button: the drop happens where the button goes up, Escape
// cancels, and the system's cursors show the effect.
#pragma once
#include <ole2.h>

#include "foundation/program/UnknownOf.h"

class TMouseDropSource : public TUnknownOf<IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
        if (escapePressed) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};
