// The "Find/Replace" window. It holds no search state of its own: the session does, so the command system's
// next-commands and this window's buttons run the same searches with the same options.
#include "dialogs/FindReplaceForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/ToolbarImages.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/formatting/FormatNamesSource.h"
#include "foundation/CommandIds.h"
#include "document/words/FindSymbols.h"
#include "document/words/Words.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/GlyphButton.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/menus/Menu.h"
#include "foundation/strings/StringList.h"
#include "graphics/DrawUtils.h"
#include "tools/LanguageManager.h"
#include "tools/find/FindFormatHints.h"

namespace {

// The editing option that fills "Find what" from the selection when the window opens.
constexpr uint32_t kEditFindFromSelection = 0x8;
// A selection longer than this is no search text.
constexpr int32_t kMaxSelectionText = 64;
// What the long layout adds below the boxes.
constexpr int32_t kLongLayoutExtra = 80;
// The format bars' commands: font, paragraph, style and language criteria of the find and the replace format.
const std::vector<int32_t> kFindFormatCommands = {kCmdFindFontFormat, kCmdFindParagraphFormat, kCmdFindStyle,
                                                  kCmdFindLanguage};
const std::vector<int32_t> kReplaceFormatCommands = {kCmdReplaceFontFormat, kCmdReplaceParagraphFormat,
                                                     kCmdReplaceStyle, kCmdReplaceLanguage};

std::string LanguageNameOf(int32_t id) {
    return LangManager().GetLanguageName(id);
}

std::unique_ptr<TFindReplaceForm>& TheForm() {
    static std::unique_ptr<TFindReplaceForm> form;
    return form;
}

void SetItems(TComboBoxW& box, const std::vector<std::wstring>& history) {
    TWideStringList items;
    for (const std::wstring& item : history) items.Add(item);
    box.SetItemsW(items);
}

}  // namespace

TGlyphButton* MakeFindPictureButton(TWinControl* parent, int32_t image, const char* standIn, const char* hint,
                                    int32_t pictureSize) {
    auto* button = new TGlyphButton(parent);
    button->SetParent(parent);
    button->SetHint(hint);
    button->OnDrawGlyph = [image, pictureSize](HDC dc, const TRect& rect, uint32_t) {
        const int32_t size = pictureSize > 0 ? pictureSize : ToolbarImagesSize();
        DrawToolbarImageTileSized(dc, ImageIndexOfCommand(image), rect.left, rect.top + (rect.Height() - size) / 2,
                                  size);
    };
    ShowFindPicture(*button, image, standIn, pictureSize);
    return button;
}

void ShowFindPicture(TGlyphButton& button, int32_t image, const char* standIn, int32_t pictureSize) {
    const bool picture = ToolbarImagesSize() > 0 && ImageIndexOfCommand(image) > 0;
    button.GlyphWidth = picture ? (pictureSize > 0 ? pictureSize : ToolbarImagesSize()) : 0;
    button.SetCaption(picture ? "" : standIn);
}

int32_t MoreLessGlyphSize() {
    const int32_t size = ScaleToScreenDpi(10);
    return size + size % 2;
}

void DrawMoreLessChevrons(HDC dc, const TRect& rect, int32_t width, bool up, uint32_t color) {
    width += width % 2;
    const int32_t half = width / 2;
    // Each chevron is half as high as wide plus one row for its thickness; the second starts half - 1 rows
    // lower, so that the two make a square.
    const int32_t height = width;
    const int32_t x0 = rect.left + (rect.Width() - width) / 2;
    const int32_t y0 = rect.top + (rect.Height() - height) / 2;
    const auto dot = [&](int32_t x, int32_t row) { SetPixelV(dc, x, up ? y0 + height - 1 - row : y0 + row, color); };
    for (int32_t chevron = 0; chevron < 2; ++chevron) {
        const int32_t top = chevron * (half - 1);
        for (int32_t i = 0; i < half; ++i)
            for (int32_t thick = 0; thick < 2; ++thick) {
                dot(x0 + i, top + i + thick);
                dot(x0 + width - 1 - i, top + i + thick);
            }
    }
}

int32_t KeepAtMainBottom(int32_t top, int32_t oldHeight, int32_t newHeight, int32_t mainBottom) {
    const int32_t oldBottom = top + oldHeight;
    if (oldBottom == mainBottom) return mainBottom - newHeight;
    if (oldBottom < mainBottom && top + newHeight > mainBottom) return mainBottom - newHeight;
    return top;
}

std::wstring TabsToCaretSequences(std::wstring text) {
    for (size_t at; (at = text.find(L'\t')) != std::wstring::npos;) text.replace(at, 1, L"^t");
    return text;
}

TFindReplaceForm::TFindReplaceForm(TComponent* owner, TFindSession& session)
    : TFloatingNonModalForm(owner), session_(session) {
    SetCaption("Find/Replace");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetClientWidth(ScaleForLargeFont(440));
    const auto s = [](int32_t v) { return ScaleForLargeFont(v); };
    PageControl = new TTabControl(this);
    PageControl->SetParent(this);
    PageControl->GetTabs()->Add("Find");
    PageControl->GetTabs()->Add("Replace");
    PageControl->SetBounds(s(4), s(4), s(330), s(130));
    PageControl->OnChange = [this](TObject*) {
        tab = PageControl->GetTabIndex() == 1 ? ftReplace : ftFind;
        Relayout();
    };
    auto label = [&](const char* caption) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        return l;
    };
    auto box = [&] {
        auto* b = new TComboBoxW(this);
        b->SetParent(this);
        b->OnChange = [this](TObject* sender) { ControlChange(sender); };
        return b;
    };
    FindLbl = label("&Find what:");
    FindCmbBx = box();
    ReplaceLbl = label("&Replace with:");
    ReplaceCmbBx = box();
    auto check = [&](const char* caption) {
        auto* c = new TCheckBox(this);
        c->SetParent(this);
        c->SetCaption(caption);
        c->OnClick = [this](TObject* sender) { ControlChange(sender); };
        return c;
    };
    FindFmtChkBx = check("For&mat");
    RplcFmtChkBx = check("Forma&t");
    WholeWordsChkBx = check("&Whole words");
    MatchChkBx = check("&Exact match");
    WildcardChkBx = check("&Use wildcards");
    DirectionLbl = label("Search &direction:");
    DirectionCmbBx = new TComboBox(this);
    DirectionCmbBx->SetParent(this);
    DirectionCmbBx->SetStyle(csDropDownList);
    DirectionCmbBx->Items().Add("Backward");
    DirectionCmbBx->Items().Add("Forward");
    DirectionCmbBx->OnChange = [this](TObject* sender) { ControlChange(sender); };
    auto symbolButton = [&](int boxIndex) {
        TGlyphButton* b = MakeFindPictureButton(this, kImageSpecialSymbol, "^", "Add special symbol");
        b->OnClick = [this, boxIndex](TObject*) { ShowSymbolMenu(boxIndex); };
        return b;
    };
    FindSymBtn = symbolButton(0);
    RplcSymBtn = symbolButton(1);
    EnsureFormatBars();
    SearchScopeLbl = label("");
    SearchScopeLbl->Font().SetStyle(fsBold);
    SearchScopeLbl->SetAlignment(taRightJustify);
    SearchScopeLbl2 = label("Search:");
    auto radio = [&](const char* caption) {
        auto* r = new TRadioButton(this);
        r->SetParent(this);
        r->SetCaption(caption);
        r->SetVisible(false);
        return r;
    };
    SelRadBtn = radio("se&lection");
    WholeDocRadBtn = radio("w&hole document");
    SearchScopeLbl2->SetVisible(false);
    // The choice is offered for the selection the window saw on activation: away from the window it waits.
    OnActivate = [this](TObject*) {
        SelRadBtn->SetEnabled(true);
        WholeDocRadBtn->SetEnabled(true);
        UpdateScopeLabel();
    };
    OnDeactivate = [this](TObject*) {
        SelRadBtn->SetEnabled(false);
        WholeDocRadBtn->SetEnabled(false);
    };
    // The labels' keys reach their boxes.
    FindLbl->SetFocusControl(FindCmbBx);
    ReplaceLbl->SetFocusControl(ReplaceCmbBx);
    DirectionLbl->SetFocusControl(DirectionCmbBx);
    auto button = [&](const char* caption, int32_t top) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(s(342), s(top), s(92), s(24));
        return b;
    };
    FindNextBtn = button("Find &Next", 8);
    FindNextBtn->SetDefault(true);
    FindNextBtn->OnClick = [this](TObject*) { RunButton(bcFindNext); };
    FindAllBtn = button("Find && &Select All", 36);
    FindAllBtn->OnClick = [this](TObject*) { RunButton(bcFindAll); };
    RplcBtn = button("Re&place", 64);
    RplcBtn->OnClick = [this](TObject*) { RunButton(bcReplace); };
    RplcAllBtn = button("Replace &All", 92);
    RplcAllBtn->OnClick = [this](TObject*) { RunButton(bcReplaceAll); };
    MoreLessBtn = new TGlyphButton(this);
    MoreLessBtn->SetParent(this);
    MoreLessBtn->SetCaption("More");
    MoreLessBtn->SetBounds(s(342), s(120), s(92), s(24));
    MoreLessBtn->GlyphWidth = MoreLessGlyphSize();
    MoreLessBtn->OnDrawGlyph = [this](HDC dc, const TRect& rect, uint32_t color) {
        DrawMoreLessChevrons(dc, rect, MoreLessGlyphSize(), session_.longLayout, color);
    };
    MoreLessBtn->OnClick = [this](TObject* sender) { ControlChange(sender); };
    CloseBtn = button("Close", 148);
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](TObject*) {
        Hide();
        if (closed) closed();
    };
    OnClose = [this](TObject*, TCloseAction& action) {
        action = caHide;
        if (closed) closed();
    };
    // The tabs' controls sit on the tab control, so that they stand on its pane, not on the form's colour.
    for (TControl* c : TabAreaControls()) c->SetParent(PageControl);
    Relayout();
    ready_ = true;
}

std::vector<TControl*> TFindReplaceForm::TabAreaControls() const {
    // In the order they were made: the Tab key's order.
    return {FindLbl,    FindCmbBx,     ReplaceLbl,   ReplaceCmbBx,   FindFmtChkBx, RplcFmtChkBx,  WholeWordsChkBx,
            MatchChkBx, WildcardChkBx, DirectionLbl, DirectionCmbBx, FindSymBtn,   RplcSymBtn,    SearchScopeLbl,
            SearchScopeLbl2, SelRadBtn, WholeDocRadBtn, FindFmtBar, RplcFmtBar};
}

void TFindReplaceForm::EnsureFormatBars() {
    for (TCommandBar** bar : {&FindFmtBar, &RplcFmtBar}) {
        if (*bar) continue;
        *bar = MakeFindFormatBar(this, bar == &FindFmtBar ? 0 : 1);
        // Remade after the form was built: onto the tab control with the others, placed in the form's coordinates
        // like them by the layout.
        if (ready_ && PageControl) (*bar)->SetParent(PageControl);
    }
}

void TFindReplaceForm::FreeFormatBars() {
    for (TCommandBar** bar : {&FindFmtBar, &RplcFmtBar}) {
        delete *bar;
        *bar = nullptr;
    }
    if (Visible()) Relayout();
}

void TFindReplaceForm::Relayout() {
    EnsureFormatBars();
    const bool was = ready_;
    ready_ = false;
    const auto s = [](int32_t v) { return ScaleForLargeFont(v); };
    const bool replacing = tab == ftReplace;
    const bool longLayout = session_.longLayout;
    const TFindOptions options = session_.Options();
    PageControl->SetTabIndex(replacing ? 1 : 0);
    const int32_t extra = longLayout ? s(40) : 0;
    FindLbl->SetBounds(s(14), s(34), s(150), s(16));
    SearchScopeLbl->SetBounds(s(164), s(34), s(160), s(16));
    SearchScopeLbl2->SetBounds(s(96), s(34), s(44), s(16));
    SelRadBtn->SetBounds(s(140), s(33), s(74), s(18));
    WholeDocRadBtn->SetBounds(s(214), s(33), s(110), s(18));
    FindCmbBx->SetBounds(s(14), s(52), s(284), s(22));
    FindSymBtn->SetBounds(s(302), s(52), s(22), s(22));
    ShowFindPicture(*FindSymBtn, kImageSpecialSymbol, "^");
    ShowFindPicture(*RplcSymBtn, kImageSpecialSymbol, "^");
    FindFmtChkBx->SetBounds(s(14), s(78), s(150), s(18));
    FindFmtChkBx->SetVisible(longLayout);
    ReplaceLbl->SetBounds(s(14), s(84) + extra, s(310), s(16));
    ReplaceCmbBx->SetBounds(s(14), s(103) + extra, s(284), s(22));
    RplcSymBtn->SetBounds(s(302), s(103) + extra, s(22), s(22));
    ReplaceLbl->SetVisible(replacing);
    ReplaceCmbBx->SetVisible(replacing);
    RplcSymBtn->SetVisible(replacing);
    RplcFmtChkBx->SetBounds(s(14), s(129) + extra, s(150), s(18));
    RplcFmtChkBx->SetVisible(replacing && longLayout);
    FindFmtChkBx->SetChecked(session_.useFindFormat);
    RplcFmtChkBx->SetChecked(session_.useReplaceFormat);
    // Each format bar under its box, its right edge with the symbol button's.
    FindFmtBar->MoveTo(FindSymBtn->Left() + FindSymBtn->Width() - FindFmtBar->Width(), s(76));
    RplcFmtBar->MoveTo(RplcSymBtn->Left() + RplcSymBtn->Width() - RplcFmtBar->Width(), s(127) + extra);
    FindFmtBar->SetVisible(longLayout && session_.useFindFormat);
    RplcFmtBar->SetVisible(replacing && longLayout && session_.useReplaceFormat);
    if (longLayout) {
        UpdateFormatHints(0);
        UpdateFormatHints(1);
    }
    if (FindFmtBar->Visible()) FindFmtBar->UpdateCommandStates();
    if (RplcFmtBar->Visible()) RplcFmtBar->UpdateCommandStates();
    // Wildcards make their own word anchors: the box shows the stored state again when they go off.
    WholeWordsChkBx->SetChecked(options.wholeWords && !options.wildcards);
    WholeWordsChkBx->SetEnabled(!options.wildcards);
    MatchChkBx->SetChecked(options.exactMatch);
    WildcardChkBx->SetChecked(options.wildcards);
    DirectionCmbBx->SetItemIndex(options.backward ? 0 : 1);
    // The options (long layout only) below the last format row, inside the tab's pane.
    const int32_t optionsTop = replacing ? s(200) : s(112);
    WholeWordsChkBx->SetBounds(s(14), optionsTop, s(140), s(18));
    MatchChkBx->SetBounds(s(14), optionsTop + s(20), s(140), s(18));
    WildcardChkBx->SetBounds(s(14), optionsTop + s(40), s(140), s(18));
    DirectionLbl->SetBounds(s(170), optionsTop + s(2), s(110), s(16));
    DirectionCmbBx->SetBounds(s(170), optionsTop + s(20), s(110), s(22));
    for (TControl* c : std::initializer_list<TControl*>{WholeWordsChkBx, MatchChkBx, WildcardChkBx, DirectionLbl,
                                                        DirectionCmbBx})
        c->SetVisible(longLayout);
    RplcBtn->SetVisible(replacing);
    RplcAllBtn->SetVisible(replacing);
    MoreLessBtn->SetCaption(longLayout ? "Less" : "More");
    MoreLessBtn->Invalidate();
    PageControl->SetBounds(s(4), s(4), s(330), s(130) + (replacing ? s(50) : 0) + (longLayout ? kLongLayoutExtra : 0));
    // Placed in the form's coordinates above.
    for (TControl* c : TabAreaControls())
        c->SetBounds(c->Left() - PageControl->Left(), c->Top() - PageControl->Top(), c->Width(), c->Height());
    const int32_t oldTop = Top(), oldHeight = Height();
    SetClientHeight(std::max(s(180), PageControl->Top() + PageControl->Height() + s(8)));
    // Placed at the main window's bottom (or inside it), the window stays there whichever way it grew.
    TForm* main = Application() ? Application()->MainForm() : nullptr;
    if (ShowCount > 0 && Height() != oldHeight && main && main != this && main->HandleAllocated()) {
        RECT mainRect{};
        GetWindowRect(main->Handle(), &mainRect);
        const int32_t top = KeepAtMainBottom(oldTop, oldHeight, Height(), mainRect.bottom);
        if (top != Top()) SetBounds(Left(), top, Width(), Height());
    }
    ready_ = was;
}

void TFindReplaceForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    if (sender == MoreLessBtn) {
        session_.longLayout = !session_.longLayout;
        // The short layout has no format boxes: the criteria go with them.
        if (!session_.longLayout) {
            session_.useFindFormat = session_.useReplaceFormat = false;
            ClearFindFormat(session_.findFormat);
            ClearFindFormat(session_.replaceFormat);
        }
    } else if (sender == FindFmtChkBx) {
        session_.useFindFormat = FindFmtChkBx->Checked();
        if (!session_.useFindFormat) ClearFindFormat(session_.findFormat);
    } else if (sender == RplcFmtChkBx) {
        session_.useReplaceFormat = RplcFmtChkBx->Checked();
        if (!session_.useReplaceFormat) ClearFindFormat(session_.replaceFormat);
    } else if (sender == WholeWordsChkBx || sender == MatchChkBx || sender == WildcardChkBx ||
               sender == DirectionCmbBx) {
        uint8_t flags = session_.optionFlags;
        const auto set = [&](uint8_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; };
        if (sender == WholeWordsChkBx) set(ffWholeWords, WholeWordsChkBx->Checked());
        if (sender == MatchChkBx) set(ffExactMatch, MatchChkBx->Checked());
        if (sender == WildcardChkBx) set(ffWildcards, WildcardChkBx->Checked());
        if (sender == DirectionCmbBx) set(ffBackward, DirectionCmbBx->GetItemIndex() == 0);
        session_.optionFlags = flags;
    } else if (sender == FindCmbBx || sender == ReplaceCmbBx) {
        auto* box = static_cast<TComboBoxW*>(sender);
        const std::wstring text = box->GetTextW();
        if (text.find(L'\t') != std::wstring::npos) {
            ready_ = false;
            box->SetTextW(TabsToCaretSequences(text));
            ready_ = true;
        }
        return;
    }
    Relayout();
}

void TFindReplaceForm::ReadBoxes() {
    session_.findText = TabsToCaretSequences(FindCmbBx->GetTextW());
    session_.replaceText = TabsToCaretSequences(ReplaceCmbBx->GetTextW());
}

void TFindReplaceForm::ShowBoxes() {
    const bool was = ready_;
    ready_ = false;
    SetItems(*FindCmbBx, session_.findHistory);
    SetItems(*ReplaceCmbBx, session_.replaceHistory);
    FindCmbBx->SetTextW(session_.findText);
    ReplaceCmbBx->SetTextW(session_.replaceText);
    ready_ = was;
}

void TFindReplaceForm::ShowTab(TFindTab wanted, bool focusReplace) {
    tab = wanted;
    TDoc* doc = ShellActiveDoc();
    if (doc && (Options().optionFlags & kEditFindFromSelection) && doc->HasSingleRangeSelection()) {
        const TDocRangeRec range = *doc->Selection->GetRange(0);
        if (range.StartPos.ParIndex == range.EndPos.ParIndex && !IsDocRangeEmpty(range) &&
            range.EndPos.CharIndex - range.StartPos.CharIndex <= kMaxSelectionText) {
            std::wstring text;
            doc->GetRangeTextInParW(range, tfFindPattern, text);
            session_.findText = text;
        }
    } else if (doc && (Options().optionFlags & kEditFindFromSelection) && !doc->HasSelection()) {
        // Nothing selected: the word at the caret.
        TWordRec word{};
        doc->GetWordAt(doc->CaretPos, word);
        if (word.Length > 0) {
            TDocRangeRec range{};
            SetDocRange(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.ParIndex, word.Pos.CharIndex + word.Length,
                        range);
            std::wstring text;
            doc->GetRangeTextInParW(range, tfFindPattern, text);
            session_.findText = text;
        }
    }
    ShowBoxes();
    Relayout();
    UpdateScopeLabel();
    ShowFloating(true);
    // The user asked the system to bring the pointer to the default button of each new window.
    BOOL snap = FALSE;
    if (SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0) && snap && FindNextBtn->HandleAllocated()) {
        RECT r{};
        GetWindowRect(FindNextBtn->Handle(), &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    TComboBoxW* box = focusReplace && tab == ftReplace ? ReplaceCmbBx : FindCmbBx;
    SetActiveControl(box);
    FocusActiveControl();
    // The text it shows is selected: typing replaces it.
    HWND edit = box->EditHandle() ? box->EditHandle() : GetWindow(box->Handle(), GW_CHILD);
    if (edit) SendMessageW(edit, EM_SETSEL, 0, -1);
}

void TFindReplaceForm::UpdateScopeLabel() {
    TDoc* doc = ShellActiveDoc();
    const TFindScopeKind kind = doc ? session_.DetermineScope(*doc) : fsWholeDocument;
    // A search under way keeps its kind; a selection that is not the last match may offer the choice.
    const bool offers = doc && kind != fsRemainder && session_.StateOf(*doc).kind == fsWholeDocument &&
                        doc->HasSelection() && !session_.IsLastMatch(*doc) && session_.SelectionOffersScopeChoice(*doc);
    const bool was = ready_;
    ready_ = false;
    SearchScopeLbl->SetCaption(kind == fsSelection && !offers ? "Searching selection"
                               : kind == fsRemainder          ? "Searching document remainder"
                                                              : "");
    if (offers) {
        SelRadBtn->SetChecked(kind == fsSelection);
        WholeDocRadBtn->SetChecked(kind != fsSelection);
    }
    for (TControl* c : std::initializer_list<TControl*>{SearchScopeLbl2, SelRadBtn, WholeDocRadBtn})
        c->SetVisible(offers);
    ready_ = was;
}

int TFindReplaceForm::ScopeChoice() const {
    if (heldChoice_ != kNoChoiceHeld) return heldChoice_;
    if (!Visible() || !SelRadBtn->Visible() || !SelRadBtn->Enabled()) return -1;
    return SelRadBtn->Checked() ? 1 : 0;
}

TCommandBar* MakeFindFormatBar(TWinControl* parent, int boxIndex) {
    const std::vector<int32_t>& commands = boxIndex == 0 ? kFindFormatCommands : kReplaceFormatCommands;
    auto* bar = new TCommandBar(parent);
    bar->Customisable = false;
    bar->OverflowAllowed = false;
    bar->SetParent(parent);
    const TBarMetrics& m = BarMetrics();
    const int32_t width = static_cast<int32_t>(commands.size()) * (m.buttonSize + m.buttonGap) + m.buttonGap;
    bar->BuildButtons(commands, 0, cbfKeepSize, 0, 1, width);
    bar->SetBounds(0, 0, width, m.buttonSize + 2 * m.buttonGap);
    bar->SetVisible(false);
    return bar;
}

void ShowFindFormatHints(TCommandBar& bar, int boxIndex, const TFindSession& session) {
    const std::vector<int32_t>& commands = boxIndex == 0 ? kFindFormatCommands : kReplaceFormatCommands;
    const TFindFormatHints hints = FindFormatHints(boxIndex == 0 ? session.findFormat : session.replaceFormat,
                                                   boxIndex == 1, TDocFormatNames(), LanguageNameOf);
    const std::string* texts[] = {&hints.font, &hints.paragraph, &hints.style, &hints.language};
    for (size_t k = 0; k < commands.size(); ++k)
        if (TControl* item = bar.FindItem(commands[k])) item->SetHint(*texts[k]);
}

void TFindReplaceForm::UpdateFormatHints(int boxIndex) {
    TCommandBar* bar = boxIndex == 0 ? FindFmtBar : RplcFmtBar;
    if (bar) ShowFindFormatHints(*bar, boxIndex, session_);
}

void FillFindSymbolMenu(TPopupMenu& menu, int boxIndex, TComboBoxW& box, std::function<void(TComboBoxW&)> chosen) {
    TMenuItem* root = menu.Items();
    while (root->GetCount() > 0) {
        TMenuItem* item = root->GetItem(0);
        root->Delete(0);
        delete item;
    }
    const uint8_t boxBit = boxIndex == 0 ? fbFindWhat : fbReplaceWith;
    for (const TFindSymbol& symbol : FindSymbols()) {
        if (!(symbol.boxes & boxBit)) continue;
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(symbol.caption);
        const wchar_t letter = static_cast<wchar_t>(static_cast<unsigned char>(symbol.letter));
        TComboBoxW* target = &box;
        item->OnClick = [target, letter, chosen](TObject*) {
            target->SetSelTextW(std::wstring{L'^', letter});
            if (chosen) chosen(*target);
        };
        root->Add(item);
    }
}

void TFindReplaceForm::FillSymbolMenu(int boxIndex) {
    if (!SymbolMenu) SymbolMenu = new TPopupMenu(this);
    FillFindSymbolMenu(*SymbolMenu, boxIndex, *(boxIndex == 0 ? FindCmbBx : ReplaceCmbBx), {});
}

void TFindReplaceForm::ShowSymbolMenu(int boxIndex) {
    FillSymbolMenu(boxIndex);
    TButton* button = boxIndex == 0 ? FindSymBtn : RplcSymBtn;
    RECT r{};
    GetWindowRect(button->Handle(), &r);
    SymbolMenu->Popup(r.right, r.top);
}

void TFindReplaceForm::RunButton(TButtonCommand command) {
    TDoc* doc = ShellActiveDoc();
    if (busy || !doc) return;
    busy = true;
    ReadBoxes();
    heldChoice_ = ScopeChoice();
    // Replace All and Find & Select All run with the window out of the way of what they change or select; after
    // Replace All it comes back.
    const bool wasVisible = Visible();
    if (command == bcFindAll || command == bcReplaceAll) Hide();
    switch (command) {
        case bcFindNext: session_.FindNext(*doc); break;
        case bcFindAll: session_.FindOrReplaceAll(*doc, false); break;
        case bcReplace: session_.Replace(*doc); break;
        case bcReplaceAll: session_.FindOrReplaceAll(*doc, true); break;
    }
    heldChoice_ = kNoChoiceHeld;
    busy = false;
    if (command == bcReplaceAll && wasVisible && !Visible()) ShowFloating(true);
    UpdateScopeLabel();
    // The command may have closed the window (Esc, or a question's answer); the boxes show the histories.
    if (FindReplaceFormExists()) ShowBoxes();
}

TFindReplaceForm& FindReplaceForm() {
    auto& form = TheForm();
    if (!form) form = std::make_unique<TFindReplaceForm>(nullptr, FindSession());
    return *form;
}

bool FindReplaceFormExists() {
    return TheForm() != nullptr;
}

void FreeFindReplaceForm() {
    TheForm().reset();
}
