// The note commands with a dialog. Settings and the note they are chosen for form one undo step: the settings
// are an operation of their own (the section-format code has no edit operation for notes), and the insertion that
// follows is linked to it.
#include "app/NoteDialogSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/FootnoteFrm.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/notes/NoteCommands.h"
#include "editing/sections/SectionFormatOperation.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"

namespace {

TDocPosRec SelectionStart(TDoc& doc) {
    return doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
}

// "&Symbol...": the symbols window picks the mark, opening on the last pick, and gives its font back by its exact name.
bool ChooseNoteSymbol(TNoteSymbolChoice& choice) {
    std::wstring font = choice.Font;
    const int32_t code = ChooseSymbol(font, choice.Character, {}, 1);
    if (code <= 0 || code > 0xFFFF) return false;
    choice.Font = font;
    choice.Character = code;
    return true;
}

// 5050 (insert mode) and 5074 (options mode).
void RunNoteDialogCommand(int32_t id) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TSection* section = doc->GetSectionOfPar(SelectionStart(*doc).ParIndex);
    if (!section) return;
    TNoteOptionsRec blocks[2] = {section->FootnoteOptions, section->EndnoteOptions};
    TInsertNote_Options options;
    options.FootnoteMarkFormat = doc->FootnoteRefFormat;
    options.EndnoteMarkFormat = doc->EndnoteRefFormat;
    options.NoteKind = Options().internal.noteKind == 2 ? 2 : 1;
    uint8_t applyTo = atWholeDocument;
    const int result = ShowFootnotesDialog(doc, blocks[0], blocks[1], id == kCmdNoteOptions, false, options, applyTo,
                                           ChooseNoteSymbol);
    if (result == ndrCancel) return;
    Options().internal.noteKind = options.NoteKind;
    const TCharFormatRec formats[2] = {options.FootnoteMarkFormat, options.EndnoteMarkFormat};
    const bool changed = ApplyNoteSettings(*doc, applyTo, blocks, formats);
    if (result != ndrInsert) return;
    TUndoHistory& history = doc->UndoHistory();
    const int32_t before = history.Index();
    RunOperation(*doc, TInsertNoteArgs{.options = &options});
    if (changed && history.Index() != before && history.Newest()) history.Newest()->Flags |= ofLinked;
}

// 5051 footnote, 5052 endnote: inside a note the caret goes back to the note's reference instead.
void RunInsertNoteCommand(int32_t id) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TStory story = doc->GetStoryOfPar(SelectionStart(*doc).ParIndex);
    if (story == stFootnotes || story == stEndnotes) {
        SwitchNoteAndReference(*doc, story == stFootnotes
                                         ? kCmdSwitchBetweenTheFootnoteAndTheAssociatedFootnoteReference
                                         : kCmdSwitchBetweenTheEndnoteAndTheAssociatedEndnoteReference);
        return;
    }
    TInsertNote_Options options;
    options.FootnoteMarkFormat = doc->FootnoteRefFormat;
    options.EndnoteMarkFormat = doc->EndnoteRefFormat;
    options.NoteKind = id == kCmdInsertEndnote ? 2 : 1;
    RunOperation(*doc, TInsertNoteArgs{.options = &options});
}

}  // namespace

bool ApplyNoteSettings(TDoc& doc, uint8_t applyTo, const TNoteOptionsRec* blocks, const TCharFormatRec* markFormats) {
    return ApplySectionFormatOperation(doc, applyTo, nullptr, sfkNoteOptions, blocks, 0, markFormats);
}

void InstallNoteDialogSeams() {
    SetCommandHook(kCmdFootnoteAndEndnote, RunNoteDialogCommand);
    SetCommandHook(kCmdNoteOptions, RunNoteDialogCommand);
    SetCommandHook(kCmdInsertFootnote, RunInsertNoteCommand);
    SetCommandHook(kCmdInsertEndnote, RunInsertNoteCommand);
}

void RemoveNoteDialogSeams() {
    for (int32_t id : {kCmdFootnoteAndEndnote, kCmdNoteOptions})
        if (CommandHook(id) == RunNoteDialogCommand) SetCommandHook(id, nullptr);
    for (int32_t id : {kCmdInsertFootnote, kCmdInsertEndnote})
        if (CommandHook(id) == RunInsertNoteCommand) SetCommandHook(id, nullptr);
}
