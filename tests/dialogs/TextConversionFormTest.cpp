// The "File Conversion" dialog: the preview in each encoding, uniform line breaks, the line-end choice of
// saving, and a double-click choosing the encoding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/TextConversionForm.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"

namespace {

// Opening works from raw bytes: only Bytes, Direction 0 and the encoding are set, so a test that
// needs a line end has to set LineEnd on the result itself.
TTextConversion Opening(const std::string& bytes, int32_t encoding) {
    TTextConversion c;
    c.Direction = 0;
    c.Bytes = bytes;
    c.Encoding = encoding;
    return c;
}

// The saving direction starts from wide text instead of bytes, so the encoding decides which
// characters survive rather than how bytes are read.
TTextConversion Saving(const std::wstring& text, int32_t encoding) {
    TTextConversion c;
    c.Direction = 1;
    c.Text = text;
    c.Encoding = encoding;
    return c;
}

}  // namespace

TEST(TextConversion, ThePreviewShowsTheSampleAsTheEncodingReadsOrKeepsIt) {
    struct Case {
        const char* name;
        TTextConversion conversion;
        // The encoding handed to the preview, which wins over the one stored in the conversion:
        // the second case stores 0 but asks for 6, and expects C3 A9 as two characters.
        int32_t encoding;
        std::wstring preview;
    };
    // The UTF-16 samples pass an explicit length because a plain literal would end at its first
    // zero byte. In the odd-sized little-endian one, 41 00 gives A and the lone 42 gives U+FFFD.
    // "a\xFF" is split from "b" because the hex escape would otherwise take the b as another
    // digit. For line breaks, two different characters in a row (CR LF or LF CR) make one break,
    // while two equal ones make two, so "\n\n" becomes "\r\n\r\n".
    const std::vector<Case> cases = {
        {"UTF-8 read as UTF-8", Opening("caf\xC3\xA9", 0), 0, L"caf\u00E9"},
        {"UTF-8 read as 1252 shows the pairs", Opening("caf\xC3\xA9", 0), 6, L"caf\u00C3\u00A9"},
        {"UTF-16 little-endian", Opening(std::string("h\0i\0", 4), 2), 2, L"hi"},
        {"UTF-16 big-endian", Opening(std::string("\0h\0i", 4), 3), 3, L"hi"},
        {"UTF-16 of an odd size ends in a replacement", Opening(std::string("A\0B", 3), 2), 2, L"A\uFFFD"},
        {"UTF-16 big-endian of an odd size", Opening(std::string("\0AB", 3), 3), 3, L"A\uFFFD"},
        {"UTF-8 beyond the first plane is a pair", Opening("\xF0\x9F\x98\x80", 0), 0, L"\U0001F600"},
        {"broken UTF-8 is a replacement", Opening("a\xFF" "b", 0), 0, L"a\uFFFDb"},
        {"1251", Opening("\xCC\xE8\xF0", 5), 5, L"\u041C\u0438\u0440"},
        {"LF only", Opening("a\nb\nc", 0), 0, L"a\r\nb\r\nc"},
        {"CR only", Opening("a\rb", 0), 0, L"a\r\nb"},
        {"LF CR is one break", Opening("a\n\rb", 0), 0, L"a\r\nb"},
        {"two equal breaks are two", Opening("a\n\nb\r\rc", 0), 0, L"a\r\n\r\nb\r\n\r\nc"},
        {"CR LF twice", Opening("a\r\n\r\nb", 0), 0, L"a\r\n\r\nb"},
        {"saving Cyrillic in 1252 loses it", Saving(L"\u041C\u0438\u0440", 6), 6, L"???"},
        {"saving Cyrillic in 1251 keeps it", Saving(L"\u041C\u0438\u0440", 5), 5, L"\u041C\u0438\u0440"},
        {"saving in UTF-16 keeps everything", Saving(L"\u041C\u00E9", 2), 2, L"\u041C\u00E9"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextConversionPreview(c.conversion, c.encoding), c.preview) << c.name;
}

// List positions double as encoding numbers: a conversion with encoding 6 opens on item 6, and
// choosing item 0 hands back encoding 0.
TEST(TextConversion, ChoosingAnEncodingRedrawsThePreview) {
    const auto form = MakeTextConversionForm(Opening("caf\xC3\xA9", 6));
    EXPECT_EQ(form->MainLbl->GetCaption(), "Choose the &encoding of the text document:");
    EXPECT_FALSE(form->CRLFCmbBx->Visible()) << "line ends belong to saving";
    EXPECT_FALSE(form->CRLFLbl->Visible());
    EXPECT_EQ(form->LstBx->Items().Count(), 12);
    EXPECT_EQ(form->LstBx->GetItemIndex(), 6);
    EXPECT_EQ(form->PreviewMemo->GetTextW(), L"caf\u00C3\u00A9");
    form->LstBx->SetItemIndex(0);
    // Called directly, in place of the event a user's choice would raise. The same two bytes C3 A9
    // now read as one character, so the preview shrinks from five characters to four.
    form->ControlChange();
    EXPECT_EQ(form->PreviewMemo->GetTextW(), L"caf\u00E9");
    EXPECT_EQ(form->Conversion().Encoding, 0);
}

TEST(TextConversion, SavingTakesTheLineEndAndADoubleClickChooses) {
    TTextConversion conversion = Saving(L"\u041C\u0438\u0440\r", 5);
    conversion.LineEnd = 1;
    const auto form = MakeTextConversionForm(conversion);
    EXPECT_EQ(form->MainLbl->GetCaption(), "Choose the &encoding to save the document in:");
    EXPECT_TRUE(form->CRLFCmbBx->Visible());
    EXPECT_EQ(form->CRLFCmbBx->GetItemIndex(), 1);
    form->CRLFCmbBx->SetItemIndex(2);
    form->ControlChange();
    EXPECT_EQ(form->Conversion().LineEnd, 2);
    form->LstBx->SetItemIndex(6);
    // Cleared first so that the mrOK below can only come from the double-click.
    form->SetModalResult(mrNone);
    // ControlChange is not called after item 6 is selected, yet the encoding and the preview must
    // both have followed by now. The three Cyrillic letters turn into question marks, and the lone
    // CR at the end shows as CR LF.
    form->LstBx->OnDblClick(form->LstBx);
    EXPECT_EQ(form->ModalResult(), mrOK);
    EXPECT_EQ(form->Conversion().Encoding, 6);
    EXPECT_EQ(form->PreviewMemo->GetTextW(), L"???\r\n");
}

// The dialog comes from its form text with each control the code names; opening gives the line-end row to the
// preview, saving keeps it.
TEST(TextConversion, TheFormTextGivesEveryControlAndOpeningGivesTheLineEndRowToThePreview) {
    // Both forms exist before the loop because the opening one, forms[0], is the yardstick for the
    // last check.
    std::unique_ptr<TTextConvForm> forms[] = {MakeTextConversionForm(Opening("abc", 0)),
                                               MakeTextConversionForm(Saving(L"abc", 0))};
    for (const auto& form : forms) {
        const bool saving = form->Conversion().Direction == 1;
        EXPECT_EQ(form->GetCaption(), "File Conversion");
        const std::pair<const char*, const char*> controls[] = {
            {"MainLbl", "TLabel"},     {"LstBx", "TListBox"},     {"CRLFLbl", "TLabel"},
            {"CRLFCmbBx", "TComboBox"}, {"PreviewLbl", "TLabel"}, {"PreviewMemo", "TMemoW"}};
        for (const auto& [name, cls] : controls) {
            TComponent* control = form->FindOwnedByName(name);
            // An ASSERT, since the next line dereferences the control.
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->ClassName(), cls) << name;
        }
        EXPECT_TRUE(form->PreviewMemo->ReadOnly());
        EXPECT_EQ(form->CRLFCmbBx->Items().GetCount(), 4);
        // When saving, the preview label must start below the middle of the line-end box; when
        // opening, it takes exactly that box's top.
        if (saving)
            EXPECT_GT(form->PreviewLbl->Top(), form->CRLFCmbBx->Top() + form->CRLFCmbBx->Height() / 2);
        else
            EXPECT_EQ(form->PreviewLbl->Top(), form->CRLFCmbBx->Top());
        // Top plus height is the bottom edge, which must match in both directions, so room gained
        // above makes the memo taller instead of shifting it.
        EXPECT_EQ(form->PreviewMemo->Top() + form->PreviewMemo->Height(),
                  forms[0]->PreviewMemo->Top() + forms[0]->PreviewMemo->Height())
            << "the preview ends at the same place either way";
    }
}
