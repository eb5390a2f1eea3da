/*
 * Shows a checklist in which each row stands for one bit of a mask, and turns the mask into check
 * marks and back. ShowStatusBarItemsDialog fills the boxes from the caller's mask and then
 * attaches the callback, so from there each check sends the current mask out for immediate
 * display. The caller's mask is written only on OK; otherwise the callback receives the untouched
 * original.
 */
#include "dialogs/options/StatusBarItemsForm.h"

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ListBox.h"

namespace {

// The position of a name is its bit number, so inserting one in the middle would change the
// meaning of all later bits. The array takes its size from the constant, and a missing name would
// compile as a null pointer.
const char* const kItems[kStatusBarItemCount] = {
    "Caret position (page and section)",
    "Caret position (line and column)",
    "Modified",
    "Insert/Overwrite mode",
    "Status icons",
    "Current language",
    "Spellcheck status",
    "Characters without spaces",
    "Characters with spaces",
    "Words",
    "File size",
    "Writing time",
    "Writing speed",
    "Writing target",
    "Draft View",
    "Draft View (wrap to window)",
    "Print Layout View",
    "Zoom slider",
    "Zoom",
};

}  // namespace

// A bit outside the list gives an empty string, never null.
const char* StatusBarItemName(int bit) {
    return bit >= 0 && bit < kStatusBarItemCount ? kItems[bit] : "";
}

const TClassInfo& TCustomizeStatusBar::StaticClass() {
    using F = TCustomizeStatusBar;
    static const TClassInfo info("TCustomizeStatusBar", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ChkLstBx>("ChkLstBx")});
    return info;
}

TCustomizeStatusBar::TCustomizeStatusBar(TComponent* owner) : TFormatDlgForm(owner) {}

void TCustomizeStatusBar::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    for (const char* item : kItems) ChkLstBx->Items().Add(item);
    ChkLstBx->OnClickCheck = [this](TObject*) {
        if (ShowItems) ShowItems(Items());
    };
}

void TCustomizeStatusBar::Open(uint32_t items) {
    for (int i = 0; i < kStatusBarItemCount; ++i)
        ChkLstBx->SetChecked(i, (items >> i) & 1 ? cbsChecked : cbsUnchecked);
    ChkLstBx->SetItemIndex(0);
}

// Only cbsChecked sets a bit; any other box state counts as off.
uint32_t TCustomizeStatusBar::Items() {
    uint32_t items = 0;
    for (int i = 0; i < kStatusBarItemCount; ++i)
        if (ChkLstBx->GetChecked(i) == cbsChecked) items |= 1u << i;
    return items;
}

bool ShowStatusBarItemsDialog(uint32_t& items, void (*showItems)(uint32_t items)) {
    RegisterFormatFormClasses();
    RegisterClassList({&TCustomizeStatusBar::StaticClass(), &TCheckListBox::StaticClass()});
    std::unique_ptr<TCustomizeStatusBar> form(NewForm<TCustomizeStatusBar>(nullptr));
    form->Open(items);
    // Set after Open, so filling the boxes cannot be reported as a change.
    form->ShowItems = showItems;
    if (form->ShowModal() != mrOK) {
        if (showItems) showItems(items);
        return false;
    }
    // Bits above the list's items belong to no item and stay as they were.
    items = (items & ~((1u << kStatusBarItemCount) - 1)) | form->Items();
    return true;
}
