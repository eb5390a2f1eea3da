// The Format Palette's pane. Each item is drawn as a sample of its own format: its name in its font, kept
// between 4 and 14 points so that every item fits a row, a symbol font replaced by the text font.
#include "dialogs/format/FormatPalManager.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dialogs/format/FormatPalette.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/Geometry.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/base/ControlCanvas.h"
#include "foundation/CommandIds.h"

namespace {

TFormatPalManager* gPalettePane = nullptr;

constexpr int32_t kPaletteItemHeight = 30;
constexpr int32_t kPaletteCheckRow = 17;
constexpr int32_t kPaletteButtonSize = 22;
constexpr COLORREF kPaletteMatchRed = RGB(255, 0, 0), kPaletteSelectedBlue = RGB(0, 0, 255);
constexpr COLORREF kPaletteItemFrame = RGB(0xD0, 0xD0, 0xD0);

bool IsPaletteColour(int32_t value) {
    return value != kUndefined && (static_cast<uint32_t>(value) & 0xFF000000u) == 0;
}

void FramePaletteItem(HDC dc, const TRect& r, int inset, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT frame{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    FrameRect(dc, &frame, brush);
    DeleteObject(brush);
}

bool SameBrushFormats(const TFormatBrushState& a, const TFormatBrushState& b) {
    return std::memcmp(&a.CharFormat, &b.CharFormat, sizeof a.CharFormat) == 0 &&
           std::memcmp(&a.ParFormat, &b.ParFormat, sizeof a.ParFormat) == 0;
}

}  // namespace

const TClassInfo& TFormatPalListBox::StaticClass() {
    static const TClassInfo info("TFormatPalListBox", &TListBox::StaticClass(), ClassCreator<TFormatPalListBox>());
    return info;
}

TFormatPalListBox::TFormatPalListBox(TComponent* owner) : TListBox(owner) {}

void TFormatPalListBox::MouseMove(TShiftState shift, int x, int y) {
    TListBox::MouseMove(shift, x, y);
    if (!Pane) return;
    const bool popups = (Options().internal.flags & kInternalPalettePopupDescriptions) != 0;
    ReplaceHintAtCursor(*this, popups ? Pane->ItemHint(ItemAtPos(MakePoint(x, y))) : std::string());
}

const TClassInfo& TFormatPalManager::StaticClass() {
    static const TClassInfo info("TFormatPalManager", &TCustomControl::StaticClass(), ClassCreator<TFormatPalManager>());
    return info;
}

TFormatPalManager::TFormatPalManager(TComponent* owner) : TCustomControl(owner) {
    gPalettePane = this;
    Font().SetName("Arial");
    FormatsLbl = new TLabel(this);
    FormatsLbl->SetCaption("Formats:");
    FormatsLbl->Font().SetStyle(fsBold);
    FormatsLbl->SetParent(this);
    FormatsLstBx = new TFormatPalListBox(this);
    FormatsLstBx->Pane = this;
    FormatsLstBx->SetStyle(lbOwnerDrawFixed);
    FormatsLstBx->SetItemHeight(kPaletteItemHeight);
    FormatsLstBx->SetParent(this);
    FormatsLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawItem(index, rect, state);
    };
    FormatsLstBx->OnClick = [this](TObject*) { ItemClicked(FormatsLstBx->GetItemIndex()); };
    FormatsLstBx->OnDblClick = [this](TObject*) { ItemDoubleClicked(); };
    PopupChkBx = new TCheckBox(this);
    PopupChkBx->SetCaption("Popup descriptions");
    PopupChkBx->SetParent(this);
    PopupChkBx->SetChecked((Options().internal.flags & kInternalPalettePopupDescriptions) != 0);
    PopupChkBx->OnClick = [this](TObject*) { PopupDescriptionsClick(); };
    UpBtn = new TButton(this);
    UpBtn->SetCaption("^");
    UpBtn->SetHint("Move highlighted format up");
    UpBtn->SetParent(this);
    UpBtn->OnClick = [this](TObject*) { MoveClick(-1); };
    DownBtn = new TButton(this);
    DownBtn->SetCaption("v");
    DownBtn->SetHint("Move highlighted format down");
    DownBtn->SetParent(this);
    DownBtn->OnClick = [this](TObject*) { MoveClick(1); };
}

TFormatPalManager::~TFormatPalManager() {
    if (gPalettePane == this) gPalettePane = nullptr;
}

void TFormatPalManager::Relayout(int32_t width, int32_t height) {
    FormatsLbl->SetBounds(2, 0, std::max(0, width - 4), kPaletteCheckRow);
    const int32_t buttonsTop = height - kPaletteButtonSize - 4;
    const int32_t listBottom = std::max(kPaletteCheckRow, buttonsTop - 4);
    FormatsLstBx->SetBounds(2, kPaletteCheckRow, std::max(0, width - 4), listBottom - kPaletteCheckRow);
    PopupChkBx->SetBounds(2, buttonsTop + (kPaletteButtonSize - kPaletteCheckRow) / 2, std::max(0, width - 2 * kPaletteButtonSize - 10),
                          kPaletteCheckRow);
    DownBtn->SetBounds(width - 2 - kPaletteButtonSize, buttonsTop, kPaletteButtonSize, kPaletteButtonSize);
    UpBtn->SetBounds(width - 2 - 2 * kPaletteButtonSize, buttonsTop, kPaletteButtonSize, kPaletteButtonSize);
}

void TFormatPalManager::Refresh() {
    TFormatPalette& palette = FormatPalette();
    const bool brush = BrushOn && BrushOn();
    TStrings& items = FormatsLstBx->Items();
    if (palette.Generation != shownGeneration_ || items.GetCount() != palette.Count()) {
        shownGeneration_ = palette.Generation;
        const int32_t top = FormatsLstBx->GetTopIndex();
        items.SetUpdateState(true);
        items.Clear();
        for (int i = 0; i < palette.Count(); ++i) items.Add(palette.Item(i)->Name);
        items.SetUpdateState(false);
        FormatsLstBx->SetItemIndex(palette.Count() > 0 ? std::clamp(palette.Highlighted, 0, palette.Count() - 1) : -1);
        FormatsLstBx->SetTopIndex(std::min(top, FormatsLstBx->TopIndexFor(FormatsLstBx->GetItemIndex())));
        FormatsLstBx->Invalidate();
    } else if (brush != shownBrush_ || (brush && !SameBrushFormats(FormatBrushState(), shownBrushState_))) {
        FormatsLstBx->Invalidate();
    }
    shownBrush_ = brush;
    shownBrushState_.CharFormat = FormatBrushState().CharFormat;
    shownBrushState_.ParFormat = FormatBrushState().ParFormat;
}

void TFormatPalManager::ItemClicked(int32_t index) {
    TFormatPalette& palette = FormatPalette();
    if (!palette.Item(index)) return;
    palette.Highlighted = index;
    if (BrushOn && BrushOn()) {
        if (LoadIntoBrush) LoadIntoBrush(index);
        FormatsLstBx->Invalidate();
        if (FocusDocument) FocusDocument();
    }
}

void TFormatPalManager::ItemDoubleClicked() {
    const int32_t index = FormatsLstBx->GetItemIndex();
    if (index < 0) {
        if (FocusDocument) FocusDocument();
        return;
    }
    if (BrushOn && BrushOn()) return;
    FormatPalette().Highlighted = index;
    if (OnCommand)
        OnCommand(DocHasSelection && DocHasSelection() ? kCmdApplyHighlightedFormatToDocumentSelection
                                                      : kCmdSwitchOnFormatBrushAndLoadHighlightedFormat);
}

void TFormatPalManager::MoveClick(int step) {
    TFormatPalette& palette = FormatPalette();
    if (!MovePaletteFormat(palette.Highlighted, step)) return;
    Refresh();
    FormatsLstBx->SetFocus();
}

void TFormatPalManager::PopupDescriptionsClick() {
    uint32_t& flags = Options().internal.flags;
    if (PopupChkBx->Checked())
        flags |= kInternalPalettePopupDescriptions;
    else
        flags &= ~kInternalPalettePopupDescriptions;
    FormatsLstBx->SetHint("");
    FormatsLstBx->Invalidate();
}

std::string TFormatPalManager::ItemHint(int32_t index) const {
    const TStyle* item = FormatPalette().Item(index);
    if (!item) return {};
    TStyle plain(item->Owner);
    plain.Assign(*item);
    plain.HotKey = 0;  // the key goes in parentheses, not on a line of its own
    std::string text = plain.Describe(false);
    if (text.empty()) text = item->Name;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (item->HotKey && HotKeyText) {
        const std::string key = HotKeyText(item->HotKey);
        if (!key.empty()) text += " (" + key + ")";
    }
    return text;
}

void TFormatPalManager::DrawItem(int32_t index, const TRect& r, TOwnerDrawState state) {
    TControlCanvas& canvas = FormatsLstBx->Canvas();
    HDC dc = canvas.RequireHandle();
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    const RECT all{r.left, r.top, r.right, r.bottom};
    FillRect(dc, &all, back);
    DeleteObject(back);
    const TStyle* item = FormatPalette().Item(index);
    if (!item) return;
    const TCharFormatRec& f = item->CharFormat;
    TFontManager& fonts = FontManager();
    std::string face = "Times New Roman";
    if (f[cpFont] != kUndefined && fonts.IsRegFont(f[cpFont]) && fonts.RegFontCharset(f[cpFont]) != SYMBOL_CHARSET)
        face = fonts.GetFontEntryName(f[cpFont]);
    const int32_t halfPoints = std::clamp(f[cpSize] == kUndefined ? 22 : f[cpSize], 8, 28);
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(halfPoints, GetDeviceCaps(dc, LOGPIXELSY), 144);
    lf.lfWeight = f[cpBold] == 1 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f[cpItalic] == 1;
    lf.lfUnderline = f[cpUnderline] != kUndefined && f[cpUnderline] != 0;
    lf.lfStrikeOut = f[cpStrike] == 1 || f[cpDoubleStrike] == 1;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const std::string& text = item->Name;
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    const int x = r.left + 10, y = r.top + (r.bottom - r.top - extent.cy) / 2;
    RECT clip{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    const bool raised = f[cpEmboss] == 1 || f[cpEngrave] == 1 || f[cpShadow] == 1 || f[cpOutline] == 1;
    if (raised) {  // the relief or shadow as a grey copy beside the text
        SetTextColor(dc, RGB(0x90, 0x90, 0x90));
        const int d = f[cpEngrave] == 1 ? -1 : 1;
        ExtTextOutA(dc, x + d, y + d, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    }
    const COLORREF colour = f[cpEmboss] == 1 || f[cpEngrave] == 1 || f[cpOutline] == 1
                                ? GetSysColor(COLOR_WINDOW)
                                : IsPaletteColour(f[cpColor]) ? static_cast<COLORREF>(f[cpColor]) : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(dc, colour);
    ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
    FramePaletteItem(dc, r, 1, kPaletteItemFrame);
    const bool brush = BrushOn && BrushOn();
    if (brush && FormatPalette().MatchesBrush(index)) {
        for (int inset = 0; inset <= 2; ++inset) FramePaletteItem(dc, r, inset, kPaletteMatchRed);
    } else if (!brush && (state & ODS_SELECTED)) {
        FramePaletteItem(dc, r, 1, kPaletteSelectedBlue);
        FramePaletteItem(dc, r, 0, kPaletteSelectedBlue);
    }
}

TFormatPalManager* CreateFormatPalManager(TComponent* owner) {
    auto* pane = new TFormatPalManager(owner);
    if (auto* parent = dynamic_cast<TWinControl*>(owner)) pane->SetParent(parent);
    return pane;
}

TFormatPalManager* FormatPalManager() {
    return gPalettePane;
}
