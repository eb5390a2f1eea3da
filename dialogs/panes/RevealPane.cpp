// The reveal-formatting pane's window and the links it answers itself.
#include "dialogs/panes/RevealPane.h"

#include <windows.h>

#include <algorithm>

#include "dialogs/panes/HyperBoxMenuTarget.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/RevealLinks.h"
#include "document/Doc.h"
#include "editing/DispatchFlags.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/files/FileNames.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "layout/view/DocView.h"
#include "layout/view/HighlightMode.h"
#include "layout/view/ViewFeatures.h"
#include "foundation/strings/StringList.h"
#include "dialogs/panes/PaneMarkup.h"
#include "document/formatting/FormatNamesSource.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/ParPropIndex.h"
#include "foundation/numbers/DescribeFormatting.h"
#include "framework/application/Hints.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/panels/HyperBox.h"

namespace revealpane {

// These two bits live in the program-wide options, not in the pane, so the chosen scope and the
// direct-only setting outlast the pane and do not depend on the document shown.
constexpr uint32_t kWholeDocumentFlag = 0x20;
constexpr uint32_t kDirectOnlyFlag = 0x40;
constexpr int32_t kLastParagraphObjectKind = rlObjectKind + 12;  // breaks, tabs, spaces and hyphens

// Two families of ids, each covering 1000 values with the upper end excluded. For these lines the
// link id itself is the key into last_.codeRanges; the object number is not used to find their
// ranges.
bool IsObjectLine(int32_t id) {
    return (id >= rlObjectKind && id < rlObjectKind + 1000) || (id >= rlFieldType && id < rlFieldType + 1000);
}

// A bare caret's selection is an empty range at the document's start: no ranges.
std::vector<TDocRangeRec> SelectionRanges(TDoc& doc) {
    std::vector<TDocRangeRec> ranges;
    // The ranges are copied by value, so a selection recorded for a comparison stays as it was
    // when the user selects something else.
    if (!doc.Selection || !doc.HasSelection()) return ranges;
    for (int i = 0; i < doc.Selection->GetCount(); ++i) ranges.push_back(*doc.Selection->GetRange(i));
    return ranges;
}

// Order counts: the same ranges listed in another order are different. The sizes are compared
// first because this form of std::equal reads b for as long as a lasts and would run past the end
// of a shorter b.
bool SameRanges(const std::vector<TDocRangeRec>& a, const std::vector<TDocRangeRec>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), DocRangesEqual);
}

// An option flag cleared for a scope and put back as it was.
class TOptionFlagOff {
public:
    // was_ keeps only the masked bit, and it is read before the body clears the flag. With a flag
    // of 4 and options of 5, the scope runs with options of 1.
    explicit TOptionFlagOff(uint32_t flag) : flag_(flag), was_(Options().optionFlags & flag) {
        Options().optionFlags &= ~flag;
    }
    // Only the one bit is put back, so other options changed inside the scope survive. Continuing
    // with flag 4: if options went from 1 to 3 meanwhile, the result is 7, not the old 5.
    ~TOptionFlagOff() { Options().optionFlags = (Options().optionFlags & ~flag_) | was_; }
    // A copy would put the flag back a second time, at the end of its own life, so copying is
    // ruled out.
    TOptionFlagOff(const TOptionFlagOff&) = delete;
    TOptionFlagOff& operator=(const TOptionFlagOff&) = delete;

private:
    uint32_t flag_, was_;
};

}  // namespace revealpane

// Builds the controls and wires their events, but no document is known yet: the report stays empty
// until SetDoc runs. The handlers capture this, so they must not fire after the pane is gone.
TRevealPane::TRevealPane(HWND parent) {
    window_ = new TCustomControl(nullptr);
    window_->SetParentWindow(parent);
    caption_ = new TLabel(window_);
    caption_->SetParent(window_);
    caption_->SetCaption("Reveal formatting");
    scope_ = new TComboBox(window_);
    scope_->SetParent(window_);
    scope_->SetStyle(csDropDownList);
    comparing_ = new TLabel(window_);
    comparing_->SetParent(window_);
    comparing_->SetCaption("Comparing formatting:");
    comparing_->Hide();
    report_ = new THyperBox(window_);
    report_->SetParent(window_);
    scope_->OnChange = [this](TObject*) {
        // Refresh empties and refills this list itself; while it does so ready_ is false, which
        // keeps a change event from changing the option or starting Refresh again. Without a
        // document ready_ stays false and the list has no effect.
        if (!ready_) return;
        uint32_t& flags = Options().internal.flags;
        flags = scope_->GetItemIndex() == 1 ? flags | revealpane::kWholeDocumentFlag
                                            : flags & ~revealpane::kWholeDocumentFlag;
        Refresh();
    };
    // The report box's menu acts on the pane last made or pressed.
    auto target = [this] { SetHyperBoxMenuTarget(this, [this](bool expand) { expand ? ExpandAll() : CollapseAll(); }); };
    // Called once here so that a new pane is the menu's target before anyone clicks it. The mouse
    // handler below holds its own copy of the lambda, since the local one ends with the
    // constructor.
    target();
    report_->OnMouseDown = [target](TObject*, TMouseButton, TShiftState, int, int) { target(); };
    report_->OnGetCursor = RevealLinkCursor;
    report_->OnHotChange = [this](TObject*) { HoverChanged(); };
    report_->OnGetLinkHint = [this](THintInfo& hint, int32_t id, int32_t object) {
        hint.HintStr = LinkHint(id, object);
        // The style hints describe a whole style: wider than the pane, but not much.
        if ((id >= rlCaretStyle && id <= rlParBlockStyle) && window_->Width() > 0)
            hint.HintMaxWidth = window_->Width() * 3 / 2;
    };
    report_->OnLinkClick = [this](THyperBoxHLink* link, TPoint32, bool) {
        // The link's hint text doubles as the tag that names a group to expand or collapse, so it
        // is converted to wide text and passed on with the two ids.
        if (link) LinkClicked(link->LinkId, link->LinkId2, WideFromProcessCodePage(link->Hint));
    };
    RECT r{};
    GetClientRect(parent, &r);
    Relayout(r.right, r.bottom);
    window_->Show();
}

// The menu target goes first because its callback holds this pane. A highlight still showing is
// cancelled through doc_, so a document being hovered must outlive the pane or be taken away with
// SetDoc beforehand.
TRevealPane::~TRevealPane() {
    ClearHyperBoxMenuTarget(this);
    if (hovering_ && doc_) CancelHighlightMode(*doc_);
    delete window_;
}

// A highlight belongs to the document it was started on, so it is cancelled there before doc_ is
// replaced. Setting the same document again keeps the highlight and only refreshes; null is
// allowed and empties the report.
void TRevealPane::SetDoc(TDoc* doc) {
    if (hovering_ && doc_ && doc_ != doc) CancelHighlightMode(*doc_);
    if (doc_ != doc) hovering_ = false;
    doc_ = doc;
    Refresh();
}

void TRevealPane::Relayout(int32_t width, int32_t height) {
    if (width <= 0) return;
    const int32_t m = ScaleForLargeFont(2);
    window_->SetBounds(0, 0, width, height);
    caption_->SetBounds(m, 0, width - 2 * m, StdControlHeight());
    scope_->SetBounds(m, StdControlHeight(), width - 2 * m, StdControlHeight());
    // The report starts below two rows, the caption and the scope list. During a comparison both
    // are hidden and one label takes their place, a third of the way down: with rows of 21 and a
    // margin of 2, top is 44 and the label sits at 14.
    const int32_t top = StdControlHeight() * 2 + m;
    comparing_->SetBounds(m, top / 3, width - 2 * m, StdControlHeight());
    report_->SetBounds(m, top, width - 2 * m, std::max<int32_t>(height - top - m, 0));
    // Whole lines only; the box's scroll bar reaches the rest.
    const int32_t lineHeight = std::max<int32_t>(report_->GetLineHeight(), 1);
    // Integer division drops a partly visible line: a box 208 high with lines of 15 gives 200 /
    // 15, so 13 lines. The outer max keeps at least one line when the box has shrunk to nothing.
    report_->VisibleLines = std::max<int32_t>((report_->Height() - 8) / lineHeight, 1);
    // The scroll position is kept in the document's own pane memory, so switching between
    // documents does not carry one report's position over to another.
    report_->Layout(0, doc_ ? &PaneMemoryOf(*doc_).revealReportTop : nullptr);
}

// Rebuilds the list, the labels and the report from three sources: the document, the program's
// options and the document's pane memory. Code that changes one of these calls this afterwards
// instead of patching the display.
void TRevealPane::Refresh() {
    ready_ = false;
    // Only the display is emptied here; last_ keeps the former report. The click, hover and hint
    // handlers therefore test doc_ before they look anything up in it.
    if (!doc_) {
        report_->Text.clear();
        report_->Layout(0, nullptr);
        report_->Invalidate();
        return;
    }
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    const uint32_t flags = Options().internal.flags;
    const bool whole = (flags & revealpane::kWholeDocumentFlag) != 0;
    // The scope list's texts follow the selection and the edited story.
    const int32_t wholeKind = RevealScopeKind(*doc_, true);
    scope_->Items().Clear();
    scope_->Items().Add(doc_->HasSelection() ? "of current selection" : "at current cursor position");
    scope_->Items().Add(wholeKind == rvsHeader   ? "of active header"
                        : wholeKind == rvsFooter ? "of active footer"
                                                 : "of whole document");
    // Clearing the list lost the chosen entry, so it is set again from the option bit, which is
    // the real record of the choice.
    scope_->SetItemIndex(whole ? 1 : 0);
    const bool comparing = memory.compareState != cmpNone;
    caption_->SetVisible(!comparing);
    scope_->SetVisible(!comparing);
    comparing_->SetVisible(comparing);

    TRevealInput input;
    input.scope = RevealScopeKind(*doc_, whole);
    input.expanded = Options().internal.revealCategories;
    input.directOnly = (flags & revealpane::kDirectOnlyFlag) != 0;
    input.wholeDocument = whole;
    input.compareState = memory.compareState;
    input.expandedTags = &memory.expandedGroups;
    input.first = &memory.compareFirst;
    input.second = &memory.compareSecond;
    input.panelColor = report_->Color();
    // Links carry indexes into this result, so it is replaced on each refresh, even when the text
    // comes out the same: the ranges behind an unchanged text may have moved.
    last_ = BuildRevealReport(*doc_, input);
    // An unchanged text skips the new layout and repaint. A box without width is not filled
    // either; its old text stays, so a later refresh at a real width still sees the difference.
    if (report_->Width() > 0 && last_.text != report_->Text) {
        report_->Text = last_.text;
        report_->Layout(0, &memory.revealReportTop);
        report_->Invalidate();
    }
    ready_ = true;
}

void TRevealPane::ExpandAll() {
    // All eight bits of the category mask are set, one for each category id that LinkClicked
    // toggles with 1 << id; CollapseAll clears them all.
    Options().internal.revealCategories = 255;
    Refresh();
}

void TRevealPane::CollapseAll() {
    Options().internal.revealCategories = 0;
    Refresh();
}

// Starts the comparison at its first step, from which the OK link moves it on. Both recorded
// selections are emptied, since cancelling an earlier comparison leaves them in memory.
void TRevealPane::BeginCompare() {
    if (!doc_) return;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    memory.compareState = cmpFirst;
    memory.compareFirst.clear();
    memory.compareSecond.clear();
    Refresh();
}

// Turns a link into the ranges it speaks of, or null for an unknown id, an index outside the
// report or an empty list. The pointer leads into last_ or single_, so it holds only until the
// next Refresh or the next call for a piece; copy the ranges to keep them longer.
const std::vector<TDocRangeRec>* TRevealPane::LinkRanges(int32_t id, int32_t object) const {
    std::vector<TDocRangeRec> const* found = nullptr;
    switch (id) {
        case rlFragment:
        case rlStyleParagraphs:
        case rlGroupFont:
        case rlBlockFont:
        case rlGroupParagraph:
        case rlBlockParagraph:
            if (object >= 0 && static_cast<size_t>(object) < last_.fragments.size()) found = &last_.fragments[object];
            break;
        case rlPiece:
        case rlPieceFont:
        case rlPieceParagraph:
            if (object >= 0 && static_cast<size_t>(object) < last_.ranges.size()) {
                // A piece is a single range while callers expect a list, so it is wrapped in the
                // member single_, which outlives this call as a local list would not.
                single_.assign(1, last_.ranges[object]);
                found = &single_;
            }
            break;
        default: break;
    }
    return found && !found->empty() ? found : nullptr;
}

// Routes a clicked link to its action by id. False means the link was not handled, or lacked what
// it needed, and the report is left alone; most handled links end in the common Refresh. What
// object means depends on the id: an index of a group, piece, style or picture, or a direction.
bool TRevealPane::LinkClicked(int32_t id, int32_t object, const std::wstring& tag) {
    if (!doc_) return false;
    // A link formats exactly what it names: "Format without selection" would widen a bare caret to its word.
    const revealpane::TOptionFlagOff wholeRanges(ofFormatWithoutSelection);
    // What a link changes does not end the comparison the pane shows.
    const TStateFlagScope keepComparison(*doc_, dsfKeepCompareFormatting, true);
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    if (id >= rvFont && id <= rvBrokenLinks) {
        // Flips the category's bit: with a mask of 5, id 2 gives 5 ^ 4 = 1 and folds it, and a
        // second click gives 5 again. The mask is one byte, so a category id above 7 would be lost
        // in the cast.
        Options().internal.revealCategories = static_cast<uint8_t>(Options().internal.revealCategories ^ (1u << id));
    } else if (id == rlDirectOnly) {
        Options().internal.flags ^= revealpane::kDirectOnlyFlag;
        // A census taken under the other setting must not be read again, in this document or any other.
        doc_->Revealed().ForgetRanges();
        if (const auto each = Answers<TRevealPaneServices>().forEachOpenDoc)
            each([](TDoc& doc) { doc.Revealed().ForgetRanges(); });
    } else if (id == rlExpandGroup || id == rlCollapseGroup) {
        if (tag.empty()) return false;
        ToggleExpandedGroup(memory, tag);
    } else if (id == rlCompareOK) {
        const std::vector<TDocRangeRec> selection = revealpane::SelectionRanges(*doc_);
        if (selection.empty()) return false;  // the button is dimmed without a selection
        // Only the second recording is checked against the first. On a match the state is not
        // advanced, so the user can select something else and press OK again.
        if (memory.compareState == cmpSecond && revealpane::SameRanges(selection, memory.compareFirst)) {
            MsgBoxInfo("Please make a selection different from the first recorded selection.");
            return true;
        }
        if (memory.compareState == cmpFirst) memory.compareFirst = selection;
        else if (memory.compareState == cmpSecond) memory.compareSecond = selection;
        else return false;
        // Counts on the states being consecutive: cmpFirst plus one must be cmpSecond, and the
        // value after that means both selections are recorded. It must follow the tests above,
        // which still need the old state.
        memory.compareState += 1;
    } else if (id == rlCompareCancel) {
        memory.compareState = cmpNone;
    } else if (id == rlCompareApply) {
        // Object 1 copies the first recorded selection's formatting to the second, 2 the other way.
        const bool toSecond = object == 1;
        CopyComparedFormatting(*doc_, toSecond ? memory.compareFirst : memory.compareSecond,
                               toSecond ? memory.compareSecond : memory.compareFirst);
    } else if (id == rlRemoveGroupFont || id == rlRemoveGroupParagraph || id == rlGroupFontIntoStyle ||
               id == rlGroupParagraphIntoStyle || id == rlRemovePieceFont || id == rlRemovePieceParagraph) {
        DirectFormattingLinkClicked(id, object);
    } else if (const std::vector<TDocRangeRec>* ranges = LinkRanges(id, object)) {
        // Of the ids LinkRanges answers, three select and three open the font dialog; the last
        // branch is left with the three paragraph ids. An id added to LinkRanges without a test
        // here would open the paragraph dialog.
        if (id == rlFragment || id == rlStyleParagraphs || id == rlPiece) SelectLinkRanges(*ranges);
        else if (id == rlGroupFont || id == rlBlockFont || id == rlPieceFont) EditRevealRangesFont(*doc_, *ranges);
        else EditRevealRangesParagraph(*doc_, *ranges);
    } else if (id == rlScopeFont || id == rlScopeParagraph) {
        // The scope links pass false so that the caret stays where it is: their ranges are the
        // user's own selection, the caret or a whole story, not a place the link leads to.
        const std::vector<TDocRangeRec> scope = ScopeRanges();
        if (id == rlScopeFont)
            EditRevealRangesFont(*doc_, scope, false);
        else
            EditRevealRangesParagraph(*doc_, scope, false);
    } else if (id == rlScopeLanguage) {
        ChangeRevealRangesLanguage(*doc_, ScopeRanges());
    } else if (id == rlGroupLanguage || id == rlPieceLanguage) {
        // LinkRanges does not know the language ids, so the index is checked here against the list
        // it belongs to: ranges for a piece, fragments for a group.
        const bool piece = id == rlPieceLanguage;
        const size_t count = piece ? last_.ranges.size() : last_.fragments.size();
        if (object < 0 || static_cast<size_t>(object) >= count) return false;
        ChangeRevealRangesLanguage(*doc_, piece ? std::vector<TDocRangeRec>{last_.ranges[static_cast<size_t>(object)]}
                                                : last_.fragments[static_cast<size_t>(object)]);
    } else if (revealpane::IsObjectLine(id)) {
        const auto found = last_.codeRanges.find(id);
        if (found == last_.codeRanges.end()) return false;
        SelectLinkRanges(found->second);
    } else if (id == rlCaretStyle || id == rlUnusedStyle || id == rlFontBlockStyle || id == rlParBlockStyle) {
        // For these links object is an index into the document's style list, not into the report;
        // EditRevealStyle turns down an index without a style.
        EditRevealStyle(*doc_, object);
    } else if (id == rlFloatingPictures || id == rlFloatingPicture) {
        SelectShapes(id == rlFloatingPicture ? object : -1);
    } else if (id == rlStyleGroup || id == rlStylePiece) {
        ChooseStyleFor(id, object);
    } else if (id == rlDeleteStyle) {
        DeleteRevealStyles(*doc_, {object});
    } else if (id == rlDeleteUnusedStyles) {
        DeleteRevealStyles(*doc_, last_.unusedStyles);
    } else {
        return false;
    }
    // Runs even after a cancelled dialog, which costs little to the eye because an unchanged text
    // is not laid out again.
    Refresh();
    return true;
}

// A selecting link: with Ctrl the ranges are locked and the selection stays; ranges that already are the
// selection step the view to the next selected item; else they become the selection.
void TRevealPane::SelectLinkRanges(const std::vector<TDocRangeRec>& ranges) {
    // Read once before anything is cancelled, since the branches below need to know whether a
    // highlight was showing at the moment of the click.
    const bool highlighting = doc_->View().HighlightStep != 0;
    const auto endHighlight = [&] {
        if (highlighting) CancelHighlightMode(*doc_);
        hovering_ = false;
    };
    // GetKeyState returns a negative value while the key is held down.
    if (GetKeyState(VK_CONTROL) < 0) {
        endHighlight();
        LockRevealRanges(*doc_, ranges);
    } else if (RevealRangesAreSelection(*doc_, ranges)) {
        // When the ranges are already selected but a hover highlight covers them, the click only
        // removes the highlight, leaving the selection visible. The view steps to the next item
        // only on a click made without a highlight.
        if (highlighting) {
            endHighlight();
        } else if (const auto next = Answers<TViewFeatureServices>().showNextSelectedItem) {
            next(*doc_);
        }
    } else {
        endHighlight();
        SelectRevealRanges(*doc_, ranges);
    }
}

// The report's floating pictures (which -1) or one of them become the selected pictures, through the program's
// picture selection.
void TRevealPane::SelectShapes(int32_t which) {
    const auto run = Answers<TRevealPaneServices>().runCommand;
    if (!run || last_.shapes.empty()) return;
    if (which >= static_cast<int32_t>(last_.shapes.size())) return;
    // The text selection and the earlier picture list are both emptied first, so the command finds
    // just the pictures added here.
    doc_->ClearSelection();
    doc_->SelectedShapes.Clear();
    if (which < 0)
        for (TShape* shape : last_.shapes) doc_->SelectedShapes.Add(shape);
    else
        doc_->SelectedShapes.Add(last_.shapes[static_cast<size_t>(which)]);
    run(kCmdSelectPicture);
}

// The style list dialog on a style group's paragraphs (70) or one piece of it (71), through the program's command.
void TRevealPane::ChooseStyleFor(int32_t id, int32_t object) {
    const auto run = Answers<TRevealPaneServices>().runCommand;
    if (!run) return;
    const bool piece = id == rlStylePiece;
    const size_t count = piece ? last_.ranges.size() : last_.fragments.size();
    if (object < 0 || static_cast<size_t>(object) >= count) return;
    // Copied out of last_, so that the list stays intact while the command runs, even if the
    // report is rebuilt meanwhile.
    const std::vector<TDocRangeRec> ranges = piece ? std::vector<TDocRangeRec>{last_.ranges[static_cast<size_t>(object)]}
                                                   : last_.fragments[static_cast<size_t>(object)];
    // The hover highlight ends before the ranges are lent to the command as the selection.
    if (hovering_) CancelHighlightMode(*doc_);
    hovering_ = false;
    RunOnRevealRanges(*doc_, ranges, [run] { run(kCmdStyle9300); });
}

// The icons of a direct-formatting group act on the group's ranges, those of a piece on the piece alone; both
// with the formatting the whole group holds.
void TRevealPane::DirectFormattingLinkClicked(int32_t id, int32_t object) {
    const bool piece = id == rlRemovePieceFont || id == rlRemovePieceParagraph;
    if (object < 0) return;
    // For a group link the object is already the key of its formatting. A piece link gives an
    // index into ranges, and rangeGroups at the same index tells the group: for piece 5 in group
    // 2, only range 5 is changed, with the formatting stored under 2.
    int32_t fragment = object;
    std::vector<TDocRangeRec> ranges;
    if (piece) {
        if (static_cast<size_t>(object) >= last_.ranges.size()) return;
        fragment = last_.rangeGroups[static_cast<size_t>(object)];
        ranges.assign(1, last_.ranges[static_cast<size_t>(object)]);
    } else if (static_cast<size_t>(object) < last_.fragments.size()) {
        ranges = last_.fragments[static_cast<size_t>(object)];
    }
    const auto group = last_.directGroups.find(fragment);
    // Also catches a group index past the end, which leaves ranges empty above.
    if (ranges.empty() || group == last_.directGroups.end()) return;
    // Moving into the style exists only for whole groups; the two piece ids always remove.
    if (id == rlGroupFontIntoStyle || id == rlGroupParagraphIntoStyle)
        MoveRevealFormattingIntoStyle(*doc_, ranges, group->second);
    else
        RemoveRevealDirectFormatting(*doc_, ranges, group->second);
}

// Gives the ranges the scope links work on, following the same option bit as the report. The list
// is never empty: it holds the selection, the bare caret or one range over a whole story.
std::vector<TDocRangeRec> TRevealPane::ScopeRanges() const {
    if (!(Options().internal.flags & revealpane::kWholeDocumentFlag)) {
        // The caret alone stands for its paragraph, or for the text typed there.
        std::vector<TDocRangeRec> ranges = revealpane::SelectionRanges(*doc_);
        if (ranges.empty()) {
            TDocRangeRec caret;
            SetCollapsedDocRange(doc_->CaretPos.ParIndex, doc_->CaretPos.CharIndex, caret);
            ranges.push_back(caret);
        }
        return ranges;
    }
    TDocRangeRec range;
    // While a header or footer is being edited, the whole document means that story; otherwise it
    // means the main text alone.
    if (doc_->EditedHeaderFooter) {
        doc_->GetEditedHeaderFooterRange(range);
    } else {
        // With three main paragraphs, the last of length 12, the range runs from paragraph 0,
        // character 0 to paragraph 2, character 12. The max keeps the index at 0 if the count is
        // 0.
        const int32_t last = std::max(doc_->StoryParCounts[stMain] - 1, 0);
        SetDocRange(0, 0, last, doc_->GetParLength(last), range);
    }
    return {range};
}

// Answers only for links that select text. Font, paragraph, style and language links give an empty
// list, which HoverChanged takes as the order to end the highlight.
std::vector<TDocRangeRec> TRevealPane::HoverRanges(int32_t id, int32_t object, bool& wholePars) const {
    wholePars = false;
    if (id == rlFragment || id == rlStyleParagraphs) {
        if (object >= 0 && static_cast<size_t>(object) < last_.fragments.size())
            return last_.fragments[static_cast<size_t>(object)];
    } else if (id == rlPiece) {
        if (object >= 0 && static_cast<size_t>(object) < last_.ranges.size())
            return {last_.ranges[static_cast<size_t>(object)]};
    } else if (revealpane::IsObjectLine(id)) {
        const auto found = last_.codeRanges.find(id);
        if (found == last_.codeRanges.end()) return {};
        std::vector<TDocRangeRec> ranges = found->second;
        // A break or a space alone would hardly show: its paragraph does.
        wholePars = id <= revealpane::kLastParagraphObjectKind && id >= rlObjectKind;
        return ranges;
    }
    return {};
}

void TRevealPane::HoverChanged() {
    if (!doc_) return;
    const THyperBoxHLink* link = report_->HotLink;
    // GetActiveWindow gives null when no window of this thread is active, so nothing is
    // highlighted while the user works in another program.
    const bool allowed = (Options().viewFlags & vfHoverHighlight) && GetActiveWindow() != nullptr;
    bool wholePars = false;
    std::vector<TDocRangeRec> ranges;
    if (allowed && link && !link->Disabled) ranges = HoverRanges(link->LinkId, link->LinkId2, wholePars);
    if (ranges.empty()) {
        // hovering_ marks a highlight this pane began; one begun elsewhere is not cancelled from
        // here.
        if (hovering_) CancelHighlightMode(*doc_);
        hovering_ = false;
        return;
    }
    TPooledFragment fragment;
    for (size_t i = 0; i < ranges.size(); ++i) {
        TDocRangeRec r = ranges[i];
        if (wholePars) {
            r.StartPos.CharIndex = 0;
            // The last character's index, not the length: a paragraph of length 10 is covered from
            // 0 to 9, and an empty one stays at 0. For a range over several paragraphs the end is
            // taken from its last paragraph.
            r.EndPos.CharIndex = std::max(doc_->GetParLength(r.EndPos.ParIndex) - 1, 0);
        }
        if (i == 0)
            fragment->SetSingleRange(r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex, r.EndPos.CharIndex);
        else
            fragment->Add(r);
    }
    // Remembers that the highlight is this pane's, so that leaving the link, changing the document
    // or destroying the pane ends it.
    hovering_ = true;
    BeginHighlightMode(*doc_, fragment.get(), nullptr, false);
}

// Builds the hint for the link under the mouse; an empty text stands for no hint. It reads the
// last report and the present document and changes neither.
std::wstring TRevealPane::LinkHint(int32_t id, int32_t object) const {
    using panemarkup::Fill;
    using panemarkup::Widen;
    if (!doc_) return L"";
    const TStyleList& styles = doc_->GetStyles();
    const auto fragment = [&]() -> const std::vector<TDocRangeRec>* {
        return object >= 0 && static_cast<size_t>(object) < last_.fragments.size() ? &last_.fragments[static_cast<size_t>(object)]
                                                                                    : nullptr;
    };
    const auto plural = [](size_t count, const wchar_t* one, const wchar_t* more) {
        // A count of zero takes the plural form, as in a link whose index is not found.
        return std::wstring(count == 1 ? one : more);
    };
    // The display name of the style of the paragraph the link's ranges start in.
    const auto parStyle = [&]() -> std::wstring {
        const std::vector<TDocRangeRec>* ranges = fragment();
        if (!ranges || ranges->empty()) return L"";
        const int32_t par = ranges->front().StartPos.ParIndex;
        // The paragraph index comes from the last report and the document may have become shorter
        // since, so it is checked before use.
        if (par < 0 || par >= doc_->GetParCount()) return L"";
        return Widen(styles.DisplayNameOf(doc_->GetPar(par)->Format.StyleIndex));
    };
    const std::wstring edit = L"Click to edit the style's default formatting";
    // Worked out ahead for the group links. For style links object is a style index, so the count
    // means nothing there and is not used.
    const size_t fragments = fragment() ? fragment()->size() : 0;
    switch (id) {
        case rlCaretStyle:
        case rlFontBlockStyle:
        case rlParBlockStyle: {
            const TStyle* style = styles.StyleAt(object);
            if (!style) return L"";
            // The style's formatting is laid over the defaults, so that what still equals them can
            // be dropped afterwards and only the differences are described. The caret's style
            // shows both kinds; the two block links each blank out the other kind.
            TCharFormatRec chars = doc_->DocDefaultCharFormat;
            TParFormatRec pars = DefaultParFormat;
            style->GetEffectiveFormats(&chars, &pars, efListIndents);
            if (id == rlParBlockStyle) {
                chars = UndefinedCharFormat;
            } else {
                // Font and size are saved before equal properties are removed and then put back,
                // so they are named even when they match the defaults. A style that only adds bold
                // is thus described by font, size and bold.
                const int32_t font = chars[cpFont], size = chars[cpSize];
                RemoveEqualCharProps(chars, doc_->DocDefaultCharFormat);
                chars[cpFont] = font;
                chars[cpSize] = size;
            }
            if (id == rlFontBlockStyle) {
                pars = UndefinedParFormat;
            } else {
                RemoveEqualParProps(pars, DefaultParFormat);
                // The style index is a property of the paragraph format too, but the hint already
                // names the style, so it is kept out of the description.
                SetParPropUndefined(pars, ppStyleIndex);
            }
            const std::wstring words = Widen(DescribeFormatting(&chars, &pars, ", ", 0, DocFormatNames()));
            if (words.empty()) return edit;
            return Fill(L"Default formatting of the \"%s\" style:\r\r%s.\r\r%s.",
                        {style->WideDisplayName(), words, edit});
        }
        case rlUnusedStyle: {
            const TStyle* style = styles.StyleAt(object);
            return style ? Fill(L"%s\r\r%s.", {Widen(style->Describe(true)), edit}) : L"";
        }
        case rlDeleteStyle: return L"Click to delete the style";
        case rlStyleGroup:
        case rlStylePiece: return L"Click to choose a different style";
        case rlFragment:
            return plural(fragments, L"Click to select fragment in the document", L"Click to select fragments in the document");
        case rlStyleParagraphs: return Fill(L"Click to select the \"%s\" paragraphs", {parStyle()});
        case rlPiece: return L"Click to select fragment in the document";
        case rlFloatingPictures:
            return plural(last_.shapes.size(), L"Click to select object in the document",
                          L"Click to select objects in the document");
        case rlFloatingPicture: return L"Click to select object in the document";
        case rlScopeFont: return L"Click to change the font format";
        case rlGroupFont:
            return plural(fragments, L"Click to change the font format of the fragment",
                          L"Click to change the font format of the fragments");
        case rlBlockFont: return Fill(L"Click to change the font format of the \"%s\" paragraphs", {parStyle()});
        case rlPieceFont: return L"Click to change the font format of the fragment";
        case rlRemoveGroupFont:
        case rlRemovePieceFont:
        case rlRemoveGroupParagraph:
        case rlRemovePieceParagraph: return L"Click to remove direct formatting";
        case rlGroupFontIntoStyle:
        case rlGroupParagraphIntoStyle:
            return Fill(L"Click to include this direct formatting into the default formatting of the \"%s\" style",
                        {parStyle()});
        case rlScopeParagraph: return L"Click to change the paragraph format";
        case rlGroupParagraph:
            return plural(fragments, L"Click to change the paragraph format of the fragment",
                          L"Click to change the paragraph format of the fragments");
        case rlBlockParagraph: return Fill(L"Click to change the paragraph format of the \"%s\" paragraphs", {parStyle()});
        case rlPieceParagraph: return L"Click to change the paragraph format of the fragment";
        case rlExpandGroup: return L"Click to expand fragments";
        case rlCollapseGroup: return L"Click to collapse fragments";
        case rlScopeLanguage: return L"Click to change language";
        case rlGroupLanguage:
            return plural(fragments, L"Click to change language of the fragment", L"Click to change language of the fragments");
        case rlPieceLanguage: return L"Click to change language of the fragment";
        default: break;
    }
    if (revealpane::IsObjectLine(id)) {
        const auto found = last_.codeRanges.find(id);
        // An object line missing from the report counts as zero instead of failing.
        const size_t count = found == last_.codeRanges.end() ? 0 : found->second.size();
        return plural(count, L"Click to select object in the document", L"Click to select objects in the document");
    }
    return L"";
}

// The pane is built first and then given its document, because the constructor knows only the
// parent window. A null document gives an empty pane. The caller receives a plain pointer to a
// pane made with new.
TRevealPane* CreateRevealPane(HWND parent, TDoc* doc) {
    auto* pane = new TRevealPane(parent);
    pane->SetDoc(doc);
    return pane;
}

int32_t RevealLinkCursor(int32_t id) {
    // The arrow marks the category headings, the same id range that LinkClicked folds and unfolds;
    // other links show the hand.
    return id >= rvFont && id <= rvBrokenLinks ? kCursorArrow : kCursorHand;
}
