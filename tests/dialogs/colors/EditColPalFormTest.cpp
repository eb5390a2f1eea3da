// "Customize Colors" on its own form: which buttons each selection allows and where the selection goes after each
// change, a colour from the colour dialog added or selected and a changed item keeping its name, and the swatches
// drawn in their colours inside a black frame.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/colors/ColorPalList.h"
#include "dialogs/colors/EditColPalForm.h"
#include "dialogs/format/FormatFormClasses.h"
#include "document/colors/ColorManager.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"

namespace editcolpalformtest {

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

uint32_t gChosen = 0;
bool gChooseOk = false;
uint32_t gOffered = 0;  // the colour the dialog was opened with
bool ChooseColorHook(uint32_t& color) {
    gOffered = color;
    if (gChooseOk) color = gChosen;
    return gChooseOk;
}

class EditColPalFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitApplication();
        RegisterFormatFormClasses();
        RegisterClassList({&TEditColPalFrm::StaticClass()});
        hooks_ = Install<TColorPalTestHooks>({ChooseColorHook, nullptr});
        form_.reset(NewForm<TEditColPalFrm>(nullptr));
        form_->Open({kPalAutoColor, kRed, kGreen, kBlue});
    }
    void TearDown() override {
        form_.reset();
        Install<TColorPalTestHooks>(hooks_);
    }

    // The list as the user reads it: each item's colour, in order.
    std::vector<uint32_t> Shown() const {
        std::vector<uint32_t> colors;
        TStrings& items = form_->LstBx->Items();
        for (int32_t i = 0; i < items.Count(); ++i)
            colors.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(items.GetObject(i))));
        return colors;
    }
    // Change, Delete, Up and Down enabled, as one string ("CDUd": upper case on).
    std::string Buttons() const {
        std::string state;
        state += form_->ChangeBtn->Enabled() ? 'C' : 'c';
        state += form_->DeleteBtn->Enabled() ? 'D' : 'd';
        state += form_->UpBtn->Enabled() ? 'U' : 'u';
        state += form_->DownBtn->Enabled() ? 'W' : 'w';
        return state;
    }

    TOptionsScope options_;
    TColorPalTestHooks hooks_;
    std::unique_ptr<TEditColPalFrm> form_;
};

}  // namespace

// Opening lists entries 1 on (not the automatic colour) by name and selects the first. Each button then works on the
// selection and the list keeps it where the user expects; the buttons follow what the new selection allows.
TEST_F(EditColPalFrmTest, EachButtonMovesTheSelectionAsExpectedAndTheButtonsFollowIt) {
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{kRed, kGreen, kBlue}));
    EXPECT_EQ(form_->LstBx->Items()[0], TColorManager::GetColorName(kRed));
    EXPECT_EQ(form_->LstBx->GetItemIndex(), 0);
    EXPECT_EQ(Buttons(), "CDuW");
    struct Case {
        const char* name;
        TButton* TEditColPalFrm::*button;
        std::vector<uint32_t> list;
        int32_t selected;
        const char* buttons;
    };
    const Case cases[] = {
        {"down: red goes second, still selected", &TEditColPalFrm::DownBtn, {kGreen, kRed, kBlue}, 1, "CDUW"},
        {"down again: red last", &TEditColPalFrm::DownBtn, {kGreen, kBlue, kRed}, 2, "CDUw"},
        {"up: red back in the middle", &TEditColPalFrm::UpBtn, {kGreen, kRed, kBlue}, 1, "CDUW"},
        {"delete: blue takes red's place", &TEditColPalFrm::DeleteBtn, {kGreen, kBlue}, 1, "CDUw"},
        {"delete the last: the new last", &TEditColPalFrm::DeleteBtn, {kGreen}, 0, "CDuw"},
        {"delete the only one: none selected", &TEditColPalFrm::DeleteBtn, {}, -1, "cduw"},
    };
    for (const Case& c : cases) {
        (form_.get()->*c.button)->Click();
        EXPECT_EQ(Shown(), c.list) << c.name;
        EXPECT_EQ(form_->LstBx->GetItemIndex(), c.selected) << c.name;
        EXPECT_EQ(Buttons(), c.buttons) << c.name;
    }
    EXPECT_EQ(form_->Result(), (std::vector<uint32_t>{kPalAutoColor})) << "an empty list keeps the automatic colour";
    form_->DefaultBtn->Click();
    EXPECT_EQ(form_->LstBx->Items().Count(), kDefaultPaletteSize);
    EXPECT_EQ(form_->LstBx->GetItemIndex(), 0);
    EXPECT_EQ(form_->Result(), DefaultColorPalette());
    EXPECT_EQ(Buttons(), "CDuW");
}

// "New..." opens the colour dialog: a colour not listed is added last and selected, a listed one only selected, and
// Cancel there changes nothing. "Change..." starts the dialog at the selected colour and replaces only the colour:
// the item keeps its name.
TEST_F(EditColPalFrmTest, NewAddsOrSelectsAndChangeKeepsTheItemsName) {
    struct Case {
        const char* name;
        TButton* TEditColPalFrm::*button;
        bool ok;
        uint32_t chosen;
        std::vector<uint32_t> list;
        int32_t selected;
    };
    const Case cases[] = {
        {"a new colour", &TEditColPalFrm::NewBtn, true, kGrey, {kRed, kGreen, kBlue, kGrey}, 3},
        {"a listed colour", &TEditColPalFrm::NewBtn, true, kGreen, {kRed, kGreen, kBlue, kGrey}, 1},
        {"the dialog cancelled", &TEditColPalFrm::NewBtn, false, 0x123456, {kRed, kGreen, kBlue, kGrey}, 1},
        {"green changed to dark blue", &TEditColPalFrm::ChangeBtn, true, 0x800000, {kRed, 0x800000, kBlue, kGrey}, 1},
        {"a change cancelled", &TEditColPalFrm::ChangeBtn, false, kRed, {kRed, 0x800000, kBlue, kGrey}, 1},
    };
    const std::string greenName = TColorManager::GetColorName(kGreen);
    for (const Case& c : cases) {
        gChooseOk = c.ok;
        gChosen = c.chosen;
        const uint32_t selected = Shown()[static_cast<size_t>(form_->LstBx->GetItemIndex())];
        (form_.get()->*c.button)->Click();
        if (c.button == &TEditColPalFrm::ChangeBtn) EXPECT_EQ(gOffered, selected) << c.name;
        EXPECT_EQ(Shown(), c.list) << c.name;
        EXPECT_EQ(form_->LstBx->GetItemIndex(), c.selected) << c.name;
    }
    EXPECT_EQ(form_->LstBx->Items()[1], greenName) << "the changed item lost its name";
    EXPECT_EQ(form_->Result(), (std::vector<uint32_t>{kPalAutoColor, kRed, 0x800000, kBlue, kGrey}));
}

// Each item shows a swatch of its colour, a black frame round it, and the automatic colour as the window text colour.
TEST_F(EditColPalFrmTest, TheSwatchesShowTheColoursInABlackFrame) {
    form_->Open({kPalAutoColor, kRed, kPalAutoColor, 0x00C0FF});
    form_->Show();
    form_->LstBx->SetItemIndex(-1);  // no item drawn in the selection colours
    UpdateWindow(form_->LstBx->Handle());
    HDC dc = GetDC(form_->LstBx->Handle());
    const int32_t h = form_->LstBx->GetItemHeight();
    const uint32_t expected[] = {kRed, GetSysColor(COLOR_WINDOWTEXT), 0x00C0FF};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t top = i * h;
        EXPECT_EQ(GetPixel(dc, 1, top + h / 2), 0x000000u) << "item " << i << ": no frame on the left";
        EXPECT_EQ(GetPixel(dc, h / 2, top + 1), 0x000000u) << "item " << i << ": no frame on top";
        EXPECT_EQ(GetPixel(dc, h / 2, top + h / 2), expected[i]) << "item " << i;
    }
    ReleaseDC(form_->LstBx->Handle(), dc);
    form_->Hide();
}

}  // namespace editcolpalformtest
