// Opening a link target. Until the document dispatcher exists, a file target is never opened in the program
// itself: every file goes to the shell, pictures at once and anything else after the safety question.
#include "app/HyperlinkTargets.h"

#include <windows.h>

#include <cstring>

#include "document/Doc.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/Processes.h"
#include "foundation/files/Urls.h"
#include "framework/msgbox/MessageBox.h"

namespace {

// Picks both the question's text and the optional message it is asked as.
constexpr uint8_t kOpenFileQuestion = 15;
constexpr int kNoButtonIndex = 1;
// The shell's result for a file that was not found.
constexpr intptr_t kShellFileNotFound = 2;

// Called without a null test: SetShellOpen turns null into ShellOpen, so this always points to a
// function.
intptr_t (*gShellOpen)(const std::string&) = ShellOpen;

// Strips spaces only, not tabs. For "  a b " the first other character is at 2 and the last at 4,
// so 4 - 2 + 1 = 3 characters remain: "a b". Text of nothing but spaces gives an empty string.
std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The address on the clipboard as text, for the user to paste into a browser.
void PutTextOnClipboard(const std::string& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // The clipboard needs movable memory, and CF_TEXT needs the closing zero, hence the extra
    // byte.
    if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (void* p = GlobalLock(mem)) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(mem);
            // Once accepted, the memory belongs to the clipboard; it is freed here only when that
            // fails.
            if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
        } else {
            GlobalFree(mem);
        }
    }
    CloseClipboard();
}

bool IsPictureFile(const std::string& path) {
    // The folder is cut off first, so a dot in a folder's name is not taken for the start of an
    // extension.
    const std::string name = ExtractFileName(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = name.substr(dot + 1);
    for (const char* known : kPictureExtensions)
        if (SameTextLoc(ext, known)) return true;
    return false;
}

}  // namespace

void SetShellOpen(intptr_t (*open)(const std::string& target)) {
    gShellOpen = open ? open : ShellOpen;
}

void OpenHyperlinkTarget(const std::string& rawTarget) {
    const std::string target = Trimmed(rawTarget);
    if (target.empty()) return;
    if (IsHyperlinkAddress(target)) {
        // An "@" means mail only when there is no "//", so a web address with an "@" in it still
        // goes to the browser.
        if (target.find('@') == std::string::npos || target.find("//") != std::string::npos) {
            const std::string address = AddHttpPrefix(target);
            const intptr_t result = gShellOpen(address);
            // Results up to 32 are the shell's failures. Code 2 is passed over without a message.
            if (result <= 32 && result != kShellFileNotFound) {
                PutTextOnClipboard(address);
                MsgBoxErrorFmt("Error launching Web browser.\rYou might wish to visit this URL manually:\r\r%s\r\r"
                               "Velmoran has placed this URL onto the clipboard.",
                               address);
            }
        } else {
            // The prefix is 7 characters long; substr simply returns less for a shorter target,
            // which then gets the prefix added.
            const std::string address = SameTextLoc(target.substr(0, 7), "MAILTO:") ? target : "MAILTO:" + target;
            if (gShellOpen(address) <= 32) MsgBoxError("Error launching mail client.");
        }
        return;
    }
    if (!IsPictureFile(target)) {
        // Set before the question is shown, so that No is the default button.
        MessageDlgInfo().DefaultButton = kNoButtonIndex;
        // Any answer other than Yes leaves the file unopened.
        if (MsgBoxOptional(Format(OptionalMessage(kOpenFileQuestion).text, {target}), mkConfirmation,
                           kOpenFileQuestion) != mrYes)
            return;
    }
    if (gShellOpen(target) <= 32)
        MsgBoxErrorFmt("Unable to open \"%s\".\rHyperlink might be associated with an obsolete file.", target);
}

void OpenDocumentHyperlinkTarget(TDoc& doc, const std::wstring& target) {
    std::string text;
    // The first call only measures and the second converts. The length is passed in, so n counts
    // no closing zero. An empty target gives 0 and leaves the text empty, which
    // OpenHyperlinkTarget ignores.
    const int n = WideCharToMultiByte(CP_ACP, 0, target.data(), static_cast<int>(target.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, 0, target.data(), static_cast<int>(target.size()), text.data(), n, nullptr,
                            nullptr);
    }
    TCurrentDirScope keep;
    const std::string folder = ExtractFilePath(doc.FileName);
    // A relative target is looked up from the document's own folder. A document without a folder
    // in its name leaves the current directory as it is.
    if (!folder.empty()) SetCurrentDirectoryW(WideFileName(folder).c_str());
    OpenHyperlinkTarget(text);
}
