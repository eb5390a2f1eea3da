// The single-instance hand-over, both ends.
#include "app/InstanceHandOver.h"

#include "app/DocDispatcher.h"

#include <windows.h>

#include "app/RunningInstance.h"
#include "foundation/CommandIds.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/CommandLine.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"

namespace {

// The receiver may only bring its windows to the front while the foreground lock is lifted; the saved
// time-out comes back on every way out.
class TForegroundLockLifted {
public:
    TForegroundLockLifted() {
        // The time-out is read into timeout_ first, and saved_ records whether that worked. If the
        // read fails, the lock is left as it was and the destructor has nothing to put back.
        saved_ = SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout_, 0) != 0;
        // For this setting the pointer argument holds the value itself, not an address: nullptr
        // means a time-out of 0, and the destructor passes the saved number the same way.
        if (saved_) SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
    }
    ~TForegroundLockLifted() {
        if (saved_)
            SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(uintptr_t{timeout_}), 0);
    }
    TForegroundLockLifted(const TForegroundLockLifted&) = delete;
    TForegroundLockLifted& operator=(const TForegroundLockLifted&) = delete;

private:
    DWORD timeout_ = 0;
    bool saved_ = false;
};

// A document project opens an instance of its own.
bool IsDocumentProject(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A separator after the last dot means the dot belongs to a folder. In "C:\a.b\file" the dot
    // is at 4 and a backslash follows at 6, so the path has no extension.
    if (dot == std::string::npos || path.find_first_of("\\/", dot) != std::string::npos) return false;
    std::string ext = path.substr(dot);
    // Only the ASCII letters are folded, without the locale, so ".VDPR" and ".vdpr" compare equal.
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".vdpr";
}

// One project among the files keeps the whole batch with this start; the list is not split.
bool AnyDocumentProject(const std::vector<std::string>& files) {
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        if (IsDocumentProject(*it)) return true;
    return false;
}

bool Ask(bool (*entry)()) {
    return entry && entry();
}

}  // namespace

// False covers two outcomes: nothing was sent and the file list is unchanged, or part was sent and
// the list holds only the rest. Either way the caller can go on with CmdLineFiles.
bool HandOverToRunningInstance() {
    const std::vector<std::string>& files = CmdLineFiles();
    int mode = 0, request = 0;
    switch (InstanceMode()) {
        case imOpenFiles:
            if (AnyDocumentProject(files)) return false;
            mode = kFindInstanceToOpen;
            request = irOpenFile;
            break;
        case imPrintFiles:
            // Printing to a given printer or without the dialog stays with this start.
            if (HasCmdLineSwitch(swPrintTo) || HasCmdLineSwitch(swNoPrintDialog)) return false;
            if (AnyDocumentProject(files)) return false;
            mode = kFindInstanceToPrint;
            request = irPrintFile;
            break;
        default:
            return false;
    }
    void* target = FindRunningInstance(mode);
    if (!target) return false;
    intptr_t wasMinimised = 0, answer = 0;
    // Asked before irRestore, which would change the answer; the print case needs it at the end.
    // If either request fails, no file has been sent yet, so this start still has them all.
    if (!SendInstanceRequest(target, irIsMinimised, 0, wasMinimised)) return false;
    if (!SendInstanceRequest(target, irRestore, 0, answer)) return false;
    std::vector<std::string> left;
    {
        TForegroundLockLifted lifted;
        bool answering = true;
        for (const std::string& file : files) {
            // A path the protocol cannot carry, and everything after the instance stopped answering, stays here.
            if (answering) {
                // A result other than sent or noAnswer holds back this file alone. With files a, b
                // and c, an unsendable b leaves {b} and c is still tried; no answer at b leaves
                // {b, c}.
                const TFileSendResult sent = SendFileToInstance(target, request, file, answer);
                if (sent == TFileSendResult::sent) continue;
                if (sent == TFileSendResult::noAnswer) answering = false;
            }
            left.push_back(file);
        }
        // After printing, an instance that was minimised goes back to that state; after opening it
        // stays restored. Only the low byte of the earlier answer counts.
        if (request == irPrintFile && (wasMinimised & 0xFF) == 1 && answering)
            SendInstanceRequest(target, irMinimise, 0, answer);
    }
    if (left.empty()) return true;
    // The loop reads the command line's list by reference, so the remainder is gathered in a
    // separate vector and stored only once the loop is over.
    KeepCmdLineFiles(left);
    return false;
}

// The entries are plain function pointers, so the lambdas capture nothing and look up
// Application() at each call. A main form made or freed later is therefore seen correctly.
TInstanceReceiver ApplicationInstanceReceiver() {
    TInstanceReceiver r;
    r.terminating = ProgramEnding;
    r.instanceMode = InstanceMode;
    // No main form yet, or one a modal dialog disabled: no documents now.
    r.mainWindowEnabled = [] {
        const TForm* form = Application() ? Application()->MainForm() : nullptr;
        return form && form->Handle() && IsWindowEnabled(form->Handle());
    };
    r.applicationIconic = [] { return Application() && Application()->Handle() && IsIconic(Application()->Handle()); };
    r.restoreApplication = [] {
        if (!Application()) return;
        Application()->Restore();
        Application()->BringToFront();
    };
    r.bringToFront = [] {
        if (Application()) Application()->BringToFront();
    };
    r.minimiseApplication = [] {
        if (Application()) Application()->Minimize();
    };
    r.startedWithoutSettings = [] {
        return HasCmdLineSwitch(swDontLoadSettings) && HasCmdLineSwitch(swDontSaveSettings);
    };
    return r;
}

intptr_t HandleSingleInstanceRequest(const TInstanceReceiver& r, uintptr_t wParam, intptr_t lParam) {
    if (Ask(r.terminating) || Ask(r.inExceptionHandler)) return 0;
    if (r.instanceMode && r.instanceMode() >= imPrintFiles) return 0;
    // Only the low byte selects the request; higher bits of wParam are ignored here and in the
    // print test below.
    switch (wParam & 0xFF) {
        case irRestore:
            if (r.restoreApplication) r.restoreApplication();
            return 0;
        case irCanTakeDocuments: {
            if (!Ask(r.mainWindowEnabled)) return 0;
            const int count = r.documentCount ? r.documentCount() : 0;
            if (count >= kMaxOpenDocuments) return 0;
            // With no documents open the answer is 1 without asking about the active one. A
            // missing documentCount counts as 0 and ends the same way.
            return count == 0 || !Ask(r.activeDocumentBusy) ? 1 : 0;
        }
        case irOpenFile:
        case irPrintFile: {
            // A missing or unreadable atom names nothing to act on.
            char name[1024] = {};
            // An atom has 16 bits. Without the upper limit the cast would turn 0x1C001 into
            // 0xC001, which is a different atom.
            if (lParam <= 0 || lParam > 0xFFFF) return 0;
            if (GlobalGetAtomNameA(static_cast<ATOM>(lParam), name, sizeof name) == 0) return 0;
            const bool opened = r.openFile && r.openFile(name);
            // Runs after a failed open too; only the answer and the print step depend on opened.
            if (r.bringToFront) r.bringToFront();
            if (opened && (wParam & 0xFF) == irPrintFile && r.executeCommand) {
                // executeCommand takes no document, so the order matters: the file just opened has
                // to be printed before the close command runs.
                r.executeCommand(kCmdPrintDocument);
                r.executeCommand(kCmdCloseActiveDocument);
            }
            return opened ? 1 : 0;
        }
        case irIsMinimised:
            return Ask(r.applicationIconic) ? 1 : 0;
        case irMinimise:
            if (!Ask(r.applicationIconic) && r.minimiseApplication) r.minimiseApplication();
            return 0;
        case irStartedWithoutSettings:
            return Ask(r.startedWithoutSettings) ? 1 : 0;
        default:
            return 0;
    }
}
