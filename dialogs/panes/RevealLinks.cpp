/*
 * Carries out the commands behind the reveal pane's links: selecting, formatting, restyling or
 * locking the ranges a report entry stands for. Most functions refuse an empty range list, copy
 * the ranges into a pooled fragment and pass it to RunOperation with a format in which undefined
 * properties are left out of the change. Style changes are made in a TStyleListEdit working list
 * and then committed as a whole. Several functions compare the undo history's index before and
 * after, because that is how they learn whether an operation recorded anything.
 */
#include "dialogs/panes/RevealLinks.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/LanguageDialogs.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/panes/RevealReport.h"
#include "dialogs/styles/EditStyleForm.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/StyleRecords.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/ParPropIndex.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr uint8_t kHeadingParagraphOptions = 2;

// The ranges must not be empty; callers check that first. Only the paragraph where the first range
// starts is asked, so it speaks for all of them. The result is null when that paragraph is no
// longer in the document.
const TStyle* StyleOfRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    const int32_t par = ranges.front().StartPos.ParIndex;
    if (par < 0 || par >= doc.GetParCount()) return nullptr;
    return doc.GetStyles().StyleAt(doc.GetPar(par)->Format.StyleIndex);
}

// A paragraph property with the one that goes with it.
void CopyParProperty(TParFormatRec& to, const TParFormatRec& from, int32_t property) {
    SetParProp(to, property, GetParProp(from, property));
    // First-line indent and line-spacing multiple travel with their partners, because a left
    // indent or spacing value copied alone would combine with the target's old companion value.
    if (property == ppLeftIndent) SetParProp(to, ppFirstIndent, GetParProp(from, ppFirstIndent));
    if (property == ppLineSpacing)
        SetParProp(to, ppLineSpacingMultiple, GetParProp(from, ppLineSpacingMultiple));
}

// The first range goes in through SetSingleRange and the others are added behind it. An empty list
// would leave the fragment untouched, so callers turn it away before.
void Fill(TCompoundFragment& fragment, const std::vector<TDocRangeRec>& ranges) {
    for (size_t i = 0; i < ranges.size(); ++i) {
        const TDocRangeRec& r = ranges[i];
        if (i == 0)
            fragment.SetSingleRange(r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex, r.EndPos.CharIndex);
        else
            fragment.Add(r);
    }
}

void CaretToStart(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    const TDocPosRec& start = ranges.front().StartPos;
    doc.MoveCaretTo(start.ParIndex, start.CharIndex, 0, cpfClearSelection);
    // Scrolling needs a document window; a document without one only has its caret moved.
    if (doc.Form) doc.ScrollCaretIntoView(smPlain);
}

bool TouchesHeading(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    for (const TDocRangeRec& range : ranges)
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex && p < doc.GetParCount(); ++p) {
            const TStyle* style = doc.GetStyles().StyleAt(doc.GetPar(p)->Format.StyleIndex);
            if (style && style->IsHeading()) return true;
        }
    return false;
}

}  // namespace

// Replaces the selection with the ranges. The document is told of the change before the caret
// moves, since the caret's new place is taken from the new selection. An empty list leaves
// everything as it was.
bool SelectRevealRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    if (ranges.empty()) return false;
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    doc.Selection->Assign(*fragment);
    doc.SelectionChanged();
    doc.MoveCaretToSelectionStart();
    if (doc.Form) doc.ScrollCaretIntoView(smTwoLines);
    return true;
}

bool EditRevealRangesFont(TDoc& doc, const std::vector<TDocRangeRec>& ranges, bool caretToStart) {
    if (ranges.empty()) return false;
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    TCharFormatRec start;
    doc.GetCommonCharFormat(fragment.get(), *fragment->GetRange(0), start);
    // Set before the copy is made, so both records agree on it and the comparison below does not
    // see the language as a change.
    start[cpLanguage] = kUndefined;  // the language has its own link
    TCharFormatRec edited = start;
    // The dialog works on a copy, so accepting it without a change is recognised here and records
    // no undo step.
    if (!ShowFontFormatDialog(edited, 0, kHelpFontFormat) || CharFormatsEqual(start, edited)) return false;
    RunOperation(doc, TFontFormatArgs{.ranges = fragment.get(), .format = &edited});
    if (caretToStart) CaretToStart(doc, ranges);
    return true;
}

bool EditRevealRangesParagraph(TDoc& doc, const std::vector<TDocRangeRec>& ranges, bool caretToStart) {
    if (ranges.empty()) return false;
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    TParFormatRec start;
    doc.GetCommonParFormat(fragment.get(), *fragment->GetRange(0), start);
    TParFormatRec edited = start;
    // One heading anywhere in the ranges is enough to switch the dialog's options.
    const uint8_t options = TouchesHeading(doc, ranges) ? kHeadingParagraphOptions : 0;
    if (!ShowParFormatDialog(edited, options, kHelpParFormat)) return false;
    // Restored before the comparison, so that a difference in the style index alone does not count
    // as an edit.
    edited.StyleIndex = start.StyleIndex;  // the dialog does not restyle
    if (ParFormatsEqual(start, edited)) return false;
    // Applied without a style: each paragraph keeps its own, whatever the common format read.
    SetParPropUndefined(edited, ppStyleIndex);
    RunOperation(doc, TFormatParagraphArgs{.ranges = fragment.get(), .format = &edited});
    if (caretToStart) CaretToStart(doc, ranges);
    return true;
}

bool CopyComparedFormatting(TDoc& doc, const std::vector<TDocRangeRec>& source,
                            const std::vector<TDocRangeRec>& target) {
    if (source.empty() || target.empty()) return false;
    TPooledFragment to;
    Fill(*to, target);
    TCharFormatRec chars;
    TParFormatRec pars;
    // The formats are read from the source before the target is changed, which matters when the
    // two overlap.
    ComparedFormats(doc, source, chars, pars);
    TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    RunOperation(doc, TFontFormatArgs{.ranges = to.get(), .format = &chars});
    RunOperation(doc, TFormatParagraphArgs{.ranges = to.get(), .format = &pars});
    // Either operation may record nothing, so the growth tells how many steps there are to name.
    // From 10 to 12 both were recorded: the newest and the one before it get the paste name and
    // are linked. From 10 to 11 only the newest is renamed.
    const int32_t grew = history.Index() - before;
    if (grew <= 0) return false;
    history.Newest()->NameIndex = onPasteAllFormatting;
    // The character and the paragraph step are taken back together.
    if (grew == 2) {
        history.Newest()->Flags |= ofLinked;
        if (TOperation* first = history.At(history.Index() - 1)) first->NameIndex = onPasteAllFormatting;
    }
    CaretToStart(doc, target);
    return true;
}

bool DeleteRevealStyles(TDoc& doc, const std::vector<int32_t>& styles) {
    std::vector<std::string> names;
    // Style index 0 and indexes without a style are passed over. Names are collected because each
    // deletion can shift the indexes of the styles that remain.
    for (int32_t index : styles)
        if (index > 0 && doc.GetStyles().StyleAt(index)) names.push_back(doc.GetStyles().DisplayNameOf(index));
    if (names.empty()) return false;
    TStyleListEdit edit(doc, -1);
    bool deleted = false;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        // Looked up afresh for each name, since the working list changes as the loop goes on; a
        // name already gone is skipped.
        int32_t current = edit.Styles().IndexOfDisplayName(*name);
        if (current > 0 && edit.DeleteStyle(current, true)) deleted = true;
    }
    if (!deleted) return false;
    std::unique_ptr<TFormatStyleListInfo> record = edit.Finish(-1);
    if (!record) return false;
    // Ownership of the record passes to the operation with release, so it must not be used here
    // afterwards.
    RunOperation(doc, TChangeStyleListArgs{.info = record.release()});
    return true;
}

// Direct formatting is removed by applying the style's own values for the listed properties, not
// by clearing them. If the style has 12 and the text 14, the text is set to 12. The values come
// from the style of the first range's paragraph, for all ranges.
bool RemoveRevealDirectFormatting(TDoc& doc, const std::vector<TDocRangeRec>& ranges, const TRevealDirectGroup& group) {
    if (ranges.empty() || group.properties.empty()) return false;
    const TStyle* style = StyleOfRanges(doc, ranges);
    // These defaults stand in when no style is found; otherwise GetEffectiveFormats works on them.
    TCharFormatRec styleChars = doc.DocDefaultCharFormat;
    TParFormatRec stylePars = DefaultParFormat;
    if (style) style->GetEffectiveFormats(&styleChars, &stylePars, efListIndents);
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    if (group.paragraph) {
        // Starting from an undefined format limits the operation to the group's properties. The
        // style index is left out so that paragraphs keep their style.
        TParFormatRec format = UndefinedParFormat;
        for (const TRevealProperty& p : group.properties)
            if (p.property != ppStyleIndex) CopyParProperty(format, stylePars, p.property);
        RunOperation(doc, TFormatParagraphArgs{.ranges = fragment.get(), .format = &format});
    } else {
        TCharFormatRec format = UndefinedCharFormat;
        // The range check keeps the property number within the character format's array. The
        // language is skipped, as it has its own link.
        for (const TRevealProperty& p : group.properties)
            if (p.property != cpLanguage && p.property >= 0 && p.property < kCharPropCount)
                format[p.property] = styleChars[p.property];
        RunOperation(doc, TFontFormatArgs{.ranges = fragment.get(), .format = &format});
    }
    // An unchanged index means that nothing was recorded, so the caret stays where it is.
    if (history.Index() == before) return false;
    CaretToStart(doc, ranges);
    return true;
}

// Unlike the removal above, this writes the values found in the text into the style. The partner
// of a left indent or line spacing comes from p.extra, which the report stored with the property.
bool MoveRevealFormattingIntoStyle(TDoc& doc, const std::vector<TDocRangeRec>& ranges, const TRevealDirectGroup& group) {
    if (ranges.empty() || group.properties.empty()) return false;
    const TStyle* style = StyleOfRanges(doc, ranges);
    if (!style) return false;
    TStyleListEdit edit(doc, -1);
    // The style is taken again from the edit's own list, because the changes must be made there
    // and not on the document's style.
    const TStyle* working = edit.Styles().StyleAt(style->Index());
    if (!working) return false;
    TStyle copy(&edit.Styles(), *working);
    for (const TRevealProperty& p : group.properties) {
        if (group.paragraph) {
            if (p.property == ppStyleIndex) continue;
            SetParProp(copy.ParFormat, p.property, p.value);
            if (p.property == ppLeftIndent) SetParProp(copy.ParFormat, ppFirstIndent, p.extra);
            if (p.property == ppLineSpacing) SetParProp(copy.ParFormat, ppLineSpacingMultiple, p.extra);
        } else if (p.property != cpLanguage && p.property >= 0 && p.property < kCharPropCount) {
            copy.CharFormat[p.property] = p.value;
        }
    }
    // The copy has no effect until it is handed back to the edit, which has to happen before the
    // commit.
    edit.TakeEdited(style->Index(), copy);
    return CommitStyleListEdit(edit);
}

bool ChangeRevealRangesLanguage(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    if (ranges.empty()) return false;
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    TCharFormatRec common;
    doc.GetCommonCharFormat(fragment.get(), *fragment->GetRange(0), common);
    // The dialog starts from the ranges' common language. Cancelling it or choosing that same
    // language changes nothing.
    int32_t language = common[cpLanguage];
    if (!ChooseLanguage(language, 0, "Language", kHelpLanguage) || language == common[cpLanguage]) return false;
    TCharFormatRec format = UndefinedCharFormat;
    format[cpLanguage] = language;
    TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    RunOperation(doc, TFontFormatArgs{.ranges = fragment.get(), .format = &format});
    // Without a new step, the newest entry would be some earlier command, and the renaming below
    // would mislabel it.
    if (history.Index() == before) return false;
    history.Newest()->NameIndex = onChangeLanguage;
    return true;
}

bool EditRevealStyle(TDoc& doc, int32_t style) {
    if (!doc.GetStyles().StyleAt(style)) return false;
    TStyleListEdit edit(doc, -1);
    const TStyle* working = edit.Styles().StyleAt(style);
    if (!working) return false;
    // The dialog edits a copy bound to the working list, so cancelling it drops the changes along
    // with the edit.
    TStyle copy(&edit.Styles(), *working);
    if (!ShowEditStyleDialog(edit.Styles(), style, copy, 0, &edit)) return false;
    edit.TakeEdited(style, copy);
    CommitStyleListEdit(edit);
    return true;
}

// Lets a command that acts on the selection work on the ranges, then puts the user's selection and
// caret back. The scope's flag covers both the selecting and the restoring, so the view does not
// jump to the ranges and back.
bool RunOnRevealRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges, const std::function<void()>& command) {
    if (ranges.empty() || !command || !doc.Selection) return false;
    TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
    TPooledFragment saved;
    // The selection has to be saved as a copy, since SelectRevealRanges overwrites the same
    // object.
    saved->Assign(*doc.Selection);
    const TDocPosRec caret = doc.CaretPos;
    SelectRevealRanges(doc, ranges);
    command();
    // A position the command took away is not given back.
    if (caret.ParIndex < doc.GetParCount()) {
        doc.Selection->Assign(*saved);
        doc.SelectionChanged();
        doc.SetCaretPos(caret, 0);
    }
    return true;
}

// The lock operation takes no ranges of its own and works on the selection, so the ranges are put
// there for its duration. SelectionChanged is called only once the saved selection is back. The
// result tells whether a step was recorded.
bool LockRevealRanges(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    if (ranges.empty() || !doc.Selection) return false;
    TPooledFragment saved;
    saved->Assign(*doc.Selection);
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    doc.Selection->Assign(*fragment);
    TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    RunOperation(doc, TLockSelectionArgs{});
    doc.Selection->Assign(*saved);
    doc.SelectionChanged();
    return history.Index() != before;
}

bool RevealRangesAreSelection(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    if (ranges.empty() || !doc.HasSelection()) return false;
    TPooledFragment wanted, selection;
    Fill(*wanted, ranges);
    // Sorting and merging happen on copies, so the document's selection is not altered. Both sides
    // need it, because the same stretch of text may be listed in another order or in more pieces.
    selection->Assign(*doc.Selection);
    wanted->SortAndMerge();
    selection->SortAndMerge();
    return wanted->Equals(*selection);
}
