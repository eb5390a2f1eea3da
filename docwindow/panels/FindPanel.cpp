// The find pane's window: its boxes and buttons, the refresh the board gives it, the idle slices and the links.
#include "docwindow/panels/FindPanel.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "dialogs/FindReplaceForm.h"
#include "dialogs/bars/CommandBar.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/services/DocServices.h"
#include "document/words/FindSymbols.h"
#include "foundation/numbers/NumberFormat.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/StringList.h"
#include "framework/application/Hints.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/GlyphButton.h"
#include "framework/controls/Label.h"
#include "framework/menus/Menu.h"
#include "framework/panels/HyperBox.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Brush.h"
#include "graphics/DrawUtils.h"
#include "layout/boxes/Box.h"
#include "document/paragraphs/Line.h"
#include "layout/paint/Painting.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "layout/view/HighlightMode.h"
#include "tools/find/DocFindSubject.h"
#include "tools/find/FindSession.h"

namespace {

// Runs the find pane around the one shared find session: controls write the session, and the
// board's refresh writes the session back into the controls. A change made in the controls passes
// through ControlClick, which stamps lastChange_ and clears complete_. IdleStep then takes over
// typed text, compiles the patterns and collects hits in short slices, one document at a time.
// Refresh shows the results once the hits are complete and the delay since the last change is
// over. Links in the results name a document by its index in the open list, so hover, hint and
// click look it up there again. gFindPanel holds the one pane from its constructor to its
// destructor.
TFindPanel* gFindPanel = nullptr;

// The pane's narrow column draws its pictures small: the options button's 12 pixels at 96 dpi, the symbol
// buttons' 16, scaled to the screen.
int32_t PictureSizeOf(int32_t image) {
    return ScaleToScreenDpi(image == kImageSearchOptions ? 12 : 16);
}
// The view option to highlight the item under the pointer (bit 9 of the "View" flags).

const TFindPanelServices& PaneServices() {
    return Answers<TFindPanelServices>();
}

// The order of this list matters: ResultsText writes a document's position in it into the link
// ids, and DocAt turns that position back into a document. Without an openDocs service the list is
// empty.
std::vector<TDoc*> PaneOpenDocs() {
    return PaneServices().openDocs ? PaneServices().openDocs() : std::vector<TDoc*>{};
}

TDoc* PaneActiveDoc() {
    return ShellActiveDoc();
}

void PaneRequestRefresh() {
    if (PaneServices().requestRefresh) PaneServices().requestRefresh();
}

bool FindWindowOnShow() {
    return FindReplaceFormExists() && FindReplaceForm().Visible();
}

// What the compiled patterns depend on.
std::wstring PanePatternKey(const TFindSession& s) {
    // The separator keeps the two texts apart: finding "ab" with replacement "c" must not give the
    // same key as finding "a" with replacement "bc".
    std::wstring key = s.findText;
    key += L'\x1';
    key += s.replaceText;
    key += L'\x1';
    // The search direction is masked out, so switching between forward and backward neither
    // recompiles the patterns nor throws the collected hits away.
    key += static_cast<wchar_t>(s.optionFlags & ~ffBackward);
    key += static_cast<wchar_t>((s.useFindFormat ? 1 : 0) | (s.longLayout ? 2 : 0));
    return key;
}

std::wstring PaneWide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// Cuts after the last slash of either kind, so "docs/a\b.rtf" gives "b.rtf". A name without a
// slash comes back whole.
std::string PaneFileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Null when the format is switched off or holds nothing, so an empty format counts as no format.
// Otherwise the pointer leads into the session itself and is not a copy.
const TFindFormat* PaneFindFormat(const TFindSession& s) {
    return s.useFindFormat && !IsFindFormatEmpty(s.findFormat) ? &s.findFormat : nullptr;
}

}  // namespace

// The number is shown as given, so callers pass it counted from 1: HitHintText(true, 3) starts
// with "Page 3".
std::string HitHintText(bool pageLayout, int32_t number) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pageLayout ? "Page %d" : "Line %d", static_cast<int>(number));
    return std::string(buf) + "\r\rClick to select item in the document";
}

const TClassInfo& TFindPanel::StaticClass() {
    static const TClassInfo info("TFindPanel", &TCustomControl::StaticClass(), ClassCreator<TFindPanel>());
    return info;
}

TFindPanel::TFindPanel(TComponent* owner) : TCustomControl(owner) {
    SetVisible(false);
    auto label = [&](const char* caption) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        return l;
    };
    auto button = [&](const char* caption, const char* hint) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetCaption(caption);
        if (hint) b->SetHint(hint);
        b->OnClick = [this](TObject* sender) { ControlClick(sender); };
        return b;
    };
    // The key handler captures the box itself, so that BoxKeyDown knows whether Enter was pressed
    // in the find or the replace box.
    auto box = [&] {
        auto* b = new TComboBoxW(this);
        b->SetParent(this);
        b->OnChange = [this](TObject* sender) { ControlClick(sender); };
        b->OnKeyDown = [this, b](TObject*, uint16_t& key, TShiftState) { BoxKeyDown(b, key); };
        return b;
    };
    auto check = [&](const char* caption) {
        auto* c = new TCheckBox(this);
        c->SetParent(this);
        c->SetCaption(caption);
        c->OnClick = [this](TObject* sender) { ControlClick(sender); };
        return c;
    };
    ScopeLbl = label("Search:");
    ScopeCmbBx = new TComboBox(this);
    ScopeCmbBx->SetParent(this);
    ScopeCmbBx->SetStyle(csDropDownList);
    ScopeCmbBx->OnChange = [this](TObject* sender) { ControlClick(sender); };
    auto picture = [&](int32_t image, const char* standIn, const char* hint) {
        TGlyphButton* b = MakeFindPictureButton(this, image, standIn, hint, PictureSizeOf(image));
        b->OnClick = [this](TObject* sender) { ControlClick(sender); };
        return b;
    };
    OptionsBtn = picture(kImageSearchOptions, "...", "Search options");
    FindLbl = label("Find what:");
    FindCmbBx = box();
    FindSymBtn = picture(kImageSpecialSymbol, "^", "Add special symbol");
    MoreLessBtn = new TGlyphButton(this);
    MoreLessBtn->SetParent(this);
    MoreLessBtn->SetHint("More");
    MoreLessBtn->OnClick = [this](TObject* sender) { ControlClick(sender); };
    // The pane's chevrons are grey whatever the button's state, each a quarter of the button wide.
    MoreLessBtn->OnDrawGlyph = [this](HDC dc, const TRect& rect, uint32_t) {
        DrawMoreLessChevrons(dc, rect, MoreLessBtn->GlyphWidth, FindSession().longLayout, RGB(128, 128, 128));
    };
    FindFmtChkBx = check("Format");
    ReplaceLbl = label("Replace with:");
    ReplaceCmbBx = box();
    RplcSymBtn = picture(kImageSpecialSymbol, "^", "Add special symbol");
    RplcFmtChkBx = check("Format");
    EnsureFormatBars();
    StatusLbl = label("Results:");
    ResultBox = new THyperBox(this);
    ResultBox->SetParent(this);
    ResultBox->OnLinkClick = [this](THyperBoxHLink* link, TPoint32, bool) {
        // The two numbers of a link go on together: the first tells its kind and, for a hit or
        // "Replace" link, the document; the second is the hit's index, or the document's index for
        // a header.
        if (link) ResultLinkClick(link->LinkId, link->LinkId2);
    };
    // Hit links read as the pane's text; the headers and "Replace" links keep the box's link colour.
    ResultBox->OnGetLinkColor = [](THyperBoxHLink* link, TColorValue& color) {
        if (link && link->LinkId >= frlFirstHit && link->LinkId < frlFirstReplace) color = CurrentToolbarLook().text;
    };
    ResultBox->OnHotChange = [this](TObject*) {
        const THyperBoxHLink* hot = ResultBox->HotLink;
        // Only while the program is the active one, as a hover on any other pane.
        if (hot && GetActiveWindow() != nullptr) ResultHover(hot->LinkId, hot->LinkId2);
        else ResultHover(0, 0);
    };
    ResultBox->OnGetLinkHint = [this](THintInfo& hint, int32_t link, int32_t object) {
        hint.HintStr = PaneWide(ResultLinkHint(link, object));
    };
    SelectAllBtn = button("Select All", nullptr);
    ReplaceAllBtn = button("Replace All", nullptr);
    gFindPanel = this;
    // ControlClick returns at once while handlers_ is false, so control events take effect from
    // here on, when the controls exist.
    handlers_ = true;
}

// The pointer is cleared only if it still names this pane, so destroying another instance would
// not unregister the current one.
TFindPanel::~TFindPanel() {
    if (gFindPanel == this) gFindPanel = nullptr;
    BoardPaneDestroyed(this);
}

TFindPanel* FindPanel() {
    return gFindPanel;
}

// An existing pane is handed out again and the owner is then ignored. A new one registers itself
// in gFindPanel from its constructor, so nothing has to be stored here.
TBoardPane* MakeFindPanelPane(int, TComponent* owner) {
    return gFindPanel ? gFindPanel : new TFindPanel(owner);
}

// The pane's own visible flag is not enough: its board may be hidden or may be showing another
// tab, and in both cases this answers false.
bool FindPanelShown() {
    if (!gFindPanel || !gFindPanel->Visible()) return false;
    TControlBoard* board = BoardOfTabNow(btFind);
    return board && board->Visible() && board->ShownTab() == btFind;
}

void TFindPanel::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TCustomControl::SetBounds(left, top, width, height);
    Relayout(width, height);
}

// Makes just the bars that are missing, so it can be called at any time. Relayout and
// ShowFormatBars start with it because FreeFormatBars may have left both pointers null.
void TFindPanel::EnsureFormatBars() {
    if (!FindFmtBar) FindFmtBar = MakeFindFormatBar(this, 0);
    if (!RplcFmtBar) RplcFmtBar = MakeFindFormatBar(this, 1);
}

// Deletes both bars and clears their pointers before any layout runs, since the layout uses them.
// A visible pane with a window gets new bars at once through Relayout; otherwise they are made at
// the next layout or refresh.
void TFindPanel::FreeFormatBars() {
    for (TCommandBar** bar : {&FindFmtBar, &RplcFmtBar}) {
        delete *bar;
        *bar = nullptr;
    }
    if (HandleAllocated() && Visible()) Relayout(Width(), Height());
}

// The bars follow the window's "Format" boxes in the long layout, their hints the formats.
void TFindPanel::ShowFormatBars() {
    EnsureFormatBars();
    const TFindSession& session = FindSession();
    FindFmtBar->SetVisible(session.longLayout && session.useFindFormat);
    RplcFmtBar->SetVisible(session.longLayout && session.useReplaceFormat);
    for (int box = 0; box < 2; ++box) {
        TCommandBar* bar = box == 0 ? FindFmtBar : RplcFmtBar;
        // A hidden bar gets neither hints nor a command update; both are caught up when a later
        // call makes it visible.
        if (!bar->Visible()) continue;
        ShowFindFormatHints(*bar, box, session);
        bar->UpdateCommandStates();
    }
}

// Places the controls from top to bottom with y as the running edge, then gives the results box
// what is left above the button row. It reads longLayout from the session, so whoever switches the
// layout must call it afterwards. An empty size returns before anything is placed.
void TFindPanel::Relayout(int32_t width, int32_t height) {
    EnsureFormatBars();
    if (width <= 0 || height <= 0) return;
    const auto s = [](int32_t v) { return ScaleForLargeFont(v); };
    const int32_t m = s(2);
    const bool longLayout = FindSession().longLayout;
    const int32_t boxHeight = s(22);
    const int32_t buttonSize = std::max<int32_t>(boxHeight, s(20));
    const int32_t labelWidth = s(48);
    int32_t y = m;
    // The scope label stands on its own row when the box beside it would be too narrow.
    if (width - labelWidth - buttonSize - 5 * m < s(120)) {
        // With sizes unscaled the label takes 48, the button 22, the gaps 10 and the box needs
        // 120, so a pane narrower than 200 pixels comes here and uses two rows.
        ScopeLbl->SetBounds(m, y, width - buttonSize - 3 * m, s(16));
        OptionsBtn->SetBounds(width - buttonSize - m, y, buttonSize, buttonSize);
        y += buttonSize + m;
        ScopeCmbBx->SetBounds(m, y, width - 2 * m, boxHeight);
    } else {
        ScopeCmbBx->SetBounds(m + labelWidth, y, width - labelWidth - buttonSize - 4 * m, boxHeight);
        ScopeLbl->SetBounds(m, y + (boxHeight - s(16)) / 2, labelWidth, s(16));
        OptionsBtn->SetBounds(width - buttonSize - m, y, buttonSize, buttonSize);
    }
    y += boxHeight + 6 * m;
    FindLbl->SetBounds(m, y, width - 2 * m, s(16));
    y += s(16);
    // At an unscaled width of 200 the box gets 200 - 44 - 6 = 150. The symbol button then starts
    // at 154 and the chevron button at 176, ending at 198, one margin from the edge. The lower
    // bound keeps a usable box in a very narrow pane, where the buttons run past the edge instead.
    const int32_t boxWidth = std::max<int32_t>(s(20), width - 2 * buttonSize - 3 * m);
    FindCmbBx->SetBounds(m, y, boxWidth, boxHeight);
    FindSymBtn->SetBounds(m + boxWidth + m, y, buttonSize, buttonSize);
    MoreLessBtn->SetBounds(m + boxWidth + m + buttonSize, y, buttonSize, buttonSize);
    ShowFindPicture(*OptionsBtn, kImageSearchOptions, "...", PictureSizeOf(kImageSearchOptions));
    ShowFindPicture(*FindSymBtn, kImageSpecialSymbol, "^", PictureSizeOf(kImageSpecialSymbol));
    ShowFindPicture(*RplcSymBtn, kImageSpecialSymbol, "^", PictureSizeOf(kImageSpecialSymbol));
    // A quarter of the button rounded up, then raised to an even number: 22 gives 6, while 26
    // gives 7 and so 8.
    const int32_t chevron = (buttonSize + 3) / 4;
    MoreLessBtn->GlyphWidth = chevron + chevron % 2;
    y += boxHeight;
    // The short layout hides the replace part. The two format bars are missing from this list
    // because ShowFormatBars decides on them by the format flags as well.
    for (TControl* c : std::initializer_list<TControl*>{FindFmtChkBx, ReplaceLbl, ReplaceCmbBx, RplcSymBtn,
                                                        RplcFmtChkBx, ReplaceAllBtn})
        c->SetVisible(longLayout);
    if (longLayout) {
        // Each "Format" box with its format bar at the right, in one row.
        const int32_t barWidth = FindFmtBar->Width(), row = std::max<int32_t>(s(18), FindFmtBar->Height());
        const int32_t checkWidth = std::max<int32_t>(s(20), width - 3 * m - barWidth);
        y += 2 * m;
        FindFmtChkBx->SetBounds(m, y + (row - s(18)) / 2, checkWidth, s(18));
        FindFmtBar->MoveTo(width - m - barWidth, y);
        y += row + 5 * m;
        ReplaceLbl->SetBounds(m, y, width - 2 * m, s(16));
        y += s(16);
        ReplaceCmbBx->SetBounds(m, y, boxWidth, boxHeight);
        RplcSymBtn->SetBounds(m + boxWidth + m, y, buttonSize, buttonSize);
        y += boxHeight + 2 * m;
        RplcFmtChkBx->SetBounds(m, y + (row - s(18)) / 2, checkWidth, s(18));
        // The replace row reuses the width and row height measured from the find bar, so the two
        // bars have to be of equal size to line up.
        RplcFmtBar->MoveTo(width - m - barWidth, y);
        y += row;
    }
    ShowFormatBars();
    y += 5 * m;
    StatusLbl->SetBounds(m, y, width - 2 * m, s(16));
    y += s(16) + m;
    // Whole lines above the button row.
    const int32_t buttonHeight = s(22);
    // At least 1, because the number of lines is found by dividing by it.
    const int32_t lineHeight = std::max<int32_t>(ResultBox->GetLineHeight(), 1);
    // The 8 pixels are the box's height beyond its text lines. With 208 pixels free and lines of
    // 16, (208 - 8) / 16 gives 12 lines and a box 200 high. When too little or nothing is free,
    // one line still remains.
    const int32_t free = height - y - buttonHeight - 2 * m;
    const int32_t lines = std::max<int32_t>(1, (free - 8) / lineHeight);
    ResultBox->SetBounds(m, y, width - 2 * m, lines * lineHeight + 8);
    ResultBox->VisibleLines = lines;
    // The buttons normally sit at the pane's bottom edge. In a pane too short for that they move
    // below the results box, possibly out of sight, rather than cover it.
    const int32_t buttonsTop = std::max(y + lines * lineHeight + 8 + m, height - buttonHeight - m);
    // Two equal buttons with two margins on each side and two between them: at an unscaled width
    // of 200 each is 94 wide, from 4 to 98 and from 102 to 196.
    const int32_t half = (width - 6 * m) / 2;
    SelectAllBtn->SetBounds(2 * m, buttonsTop, half, buttonHeight);
    ReplaceAllBtn->SetBounds(4 * m + half, buttonsTop, half, buttonHeight);
    MoreLessBtn->SetHint(longLayout ? "Less" : "More");
    MoreLessBtn->Invalidate();
    // Relayout also runs when the layout is switched or the bars are made anew. With the size
    // unchanged the shown text is kept, so the results box need not be laid out again for that
    // reason.
    if (width != laidWidth_ || height != laidHeight_) {
        laidWidth_ = width;
        laidHeight_ = height;
        shownText_.clear();  // the results are laid out again for the new size
    }
}

// The documents the present scope covers. The list is empty without an active document in the
// current scope, or with fewer than two selected documents in the selected scope; Refresh then
// reports the results as incomplete.
std::vector<TDoc*> TFindPanel::GetScopeDocs() const {
    std::vector<TDoc*> docs;
    const std::vector<TDoc*> open = PaneOpenDocs();
    switch (EffectiveFindScope(scope_, static_cast<int32_t>(open.size()))) {
        case fsCurrentDoc:
            if (TDoc* doc = PaneActiveDoc()) docs.push_back(doc);
            break;
        case fsSelectedDocs:
            if (PaneServices().selectedDocs) docs = PaneServices().selectedDocs();
            if (docs.size() < 2) docs.clear();
            break;
        case fsAllDocs: docs = open; break;
    }
    return docs;
}

// Hits are kept per document, so a wider scope searches only the documents whose hits are not yet
// done or no longer current.
void TFindPanel::SetScope(TFindScope scope) {
    if (scope == scope_) return;
    scope_ = scope;
    complete_ = false;
    Restart(GetTickCount());
}

// Compiles when the key differs from the last one, which makes it cheap to call on each idle pass
// and refresh. A new key clears the hits of the open documents even outside the scope, because
// they were found with the old patterns.
void TFindPanel::Recompile() {
    const TFindSession& session = FindSession();
    const std::wstring key = PanePatternKey(session);
    if (compiled_ && key == compiledKey_) return;
    compiled_ = true;
    compiledKey_ = key;
    patterns_ = CompilePanelPatterns(session);
    // Other texts or options: every document's hits start over.
    for (TDoc* doc : PaneOpenDocs()) ClearFindHighlight(*doc);
    complete_ = false;
}

// Brings the patterns up to date first, so the message belongs to the present texts and options.
// Refresh shows it in the results box while the find pattern is not valid.
std::wstring TFindPanel::CheckPatterns() {
    Recompile();
    return patterns_.message;
}

void TFindPanel::Restart(uint32_t tick) {
    // Zero in lastChange_ means that no change is waiting, so a tick count that happens to be 0 is
    // stored as 1.
    lastChange_ = tick ? tick : 1;
    complete_ = false;
}

int64_t TFindPanel::TotalHits() const {
    int64_t total = 0;
    for (TDoc* doc : GetScopeDocs())
        if (const TPanelHits* hits = FindPanelHits(*doc)) total += hits->Count();
    return total;
}

// Must run before the document is destroyed: hoverDoc_ is a plain pointer, and ResultHover
// compares it with live documents later.
void TFindPanel::ForgetDoc(const TDoc& doc) {
    ForgetPanelHits(const_cast<TDoc&>(doc));
    if (hoverDoc_ == &doc) hoverDoc_ = nullptr;
}

// Null for an index outside the open list, which can happen when a document was closed after the
// results text was made. Callers test for it.
TDoc* TFindPanel::DocAt(int32_t index) const {
    const std::vector<TDoc*> open = PaneOpenDocs();
    return index >= 0 && index < static_cast<int32_t>(open.size()) ? open[static_cast<size_t>(index)] : nullptr;
}

// Does one small piece of work and returns true when it spent a slice on a document, false when it
// had nothing to search or may not search now. Typed text is taken over first, even while the find
// window is open, so that the session has it before the patterns are compiled.
bool TFindPanel::IdleStep() {
    if (busy_) return false;
    if (pending_) {
        TComboBoxW* box = pending_;
        pending_ = nullptr;
        TakeBoxText(box);
    }
    if (FindWindowOnShow()) return false;
    // The results wait a second after the last change; then the board's refresh shows them.
    if (lastChange_ != 0 && GetTickCount() - lastChange_ >= kResultsDelayMs) PaneRequestRefresh();
    Recompile();
    if (!patterns_.findValid) return false;
    const std::vector<TDoc*> docs = GetScopeDocs();
    const TFindSession& session = FindSession();
    for (TDoc* doc : docs) {
        if (doc->PrintPreview) continue;
        TPanelHits& hits = PanelHitsOf(*doc);
        // Hits that no longer match the document are started over here, before Done is asked;
        // otherwise a finished but outdated list would be skipped.
        if (!PanelHitsCurrent(*doc)) RestartPanelHits(*doc, hits);
        if (hits.Done()) continue;
        // Guards against re-entry: while hits are being collected, a nested IdleStep or Refresh
        // returns at once instead of working on a half-built list.
        busy_ = true;
        const bool done = CollectPanelHits(*doc, patterns_.find, session.Options(), PaneFindFormat(session), hits,
                                           GetTickCount64() + kPanelSliceMs);
        busy_ = false;
        // The painter shows the hits found so far after a short while.
        ScheduleDocRepaint(*doc, 100);
        if (done) PaneRequestRefresh();
        // One slice per call. The next call walks the scope from the start again, passes the
        // finished documents and goes on with the first unfinished one.
        return true;
    }
    // Reached when no document in the scope needs searching. The flag is set before the refresh is
    // requested, so later idle passes do not ask again as long as it stays set.
    if (!complete_) {
        complete_ = true;
        PaneRequestRefresh();
    }
    return false;
}

// Moves a box's text into the session. An unchanged text ends here, without restarting the delay
// or the search, so calling it twice for the same input does no harm.
void TFindPanel::TakeBoxText(TComboBoxW* box) {
    TFindSession& session = FindSession();
    std::wstring text = box->GetTextW();
    if (text.find(L'\t') != std::wstring::npos) {
        text = TabsToCaretSequences(text);
        // Setting the text may raise the box's change event; with the handlers off ControlClick
        // ignores it and does not queue the box again.
        handlers_ = false;
        box->SetTextW(text);
        handlers_ = true;
    }
    std::wstring& target = box == FindCmbBx ? session.findText : session.replaceText;
    if (target == text) return;
    target = text;
    if (FindReplaceFormExists()) FindReplaceForm().ShowBoxes();
    Recompile();
    Restart(GetTickCount());
    PaneRequestRefresh();
}

void TFindPanel::FindTextTyped() {
    ControlClick(FindCmbBx);
}

// The single handler for the pane's controls. Branches that change the search fall through to the
// end, which restarts the delay and asks for a refresh; the options, symbol, Select All and
// Replace All buttons return earlier. For the two text boxes this means that each keystroke starts
// the wait anew.
void TFindPanel::ControlClick(TObject* sender) {
    if (!handlers_) return;
    TFindSession& session = FindSession();
    if (sender == OptionsBtn) {
        RECT r{};
        GetWindowRect(OptionsBtn->Handle(), &r);
        if (PaneServices().showOptionsMenu) PaneServices().showOptionsMenu(r.left, r.bottom);
        return;
    }
    if (sender == ScopeCmbBx) {
        // The choices are worked out as Refresh does when it fills the box, so the item index
        // means the same scope in both places. An index of -1, with nothing chosen, is ignored.
        const std::vector<TFindScope> choices = FindScopeChoices(static_cast<int32_t>(PaneOpenDocs().size()));
        const int32_t i = ScopeCmbBx->GetItemIndex();
        if (i >= 0 && i < static_cast<int32_t>(choices.size())) SetScope(choices[static_cast<size_t>(i)]);
    } else if (sender == FindCmbBx || sender == ReplaceCmbBx) {
        // Taken over at the next idle pass, so that typing is not held up.
        pending_ = static_cast<TComboBoxW*>(sender);
    } else if (sender == FindFmtChkBx || sender == RplcFmtChkBx) {
        const bool findBox = sender == FindFmtChkBx;
        const bool on = static_cast<TCheckBox*>(sender)->Checked();
        (findBox ? session.useFindFormat : session.useReplaceFormat) = on;
        // Unticking also empties the format, so ticking the box again starts without the earlier
        // attributes.
        if (!on) ClearFindFormat(findBox ? session.findFormat : session.replaceFormat);
        if (FindReplaceFormExists()) FindReplaceForm().Relayout();
        ShowFormatBars();
        Recompile();
    } else if (sender == MoreLessBtn) {
        session.longLayout = !session.longLayout;
        // The short layout hides the format controls, so the formats are dropped with them;
        // otherwise an invisible format would go on limiting the search. The replacement text is
        // kept.
        if (!session.longLayout) {
            session.useFindFormat = session.useReplaceFormat = false;
            ClearFindFormat(session.findFormat);
            ClearFindFormat(session.replaceFormat);
        }
        if (FindReplaceFormExists()) FindReplaceForm().Relayout();
        Relayout(Width(), Height());
    } else if (sender == FindSymBtn || sender == RplcSymBtn) {
        ShowSymbolMenu(sender == FindSymBtn ? 0 : 1);
        return;
    } else if (sender == SelectAllBtn) {
        SelectAll();
        return;
    } else if (sender == ReplaceAllBtn) {
        ReplaceAll();
        return;
    }
    Restart(GetTickCount());
    PaneRequestRefresh();
}

void TFindPanel::BoxKeyDown(TComboBoxW* box, uint16_t& key) {
    if (key == VK_RETURN) {
        // Enter cannot wait for the idle pass, since Find Next needs the new text now. If the box
        // is still pending, the later pass finds the same text and does nothing.
        TakeBoxText(box);
        if (box == FindCmbBx) {
            if (PaneServices().findNext) PaneServices().findNext();
        } else {
            TFindSession& session = FindSession();
            // Enter in the replace box only records the text in the history; nothing is replaced.
            session.AddToHistory(session.replaceHistory, session.replaceText);
        }
        key = 0;
    } else if (key == VK_ESCAPE) {
        if (TDoc* doc = PaneActiveDoc(); doc && PaneServices().activateDoc) PaneServices().activateDoc(*doc);
        key = 0;
    }
}

// The menu is made at first use and refilled for the chosen box each time. The callback passes the
// box straight to TakeBoxText, without the wait for an idle pass that typing has.
void TFindPanel::ShowSymbolMenu(int boxIndex) {
    if (!symbolMenu_) symbolMenu_ = new TPopupMenu(this);
    FillFindSymbolMenu(*symbolMenu_, boxIndex, *(boxIndex == 0 ? FindCmbBx : ReplaceCmbBx),
                       [this](TComboBoxW& box) { TakeBoxText(&box); });
    TButton* button = boxIndex == 0 ? FindSymBtn : RplcSymBtn;
    RECT r{};
    GetWindowRect(button->Handle(), &r);
    symbolMenu_->Popup(r.right, r.top);
}

// Builds the results box's marked-up text. With a scope of several documents each one with hits
// gets a header link, and its lines follow unless it is collapsed; for the current document alone
// there is no header and the collapsed state is ignored.
std::wstring TFindPanel::ResultsText(const std::vector<TDoc*>& docs, bool replaceMode, bool& selectable) {
    const std::vector<TDoc*> open = PaneOpenDocs();
    const bool several = EffectiveFindScope(scope_, static_cast<int32_t>(open.size())) != fsCurrentDoc;
    const TToolbarLook look = CurrentToolbarLook();
    const uint32_t panel = static_cast<uint32_t>(Color());
    const uint32_t dimmed = DimmedPanelColor(panel, static_cast<uint32_t>(look.barColor));
    std::wstring text;
    selectable = false;
    for (TDoc* doc : docs) {
        const TPanelHits* hits = FindPanelHits(*doc);
        if (!hits || hits->Count() == 0) continue;
        if (hits->Count() <= kMostListedMatches) selectable = true;
        const auto at = std::find(open.begin(), open.end(), doc);
        // The position is taken in the open list and not in docs, because DocAt resolves links
        // against the open list. If the scope holds the second and fourth open documents, their
        // indexes are 1 and 3.
        const int32_t index = at == open.end() ? 0 : static_cast<int32_t>(at - open.begin());
        if (several) {
            if (!text.empty()) text += HyperCode::kSeparator;
            text += L'\r';
            char buf[64];
            std::snprintf(buf, sizeof buf, "\x01\x02%d:%d\x03", frlDocHeader, static_cast<int>(index));
            text += PaneWide(buf);
            text += hits->collapsed ? HyperCode::kCollapsed : HyperCode::kExpanded;
            text += L'\x01';
            std::snprintf(buf, sizeof buf, "\x05\x02%d:%d\x03\x0C", frlDocHeader, static_cast<int>(index));
            text += PaneWide(buf);
            text += PaneWide(PaneFileName(doc->FileName));
            std::snprintf(buf, sizeof buf, "\x0C \x0E%u\x0E(", static_cast<unsigned>(look.text));
            text += PaneWide(buf) + PaneWide(FormatNumberSpaced(static_cast<double>(hits->Count()))) + L")\x0E\x0E";
            if (!hits->collapsed) text += L':';
            text += L"\x05\r";
            if (!hits->collapsed) text += L'\r';
        }
        if (!several || !hits->collapsed) {
            std::vector<TFindMatchLine> lines;
            lines.reserve(hits->contexts.size());
            for (size_t i = 0; i < hits->contexts.size(); ++i)
                lines.push_back({static_cast<int32_t>(i), static_cast<int32_t>(i), hits->contexts[i]});
            // One line more than the limit is kept, so the list handed on is still recognisably
            // longer than kMostListedMatches without carrying the whole result.
            if (hits->Count() > kMostListedMatches) lines.resize(static_cast<size_t>(kMostListedMatches) + 1);
            text += FindMatchLinesText(lines, index, replaceMode, panel, dimmed);
            if (several) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "\r\x10%u\x10 ", static_cast<unsigned>(panel));
                text += PaneWide(buf);
            }
        }
    }
    text += L'\r';
    return text;
}

// Brings the controls and results in line with the session. The order matters: scope and boxes
// first with the handlers off, then the layout, then the patterns and hits, from which the
// caption, the buttons and the text follow. It returns at once while a search slice or Replace All
// is running.
void TFindPanel::Refresh(TDoc*) {
    if (busy_) return;
    const std::vector<TDoc*> open = PaneOpenDocs();
    const int32_t openCount = static_cast<int32_t>(open.size());
    // The stored scope is itself replaced by the effective one, so a scope that the number of open
    // documents no longer allows does not linger.
    scope_ = EffectiveFindScope(scope_, openCount);
    // The assignments below must not look like user input: ControlClick would restart the delay on
    // each refresh, and the results would never be shown.
    handlers_ = false;
    // The scope box offers "selected documents" only with several documents open.
    const std::vector<TFindScope> choices = FindScopeChoices(openCount);
    if (ScopeCmbBx->Items().Count() != static_cast<int>(choices.size())) {
        ScopeCmbBx->Items().Clear();
        for (TFindScope c : choices)
            ScopeCmbBx->Items().Add(c == fsCurrentDoc     ? "current document"
                                    : c == fsSelectedDocs ? "selected documents"
                                                          : "all documents");
    }
    const auto chosen = std::find(choices.begin(), choices.end(), scope_);
    ScopeCmbBx->SetItemIndex(chosen == choices.end() ? 0 : static_cast<int32_t>(chosen - choices.begin()));
    // The window's boxes and options, which the pane mirrors.
    TFindSession& session = FindSession();
    // The histories are handed over only when they changed: setting the items disturbs the box's edit part.
    auto mirror = [&](TComboBoxW* box, const std::vector<std::wstring>& history, std::vector<std::wstring>& shown,
                      const std::wstring& text) {
        // A pending box holds newer text than the session until the next idle pass; writing the
        // session's text now would undo what was just typed.
        if (pending_ == box) return;
        if (history != shown) {
            TWideStringList items;
            for (const std::wstring& item : history) items.Add(item);
            box->SetItemsW(items);
            shown = history;
        }
        box->SetTextW(text);
    };
    mirror(FindCmbBx, session.findHistory, shownFindHistory_, session.findText);
    mirror(ReplaceCmbBx, session.replaceHistory, shownReplaceHistory_, session.replaceText);
    FindFmtChkBx->SetChecked(session.useFindFormat);
    RplcFmtChkBx->SetChecked(session.useReplaceFormat);
    ShowFormatBars();
    handlers_ = true;
    const bool windowShown = FindWindowOnShow();
    for (TControl* c : std::initializer_list<TControl*>{ScopeCmbBx, OptionsBtn, FindCmbBx, ReplaceCmbBx, FindFmtChkBx,
                                                        RplcFmtChkBx, FindSymBtn, RplcSymBtn, MoreLessBtn})
        c->SetEnabled(!windowShown);
    // Catches a size that was never laid out, for instance when the recorded size differs from the
    // pane's present one.
    if (Width() > 0 && (laidWidth_ != Width() || laidHeight_ != Height())) Relayout(Width(), Height());
    std::wstring text;
    std::string caption = "Results:";
    bool selectable = false;
    int64_t total = 0;
    bool complete = false;
    // Within a second of the last change the box keeps what it shows.
    const bool waiting = lastChange_ != 0 && GetTickCount() - lastChange_ < kResultsDelayMs;
    // Once the delay is over the stamp is cleared, which also stops IdleStep from requesting a
    // refresh on each pass.
    if (!waiting) lastChange_ = 0;
    if (windowShown) {
        text = PaneWide(kFindPaneUnavailable);
    } else {
        text = CheckPatterns();
        const std::vector<TDoc*> docs = GetScopeDocs();
        // Complete takes a valid pattern, at least one document, and current, finished hits in
        // each document of the scope. Outdated hits are treated as missing and do not enter the
        // total.
        complete = patterns_.findValid && !docs.empty();
        for (TDoc* doc : docs) {
            const TPanelHits* hits = PanelHitsCurrent(*doc) ? FindPanelHits(*doc) : nullptr;
            if (!hits || !hits->Done()) complete = false;
            if (hits) total += hits->Count();
            // Select All takes documents with a selection's worth of hits.
            if (hits && hits->Count() > 0 && hits->Count() <= kMostListedMatches) selectable = true;
        }
        complete_ = complete;
        if (patterns_.findValid) {
            caption = FindResultsCaption(true, complete, total, GetTickCount());
            // New results replace the old ones only when both the search and the delay are
            // finished, so the list does not flicker or grow while the user types.
            if (complete && !waiting) {
                bool listed = false;
                text = total > 0 ? ResultsText(docs, session.longLayout, listed) : L"No matches.";
                shownResults_ = true;
            } else {
                // A running search leaves the results it replaces alone; a message of the last check goes.
                text = shownResults_ ? shownText_ : std::wstring();
            }
        }
    }
    StatusLbl->SetCaption(caption);
    SelectAllBtn->SetEnabled(!windowShown && selectable);
    // Replace All waits for the complete search, whereas Select All is already available when one
    // document has a listable number of hits.
    ReplaceAllBtn->SetEnabled(!windowShown && complete && total > 0);
    // What the box shows now is a message and not results, so the next running search clears it
    // instead of keeping it as old results.
    if (!patterns_.findValid || windowShown) shownResults_ = false;
    // Laying out is skipped when nothing changed. Relayout and a click on a document header clear
    // shownText_ to get past this test.
    if (text != shownText_ || ResultBox->Text != text) {
        shownText_ = text;
        ResultBox->Text = text;
        ResultBox->Layout(0, &topLine_);
        ResultBox->Invalidate();
    }
}

// Works out the hit's page or line when the hint is asked for, from the present layout. The link
// ranges are tested from the highest down, so what is left after two tests is a hit link. Each
// lookup that fails gives an empty hint.
std::string TFindPanel::ResultLinkHint(int32_t link, int32_t object) {
    if (link >= frlFirstReplace) return "Replace";
    if (link < frlFirstHit) return "";
    TDoc* doc = DocAt(link - frlFirstHit);
    const TPanelHits* hits = doc ? FindPanelHits(*doc) : nullptr;
    if (!hits || object < 0 || object >= hits->Count()) return "";
    const TDocRangeRec range = *hits->list->GetRange(object);
    const int32_t parIndex = range.StartPos.ParIndex;
    // The hits may be older than the document's last edit, so the paragraph index is checked
    // before it is used.
    if (parIndex < 0 || parIndex >= doc->GetParCount()) return "";
    const TPar* par = doc->GetPar(parIndex);
    if (par->GetLineCount() == 0) return "";  // not laid out yet
    const int lineIndex = par->GetLineOfChar(range.StartPos.CharIndex, kLineToLookUp, false);
    if (lineIndex < 0 || lineIndex >= par->GetLineCount()) return "";
    const TLine* line = par->GetLine(lineIndex);
    if (doc->ViewMode == vmPageLayout) {
        const TPage* page = line->Box ? line->Box->RootPage() : nullptr;
        return page ? HitHintText(true, page->PageIndex + 1) : "";
    }
    const TStory story = doc->GetStoryOfPar(parIndex);
    int32_t number = lineIndex + 1;
    for (int32_t p = parIndex - 1; p >= 0 && doc->GetStoryOfPar(p) == story; --p) number += doc->GetPar(p)->GetLineCount();
    return HitHintText(false, number);
}

void TFindPanel::SelectHit(TDoc& doc, int32_t hit) {
    TPanelHits* hits = FindPanelHits(doc);
    if (!hits || hit < 0 || hit >= hits->Count()) return;
    if (PaneActiveDoc() != &doc && PaneServices().activateDoc) PaneServices().activateDoc(doc);
    const TDocRangeRec range = *hits->list->GetRange(hit);
    doc.ClearSelection();
    doc.Select(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex, range.EndPos.CharIndex);
    TDocPosRec end = range.EndPos;
    // The caret goes to the end of the hit, with its line to be looked up afresh instead of taken
    // from the stored position.
    end.LineIndex = kLineToLookUp;
    doc.SetCaretPos(end, 0);
    doc.ScrollCaretIntoView(smTwoLines);
    // The hit counts as the last match: Find Next and Replace go on from it.
    TDocSearchState& state = FindSession().StateOf(doc);
    state.hasMatch = true;
    state.match = range;
    // The whole array runs parallel to the hit list, so the same index serves both.
    state.whole = hits->whole[static_cast<size_t>(hit)];
    ScheduleDocRepaint(doc, 0);
    if (PaneServices().activateDoc) PaneServices().activateDoc(doc);
}

// Splits a link into its kind and document. A first number of frlFirstReplace + 2 with object 5
// means replacing the sixth hit of the third open document.
void TFindPanel::ResultLinkClick(int32_t link, int32_t object) {
    // Nothing while the results are incomplete or a change waits.
    if (!complete_ || pending_) return;
    if (link == frlDocHeader) {
        if (TDoc* doc = DocAt(object))
            if (TPanelHits* hits = FindPanelHits(*doc)) hits->collapsed = !hits->collapsed;
        shownText_.clear();
    } else if (link >= frlFirstReplace) {
        TDoc* doc = DocAt(link - frlFirstReplace);
        if (doc && FindPanelHits(*doc) && FindPanelHits(*doc)->Count() > 0) {
            // The selection comes first because it makes this hit the session's last match, from
            // which the replacement then goes on.
            SelectHit(*doc, object);
            FindSession().PrepareScope(*doc);
            FindSession().Replace(*doc, false);
        }
    } else if (link >= frlFirstHit) {
        if (TDoc* doc = DocAt(link - frlFirstHit)) SelectHit(*doc, object);
    }
    PaneRequestRefresh();
}

// Shows the hovered hit in its document. Anything that is not an existing hit ends the hover, as
// do incomplete results, waiting text or the switched-off view option.
void TFindPanel::ResultHover(int32_t link, int32_t object) {
    const bool allowed = (Options().viewFlags & vfHoverHighlight) && complete_ && !pending_;
    TDoc* doc = nullptr;
    const TPanelHits* hits = nullptr;
    if (allowed && link >= frlFirstHit) {
        doc = DocAt(link >= frlFirstReplace ? link - frlFirstReplace : link - frlFirstHit);
        hits = doc ? FindPanelHits(*doc) : nullptr;
    }
    if (!hits || object < 0 || object >= hits->Count()) {
        // The highlight is cancelled only if a hover had started one, so moving over empty space
        // does not disturb the document again and again.
        if (hoverDoc_) {
            if (TDoc* active = PaneActiveDoc()) CancelHighlightMode(*active);
        }
        hoverDoc_ = nullptr;
        hoverLink_ = 0;
        hoverHit_ = -1;
        return;
    }
    // Moving within the same link changes nothing, so the highlight is not started anew with each
    // mouse move.
    if (doc == hoverDoc_ && link == hoverLink_ && object == hoverHit_) return;
    // The highlight is taken off the document being left before another is activated, since
    // afterwards PaneActiveDoc would no longer name it.
    if (PaneActiveDoc() != doc) {
        if (TDoc* active = PaneActiveDoc()) CancelHighlightMode(*active);
        if (PaneServices().activateDoc) PaneServices().activateDoc(*doc);
    }
    const TDocRangeRec range = *hits->list->GetRange(object);
    hoverDoc_ = doc;
    hoverLink_ = link;
    hoverHit_ = object;
    BeginHighlightMode(*doc, nullptr, &range, false);
}

void TFindPanel::SelectAll() {
    // The method can be called without a click, so the button's state, set by Refresh, serves as
    // its precondition.
    if (!SelectAllBtn->Enabled()) return;
    const std::vector<TDoc*> docs = GetScopeDocs();
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        TDoc& doc = **it;
        const TPanelHits* hits = FindPanelHits(doc);
        // A document without hits or with more than the limit loses its selection, so no older
        // selection stays beside the new ones.
        if (!hits || hits->Count() == 0 || hits->Count() > kMostListedMatches) {
            doc.ClearSelection();
        } else {
            doc.Selection->Assign(*hits->list);
            doc.Selection->SortAndMerge();
        }
        doc.SelectionChanged();
        ScheduleDocRepaint(doc, 0);
    }
    TFindSession& session = FindSession();
    session.AddToHistory(session.findHistory, session.findText);
    // No delay is wanted after a command, so the waiting change is dropped and the requested
    // refresh can show the results at once.
    lastChange_ = 0;
    PaneRequestRefresh();
}

void TFindPanel::ReplaceAll() {
    if (!ReplaceAllBtn->Enabled()) return;
    TFindSession& session = FindSession();
    const std::vector<TDoc*> docs = GetScopeDocs();
    // Replacing changes the documents whose hits are being walked; until it ends, idle passes and
    // refreshes return without touching them.
    busy_ = true;
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        TDoc& doc = **it;
        const TPanelHits* hits = FindPanelHits(doc);
        if (!hits || hits->Count() == 0) continue;
        if (PaneServices().activateDoc) PaneServices().activateDoc(doc);
        PanelReplaceAll(doc, session);
        // Esc is looked at between documents: the one just handled is finished, and the documents
        // not reached yet stay unchanged.
        if (PaneServices().escPressed && PaneServices().escPressed()) break;
    }
    busy_ = false;
    session.AddToHistory(session.replaceHistory, session.replaceText);
    lastChange_ = 0;
    PaneRequestRefresh();
    if (TDoc* doc = PaneActiveDoc(); doc && PaneServices().activateDoc) PaneServices().activateDoc(*doc);
}

// Answers two registered window messages and leaves the rest to the base class. The first returns
// a point on the link of hit wParam, in the pane's coordinates, or -1 when no such link is in
// view; the second reports the state of the search.
void TFindPanel::Dispatch(TMessage& m) {
    static const UINT hitPoint = RegisterWindowMessageA(kFindHitPointMessage);
    static const UINT state = RegisterWindowMessageA(kFindPaneStateMessage);
    if (m.msg == hitPoint) {
        m.result = -1;
        // The box is probed on a grid instead of asking for link positions. A third of a line per
        // step, 5 pixels for a line of 16, meets each line at least once.
        const int32_t step = std::max<int32_t>(2, ResultBox->GetLineHeight() / 3);
        for (int32_t y = 1; y < ResultBox->Height() && m.result == -1; y += step)
            for (int32_t x = 1; x < ResultBox->Width(); x += 3) {
                const THyperBoxHLink* link = ResultBox->LinkAt(x, y);
                if (link && link->LinkId >= frlFirstHit && link->LinkId < frlFirstReplace &&
                    link->LinkId2 == static_cast<int32_t>(m.wParam)) {
                    // A few pixels into the link's text.
                    m.result = MAKELONG(ResultBox->Left() + x + 4, ResultBox->Top() + y);
                    break;
                }
            }
        return;
    }
    if (m.msg == state) {
        TDoc* doc = PaneActiveDoc();
        // With wParam 0 the answer is the number of hits, or -1 while the search is unfinished or
        // the pattern invalid, which keeps "not ready" apart from "no hits". Other values ask
        // whether the active document shows its highlights.
        if (m.wParam == 0) m.result = complete_ && patterns_.findValid ? static_cast<intptr_t>(TotalHits()) : -1;
        else m.result = doc && ShowsFindHighlight(*doc) && doc->View().FindHighlightShown ? 1 : 0;
        return;
    }
    TCustomControl::Dispatch(m);
}

void TFindPanel::Paint() {
    TCanvas& c = Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect({0, 0, Width(), Height()});
}
