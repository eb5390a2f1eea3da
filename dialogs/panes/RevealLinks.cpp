#include "dialogs/panes/RevealLinks.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/ParFormatForm.h"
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
#include "layout/pagination/Pagination.h"

namespace {

constexpr uint8_t kHeadingParagraphOptions = 2;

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

bool EditRevealRangesFont(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    if (ranges.empty()) return false;
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    TCharFormatRec start;
    doc.GetCommonCharFormat(fragment.get(), *fragment->GetRange(0), start);
    start[cpLanguage] = kUndefined;  // the language has its own link
    TCharFormatRec edited = start;
    if (!ShowFontFormatDialog(edited, 0, kHelpFontFormat) || CharFormatsEqual(start, edited)) return false;
    RunOperation(doc, TFontFormatArgs{.ranges = fragment.get(), .format = &edited});
    CaretToStart(doc, ranges);
    return true;
}

bool EditRevealRangesParagraph(TDoc& doc, const std::vector<TDocRangeRec>& ranges) {
    if (ranges.empty()) return false;
    TPooledFragment fragment;
    Fill(*fragment, ranges);
    TParFormatRec start;
    doc.GetCommonParFormat(fragment.get(), *fragment->GetRange(0), start);
    TParFormatRec edited = start;
    const uint8_t options = TouchesHeading(doc, ranges) ? kHeadingParagraphOptions : 0;
    if (!ShowParFormatDialog(edited, options, kHelpParFormat)) return false;
    edited.StyleIndex = start.StyleIndex;  // the dialog does not restyle
    if (ParFormatsEqual(start, edited)) return false;
    RunOperation(doc, TFormatParagraphArgs{.ranges = fragment.get(), .format = &edited});
    CaretToStart(doc, ranges);
    return true;
}

bool CopyComparedFormatting(TDoc& doc, const std::vector<TDocRangeRec>& source,
                            const std::vector<TDocRangeRec>& target) {
    if (source.empty() || target.empty()) return false;
    TPooledFragment from, to;
    Fill(*from, source);
    Fill(*to, target);
    TCharFormatRec chars;
    TParFormatRec pars;
    doc.GetCommonCharFormat(from.get(), *from->GetRange(0), chars);
    doc.GetCommonParFormat(from.get(), *from->GetRange(0), pars);
    TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    RunOperation(doc, TFontFormatArgs{.ranges = to.get(), .format = &chars});
    RunOperation(doc, TFormatParagraphArgs{.ranges = to.get(), .format = &pars});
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
    for (int32_t index : styles)
        if (index > 0 && doc.GetStyles().StyleAt(index)) names.push_back(doc.GetStyles().DisplayNameOf(index));
    if (names.empty()) return false;
    TStyleListEdit edit(doc, -1);
    bool deleted = false;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        int32_t current = edit.Styles().IndexOfDisplayName(*name);
        if (current > 0 && edit.DeleteStyle(current, true)) deleted = true;
    }
    if (!deleted) return false;
    std::unique_ptr<TFormatStyleListInfo> record = edit.Finish(-1);
    if (!record) return false;
    RunOperation(doc, TChangeStyleListArgs{.info = record.release()});
    return true;
}
