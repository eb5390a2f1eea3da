// Save and Save As: choosing the path and format, the guards, the backup and the document's state afterwards.
// The save frame writes beside the file and replaces it only when everything is written, so the paths here
// never create or truncate a target before the frame has the whole document.
#include "formats/save/SaveCommands.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/save/Backups.h"
#include "formats/save/SaveCommandsInternal.h"
#include "formats/save/SaveFolders.h"
#include "formats/save/SaveSelection.h"
#include "formats/save/SaveText.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"

namespace {

constexpr int kShellFolderInternetCache = 32;
constexpr int kEditedElsewhereConfirmation = 3;
constexpr uint32_t kLoadSaveNameFromText = 0x0002;

// A connected proposeName service has the last word: when it returns nothing, the option is not
// consulted.
std::string ProposedName(TDoc& doc) {
    if (Answers<TSaveCommandServices>().proposeName) return Answers<TSaveCommandServices>().proposeName(doc);
    return (Options().loadSave.flags & kLoadSaveNameFromText) ? ProposeNameFromText(doc) : std::string();
}

bool InTemporaryFolder(const std::string& path) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::string cache = GetShellFolder(kShellFolderInternetCache);
    return (temp[0] && PathInFolder(path, NarrowFileName(temp))) || (!cache.empty() && PathInFolder(path, cache));
}

// The document takes its file again (read and write, share read) after a save that let it go or moved it.
void HoldFile(TDoc& doc) {
    if (doc.FileHandle) return;
    void* h = OpenFileSequential(doc.FileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    // A failed open is stored as null, not as the invalid handle, because FileSave and
    // SaveAsInFormat test for null. The save itself still counts; the next FileSave then goes
    // through FileSaveAs without a dialog.
    doc.FileHandle = h == InvalidFileHandle() ? nullptr : h;
}

// A restored safe copy has done its work once the document is saved.
void DropRestoredSafeCopy(TDoc& doc) {
    // The flag makes a second call do nothing: FileSave calls this again after SaveAsInFormat has
    // already done so.
    if (!doc.GetStateFlag(sfHoldsFile)) return;
    // The handle is closed before the delete, since an open one can keep Windows from removing the
    // file.
    if (doc.HeldFileHandle && doc.HeldFileHandle != InvalidFileHandle()) CloseHandle(doc.HeldFileHandle);
    doc.HeldFileHandle = nullptr;
    if (!doc.HeldFileName.empty()) DeleteFileW(WideFileName(doc.HeldFileName).c_str());
    doc.HeldFileName.clear();
    doc.UndoHistory().ForgetMarker(umSafeCopy);
    doc.SetStateFlag(sfHoldsFile, false);
}

void RememberSaving(const std::string& path, const std::string& password) {
    if (Answers<TSaveCommandServices>().rememberSaving) Answers<TSaveCommandServices>().rememberSaving(path, password);
}

}  // namespace

bool CanSaveFormat(int32_t format) {
    return format >= ffRtf && format <= ffPlainText && format != ffOpenDocument && format != ffWrite;
}

std::string FormatExtension(int32_t format) {
    std::string ext = FormatShortName(format);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext;
}

int32_t DefaultSaveFormat() {
    const int32_t format = Options().general.templates.defDocFmt;
    return CanSaveFormat(format) ? format : ffRtf;
}

std::string ChangeExtension(const std::string& path, int32_t format) {
    const std::string name = ExtractFileName(path);
    // The dot is looked for in the file name alone, so one in a folder name does not count. For
    // rich text C:\a.b\note becomes C:\a.b\note.rtf, and letter.final.doc becomes
    // letter.final.rtf.
    const size_t dot = name.rfind('.');
    const std::string base = path.substr(0, path.size() - name.size()) + (dot == std::string::npos ? name : name.substr(0, dot));
    return base + "." + FormatExtension(format);
}

// Save As passes false for includeSelf, since writing over the document's own file is its normal
// work; a clip passes true.
TDoc* OtherOpenDocumentAt(const TDoc& doc, const std::string& path, bool includeSelf) {
    if (!Answers<TSaveCommandServices>().openDocumentAt) return nullptr;
    TDoc* other = Answers<TSaveCommandServices>().openDocumentAt(path);
    return other && (includeSelf || other != &doc) ? other : nullptr;
}

void WarnOpenDocument(const std::string& path) {
    MsgBoxWarning(FillText(
        "You cannot overwrite open documents. A document with same name (\"%s\") is already open from the same "
        "folder. You can either save the present document to a different name, or retain the same name for this "
        "second document by saving it to a different folder.",
        {path}));
}

bool AskPasswordForSave(TDoc& doc) {
    std::string password;
    if (!AskSavePassword(password)) return false;
    // The document gets the protected form and loses its former password here. A caller that may
    // still fail has to keep a copy, as SaveAsInFormat and the clip command do.
    doc.Password = GetEncryptionManager().ProtectString(password);
    return true;
}

bool PromptDocumentProperties(TDoc& doc, bool force) {
    const bool wanted = Answers<TSaveCommandServices>().propertiesBeforeFirstSave &&
                        Answers<TSaveCommandServices>().propertiesBeforeFirstSave();
    // force overrides only the flag: the option must be on and the document's format must come
    // before ffPlainText. Nothing to ask counts as consent.
    if (!wanted || doc.FormatId >= ffPlainText || !(force || doc.GetStateFlag(sfAskProperties))) return true;
    // A document without a title is offered the one its first sentence gives.
    std::wstring proposed;
    if (doc.DocProps.Title.empty()) {
        std::string title;
        doc.GetTitleFromText("", true, title);
        proposed = CodePageToWide(title, DefaultCodePage());
    }
    const bool ok = EditDocumentProperties(doc, proposed.empty() ? nullptr : &proposed);
    // Cleared on Cancel too, so the next unforced call passes without asking.
    doc.SetStateFlag(sfAskProperties, false);
    return ok;
}

// The first branch that fits decides, so their order matters: a changed or read-only original,
// then a document without a lasting place, then a format that loses something, then a missing file
// handle, then the backup. Only a document that passes them all is written in place; the others go
// through the Save As path or stay unsaved.
uint8_t FileSave(TDoc& doc) {
    // The Derodi Zori goes to its own file, always as rich text and without a question.
    if (doc.GetStateFlag(sfDerodiZori) && !doc.FileName.empty()) {
        // This way out skips the formatting question, the backup and the revision count.
        TStateFlagScope own(doc, sfDerodiOwnFile, true);
        TDocSavingOptions options;
        options.Target = 0;
        options.FormatId = ffRtf;
        doc.GetMainTextRange(options.Range);
        return doc.Save(options) == 0 ? scSaved : scNotSaved;
    }
    // A document never saved is left to SaveAsInFormat, which prompts with force; asking here as
    // well could show the dialog twice.
    if (!doc.GetStateFlag(sfNeverSaved) && !PromptDocumentProperties(doc, false)) return scNotSaved;
    uint8_t result = scNotSaved;
    const std::string path = doc.FileName;
    if (doc.GetStateFlag(sfOpenedFromCopy)) {
        // Opened only as a probe: sharing for reading alone makes it fail while another program
        // holds the file for writing.
        HANDLE h = CreateFileW(WideFileName(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const bool shared = GetLastError() == ERROR_SHARING_VIOLATION;
            MsgBoxWarning(FillText(shared ? "File \"%s\" is used by another program." : "Cannot open file \"%s\".",
                                   {path}));
            result = FileSaveAs(doc, path, true);
        } else {
            CloseHandle(h);
            // Yes writes to the same path without a dialog, No opens the Save As dialog, and
            // Cancel keeps the initial scNotSaved.
            const int answer = AskOptionalConfirmation(
                kEditedElsewhereConfirmation,
                FillText("Document \"%s\" has been edited by another application. Saving will discard all changes "
                         "made to that document by the other application. Save document?",
                         {path}),
                mbYes | mbNo | mbCancel);
            if (answer == mrYes)
                result = FileSaveAs(doc, path, false);
            else if (answer == mrNo)
                result = FileSaveAs(doc, path, true);
        }
    } else if (doc.GetStateFlag(sfReadOnly)) {
        MsgBoxInfo(FillText("Document \"%s\" was opened as read-only.", {path}));
        result = FileSaveAs(doc, path, true);
    } else if (doc.GetStateFlag(sfNeverSaved) || doc.GetStateFlag(sfFromSafeCopy) || InTemporaryFolder(path)) {
        std::string proposal = path;
        // Only a file read from a temporary folder is moved, by proposing its name in the
        // documents folder; the other two cases keep their path as the proposal.
        if (!doc.GetStateFlag(sfNeverSaved) && !doc.GetStateFlag(sfFromSafeCopy)) {
            const std::string home = Options().useHomeFolder ? GetDocumentFolder() : GetAppFolder(kAppFolderDocuments);
            std::string folder = home;
            AddTrailingBackslash(folder);
            proposal = folder + ExtractFileName(path);
        }
        result = FileSaveAs(doc, proposal, true);
        if (result == scSaved) doc.SetStateFlag(sfFormattingLossAccepted, false);
    } else if (ConfirmFormattingLoss(doc, nullptr, doc.FormatId)) {
        // The flag keeps the nested call from asking about lost formatting again, and from
        // swapping the format. It is lowered on success and failure alike.
        doc.SetStateFlag(sfSavingInDefaultFormat, true);
        result = SaveAsInFormat(doc, ChangeExtension(path, DefaultSaveFormat()), true, {}, DefaultSaveFormat());
        doc.SetStateFlag(sfSavingInDefaultFormat, false);
        if (result == scSaved) doc.SetStateFlag(sfFormattingLossAccepted, false);
    } else if (!doc.FileHandle || !RewindFileHandle(doc.FileHandle)) {
        // Without a usable handle the file cannot be written in place. FileSaveAs with ask false
        // saves to the same path without a dialog and can take hold of the file again.
        doc.CloseFile();
        result = FileSaveAs(doc, path, false);
    } else if (!CreateBackup(doc, path, path, false)) {
        result = scNotSaved;
    } else {
        TDocSavingOptions options;
        options.Target = 0;
        options.FormatId = doc.FormatId;
        options.TextEncoding = doc.TextEncoding;
        options.LineEnd = doc.LineBreaks;
        doc.GetMainTextRange(options.Range);
        int32_t& counter = doc.DocProps.Auto.RevisionNumber;
        // Raised before the save so that the written file carries the new number: 4 becomes 5, and
        // a failed save puts 4 back.
        const int32_t oldCounter = counter++;
        result = doc.Save(options) == 0 ? scSaved : scNotSaved;
        if (result == scSaved)
            HoldFile(doc);
        else
            counter = oldCounter;
    }
    if (result == scSaved) DropRestoredSafeCopy(doc);
    return result;
}

uint8_t FileSaveAs(TDoc& doc, const std::string& path, bool ask, const std::string& folder) {
    return SaveAsInFormat(doc, path, ask, folder, doc.FormatId);
}

// The document's name and file handle do not change until the dialog, encoding, formatting, backup
// and password steps have passed; each of these can still end with scNotSaved. From there on a
// failure has to be undone step by step.
uint8_t SaveAsInFormat(TDoc& doc, const std::string& path, bool ask, const std::string& folder, int32_t format) {
    if (ask && !PromptDocumentProperties(doc, true)) return scNotSaved;
    std::string target = path;
    if (ask) {
        TSaveDialogRequest request;
        request.Kind = sdkDocument;
        request.Title = "Save Document As";
        if (!doc.GetStateFlag(sfSavingInDefaultFormat) && !CanSaveFormat(format)) {
            format = DefaultSaveFormat();
            target = ChangeExtension(target, format);
        }
        if (ExtractFileName(target).find('.') == std::string::npos) target += ".";
        if (doc.GetStateFlag(sfNeverSaved)) {
            const std::string name = ProposedName(doc);
            if (!name.empty()) target = ExtractFilePath(target) + name + "." + FormatExtension(format);
        }
        // The home folder is the suggestion for a document that has no folder yet; one read from a file is proposed
        // where it lies, as the user found it.
        std::string start = folder;
        if (start.empty() && Options().useHomeFolder && !doc.GetStateFlag(sfFromSafeCopy) &&
            doc.GetStateFlag(sfNeverSaved))
            start = GetDocumentFolder();
        if (!start.empty()) {
            AddTrailingBackslash(start);
            target = start + ExtractFileName(target);
        }
        request.FileName = target;
        request.FormatId = format;
        // Both ways out of the loop are followed by a call with empty strings, so the remembered
        // path does not outlive the dialog.
        RememberSaving(doc.FileName, doc.Password);
        // A refused choice stays in the request, so the dialog opens again with it.
        for (;;) {
            if (!RunSaveDialog(request)) {
                RememberSaving({}, {});
                return scNotSaved;
            }
            const bool own = lstrcmpiA(request.FileName.c_str(), doc.FileName.c_str()) == 0;
            if (OtherOpenDocumentAt(doc, request.FileName, false)) {
                WarnOpenDocument(request.FileName);
            } else if (own && doc.GetStateFlag(sfOpenedFromCopy)) {
                MsgBoxWarning(FillText("File \"%s\" is used by another program.", {request.FileName}));
            } else if (own && doc.GetStateFlag(sfReadOnly)) {
                MsgBoxInfo(FillText("Document \"%s\" was opened as read-only.", {request.FileName}));
            } else {
                break;
            }
        }
        RememberSaving({}, {});
        target = request.FileName;
        format = request.FormatId;
    }
    if (format == ffPlainText && !ChooseTextEncoding(doc, nullptr)) return scNotSaved;
    if (ask && !doc.GetStateFlag(sfSavingInDefaultFormat) && ConfirmFormattingLoss(doc, nullptr, format)) {
        doc.SetStateFlag(sfSavingInDefaultFormat, true);
        const int32_t replacement = DefaultSaveFormat();
        // The nested call runs with the flag raised, so it skips this question and the recursion
        // goes one level deep. Where the default is rich text, notes.txt is offered as notes.rtf.
        const uint8_t result = SaveAsInFormat(doc, ChangeExtension(target, replacement), true, folder, replacement);
        doc.SetStateFlag(sfSavingInDefaultFormat, false);
        if (result == scSaved) doc.SetStateFlag(sfFormattingLossAccepted, false);
        return result;
    }
    // The backup is made while the old target is still intact; if it fails, the document's name
    // and handle are as they were.
    if (!FilesQuiet() && FileExists(target) && !CreateBackup(doc, target, target, false)) return scNotSaved;
    const std::string oldPassword = doc.Password;
    const bool keepsPassword = doc.GetStateFlag(sfNeverSaved) && doc.FormatId == ffEncrypted && !doc.Password.empty();
    if (format == ffEncrypted && ask && !keepsPassword && !AskPasswordForSave(doc)) return scNotSaved;

    const std::string oldPath = doc.FileName;
    const bool samePath = lstrcmpiA(oldPath.c_str(), target.c_str()) == 0;
    // The save frame lets the held file go and takes the target's in its place; another path's old file is
    // let go here and taken back only when the save fails.
    const bool heldOld = doc.FileHandle != nullptr;
    if (!samePath) doc.CloseFile();
    doc.FileName = target;
    TDocSavingOptions options;
    options.Target = 0;
    options.FormatId = format;
    options.TextEncoding = doc.TextEncoding;
    options.LineEnd = doc.LineBreaks;
    doc.GetMainTextRange(options.Range);
    int32_t& counter = doc.DocProps.Auto.RevisionNumber;
    const int32_t oldCounter = counter;
    // A Save As with a dialog starts the count again at 1; a silent one goes on from the old
    // number.
    counter = ask ? 1 : counter + 1;
    const bool ok = doc.Save(options) == 0;
    RememberSaving({}, {});
    if (!ok) {
        counter = oldCounter;
        // The name must be back before HoldFile, which opens whatever doc.FileName says. The file
        // is taken again only if it was held before.
        doc.FileName = oldPath;
        doc.Password = oldPassword;
        if (heldOld && !doc.FileHandle) HoldFile(doc);
        return scNotSaved;
    }
    doc.SetStateFlag(sfOpenedFromCopy, false);
    doc.SetStateFlag(sfReadOnly, false);
    doc.CreatedAt = Now();
    // An open handle would keep a removable drive from being ejected, so the file is released
    // there, as it is in quiet mode. The next FileSave then finds no handle and goes through
    // FileSaveAs.
    if (FilesQuiet() || IsRemovableDrive(target))
        doc.CloseFile();
    else
        HoldFile(doc);
    DropRestoredSafeCopy(doc);
    Tell(&TDocWatcher::InterfaceStale, false);
    return scSaved;
}

// The document takes the copy's path as its name for one save; name and handle are put back
// whether Save succeeds or not.
uint8_t SaveToFile(TDoc& doc, const std::string& path, uint8_t bits) {
    TStateFlagScope copying(doc, sfSavingToFile, true);
    const std::string oldPath = doc.FileName;
    void* held = doc.FileHandle;
    // The copy must not take the document's file from it: the frame lets a held file go and reopens the target.
    doc.FileHandle = nullptr;
    doc.FileName = path;
    TDocSavingOptions options;
    options.Target = 0;
    options.Flags = dsCopy;
    options.FormatId = doc.FormatId;
    options.TextEncoding = doc.TextEncoding;
    options.LineEnd = doc.LineBreaks;
    options.Name = oldPath;
    if (bits & 1) {
        options.Flags |= dsHtml;
        options.FormatId = ffPlainText;
    }
    doc.GetMainTextRange(options.Range);
    const uint8_t result = doc.Save(options);
    // This closes the file the copy may have left open. It has to come before the held handle
    // returns, or the document's own file would be closed.
    doc.CloseFile();
    doc.FileName = oldPath;
    doc.FileHandle = held;
    return result == 0 ? scSaved : scCannotCreate;
}
