// The Footnote & Endnote and Convert Notes dialogs on real documents, driven with real window messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FontPreview.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/FootnoteFrm.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "layout/pagination/Pagination.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "editing/EditOperationArgs.h"
#include "foundation/List.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

constexpr TNoteOptionsRec kFootnotes{1, 0, 1, 0};
constexpr TNoteOptionsRec kEndnotes{0, 2, 1, 0};

void OneParagraph(TDoc& doc) {
    bool firstUsed = false;
    doctest::AddParagraph(doc, firstUsed, "Alpha beta{0}", stMain, DefaultParFormat);
}

void InsertNoteOfKind(TDoc& doc, uint8_t kind) {
    doc.MoveCaretTo(0, 2, 0, cpfClearSelection);
    TInsertNote_Options options;
    options.NoteKind = kind;
    RunOperation(doc, TInsertNoteArgs{.options = &options});
}

std::string WindowText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A form opened without being shown, for what its layout and controls say.
std::unique_ptr<TFootnoteFrm> OpenedForm(TDoc* doc, uint8_t mode, TNoteOptionsRec footnotes = kFootnotes,
                                         TNoteOptionsRec endnotes = kEndnotes, uint8_t kind = 1) {
    TInsertNote_Options options;
    options.NoteKind = kind;
    RegisterNoteFormClasses();
    std::unique_ptr<TFootnoteFrm> form(NewForm<TFootnoteFrm>(nullptr));
    form->Open(doc, mode, footnotes, endnotes, options, atFirstOffered);
    return form;
}

}  // namespace

TEST(FootnoteFrm, NumberFormatRowsShowOneToSevenInTheirFormat) {
    const struct {
        int32_t format;
        const char* row;
    } cases[] = {
        {0, "1, 2, 3, 4, 5, 6, 7, ..."},
        {1, "I, II, III, IV, V, VI, VII, ..."},
        {2, "i, ii, iii, iv, v, vi, vii, ..."},
        {3, "A, B, C, D, E, F, G, ..."},
        {4, "a, b, c, d, e, f, g, ..."},
        {9, "*, \x86, \x87, \xA7, **, \x86\x86, \x87\x87, ..."},
    };
    for (const auto& c : cases) EXPECT_EQ(NoteNumberFormatRow(c.format), c.row) << c.format;
}

// Endnotes have no "Restart each page": switching kind refills the list, and an endnote block that asks for it
// shows no rule at all rather than a wrong one.
TEST(FootnoteFrm, SwitchingToEndnotesDropsRestartEachPage) {
    TDoc doc(true);
    OneParagraph(doc);
    TNoteOptionsRec endnotes = kEndnotes;
    endnotes.Restart = 2;
    TNoteOptionsRec footnotes = kFootnotes;
    footnotes.Restart = 2;
    TInsertNote_Options options;
    uint8_t applyTo = 0;
    LRESULT footRules = 0, footRule = 0, endRules = 0, endRule = 0;
    BOOL endListEnabled = FALSE, footListEnabled = TRUE;
    D driver("Footnote & Endnote",
             {[&](HWND d) {
                  footRules = SendMessageA(D::Control(d, "NumberingCmbBx"), CB_GETCOUNT, 0, 0);
                  footRule = SendMessageA(D::Control(d, "NumberingCmbBx"), CB_GETCURSEL, 0, 0);
              },
              [](HWND d) { D::Click(D::Control(d, "EndRadBtn")); },
              [&](HWND d) {
                  endRules = SendMessageA(D::Control(d, "NumberingCmbBx"), CB_GETCOUNT, 0, 0);
                  endRule = SendMessageA(D::Control(d, "NumberingCmbBx"), CB_GETCURSEL, 0, 0);
                  endListEnabled = IsWindowEnabled(D::Control(d, "EndLocatCmbBx"));
                  footListEnabled = IsWindowEnabled(D::Control(d, "FootLocatCmbBx"));
              },
              [](HWND d) { D::PressEscape(d); }});
    EXPECT_EQ(ShowFootnotesDialog(&doc, footnotes, endnotes, false, false, options, applyTo), ndrCancel);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(footRules, 3);
    EXPECT_EQ(footRule, 2);
    EXPECT_EQ(endRules, 2);
    EXPECT_EQ(endRule, CB_ERR);
    EXPECT_TRUE(endListEnabled);
    EXPECT_FALSE(footListEnabled);
    EXPECT_EQ(options.NoteKind, 1) << "Esc gives nothing back";
}

// The start-at edit shows the first number in the kind's number format, symbols included; Apply gives back what
// was chosen, with the number read from the symbols.
TEST(FootnoteFrm, StartAtFollowsTheNumberFormatAndApplyGivesTheChoicesBack) {
    TDoc doc(true);
    OneParagraph(doc);
    TNoteOptionsRec footnotes = kFootnotes, endnotes = kEndnotes;
    footnotes.StartNumber = 6;
    TInsertNote_Options options;
    uint8_t applyTo = 99;
    std::string decimal, symbols, roman;
    D driver("Footnote & Endnote",
             {[&](HWND d) { decimal = WindowText(D::Control(d, "StartAtUpDnEdt")); }, D::ChooseIn("NumFmtCmbBx", 5),
              [&](HWND d) { symbols = WindowText(D::Control(d, "StartAtUpDnEdt")); },
              D::ChooseIn("FootLocatCmbBx", 1), D::ChooseIn("NumberingCmbBx", 1), D::ClickOn("&Apply")});
    EXPECT_EQ(ShowFootnotesDialog(&doc, footnotes, endnotes, false, false, options, applyTo), ndrApply);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(decimal, "6");
    EXPECT_EQ(symbols, "\x86\x86");
    EXPECT_EQ(footnotes.NumberFormat, 9);
    EXPECT_EQ(footnotes.StartNumber, 6);
    EXPECT_EQ(footnotes.Position, 2);
    EXPECT_EQ(footnotes.Restart, 1);
    EXPECT_EQ(endnotes.NumberFormat, kEndnotes.NumberFormat) << "the other kind is untouched";
    EXPECT_EQ(applyTo, atWholeDocument);
    EXPECT_TRUE(options.CustomMark.empty());
}

// A start number out of range keeps the dialog open with the edit's message; a typed custom mark comes back as
// typed text with no font.
TEST(FootnoteFrm, BadStartNumberIsRefusedAndATypedMarkComesBack) {
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    gBoxes.clear();
    TDoc doc(true);
    OneParagraph(doc);
    TNoteOptionsRec footnotes = kFootnotes, endnotes = kEndnotes;
    TInsertNote_Options options;
    options.SymbolFont = L"Wingdings";
    uint8_t applyTo = 0;
    bool stillOpen = false;
    D driver("Footnote & Endnote", {D::TypeInto("StartAtUpDnEdt", "16384"), D::ClickOn("&Insert"),
                                    [&](HWND d) { stillOpen = IsWindowVisible(d) != FALSE; },
                                    D::TypeInto("StartAtUpDnEdt", "3"), D::TypeInto("CustomMarkEdtW", "#"),
                                    D::ClickOn("&Insert")});
    EXPECT_EQ(ShowFootnotesDialog(&doc, footnotes, endnotes, false, false, options, applyTo), ndrInsert);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "The number must be between 1 and 16383.");
    EXPECT_EQ(footnotes.StartNumber, 3);
    EXPECT_EQ(options.CustomMark, L"#");
    EXPECT_EQ(options.SymbolFont, L"");
}

// "F&ont..." edits the mark's format three-state, as a style's font is edited, and previews it on the number the
// notes start at.
TEST(FootnoteFrm, FontButtonEditsTheMarkThreeStateOnTheStartNumber) {
    TDoc doc(true);
    OneParagraph(doc);
    TNoteOptionsRec footnotes = kFootnotes, endnotes = kEndnotes;
    TInsertNote_Options options;
    uint8_t applyTo = 0;
    uint8_t fontOptions = 0xFF;
    bool clearMenu = false;
    std::wstring sample;
    D driver("Footnote & Endnote",
             {D::TypeInto("StartAtUpDnEdt", "7"), D::PostClickOn("F&ont..."),
              D::WhenShown("Font Format",
                           [&](HWND f) {
                               auto* form = dynamic_cast<TFontFormatForm*>(FindControl(f));
                               ASSERT_NE(form, nullptr);
                               fontOptions = form->State.options;
                               clearMenu = form->UndefMenu != nullptr;
                               TDoc& scratch = form->Preview->Doc();
                               TDocRangeRec range{};
                               SetDocRange(0, 0, 0, scratch.GetPar(0)->GetCharCount() - 1, range);
                               scratch.GetRangeTextInParW(range, tfPlain | tfKeepNoBreakSpaces, sample);
                           }),
              D::Within("Font Format", D::ClickOn("Cancel")), D::ClickOn("Cancel")});
    ShowFootnotesDialog(&doc, footnotes, endnotes, false, false, options, applyTo);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(kFontDlgThreeState, fontOptions);
    EXPECT_TRUE(clearMenu);
    EXPECT_NE(std::wstring::npos, sample.find(L"\u00A07\u00A0")) << "the start number is the sample";
    EXPECT_EQ("", FontPreviewSampleText()) << "the sample is the footnote dialog's only while it asks";
}

// The three layouts: options mode has no Insert and no custom mark and is shorter by that row, with Apply the
// default before Cancel; section mode also loses the apply-to row and Convert, and Apply reads "OK".
TEST(FootnoteFrm, ModesHideTheirControlsAndCloseUp) {
    TDoc doc(true);
    OneParagraph(doc);
    auto insert = OpenedForm(&doc, ndmInsert);
    auto options = OpenedForm(&doc, ndmOptions);
    auto section = OpenedForm(&doc, ndmSection);
    const int32_t markRow = insert->StartAtUpDnEdt->Top() - insert->CustomMarkEdtW->Top();
    EXPECT_TRUE(insert->InsBtn->Visible());
    EXPECT_TRUE(insert->CustomMarkEdtW->Visible());
    EXPECT_TRUE(insert->InsBtn->Default());

    EXPECT_FALSE(options->InsBtn->Visible());
    EXPECT_FALSE(options->CustomMarkEdtW->Visible());
    EXPECT_FALSE(options->SymbBtn->Visible());
    EXPECT_TRUE(options->ApplyCmbBx->Visible());
    EXPECT_TRUE(options->ConvertBtn->Visible());
    EXPECT_EQ(options->GetClientHeight(), insert->GetClientHeight() - markRow);
    EXPECT_TRUE(options->ApplyBtn->Default());
    EXPECT_LT(options->ApplyBtn->Left(), options->CancelBtn->Left());
    EXPECT_EQ(options->ApplyBtn->GetCaption(), "&Apply");

    EXPECT_FALSE(section->ApplyCmbBx->Visible());
    EXPECT_FALSE(section->ConvertBtn->Visible());
    EXPECT_FALSE(section->InsBtn->Visible());
    EXPECT_EQ(section->ApplyBtn->GetCaption(), "OK");
    EXPECT_TRUE(section->ApplyBtn->Default());
    // The apply-to row goes too: the buttons move up to where it stood.
    const int32_t applyRow = insert->InsBtn->Top() - insert->ApplyCmbBx->Top();
    EXPECT_EQ(section->GetClientHeight(), options->GetClientHeight() - applyRow);
}

// Inside a note there is nothing to insert a note into: Insert and the custom mark are disabled; Convert is
// offered once the document has a note.
TEST(FootnoteFrm, InsideANoteInsertAndCustomMarkAreDisabled) {
    TDoc doc(true);
    OneParagraph(doc);
    auto before = OpenedForm(&doc, ndmInsert);
    EXPECT_TRUE(before->InsBtn->Enabled());
    EXPECT_FALSE(before->ConvertBtn->Enabled());
    InsertNoteOfKind(doc, 1);
    doc.MoveCaretTo(doc.GetStoryFirstPar(stFootnotes), 1, 0, cpfClearSelection);
    ASSERT_EQ(doc.GetStoryOfPar(doc.CaretPos.ParIndex), stFootnotes);
    auto inside = OpenedForm(&doc, ndmInsert);
    EXPECT_FALSE(inside->InsBtn->Enabled());
    EXPECT_FALSE(inside->CustomMarkEdtW->Enabled());
    EXPECT_TRUE(inside->ConvertBtn->Enabled());
}

// Convert Notes offers only what the document holds: footnotes only gives only "to endnotes"; OK converts them
// all in one step.
TEST(ConvertNotesForm, FootnotesOnlyOfferOnlyConversionToEndnotes) {
    TDoc doc(true);
    OneParagraph(doc);
    InsertNoteOfKind(doc, 1);
    InsertNoteOfKind(doc, 1);
    ASSERT_TRUE(DocHasNotes(doc, 1));
    ASSERT_FALSE(DocHasNotes(doc, 2));
    BOOL f2e = FALSE, e2f = TRUE, swap = TRUE;
    LRESULT f2eChecked = 0;
    D driver("Convert Notes", {[&](HWND d) {
                                   f2e = IsWindowEnabled(D::Control(d, "F2ERadBtn"));
                                   e2f = IsWindowEnabled(D::Control(d, "E2FRadBtn"));
                                   swap = IsWindowEnabled(D::Control(d, "SwapRadBtn"));
                                   f2eChecked = SendMessageA(D::Control(d, "F2ERadBtn"), BM_GETCHECK, 0, 0);
                               },
                               D::ClickOn("OK")});
    EXPECT_TRUE(ShowConvertNotesDialog(doc));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(f2e);
    EXPECT_FALSE(e2f);
    EXPECT_FALSE(swap);
    EXPECT_EQ(f2eChecked, BST_CHECKED);
    EXPECT_FALSE(DocHasNotes(doc, 1));
    TList endnotes;
    CollectNotesToConvert(doc, ncEndnotesToFootnotes, endnotes);
    EXPECT_EQ(endnotes.Count(), 2);
}
