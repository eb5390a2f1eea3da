// The palette editor. The list box shows the working list of TColorPalEditList, which holds the rules; the
// buttons follow what the list allows after every change.
#include "dialogs/colors/EditColPalForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/FormatFormClasses.h"
#include "document/colors/ColorManager.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "graphics/DrawUtils.h"

namespace {

// Lets the user edit a copy of the colour palette and writes it back when the dialog ends with OK.
// EditColorPalette hands the palette to Open, which loads it into list_, and Result builds the new
// palette from list_. The New, Delete, arrow and Default handlers change list_ first and then call
// Fill, which rebuilds the list box and the button states from it. A click in the list box goes
// the other way, into list_, so the two selections must stay in step.
constexpr int32_t kItemHeight = 18;

void* ColorAsObject(uint32_t color) {
    // The colour itself travels in the item's object pointer, so it must not be dereferenced or
    // freed. DrawItem casts it back the same way.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(color));
}

}  // namespace

const TClassInfo& TEditColPalFrm::StaticClass() {
    using F = TEditColPalFrm;
    static const TClassInfo info("TEditColPalFrm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ColorsLbl>("ColorsLbl"), PublishField<&F::LstBx>("LstBx"),
                                  PublishField<&F::NewBtn>("NewBtn"), PublishField<&F::ChangeBtn>("ChangeBtn"),
                                  PublishField<&F::DeleteBtn>("DeleteBtn"), PublishField<&F::UpBtn>("UpBtn"),
                                  PublishField<&F::DownBtn>("DownBtn"), PublishField<&F::DefaultBtn>("DefaultBtn")});
    return info;
}

TEditColPalFrm::TEditColPalFrm(TComponent* owner) : TFormatDlgForm(owner) {}

void TEditColPalFrm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // The control pointers are null until the form has been loaded, so the wiring is done here and
    // not in the constructor.
    LstBx->SetStyle(lbOwnerDrawFixed);
    LstBx->SetItemHeight(kItemHeight);
    LstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) { DrawItem(index, rect); };
    LstBx->OnClick = [this](TObject*) {
        // A click leaves the colours alone, so the selection is copied and the buttons follow,
        // without a refill.
        list_.Select(LstBx->GetItemIndex());
        UpdateButtons();
    };
    LstBx->OnDblClick = [this](TObject*) { ChangeClick(); };
    ColorsLbl->SetFocusControl(LstBx);
    NewBtn->OnClick = [this](TObject*) { NewClick(); };
    ChangeBtn->OnClick = [this](TObject*) { ChangeClick(); };
    DeleteBtn->OnClick = [this](TObject*) { DeleteClick(); };
    UpBtn->OnClick = [this](TObject*) { UpClick(); };
    DownBtn->OnClick = [this](TObject*) { DownClick(); };
    DefaultBtn->OnClick = [this](TObject*) { DefaultClick(); };
    // The arrows are Marlett's triangles ("5" up, "6" down): the system draws its own buttons with that font,
    // so it is there wherever the program runs, which the Symbol font's arrows are not.
    for (TButton* button : {UpBtn, DownBtn}) {
        button->Font().SetName("Marlett");
        // Marlett is a symbol font: with another character set, Windows may pick a different font
        // and show plain digits.
        button->Font().SetCharset(SYMBOL_CHARSET);
    }
}

void TEditColPalFrm::Open(const std::vector<uint32_t>& palette) {
    // Entry 0 is skipped because Result puts the automatic colour there again: {auto, A, B} is
    // edited as {A, B}. The size test keeps begin() + 1 valid when the palette is empty.
    list_ = TColorPalEditList(palette.size() > 1 ? std::vector<uint32_t>(palette.begin() + 1, palette.end())
                                                 : std::vector<uint32_t>{});
    Fill();
}

std::vector<uint32_t> TEditColPalFrm::Result() const {
    std::vector<uint32_t> palette(1, kPalAutoColor);
    palette.insert(palette.end(), list_.Colors().begin(), list_.Colors().end());
    return palette;
}

void TEditColPalFrm::Fill() {
    TStrings& items = LstBx->Items();
    items.SetUpdateState(true);
    items.Clear();
    for (uint32_t color : list_.Colors()) items.AddObject(TColorManager::GetColorName(color), ColorAsObject(color));
    items.SetUpdateState(false);
    // Clearing the items loses the list box's selection, so it is set again from list_ once they
    // are back.
    LstBx->SetItemIndex(list_.Selected());
    UpdateButtons();
}

void TEditColPalFrm::UpdateButtons() {
    ChangeBtn->SetEnabled(list_.CanChange());
    DeleteBtn->SetEnabled(list_.CanDelete());
    UpBtn->SetEnabled(list_.CanMoveUp());
    DownBtn->SetEnabled(list_.CanMoveDown());
}

void TEditColPalFrm::NewClick() {
    // The colour dialog starts from the selected colour, or from black when nothing is selected.
    uint32_t color = list_.Selected() >= 0 ? list_.Colors()[static_cast<size_t>(list_.Selected())] : 0;
    if (!ChooseSystemColor(color)) return;
    if (!list_.Add(color)) MessageBeep(MB_ICONWARNING);  // the palette is full
    Fill();
}

// The item keeps its text: only its colour changes.
void TEditColPalFrm::ChangeClick() {
    // A double click also comes here and does not depend on the button being enabled, so the rule
    // is checked again.
    if (!list_.CanChange()) return;
    const auto index = static_cast<int32_t>(list_.Selected());
    uint32_t color = list_.Colors()[static_cast<size_t>(index)];
    if (!ChooseSystemColor(color)) return;
    list_.Change(color);
    // DrawItem takes the swatch's colour from the item's object, so changing list_ alone would
    // leave the old colour on screen.
    LstBx->Items().PutObject(index, ColorAsObject(color));
    LstBx->Invalidate();
}

void TEditColPalFrm::DeleteClick() {
    list_.Delete();
    Fill();
}

void TEditColPalFrm::UpClick() {
    list_.MoveUp();
    Fill();
}

void TEditColPalFrm::DownClick() {
    list_.MoveDown();
    Fill();
}

void TEditColPalFrm::DefaultClick() {
    list_.RestoreDefault();
    Fill();
}

void TEditColPalFrm::DrawItem(int32_t index, const TRect& rect) {
    TControlCanvas& canvas = LstBx->Canvas();
    // The background is painted before the index test, so a draw request without an item still
    // clears its rectangle.
    canvas.FillRect(rect);
    if (index < 0 || index >= LstBx->Items().Count()) return;
    HDC dc = canvas.RequireHandle();
    const auto color = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(LstBx->Items().GetObject(index)));
    const int h = rect.bottom - rect.top;
    // With a row height of 18 the swatch is 16 pixels square, one pixel in from the row's edges,
    // and the text starts 25 pixels from the left.
    const RECT swatch{rect.left + 1, rect.top + 1, rect.left + 1 + h - 2, rect.top + 1 + h - 2};
    // The automatic colour shows as the document palette's automatic text colour.
    const uint32_t shown = color == kPalAutoColor ? GetSysColor(COLOR_WINDOWTEXT) : color & 0xFFFFFF;
    FrameRectColor(dc, swatch, 0x000000);
    FillRectColor(dc, RECT{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1}, shown);
    const std::string text = LstBx->Items().Get(index);
    canvas.TextOut(rect.left + h + 7, rect.top + (h - canvas.GetCharHeight()) / 2, text);
}

bool EditColorPalette() {
    if (const auto hook = Answers<TColorPalTestHooks>().editPalette) return hook();
    RegisterFormatFormClasses();
    RegisterClassList({&TEditColPalFrm::StaticClass()});
    // The form has no owner, so the unique_ptr frees it on both ways out.
    std::unique_ptr<TEditColPalFrm> form(NewForm<TEditColPalFrm>(nullptr));
    form->Open(ColorPaletteList());
    if (form->ShowModal() != mrOK) return false;
    ColorPaletteList() = form->Result();
    return true;
}
