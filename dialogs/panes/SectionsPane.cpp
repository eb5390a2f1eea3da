// The sections pane's window: the list of sections, the report box below it, and the links the pane
// answers itself (categories, highlighting a section).
#include "dialogs/panes/SectionsPane.h"

#include <algorithm>

#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/SectionsReport.h"
#include "document/Doc.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ListBox.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/ListBoxEx.h"

TSectionsPane::TSectionsPane(HWND parent) {
    window_ = new TCustomControl(nullptr);
    window_->SetParentWindow(parent);
    list_ = new TListBoxEx(window_);
    list_->SetParent(window_);
    report_ = new THyperBox(window_);
    report_->SetParent(window_);
    list_->OnClick = [this](TObject*) {
        if (!doc_) return;
        const int32_t index = list_->GetItemIndex();
        if (index < 0) return;
        PaneMemoryOf(*doc_).highlightedSection = index;
        Refresh();
    };
    report_->OnLinkClick = [this](THyperBoxHLink* link, TPoint32, bool) {
        if (link) LinkClicked(link->LinkId, link->LinkId2);
    };
    RECT r{};
    GetClientRect(parent, &r);
    window_->SetBounds(0, 0, r.right, r.bottom);
    Relayout(r.right, r.bottom);
    window_->Show();
}

TSectionsPane::~TSectionsPane() {
    delete window_;
}

void TSectionsPane::SetDoc(TDoc* doc) {
    doc_ = doc;
    Refresh();
}

void TSectionsPane::Relayout(int32_t width, int32_t height) {
    if (width <= 0) return;
    const int32_t m = ScaleForLargeFont(2);
    const int32_t listHeight = std::max<int32_t>(ScaleForLargeFont(80), height / 4);
    window_->SetBounds(0, 0, width, height);
    list_->SetBounds(m, m, width - 2 * m, listHeight);
    const int32_t top = m + listHeight + m;
    report_->SetBounds(m, top, width - 2 * m, std::max<int32_t>(height - top - m, 0));
    // Whole lines only; the box's scroll bar reaches the rest.
    const int32_t lineHeight = std::max<int32_t>(report_->GetLineHeight(), 1);
    report_->VisibleLines = std::max<int32_t>((report_->Height() - 8) / lineHeight, 1);
    report_->Layout(0, doc_ ? &PaneMemoryOf(*doc_).sectionsReportTop : nullptr);
}

void TSectionsPane::Refresh() {
    if (!doc_) {
        list_->Items().Clear();
        report_->Text.clear();
        report_->Layout(0, nullptr);
        report_->Invalidate();
        return;
    }
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    doc_->RebuildSectionIndex();
    const int32_t count = doc_->Sections.Count();
    bool rebuild = list_->Items().Count() != count;
    for (int32_t i = 0; !rebuild && i < count; ++i) rebuild = list_->Items().GetObject(i) != doc_->Sections[i];
    if (rebuild) {
        list_->Items().Clear();
        for (int32_t i = 0; i < count; ++i)
            list_->Items().AddObject("Section " + std::to_string(i + 1), doc_->Sections[i]);
    }
    highlighted_ = memory.highlightedSection >= 0 && memory.highlightedSection < count ? memory.highlightedSection
                                                                                       : SectionOfSelection(*doc_);
    if (highlighted_ >= 0) {
        list_->SetItemIndex(highlighted_);
        list_->SetTopIndex(list_->TopIndexFor(highlighted_));
    } else {
        list_->SetItemIndex(-1);
    }
    const std::wstring text = SectionsPaneText(*doc_, highlighted_, Options().internal.sectManPropCategories);
    if (report_->Width() > 0 && text != report_->Text) {
        report_->Text = text;
        report_->Layout(0, &memory.sectionsReportTop);
        report_->Invalidate();
    }
}

void TSectionsPane::SetCategories(uint8_t categories) {
    Options().internal.sectManPropCategories = categories;
    Refresh();
}

void TSectionsPane::ExpandAll() {
    SetCategories(127);
}

void TSectionsPane::CollapseAll() {
    SetCategories(0);
}

bool TSectionsPane::LinkClicked(int32_t id, int32_t /*object*/) {
    if (id >= scBreaks && id < kSectionsCategoryCount) {
        SetCategories(static_cast<uint8_t>(Options().internal.sectManPropCategories ^ (1u << id)));
        return true;
    }
    if (id >= slFirstSectionLink && doc_) {
        PaneMemoryOf(*doc_).highlightedSection = id - slFirstSectionLink;
        Refresh();
        return true;
    }
    return false;
}

TSectionsPane* CreateSectionsPane(HWND parent, TDoc* doc) {
    auto* pane = new TSectionsPane(parent);
    pane->SetDoc(doc);
    return pane;
}
