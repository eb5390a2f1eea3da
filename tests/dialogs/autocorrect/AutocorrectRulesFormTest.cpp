// "Smart Space Management" and "AutoCorrect - Additional Options": the rows of characters read back into the
// spacing sets, and the language's check marks read back into its flags only on OK.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/autocorrect/AutocorrectOptionsForm.h"
#include "dialogs/autocorrect/AutocorrectRulesForm.h"
#include "dialogs/bars/CommandBar.h"
#include "framework/controls/Edit.h"
#include "dialogs/autocorrect/LangSpecificFlagsForm.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/CharTables.h"
#include "framework/controls/ListBox.h"

namespace {

using D = TModalDriver;

std::string Without(std::string row, char c) {
    const size_t at = row.find(c);
    if (at != std::string::npos) row.erase(at, 1);
    return row;
}

}  // namespace

TEST(AutocorrectRulesFormTest, TheRowsReadBackIntoTheSpacingSets) {
    BuildCharTables(false);
    TSettingsStorage none;
    TAutocorrectLangOptions french(kPrimaryLangFrench, none);
    TAutocorrectLangOptions english(kPrimaryLangEnglish, none);

    // Unchanged rows give the sets they came from.
    for (TAutocorrectLangOptions* o : {&french, &english}) {
        TAutocorrectLangOptions copy = *o;
        TakeSpacingRows(copy, SpaceBeforeRow(*o), SpaceAfterRow(*o));
        EXPECT_EQ(0, std::memcmp(o->SepR + 32, copy.SepR + 32, 256 - 32));
        EXPECT_EQ(0, std::memcmp(o->SepL + 32, copy.SepL + 32, 256 - 32));
        EXPECT_EQ(o->SepR[13], copy.SepR[13]);  // the em dash, shown as its code-page byte
    }

    const std::string before = SpaceBeforeRow(french);
    ASSERT_NE(std::string::npos, before.find('!'));  // French puts a space before "!"
    EXPECT_EQ(std::string::npos, SpaceBeforeRow(english).find('!'));
    TakeSpacingRows(french, Without(before, '!') + " x", SpaceAfterRow(french) + " x");
    EXPECT_TRUE(french.SepR['!']);  // no space before "!" any more
    EXPECT_FALSE(french.SepR['x']);  // not a separator: ignored
    EXPECT_FALSE(french.SepL['x']);
}

TEST(AutocorrectRulesFormTest, AdditionalOptionsChangeTheFlagsOnlyOnOk) {
    int32_t frenchRow = -1;
    for (int32_t i = 0; i < kLangSpecificOptionsCount; ++i)
        if (LangSpecificOptionsTable[i].language == kPrimaryLangFrench) frenchRow = i;
    ASSERT_GE(frenchRow, 0);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        uint32_t flags = 0x7FFFFFFD;  // French: ligatures on, thousands off
        D driver("AutoCorrect - Additional Options",
                 {[](HWND d) {
                      auto* form = dynamic_cast<TLangSpecificFlagsForm*>(FindControl(d));
                      ASSERT_NE(nullptr, form);
                      EXPECT_EQ(cbsChecked, form->ChkLstBx->GetChecked(0));
                      EXPECT_EQ(cbsUnchecked, form->ChkLstBx->GetChecked(1));
                      form->ChkLstBx->ToggleCheck(0);
                      form->ChkLstBx->ToggleCheck(1);
                  },
                  D::ClickOn(ok ? "OK" : "Cancel")});
        EXPECT_EQ(ok, ShowLangSpecificFlagsDialog("AutoCorrect - Additional Options", frenchRow, flags));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(ok ? 0x7FFFFFFEu : 0x7FFFFFFDu, flags);  // the bits without a check mark stay
    }
}

TEST(AutocorrectRulesFormTest, AChosenCharacterJoinsItsRowOnce) {
    const struct {
        const char* row;
        char c;
        const char* after;
        size_t at;
    } cases[] = {
        {"! ? :", ';', "! ? : ;", 6},  // added at the end, after a space
        {"", ';', ";", 0},              // an empty row takes it alone
        {" !", ';', " !;", 2},          // a row beginning with a space takes it without one
        {"! ? :", '?', "! ? :", 2},    // already there: only found
        {"! ?", ' ', "! ?", std::string::npos},  // below "!": nothing
    };
    for (const auto& c : cases) {
        const TRowWithChar result = RowWithChar(c.row, c.c);
        EXPECT_EQ(c.after, result.row) << c.row << " + " << c.c;
        EXPECT_EQ(c.at, result.at) << c.row << " + " << c.c;
    }
}

namespace {

struct TRowSymbolAsk {
    std::wstring font;
    std::vector<uint16_t> allowed;
    int32_t mode = 0;
    int32_t answer = 0;
} gRowSymbol;

int32_t ChooseForRow(std::wstring& fontName, int32_t, const std::vector<uint16_t>& allowed, int32_t mode) {
    gRowSymbol.font = fontName;
    gRowSymbol.allowed = allowed;
    gRowSymbol.mode = mode;
    return gRowSymbol.answer;
}

}  // namespace

// The button beside the upper row opens the symbols window on the separators only, in Times New Roman; the
// chosen character is added to that row and OK takes it into the spacing set.
TEST(AutocorrectRulesFormTest, CharacterMapAddsTheChosenSeparatorToItsRow) {
    BuildCharTables(false);
    TSettingsStorage none;
    TAutocorrectLangOptions english(kPrimaryLangEnglish, none);
    const std::string before = SpaceBeforeRow(english);
    ASSERT_EQ(std::string::npos, before.find(';')) << "English puts no space before \";\"";
    TAutocorrectSymbolServices symbols;
    symbols.chooseSymbol = ChooseForRow;
    TSeamScope<TAutocorrectSymbolServices> scope(symbols);
    gRowSymbol = {};
    gRowSymbol.answer = ';';
    std::string rowAfter;
    D driver("Smart Space Management",
             {[&](HWND d) {
                  auto* form = dynamic_cast<TAutocorrectRulesForm*>(FindControl(d));
                  ASSERT_NE(nullptr, form);
                  ASSERT_NE(nullptr, form->RightCharMapBtn);
                  ASSERT_NE(nullptr, form->LeftCharMapBtn);
                  const TCommandBarButton& b = *form->RightCharMapBtn;
                  EXPECT_EQ(form->RightAdjEdt->Left() + form->RightAdjEdt->Width() + 3, b.Left());
                  const LPARAM at = MAKELPARAM(b.Left() + b.Width() / 2, b.Top() + b.Height() / 2);
                  SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, at);
                  SendMessageA(d, WM_LBUTTONUP, 0, at);
                  rowAfter = form->RightAdjEdt->GetCaption();
              },
              D::ClickOn("OK")});
    EXPECT_TRUE(ShowSmartSpaceDialog(english));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(L"Times New Roman", gRowSymbol.font);
    EXPECT_EQ(2, gRowSymbol.mode) << "only the allowed characters";
    const auto offered = [](uint16_t c) {
        return std::find(gRowSymbol.allowed.begin(), gRowSymbol.allowed.end(), c) != gRowSymbol.allowed.end();
    };
    EXPECT_TRUE(offered(';'));
    EXPECT_TRUE(offered('!'));
    EXPECT_FALSE(offered('a')) << "letters separate no words";
    EXPECT_EQ(before + " ;", rowAfter) << "added once, at the row's end";
    EXPECT_FALSE(english.SepR[';']) << "a space before \";\" now";
}
