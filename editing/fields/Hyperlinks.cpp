// Hyperlink fields as commands and following them. The history holds handles, not pointers: a link deleted since
// it was followed reads as gone and is stepped over, and no freed field is ever reached through it.
#include "editing/fields/Hyperlinks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "document/words/Words.h"
#include "document/styles/Style.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/fields/Bookmarks.h"
#include "editing/fields/FieldCommandServices.h"
#include "editing/fields/FieldsInternal.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/text/InputLanguage.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/UndoServices.h"
#include "editing/notes/NoteEndMessage.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/SoundEvents.h"
#include "layout/pagination/Pagination.h"

using namespace fields_internal;

namespace {

// Creates, removes, rewrites and follows hyperlink fields. The registered routines pass their
// arguments to the public functions, which edit marks, text and character format and leave the
// final caret and selection in the post actions. Functions that edit several links or ranges work
// from the last to the first, so that an edit does not shift the positions still to be handled.
// Following goes either to a bookmark or through the field command services. The document's list
// of handles and its current index are shared by the push, back and forward functions.
constexpr uint8_t kNoteRefType = 72;
constexpr uint8_t sfWalkingHistory = 100;
constexpr int32_t kFollowSoundEvent = 10140;
constexpr int32_t kBrokenLinksQuestionId = 38;

const char* const kBrokenLinksQuestion =
    "One or several hyperlinks in this document are referring to bookmarks that no longer exist. Would you like "
    "Velmoran to select these hyperlinks?\r\rWhen they are selected, you can deactivate, or delete them all at one "
    "go.\r\rIf you want to deal with these hyperlinks one by one, do not forget to format the multiple selection in "
    "any suitable way first so that you do not lose track of the hyperlinks.";

void ReplaceWide(TDoc& doc, const TDocPosRec& start, const TDocPosRec& end, const std::wstring& text) {
    TMemory buffer;
    buffer.AppendBuffer(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size() * 2));
    doc.ReplaceRange(start, end, buffer, ifUnicode);
}

// Typed display texts are one line: control characters would make paragraphs or breaks inside a link.
std::wstring OneLine(const std::wstring& text) {
    std::wstring line;
    // Characters are exchanged one for one, so the length stays the same: "a", tab, "b" becomes "a
    // b".
    for (wchar_t ch : text) line.push_back(ch < 32 ? L' ' : ch);
    return line;
}

// The text typed over start..end (16-bit, as a command types it): its range afterwards.
TDocRangeRec TypeOver(TDoc& doc, const TDocPosRec& start, const TDocPosRec& end, const std::wstring& text) {
    TStateFlagScope exact(doc, sfKeepExactFieldSpan, true);
    // The options are not part of the document, so the flag change would outlast this call; the
    // saved flags are put back both on the normal path and before an exception is passed on.
    const uint32_t savedFlags = Options().optionFlags;
    Options().optionFlags &= ~ofSmartCutPaste;
    try {
        ReplaceWide(doc, start, end, text);
    } catch (...) {
        Options().optionFlags = savedFlags;
        throw;
    }
    Options().optionFlags = savedFlags;
    TDocRangeRec typed{};
    typed.StartPos = MakePos(start.ParIndex, start.CharIndex);
    // The end of the typed text is read from the caret the replacement leaves in the post actions.
    // The clamp below keeps the range from running backwards if that caret lies before the start.
    typed.EndPos = doc.GetPostActions().CaretPos;
    typed.EndPos.LineIndex = 0;
    typed.EndPos.PageIndex = 0;
    if (CompareDocPos(typed.EndPos, typed.StartPos) < 0) typed.EndPos = typed.StartPos;
    return typed;
}

// The address the link shows as text: the address, then "#" and the bookmark when it has one.
std::wstring AddressText(const TField& link) {
    const THyperlinkInstr parsed = ParseHyperlinkInstr(link.Instruction);
    std::wstring text = parsed.Address;
    if (!parsed.Bookmark.empty()) text += L"#" + parsed.Bookmark;
    return text;
}

std::vector<TField*> SelectedHyperlinks(TDoc& doc) {
    // The collected fields are copied into a separate vector, so the callers' loops do not depend
    // on the document's own list while they edit.
    doc.CollectSelectionFields(kAnyFieldType);
    const TList& links = doc.GetSelectionFields().hyperlinks;
    std::vector<TField*> out;
    for (int i = 0; i < links.Count(); ++i) out.push_back(static_cast<TField*>(links[i]));
    return out;
}

// Turns a history entry into a field, or null when the index is out of range, the handle no longer
// resolves, or the field is not among the document's fields. The back and forward functions step
// over such entries.
TField* HistoryField(TDoc& doc, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(doc.HyperlinkHistory.size())) return nullptr;
    TField* field = ObjectOf<TField>(doc.HyperlinkHistory[static_cast<size_t>(index)]);
    return FieldExists(doc, field) ? field : nullptr;
}

intptr_t RemoveHyperlinkRoutine(TDoc& doc, const TOperationArgs&) {
    if (TField* link = GetHyperlinkAt(doc, nullptr, ftHyperlink)) DeactivateHyperlink(doc, link);
    return 0;
}

intptr_t DeactivateHyperlinksRoutine(TDoc& doc, const TOperationArgs&) {
    DeactivateHyperlinks(doc);
    return 0;
}

intptr_t SetHyperlinkRoutine(TDoc& doc, const TSetHyperlinkArgs& args) {
    // Without an instruction nothing happens. A null displayText is passed on as it is and means
    // that selected text keeps its wording.
    if (args.instruction) SetHyperlinks(doc, *args.instruction, args.displayText);
    return 0;
}

intptr_t AddressAsTextRoutine(TDoc& doc, const TOperationArgs&) {
    HyperlinkAddressesAsText(doc);
    return 0;
}

}  // namespace

TCharFormatRec HyperlinkCharFormat() {
    // Starting from the undefined format means that applying the result sets underline and colour
    // only; the text's other character properties stay.
    TCharFormatRec format = UndefinedCharFormat;
    format[cpUnderline] = Options().hyperlinkUnderline;
    format[cpColor] = static_cast<int32_t>(Options().hyperlinkColor);
    return format;
}

TField* GetHyperlinkAt(TDoc& doc, TDocRangeRec* range, uint8_t type) {
    TDocPosRec pos = doc.CaretPos;
    // A caret inside the selection decides by itself. If it stands outside, the start of the first
    // selected range is searched instead.
    if (doc.HasSelection() && !DocPosInFragment(doc.CaretPos, *doc.Selection))
        pos = doc.Selection->GetRange(0)->StartPos;
    return doc.GetFieldAt(pos, range, nullptr, type, fkField);
}

void DeactivateHyperlink(TDoc& doc, TField* link) {
    TDocRangeRec range;
    // The range is read before the field is removed, since it is looked up through the field and
    // is still needed afterwards to restore the text's look.
    if (!FieldExists(doc, link) || !doc.GetFieldRange(link, range)) return;
    RemoveFieldRecorded(doc, link);
    const int32_t par = range.StartPos.ParIndex;
    TCharFormatRec around = UndefinedCharFormat;
    {
        TStateFlagScope bounds(doc, sfIgnoreFieldBounds, true);
        const int32_t endLength = doc.GetPar(range.EndPos.ParIndex)->GetCharCount();
        // The link counts as the whole paragraph when it starts at 0 and at most one character
        // follows it: with a count of 10, an end at 9 or 10 qualifies. There is then no
        // neighbouring text to copy the look from.
        const bool wholePar = range.StartPos.CharIndex == 0 && range.EndPos.ParIndex == par &&
                              range.EndPos.CharIndex >= endLength - 1;
        if (wholePar) {
            // The document defaults are the base, and the paragraph's style, if it has one, is
            // applied over them.
            around = doc.DocDefaultCharFormat;
            if (const TStyle* style = doc.GetPar(par)->GetStyle()) style->GetEffectiveFormats(&around, nullptr, 0);
        } else if (range.StartPos.CharIndex == 0) {
            // A link at the paragraph start has nothing before it, so the format is read just past
            // its end, limited to the paragraph's length: an end at 5 of 10 reads at 6.
            doc.GetCharFormatInPar(range.EndPos.ParIndex, std::min(range.EndPos.CharIndex + 1, endLength), around);
        } else {
            doc.GetCharFormatInPar(par, range.StartPos.CharIndex, around);
        }
    }
    // Only underline and colour are taken from the surroundings, so bold or a font set inside the
    // link survives. An empty link has no text to format.
    if (CompareDocPos(range.StartPos, range.EndPos) < 0) {
        TCharFormatRec format = UndefinedCharFormat;
        format[cpUnderline] = around[cpUnderline];
        format[cpColor] = around[cpColor];
        doc.ApplyCharFormat(nullptr, &range, format, 1);
    }
    KeepCaretClearSelection(doc);
}

void DeactivateHyperlinks(TDoc& doc) {
    const std::vector<TField*> links = SelectedHyperlinks(doc);
    for (auto it = links.rbegin(); it != links.rend(); ++it) DeactivateHyperlink(doc, *it);
    // Each DeactivateHyperlink call clears the selection in the post actions, so it has to be put
    // back after the loop.
    KeepCaretAndSelection(doc);
}

TField* SetHyperlinks(TDoc& doc, const std::wstring& instruction, const std::wstring* text) {
    std::vector<TDocRangeRec> ranges;
    const bool selected = doc.HasSelection();
    if (selected) {
        // The ranges are copied because the document's selection is collapsed to the caret before
        // the edits begin.
        for (int i = 0; i < doc.Selection->GetCount(); ++i) ranges.push_back(*doc.Selection->GetRange(i));
    } else {
        TDocRangeRec caret{};
        caret.StartPos = caret.EndPos = MakePos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex);
        ranges.push_back(caret);
    }
    // A link made at the bare caret without a text shows its address, so it is never an invisible, empty link.
    std::wstring shown = text ? OneLine(*text) : std::wstring();
    if (!selected && shown.empty()) {
        const THyperlinkInstr parsed = ParseHyperlinkInstr(instruction);
        shown = OneLine(parsed.Address.empty() ? parsed.Bookmark : parsed.Address);
    }
    // From here on the edits use the copied ranges; the live selection is just the caret.
    doc.Selection->SetSingleRange(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, doc.CaretPos.ParIndex,
                                  doc.CaretPos.CharIndex);
    TField* last = nullptr;
    // Because of the backward walk, the link returned is the one made in the earliest range that
    // accepted a link, not in the final one.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        TDocRangeRec range = *it;
        range.StartPos = MakePos(range.StartPos.ParIndex, range.StartPos.CharIndex);
        range.EndPos = MakePos(range.EndPos.ParIndex, range.EndPos.CharIndex);
        // The text replaces a range inside one paragraph only: typed over paragraph, cell or row ends it would
        // join what a table keeps apart.
        const bool onePar = range.StartPos.ParIndex == range.EndPos.ParIndex && !doc.IsRowEndPar(range.StartPos.ParIndex);
        // A selection without a given text keeps its wording and only gets the field. With "Home"
        // typed over 3 to 8, the range becomes 3 to 7, and the marks are placed around that.
        if ((!selected || text) && !shown.empty() && onePar)
            range = TypeOver(doc, range.StartPos, range.EndPos, shown);
        TField* link = AddFieldRecorded(doc, fkField, ftHyperlink, instruction, range.StartPos, range.EndPos,
                                        kMarkOrderLast, kMarkOrderLast);
        // A refused range is skipped and the remaining ranges are still handled.
        if (!link) continue;
        last = link;
        if (CompareDocPos(range.StartPos, range.EndPos) < 0) {
            const TCharFormatRec format = HyperlinkCharFormat();
            doc.ApplyCharFormat(nullptr, &range, format, 1);
        }
    }
    TPostActions& post = doc.GetPostActions();
    if (!selected && last) {
        // The range is read again from the finished link, so that the caret lands behind it. With
        // a selection, or when no link was made, the caret stays where the document has it.
        TDocRangeRec range;
        if (doc.GetFieldRange(last, range)) post.CaretPos = MakePos(range.EndPos.ParIndex, range.EndPos.CharIndex);
    } else {
        post.CaretPos = MakePos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex);
    }
    post.Selection->Clear();
    return last;
}

void HyperlinkAddressesAsText(TDoc& doc) {
    const std::vector<TField*> links = SelectedHyperlinks(doc);
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        TField* link = *it;
        TDocRangeRec range;
        if (!FieldExists(doc, link) || !doc.GetFieldRange(link, range)) continue;
        const std::wstring address = OneLine(AddressText(*link));
        // A result that contains a note end is not replaced; the user is told and the loop goes on
        // with the next link.
        if (doc.RangeHasNoteEnd(range)) {
            MsgBoxInfo(kNoteEndMessage);
            continue;
        }
        std::wstring current;
        doc.GetRangeTextW(range, 0, current);
        // A text that already shows the address records no change. An address text is empty only
        // when the link has neither address nor bookmark, and replacing would then wipe its
        // visible text.
        if (current == address || address.empty()) continue;
        TStateFlagScope keepLink(doc, sfKeepHyperlinkOnReplace, true);
        ReplaceFieldResult(doc, link, range, address);
    }
    KeepCaretAndSelection(doc);
}

void PushHyperlinkHistory(TDoc& doc, TField* link) {
    // While HyperlinkForward follows an entry, this flag is set, and a push would otherwise cut
    // off the entries still ahead.
    if (!link || doc.GetStateFlag(sfWalkingHistory)) return;
    auto& history = doc.HyperlinkHistory;
    const int32_t current = doc.HyperlinkHistoryIndex;
    // Following the current entry again adds no duplicate and keeps the entries after it.
    if (current >= 0 && current < static_cast<int32_t>(history.size()) &&
        history[static_cast<size_t>(current)] == link->Handle())
        return;
    // Entries after the current one are dropped before the new one is added: with four entries and
    // index 1, two are kept, the new link becomes the third and the index becomes 2. An index of
    // -1 empties the list first.
    history.resize(static_cast<size_t>(std::max(current + 1, 0)));
    history.push_back(link->Handle());
    doc.HyperlinkHistoryIndex = static_cast<int32_t>(history.size()) - 1;
}

bool CanHyperlinkBack(TDoc& doc) {
    // The search includes the current index, because that entry is the one HyperlinkBack goes to
    // next; CanHyperlinkForward therefore starts one further.
    for (int32_t i = doc.HyperlinkHistoryIndex; i >= 0; --i)
        if (HistoryField(doc, i)) return true;
    return false;
}

bool CanHyperlinkForward(TDoc& doc) {
    for (int32_t i = doc.HyperlinkHistoryIndex + 1; i < static_cast<int32_t>(doc.HyperlinkHistory.size()); ++i)
        if (HistoryField(doc, i)) return true;
    return false;
}

void HyperlinkBack(TDoc& doc) {
    LeaveHeaderFooterEditing(doc);
    // The index is limited to the last entry, then moves down past entries whose field is gone. If
    // none is left it becomes -1, which leaves the whole list ahead for going forward.
    int32_t index = std::min(doc.HyperlinkHistoryIndex, static_cast<int32_t>(doc.HyperlinkHistory.size()) - 1);
    while (index >= 0 && !HistoryField(doc, index)) --index;
    if (index < 0) {
        doc.HyperlinkHistoryIndex = -1;
        return;
    }
    TField* link = HistoryField(doc, index);
    TDocRangeRec range;
    // A link in a header or footer does not move the caret, yet the index below still steps past
    // it, so the next call reaches an older entry.
    if (doc.GetFieldRange(link, range) && doc.GetStoryOfPar(range.StartPos.ParIndex) != stHeadersFooters)
        doc.MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
    // With entries A and B and index 1, going back puts the caret at B and sets the index to 0;
    // going forward then follows B again and sets it to 1.
    doc.HyperlinkHistoryIndex = index - 1;
    RequestUIRefresh();
}

void HyperlinkForward(TDoc& doc) {
    int32_t index = doc.HyperlinkHistoryIndex + 1;
    const auto count = static_cast<int32_t>(doc.HyperlinkHistory.size());
    while (index < count && !HistoryField(doc, index)) ++index;
    // With no living entry ahead, the index is left unchanged.
    if (index >= count) return;
    TField* link = HistoryField(doc, index);
    {
        TStateFlagScope walking(doc, sfWalkingHistory, true);
        // Page and note references with the hyperlink switch hold a bookmark name rather than an
        // address, so they are resolved here and not by FollowHyperlink.
        if ((link->Type == ftPageRef || link->Type == kNoteRefType) && FieldHasHyperlinkSwitch(*link)) {
            if (link->Type == ftPageRef) {
                GoToBookmark(doc, NameFromWide(ParseRefFieldInstr(link->Instruction).Bookmark), false, nullptr);
            } else if (TField* bookmark = FindBookmarkField(
                           doc, ParseNoteRefInstr(NameFromWide(link->Instruction)).Bookmark)) {
                TDocRangeRec range;
                TDocRangeRec noteRange;
                // The bookmark has to start at a note reference; the caret then goes to the range
                // of that reference's partner field. If any step of this chain finds nothing, the
                // caret stays, but the history index still advances.
                TField* reference = doc.GetFieldRange(bookmark, range)
                                        ? doc.GetFieldAt(range.StartPos, nullptr, nullptr, kAnyFieldType,
                                                         fkNoteReference)
                                        : nullptr;
                if (reference && reference->Partner && doc.GetFieldRange(reference->Partner, noteRange)) {
                    doc.MoveCaretTo(noteRange.StartPos.ParIndex, noteRange.StartPos.CharIndex, 0, cpfClearSelection);
                    doc.ScrollCaretIntoView(smPlain);
                }
            }
        } else {
            FollowHyperlink(doc, link);
        }
    }
    doc.HyperlinkHistoryIndex = index;
    RequestUIRefresh();
}

void FollowHyperlink(TDoc& doc, TField* link) {
    if (!FieldExists(doc, link)) return;
    const THyperlinkInstr parsed = ParseHyperlinkInstr(link->Instruction);
    // Without an address the link points into this same document. If the bookmark is empty as
    // well, nothing is done.
    if (parsed.Address.empty()) {
        if (!parsed.Bookmark.empty()) GoToBookmark(doc, NameFromWide(parsed.Bookmark), false, link);
        return;
    }
    const TFieldCommandServices& services = Answers<TFieldCommandServices>();
    PlayEventSound(kFollowSoundEvent);
    const std::string address8 = NameFromWide(parsed.Address);
    const bool web = IsHyperlinkAddress(address8) && parsed.Address.find(L"file://") == std::wstring::npos;
    if (!web) {
        // The target is opened first, because the bookmark can only be looked up in the document
        // that activateOpenDocument then returns. If that gives null, the jump is left out.
        if (services.openHyperlinkTarget) services.openHyperlinkTarget(doc, parsed.Address);
        if (!parsed.Bookmark.empty()) {
            std::wstring path = parsed.Address;
            if (path.rfind(L"file://", 0) == 0) path.erase(0, 7);
            if (services.activateOpenDocument)
                if (TDoc* other = services.activateOpenDocument(path))
                    GoToBookmark(*other, NameFromWide(parsed.Bookmark), false, nullptr);
        }
        return;
    }
    std::wstring target = parsed.Address;
    // For a web address the bookmark travels as the part after "#", in one string with the
    // address.
    if (!parsed.Bookmark.empty()) target += L"#" + parsed.Bookmark;
    if (services.openHyperlinkTarget) services.openHyperlinkTarget(doc, target);
}

int SelectBrokenHyperlinks(TDoc& doc) {
    // The loop below reads FieldIndex, so the index is rebuilt first.
    doc.ReindexFields();
    std::vector<TDocRangeRec> broken;
    for (int i = 0; i < doc.FieldIndex.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.FieldIndex[i]);
        if (field->Kind != fkField || field->Type != ftHyperlink) continue;
        const THyperlinkInstr parsed = ParseHyperlinkInstr(field->Instruction);
        // Only links with a bookmark and no address can be checked against this document's
        // bookmarks; links with an address are not counted.
        if (!parsed.Address.empty() || parsed.Bookmark.empty()) continue;
        TDocRangeRec range;
        if (!doc.GetFieldRange(field, range) || doc.GetStoryOfPar(range.StartPos.ParIndex) == stHeadersFooters)
            continue;
        if (!FindBookmarkField(doc, NameFromWide(parsed.Bookmark))) broken.push_back(range);
    }
    // The question is asked only if something was found. A declined question leaves the caret and
    // selection alone but still returns the number of broken links.
    if (broken.empty() || !MsgBoxOptional(kBrokenLinksQuestion, kBrokenLinksQuestionId))
        return static_cast<int>(broken.size());
    LeaveHeaderFooterEditing(doc);
    doc.Selection->SetCount(0);
    for (const TDocRangeRec& range : broken) doc.Selection->Add(range);
    // Merging can leave fewer ranges than links, which is why the return value counts the
    // collected list and not the selection.
    doc.Selection->SortAndMerge();
    {
        // The caret moves to the first range under this flag, and the view is scrolled by the
        // explicit call after the selection change is announced.
        TStateFlagScope storeOnly(doc, sfScrollStoreOnly, true);
        const TDocRangeRec& first = *doc.Selection->GetRange(0);
        doc.MoveCaretTo(first.StartPos.ParIndex, first.StartPos.CharIndex, 0, 0);
    }
    doc.SelectionChanged();
    doc.ScrollCaretIntoView(smPlain);
    if (const auto repaint = Answers<TModelLayoutServices>().repaint) repaint(doc);
    RequestUIRefresh();
    return static_cast<int>(broken.size());
}

void RegisterHyperlinkRoutines() {
    RegisterEditRoutine(eoRemoveHyperlink, RemoveHyperlinkRoutine);
    RegisterEditRoutine(eoDeactivateHyperlinks, DeactivateHyperlinksRoutine);
    // This routine is registered by its argument type, since it needs the instruction and the
    // display text; the others are registered by operation code and ignore their arguments.
    RegisterEditRoutine<TSetHyperlinkArgs, SetHyperlinkRoutine>();
    RegisterEditRoutine(eoHyperlinkAddressAsText, AddressAsTextRoutine);
}
