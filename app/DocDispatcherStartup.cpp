// The documents of the start: default files, safe copies left by a crash, the documents of the last run, the
// files the command line names, and a first blank document.
#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "app/SafeCopies.h"
#include "app/StartupTiming.h"
#include "commands/procedures/FileProcedures.h"
#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/CommandLine.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/program/Resources.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/files/ShellLinks.h"
#include "framework/FrameworkSettings.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/clipboard/DerodiZori.h"

namespace {

constexpr uint8_t kOptionalSafeCopies = 4;
constexpr char kDeleteSafeCopiesForGood[] =
    "The Safe Copies will be deleted now, and Safe Copies found at later starts will be deleted without asking. "
    "Continue?";
constexpr uint32_t kViewDerodiZoriShown = 0x0010;

bool LowerCaseExtIs(const std::string& path, const char* ext) {
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && _stricmp(path.c_str() + dot + 1, ext) == 0;
}

void WriteMissing(const std::string& path, const char* resource) {
    if (!FileExists(path)) SaveResourceToFile(resource, "DOCTEMPLATE", path);
}

// The start-up question about safe copies: Yes restores, No deletes them, anything else (Escape, the close box)
// keeps them for the next start. "Do not ask again" with No would delete every later crash's work unseen: that
// is asked once more, and a refusal forgets the remembered answer and keeps the copies.
int AskAboutSafeCopies(const std::string& text) {
    const uint16_t buttons = OptionalMessage(kOptionalSafeCopies).buttons;
    const bool remembered = StoredOptionalAnswer(kOptionalSafeCopies, buttons) >= 0;
    struct TEscapeKeeps {
        TEscapeKeeps() { MessageDlgInfo().EscapeResult = mrCancel; }
        ~TEscapeKeeps() { MessageDlgInfo().EscapeResult = 0; }
    };
    int answer;
    {
        TEscapeKeeps escapeKeeps;
        answer = MsgBoxOptional(text, mkConfirmation, kOptionalSafeCopies);
    }
    if (answer != mrNo || remembered || StoredOptionalAnswer(kOptionalSafeCopies, buttons) != mrNo) return answer;
    if (MsgBox(kDeleteSafeCopiesForGood, mkConfirmation, mbYes | mbNo) == mrYes) return mrNo;
    FrameworkSettings().optMsgs[kOptionalSafeCopies] = 0;
    return mrCancel;
}

}  // namespace

// A save killed half way leaves its working file beside the document, holding part of its text: gone at the next
// start, before the safe copies are looked for.
bool TDocDispatcher::FindSafeCopies() {
    RemoveAbandonedWorkingFiles();
    SafeCopies = CollectSafeCopies();
    return !SafeCopies.empty();
}

void TDocDispatcher::LoadStartupDocuments() {
    Flags |= dfLoadingStartup;
    struct TClear {
        uint16_t& flags;
        ~TClear() { flags &= static_cast<uint16_t>(~dfLoadingStartup); }
    } clear{Flags};
    const TDispatcherServices& s = Answers<TDispatcherServices>();

    WriteMissingStandardTemplates();
    if (!HasCmdLineSwitch(swDontSaveSettings)) {
        const std::string folder = GetTemplatesFolder();
        if (FolderExists(folder)) WriteMissing(folder + kDerodiZoriFileName, "NORMAL");
    }
    NoteStartupPhase("start-up documents: templates");

    if (!SafeCopies.empty()) {
        RequestDispatcherUIUpdate();
        const std::string text =
            Format(OptionalMessage(kOptionalSafeCopies).text, {static_cast<int>(SafeCopies.size())});
        const int answer = AskAboutSafeCopies(text);
        if (answer == mrYes) {
            for (const std::string& copy : SafeCopies) OpenDocument(copy, kFormatDetect, odRestoreSafeCopy);
        } else if (answer == mrNo) {
            for (const std::string& copy : SafeCopies) DeleteFileW(WideFileName(copy).c_str());
        }
        SafeCopies.clear();
    }

    const bool printing = InstanceMode() == imPrintFiles;
    if (!printing) {
        Flags |= dfReopening;
        std::string rest = DocsToReload;
        DocsToReload.clear();
        while (!rest.empty()) {
            const size_t semicolon = rest.find(';');
            const std::string part = rest.substr(0, semicolon);
            rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
            if (!part.empty()) OpenFile(FullFileName(ExpandAbbreviatedPath(part)));
        }
        Flags &= static_cast<uint16_t>(~dfReopening);
        if (!DocToActivate.empty()) {
            if (TDoc* doc = FindOpenDoc(FullFileName(ExpandAbbreviatedPath(DocToActivate)), true)) {
                SetActiveDoc(doc);
                if (s.activateDoc) s.activateDoc(*doc);
            } else {
                DocToActivate.clear();
            }
        }
        if (s.clearStatusMessage) s.clearStatusMessage();
    }

    // Every named file is tried: one that cannot be opened has its own message and does not keep the others out.
    if (InstanceMode() == imOpenFiles || printing) {
        for (const std::string& named : CmdLineFiles()) {
            std::string path = named;
            if (LowerCaseExtIs(path, "lnk")) {
                const std::string target = ResolveShellLink(path);
                if (!target.empty()) path = target;
            }
            path = FullFileName(path);
            if (OpenFile(path)) DocToActivate = path;
        }
        if (printing) {
            for (int32_t i = 0; i < DocCount(); ++i) {
                SetActiveDoc(Doc(i));
                if (s.activateDoc) s.activateDoc(*Doc(i));
                if (s.executeCommand) s.executeCommand(kCmdPrintDocument);
            }
            PostQuitMessage(0);
        }
    }

    NoteStartupPhase("start-up documents: reopened and named");
    if (!Options().internal.initDir.empty()) SetCurrentDirectoryW(WideFileName(Options().internal.initDir).c_str());
    if (const auto captions = Answers<TFileCommandServices>().updateDocCaptions) captions();

    if (DocCount() == 0 && !printing && (Options().general.flags & kNewDocAtStartup) &&
        !HasCmdLineSwitch(swDontCreateNewDoc))
        NewBlankDocument();

    if ((Options().viewFlags & kViewDerodiZoriShown) && s.showDerodiZori) s.showDerodiZori();
}
