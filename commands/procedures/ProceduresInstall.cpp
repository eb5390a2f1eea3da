// Plugs the executors, the procedures' nested commands and the menus' binding into the command manager.
#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/EditCommands.h"
#include "commands/executors/WindowCommands.h"
#include "commands/menus/MenuBinding.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/FileProcedures.h"
#include "document/Doc.h"
#include "document/fields/FieldIndex.h"
#include "document/shapes/Shape.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "editing/EditOperationArgs.h"
#include "editing/text/TextCommands.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"

namespace {

// A nested command through the manager. Splitting a table for Enter or a break is the one nested command the
// typing needs before the table commands' executor exists: it runs the split itself until then.
void NestedCommand(int32_t id) {
    if (id == kCmdSplitTable && !IsCommandImplemented(id)) {
        if (TDoc* doc = CurrentDoc()) RunOperation(*doc, TSplitTableArgs{});
        return;
    }
    CommandManager().ExecuteCommand(id);
}

void NestedDataCommand(int32_t id, void* data) {
    CommandManager().ExecuteCommandWithData(id, data);
}

void RefreshNowOrLater(bool now) {
    const TCommandServices& services = Answers<TCommandServices>();
    if (now && services.updateUI)
        services.updateUI();
    else if (services.requestUIUpdate)
        services.requestUIUpdate();
}

bool ManagerEnabled(int32_t id) {
    return CommandManager().IsCommandEnabled(id);
}
uint8_t ManagerChecked(int32_t id) {
    return CommandManager().IsCommandChecked(id);
}
void ManagerExecute(int32_t id) {
    CommandManager().ExecuteCommand(id);
}
std::string HotKeyText(int32_t id) {
    return CommandManager().GetCommandHotKeyText(id);
}
void SetPopupCommand(bool on) {
    uint32_t& flags = CommandManager().Flags;
    flags = on ? flags | cfFromPopupMenu : flags & ~static_cast<uint32_t>(cfFromPopupMenu);
}

std::string OperationNameOf(TDoc& doc, int32_t index) {
    const TOperation* op = doc.UndoHistory().At(index);
    return op ? OperationName(op->NameIndex) : std::string();
}

// The common vertical and horizontal alignment of the caret's cell, or of every paragraph of the selected cells;
// 0x80000000 where they differ, -1 outside one table.
void CurrentCellAlignment(TDoc& doc, int32_t& vertical, int32_t& horizontal) {
    vertical = horizontal = -1;
    if (!doc.SelectionInOneTable()) return;
    constexpr int32_t kMixed = static_cast<int32_t>(0x80000000u);
    auto cellVertical = [&doc](int32_t par) -> int32_t {
        TTableRow* row = doc.GetTableRow(par);
        const int32_t cell = doc.GetCellIndex(par);
        if (!row || cell < 0 || cell >= static_cast<int32_t>(row->Cells.size())) return -1;
        return row->Cells[static_cast<size_t>(cell)].VertAlign;
    };
    if (!doc.HasSelection()) {
        vertical = cellVertical(doc.CaretPos.ParIndex);
        horizontal = doc.CurParFormat.Alignment;
        return;
    }
    bool first = true;
    for (int r = 0; r < doc.Selection->GetCount(); ++r) {
        const TDocRangeRec& range = *doc.Selection->GetRange(r);
        for (int32_t par = range.StartPos.ParIndex; par <= range.EndPos.ParIndex && par < doc.GetParCount(); ++par) {
            const int32_t v = cellVertical(par);
            const int32_t h = doc.GetPar(par)->Format.Alignment;
            if (first) {
                vertical = v;
                horizontal = h;
                first = false;
                continue;
            }
            if (v != vertical) vertical = kMixed;
            if (h != horizontal) horizontal = kMixed;
        }
    }
}

// With exactly two documents open, the file name (without its folder) of the one View Side by Side pairs with
// the current one: the last when the current one is the first, else the first.
std::string OtherOfTwoName() {
    const auto openDoc = Answers<TWindowCommandServices>().openDoc;
    if (!openDoc || !openDoc(0) || !openDoc(1) || openDoc(2)) return {};
    const TDoc* other = openDoc(0) == CurrentDoc() ? openDoc(1) : openDoc(0);
    return ExtractFileName(other->FileName);
}

// The facts of a menu refresh: the state snapshot's counts and the few document questions it does not hold.
void FillFacts(TMenuFacts& f) {
    const TCommandContext& c = CurrentCommandContext();
    f.dropCaps = c.dropCaps;
    f.hyperlinks = c.hyperlinks;
    f.footnotes = c.footnotes;
    f.endnotes = c.endnotes;
    f.openDocs = c.openDocs;
    f.sideBySide = c.sideBySide;
    f.docBarSelected = c.docBarSelected;
    f.spaceBefore = c.parFormat.SpaceBefore;
    f.spaceAfter = c.parFormat.SpaceAfter;
    f.bookmarks = c.hasBookmarks ? 1 : 0;
    f.otherDocName = OtherOfTwoName();
    const auto listCount = Answers<TFileCommandServices>().fileListCount;
    f.recentPicturesEmpty = !listCount || listCount(flInsertedPictures) == 0;
    f.languageHistoryEmpty = LangManager().RecentLanguages().Count() == 0;
    // The spelling menu's spellchecker is the one of the word it was built for.
    const TSpellchecker* spellchecker = SpellcheckManagerExists() ? CaretWord().spellchecker : nullptr;
    f.ignoredWordsEmpty = !spellchecker || !spellchecker->HasIgnoredWords();
    f.overtype = Answers<TTextCommandServices>().overtypeMode && Answers<TTextCommandServices>().overtypeMode();
    f.removableDrive = Answers<TCommandServices>().runsPortable && Answers<TCommandServices>().runsPortable();
    f.docBarEmbedded = Options().view.docBarAlign == 0;
    f.defaultDocFormat = Options().general.templates.defDocFmt;
    f.defaultPasteCommand = CommandManager().GetTablePasteCommand();
    f.defaultPasteCaption = CommandManager().GetTableItemCaption(f.defaultPasteCommand);
    TDoc* doc = CurrentDoc();
    f.hasDoc = doc != nullptr;
    if (!doc) return;
    f.tableSelType = doc->GetTableSelType();
    // Horizontal lines are shapes too: the menu counts them apart from the pictures.
    f.horizontalLines = 0;
    for (int32_t i = 0; i < doc->SelectedShapes.Count(); ++i)
        if (static_cast<const TShape*>(doc->SelectedShapes[i])->IsHorizontalLine()) ++f.horizontalLines;
    // Pictures in line with the text count when the selection holds them; selected floating shapes always do.
    f.pictures = doc->CollectSelectedShapes(nullptr, nullptr, 1) - f.horizontalLines;
    f.headings = doc->GetSelectionFields().headings.Count();
    f.spellLanguage = LangManager().GetLanguageName(doc->GetLanguageAt(doc->CaretPos.ParIndex, doc->CaretPos.CharIndex));
    const TStory story = doc->GetStoryOfPar(doc->CaretPos.ParIndex);
    f.caretInFootnotes = story == stFootnotes;
    f.caretInEndnotes = story == stEndnotes;
    f.undoName = OperationNameOf(*doc, doc->UndoHistory().Index());
    f.redoName = OperationNameOf(*doc, doc->UndoHistory().Index() + 1);
    if (const TSection* section = doc->GetPar(doc->CaretPos.ParIndex)->GetEndingSection())
        f.sectionBreakKind = section->Format.BreakKind;
    CurrentCellAlignment(*doc, f.cellVertical, f.cellHorizontal);
}

}  // namespace

void InstallCommandExecutors() {
    TCommandExecutor file;
    file.first = kCmdCreateANewDocument;
    file.last = kCmdLastFile;
    file.execute = ExecuteFileCommand;
    file.handles = FileCommandHandles;
    RegisterCommandExecutor(file);
    TCommandExecutor edit;
    edit.first = kCmdInsertParagraphEndMark;
    edit.last = kCmdLastEdit;
    edit.execute = ExecuteEditCommand;
    edit.handles = EditCommandHandles;
    RegisterCommandExecutor(edit);

    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.executeCommand = NestedCommand;
    procedures.executeDataCommand = NestedDataCommand;
    procedures.requestUIUpdate = RefreshNowOrLater;
    Install<TProcedureServices>(procedures);

    TMenuBindingServices menus = Answers<TMenuBindingServices>();
    menus.isEnabled = ManagerEnabled;
    menus.isChecked = ManagerChecked;
    menus.execute = ManagerExecute;
    menus.hotKeyText = HotKeyText;
    menus.setPopupCommand = SetPopupCommand;
    menus.fillFacts = FillFacts;
    Install<TMenuBindingServices>(menus);
    InstallMenuBinding();
}
