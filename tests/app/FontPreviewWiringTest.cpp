// The font dialog's preview through the program's own start-up wiring: Format > Font on a selection previews the
// selected text, as far as the selection reaches in its first paragraph, in the chosen format.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FontPreview.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "foundation/CommandIds.h"

namespace {

using D = TModalDriver;

class FontPreviewWiring : public apptest::TStartedProgram {};

std::wstring PreviewText(HWND d) {
    auto* form = dynamic_cast<TFontFormatForm*>(FindControl(d));
    if (!form || !form->Preview) return L"(no preview)";
    TDoc& scratch = form->Preview->Doc();
    TDocRangeRec range{};
    SetDocRange(0, 0, 0, scratch.GetPar(0)->GetCharCount() - 1, range);
    std::wstring text;
    scratch.GetRangeTextInParW(range, tfPlain | tfKeepNoBreakSpaces, text);
    return text;
}

}  // namespace

TEST_F(FontPreviewWiring, FormatFontPreviewsTheSelectedText) {
    TDoc* doc = OpenRtf("two.rtf", "{\\rtf1\\ansi Alpha beta gamma\\par Second paragraph\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Selection->SetSingleRange(0, 6, 1, 6);  // into the second paragraph
    std::wstring shown;
    D driver("Font Format", {[&](HWND d) { shown = PreviewText(d); }, D::ClickOn("Cancel")});
    CommandManager().ExecuteCommand(kCmdFontFormat);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(L"_______\u00A0\u00A0\u00A0beta\u00A0gamma\u00A0\u00A0\u00A0_______", shown);
}
