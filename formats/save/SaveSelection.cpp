// Save Selection As and the copy of a selection to a file they and the clip library share. A selection that is
// not one plain range is pasted into a scratch document first, so the user's document is never cut down to be
// written; either way the document keeps its name, handle, title, password, encoding and saved state.
#include "formats/save/SaveSelection.h"

#include <windows.h>

#include <memory>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/save/SaveCommands.h"
#include "formats/save/SaveCommandsInternal.h"
#include "formats/save/SaveFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/SoundEvents.h"

namespace {


// The save dialog's last name for selections, so the next proposal starts in the same folder.
std::string gSelectionDialogFile;

TDocRangeRec FirstRange(const TDoc& doc) {
    TDocRangeRec r{};
    if (!doc.Selection || doc.Selection->GetCount() == 0) return r;
    r = *doc.Selection->GetRange(0);
    if (CompareDocPos(r.EndPos, r.StartPos) < 0) std::swap(r.StartPos, r.EndPos);
    return r;
}

bool ShapesSelected(const TDoc& doc) {
    return doc.SelectedShapes.Count() + doc.SelectedAnchoredShapes.Count() > 0;
}

// The document's encoding and line end come back whatever a plain-text choice did to them.
class TEncodingScope {
public:
    explicit TEncodingScope(TDoc& doc) : doc_(doc), encoding_(doc.TextEncoding), lineEnd_(doc.LineBreaks) {}
    ~TEncodingScope() {
        doc_.TextEncoding = encoding_;
        doc_.LineBreaks = lineEnd_;
    }

private:
    TDoc& doc_;
    int32_t encoding_;
    uint8_t lineEnd_;
};

}  // namespace

bool SaveSelectionToFile(TDoc& doc, const std::string& path, int32_t format) {
    TEncodingScope encoding(doc);
    if (format == ffPlainText && !ChooseTextEncoding(doc, doc.Selection)) return false;
    const bool shapes = ShapesSelected(doc);
    const bool scratchNeeded = !doc.HasSingleRangeSelection() || shapes ||
                               (format == ffWordXml && doc.CurParFormat.InTable > 0);
    std::unique_ptr<TDoc> scratch;
    const TSaveCommandServices& services = Answers<TSaveCommandServices>();
    if (scratchNeeded && services.selectionDocument) scratch.reset(services.selectionDocument(doc));
    TDoc& written = scratch ? *scratch : doc;
    TDocRangeRec range;
    if (scratch) {
        scratch->Password = doc.Password;
        scratch->GetMainTextRange(range);
        // The pasted selection brings a paragraph mark of its own that the file must not gain.
        if (!shapes && range.EndPos.CharIndex > 0) {
            --range.EndPos.CharIndex;
            if (range.EndPos.CharIndex == 0 && range.EndPos.ParIndex > range.StartPos.ParIndex) {
                --range.EndPos.ParIndex;
                range.EndPos.CharIndex = scratch->GetParLength(range.EndPos.ParIndex);
            }
        }
    } else {
        range = FirstRange(doc);
    }
    const std::string docPath = doc.FileName;
    const std::string oldPath = written.FileName;
    void* held = written.FileHandle;
    written.FileHandle = nullptr;
    written.FileName = path;
    bool ok;
    {
        TStateFlagScope selection(written, sfSavingSelection, true);
        TDocSavingOptions options;
        options.Target = 0;
        options.Flags = dsCopy;
        options.FormatId = format;
        options.TextEncoding = doc.TextEncoding;
        options.LineEnd = doc.LineBreaks;
        options.Name = docPath;
        options.Range = range;
        ok = written.Save(options) == 0;
    }
    written.CloseFile();
    written.FileName = oldPath;
    written.FileHandle = held;
    return ok;
}

void FileSaveSelectionAs(TDoc& doc) {
    TCurrentDirScope dir;
    const TDocProps props = doc.DocProps;
    const std::string password = doc.Password;
    int32_t format = Options().internal.saveSelAsDefDocFmt;
    if (!CanSaveFormat(format)) format = ffRtf;
    for (;;) {
        std::string folder = ExtractFilePath(gSelectionDialogFile);
        if (folder.empty()) folder = GetCurrentFolder();
        if (Options().useHomeFolder) folder = GetDocumentFolder();
        AddTrailingBackslash(folder);
        std::string name;
        doc.MakeNewDocumentName(name);
        TSaveDialogRequest request;
        request.Kind = sdkDocument;
        request.Title = "Save Selection As";
        request.FormatId = format;
        request.FileName = folder + ExtractFileName(ChangeExtension(name, format));
        if (!RunSaveDialog(request)) break;
        gSelectionDialogFile = request.FileName;
        const std::string path = request.FileName;
        // The document's own file counts: a part of it must not replace the whole.
        if (OtherOpenDocumentAt(doc, path, true)) {
            WarnOpenDocument(path);
            break;
        }
        format = request.FormatId;
        const TDocRangeRec first = FirstRange(doc);
        if (ConfirmFormattingLoss(doc, &first, format)) {
            format = DefaultSaveFormat();
            doc.SetStateFlag(sfFormattingLossAccepted, false);
            continue;
        }
        if (format == ffEncrypted && !AskPasswordForSave(doc)) break;
        if (doc.Selection) doc.NormalizeRanges(*doc.Selection);
        TDocRangeRec sentence;
        doc.GetSentenceRange(FirstRange(doc).StartPos, sentence);
        if (CompareDocPos(sentence.StartPos, sentence.EndPos) < 0) {
            std::wstring title;
            doc.GetRangeTextInParW(sentence, 0, title);
            while (!title.empty() && (title.back() == L'!' || title.back() == L'.' || title.back() == L'?'))
                title.pop_back();
            doc.DocProps.Title = title.empty() ? props.Title : title;
        }
        if (PromptDocumentProperties(doc, true) && SaveSelectionToFile(doc, path, format)) {
            Options().internal.saveSelAsDefDocFmt = format;
            PlayEventSound(kSoundSaved);
        }
        break;
    }
    doc.Password = password;
    doc.DocProps = props;
    Tell(&TDocWatcher::ClipLibraryChanged);
    Tell(&TDocWatcher::InterfaceStale, false);
}

std::string ProposeNameFromText(TDoc& doc) {
    const std::string fallback = "*.rtf";
    std::string name;
    doc.GetTitleFromText(fallback, false, name);
    if (name == fallback) return {};
    return RemoveFileExt(name);
}
