// The message box's entry points: the general box with its sound, its fallbacks to the system's box,
// optional messages with their remembered answers, and boxes queued for the idle step.
#include <windows.h>

#include <deque>
#include <memory>
#include <string>

#include "foundation/program/ProductName.h"
#include "foundation/interaction/AskUserExact.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "framework/FrameworkSettings.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/msgbox/MessageDlgForm.h"

uint8_t WideMsgButtons = 0;
bool SuppressMsgBoxes = false;

namespace {

std::string gCaptions[kMsgButtonCount] = {"&Yes",    "&No",   "OK",        "Cancel",     "&Abort", "&Retry",
                                          "&Ignore", "&All",  "N&o to All", "Yes to &All", "&Help"};
const int kResults[kMsgButtonCount] = {mrYes, mrNo, mrOK, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll,
                                       mrYesToAll, mrNone};

struct TQueuedBox {
    std::string text;
    TMsgKind kind;
    uint16_t buttons;
    uint8_t id;
};
std::deque<TQueuedBox> gQueue;
bool gQueuedBoxUp = false;

// An empty set shows OK, so the set is never without a way out.
uint16_t EffectiveButtons(uint16_t buttons) {
    buttons &= 0x7FF;
    return buttons ? buttons : static_cast<uint16_t>(mbOK);
}

// Doubles every "&" so that the label shows it; a lone "-" would draw a separator line, so it gets a space.
template <class S>
S ShownText(const S& text) {
    using C = typename S::value_type;
    if (text.size() == 1 && text[0] == C('-')) return S{C('-'), C(' ')};
    S out;
    out.reserve(text.size());
    for (C c : text) {
        out += c;
        if (c == C('&')) out += c;
    }
    return out;
}

// The exact text a wide question carries beside this narrow one, when it is this box's.
std::wstring ExactTextOf(const std::string& text) {
    const std::wstring* exact = ExactMsgText();
    return exact && WideToCodePage(*exact, kNoCodePage) == text ? ShownText(*exact) : std::wstring();
}

// The system's box, owned by the application window, with OK alone.
void SystemBox(const std::string& text) {
    if (TApp* app = Application()) {
        app->MessageBox(text, app->Title(), MB_OK);
    } else {
        MessageBoxA(nullptr, text.c_str(), kProductName, MB_OK | MB_TASKMODAL);
    }
}

}  // namespace

TMessageDlgInfo& MessageDlgInfo() {
    static TMessageDlgInfo info;
    return info;
}

std::wstring& MessageDlgExactText() {
    static std::wstring text;
    return text;
}

std::string& MsgDlgButtonCaption(int index) {
    return gCaptions[index >= 0 && index < kMsgButtonCount ? index : kMsgButtonCount - 1];
}

int MsgDlgButtonResult(int index) {
    return index >= 0 && index < kMsgButtonCount ? kResults[index] : mrNone;
}

void InstallMessageBox() {
    TAskUserServices ask = Answers<TAskUserServices>();
    ask.msgBox = ShowMessageBox;
    Install<TAskUserServices>(ask);
}

void RemoveMessageBox() {
    TAskUserServices ask = Answers<TAskUserServices>();
    if (ask.msgBox == ShowMessageBox) ask.msgBox = nullptr;
    Install<TAskUserServices>(ask);
}

// An answer is remembered only when it names a button of the set; any other stored value asks again.
int StoredOptionalAnswer(int id, uint16_t buttons) {
    if (id < 0 || id >= kOptionalMessageCount) return -1;
    const uint8_t state = FrameworkSettings().optMsgs[id];
    if (!(state & 0x80)) return -1;
    const int index = state & 0x7F;
    if (index >= kMsgButtonCount || !((EffectiveButtons(buttons) >> index) & 1)) return -1;
    return MsgDlgButtonResult(index);
}

int ShowMessageBox(const std::string& text, TMsgKind kind, uint16_t buttons) {
    struct TResetEscape {
        ~TResetEscape() { MessageDlgInfo().EscapeResult = 0; }
    } resetEscape;
    if (SuppressMsgBoxes) return mrCancel;
    TMessageDlgInfo& info = MessageDlgInfo();
    if (Answers<TMessageBoxServices>().boxShowing) Answers<TMessageBoxServices>().boxShowing(true);
    const bool show = info.OptionalMsgId == kMsgUnset || StoredOptionalAnswer(info.OptionalMsgId, buttons) < 0;
    TApp* app = Application();
    if (show && app && !ProgramEnding()) app->BringToFront();
    const bool appVisible = app && app->Handle() && IsWindowVisible(app->Handle());
    if (show && kind < mkPlain) PlayEventSound(1000 + kind);  // the event sound of the kind
    int answer = mrCancel;
    if (ProgramEnding()) {
        SystemBox(text);
    } else {
        info.Text = ShownText(text);
        MessageDlgExactText() = ExactTextOf(text);
        info.Kind = kind;
        info.Buttons = buttons;
        try {
            answer = ExecuteMessageDlg();
        } catch (...) {
            SystemBox(text);
            answer = mrCancel;
        }
        MessageDlgExactText().clear();
    }
    if (app && app->Handle() && !appVisible && IsWindowVisible(app->Handle())) ShowWindow(app->Handle(), SW_HIDE);
    if (Answers<TMessageBoxServices>().boxShowing) Answers<TMessageBoxServices>().boxShowing(false);
    if (Answers<TMessageBoxServices>().afterBox) Answers<TMessageBoxServices>().afterBox();
    return answer;
}

// Closed without a Cancel button: No when the set has it, else OK, else Abort, so the answer is always
// one of the buttons shown; or, when the caller asked for it, its escape answer (for Escape too).
int ExecuteMessageDlg() {
    TMessageDlgInfo& info = MessageDlgInfo();
    if (info.OptionalMsgId != kMsgUnset) {
        const int stored = StoredOptionalAnswer(info.OptionalMsgId, info.Buttons);
        if (stored >= 0) return stored;
    }
    std::unique_ptr<TMessageDlgForm> form(new TMessageDlgForm(nullptr));
    if (const auto made = Answers<TMessageBoxTestHooks>().formMade) made(*form);
    const int escapeResult = info.EscapeResult;
    int result = form->ShowModal();
    const uint16_t set = form->Buttons();
    if (!(set & mbCancel) && (result == mrCancel || form->Escaped())) {
        if (escapeResult != 0) return escapeResult;
        if (result == mrCancel) result = (set & mbNo) ? mrNo : (set & mbOK) ? mrOK : mrAbort;
    }
    return result;
}

int MsgBoxOptional(const std::string& text, TMsgKind kind, uint8_t id) {
    TMessageDlgInfo& info = MessageDlgInfo();
    info.OptionalMsgId = id;
    struct TReset {
        ~TReset() { MessageDlgInfo().OptionalMsgId = kMsgUnset; }
    } reset;
    return MsgBox(text, kind, OptionalMessage(id).buttons);
}

void MsgBoxQueued(const std::string& text, TMsgKind kind, uint16_t buttons, uint8_t id) {
    if (SuppressMsgBoxes) return;
    gQueue.push_back({text, kind, buttons, id});
}

int QueuedMsgBoxCount() {
    return static_cast<int>(gQueue.size());
}

// The record stays first in the queue while its box is up, so a nested idle step shows nothing.
void ShowQueuedMsgBox() {
    if (SuppressMsgBoxes) {
        gQueue.clear();
        return;
    }
    if (gQueuedBoxUp || gQueue.empty()) return;
    gQueuedBoxUp = true;
    struct TReset {
        ~TReset() {
            gQueuedBoxUp = false;
            if (!gQueue.empty()) gQueue.pop_front();
        }
    } reset;
    const TQueuedBox box = gQueue.front();
    if (box.id != kMsgUnset) {
        MsgBoxOptional(box.text, box.kind, box.id);
    } else {
        MsgBox(box.text, box.kind, box.buttons);
    }
}
