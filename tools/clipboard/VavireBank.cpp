// Filling the scratch clip document: each range of the selection is saved as RTF and pasted at the bank's caret,
// so the copy reads back exactly what a paste of it would give.
#include "tools/clipboard/VavireBank.h"

#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/DocProps.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationNames.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/Operation.h"
#include "editing/undo/RecordedChange.h"
#include "editing/undo/StyleRecords.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/settings/Options.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/Paste.h"
#include "editing/tables/TableStructure.h"
#include "editing/EditRoutines.h"
#include "editing/format/StyleListChange.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "layout/pagination/Pagination.h"
#include "foundation/runtime/Memory.h"

namespace {

void PasteRtf(TDoc& bank, const TMemory& rtf) {
    TPasteData data;
    data.SourceKind = psMemory;
    data.Options = poAtCaret;
    data.Command = pmPaste;
    data.Content = &rtf;
    RunOperation(bank, TPasteArgs{.data = &data});
}

bool SaveRange(TDoc& source, const TDocRangeRec& range, TMemory& out) {
    const auto save = Answers<TPasteServices>().saveMemory;
    out.Clear();
    return save && save(source, range, 0, dsNoParEndAfterRow, out) && out.Length() > 0;
}

// A list item by its own format; one whose style carries the list (an emptied bank's, from its template) is not.
bool InListOfItsOwn(const TPar& par) {
    if (par.Format.AutoList == 0 || par.Format.AutoList == kUndefined) return false;
    const TStyle* style = par.GetStyle();
    return !style || !style->HasList();
}

}  // namespace

TVavireBank::TVavireBank(TDoc* source) : Source(source), Doc(std::make_unique<TDoc>(true)) {
    Doc->SetUpNewDocument();
}

TVavireBank::~TVavireBank() = default;

void TVavireBank::AppendSelection(TDoc& source) {
    if (!source.Selection || !source.HasSelection()) return;
    const int kind = source.GetTableSelType();
    TableSelKind = source.IsTableCellSelection(*source.Selection) ? kind : 255;
    TMemory rtf;
    if (kind == tsCells && source.SelectionInOneTable()) {
        // The whole table goes in, then every cell the selection does not hold is deleted from the copy.
        TDocRangeRec table{};
        source.GetTableRange(source.Selection->GetRange(0)->StartPos.ParIndex, table);
        if (!SaveRange(source, table, rtf)) return;
        PasteRtf(*Doc, rtf);
        TPooledFragment drop;
        drop->SetCount(0);
        TDocRangeRec copied{};
        Doc->GetTableRange(0, copied);
        for (int32_t p = copied.StartPos.ParIndex; p <= copied.EndPos.ParIndex; ++p) {
            if (Doc->IsRowEndPar(p)) continue;
            TDocRangeRec cell{};
            Doc->GetCellRange(p, cell);
            const int32_t row = Doc->GetRowNumber(p), column = Doc->GetCellIndex(p);
            bool selected = false;
            for (int32_t s = table.StartPos.ParIndex; s <= table.EndPos.ParIndex && !selected; ++s) {
                if (source.IsRowEndPar(s) || source.GetRowNumber(s) != row || source.GetCellIndex(s) != column)
                    continue;
                TDocPosRec at{};
                SetDocPos(s, 0, at);
                selected = source.IsPosSelected(at) || source.IsParInSelection(s);
            }
            if (!selected) drop->Add(cell);
            p = cell.EndPos.ParIndex;
        }
        if (drop->GetCount() > 0) {
            if (Doc->Selection) Doc->Selection->Assign(*drop);
            RunOperation(*Doc, TDeleteTablePartsArgs{.kind = dtShiftLeft});
        }
        return;
    }
    const int count = source.Selection->GetCount();
    for (int i = 0; i < count; ++i) {
        const TDocRangeRec& range = *source.Selection->GetRange(i);
        if (CompareDocPos(range.StartPos, range.EndPos) == 0) continue;
        if (range.StartPos.ParIndex == range.EndPos.ParIndex && source.IsRowEndPar(range.StartPos.ParIndex)) continue;
        if (count > 1 && Doc->CaretPos.CharIndex > 0) {
            TMemory breakText;
            breakText.SetString("\r");
            RunOperation(*Doc, TTypeTextArgs{.text = &breakText});
        }
        if (!SaveRange(source, range, rtf)) continue;
        PasteRtf(*Doc, rtf);
    }
}

namespace {

TVavireBank* gPastingBank = nullptr;

// The bank's main text without its final paragraph mark; false when it holds nothing.
bool ZoriBankText(TDoc& bank, TDocRangeRec& range) {
    const int32_t last = bank.StoryParCounts[stMain] - 1;
    if (last < 0) return false;
    SetDocPos(0, 0, range.StartPos);
    SetDocPos(last, std::max(0, bank.GetParLength(last) - 1), range.EndPos);
    return CompareDocPos(range.StartPos, range.EndPos) < 0;
}

intptr_t PasteClipBankRoutine(TDoc& target, const TPasteClipBankArgs&) {
    TVavireBank* bank = gPastingBank;
    if (!bank || !bank->Doc) return 0;
    TDocRangeRec text{};
    TMemory rtf;
    if (!ZoriBankText(*bank->Doc, text) || !SaveRangeToMemory(*bank->Doc, text, ffRtf, rtf) || rtf.Length() == 0) return 0;
    std::vector<TDocRangeRec> ranges;
    // Without a selection the one paste goes at the caret.
    if (target.Selection && target.HasSelection())
        for (int i = 0; i < target.Selection->GetCount(); ++i) ranges.push_back(*target.Selection->GetRange(i));
    if (ranges.empty()) {
        TDocRangeRec caret{target.CaretPos, target.CaretPos};
        ranges.push_back(caret);
    }
    TPasteData data;
    data.SourceKind = psMemory;
    data.Options = poAtCaret;
    data.Command = pmPaste;
    data.Content = &rtf;
    // From the last range to the first, so the earlier ranges keep their positions.
    for (size_t i = ranges.size(); i-- > 0;) {
        const TDocRangeRec& range = ranges[i];
        if (CompareDocPos(range.StartPos, range.EndPos) != 0) target.DeleteRange(range, 0);
        target.MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
        target.Paste(data);
    }
    return 1;
}

// The notes, headers and footers go with the text they belonged to: an emptied bank would otherwise save them,
// and print them on every page, under the next text collected.
void DeleteStoriesAfterMain(TDoc& doc) {
    if (doc.GetParCount() <= doc.StoryParCounts[stMain]) return;
    if (doc.EditedHeaderFooter) {
        TDocPosRec none{};
        none.ParIndex = kNoHeaderFooterPosition;
        SwitchHeaderFooterMode(doc, nullptr, 0, none);
    }
    const TDocPosRec caret = doc.CaretPos;
    RunRecordedChange(doc, {.nameIndex = onDeleteText}, [&] {
        DeleteStoriesAfterMainText(doc);
        TPostActions& post = doc.GetPostActions();
        post.CaretPos = caret;
        post.CaretPos.LineIndex = 0;
        post.Selection->Clear();
    });
}

}  // namespace

bool TVavireBank::IsEmpty() const {
    return !Doc || (Doc->StoryParCounts[stMain] <= 1 && Doc->GetParLength(0) <= 1);
}

bool TVavireBank::HasContent() const {
    if (!Doc) return false;
    if (!IsEmpty() || Doc->Shapes.Count() > 0 || Doc->GetBookmarkList().Count() > 0) return true;
    return InListOfItsOwn(*Doc->GetPar(0));
}

void TVavireBank::Clear(TDoc* formatTemplate) {
    if (!HasContent()) return;
    TDoc& doc = *Doc;
    TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    TDocRangeRec all{};
    doc.GetMainTextRange(all);
    RunOperation(doc, TDeleteTextArgs{.start = &all.StartPos, .end = &all.EndPos});
    DeleteStoriesAfterMain(doc);
    // Whatever would keep the bank counted as holding something goes too, else Empty stayed enabled for good.
    const TStringList& bookmarks = doc.GetBookmarkList();
    std::vector<std::string> names;
    for (int i = 0; i < bookmarks.Count(); ++i) names.push_back(bookmarks[i]);
    for (const std::string& name : names) RunOperation(doc, TDeleteBookmarkArgs{.name = &name});
    if (InListOfItsOwn(*doc.GetPar(0))) {
        doc.Select(0, 0, 0, 0);
        RunOperation(doc, TRemoveListArgs{});
    }
    if (formatTemplate) TakeTemplateFormats(formatTemplate);
    // The emptied bank describes nothing any more; who collected it stays.
    TDocProps props = doc.DocProps;
    props.Title.clear();
    props.Subject.clear();
    props.Keywords.clear();
    props.Comments.clear();
    if (!props.Author.empty()) props.Author = Options().userName;
    const TDocProps& now = doc.DocProps;
    if (props.Title != now.Title || props.Subject != now.Subject || props.Keywords != now.Keywords ||
        props.Comments != now.Comments || props.Author != now.Author)
        RunOperation(doc, TDocPropertiesArgs{.props = &props});
    // One user action: the steps after the deletion go with it.
    for (int32_t i = before + 2; i <= history.Index(); ++i)
        if (TOperation* step = history.At(i)) step->Flags |= ofLinked;
}

// The template's page, its styles (with copies of their lists), its first paragraph's format (its style kept only
// where the bank has a style of that name at that place) and the character format its first paragraph starts
// with, on the emptied bank.
void TVavireBank::TakeTemplateFormats(TDoc* formatTemplate) {
    TDoc& doc = *Doc;
    if (formatTemplate->GetParCount() == 0) return;
    if (const TSection* section = formatTemplate->GetSectionOfPar(0)) {
        TPageParamsRec page = section->PageParams;
        TDocRangeRec all{};
        doc.GetMainTextRange(all);
        RunOperation(doc, TPageParamsArgs{.params = &page, .range = &all});
    }
    RunOperation(doc, TChangeStyleListArgs{.info = StyleListReplacement(doc, *formatTemplate).release()});
    const TPar& first = *formatTemplate->GetPar(0);
    TParFormatRec parFormat = first.Format;
    const TStyle* style = formatTemplate->GetStyles().StyleAt(parFormat.StyleIndex);
    const TStyle* own = doc.GetStyles().StyleAt(parFormat.StyleIndex);
    if (!style || !own || own->Name != style->Name) parFormat.StyleIndex = 0;
    TPooledFragment mark;
    mark->SetSingleRange(0, 0, 0, 1);
    RunOperation(doc, TFormatParagraphArgs{.ranges = mark.get(), .format = &parFormat});
    TCharFormatRec charFormat = UndefinedCharFormat;
    formatTemplate->GetCharFormatInPar(0, 0, charFormat);
    RunOperation(doc, TFontFormatArgs{.ranges = mark.get(), .format = &charFormat});
    // A list style numbers the paragraph only once the style itself is applied.
    const TStyle* applied = doc.GetStyles().StyleAt(parFormat.StyleIndex);
    if (applied && applied->HasList()) RunOperation(doc, TApplyStyleArgs{.style = parFormat.StyleIndex, .withFormats = 1});
}

void TVavireBank::PasteInto(TDoc& target) {
    if (IsEmpty() && !HasContent()) return;
    TVavireBank* saved = gPastingBank;
    gPastingBank = this;
    try {
        RunOperation(target, TPasteClipBankArgs{});
    } catch (...) {
        gPastingBank = saved;
        throw;
    }
    gPastingBank = saved;
}

bool TVavireBank::SaveIfModified() {
    if (Source || !Doc || !Doc->Modified || Doc->FileName.empty()) return true;
    TStateFlagScope own(*Doc, sfDerodiOwnFile, true);
    TDocSavingOptions options;
    options.Target = 0;
    options.FormatId = ffRtf;
    options.Range = {};
    Doc->GetMainTextRange(options.Range);
    return Doc->Save(options) == 0;
}

void InstallVavireBankPaste() {
    RegisterEditRoutine<TPasteClipBankArgs, PasteClipBankRoutine>();
}
