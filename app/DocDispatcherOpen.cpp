// Opening and creating documents through the dispatcher: anything by path, document files, new documents from
// templates, and the first blank document.
#include <windows.h>

#include <algorithm>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "app/SoundManager.h"
#include "editing/commands/PictureShapes.h"
#include "app/SafeCopies.h"
#include "app/StartupTiming.h"
#include "commands/procedures/FileProcedures.h"
#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"
#include "foundation/runtime/Memory.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/settings/Options.h"
#include "foundation/program/Resources.h"
#include "framework/msgbox/MessageBox.h"

namespace {

// Opens files and makes new documents, and hands each finished one to Adopt. OpenFile sorts a path
// into project, picture or document; documents go on to OpenDocument, which deals with a copy
// already open before ReadDocument loads the text. NewDocument copies a template's text into a
// fresh document instead of opening the template itself. Both keep the unfinished document in a
// guard until Adopt takes it, so a failed read frees it. DocsMade rises only after success, and
// OpenDocument reads it to decide whether the blank document of the start may go.
constexpr uint8_t kOptionalAlreadyOpen = 1;
constexpr uint32_t kAlwaysShowTemplates = 0x02;
const char kCannotOpenFile[] = "Cannot open file \"%s\".";

// The dot counts only after the last slash of either kind: "C:\Docs\Letter.RTF" gives "rtf", while
// "C:\v1.2\readme" gives nothing because its dot belongs to the folder. The unsigned char keeps
// bytes above 127 from reaching tolower as negative numbers.
std::string LowerExt(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return ext;
}

// Documents of the word-processing formats open in the "ViewMode" view; plain text and anything else in
// "ViewModeTXT".
uint8_t ViewModeForPath(const std::string& path) {
    // Whole extensions are compared, already in lower case, so "docm" does not pass as "doc". A
    // path without an extension gets the plain text view.
    static const char* const kRich[] = {"rtf", "doc", "docx", "odt", "cod", "wri"};
    const std::string ext = LowerExt(path);
    for (const char* rich : kRich)
        if (ext == rich) return Options().defaultViewMode;
    return Options().general.viewModeTxt;
}

// Frees a document the dispatcher made but did not adopt, whatever happens.
struct TDocGuard {
    TDoc* doc;
    ~TDocGuard() { delete doc; }
    // Leaves null behind, and deleting null does nothing, so the released document outlives the
    // guard.
    TDoc* Release() {
        TDoc* d = doc;
        doc = nullptr;
        return d;
    }
};

}  // namespace

bool ReadTemplateResource(TDoc& doc, const std::string& path, bool plain);

// A missing file with an ordinary name still goes to Open, which then decides the result. Only a
// missing Normal.rtf or Plain.rtf of the templates folder is filled from the program's resources.
bool TDocDispatcher::ReadDocument(TDoc& doc, const std::string& path, int32_t formatId) {
    Flags |= dfReadingFile;
    // The destructor clears the flag on every way out, an exception from Open included.
    struct TClear {
        uint16_t& flags;
        ~TClear() { flags &= static_cast<uint16_t>(~dfReadingFile); }
    } clear{Flags};
    if (FileExists(path) || !IsStandardTemplate(path)) {
        TDocOpeningOptions options;
        options.Source = 0;
        options.FormatId = formatId;
        options.FileName = path;
        return doc.Open(options);
    }
    const bool plain = CompareTextLoc(ExtractFileName(path), "Plain.rtf") == 0;
    return ReadTemplateResource(doc, path, plain);
}

bool TDocDispatcher::OpenFile(const std::string& path) {
    // Project files are let past the limit of open documents; pictures and documents are not.
    if (!IsDocProjectFile(path) && !CanOpenMoreDocuments()) return false;
    std::string fixed = path;
    FixRemovableDrivePath(fixed);
    const TDispatcherServices& s = Answers<TDispatcherServices>();
    if (GetPictureFileKind(fixed) != 255 || IsDocProjectFile(fixed)) {
        const auto open = IsDocProjectFile(fixed) ? s.openProject : s.openPicture;
        if (open) return open(fixed);
        MsgBoxErrorFmt(kCannotOpenFile, fixed);
        return false;
    }
    // While the last run's documents are reopened, odNoRecent keeps them from being added to the
    // recent files again.
    return OpenDocument(fixed, kFormatDetect, (Flags & dfReopening) ? odOrdinary | odNoRecent : odOrdinary);
}

bool TDocDispatcher::OpenDocument(const std::string& path, int32_t formatId, uint8_t openFlags) {
    const std::string full = FullFileName(path);
    const TDispatcherServices& s = Answers<TDispatcherServices>();
    if (!full.empty()) {
        if (TDoc* open = FindOpenDoc(full, true)) {
            SetActiveDoc(open);
            if (s.activateDoc) s.activateDoc(*open);
            // The open copy stays without a question during start-up, or when it has nothing to
            // lose: unmodified, saved before and not restored from a safe copy. Otherwise only Yes
            // replaces it with the file on disk; closing the question keeps it.
            bool keep = (Flags & dfLoadingStartup) ||
                        (!open->Modified && !open->GetStateFlag(sfNeverSaved) && !open->GetStateFlag(sfFromSafeCopy));
            if (!keep) {
                const std::string text = Format(OptionalMessage(kOptionalAlreadyOpen).text, {full, full});
                keep = MsgBoxOptional(text, mkConfirmation, kOptionalAlreadyOpen) != mrYes;
            }
            if (keep) {
                if (!(openFlags & odNoRecent)) AddToRecent(full);
                if (const auto captions = Answers<TFileCommandServices>().updateDocCaptions) captions();
                return false;
            }
            try {
                RemoveDoc(open, true);
            } catch (const std::exception&) {
            }
        }
        // Checked after the replaced copy is removed, so reopening a file at the limit can use the
        // place it gave up. Calls without odOrdinary skip the limit.
        if ((openFlags & odOrdinary) && !CanOpenMoreDocuments()) return false;
    }
    if (full.empty()) return false;  // the Derodi Zori comes with the clipboard manager
    const bool wasActive = ActiveDoc() != nullptr;
    TDocGuard guard{new TDoc(false)};
    TDoc& doc = *guard.doc;
    doc.ViewMode = ViewModeForPath(full);
    // Set before reading, and tested above when the same path is opened again: a restored text is
    // not dropped without asking, even if unmodified.
    if (openFlags & odRestoreSafeCopy) doc.SetStateFlag(sfFromSafeCopy, true);
    if (!ReadDocument(doc, full, formatId)) return false;
    RestoreWritingData(doc);
    if ((openFlags & odOrdinary) && !(openFlags & odNoRecent)) AddToRecent(full);
    // The blank document the start made goes once a file opens, as long as nobody typed into it.
    TDoc* blank = nullptr;
    // Decided before Adopt and before DocsMade is raised: a count of 1 means that the blank
    // document is the only one made so far. An empty undo history shows that it is untouched.
    if (DocsMade == 1 && (Options().general.flags & kNewDocAtStartup) && !docs_.empty() &&
        docs_.front()->GetStateFlag(sfNeverSaved) && docs_.front()->UndoHistory().Count() == 0)
        blank = docs_.front();
    Adopt(guard.Release(), wasActive);
    if (blank) {
        try {
            RemoveDoc(blank, true);
        } catch (const std::exception&) {
        }
    }
    ++DocsMade;
    if (!(Flags & dfReopening) && s.clearStatusMessage) s.clearStatusMessage();
    return true;
}

// Kind 0 takes the default template of the wanted format; other kinds take the named template. The
// text travels as RTF through memory, so the template document stays unchanged, even when it is
// one the user has open.
bool TDocDispatcher::NewDocument(const std::string& templateName, int32_t format, uint8_t templateKind) {
    if (!CanOpenMoreDocuments()) return false;
    const bool wasActive = ActiveDoc() != nullptr;
    try {
        TDocGuard guard{new TDoc(false)};
        TDoc& doc = *guard.doc;
        doc.ViewMode = format == ffPlainText ? Options().general.viewModeTxt : Options().defaultViewMode;
        const std::string name = templateKind == 0 ? GetDefaultTemplateName(format) : templateName;
        TDoc* tmpl = GetTemplateDoc(name);
        if (!tmpl) return false;
        NoteStartupPhase("new document: template read");
        // The template may be a hidden document or one of the open ones; ReleaseTemplateDoc tells
        // them apart, and the destructor calls it on each return below.
        struct TRelease {
            TDocDispatcher& d;
            TDoc*& t;
            ~TRelease() { d.ReleaseTemplateDoc(t); }
        } release{*this, tmpl};
        TMemory rtf;
        TDocRangeRec range;
        tmpl->GetMainTextRange(range);
        if (!SaveRangeToMemory(*tmpl, range, ffRtf, rtf, tmpl->FileName)) return false;
        TDocOpeningOptions open = RtfInMemory(rtf.Data(), rtf.Length());
        open.FileName = tmpl->FileName;
        if (!doc.Open(open)) return false;
        int32_t newFormat = format;
        // A template's own format wins if the program can save it. A template in a format that can
        // only be read gives a document in the default format instead of one that cannot be saved.
        if (templateKind != 0)
            newFormat = CanSaveFormat(tmpl->FormatId) ? tmpl->FormatId : Options().general.templates.defDocFmt;
        doc.FormatId = newFormat;
        doc.MakeNewDocumentName(doc.FileName);
        // The names differ when GetTemplateDoc fell back to a standard template, and then the made
        // name stays. When they match, the extension follows the template: from "Letter.docx", a
        // made name "New.rtf" becomes "New.docx".
        if (templateKind == 1 && CompareTextLoc(ExtractFileName(tmpl->FileName), ExtractFileName(name)) == 0) {
            const size_t dot = tmpl->FileName.rfind('.');
            if (dot != std::string::npos) doc.FileName = RemoveFileExt(doc.FileName) + tmpl->FileName.substr(dot);
        }
        // A new encrypted document has its password from the start, so its first save asks no more; Cancel
        // creates nothing.
        if (newFormat == ffEncrypted) {
            std::string password;
            if (!AskSavePassword(password)) return false;
            doc.Password = GetEncryptionManager().ProtectString(password);
        }
        doc.SetUpNewDocument();
        // Comes after the set-up, so that whatever it recorded is gone. The saved marker then
        // stands at the empty history, and the blank document passes the Count() test in
        // OpenDocument until it is edited.
        doc.ClearUndo();
        doc.UndoHistory().SetMarker(umSaved);
        doc.SetModified(false);
        NoteStartupPhase("new document: text copied");
        Adopt(guard.Release(), wasActive);
        NoteStartupPhase("new document: window");
    } catch (const EAbort&) {
        // An abort counts as a cancelled command; the guards have already freed the document and
        // the template. Other exceptions go on to the caller.
        return false;
    }
    ++DocsMade;
    if (Answers<TDispatcherServices>().clearStatusMessage) Answers<TDispatcherServices>().clearStatusMessage();
    return true;
}

// Muted, and without the templates window the user may have asked to see on every New.
TDoc* NewBlankDocument() {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return nullptr;
    uint8_t& flags = Options().general.flags;
    const uint8_t saved = flags;
    flags &= static_cast<uint8_t>(~kAlwaysShowTemplates);
    struct TRestore {
        uint8_t& flags;
        uint8_t saved;
        // Puts back this one bit and keeps other changes made meanwhile. With 0x03 saved, the
        // command runs with 0x01; if it sets 0x10, the flags are 0x11 and end as 0x13.
        ~TRestore() { flags = static_cast<uint8_t>((flags & ~kAlwaysShowTemplates) | (saved & kAlwaysShowTemplates)); }
    } restore{flags, saved};
    TMutedSounds muted;
    const TDispatcherServices& s = Answers<TDispatcherServices>();
    if (s.executeCommand)
        s.executeCommand(kCmdCreateANewDocument);
    else
        d->NewDocument(std::string(), Options().general.templates.defDocFmt, 0);
    return d->DocCount() > 0 ? d->Doc(d->DocCount() - 1) : nullptr;
}
