// The window's own state is small: which grid the user last worked in and the mode. Everything else is read
// from the controls and the grids when needed, so the code box, the two grids and the buttons never disagree
// about which symbol Insert would put in.
#include "dialogs/insert/InsertSymbolForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/insert/SpecialSymbols.h"
#include "dialogs/insert/SymbolCodes.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/fonts/FontManager.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/commands/FontSearch.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsTypes.h"

namespace {

constexpr const char* kDefaultSymbolFont = "Symbol";
constexpr int32_t kSpecSymbolRowHeight = 16;
constexpr int32_t kSpecSymbolNameLeft = 50;
constexpr int32_t kSpecSymbolKeyLeft = 280;

// Owns the one window of the program. SymbolsWindow fills the holder on first use and
// FreeSymbolsWindow empties it.
std::unique_ptr<TInsertSymbolForm>& SymbolsFormHolder() {
    static std::unique_ptr<TInsertSymbolForm> form;
    return form;
}

// Only the first "%s" is replaced, and the text is put in as it stands, so a percent sign typed
// into the code box is not read as a format.
std::string WithCodeText(const char* fmt, const std::string& text) {
    std::string out = fmt;
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, text);
    return out;
}

// Looks through the cells the grid shows now, so the answer changes with the font and with the
// allowed codes it was loaded for.
bool CharMapHasCode(const TCharMap& grid, int32_t code) {
    const TCharMapGrid& g = grid.Grid();
    for (int32_t i = 0; i < g.Count(); ++i)
        if (g.CodeAt(i) == code) return true;
    return false;
}

// The window keeps font names as UTF-8, so that a name the ANSI code page cannot hold stays exact from the list to
// the grid, the favourites, the inserted symbol and the dialogs it picks for. The font search answers in the ANSI
// code page.
std::string AnsiNameToUtf8(const std::string& name) {
    return WideToUtf8(CodePageNameToWide(name, kNoCodePage));
}

// The favourites' lines with each font as UTF-8 (lines kept by an earlier version name it in the ANSI code page).
void FavouriteFontsToUtf8(TStrings& lines) {
    // A line is the font name, a tab and the rest. Only the part before the first tab is
    // converted; a line without a tab stays as it is.
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) lines.Put(i, WideToUtf8(StoredNameToWide(line.substr(0, tab))) + line.substr(tab));
    }
}

}  // namespace

// The handlers are attached while the controls are being made. FontChange, SubsetChange,
// CodeChange and SetHexadecimal test ready_, which the last line sets once fonts, favourites and
// the starting symbol are in place.
TInsertSymbolForm::TInsertSymbolForm(TComponent* owner) : TFloatingNonModalForm(owner) {
    SetCaption("Symbols & Characters");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetHelpContext(kHelpInsertSymbol);
    PageControl = new TTabControl(this);
    PageControl->SetParent(this);
    PageControl->GetTabs()->Add("Character Map");
    PageControl->GetTabs()->Add("Special Characters");
    PageControl->OnChange = [this](TObject*) { ShowPage(PageControl->GetTabIndex()); };
    auto label = [&](const char* caption) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetCaption(caption);
        return l;
    };
    auto button = [&](const char* caption) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetCaption(caption);
        return b;
    };
    auto combo = [&] {
        auto* c = new TComboBox(this);
        c->SetParent(this);
        c->SetStyle(csDropDownList);
        c->SetDropDownCount(20);
        return c;
    };
    FontLbl = label("&Font:");
    // Unlike the subset list this is the wide combo box, because a font name may hold characters
    // outside the ANSI code page.
    FontCmbBx = new TComboBoxW(this);
    FontCmbBx->SetParent(this);
    FontCmbBx->SetStyle(csDropDownList);
    FontCmbBx->SetDropDownCount(20);
    FontCmbBx->OnChange = [this](TObject*) { FontChange(); };
    SubsetLbl = label("&Subset:");
    SubsetCmbBx = combo();
    SubsetCmbBx->OnChange = [this](TObject*) { SubsetChange(); };
    FontLbl->SetFocusControl(FontCmbBx);
    SubsetLbl->SetFocusControl(SubsetCmbBx);
    CharMap = new TCharMap(this);
    CharMap->SetParent(this);
    CharMap->Setup(this, false);
    FavLbl = label("Fa&vorite symbols:");
    AddToFavBtn = button("+");
    AddToFavBtn->SetHint("Add to Favorite symbols");
    AddToFavBtn->OnClick = [this](TObject*) { AddFavourite(); };
    DelFavBtn = button("-");
    DelFavBtn->SetHint("Delete Favorite symbol");
    DelFavBtn->OnClick = [this](TObject*) { DeleteFavourite(); };
    FavCharMap = new TCharMap(this);
    FavCharMap->SetParent(this);
    FavCharMap->Setup(this, true);
    FavLbl->SetFocusControl(FavCharMap);
    CodeLbl = label("Symbol &code:");
    CodeEdt = new TEdit(this);
    CodeEdt->SetParent(this);
    CodeEdt->OnChange = [this](TObject*) { CodeChange(); };
    CodeLbl->SetFocusControl(CodeEdt);
    DecRadBtn = new TRadioButton(this);
    DecRadBtn->SetParent(this);
    DecRadBtn->SetCaption("&decimal");
    DecRadBtn->OnClick = [this](TObject*) { SetHexadecimal(false); };
    HexRadBtn = new TRadioButton(this);
    HexRadBtn->SetParent(this);
    HexRadBtn->SetCaption("&hexadecimal");
    HexRadBtn->OnClick = [this](TObject*) { SetHexadecimal(true); };
    HotKeyLbl = label("Hot key:");
    HotKeyEdt = new TEdit(this);
    HotKeyEdt->SetParent(this);
    HotKeyEdt->SetReadOnly(true);
    HotKeyEdt->SetColor(SystemColor(COLOR_BTNFACE));
    HotKeyBtn = button("Cha&nge...");
    SpecCharLbl = label("Character:");
    SpecKeyLbl = label("Hot key:");
    SpecSymbLstBx = new TListBox(this);
    SpecSymbLstBx->SetParent(this);
    SpecSymbLstBx->SetStyle(lbOwnerDrawFixed);
    SpecSymbLstBx->SetItemHeight(kSpecSymbolRowHeight);
    SpecSymbLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawSpecialRow(index, rect, (state & ODS_SELECTED) != 0);
    };
    SpecSymbLstBx->OnDblClick = [this](TObject*) { RunSpecialRow(SpecSymbLstBx->GetItemIndex()); };
    // The rows are added in table order, so a list index is also the index into kSpecSymbols that
    // RunSpecialRow and DrawSpecialRow use.
    for (const TSpecSymbol& row : kSpecSymbols) SpecSymbLstBx->Items().Add(row.name);
    ClipBtn = button("Add to Clip Li&brary");
    CopyBtn = button("S&end to Clipboard");
    InsertBtn = button("Insert");
    InsertBtn->SetDefault(true);
    // One default button serves both pages: on the second it runs the selected row's command, on
    // the first it inserts the symbol.
    InsertBtn->OnClick = [this](TObject*) {
        if (PageControl->GetTabIndex() == 1) RunSpecialRow(SpecSymbLstBx->GetItemIndex());
        else InsertSelected();
    };
    CloseBtn = button("Close");
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](TObject*) { Close(false); };
    // The pages' controls sit on the tab control, so that they stand on its pane, not on the form's colour.
    for (TControl* c : PageControls()) c->SetParent(PageControl);
    // The saving of a symbol as a clip and through the clipboard waits for the clip library and a hidden
    // document's copy: the buttons stay off until then.
    ClipBtn->SetEnabled(false);
    CopyBtn->SetEnabled(false);
    current_ = CharMap;
    Layout();
    LoadFavourites();
    {
        const bool hex = Hex();
        DecRadBtn->SetChecked(!hex);
        HexRadBtn->SetChecked(hex);
    }
    SpecSymbLstBx->SetItemIndex(0);
    // The font list has to be filled before ShowSymbol, which looks the remembered font up in it
    // and can fall back to "Symbol" only when that name is listed.
    RefreshFonts();
    ShowSymbol(WideToUtf8(StoredNameToWide(Options().internal.insSymbolFont)), Options().internal.insSymbolSymbol);
    SetActiveControl(CharMap);
    ready_ = true;
}

// Works from top to bottom, each row's top following from the height of the one before, so the two
// grids' sizes decide the size of the window. The sizes are for normal fonts and s() scales them.
void TInsertSymbolForm::Layout() {
    const auto s = [](int32_t v) { return ScaleForLargeFont(v); };
    const int32_t gridWidth = CharMap->Grid().Width();
    const int32_t left = s(14);
    FontLbl->SetBounds(left, s(34), s(200), s(16));
    FontCmbBx->SetBounds(left, s(50), s(230), s(22));
    // The subset list is 230 wide and ends at the grid's right edge.
    SubsetLbl->SetBounds(left + gridWidth - s(230), s(34), s(200), s(16));
    SubsetCmbBx->SetBounds(left + gridWidth - s(230), s(50), s(230), s(22));
    CharMap->SetBounds(left, s(80), gridWidth, CharMap->Grid().Height());
    const int32_t favTop = CharMap->Top() + CharMap->Height() + s(8);
    FavLbl->SetBounds(left, favTop + s(4), s(200), s(16));
    AddToFavBtn->SetBounds(left + gridWidth - s(52), favTop, s(24), s(22));
    DelFavBtn->SetBounds(left + gridWidth - s(24), favTop, s(24), s(22));
    FavCharMap->SetBounds(left, favTop + s(24), gridWidth, FavCharMap->Grid().Height());
    const int32_t codeTop = FavCharMap->Top() + FavCharMap->Height() + s(10);
    CodeLbl->SetBounds(left, codeTop + s(3), s(80), s(16));
    CodeEdt->SetBounds(left + s(82), codeTop, s(70), s(21));
    DecRadBtn->SetBounds(left + s(160), codeTop + s(2), s(80), s(17));
    HexRadBtn->SetBounds(left + s(240), codeTop + s(2), s(100), s(17));
    HotKeyLbl->SetBounds(left, codeTop + s(31), s(80), s(16));
    HotKeyEdt->SetBounds(left + s(82), codeTop + s(28), s(150), s(21));
    HotKeyBtn->SetBounds(left + s(240), codeTop + s(27), s(90), s(23));
    // Before scaling, the lowest control is the hot-key button, which ends at codeTop + 27 + 23 =
    // codeTop + 50; 58 leaves 8 below it. The list of the other page ends 8 above the same value,
    // as 52 + pageBottom - 60 shows.
    const int32_t pageBottom = codeTop + s(58);
    SpecCharLbl->SetBounds(left, s(34), s(100), s(16));
    // The heading uses the same offset as the key column in DrawSpecialRow, so a change of the
    // constant moves both.
    SpecKeyLbl->SetBounds(left + kSpecSymbolKeyLeft, s(34), s(100), s(16));
    SpecSymbLstBx->SetBounds(left, s(52), gridWidth, pageBottom - s(60));
    PageControl->SetBounds(s(6), s(6), gridWidth + s(16), pageBottom);
    const int32_t buttonsTop = pageBottom + s(14);
    ClipBtn->SetBounds(s(6), buttonsTop, s(130), s(25));
    CopyBtn->SetBounds(s(142), buttonsTop, s(130), s(25));
    CloseBtn->SetBounds(PageControl->Left() + PageControl->Width() - s(90), buttonsTop, s(90), s(25));
    // 90 for the button's width and 6 for the gap before Close.
    InsertBtn->SetBounds(CloseBtn->Left() - s(96), buttonsTop, s(90), s(25));
    // Placed in the form's coordinates above; the pages' controls are children of the tab control.
    for (TControl* c : PageControls())
        c->SetBounds(c->Left() - PageControl->Left(), c->Top() - PageControl->Top(), c->Width(), c->Height());
    SetClientWidth(PageControl->Width() + s(12));
    // The buttons are 25 high, which leaves 8 below them.
    SetClientHeight(buttonsTop + s(33));
    ShowPage(PageControl->GetTabIndex());
}

// The controls of both pages, used to move them onto the tab control and to turn their positions
// into its coordinates. A control left out here would stay a child of the form.
std::vector<TControl*> TInsertSymbolForm::PageControls() const {
    return {FontLbl,  FontCmbBx, SubsetLbl, SubsetCmbBx, CharMap,   FavLbl,      AddToFavBtn,  DelFavBtn,
            FavCharMap, CodeLbl, CodeEdt,   DecRadBtn,   HexRadBtn, HotKeyLbl,   HotKeyEdt,    HotKeyBtn,
            SpecCharLbl, SpecKeyLbl, SpecSymbLstBx};
}

// Page 1 is the special characters; any other index counts as the character map. The page's
// controls are switched first and the mode's hiding comes after, so that the mode has the last
// word.
void TInsertSymbolForm::ShowPage(int32_t page) {
    const bool map = page != 1;
    for (TControl* c : std::initializer_list<TControl*>{FontLbl, FontCmbBx, CharMap, FavLbl, AddToFavBtn, DelFavBtn,
                                                        FavCharMap, CodeLbl, CodeEdt, DecRadBtn, HexRadBtn, HotKeyLbl,
                                                        HotKeyEdt, HotKeyBtn})
        c->SetVisible(map);
    for (TControl* c : std::initializer_list<TControl*>{SpecCharLbl, SpecKeyLbl, SpecSymbLstBx}) c->SetVisible(!map);
    // While a symbol is being chosen for a dialog, favourites, hot keys and the clip and clipboard
    // buttons have no use and are hidden on either page.
    const bool choosing = mode_ != swmInsert;
    for (TControl* c : std::initializer_list<TControl*>{FavLbl, AddToFavBtn, DelFavBtn, FavCharMap, HotKeyLbl,
                                                        HotKeyEdt, HotKeyBtn, ClipBtn, CopyBtn})
        if (choosing) c->SetVisible(false);
    if (map) {
        // In this mode the font is given by the caller and cannot be changed.
        if (mode_ == swmChooseFixed) {
            FontLbl->SetVisible(false);
            FontCmbBx->SetVisible(false);
        }
        // The subset list is missing from the loops above because it is not shown for every font;
        // UpdateFontControls decides that here, and the other page hides it itself.
        UpdateFontControls();
    } else {
        SubsetLbl->SetVisible(false);
        SubsetCmbBx->SetVisible(false);
    }
}

// The radix lives in the options and not in the window, so it is read afresh at each use.
bool TInsertSymbolForm::Hex() const {
    return (Options().internal.flags & kFlagSymbolCodesHex) != 0;
}

// Fills the list again from the font manager and selects the grid's font in it, or nothing when
// that font is gone. ready_ is put back to what it was instead of being set, so that a call made
// while the window is still being set up does not switch the handlers on early.
void TInsertSymbolForm::RefreshFonts() {
    const bool was = ready_;
    ready_ = false;
    const std::string current = CharMap->FontName();
    TWideStringList names;
    FontManager().FillFontNamesW(names);
    std::vector<std::string> fonts;
    fonts.reserve(static_cast<size_t>(names.Count()));
    for (int i = 0; i < names.Count(); ++i) fonts.push_back(WideToUtf8(names[i]));
    SetFontItems(fonts);
    if (!current.empty()) FontCmbBx->SetItemIndex(IndexOfFont(current));
    ready_ = was;
}

// The combo box and fontNames_ are filled together and in the same order: SelectedFontName uses
// the combo's index to read the exact UTF-8 name.
void TInsertSymbolForm::SetFontItems(const std::vector<std::string>& fonts) {
    TWideStringList items;
    for (const std::string& font : fonts) items.Add(Utf8ToWide(font));
    FontCmbBx->SetItemsW(items);
    fontNames_ = fonts;
}

// The first matching position, or -1. Names are compared as wide text, because the stored ones are
// UTF-8.
int32_t TInsertSymbolForm::IndexOfFont(const std::string& font) const {
    const std::wstring wide = Utf8ToWide(font);
    for (size_t i = 0; i < fontNames_.size(); ++i)
        if (CompareTextLocW(Utf8ToWide(fontNames_[i]).c_str(), wide.c_str()) == 0) return static_cast<int32_t>(i);
    return -1;
}

// Empty when nothing is selected, which FontChange takes as no change.
std::string TInsertSymbolForm::SelectedFontName() const {
    const int32_t index = FontCmbBx->GetItemIndex();
    return index >= 0 && index < static_cast<int32_t>(fontNames_.size()) ? fontNames_[static_cast<size_t>(index)]
                                                                        : std::string();
}

// Puts the window on the character map with this font and code. A font that is not listed gives
// way to "Symbol" if that is listed, otherwise the name is used as given. A code outside 16 bits
// is brought to the nearest end: 70000 becomes 65535 and -5 becomes 0.
void TInsertSymbolForm::ShowSymbol(const std::string& fontName, int32_t code) {
    const bool was = ready_;
    ready_ = false;
    std::string font = fontName;
    if (IndexOfFont(font) < 0 && IndexOfFont(kDefaultSymbolFont) >= 0) font = kDefaultSymbolFont;
    CharMap->SetFontName(font);
    CharMap->Reload();
    CharMap->SelectChar(static_cast<uint16_t>(std::clamp(code, 0, 0xFFFF)), "", std::nullopt, false);
    // The box gets the text from the grid and not from the requested code, so that the two agree.
    WriteCode(CharMap->CodeText(Hex()));
    current_ = CharMap;
    PageControl->SetTabIndex(0);
    ShowPage(0);
    UpdateButtons();
    FavCharMap->Invalidate();
    ready_ = was;
}

void TInsertSymbolForm::ShowSymbolMagnified(const std::string& fontName, int32_t code, int32_t plainCode) {
    ShowSymbol(fontName, code);
    // The plain code steps in only when the grid lacks the first code and has the plain one; when
    // it has neither, the first is kept.
    if (!CharMapHasCode(*CharMap, code) && CharMapHasCode(*CharMap, plainCode)) code = plainCode;
    if (CharMap->CanFocus()) CharMap->SetFocus();
    CharMap->SelectChar(static_cast<uint16_t>(std::clamp(code, 0, 0xFFFF)), "", std::nullopt, true);
}

// Brings the font box and the subset list in line with the main grid. It runs after each font
// change and each time the map page is shown.
void TInsertSymbolForm::UpdateFontControls() {
    const bool was = ready_;
    ready_ = false;
    // When the grid's font is not in the list, "Symbol" is selected; without that one too, the
    // index is -1 and the box shows no font.
    if (SelectedFontName() != CharMap->FontName()) {
        int32_t index = IndexOfFont(CharMap->FontName());
        if (index < 0) index = IndexOfFont(kDefaultSymbolFont);
        FontCmbBx->SetItemIndex(index);
    }
    const std::vector<TSymbolSubset>& subsets = CharMap->Subsets();
    {
        TUpdateScope update(SubsetCmbBx->Items());
        SubsetCmbBx->Items().Clear();
        for (const TSymbolSubset& subset : subsets) SubsetCmbBx->Items().Add(subset.name);
    }
    // The subset list needs the map page, more than one subset to choose from, a font with a
    // Unicode table and a grid that is not limited to a caller's allowed codes.
    const bool subsetsShown = PageControl->GetTabIndex() != 1 && subsets.size() > 1 && CharMap->HasUnicodeTable() &&
                              CharMap->Allowed().empty();
    SubsetLbl->SetVisible(subsetsShown);
    SubsetCmbBx->SetVisible(subsetsShown);
    if (CharMap->HasCharacters()) SelectSubsetOf(CharMap->Grid().SelectedCode());
    ready_ = was;
}

// A subset's number is not its place in the list, which holds only the subsets of the current
// font, so the place is searched for. A code whose subset is not listed leaves the selection as it
// is.
void TInsertSymbolForm::SelectSubsetOf(uint16_t code) {
    const int32_t number = SymbolSubsetOf(code);
    const std::vector<TSymbolSubset>& subsets = CharMap->Subsets();
    for (size_t i = 0; i < subsets.size(); ++i)
        if (subsets[i].number == number) {
            const bool was = ready_;
            ready_ = false;
            SubsetCmbBx->SetItemIndex(static_cast<int32_t>(i));
            ready_ = was;
            return;
        }
}

// The grid is reloaded first, since the subsets, the code text and the buttons are all read from
// it.
void TInsertSymbolForm::FontChange() {
    if (!ready_) return;
    const std::string font = SelectedFontName();
    if (font.empty()) return;
    CharMap->SetFontName(font);
    CharMap->Reload();
    // Only the insert mode remembers the font; a choice made for a dialog must not change what the
    // window opens with.
    if (mode_ == swmInsert) Options().internal.insSymbolFont = font;
    UpdateFontControls();
    WriteCode(CharMap->CodeText(Hex()));
    UpdateButtons();
    CharMap->Invalidate();
    FavCharMap->Invalidate();
}

void TInsertSymbolForm::SubsetChange() {
    if (!ready_) return;
    const int32_t index = SubsetCmbBx->GetItemIndex();
    const std::vector<TSymbolSubset>& subsets = CharMap->Subsets();
    if (index < 0 || index >= static_cast<int32_t>(subsets.size())) return;
    std::vector<uint16_t> codes;
    for (int32_t i = 0; i < CharMap->Grid().Count(); ++i) codes.push_back(CharMap->Grid().CodeAt(i));
    // The codes are collected in grid order, so the span's positions are cell indexes. A negative
    // first means that there is nothing to go to.
    const TSubsetSpan span = FindSubsetSpan(codes, subsets[static_cast<size_t>(index)].number);
    if (span.first < 0) return;
    current_ = CharMap;
    // The subset's last cell is selected before its first, so the first is the one that stays
    // selected.
    CharMap->SelectIndex(span.last, std::nullopt, false);
    CharMap->SelectIndex(span.first, span.last, false);
}

// The text is read in the current radix: "41" is 41 in decimal but 65 in hexadecimal. Text that is
// no number gives no value, which callers must test before using it.
std::optional<int32_t> TInsertSymbolForm::TypedCode() const {
    return ParseSymbolCode(CodeEdt->GetCaption(), Hex());
}

// Code that changes the box goes through here. With ready_ off, CodeChange ignores the change;
// otherwise the window's own writing would count as typing and make the main grid current, even
// just after a favourite was picked.
void TInsertSymbolForm::WriteCode(const std::string& text) {
    const bool was = ready_;
    ready_ = false;
    CodeEdt->SetCaption(text);
    ready_ = was;
}

// Typing belongs to the main grid. When the grid has the code, its cell is selected; when it does
// not, the selection stays and only the buttons and the marking of the cells follow.
void TInsertSymbolForm::CodeChange() {
    if (!ready_) return;
    current_ = CharMap;
    const std::optional<int32_t> code = TypedCode();
    if (code && CharMapHasCode(*CharMap, *code)) {
        // typing_ keeps CharMapCodeChanged from writing the grid's form of the code over the text
        // the user is still entering.
        typing_ = true;
        CharMap->SelectChar(static_cast<uint16_t>(*code), "", std::nullopt, false);
        typing_ = false;
    }
    UpdateButtons();
    CharMap->Invalidate();
    FavCharMap->Invalidate();
}

void TInsertSymbolForm::SetHexadecimal(bool hex) {
    if (!ready_) return;
    const bool old = Hex();
    // A click on the radix already in use leaves the typed text alone.
    if (old == hex) return;
    // The text is converted while the old radix is still known: 65 in decimal becomes 41 in
    // hexadecimal. The option changes before the text is written, so that TypedCode never reads
    // the new text with the old radix.
    const std::string text = SwitchSymbolCodeRadix(CodeEdt->GetCaption(), old, hex);
    uint32_t& flags = Options().internal.flags;
    flags = hex ? flags | kFlagSymbolCodesHex : flags & ~kFlagSymbolCodesHex;
    WriteCode(text);
    DecRadBtn->SetChecked(!hex);
    HexRadBtn->SetChecked(hex);
    UpdateButtons();
}

// The grid Insert takes its symbol from. It is the favourites only while the user works there and
// the code box still shows the selected favourite's code; as soon as another code is typed, the
// main grid takes over.
TCharMap& TInsertSymbolForm::InsertGrid() const {
    const std::optional<int32_t> code = TypedCode();
    if (current_ == FavCharMap && FavCharMap->HasCharacters() && code && FavCharMap->Grid().SelectedCode() == *code)
        return *FavCharMap;
    return *CharMap;
}

// Depends on the code box, both selections and current_, so each method that changes one of them
// calls this last or nearly so.
void TInsertSymbolForm::UpdateButtons() {
    AddToFavBtn->SetEnabled(CharMap->HasCharacters());
    DelFavBtn->SetEnabled(FavCharMap->HasCharacters());
    const std::optional<int32_t> code = TypedCode();
    TCharMap& grid = InsertGrid();
    // There is a symbol to name only when the box's code is the selected cell's code. Otherwise
    // the hot-key box is empty, while "(None)" stands for a symbol without a key.
    const bool symbol = code && grid.HasCharacters() && grid.Grid().SelectedCode() == *code;
    std::string keyText;
    if (symbol) {
        const auto keys = Answers<TSymbolWindowServices>().symbolHotKeyText;
        // Each favourite has a font of its own; the main grid has one font for all its cells.
        const std::string font = grid.Favourites() ? grid.Grid().SelectedFont() : grid.FontName();
        keyText = keys ? keys(Utf8ToWide(font), *code) : std::string();
        if (keyText.empty()) keyText = "(None)";
    }
    HotKeyEdt->SetCaption(keyText);
    // Changing a symbol's key needs the hot-key dialog, which is not part of this window yet.
    HotKeyBtn->SetEnabled(false);
}

// True only when a symbol was inserted or, in a choosing mode, accepted. A code that is not the
// selected cell's leads to a message or to a font search, and then the answer is false even if a
// font was found.
bool TInsertSymbolForm::InsertSelected() {
    TCharMap& grid = InsertGrid();
    if (!grid.HasCharacters()) return false;
    const std::string text = CodeEdt->GetCaption();
    const std::optional<int32_t> code = TypedCode();
    if (code && grid.Grid().SelectedCode() == *code) {
        if (mode_ != swmInsert) {
            // Choose reads the result from current_ after the modal run, so it must be the grid
            // the symbol really came from.
            current_ = &grid;
            Close(true);
            return true;
        }
        TDoc* doc = ShellActiveDoc();
        if (!doc) return false;
        const std::string font = grid.Favourites() ? grid.Grid().SelectedFont() : grid.FontName();
        // The arguments hold only a pointer to the name, so the local string has to live until the
        // operation has run.
        RunOperation(*doc, TInsertSymbolArgs{.character = *code, .fontName = font.c_str(), .keyboard = 2});
        return true;
    }
    // Codes are 16 bits wide in the grids. Unreadable text ends here as well, because it has no
    // value.
    if (!code || *code < 0 || *code > 0xFFFF) {
        MsgBoxInfo("The specified number is invalid.");
        if (CodeEdt->CanFocus()) CodeEdt->SetFocus();
        return false;
    }
    // The font may not change in this mode, so no search is offered.
    if (mode_ == swmChooseFixed) {
        MsgBoxInfoFmt("The selected font has no character with code %s.", text);
        return false;
    }
    if (MsgBox(WithCodeText("The selected font has no character with code %s.\rWould you like Velmoran to search for a "
                        "character with same code in your installed fonts?",
                        text),
               mkConfirmation, mbYes | mbNo) != mrYes)
        return false;
    TDoc* doc = ShellActiveDoc();
    std::string found;
    if (doc)
        found = FindFontForChar(*doc, static_cast<uint32_t>(*code),
                                FontManager().GetFontIndexW(Utf8ToWide(CharMap->FontName()), kUndefined, false));
    // The name found is turned into UTF-8 before the lookup. A font that is not in the list counts
    // as not found, since the combo box could not select it.
    const int32_t listed = found.empty() ? -1 : IndexOfFont(AnsiNameToUtf8(found));
    if (listed < 0) {
        MsgBoxInfoFmt("No font on your system has a character with code %s.", text);
        return false;
    }
    // FontChange reads the font from the combo box, so the index has to be set before the call.
    FontCmbBx->SetItemIndex(listed);
    FontChange();
    CharMap->SelectChar(static_cast<uint16_t>(*code), "", std::nullopt, false);
    WriteCode(CharMap->CodeText(Hex()));
    UpdateButtons();
    // The symbol found is only shown; the user sees the new font first and inserts with a second
    // press.
    return false;
}

// An index of -1, when no row is selected, is ignored, and so is a click while nobody answers for
// running commands.
void TInsertSymbolForm::RunSpecialRow(int32_t row) {
    if (row < 0 || row >= kSpecSymbolCount) return;
    if (const auto run = Answers<TSymbolWindowServices>().runCommand) run(kSpecSymbols[row].command);
}

// Draws three columns: the character from 0 to 50, its name from 50 to 280 and the command's hot
// key from 280 to the right edge.
void TInsertSymbolForm::DrawSpecialRow(int32_t index, const TRect& rect, bool selected) {
    if (index < 0 || index >= kSpecSymbolCount) return;
    HDC dc = SpecSymbLstBx->Canvas().Handle();
    if (!dc) return;
    const TSpecSymbol& row = kSpecSymbols[index];
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // With no text and ETO_OPAQUE this only fills the row with the background colour set above.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    {
        // A negative height asks for the character height without the internal leading; at normal
        // size it is -(16 - 3) = -13, which leaves a little room in the 16-pixel row.
        TGdiObject<HFONT> font(CreateFontW(-(ScaleForLargeFont(kSpecSymbolRowHeight) - 3), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                           ANSI_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"Times New Roman"));
        // Declared after the font and therefore destroyed before it, at the end of this block.
        TSelection selectedFont(dc, font);
        // The row's character is a Windows-1252 code.
        wchar_t ch = L' ';
        // For example 0x97 becomes the em dash, U+2014. If the conversion fails, the space set
        // above is drawn.
        const char byte = static_cast<char>(row.code);
        MultiByteToWideChar(1252, 0, &byte, 1, &ch, 1);
        RECT cell{r.left, r.top, r.left + kSpecSymbolNameLeft, r.bottom};
        DrawTextW(dc, &ch, 1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // A stock font belongs to the system and is not deleted here.
    HGDIOBJ guiFont = GetStockObject(DEFAULT_GUI_FONT);
    TSelection nameFont(dc, guiFont);
    RECT name{r.left + kSpecSymbolNameLeft, r.top, r.left + kSpecSymbolKeyLeft, r.bottom};
    DrawTextA(dc, row.name, -1, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (const auto keys = Answers<TSymbolWindowServices>().commandHotKeyText) {
        const std::string key = keys(row.command);
        RECT keyRect{r.left + kSpecSymbolKeyLeft, r.top, r.right, r.bottom};
        if (!key.empty()) DrawTextA(dc, key.c_str(), -1, &keyRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// The names are made UTF-8 before the list takes the lines, so that they match those of the grid.
// When nobody answers for reading, the grid is still set up from the list as it is.
void TInsertSymbolForm::LoadFavourites() {
    if (const auto read = Answers<TSymbolWindowServices>().readFavourites) {
        TStringList lines;
        read(lines);
        FavouriteFontsToUtf8(lines);
        favourites_.Load(lines);
    }
    ShowFavourites(0);
}

// Writes the whole list, after each addition and each deletion, so closing the window has nothing
// left to save.
void TInsertSymbolForm::SaveFavourites() {
    if (const auto write = Answers<TSymbolWindowServices>().writeFavourites) {
        TStringList lines;
        favourites_.Save(lines);
        write(lines);
    }
}

// Rebuilds the favourites grid from the list; codes and fonts are two vectors with one entry per
// favourite. An index outside the list, such as -1, selects nothing.
void TInsertSymbolForm::ShowFavourites(int32_t select) {
    std::vector<uint16_t> codes;
    std::vector<std::string> fonts;
    for (int i = 0; i < favourites_.Count(); ++i) {
        codes.push_back(favourites_[i].code);
        fonts.push_back(favourites_[i].font);
    }
    FavCharMap->SetFavourites(codes, fonts);
    if (select >= 0 && select < favourites_.Count()) FavCharMap->SelectIndex(select, std::nullopt, false);
}

void TInsertSymbolForm::AddFavourite() {
    if (!CharMap->HasCharacters()) return;
    // The index returned is the favourite to select, and the grid must be rebuilt with it before
    // the code text is read from that grid below.
    const int index = favourites_.Add(CharMap->FontName(), CharMap->Grid().SelectedCode());
    ShowFavourites(index);
    SaveFavourites();
    // The favourites become current, so Insert now takes the symbol from there.
    current_ = FavCharMap;
    WriteCode(FavCharMap->CodeText(Hex()));
    UpdateButtons();
    CharMap->Invalidate();
    FavCharMap->Invalidate();
}

void TInsertSymbolForm::DeleteFavourite() {
    if (!FavCharMap->HasCharacters()) return;
    const int next = favourites_.Delete(FavCharMap->Grid().SelectedIndex());
    ShowFavourites(next);
    SaveFavourites();
    // A negative index means that no favourite is left to select, so work goes back to the main
    // grid, with the focus and the code.
    if (next < 0) {
        current_ = CharMap;
        if (CharMap->CanFocus()) CharMap->SetFocus();
        WriteCode(CharMap->CodeText(Hex()));
    } else if (current_ == FavCharMap) {
        // Only when the user was working in the favourites; otherwise the box keeps the main
        // grid's code.
        WriteCode(FavCharMap->CodeText(Hex()));
    }
    CharMap->Invalidate();
    FavCharMap->Invalidate();
    UpdateButtons();
}

// Follows a change of selection in either grid. The main grid also moves the subset list and, in
// insert mode, has its code remembered for the next start, as 32 at the lowest.
void TInsertSymbolForm::CharMapCodeChanged(TCharMap& grid) {
    if (&grid == CharMap) {
        SelectSubsetOf(grid.Grid().SelectedCode());
        if (mode_ == swmInsert && grid.HasCharacters())
            Options().internal.insSymbolSymbol = std::max<int32_t>(32, grid.Grid().SelectedCode());
    }
    // The box follows the grid being worked in. A change in the favourites while the main grid is
    // current, or the reverse, leaves it alone.
    if (!typing_ && (current_ == &grid || (&grid == CharMap && current_ != FavCharMap))) WriteCode(grid.CodeText(Hex()));
    UpdateButtons();
    (&grid == CharMap ? FavCharMap : CharMap)->Invalidate();
}

// Going to a grid makes its symbol the one to insert, even if its selection did not change. An
// empty grid cannot become current this way.
void TInsertSymbolForm::CharMapActivated(TCharMap& grid) {
    if (!grid.HasCharacters()) return;
    current_ = &grid;
    WriteCode(grid.CodeText(Hex()));
    UpdateButtons();
    CharMap->Invalidate();
    FavCharMap->Invalidate();
}

// InsertGrid names one grid, so at most one of the two answers true, and neither does while the
// typed code is not the selected one.
bool TInsertSymbolForm::CharMapIsInsertTarget(const TCharMap& grid) const {
    const std::optional<int32_t> code = TypedCode();
    return &InsertGrid() == &grid && code && grid.Grid().SelectedCode() == *code;
}

void TInsertSymbolForm::CharMapDblClick(TCharMap& grid) {
    if (!grid.HasCharacters()) return;
    current_ = &grid;
    // InsertSelected compares the box with the selected cell, so the box must hold this cell's
    // code first.
    WriteCode(grid.CodeText(Hex()));
    InsertSelected();
}

// A choosing run ends with a modal result. In insert mode the window is only hidden and keeps its
// font, symbol and page.
void TInsertSymbolForm::Close(bool ok) {
    if (mode_ != swmInsert) {
        SetModalResult(ok ? mrOK : mrCancel);
        return;
    }
    Hide();
}

// Borrows the one window for a modal choice: saves its state, reshapes it, runs it and puts the
// state back. Returns the code chosen, or 0 on Cancel; fontName is changed only when a symbol was
// accepted.
int32_t TInsertSymbolForm::Choose(std::wstring& fontName, int32_t code, const std::vector<uint16_t>& allowed,
                                  TSymbolWindowMode mode) {
    const std::string givenFont = WideToUtf8(fontName);  // the window's names are UTF-8
    const auto s = [](int32_t v) { return ScaleForLargeFont(v); };
    if (Visible()) Hide();
    const int32_t savedLeft = Left(), savedTop = Top(), savedWidth = Width(), savedHeight = Height();
    const std::string savedFont = CharMap->FontName();
    const uint16_t savedCode = CharMap->Grid().SelectedCode();
    const int32_t savedTopRow = CharMap->Grid().TopRow();
    const int32_t savedPage = PageControl->GetTabIndex();
    TCharMap* const savedCurrent = current_;
    SetFormStyle(fsNormal);
    // Set before the grid is touched, because FontChange and CharMapCodeChanged store font and
    // code in the options only in insert mode.
    mode_ = mode;
    ready_ = false;
    CharMap->SetAllowed(allowed);
    InsertBtn->SetCaption("OK");
    CloseBtn->SetCaption("Cancel");
    const std::vector<std::string> savedFontItems = fontNames_;
    const int32_t savedFontIndex = FontCmbBx->GetItemIndex();
    // A font that is not in the list is added for this run; otherwise UpdateFontControls would
    // show "Symbol" in its place.
    const bool addedFont = !givenFont.empty() && IndexOfFont(givenFont) < 0;
    if (addedFont) {
        std::vector<std::string> fonts = fontNames_;
        fonts.push_back(givenFont);
        SetFontItems(fonts);
    }
    CharMap->SetFontName(givenFont.empty() ? savedFont : givenFont);
    CharMap->Reload();
    // With 0 or less the caller has no symbol yet and the grid's own selection after loading
    // stands.
    if (code > 0) CharMap->SelectChar(static_cast<uint16_t>(std::clamp(code, 0, 0xFFFF)), "", std::nullopt, false);
    current_ = CharMap;
    PageControl->SetTabIndex(0);
    // Only the grid and the code: the page control shows one page, the rest is hidden and the window shrinks.
    PageControl->GetTabs()->Delete(1);
    // When neither font nor subset list is shown, the grid moves up by 15 and the rows below by
    // 70; otherwise the grid stays and they move by 55. The distance between grid and code row
    // shrinks equally in both cases, as 70 - 15 = 55.
    const int32_t shrink = s(mode == swmChooseFixed && !allowed.empty() ? 70 : 55);
    const int32_t gridShift = mode == swmChooseFixed && !allowed.empty() ? s(15) : 0;
    CharMap->SetTop(CharMap->Top() - gridShift);
    for (TControl* c : std::initializer_list<TControl*>{CodeLbl, CodeEdt, DecRadBtn, HexRadBtn, InsertBtn, CloseBtn})
        c->SetTop(c->Top() - shrink);
    PageControl->SetHeight(PageControl->Height() - shrink);
    SetClientHeight(GetClientHeight() - shrink);
    ShowPage(0);
    WriteCode(CharMap->CodeText(Hex()));
    UpdateButtons();
    SetPosition(poScreenCenter);
    ready_ = true;
    SetActiveControl(CharMap);
    const int result = ShowModal();
    int32_t chosen = 0;
    // InsertSelected has set current_ to the grid of the accepted symbol.
    if (result == mrOK && current_ && current_->HasCharacters()) {
        chosen = current_->Grid().SelectedCode();
        fontName = Utf8ToWide(current_->Favourites() ? current_->Grid().SelectedFont() : current_->FontName());
    }
    // Everything back as it was.
    ready_ = false;
    // The second tab has to be back before the saved page is selected below, as that may be page
    // 1.
    PageControl->GetTabs()->Add("Special Characters");
    CharMap->SetTop(CharMap->Top() + gridShift);
    for (TControl* c : std::initializer_list<TControl*>{CodeLbl, CodeEdt, DecRadBtn, HexRadBtn, InsertBtn, CloseBtn})
        c->SetTop(c->Top() + shrink);
    PageControl->SetHeight(PageControl->Height() + shrink);
    mode_ = swmInsert;
    CharMap->SetAllowed({});
    InsertBtn->SetCaption("Insert");
    CloseBtn->SetCaption("Close");
    // The name added for the run goes again, whichever font was chosen.
    if (addedFont) {
        SetFontItems(savedFontItems);
        // The saved index counts in the original list, so the list is restored first.
        FontCmbBx->SetItemIndex(savedFontIndex);
    }
    SetPosition(poDesigned);
    SetFormStyle(fsStayOnTop);
    SetBounds(savedLeft, savedTop, savedWidth, savedHeight);
    CharMap->SetFontName(savedFont);
    CharMap->Reload();
    CharMap->SelectChar(savedCode, "", std::nullopt, false);
    // Comes after the selection, so that the grid ends at its old row even if selecting scrolled
    // it.
    CharMap->Grid().ScrollTo(savedTopRow);
    current_ = savedCurrent ? savedCurrent : CharMap;
    PageControl->SetTabIndex(savedPage);
    ShowPage(savedPage);
    WriteCode(current_->CodeText(Hex()));
    UpdateButtons();
    ready_ = true;
    return chosen;
}

// Made on first use and then kept. The reference is good until FreeSymbolsWindow.
TInsertSymbolForm& SymbolsWindow() {
    auto& form = SymbolsFormHolder();
    if (!form) form = std::make_unique<TInsertSymbolForm>(nullptr);
    return *form;
}

// Asks without creating the window, as SymbolsWindow would.
bool SymbolsWindowExists() {
    return SymbolsFormHolder() != nullptr;
}

void FreeSymbolsWindow() {
    SymbolsFormHolder().reset();
}

void ShowSymbolsWindow() {
    TInsertSymbolForm& form = SymbolsWindow();
    // Another mode means that a modal choice is running in this window, which must not be turned
    // into the floating one meanwhile.
    if (form.Mode() != swmInsert) return;
    form.ShowFloating(true);
    if (form.CharMap->CanFocus()) form.CharMap->SetFocus();
}

int32_t ChooseSymbol(std::wstring& fontName, int32_t code, const std::vector<uint16_t>& allowed, int32_t mode) {
    TInsertSymbolForm& form = SymbolsWindow();
    // A second choice cannot start inside a running one; the caller gets 0, the same as for
    // Cancel.
    if (form.Mode() != swmInsert) return 0;
    // Only 2 fixes the font; any other value lets the user change it.
    return form.Choose(fontName, code, allowed, mode == 2 ? swmChooseFixed : swmChoose);
}
