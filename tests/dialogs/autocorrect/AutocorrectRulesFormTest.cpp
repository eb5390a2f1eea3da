// "Smart Space Management" and "AutoCorrect - Additional Options": the rows of characters read back into the
// spacing sets, and the language's check marks read back into its flags only on OK.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/autocorrect/AutocorrectRulesForm.h"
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
