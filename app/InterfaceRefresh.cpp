// The contextual command bars and the refresh's guard. The mask is a pure function of a snapshot, so the
// refresh computes it cheaply and tests need no windows.
#include "app/InterfaceRefresh.h"

#include "app/SideBySideView.h"
#include "commands/CommandManager.h"
#include "foundation/CommandIds.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/fields/FieldIndex.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/DispatchFlags.h"
#include "layout/view/DocView.h"

namespace {

// Works out which bars of the command band show, as a 32-bit mask with one bit for each bar.
// BarContextOf reads the document, its selection and some command states into a TBarContext;
// ContextualBars turns that into bits; BandMask combines them with the toolbar style, customising
// and the document bar, then removes the hidden bars. Only BarContextOf touches the document for
// this. The flag here is shared by TUpdateUIScope, which sets and clears it, and InUpdateUI, which
// reads it.
bool gInUpdateUI = false;

bool Enabled(int32_t id) {
    return CommandManager().IsCommandEnabled(id);
}

}  // namespace

uint32_t ContextualBars(const TBarContext& c) {
    struct TRow {
        bool TBarContext::*condition;
        int bar;
    };
    // Each row ties one flag to one bit: a bullet list inside one table gives bits 16 and 19, or
    // 0x90000. Bars 22 to 24 are left out because they depend on both note flags together.
    static const TRow kRows[] = {
        {&TBarContext::backOrForwardEnabled, 10},
        {&TBarContext::hyperlinks, 11},
        {&TBarContext::tablesOfContents, 12},
        {&TBarContext::indexes, 13},
        {&TBarContext::projectOpen, 14},
        {&TBarContext::headerFooterEditing, 15},
        {&TBarContext::bulletList, 16},
        {&TBarContext::numberedList, 17},
        {&TBarContext::sideBySide, 18},
        {&TBarContext::inOneTable, 19},
        {&TBarContext::pictures, 20},
        {&TBarContext::horizontalLines, 21},
        {&TBarContext::sectionBreakTypeEnabled, 25},
        {&TBarContext::spotlight, 26},
        {&TBarContext::split, 27},
        {&TBarContext::dropCaps, 28},
        {&TBarContext::printPreview, 29},
    };
    uint32_t mask = 0;
    for (const TRow& row : kRows)
        if (c.*row.condition) mask |= 1u << row.bar;
    // The note bars: one kind alone, or the bar of both.
    if (c.footnotes && c.endnotes)
        mask |= 1u << 24;
    else if (c.footnotes)
        mask |= 1u << 22;
    else if (c.endnotes)
        mask |= 1u << 23;
    return mask;
}

TBarContext BarContextOf(TDoc* doc, bool projectOpen) {
    TBarContext c;
    c.projectOpen = projectOpen;
    c.sideBySide = SideBySideShown();
    // The two flags above need no document, so they are set before this return.
    if (!doc) return c;
    c.backOrForwardEnabled = Enabled(kCmdBack) || Enabled(kCmdForward);
    c.sectionBreakTypeEnabled = Enabled(kCmdChangeSectionBreakType);
    // Collecting comes first, as the lists read below are those of the current selection.
    doc->CollectSelectionFields(kAnyFieldType);
    const TSelectionFieldLists& fields = doc->GetSelectionFields();
    c.hyperlinks = fields.hyperlinks.Count() > 0;
    c.tablesOfContents = fields.tocs.Count() > 0;
    c.indexes = fields.indexes.Count() > 0;
    c.footnotes = fields.footnotes.Count() > 0;
    c.endnotes = fields.endnotes.Count() > 0;
    c.dropCaps = fields.dropCaps.Count() > 0;
    c.headerFooterEditing = doc->EditedHeaderFooter != nullptr;
    const int32_t par = doc->CaretPos.ParIndex;
    // A caret index outside the document leaves both list flags false, as does a handle that
    // yields no list.
    if (par >= 0 && par < doc->GetParCount()) {
        const TPar* p = doc->GetPar(par);
        if (const TAutoList* list = ObjectOf<TAutoList>(static_cast<THandle>(p->Format.AutoList))) {
            const bool bullet = list->IsBulletLevel(p->Format.ListLevel);
            c.bulletList = bullet;
            c.numberedList = !bullet;
        }
    }
    c.inOneTable = doc->SelectionInOneTable();
    for (int i = 0; i < doc->SelectedShapes.Count(); ++i) {
        // A mixed selection sets both flags, so both bars can show.
        const auto* shape = static_cast<const TShape*>(doc->SelectedShapes[i]);
        (shape->IsHorizontalLine() ? c.horizontalLines : c.pictures) = true;
    }
    c.spotlight = doc->IsSpotlightActive();
    // The window shows the panes the engine split its view into; the split bar's toolbar follows.
    c.split = doc->View().SplitOn != 0;
    c.printPreview = doc->PrintPreview != 0;
    return c;
}

uint32_t BandMask(const TBandMaskInput& in) {
    uint32_t mask = in.classicStyle ? ((1u << kClassicToolbar) | kContextualBarsMask) : 0xFFFFFFFFu;
    // Classic style starts from 0x3FFFFC80; clearing the contextual bits leaves 0x80. A caret in a
    // bulleted paragraph then adds bit 16 below, giving 0x10080.
    if (!(in.customizing && in.showAllWhileCustomizing)) mask &= ~kContextualBarsMask;
    // Bit 14 lies in the contextual range, so it is set after the clearing. Setting it here also
    // shows the project bar when no document is current.
    if (!in.customizing && in.context.projectOpen) mask |= 1u << kProjectBar;
    if (in.docBarOn && in.docBarInBand) {
        // Bit 31 starts set in band style and clear in classic style, so each branch writes it
        // explicitly.
        if (in.documentCount > 1 || !in.hideLoneDocBar || in.customizing)
            mask |= 1u << kDocumentBarInBand;
        else
            mask &= ~(1u << kDocumentBarInBand);
    } else {
        mask &= ~(1u << kDocumentBarInBand);
    }
    if (in.hasCurrentDocument && !in.customizing) mask |= ContextualBars(in.context);
    // Hidden bars are removed last, so they override every rule above.
    return mask & ~in.hiddenBars;
}

bool InUpdateUI() {
    return gInUpdateUI;
}

TUpdateUIScope::TUpdateUIScope() {
    gInUpdateUI = true;
}

TUpdateUIScope::~TUpdateUIScope() {
    // Sets false rather than an earlier value, so an inner scope would end the guard of an outer
    // one.
    gInUpdateUI = false;
}

bool DocumentInsideEdit(const TDoc* doc) {
    return doc && doc->GetStateFlag(dsfInsideEntry);
}
