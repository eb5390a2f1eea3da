/*
 * Edits a list of font sizes kept in half-points in Sizes, which the list box mirrors row for row.
 * The size edit counts in tenths of a point, so AddClick converts its value before searching.
 * Handlers that change Sizes then call Fill to rebuild the list, and the ascending order has to
 * survive each change because AddClick relies on it. ShowFontSizesDialog hands the list back on
 * OK.
 */
#include "dialogs/options/FontSizesForm.h"

#include <algorithm>
#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/FontSizes.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ValEdit.h"

namespace {

constexpr int32_t kStartTenths = 100;  // 10 pt
constexpr int32_t kMinTenths = 20;

}  // namespace

// The integer division drops the half and the remainder brings it back: 17 / 2 is 8, and the odd
// remainder appends ".5".
std::string FontSizeText(int32_t halfPoints) {
    std::string text = std::to_string(halfPoints / 2);
    if (halfPoints % 2) text += ".5";
    return text;
}

// A half-point is five tenths, so adding 2 before the integer division rounds to the nearest: 102
// gives 104 / 5 = 20, 103 gives 105 / 5 = 21. This holds for values from zero up.
int32_t TenthsToHalfPoints(int32_t tenths) {
    return (tenths + 2) / 5;
}

const TClassInfo& TFontSizesForm::StaticClass() {
    using F = TFontSizesForm;
    static const TClassInfo info("TFontSizesForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::LstBx>("LstBx"), PublishField<&F::UpDnEdt>("UpDnEdt"),
                                  PublishField<&F::AddBtn>("AddBtn"), PublishField<&F::RemoveBtn>("RemoveBtn"),
                                  PublishField<&F::DefaultBtn>("DefaultBtn")});
    return info;
}

TFontSizesForm::TFontSizesForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TFontSizesForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    AddBtn->OnClick = [this](TObject*) { AddClick(); };
    RemoveBtn->OnClick = [this](TObject*) { RemoveClick(); };
    DefaultBtn->OnClick = [this](TObject*) { DefaultClick(); };
    // Tenths of a point, 2 pt up to the largest size the stored list keeps.
    UpDnEdt->SetMin(kMinTenths);
    // The limit is in half-points, hence five tenths for each.
    UpDnEdt->SetMax(kMaxFontSize * 5);
    UpDnEdt->SetValue(kStartTenths);
}

void TFontSizesForm::Open(const std::vector<int32_t>& sizes) {
    Sizes = sizes;
    NormalizeFontSizes(Sizes);
    Fill(0);
}

void TFontSizesForm::Fill(int32_t selected) {
    LstBx->Items().Clear();
    for (int32_t size : Sizes) LstBx->Items().Add(FontSizeText(size));
    // Removing the last row passes an index one past the end, which the clamp brings back: with
    // three sizes left, 3 becomes 2. Sizes must not be empty here, because std::clamp needs an
    // upper bound that is not below the lower one.
    LstBx->SetItemIndex(std::clamp<int32_t>(selected, 0, static_cast<int32_t>(Sizes.size()) - 1));
    DefaultBtn->SetEnabled(Sizes != DefaultFontSizes());
}

void TFontSizesForm::AddClick() {
    // An empty or invalid entry is left to the edit's own check, and Sizes stays unchanged.
    if (UpDnEdt->Empty() || !UpDnEdt->IsValid()) {
        UpDnEdt->CheckValue();
        return;
    }
    const int32_t size = TenthsToHalfPoints(UpDnEdt->Value());
    // Finds the first size not below the new one, which is both where an equal size would be and
    // where a missing one belongs. In {20, 24}, 22 is inserted at index 1, while 24 is found at
    // index 1 and merely selected.
    const auto at = std::lower_bound(Sizes.begin(), Sizes.end(), size);
    // Taken before the insertion, which may invalidate the iterator.
    const auto index = static_cast<int32_t>(at - Sizes.begin());
    if (at == Sizes.end() || *at != size) Sizes.insert(at, size);
    Fill(index);
}

void TFontSizesForm::RemoveClick() {
    if (Sizes.size() <= 1) {
        MsgBoxError("Font sizes must include at least one item.");
        return;
    }
    const int32_t index = LstBx->GetItemIndex();
    if (index < 0 || index >= static_cast<int32_t>(Sizes.size())) return;
    Sizes.erase(Sizes.begin() + index);
    // The same index now selects the size that moved up into the gap.
    Fill(index);
}

void TFontSizesForm::DefaultClick() {
    Sizes = DefaultFontSizes();
    Fill(0);
}

bool ShowFontSizesDialog(std::vector<int32_t>& sizes) {
    RegisterFormatFormClasses();
    RegisterClassList({&TFontSizesForm::StaticClass()});
    std::unique_ptr<TFontSizesForm> form(NewForm<TFontSizesForm>(nullptr));
    form->Open(sizes);
    if (form->ShowModal() != mrOK) return false;
    sizes = form->Sizes;
    return true;
}
