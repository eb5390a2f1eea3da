// Paragraph formatting, styles and lists: the current format (the brush's while the Format Brush collects)
// gives a change record; one paragraph-format operation applies it to the selection or the caret's
// paragraph, so each command is one undo step.
#include "commands/executors/ParagraphCommands.h"

#include <memory>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/RequestRefresh.h"
#include "dialogs/format/BorderForm.h"
#include "dialogs/format/EditTabsForm.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/lists/BulletPicture.h"
#include "dialogs/lists/BulletSymbol.h"
#include "dialogs/lists/ListCommand.h"
#include "dialogs/lists/ListPaneCommands.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/styles/EditStyleListForm.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "editing/EditOperationArgs.h"
#include "editing/format/FormatBrush.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/HelpTopics.h"
#include "foundation/ParPropIndex.h"
#include "foundation/settings/Options.h"

namespace {

// One step command: kind selects what TNudgeParagraphArgs moves, and amount is its signed step.
// Only kinds 0 and 1 use an amount here; the others pass 0.
struct TNudgeRow {
    int32_t id;
    uint8_t kind;
    int32_t amount;
};
// Two ids may share a kind, as the promote and demote pairs do. For example,
// kCmdDecreaseLeftIndent gives kind 0 with step -360.
constexpr TNudgeRow kNudges[] = {
    {kCmdIncreaseLeftIndent, 0, 360},
    {kCmdDecreaseLeftIndent, 0, -360},
    {kCmdIncreaseFirstLineOutdent, 1, 360},
    {kCmdDecreaseFirstLineOutdent, 1, -360},
    {kCmdDecreaseSpacingBeforeParagraph, 2, 0},
    {kCmdIncreaseSpacingBeforeParagraph, 3, 0},
    {kCmdDecreaseSpacingAfterParagraph, 4, 0},
    {kCmdIncreaseSpacingAfterParagraph, 5, 0},
    {kCmdPromoteListItem9340, 6, 0},
    {kCmdPromoteListItem9342, 6, 0},
    {kCmdDemoteListItem9341, 7, 0},
    {kCmdDemoteListItem9343, 7, 0},
};

// An on/off paragraph property and its command; FillParagraphChange works out the new value from
// the current one.
struct TBooleanRow {
    int32_t id;
    int prop;
};
constexpr TBooleanRow kBooleans[] = {
    {kCmdKeepWithNextParagraph, ppKeepWithNext},
    {kCmdKeepParagraphLinesTogether, ppKeepTogether},
    {kCmdPageBreakBeforeParagraph, ppPageBreakBefore},
    {kCmdWidowOrphanControl, ppWidowControl},
    {kCmdDonTAddSpaceBetweenParagraphsOfTheSameStyle, ppContextualSpacing},
};

struct TSpacingRow {
    int32_t id;
    int32_t spacing;
};
// Each value is used with a line spacing multiple of 1, so 240 is one line, 360 one and a half and
// 480 two.
constexpr TSpacingRow kLineSpacings[] = {
    {kCmdSingleLineSpacing, 240}, {kCmdN15LineSpacing, 360}, {kCmdDoubleLineSpacing, 480}};

// The commands whose every path needs a dialog, a side pane, the command-bar band or the Find/Replace window.
bool ParagraphCommandNeedsMissingNeighbour(int32_t id) {
    // Both the executor and HandlesParagraphCommand ask this. An id listed here runs only through
    // its hook and never reaches the paragraph code below, so a command implemented in this file
    // must not be listed.
    switch (id) {
        case kCmdFindParagraphFormat:
        case kCmdReplaceParagraphFormat:  // the Find/Replace window
        case kCmdOpenStyleListBox:
        case kCmdSpacingBeforeAndAfter:       // command-bar band
        case kCmdFindStyle:
        case kCmdReplaceStyle:  // style dialogs
        case kCmdNewStyle:
        case kCmdModifyStyle:
        case kCmdUpdateHighlightedStyleToMatchDocumentSelection:
        case kCmdDeleteStyle:
        case kCmdApplyStyleToDocumentSelection:
        case kCmdSelectParagraphsAssociatedWithHighlightedStyle:
        case kCmdImportStyles:  // Styles pane
            return true;
        default: return false;
    }
}

// The copied paragraph format is also the brush's; the brush forgets the style its formats came with.
void SetBrushParFormat(const TParFormatRec& format) {
    // The clipboard is filled first because the next line reads the format back from it. Its
    // present caption is passed in again and so stays.
    FillFormatClipboard(format, ParFormatClipboard().caption);
    FormatBrushState().ParFormat = ParFormatClipboard().parFormat;
    FormatBrushState().StyleName.clear();
}

using TOwnedRanges = std::unique_ptr<TCompoundFragment, TFragmentReleaser>;

// Null stands both for no list (handle 0) and for a selection with mixed lists (kUndefined). A
// caller that must tell them apart reads the handle itself, as ToggleList does for listDefined.
TAutoList* ListAtCaret(const TDoc& doc) {
    const int32_t handle = doc.CurParFormat.AutoList;
    if (handle == 0 || handle == kUndefined) return nullptr;
    return ObjectOf<TAutoList>(static_cast<THandle>(handle));
}

// 9320..9322: the gallery's default list of the kind, or the list formatting removed.
void ToggleList(TDoc& doc, int32_t id) {
    if (!doc.CanFormatListDirectly()) return;
    TAutoList* current = ListAtCaret(doc);
    const int32_t level = doc.CurParFormat.ListLevel;
    // The facts are gathered here and judged in ListToggleApplies, which needs no document. A
    // handle of 0 counts as defined with no list; only kUndefined makes listDefined false.
    TListToggleFacts facts;
    facts.fromGallery = (CommandManager().Flags & cfListFromGallery) != 0;
    facts.listDefined = doc.CurParFormat.AutoList != kUndefined;
    facts.hasList = current != nullptr;
    // The cast turns 0x80 into -128, the undefined level. Compared without it, the value would be
    // 128, which no signed byte holds.
    facts.levelDefined = level != static_cast<int8_t>(0x80);
    // The level may be undefined when these questions are asked; ListToggleApplies returns before
    // it reads the answers in that case.
    facts.levelIsBullet = current && current->IsBulletLevel(level);
    facts.levelIsNumbering = current && current->IsNumberingLevel(level);
    facts.singleLevel = current && current->Simple != 0;
    const int kind = id == kCmdBullets ? gkBulleted : id == kCmdNumbering ? gkNumbered : gkOutline;
    const TAutoList* gallery = DefaultGalleryList(kind);
    if (ListToggleApplies(id, facts, GalleryDefault(kind), gallery != nullptr)) {
        // A neighbouring list, when one is found, is applied as it is, so no further list is added
        // to the document.
        if (TAutoList* neighbour = doc.FindNeighbourList(gallery, nullptr)) {
            RunOperation(doc, TApplyListArgs{.list = neighbour});
            return;
        }
        // The document gets its own copy, picture bullets included; the gallery's lists never leave it.
        auto* copy = new TAutoList;
        copy->AssignWithBullets(*gallery, &doc);
        // The document's list table takes the copy before the operation runs, and the operation
        // gets only a pointer to it.
        doc.AutoLists.Add(copy);
        RunOperation(doc, TApplyListArgs{.list = copy});
    } else {
        RunOperation(doc, TRemoveListArgs{});
    }
}

// 9370..9373, 9535, 9536: lists that a style carries are changed through the style, not directly.
void DirectListCommand(TDoc& doc, int32_t id) {
    if (!doc.CanFormatListDirectly()) return;
    {
        // The flag holds only while the operation runs. The braces end it before the selection is
        // looked at again below.
        TStateFlagScope listFlag(doc, sfKeepMarginSelection, true);
        // The range test relies on the four size ids being consecutive; an id put between them
        // would be treated as a size change.
        if (id >= kCmdDecreaseBulletSize && id <= kCmdIncreaseNumberSize) {
            const uint8_t grow = id == kCmdIncreaseBulletSize || id == kCmdIncreaseNumberSize ? 1 : 0;
            uint8_t changed = 0;
            RunOperation(doc, TFormatListLevelArgs{.grow = grow, .changed = &changed});
        } else {
            RunOperation(doc, TRemoveListArgs{});
        }
    }
    // If the caret's paragraph has lost its list, a margin selection has nothing left to rest on,
    // so the selection change is announced, after the flag has been put back.
    if (doc.GetStateFlag(sfMarginParSelection) && !ListAtCaret(doc)) doc.SelectionChanged();
}

// Reads the paragraph's own format, not the current format that ListAtCaret uses. The index must
// be a valid paragraph.
TAutoList* ListOfParIndex(TDoc& doc, int32_t p) {
    const int32_t handle = doc.GetPar(p)->Format.AutoList;
    if (handle == 0 || handle == kUndefined) return nullptr;
    return ObjectOf<TAutoList>(static_cast<THandle>(handle));
}

// One whole-paragraph range per paragraph of the caret's story, from..to, that carries the list (and, level
// not -1, that level).
// False when there is none.
bool ListParagraphRanges(TDoc& doc, const TAutoList* list, int32_t level, int32_t from, int32_t to,
                         TCompoundFragment& ranges) {
    bool any = false;
    for (int32_t p = from; p <= to; ++p) {
        if (ListOfParIndex(doc, p) != list) continue;
        if (level >= 0 && doc.GetPar(p)->Format.ListLevel != level) continue;
        const int32_t length = doc.GetPar(p)->GetCharCount();
        // The first hit replaces whatever the fragment held and later ones are added. With the
        // list on paragraphs 3, 5 and 6, the result is three ranges. Without a hit the fragment is
        // left as it came, so callers must heed the return value.
        if (!any) {
            ranges.SetSingleRange(p, 0, p, length);
            any = true;
        } else {
            TDocRangeRec range;
            SetDocRange(p, 0, p, length, range);
            ranges.Add(range);
        }
    }
    return any;
}

// 9530, 9531: a copy of the caret's list takes the picked bullet at the caret's level; it replaces the list when
// the selection holds every paragraph of the list at that level, else it joins the document's lists for the
// selection.
template <class Choose>
void ChooseBulletCommand(TDoc& doc, Choose choose) {
    // The callable edits one TListLevel and returns false when the user cancels. It works on a
    // copy, so a cancelled choice changes nothing in the document and the copy is freed on return.
    if (!doc.CanFormatListDirectly()) return;
    TAutoList* list = ListAtCaret(doc);
    if (!list) return;
    const int8_t level = doc.CurParFormat.ListLevel;
    // An undefined level (-128) or one outside the table falls back to level 0, which keeps the
    // array access in range.
    const int index = level < 0 || level >= kListLevelCount ? 0 : level;
    auto copy = std::make_unique<TAutoList>();
    copy->AssignWithBullets(*list, &doc);
    if (!choose(copy->Levels[index])) return;
    TPooledFragment ranges;
    bool whole = false;
    // The whole document is searched, not just the caret's story, because changing the list would
    // also change its paragraphs elsewhere. With the level on paragraphs 4, 6 and 9 and a
    // selection spanning 4 to 7, paragraph 9 lies outside, so whole becomes false and only the
    // selection gets the new list.
    if (ListParagraphRanges(doc, list, index, 0, doc.GetParCount() - 1, *ranges) && doc.HasSelection()) {
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        whole = true;
        for (int k = 0; k < ranges->GetCount() && whole; ++k) {
            const TDocRangeRec& r = *ranges->GetRange(k);
            whole = r.StartPos.ParIndex >= span.StartPos.ParIndex && r.EndPos.ParIndex <= span.EndPos.ParIndex;
        }
    }
    if (whole) {
        // The copy serves only as the definition here; it is still owned by this function and
        // freed when it returns.
        RunOperation(doc, TChangeListArgs{.list = list, .definition = copy.get()});
        return;
    }
    // Ownership passes to the document's lists, which must hold the list before it is applied.
    TAutoList* added = copy.release();
    doc.AutoLists.Add(added);
    RunOperation(doc, TApplyListArgs{.list = added});
}

// 9532: the caret level's picture bullet is copied, as the one picture of a scratch document, to the clipboard.
void SendBulletPictureToClipboard(TDoc& doc) {
    const TAutoList* list = ListAtCaret(doc);
    if (!list) return;
    const int8_t level = doc.CurParFormat.ListLevel;
    TShape* picture = list->Levels[level < 0 || level >= kListLevelCount ? 0 : level].PictureBullet;
    if (!picture) return;
    const std::unique_ptr<TDoc> scratch = BulletPictureDocument(*picture);
    if (!scratch) return;
    // kCmdCopy works on the current document, so the scratch one takes that place for the call. It
    // is declared before the scope and therefore outlives it, and the user's document is current
    // again before the scratch is destroyed.
    TCurrentDocScope current(scratch.get());
    CommandManager().ExecuteCommand(kCmdCopy);
}

// Runs a list operation on the given paragraphs as if they were selected; the user's selection comes back.
template <class Args>
void ApplyListToParagraphs(TDoc& doc, const Args& args, const TCompoundFragment& ranges) {
    // The selection is swapped directly, without an announcement, and both it and the caret are
    // put back even when the operation throws. SelectionChanged is called once, after a successful
    // run, when the user's own selection is in place again.
    TPooledFragment selection;
    selection->Assign(*doc.Selection);
    const TDocPosRec caret = doc.CaretPos;
    doc.Selection->Assign(ranges);
    try {
        RunOperation(doc, args);
    } catch (...) {
        doc.Selection->Assign(*selection);
        doc.CaretPos = caret;
        throw;
    }
    doc.Selection->Assign(*selection);
    doc.CaretPos = caret;
    doc.SelectionChanged();
}

// 9350 a new copy of the caret's list; 9351 the nearest earlier list of the story with the same numbering.
void ContinueList(TDoc& doc, int32_t id) {
    TAutoList* list = ListAtCaret(doc);
    if (!list) return;
    const int32_t caretPar = doc.CaretPos.ParIndex;
    const TStory story = doc.GetStoryOfPar(caretPar);
    const int32_t first = doc.GetStoryFirstPar(story), last = doc.GetStoryLastPar(story);
    TAutoList* target = list;
    if (id == kCmdResumePreviousList) {
        target = nullptr;
        // The search runs upwards from the paragraph above the caret and stops at the first match
        // or the story's start. With the caret in paragraph 12 and the story starting at 3, it
        // looks at 11 down to 3. Paragraphs of the caret's own list are passed over, since
        // resuming that list would change nothing.
        for (int32_t p = caretPar - 1; p >= first && !target; --p) {
            TAutoList* other = ListOfParIndex(doc, p);
            if (other && other != list && SameAutoLists(*other, *list, 2)) target = other;
        }
        if (!target) return;
    }
    // The lambda is generic because the two commands pass different argument types. A selection
    // over several paragraphs is used as it stands; a caret, or a selection within one paragraph,
    // stands for the list's own paragraphs.
    const auto apply = [&](const auto& args) {
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        if (doc.HasSelection() && span.StartPos.ParIndex != span.EndPos.ParIndex) {
            RunOperation(doc, args);
            return;
        }
        TPooledFragment ranges;
        // A new list begins at the caret and leaves earlier items in the old one, while resuming
        // moves every item in the story. With the list on paragraphs 5 to 8 and the caret in 7,
        // the new list takes 7 and 8; resuming takes 5 to 8.
        if (ListParagraphRanges(doc, list, -1, id == kCmdStartNewList ? caretPar : first, last, *ranges))
            ApplyListToParagraphs(doc, args, *ranges);
    };
    if (id == kCmdStartNewList)
        apply(TApplyListCopyArgs{.list = target});
    else
        apply(TApplyListArgs{.list = target});
}

// 9562, 9563 the caret's list; 9564, 9565 its level: the paragraphs of the story become the selection.
void SelectList(TDoc& doc, int32_t id) {
    TAutoList* list = ListAtCaret(doc);
    if (!list) return;
    const TStory story = doc.GetStoryOfPar(doc.CaretPos.ParIndex);
    // The comparison relies on both level commands having ids above the two whole-list commands.
    // For those, -1 tells ListParagraphRanges to accept any level.
    const int32_t level = id >= kCmdSelectListLevel9564 ? doc.GetPar(doc.CaretPos.ParIndex)->Format.ListLevel : -1;
    TPooledFragment ranges;
    if (!ListParagraphRanges(doc, list, level, doc.GetStoryFirstPar(story), doc.GetStoryLastPar(story), *ranges))
        return;
    doc.Selection->Assign(*ranges);
    doc.SelectionChanged();
    RequestRefresh();
}

// 9300: the style list dialog on the caret's style; what it changed, or the style it applies, is one undo step.
void ShowStyles(TDoc& doc) {
    const int32_t caretStyle = GetParProp(doc.CurParFormat, ppStyleIndex);
    std::unique_ptr<TFormatStyleListInfo> info = ShowStyleListDialog(doc, caretStyle == kUndefined ? -1 : caretStyle);
    // A cancelled dialog, or one that neither changed the styles nor chose one to apply, leaves no
    // undo step. A StyleToApply below 0 means none was chosen.
    if (!info || (!info->NewStyles && info->StyleToApply < 0)) return;
    // release() hands the dialog's result over to the operation; it is no longer freed here.
    RunOperation(doc, TChangeStyleListArgs{.info = info.release()});
}

// True means the id belongs here, even if there was nothing to do, as with a list command outside
// a list. The caller then skips the change record; false sends it on to the dialogs, nudges and
// property changes.
bool RunOwnCommand(TDoc& doc, int32_t id) {
    switch (id) {
        case kCmdStyle9300: ShowStyles(doc); return true;
        case kCmdCopyParagraphFormat:
            SetBrushParFormat(doc.CurParFormat);
            RequestRefresh();
            return true;
        case kCmdResetParagraphFormat: {
            // The ranges are a fragment the caller must give back; TOwnedRanges does so after the
            // operation, also when it throws.
            TOwnedRanges target(doc.GetSelectionOrCaretPar());
            RunOperation(doc, TResetToStyleArgs{.ranges = target.get(), .kind = 0});  // the paragraph format
            return true;
        }
        case kCmdUpdateStyle: {
            RunOperation(doc, TUpdateStyleArgs{.style = -1});  // the current style
            return true;
        }
        case kCmdChooseBulletSymbol:
            ChooseBulletCommand(doc, [](TListLevel& level) { return ChooseBulletSymbol(level); });
            return true;
        case kCmdChooseBulletPicture:
            ChooseBulletCommand(doc, [&doc](TListLevel& level) { return ChooseBulletPicture(level, doc); });
            return true;
        case kCmdSendBulletPictureToClipboard: SendBulletPictureToClipboard(doc); return true;
        case kCmdSelectListInDocument:
        case kCmdIncludeDocumentSelectionInTheListHighlightedAbove:
        case kCmdSpecifyListFormattingForTheDocumentSelectionNewList:
        case kCmdUseHighlightedListTemplateToFormatDocumentSelectionNewList:
        case kCmdEditHighlightedListFormat9334:
        case kCmdRemoveHighlightedListFormat: RunListPaneCommand(doc, id); return true;
        case kCmdList:
        case kCmdEditListFormat9560:
        case kCmdEditListFormat9561: RunListCommand(doc); return true;  // the list bars' "Edit List Format..."
        case kCmdBullets:
        case kCmdNumbering:
        case kCmdOutlineList: ToggleList(doc, id); return true;
        case kCmdDecreaseBulletSize:
        case kCmdIncreaseBulletSize:
        case kCmdDecreaseNumberSize:
        case kCmdIncreaseNumberSize:
        case kCmdRemoveBullets:
        case kCmdRemoveNumbering: DirectListCommand(doc, id); return true;
        case kCmdStartNewList:
        case kCmdResumePreviousList: ContinueList(doc, id); return true;
        case kCmdSelectList9562:
        case kCmdSelectList9563:
        case kCmdSelectListLevel9564:
        case kCmdSelectListLevel9565: SelectList(doc, id); return true;
        case kCmdConvertToManualList9380:
        case kCmdConvertToManualList9381: {
            if (TAutoList* list = ListAtCaret(doc)) RunOperation(doc, TListNumbersToTextArgs{.list = list});
            return true;
        }
        default: return false;
    }
}

// Hooked commands leave early. The rest go in turn to RunOwnCommand, the three dialogs, the nudges
// and finally the change record, which ends either in the brush or in one operation on the
// document. The order matters: only what the earlier branches decline reaches FillParagraphChange.
void ExecuteParagraphCommand(int32_t id, void* data) {
    TDoc* doc = CurrentDoc();
    if (!doc) return;
    // A neighbour's command, answered by the hook its owner installed.
    if (ParagraphCommandNeedsMissingNeighbour(id)) {
        if (TCommandHook hook = CommandHook(id)) hook(id);
        return;
    }
    doc->AccumulateEditTime();
    doc->DeactivateOvertypeMulSelection();
    {
        // The flag covers the whole command, dialogs included, and gets its former value back at
        // the closing brace, before the last line runs.
        TStateFlagScope running(*doc, sfCharFormatPinned, true);
        const bool brushOn = CurrentCommandContext().mouseTool == mtFormatBrush;
        const bool toBrush = brushOn && IsFormatBrushCommand(id);
        // brushOn tells only that the mode is on; toBrush also requires a command the brush
        // collects. This is a copy, so later writes to the brush do not alter what the change is
        // compared with.
        const TParFormatRec current = toBrush ? FormatBrushState().ParFormat : doc->CurParFormat;
        // Collected into the brush, the change starts from the brush's format so that its other properties stay.
        TParFormatRec change = toBrush ? current : UndefinedParFormat;
        uint8_t nudgeKind = 0;
        int32_t amount = 0;
        if (RunOwnCommand(*doc, id)) {
            // ends on its own
        } else if (id == kCmdParagraphFormat) {
            // In Format Brush mode the dialog edits the brush's format, where undefined means "leave".
            TParFormatRec edited = brushOn ? FormatBrushState().ParFormat : doc->CurParFormat;
            // With the brush on, the dialog must be able to show and return undefined values,
            // hence the three-state option. On the document, only a heading in the selection adds
            // an option.
            const uint8_t options = brushOn                       ? kParDlgThreeState | kParDlgNoOutline
                                    : doc->SelectionHasHeading() ? kParDlgNoOutline
                                                                 : 0;
            if (ShowParFormatDialog(edited, options, brushOn ? kHelpParFormatBrush : kHelpParFormat)) {
                if (brushOn) {
                    SetBrushParFormat(edited);
                    RequestRefresh();
                } else {
                    // Only what the user altered is left. If just the alignment was changed, the
                    // other properties become undefined and each selected paragraph keeps its own.
                    // If nothing was altered, the record is clear and no operation runs.
                    RemoveEqualParProps(edited, doc->CurParFormat);
                    if (!IsParFormatClear(edited)) {
                        TOwnedRanges target(doc->GetSelectionOrCaretPar());
                        RunOperation(*doc, TFormatParagraphArgs{.ranges = target.get(), .format = &edited});
                    }
                }
            }
        } else if (id == kCmdParagraphBordersAndShading) {
            // In Format Brush mode the brush's borders are edited, three-state: undefined means "leave".
            const TParFormatRec& source = brushOn ? FormatBrushState().ParFormat : doc->CurParFormat;
            int32_t set = GetParProp(source, ppBorderSet);
            int32_t shading = GetParProp(source, ppBackColor);
            if (ShowBordersDialog(set, shading, brushOn)) {
                // On the document the record starts undefined, so it can carry no more than the
                // border set and the shading. On the brush it starts from the collected format,
                // which keeps the other properties.
                TParFormatRec edited = brushOn ? FormatBrushState().ParFormat : UndefinedParFormat;
                SetParProp(edited, ppBorderSet, set);
                SetParProp(edited, ppBackColor, shading);
                if (brushOn) {
                    SetBrushParFormat(edited);
                    RequestRefresh();
                } else {
                    RemoveEqualParProps(edited, doc->CurParFormat);
                    if (!IsParFormatClear(edited)) {
                        TOwnedRanges target(doc->GetSelectionOrCaretPar());
                        RunOperation(*doc, TFormatParagraphArgs{.ranges = target.get(), .format = &edited});
                    }
                }
            }
        } else if (id == kCmdTabs) {
            // Mixed tab tables open as none; the data, when given, is the stop to select first.
            const int32_t table = GetParProp(doc->CurParFormat, ppTabTable);
            TTabsRec rec{.defaultTab = doc->DefaultTab, .tableIndex = table == kUndefined ? 0 : table};
            if (ShowTabsDialog(rec, data ? *static_cast<const int32_t*>(data) : kUndefined, false)) {
                // The operation receives a bare pointer to two values, so their order counts:
                // default tab first, then the table index.
                int32_t tabs[2] = {rec.defaultTab, rec.tableIndex};
                RunOperation(*doc, TFormatTabsArgs{.tabs = tabs});
            }
        } else if (NudgeOfCommand(id, nudgeKind, amount)) {
            // A nudge passes a kind and a step instead of a finished value, so it needs no change
            // record and no comparison with the current format.
            TOwnedRanges target(doc->GetSelectionOrCaretPar());
            RunOperation(*doc, TNudgeParagraphArgs{.ranges = target.get(), .kind = nudgeKind, .step = amount});
        } else {
            if (id == kCmdPasteParagraphFormat) {
                change = ParFormatClipboard().parFormat;
            } else {
                // The result is not needed: an id the function does not know leaves the change as
                // it was, and on the document an undefined record is stopped by the clear test
                // below.
                FillParagraphChange(id, current, brushOn, change);
            }
            if (toBrush) {
                SetBrushParFormat(change);
                RequestRefresh();
            } else {
                // Properties that already have the wanted value are dropped. Choosing left
                // alignment where the current format is already left-aligned leaves nothing, so no
                // empty undo step is made.
                RemoveEqualParProps(change, current);
                if (!IsParFormatClear(change)) {
                    TOwnedRanges target(doc->GetSelectionOrCaretPar());
                    RunOperation(*doc, TFormatParagraphArgs{.ranges = target.get(), .format = &change});
                }
            }
        }
    }
    // Reached after every command that got past the hook check, whichever branch ran, so the flag
    // does not carry over into the next command.
    doc->SetStateFlag(sfNoCaretScroll, false);
}

// Must agree with the executor: a hooked id without an installed hook is reported as not handled,
// because running it would do nothing.
bool HandlesParagraphCommand(int32_t id) { return !ParagraphCommandNeedsMissingNeighbour(id) || CommandHook(id) != nullptr; }
}  // namespace

// For an id outside the table the two results are left untouched, so the caller's starting values
// stand.
bool NudgeOfCommand(int32_t id, uint8_t& kind, int32_t& amount) {
    for (const TNudgeRow& row : kNudges) {
        if (row.id != id) continue;
        kind = row.kind;
        amount = row.amount;
        return true;
    }
    return false;
}

// Writes only the properties the command is about and leaves the others as the caller set them up.
// With brush true, repeating a choice can take the property out of the brush again instead of
// setting it. False means the id is not one of these commands.
bool FillParagraphChange(int32_t id, const TParFormatRec& current, bool brush, TParFormatRec& change) {
    if (id >= kCmdLeftAlign && id <= kCmdJustifiedAlign) {
        // The alignment value is the id's distance from kCmdLeftAlign, so the ids must stay in the
        // order of the alignment values. Left gives 0.
        const int32_t alignment = id - kCmdLeftAlign;
        if (brush && GetParProp(current, ppAlignment) == alignment)
            SetParPropUndefined(change, ppAlignment);
        else
            SetParProp(change, ppAlignment, alignment);
        return true;
    }
    for (const TSpacingRow& row : kLineSpacings) {
        if (row.id != id) continue;
        // Spacing and multiple form a pair and are compared, set and cleared together. Double
        // spacing pressed with 480 and 1 already in the brush clears both; 480 with another
        // multiple does not count as the same and is set to 480 and 1.
        if (brush && GetParProp(current, ppLineSpacing) == row.spacing &&
            GetParProp(current, ppLineSpacingMultiple) == 1) {
            SetParPropUndefined(change, ppLineSpacing);
            SetParPropUndefined(change, ppLineSpacingMultiple);
        } else {
            SetParProp(change, ppLineSpacing, row.spacing);
            SetParProp(change, ppLineSpacingMultiple, 1);
        }
        return true;
    }
    for (const TBooleanRow& row : kBooleans) {
        if (row.id != id) continue;
        // In the brush, repeated presses go round three states: undefined, 1, 0 and undefined
        // again. On the document there are two, and a mixed selection first becomes 1 throughout.
        const int32_t v = GetParProp(current, row.prop);
        if (v == kUndefined)
            SetParProp(change, row.prop, 1);
        else if (brush && v == 0)
            SetParPropUndefined(change, row.prop);
        else
            SetParProp(change, row.prop, v == 0 ? 1 : 0);
        return true;
    }
    // Either value may be kUndefined for a mixed selection. That differs from 240, so the toggles
    // below then add the spacing instead of removing it.
    const int32_t before = GetParProp(current, ppSpaceBefore), after = GetParProp(current, ppSpaceAfter);
    switch (id) {
        case kCmdAddRemoveFirstLineIndent: {
            const int32_t first = GetParProp(current, ppFirstIndent);
            // Anything below 1 counts as no indent, a negative first line included: 0 and -360
            // both become 720, while 720 and any other positive value become 0.
            SetParProp(change, ppFirstIndent, first == kUndefined || first < 1 ? 720 : 0);
            return true;
        }
        case kCmdAddRemoveSpacingBeforeParagraph:
            // Only exactly 240 is removed; a spacing of 100 is first raised to 240 and goes to 0
            // on the next use.
            SetParProp(change, ppSpaceBefore, before == 240 ? 0 : 240);
            return true;
        case kCmdAddRemoveSpacingAfterParagraph: SetParProp(change, ppSpaceAfter, after == 240 ? 0 : 240); return true;
        case kCmdAddRemoveSpacingBeforeAndAfterParagraph: {
            // Both are removed only when both are 240. With 240 before and 0 after, the command
            // sets 240 on both sides.
            const int32_t both = before == 240 && after == 240 ? 0 : 240;
            SetParProp(change, ppSpaceBefore, both);
            SetParProp(change, ppSpaceAfter, both);
            return true;
        }
        default: return false;
    }
}

// True tells ToggleList to apply a list, false to remove the list formatting. The order of the
// tests counts, since each one rests on what those before it have ruled out.
bool ListToggleApplies(int32_t id, const TListToggleFacts& facts, int32_t galleryIndex, bool galleryHasKind) {
    if (galleryIndex == -1 || !galleryHasKind) return false;
    // A pick from the gallery applies the list even where the paragraph already has that kind, so
    // choosing it twice does not switch it off.
    if (facts.fromGallery) return true;
    // A selection with mixed lists loses its list formatting; a later use then finds no list and
    // applies one.
    if (!facts.listDefined) return false;
    if (!facts.hasList || !facts.levelDefined) return true;
    switch (id) {
        case kCmdBullets: return !facts.levelIsBullet;
        case kCmdNumbering: return !facts.levelIsNumbering;
        // A list with a single level becomes an outline list; one that already has several levels
        // is removed.
        case kCmdOutlineList: return facts.singleLevel;
        default: return false;
    }
}

// One registration covers the whole id range, and HandlesParagraphCommand decides for each id
// whether it can run at the moment.
void InstallParagraphFormatCommands() {
    RegisterCommandExecutor({kCmdFirstParagraph, kCmdLastParagraph, ExecuteParagraphCommand, HandlesParagraphCommand});
}
