// The reveal-formatting pane's window and the links it answers itself.
#include "dialogs/panes/RevealPane.h"

#include <windows.h>
#undef GetObject  // the item lists' own GetObject, not the GDI one

#include <algorithm>

#include "dialogs/panes/HyperBoxMenuTarget.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/RevealLinks.h"
#include "document/Doc.h"
#include "foundation/files/FileNames.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "layout/view/HighlightMode.h"
#include "foundation/strings/StringList.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/panels/HyperBox.h"

namespace revealpane {

constexpr uint32_t kWholeDocumentFlag = 0x20;
constexpr uint32_t kDirectOnlyFlag = 0x40;
constexpr uint32_t kHoverHighlightFlag = 0x200;  // of the view flags
constexpr int32_t kLastParagraphObjectKind = rlObjectKind + 12;  // breaks, tabs, spaces and hyphens

bool IsObjectLine(int32_t id) {
    return (id >= rlObjectKind && id < rlObjectKind + 1000) || (id >= rlFieldType && id < rlFieldType + 1000);
}

std::vector<TDocRangeRec> SelectionRanges(TDoc& doc) {
    std::vector<TDocRangeRec> ranges;
    if (!doc.Selection) return ranges;
    for (int i = 0; i < doc.Selection->GetCount(); ++i) ranges.push_back(*doc.Selection->GetRange(i));
    return ranges;
}

bool SameRanges(const std::vector<TDocRangeRec>& a, const std::vector<TDocRangeRec>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), DocRangesEqual);
}

}  // namespace revealpane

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
        if (!ready_) return;
        uint32_t& flags = Options().internal.flags;
        flags = scope_->GetItemIndex() == 1 ? flags | revealpane::kWholeDocumentFlag
                                            : flags & ~revealpane::kWholeDocumentFlag;
        Refresh();
    };
    // The report box's menu acts on the pane last made or pressed.
    auto target = [this] { SetHyperBoxMenuTarget(this, [this](bool expand) { expand ? ExpandAll() : CollapseAll(); }); };
    target();
    report_->OnMouseDown = [target](TObject*, TMouseButton, TShiftState, int, int) { target(); };
    report_->OnGetCursor = RevealLinkCursor;
    report_->OnHotChange = [this](TObject*) { HoverChanged(); };
    report_->OnLinkClick = [this](THyperBoxHLink* link, TPoint32, bool) {
        if (link) LinkClicked(link->LinkId, link->LinkId2, WideFromProcessCodePage(link->Hint));
    };
    RECT r{};
    GetClientRect(parent, &r);
    Relayout(r.right, r.bottom);
    window_->Show();
}

TRevealPane::~TRevealPane() {
    ClearHyperBoxMenuTarget(this);
    if (hovering_ && doc_) CancelHighlightMode(*doc_);
    delete window_;
}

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
    const int32_t top = StdControlHeight() * 2 + m;
    comparing_->SetBounds(m, top / 3, width - 2 * m, StdControlHeight());
    report_->SetBounds(m, top, width - 2 * m, std::max<int32_t>(height - top - m, 0));
    // Whole lines only; the box's scroll bar reaches the rest.
    const int32_t lineHeight = std::max<int32_t>(report_->GetLineHeight(), 1);
    report_->VisibleLines = std::max<int32_t>((report_->Height() - 8) / lineHeight, 1);
    report_->Layout(0, doc_ ? &PaneMemoryOf(*doc_).revealReportTop : nullptr);
}

void TRevealPane::Refresh() {
    ready_ = false;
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
    last_ = BuildRevealReport(*doc_, input);
    if (report_->Width() > 0 && last_.text != report_->Text) {
        report_->Text = last_.text;
        report_->Layout(0, &memory.revealReportTop);
        report_->Invalidate();
    }
    ready_ = true;
}

void TRevealPane::ExpandAll() {
    Options().internal.revealCategories = 255;
    Refresh();
}

void TRevealPane::CollapseAll() {
    Options().internal.revealCategories = 0;
    Refresh();
}

void TRevealPane::BeginCompare() {
    if (!doc_) return;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    memory.compareState = cmpFirst;
    memory.compareFirst.clear();
    memory.compareSecond.clear();
    Refresh();
}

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
                single_.assign(1, last_.ranges[object]);
                found = &single_;
            }
            break;
        default: break;
    }
    return found && !found->empty() ? found : nullptr;
}

bool TRevealPane::LinkClicked(int32_t id, int32_t object, const std::wstring& tag) {
    if (!doc_) return false;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    if (id >= rvFont && id <= rvBrokenLinks) {
        Options().internal.revealCategories = static_cast<uint8_t>(Options().internal.revealCategories ^ (1u << id));
    } else if (id == rlDirectOnly) {
        Options().internal.flags ^= revealpane::kDirectOnlyFlag;
    } else if (id == rlExpandGroup || id == rlCollapseGroup) {
        if (tag.empty()) return false;
        ToggleExpandedGroup(memory, tag);
    } else if (id == rlCompareOK) {
        const std::vector<TDocRangeRec> selection = revealpane::SelectionRanges(*doc_);
        if (memory.compareState == cmpSecond && revealpane::SameRanges(selection, memory.compareFirst)) {
            MsgBoxInfo("Please make a selection different from the first recorded selection.");
            return true;
        }
        if (memory.compareState == cmpFirst) memory.compareFirst = selection;
        else if (memory.compareState == cmpSecond) memory.compareSecond = selection;
        else return false;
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
        if (id == rlFragment || id == rlStyleParagraphs || id == rlPiece) SelectRevealRanges(*doc_, *ranges);
        else if (id == rlGroupFont || id == rlBlockFont || id == rlPieceFont) EditRevealRangesFont(*doc_, *ranges);
        else EditRevealRangesParagraph(*doc_, *ranges);
    } else if (id == rlScopeLanguage) {
        ChangeRevealRangesLanguage(*doc_, ScopeRanges());
    } else if (id == rlGroupLanguage || id == rlPieceLanguage) {
        const bool piece = id == rlPieceLanguage;
        const size_t count = piece ? last_.ranges.size() : last_.fragments.size();
        if (object < 0 || static_cast<size_t>(object) >= count) return false;
        ChangeRevealRangesLanguage(*doc_, piece ? std::vector<TDocRangeRec>{last_.ranges[static_cast<size_t>(object)]}
                                                : last_.fragments[static_cast<size_t>(object)]);
    } else if (revealpane::IsObjectLine(id)) {
        const auto found = last_.codeRanges.find(id);
        if (found == last_.codeRanges.end()) return false;
        SelectRevealRanges(*doc_, found->second);
    } else if (id == rlDeleteStyle) {
        DeleteRevealStyles(*doc_, {object});
    } else if (id == rlDeleteUnusedStyles) {
        DeleteRevealStyles(*doc_, last_.unusedStyles);
    } else {
        return false;
    }
    Refresh();
    return true;
}

// The icons of a direct-formatting group act on the group's ranges, those of a piece on the piece alone; both
// with the formatting the whole group holds.
void TRevealPane::DirectFormattingLinkClicked(int32_t id, int32_t object) {
    const bool piece = id == rlRemovePieceFont || id == rlRemovePieceParagraph;
    if (object < 0) return;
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
    if (ranges.empty() || group == last_.directGroups.end()) return;
    if (id == rlGroupFontIntoStyle || id == rlGroupParagraphIntoStyle)
        MoveRevealFormattingIntoStyle(*doc_, ranges, group->second);
    else
        RemoveRevealDirectFormatting(*doc_, ranges, group->second);
}

std::vector<TDocRangeRec> TRevealPane::ScopeRanges() const {
    if (!(Options().internal.flags & revealpane::kWholeDocumentFlag)) return revealpane::SelectionRanges(*doc_);
    TDocRangeRec range;
    if (doc_->EditedHeaderFooter) {
        doc_->GetEditedHeaderFooterRange(range);
    } else {
        const int32_t last = std::max(doc_->StoryParCounts[stMain] - 1, 0);
        SetDocRange(0, 0, last, doc_->GetParLength(last), range);
    }
    return {range};
}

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
    const bool allowed = (Options().viewFlags & revealpane::kHoverHighlightFlag) && GetActiveWindow() != nullptr;
    bool wholePars = false;
    std::vector<TDocRangeRec> ranges;
    if (allowed && link && !link->Disabled) ranges = HoverRanges(link->LinkId, link->LinkId2, wholePars);
    if (ranges.empty()) {
        if (hovering_) CancelHighlightMode(*doc_);
        hovering_ = false;
        return;
    }
    TPooledFragment fragment;
    for (size_t i = 0; i < ranges.size(); ++i) {
        TDocRangeRec r = ranges[i];
        if (wholePars) {
            r.StartPos.CharIndex = 0;
            r.EndPos.CharIndex = std::max(doc_->GetParLength(r.EndPos.ParIndex) - 1, 0);
        }
        if (i == 0)
            fragment->SetSingleRange(r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex, r.EndPos.CharIndex);
        else
            fragment->Add(r);
    }
    hovering_ = true;
    BeginHighlightMode(*doc_, fragment.get(), nullptr, false);
}

TRevealPane* CreateRevealPane(HWND parent, TDoc* doc) {
    auto* pane = new TRevealPane(parent);
    pane->SetDoc(doc);
    return pane;
}

int32_t RevealLinkCursor(int32_t id) {
    return id >= rvFont && id <= rvBrokenLinks ? kCursorArrow : kCursorHand;
}
