// The application's exception handler. An exception outside any change of a document is only reported. One that
// escaped an edit leaves that document in doubt: it is offered a save under another name and closed. A save
// that fails is reported and the document's safe copy is kept, so that the next start offers it: nothing the
// user typed is lost because the rescue itself failed.
#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "app/IdleWork.h"
#include "app/SafeCopies.h"
#include "document/Doc.h"
#include "formats/DocSave.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"

namespace {

bool gHandling = false;

// The proposed name: the path without its extension + "_Emergency saving" + the extension; a format the program
// cannot write goes out as RTF.
std::string EmergencyName(const TDoc& doc, int32_t& format) {
    format = doc.FormatId;
    std::string ext;
    const size_t dot = doc.FileName.rfind('.');
    const size_t slash = doc.FileName.find_last_of('\\');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ext = doc.FileName.substr(dot);
    if (!CanSaveFormat(format) || !FindDocWriter(format, 0)) {
        format = ffRtf;
        ext = ".rtf";
    }
    return Format("%s_Emergency saving", {RemoveFileExt(doc.FileName)}) + ext;
}

bool SaveUnderEmergencyName(TDoc& doc) {
    int32_t format = ffRtf;
    const std::string name = EmergencyName(doc, format);
    const std::string own = doc.FileName;
    TDocSavingOptions options;
    options.Target = 0;
    options.FormatId = format;
    options.Name = own;
    doc.GetMainTextRange(options.Range);
    uint8_t result = 2;
    doc.FileName = name;
    try {
        result = doc.Save(options);
    } catch (...) {
        result = 2;
    }
    if (result != 0) doc.FileName = own;
    return result == 0;
}

}  // namespace

bool InExceptionHandler() {
    return gHandling;
}

void HandleAppException(TObject*, const std::exception& error) {
    const std::string message = error.what();
    if (gHandling || ChangeCount() <= 0) {
        MsgBox(Format("Exception:\r%s", {message}), mkError, mbOK);
        return;
    }
    gHandling = true;
    TDoc* doc = ChangingDoc();
    const TIdleServices& s = Answers<TIdleServices>();
    int windowState = 0;
    struct TRestore {
        int state;
        ~TRestore() {
            // The change count goes back to 0 whatever the rescue did.
            if (ChangeCount() > 0) {
                // The document in change may be gone; any document ends a change of the count.
                TDoc scratch(true);
                while (ChangeCount() > 0) scratch.EndChange();
            }
            gHandling = false;
            if (Answers<TIdleServices>().resetStatusMessages) Answers<TIdleServices>().resetStatusMessages();
            if (Answers<TIdleServices>().restoreMainWindow) Answers<TIdleServices>().restoreMainWindow(state);
        }
    } restore{0};
    if (doc) {
        try {
            doc->DropLayoutAfterError();
        } catch (...) {
        }
    }
    if (s.minimizeMainWindow) windowState = s.minimizeMainWindow();
    restore.state = windowState;
    const std::string path = doc ? doc->FileName : std::string();
    MsgBox(Format("%s. Document \"%s\" will be closed.", {message, path}), mkError, mbOK);
    if (!doc) return;
    bool keepSafeCopy = false;
    if (doc->Modified && !doc->GetStateFlag(sfDerodiZori)) {
        const std::string question = Format(
            "Document \"%s\" was modified. Velmoran could try to save it under a different name. Would you like to "
            "save this document under a different name?",
            {path});
        if (MsgBox(question, mkError, mbYes | mbNo) == mrYes && !SaveUnderEmergencyName(*doc)) {
            try {
                SaveSafeCopy(*doc);
            } catch (...) {
            }
            keepSafeCopy = !SafeCopyPathOf(*doc).empty();
            MsgBox(Format(keepSafeCopy ? "Document \"%s\" could not be saved. Its Safe Copy is kept and will be "
                                         "offered when Velmoran starts again."
                                       : "Document \"%s\" could not be saved.",
                          {path}),
                   mkError, mbOK);
        }
    }
    ForgetSafeCopy(*doc, keepSafeCopy);
    while (ChangeCount() > 0) doc->EndChange();
    try {
        if (TDocDispatcher* d = DocDispatcher()) d->RemoveDoc(doc, true);
    } catch (...) {
    }
}
