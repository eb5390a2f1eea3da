// TControl: the window procedure, the dispatch of messages to the class's handlers, the windowless
// default handler and the text.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/base/Control.h"
#include "framework/base/ControlServices.h"
#include "framework/forms/FormHost.h"
#include "framework/base/WinControl.h"

// Keys go to the form first; mouse messages pass the hint tracking, the edge sizing of side panes
// and automatic dragging, and keep the left-button state; then the class's handler runs.
void TControl::WindowProcedure(TMessage& m) {
    if (m.msg >= WM_KEYFIRST && m.msg <= WM_KEYLAST) {
        if (IFormHost* form = ParentFormHost(this)) {
            // A key the form takes ends here and never reaches Dispatch; without a form host the
            // key goes straight on.
            if (form->PreviewChildKey(this, m)) return;
        }
    } else if (m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSEWHEEL) {
        // Rewritten before the switch below, so for a control without csDoubleClicks the second
        // press counts as a full press: it can start edge sizing or a drag, and its release can
        // click again.
        if (!(controlStyle_ & csDoubleClicks)) {
            switch (m.msg) {
                case WM_LBUTTONDBLCLK: m.msg = WM_LBUTTONDOWN; break;
                case WM_RBUTTONDBLCLK: m.msg = WM_RBUTTONDOWN; break;
                case WM_MBUTTONDBLCLK: m.msg = WM_MBUTTONDOWN; break;
            }
        }
        const TControlServices& services = Answers<TControlServices>();
        switch (m.msg) {
            case WM_MOUSEMOVE:
                if (services.hintMouseMove) services.hintMouseMove(this, m);
                break;
            case WM_LBUTTONDOWN:
                // A press taken by edge sizing or by a drag neither sets csLButtonDown nor reaches
                // WMLButtonDown, so it causes no OnMouseDown and arms no click.
                if (services.edgeSizingMouseDown && services.edgeSizingMouseDown(this, m)) return;
                if (dragMode_ == dmAutomatic && services.beginAutoDrag && services.beginAutoDrag(this, m)) return;
                controlState_ |= csLButtonDown;
                break;
            // Cleared before Dispatch, so WMLButtonUp already sees the button as up. WMCancelMode
            // uses the flag to decide whether a release is still owed.
            case WM_LBUTTONUP: controlState_ &= static_cast<uint16_t>(~csLButtonDown); break;
            case WM_LBUTTONDBLCLK: controlState_ |= csLButtonDown; break;
        }
    }
    Dispatch(m);
}

void TControl::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_LBUTTONDOWN: WMLButtonDown(m); break;
        case WM_LBUTTONDBLCLK: WMLButtonDblClk(m); break;
        case WM_NCLBUTTONDOWN: WMNCLButtonDown(m); break;
        case WM_RBUTTONDOWN: WMRButtonDown(m); break;
        case WM_RBUTTONDBLCLK: WMRButtonDblClk(m); break;
        case WM_MBUTTONDOWN: WMMButtonDown(m); break;
        case WM_MBUTTONDBLCLK: WMMButtonDblClk(m); break;
        case WM_MOUSEMOVE: WMMouseMove(m); break;
        case WM_LBUTTONUP: WMLButtonUp(m); break;
        case WM_RBUTTONUP: WMRButtonUp(m); break;
        case WM_MBUTTONUP: WMMButtonUp(m); break;
        case WM_CANCELMODE: WMCancelMode(m); break;
        case WM_MOUSEWHEEL: WMMouseWheel(m); break;
        // The parent is told with this control in lParam; a control without a parent drops the
        // message.
        case FM_MOUSEENTER:
        case FM_MOUSELEAVE:
            if (parent_) parent_->Perform(m.msg, 0, reinterpret_cast<intptr_t>(this));
            break;
        case FM_HINTSHOW:
            if (HintHandler) {
                HintHandler(m);
            } else {
                DefaultHandler(m);
            }
            break;
        case FM_HITTEST: m.result = 1; break;
        case FM_PARENTCOLORCHANGED: FMParentColorChanged(m); break;
        // The first argument is true even for a control that was just hidden, because
        // InvalidateControl ignores invisible ones and the old picture would stay. A hidden
        // control also counts as not opaque, so the background can be erased where it stood.
        case FM_VISIBLECHANGED: InvalidateControl(true, visible_ && (controlStyle_ & csOpaque)); break;
        case FM_ENABLEDCHANGED:
        case FM_FONTCHANGED:
        case FM_COLORCHANGED: Invalidate(); break;
        default: DefaultHandler(m); break;
    }
}

// WM_GETTEXT copies at most wParam bytes, the terminating zero included, and answers how many it
// copied with the zero; without text nothing is copied and the answer is 0.
void TControl::DefaultHandler(TMessage& m) {
    // Messages not listed here leave m.result as it came.
    switch (m.msg) {
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<char*>(m.lParam);
            if (text_.empty() || !buffer || m.wParam == 0) {
                m.result = 0;
                return;
            }
            // One byte is kept for the zero: "Hello" with wParam 4 copies "Hel" and answers 4,
            // with wParam 10 it copies all five letters and answers 6. The test above rules out
            // wParam 0, which would wrap around in the subtraction.
            const size_t n = std::min<size_t>(text_.size(), m.wParam - 1);
            std::memcpy(buffer, text_.data(), n);
            buffer[n] = '\0';
            m.result = static_cast<intptr_t>(n + 1);
            return;
        }
        // Unlike the answer to WM_GETTEXT, this count leaves out the terminating zero.
        case WM_GETTEXTLENGTH: m.result = static_cast<intptr_t>(text_.size()); return;
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(m.lParam);
            // The text is copied, so the sender's buffer need not outlive the message; a null
            // pointer clears the text.
            text_ = text ? text : "";
            m.result = 1;
            return;
        }
    }
}

void TControl::FMParentColorChanged(TMessage& m) {
    if (!parentColor_) return;
    // A nonzero wParam means that lParam carries the new colour; otherwise the parent is asked for
    // it.
    if (m.wParam != 0) {
        SetColor(static_cast<TColorValue>(m.lParam));
    } else if (parent_) {
        SetColor(parent_->Color());
    }
    // Set again after SetColor, so the control goes on following its parent whatever SetColor does
    // to the flag.
    parentColor_ = true;
}

int32_t TControl::GetTextLen() {
    // Asked by message instead of reading text_, so a class that handles WM_GETTEXTLENGTH in its
    // own way gives its own length.
    return static_cast<int32_t>(Perform(WM_GETTEXTLENGTH, 0, 0));
}

int32_t TControl::GetTextBuf(char* buffer, int32_t size) {
    if (!buffer || size <= 0) return 0;
    // DefaultHandler copies nothing when the text is empty, so the zero is written first and the
    // caller still gets a valid empty string.
    buffer[0] = '\0';
    return static_cast<int32_t>(Perform(WM_GETTEXT, static_cast<uintptr_t>(size), reinterpret_cast<intptr_t>(buffer)));
}

void TControl::SetText(const std::string& text) {
    Perform(WM_SETTEXT, 0, reinterpret_cast<intptr_t>(text.c_str()));
    // Sent after the text is stored, so a handler that reads the caption finds the new one.
    Perform(FM_TEXTCHANGED, 0, 0);
}

// The length first, then a buffer one larger; the text ends at its zero whatever the answer counts.
std::string TControl::GetCaption() {
    const int32_t length = GetTextLen();
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    // The size includes the zero: a length of 5 needs 6 bytes, otherwise WM_GETTEXT would cut the
    // last letter.
    GetTextBuf(buffer.data(), length + 1);
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

void TControl::SetCaption(const std::string& caption) {
    // SetText sends FM_TEXTCHANGED even for equal text, so the comparison here spares the control
    // a needless notification.
    if (GetCaption() != caption) SetText(caption);
}
