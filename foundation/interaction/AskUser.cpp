// Message boxes: through the installed answer (the framework's own box), else the system's box.
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/AskUserExact.h"

#include <windows.h>

#include "foundation/numbers/Format.h"
#include "foundation/program/ProductName.h"
#include "foundation/strings/CodePages.h"

namespace {

// Asks the user through the installed answer when there is one, else through a Windows message
// box. The short forms all end in MsgBox with a fixed kind and an OK button. MsgBoxW hands text
// that fits the code page to MsgBox too; for other text it sets gExactText for the length of the
// call, so that an installed answer receiving the narrow spelling can fetch the exact one through
// ExactMsgText.
struct TKindInfo {
    const char* caption;
    UINT icon;
};
// Indexed by TMsgKind, so the order must follow that enum.
const TKindInfo kKinds[] = {{"Warning", MB_ICONEXCLAMATION},
                            {"Error", MB_ICONHAND},
                            {"Information", MB_ICONASTERISK},
                            {"Confirm", MB_ICONQUESTION},
                            {kProductName, 0}};

// The closest system button set; sets it cannot show fall back to OK.
UINT SystemButtons(uint16_t b) {
    // The larger set is tested first, because Yes, No and Cancel together would also pass the Yes
    // and No test.
    if ((b & (mbYes | mbNo | mbCancel)) == (mbYes | mbNo | mbCancel)) return MB_YESNOCANCEL;
    if ((b & (mbYes | mbNo)) == (mbYes | mbNo)) return MB_YESNO;
    if ((b & (mbAbort | mbRetry | mbIgnore)) == (mbAbort | mbRetry | mbIgnore)) return MB_ABORTRETRYIGNORE;
    if ((b & (mbRetry | mbCancel)) == (mbRetry | mbCancel)) return MB_RETRYCANCEL;
    if ((b & (mbOK | mbCancel)) == (mbOK | mbCancel)) return MB_OKCANCEL;
    return MB_OK;
}

// The exact text of the box MsgBoxW is asking, beside its narrow spelling.
const std::wstring* gExactText = nullptr;

}  // namespace

int MsgBox(const std::string& text, TMsgKind kind, uint16_t buttons) {
    if (Answers<TAskUserServices>().msgBox) return Answers<TAskUserServices>().msgBox(text, kind, buttons);
    // A kind beyond the table is shown as a warning instead of reading past its end.
    const TKindInfo& k = kKinds[kind <= mkPlain ? kind : mkWarning];
    // The system's results 1 (OK) to 7 (No) equal the TModalResult values, so no translation is
    // needed.
    return MessageBoxA(GetActiveWindow(), text.c_str(), k.caption, SystemButtons(buttons) | k.icon | MB_TASKMODAL);
}

void MsgBoxInfo(const std::string& text) {
    MsgBox(text, mkInformation, mbOK);
}

void MsgBoxWarning(const std::string& text) {
    MsgBox(text, mkWarning, mbOK);
}

void MsgBoxError(const std::string& text) {
    MsgBox(text, mkError, mbOK);
}

void MsgBoxInfoFmt(const char* fmt, const std::string& text) {
    MsgBox(Format(fmt, {text}), mkInformation, mbOK);
}

void MsgBoxErrorFmt(const char* fmt, const std::string& text) {
    MsgBox(Format(fmt, {text}), mkError, mbOK);
}

int MsgBoxW(const std::wstring& text, TMsgKind kind, uint16_t buttons) {
    std::string narrow;
    if (WideToCodePageExact(text, kNoCodePage, narrow)) return MsgBox(narrow, kind, buttons);
    // Puts the previous pointer back on every return, so a box asked while another is open does
    // not lose the outer text.
    struct TRestore {
        const std::wstring* outer;
        ~TRestore() { gExactText = outer; }
    } restore{gExactText};
    // Points at the caller's string without copying it, so it is valid only during this call.
    gExactText = &text;
    if (Answers<TAskUserServices>().msgBox) return MsgBox(WideToCodePage(text, kNoCodePage), kind, buttons);
    const TKindInfo& k = kKinds[kind <= mkPlain ? kind : mkWarning];
    const std::wstring caption = Utf8ToWide(k.caption);
    return MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(),
                       SystemButtons(buttons) | k.icon | MB_TASKMODAL);
}

const std::wstring* ExactMsgText() {
    return gExactText;
}
