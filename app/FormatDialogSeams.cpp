// The formatting dialogs whose commands sit in the file and edit ranges, and the page-numbers dialog the header
// and footer code asks for: File > Page Settings opens its dialog on the active document (OK is one undoable
// step); Insert > Drop Cap starts from the last values used; page numbers go where the user last chose. The font
// dialog's preview shows the active document's selected text.
#include "app/FormatDialogSeams.h"

#include <functional>
#include <string>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/DefaultTemplate.h"
#include "dialogs/format/DropCapForm.h"
#include "dialogs/format/HorizontalLineForm.h"
#include "dialogs/format/PageFormatForm.h"
#include "dialogs/format/PageNumForm.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationArgs.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/shapes/HorizontalLine.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocSave.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"

namespace {

// The template of the active document's format (RTF without one), read hidden unless it is open, changed and
// saved into the templates folder.
bool ChangeDefaultTemplateAnswer(const std::string& question, const std::function<void(TDoc&)>& change) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher) return false;
    const TDoc* active = ActiveDoc();
    const std::string name = GetDefaultTemplateName(active ? active->FormatId : ffRtf);
    if (MsgBox(question + Format("\r\rThis change will affect all new documents created from the \"%s\" template.",
                                 {ExtractFileName(name)}),
               mkConfirmation, mbYes | mbNo) != mrYes)
        return false;
    TDoc* templateDoc = dispatcher->GetTemplateDoc(name);
    if (!templateDoc) return false;
    struct TRelease {
        TDocDispatcher& d;
        TDoc* t;
        ~TRelease() { d.ReleaseTemplateDoc(t); }
    } release{*dispatcher, templateDoc};
    change(*templateDoc);
    // A template read from the program's own copy is written where the user's templates live.
    if (!dispatcher->EnsureTemplatesFolder()) return false;
    if (!dispatcher->IsInTemplatesFolder(templateDoc->FileName))
        templateDoc->FileName = dispatcher->GetTemplatesFolder() + ExtractFileName(name);
    TDocSavingOptions save;
    save.FormatId = templateDoc->FormatId;
    save.Name = templateDoc->FileName;
    templateDoc->GetMainTextRange(save.Range);
    return templateDoc->Save(save) == 0;
}

void RunPageSettingsCommand(int32_t) {
    if (TDoc* doc = ActiveDoc()) RunPageSettingsDialog(*doc);
}

// "Format..." inside the dialog runs the format command; whether it changed the document is whether an
// operation went into the undo list meanwhile.
bool AskPageNumbers(TDoc& doc, TPageNumberSettings& settings) {
    TPrintOptions& stored = Options().print;
    settings.Position = stored.pageNumPos;
    settings.Alignment = stored.pageNumAlign;
    settings.OnFirstPage = stored.firstPage;
    TPageParamsRec page{};
    doc.GetCaretPageParams(page);
    const auto runFormat = [&doc] {
        const int32_t before = doc.UndoHistory().Index();
        CommandManager().ExecuteCommand(kCmdPageNumberingFormat);
        return doc.UndoHistory().Index() != before;
    };
    if (!ShowPageNumbersDialog(settings, page, runFormat)) return false;
    stored.pageNumPos = settings.Position;
    stored.pageNumAlign = settings.Alignment;
    stored.firstPage = settings.OnFirstPage;
    return true;
}

// Insert > Drop Cap starts from the values last used, kept in the options (the distance as two bytes).
void RunInsertDropCapCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    TInternalOptions& stored = Options().internal;
    TDropCapParams params{stored.dropCapProps[0], stored.dropCapProps[1],
                          static_cast<int16_t>(stored.dropCapProps[2] | (stored.dropCapProps[3] << 8))};
    // The name is kept as UTF-8, so a name the ANSI code page cannot hold is remembered and applied exactly. A name
    // remembered before that is in the ANSI code page: bytes that are not UTF-8 are read that way.
    std::wstring font = StoredNameToWide(stored.dropCapFont);
    if (!ShowDropCapDialog(params, font)) return;
    stored.dropCapProps[0] = params.Position;
    stored.dropCapProps[1] = params.Lines;
    stored.dropCapProps[2] = static_cast<uint8_t>(params.Distance & 0xFF);
    stored.dropCapProps[3] = static_cast<uint8_t>((params.Distance >> 8) & 0xFF);
    stored.dropCapFont = WideToUtf8(font);
    if (params.Position == dpNone)
        CommandManager().ExecuteCommand(kCmdRemoveDropCap);
    else
        RunOperation(*doc, TDropCapArgs{.params = &params, .fontName = &stored.dropCapFont});
}

// Insert > Horizontal Line starts from the stored default; the option bit skips the dialog.
void RunInsertHorizontalLineCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    TShapeProps props;
    DefaultHorizontalLineProps(Options().internal.hrProps, props);
    const bool ask = !(Options().internal.flags & kNoHorizontalLineDialogFlag);
    if (ask && !ShowHorizontalLineDialog(props, HorizontalLineWidthLimit(*doc))) return;
    SetHorizontalLineProps(props);
    InsertHorizontalLine(*doc, props);
}

}  // namespace

void InstallFormatDialogSeams() {
    SetCommandHook(kCmdPageSettings, RunPageSettingsCommand);
    SetCommandHook(kCmdInsertDropCap, RunInsertDropCapCommand);
    SetCommandHook(kCmdInsertHorizontalLine, RunInsertHorizontalLineCommand);
    THeaderFooterServices headers = Answers<THeaderFooterServices>();
    headers.pageNumbersDialog = AskPageNumbers;
    Install<THeaderFooterServices>(headers);
    Install<TDefaultTemplateServices>({ChangeDefaultTemplateAnswer});
}

void RemoveFormatDialogSeams() {
    if (CommandHook(kCmdPageSettings) == RunPageSettingsCommand) SetCommandHook(kCmdPageSettings, nullptr);
    if (CommandHook(kCmdInsertDropCap) == RunInsertDropCapCommand) SetCommandHook(kCmdInsertDropCap, nullptr);
    if (CommandHook(kCmdInsertHorizontalLine) == RunInsertHorizontalLineCommand)
        SetCommandHook(kCmdInsertHorizontalLine, nullptr);
    THeaderFooterServices headers = Answers<THeaderFooterServices>();
    if (headers.pageNumbersDialog == AskPageNumbers) headers.pageNumbersDialog = nullptr;
    Install<THeaderFooterServices>(headers);
    Install<TDefaultTemplateServices>({});
}
