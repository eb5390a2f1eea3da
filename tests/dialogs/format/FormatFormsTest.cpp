// Every formatting form made from its compiled resource, with each control the dialog's code names found
// by name and class; and the font dialog driven by clicks, typed text and list choices.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/format/BorderForm.h"
#include "dialogs/format/ColumnEditForm.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/format/DefZoomForm.h"
#include "dialogs/format/DropCapForm.h"
#include "dialogs/format/EditTabsForm.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/HorizontalLineForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/LineNumForm.h"
#include "dialogs/format/PageFormatForm.h"
#include "dialogs/format/PageNumForm.h"
#include "dialogs/format/ScaleFontForm.h"
#include "dialogs/format/ZoomForm.h"
#include "document/formatting/FormatOps.h"
#include "foundation/Seam.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "framework/base/WinControl.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/forms/Form.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/ValEdit.h"

namespace formatformstest {

namespace {

using D = TModalDriver;

// One row of the table that the three FormatForms tests walk. The form comes from make alone; the
// resource text only labels failure messages, so a wrong one would mislead the reader without
// failing a test.
struct TFormCase {
    const char* resource;
    // Each call gives a new form made with a null argument to NewForm, and the caller takes it
    // over; the tests put it straight into a unique_ptr so that it is gone before the next row.
    std::function<TComponent*()> make;
    // A list of what must be present, not of all there is: further controls on a form go
    // unnoticed.
    std::vector<std::pair<const char*, const char*>> controls;  // name, class
};

// Texts passed to RecordBox, oldest first. Nothing empties it by itself, so a test that reads it
// clears it before each case.
std::vector<std::string> gBoxes;
int gAnswer = mrOK;
// Takes the place of the question box while a TSeamScope holds it: it notes the text and returns
// at once, so no box waits for a user in the middle of a driven dialog. The kind and the last
// argument are dropped, so the tests can check only the wording.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

// The starting record of the font dialog tests. It sets every property to a defined zero and then
// overrides the few for which zero will not do, so the overrides have to stay below the loop.
TCharFormatRec PlainFormat() {
    TCharFormatRec f = UndefinedCharFormat;
    // Zero is a defined value and differs from kUndefined, which stands for a mixed selection. The
    // Cancel case relies on this when it expects bold to be 0 afterwards.
    for (int i = 0; i < kCharPropCount; ++i) f[i] = 0;
    f[cpFont] = kUndefined;  // no name: the name check accepts it untouched
    // The record holds twice the number shown in the size box: 24 here is size 12, and a typed 13
    // comes back as 26.
    f[cpSize] = 24;
    // The emboss case needs the automatic colour as its start, since it checks that this colour
    // turns into 0xFFFFFF.
    f[cpColor] = kAutoColorValue;
    f[cpHighlight] = kAutoColorValue;
    f[cpUnderlineColor] = kAutoColorValue;
    f[cpScale] = 100;
    return f;
}

// Every formatting form, and the controls its code names.
const std::vector<TFormCase>& FormCases() {
    // Built on the first call and kept until the program ends, so the reference stays good for
    // each test. Building the table makes no form; that happens when a test calls make.
    static const std::vector<TFormCase> cases = {
        {"TPAGEFORMATFORM",
         [] { return NewForm<TPageFormatForm>(nullptr); },
         {{"TMEdt", "TUpDownEdit"}, {"BMEdt", "TUpDownEdit"}, {"LMLbl", "TLabel"}, {"LMEdt", "TUpDownEdit"},
          {"RMLbl", "TLabel"}, {"RMEdt", "TUpDownEdit"}, {"MirrorBx", "TCheckBox"}, {"HMEdt", "TUpDownEdit"},
          {"FMEdt", "TUpDownEdit"}, {"SizeBx", "TComboBox"}, {"WEdt", "TUpDownEdit"}, {"HEdt", "TUpDownEdit"},
          {"PortBtn", "TRadioButton"}, {"LandBtn", "TRadioButton"}, {"PImg", "TPaintBox"}, {"LImg", "TPaintBox"},
          {"OEBx", "TCheckBox"}, {"FPBx", "TCheckBox"}, {"SEBx", "TCheckBox"}, {"LineNumBtn", "TButton"},
          {"PreviewImg", "TPaintBox"}, {"ApplyLbl", "TLabel"}, {"ApplyBx", "TComboBox"}, {"DefBtn", "TButton"},
          {"CopyBtn", "TButton"}, {"PasteBtn", "TButton"}}},
        {"TCOLUMNEDITFORM",
         [] { return NewForm<TColumnEditForm>(nullptr); },
         {{"Preset1Bx", "TPaintBox"}, {"Preset2Bx", "TPaintBox"}, {"Preset3Bx", "TPaintBox"},
          {"PresetLBx", "TPaintBox"}, {"PresetRBx", "TPaintBox"}, {"ColCountEdt", "TUpDownEdit"},
          {"LineBetweenChkBx", "TCheckBox"}, {"ScrlBar", "TScrollBar"}, {"ColNoLbl", "TLabel"},
          {"ColWidthLbl", "TLabel"}, {"ColSpacingLbl", "TLabel"}, {"Col1Lbl", "TLabel"}, {"Col3Lbl", "TLabel"},
          {"Col1WidthEdt", "TUpDownEdit"}, {"Col3WidthEdt", "TUpDownEdit"}, {"Col1SpacingEdt", "TUpDownEdit"},
          {"Col3SpacingEdt", "TUpDownEdit"}, {"EqualWidthChkBx", "TCheckBox"}, {"ApplyToCmbBx", "TComboBox"},
          {"PreviewImg", "TPaintBox"}}},
        {"TSCALEFONTFORM",
         [] { return NewForm<TScaleFontForm>(nullptr); },
         {{"ScaleLbl", "TLabel"}, {"PercentageUpDnEdt", "TUpDownEdit"}}},
        {"TZOOMFORM",
         [] { return NewForm<TZoomForm>(nullptr); },
         {{"Btn200", "TRadioButton"},
          {"BTn100", "TRadioButton"},
          {"Btn75", "TRadioButton"},
          {"BtnPage", "TRadioButton"},
          {"BtnText", "TRadioButton"},
          {"BtnWhole", "TRadioButton"},
          {"BtnTwo", "TRadioButton"},
          {"Edt", "TUpDownEdit"},
          {"DefBtn", "TButton"}}},
        {"TDEFZOOMFORM",
         [] { return NewForm<TDefZoomForm>(nullptr); },
         {{"ChkBx", "TCheckBox"}, {"Btn200", "TRadioButton"}, {"BtnTwo", "TRadioButton"}, {"Edt", "TUpDownEdit"}}},
        {"TFONTFORMATFORM",
         [] { return NewForm<TFontFormatForm>(nullptr); },
         {{"FontEdt", "TEditW"},
          {"FontLstBx", "TListBoxW"},
          {"FontSizeEdt", "TValEdit"},
          {"FontSizeLstBx", "TListBox"},
          {"ColorCmbBx", "TColorPalComboBox"},
          {"HiliteCmbBx", "TColorPalComboBox"},
          {"UStyleCmbBx", "TComboBox"},
          {"UColorCmbBx", "TColorPalComboBox"},
          {"BChkBx", "TCheckBox"},
          {"IChkBx", "TCheckBox"},
          {"StrikeChkBx", "TCheckBox"},
          {"DblStrikeChkBx", "TCheckBox"},
          {"SupChkBx", "TCheckBox"},
          {"SubChkBx", "TCheckBox"},
          {"SmallCapsChkBx", "TCheckBox"},
          {"AllCapsChkBx", "TCheckBox"},
          {"ShadChkBx", "TCheckBox"},
          {"OutlChkBx", "TCheckBox"},
          {"EmbossChkBx", "TCheckBox"},
          {"EngraveChkBx", "TCheckBox"},
          {"CharScaleUpDnEdt", "TUpDownEdit"},
          {"IntervalTypeCmbBx", "TComboBox"},
          {"IntervalValUpDnEdt", "TUpDownEdit"},
          {"LocatTypeCmbBx", "TComboBox"},
          {"LocatValUpDnEdt", "TUpDownEdit"},
          {"KernChkBx", "TCheckBox"},
          {"KernEdt", "TUpDownEdit"},
          {"PreviewPanel", "TGroupBox"},
          {"PreviewImg", "TPaintBox"},
          {"DefBtn", "TButton"},
          {"CopyBtn", "TButton"},
          {"PasteBtn", "TButton"}}},
        {"TEDITTABSFORM",
         [] { return NewForm<TEditTabsForm>(nullptr); },
         {{"TabStopLstBx", "TListBox"},
          {"DefTabStopLbl", "TLabel"},
          {"DefTabStopUpDnEdt", "TUpDownEdit"},
          {"LeftAlignRadBtn", "TRadioButton"},
          {"CenterAlignRadBtn", "TRadioButton"},
          {"RightAlignRadBtn", "TRadioButton"},
          {"DecimalAlignRadBtn", "TRadioButton"},
          {"BarAlignRadBtn", "TRadioButton"},
          {"NoneLeaderRadBtn", "TRadioButton"},
          {"DotsLeaderRadBtn", "TRadioButton"},
          {"HyphenLeaderRadBtn", "TRadioButton"},
          {"UlineLeaderRadBtn", "TRadioButton"},
          {"AddTabStopBtn", "TButton"},
          {"EditTabStopBtn", "TButton"},
          {"DelTabStopBtn", "TButton"}}},
        {"TBORDERFORM",
         [] { return NewForm<TBorderForm>(nullptr); },
         {{"BorderWidthCmbBx", "TComboBox"},
          {"BorderColorCmbBx", "TColorPalComboBox"},
          {"PaintBox", "TPaintBox"},
          {"RemoveBtn", "TGlyphButton"},
          {"InsideBtn", "TGlyphButton"},
          {"OutsideBtn", "TGlyphButton"},
          {"AllBtn", "TGlyphButton"},
          {"SpaceBtn", "TButton"},
          {"ShadingCmbBox", "TColorPalComboBox"},
          {"BorderMenu", "TPopupMenu"}}},
        {"TBORDERSPACEFORM",
         [] { return NewForm<TBorderSpaceForm>(nullptr); },
         {{"DistGrp", "TGroupBox"},
          {"LEdt", "TUpDownEdit"},
          {"TEdt", "TUpDownEdit"},
          {"REdt", "TUpDownEdit"},
          {"BEdt", "TUpDownEdit"}}},
        {"TPAGENUMFORM",
         [] { return NewForm<TPageNumForm>(nullptr); },
         {{"PosCmbBx", "TComboBox"},
          {"FirstPageChkBx", "TCheckBox"},
          {"AlignCmbBx", "TComboBox"},
          {"FmtBtn", "TButton"},
          {"PreviewGrpBx", "TGroupBox"},
          {"PreviewImg", "TPaintBox"}}},
        {"TPGNFMTFORM",
         [] { return NewForm<TPgnFmtForm>(nullptr); },
         {{"NumFmtCmbBx", "TComboBox"},
          {"ContRadBtn", "TRadioButton"},
          {"RestartRadBtn", "TRadioButton"},
          {"InitNumUpDnEdt", "TUpDownEdit"}}},
        {"TLINENUMFORM",
         [] { return NewForm<TLineNumForm>(nullptr); },
         {{"EnableChkBx", "TCheckBox"},
          {"StartAtEdt", "TUpDownEdit"},
          {"DistEdt", "TUpDownEdit"},
          {"ModEdt", "TUpDownEdit"},
          {"PageRadBtn", "TRadioButton"},
          {"SectRadBtn", "TRadioButton"},
          {"ContRadBtn", "TRadioButton"}}},
        {"TDROPCAPFORM",
         [] { return NewForm<TDropCapForm>(nullptr); },
         {{"NoneBx", "TPaintBox"},
          {"DroppedBx", "TPaintBox"},
          {"MarginBx", "TPaintBox"},
          {"LineEdt", "TUpDownEdit"},
          {"DistEdt", "TUpDownEdit"},
          {"FntBx", "TComboBoxW"}}},
        {"THRFORM",
         [] { return NewForm<THRForm>(nullptr); },
         {{"WEdt", "TUpDownEdit"},
          {"WCmbBx", "TComboBox"},
          {"HEdt", "TUpDownEdit"},
          {"ColorBox", "TColorPalComboBox"},
          {"LBtn", "TRadioButton"},
          {"CBtn", "TRadioButton"},
          {"RBtn", "TRadioButton"},
          {"OmitBox", "TCheckBox"},
          {"DefBtn", "TButton"}}},
        {"TPARFORMATFORM",
         [] { return NewForm<TParFormatForm>(nullptr); },
         {{"MoreBtn", "TButton"}, {"MoreMenu", "TPopupMenu"}}},
        {"TEDITTABSTOPFORM",
         [] { return NewForm<TEditTabStopForm>(nullptr); },
         {{"TabStopUpDnEdt", "TUpDownEdit"}}},
    };
    return cases;
}

}  // namespace

// Fails when a control is renamed or changes its class on one side only, in the resource or in
// this table, before a dialog's code looks for it in vain.
TEST(FormatForms, EachFormFindsItsControlsByNameAndClass) {
    // Stands ahead of the first make(), because the forms are built from resources that name the
    // classes of their controls.
    RegisterFormatFormClasses();
    const std::vector<TFormCase>& cases = FormCases();
    for (const TFormCase& c : cases) {
        std::unique_ptr<TComponent> form(c.make());
        // An ASSERT leaves the whole test, so a form that is not made or a control that is not
        // found also stops the check of the rows after it. It has to be an ASSERT because the
        // pointer is used next; the class check is an EXPECT and lets the loop go on.
        ASSERT_NE(form, nullptr) << c.resource;
        for (const auto& [name, cls] : c.controls) {
            TComponent* control = form->FindOwnedByName(name);
            ASSERT_NE(control, nullptr) << c.resource << " " << name;
            EXPECT_EQ(control->ClassName(), cls) << c.resource << " " << name;
        }
    }
}

// The name a screen reader gives a control without a text of its own, once it asked the control for its accessible
// object: the first window with the visible style above it in the z-order, when that is static text, its "&"
// marks dropped.
std::string NameReadFromOutside(HWND control) {
    // The reply is thrown away. The request is sent first so that the walk below sees the windows
    // as they stand after it.
    SendMessageA(control, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    for (HWND w = GetWindow(control, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        // Tests the window's own style bit and not IsWindowVisible, which would also answer no
        // whenever a parent is hidden.
        if (!(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE)) continue;
        // The first window that gets past the style test decides. If it is not static text the
        // search ends with an empty name, even if a label stands further up. Static controls
        // answer WM_GETDLGCODE with DLGC_STATIC.
        if (!(SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) return "";
        // Zero-filled, so a window without text gives an empty string; a text over 255 characters
        // is cut to fit.
        char text[256] = {};
        GetWindowTextA(w, text, sizeof text);
        // The test strips the captions it expects with the same function, so both sides are
        // compared in the same form.
        return StripAccelerators(text);
    }
    return "";
}

// The labels are drawn by their dialogs, yet every edit, combo box and list a label names is read by that
// label's text (by one of them, where a column's heading and its number both name a box), on every formatting
// dialog, on every sheet as it is shown.
TEST(FormatForms, EachLabelledBoxIsNamedByItsLabelForOtherPrograms) {
    RegisterFormatFormClasses();
    // Counts the boxes really checked over all forms, for the lower limit at the end.
    int named = 0;
    for (const TFormCase& c : FormCases()) {
        std::unique_ptr<TComponent> made(c.make());
        auto* form = dynamic_cast<TForm*>(made.get());
        ASSERT_NE(form, nullptr) << c.resource;
        form->SetStayTopmost(true);
        form->Show();
        // A set for each box, because two labels may name the same one; either caption is then
        // accepted. It is filled completely before any sheet is switched.
        std::map<TWinControl*, std::set<std::string>> names;
        for (int i = 0; i < form->OwnedCount(); ++i) {
            // The form's owned components are searched, not one parent's children, so labels on
            // sheets and in groups are found too. What is not a label gives null here and is
            // passed over.
            auto* label = dynamic_cast<TLabel*>(form->Owned(i));
            TWinControl* box = label ? label->FocusControl() : nullptr;
            // Only edits, combo boxes and lists are kept; a label that points at another kind of
            // control, or at none, adds nothing.
            if (box && label->Visible() && box->Visible() &&
                (dynamic_cast<TEdit*>(box) || dynamic_cast<TComboBox*>(box) || dynamic_cast<TListBox*>(box)))
                names[box].insert(StripAccelerators(label->GetCaption()));
        }
        for (const auto& [box, captions] : names) {
            // Climbs from the box to the form and brings each tab sheet on the way to the front,
            // so sheets within sheets would be handled too. A box on a sheet that is not active
            // would fail the visibility check that follows.
            for (TWinControl* p = box->Parent(); p; p = p->Parent()) {
                auto* sheet = dynamic_cast<TTabSheet*>(p);
                if (sheet && sheet->PageControl()) sheet->PageControl()->SetActivePage(sheet);
            }
            ASSERT_TRUE(IsWindowVisible(box->Handle())) << c.resource << " " << box->Name();
            const std::string read = NameReadFromOutside(box->Handle());
            // An empty answer fails as well, unless a label of that box has an empty caption
            // itself.
            EXPECT_TRUE(captions.count(read)) << c.resource << " " << box->Name() << " read as \"" << read << "\"";
            ++named;
        }
        form->Hide();
    }
    // Keeps the test from passing with nothing checked: if the labels lost their links to the
    // boxes, the maps would be empty and the loops above would report no failure.
    EXPECT_GT(named, 40);
}

// A spin box's arrows stand outside its edit, on the right: they cover no other control beside it (a label
// after the edit among them).
TEST(FormatForms, NoSpinBoxArrowsCoverAnotherControl) {
    RegisterFormatFormClasses();
    // Strict comparisons, so controls that only touch do not overlap: arrows at left 100 and 16
    // wide end at 116, and a label starting at 116 passes, while one at 115 in the same rows
    // fails. Positions count from the parent, so the two must be siblings.
    const auto overlap = [](const TControl& a, const TControl& b) {
        return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() && a.Top() < b.Top() + b.Height() &&
               b.Top() < a.Top() + a.Height();
    };
    for (const TFormCase& c : FormCases()) {
        std::unique_ptr<TComponent> form(c.make());
        ASSERT_NE(form, nullptr) << c.resource;
        // A work list that starts with the form and grows as child windows are found, until the
        // whole tree has been visited.
        std::vector<TWinControl*> parents{dynamic_cast<TWinControl*>(form.get())};
        // Goes by index because push_back in the body may move the vector's storage, which would
        // break an iterator or a range loop.
        for (size_t i = 0; i < parents.size(); ++i) {
            // Only the first entry can be null, when the form is not a TWinControl; later ones are
            // tested before they are added.
            if (!parents[i]) continue;
            for (int k = 0; k < parents[i]->ControlCount(); ++k) {
                TControl* control = parents[i]->GetControl(k);
                if (auto* box = dynamic_cast<TWinControl*>(control)) parents.push_back(box);
                auto* edit = dynamic_cast<TUpDownEdit*>(control);
                const TControl* arrows = edit ? edit->UpDown() : nullptr;
                // Passes over controls that are no spin box, spin boxes without arrows, and hidden
                // ones, whose arrows cannot be in the way.
                if (!arrows || !edit->Visible()) continue;
                // Compares with every sibling, before and after the edit in the order of the
                // children. The edit and its own arrows are left out, as is anything hidden.
                for (int j = 0; j < parents[i]->ControlCount(); ++j) {
                    const TControl* other = parents[i]->GetControl(j);
                    if (other == edit || other == arrows || !other->Visible()) continue;
                    EXPECT_FALSE(overlap(*arrows, *other))
                        << c.resource << ": the arrows of " << edit->Name() << " cover " << other->Name();
                }
            }
        }
    }
}

// Each case changes a plain record, plays its steps on the dialog and looks at one property
// afterwards, together with the dialog's return value: true after OK, false after Cancel.
TEST(FontFormatForm, ClicksTypedValuesAndChoicesGiveTheRecordBack) {
    struct Case {
        const char* name;
        std::function<void(TCharFormatRec&)> setUp;
        std::vector<D::TStep> steps;
        bool result;
        // Index into the record of the single property compared with expected; a change to any
        // other property goes unseen.
        int prop;
        int32_t expected;
    };
    const auto none = [](TCharFormatRec&) {};
    // Choosing entry 1 of the spacing list without typing an amount must give 20. A size that was
    // undefined at the start must pass OK untouched and stay undefined, while a defined language
    // must come back as kUndefined.
    const Case cases[] = {
        {"Emboss on automatic text turns it white",
         none,
         {D::ClickOn("&Emboss"), D::ClickOn("OK")},
         true,
         cpColor,
         0xFFFFFF},
        {"Bold", none, {D::ClickOn("&Bold"), D::ClickOn("OK")}, true, cpBold, 1},
        {"a mixed size comes back undefined",
         [](auto& f) { f[cpSize] = kUndefined; },
         {D::ClickOn("OK")},
         true,
         cpSize,
         kUndefined},
        {"a typed size", none, {D::TypeInto("FontSizeEdt", "13"), D::ClickOn("OK")}, true, cpSize, 26},
        {"Expanded on normal spacing",
         none,
         {D::ChooseIn("IntervalTypeCmbBx", 1), D::ClickOn("OK")},
         true,
         cpSpacing,
         20},
        {"Cancel leaves the record", none, {D::ClickOn("&Bold"), D::ClickOn("Cancel")}, false, cpBold, 0},
        {"the language is handed back undefined",
         [](auto& f) { f[cpLanguage] = 1033; },
         {D::ClickOn("OK")},
         true,
         cpLanguage,
         kUndefined},
    };
    // Lives through the whole loop, so every dialog opened below asks RecordBox.
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    for (const Case& c : cases) {
        // A fresh record for each case, so that no choice carries over to the next.
        TCharFormatRec rec = PlainFormat();
        c.setUp(rec);
        gBoxes.clear();
        // Has to exist before the call below, which is modal and returns only once the steps have
        // closed the dialog.
        D driver("Font Format", c.steps);
        EXPECT_EQ(ShowFontFormatDialog(rec, 0, kHelpFontFormat), c.result) << c.name;
        // Shows that the steps were all played; the return value alone would not reveal a dialog
        // that closed early.
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(rec[c.prop], c.expected) << c.name;
        // None of these cases should raise a message; if one does, the first text is added to the
        // failure.
        EXPECT_TRUE(gBoxes.empty()) << c.name << ": " << (gBoxes.empty() ? "" : gBoxes[0]);
    }
}

// Down in the closed underline style list moves its choice to the next style, as in any drop-down list, and leaves
// the list closed; the keys go through the dialog's loop as typed keys would.
TEST(FontFormatForm, DownInTheUnderlineStyleListChoosesTheNextStyle) {
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    TCharFormatRec rec = PlainFormat();
    // Starts at -1, which is neither the 0 of a closed list nor the expected index 1, so a reading
    // step that never ran fails the checks.
    LRESULT dropped = -1, index = -1;
    D driver("Font Format",
             {[](HWND d) {
                  HWND list = D::Control(d, "UStyleCmbBx");
                  // The keys are for the focused control, so the focus moves to the list before
                  // they are posted.
                  SetFocus(list);
                  // Posted and not sent, since a sent message would go straight to the list and
                  // bypass the dialog's message loop. The last argument holds a repeat count of 1
                  // and scan code 0x50, the Down key; the release below adds the two top bits, for
                  // a key that was down and is now let go.
                  PostMessageA(list, WM_KEYDOWN, VK_DOWN, 0x00500001);
                  PostMessageA(list, WM_KEYUP, VK_DOWN, 0xC0500001);
              },
              [&](HWND d) {
                  HWND list = D::Control(d, "UStyleCmbBx");
                  // Read while the dialog is still open, in a step of its own after the one that
                  // posts the keys; after OK the list window no longer exists.
                  dropped = SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0);
                  index = SendMessageA(list, CB_GETCURSEL, 0, 0);
                  // Closes the list if it did drop, so that it cannot get in the way of the click
                  // on OK. Both values are already stored, so a dropped list still fails the test.
                  SendMessageA(list, CB_SHOWDROPDOWN, FALSE, 0);
              },
              D::ClickOn("OK")});
    EXPECT_TRUE(ShowFontFormatDialog(rec, 0, kHelpFontFormat));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(0, dropped);
    // The record starts with underline 0, and one press must move the choice by a single entry.
    EXPECT_EQ(1, index);
    // The position in the list is not the stored value: entry 1 is written to the record as 2.
    EXPECT_EQ(2, rec[cpUnderline]);  // the second style of the list: words only
}

// OK is clicked on a size that must be refused, then Cancel. The second click can only be played
// if the dialog stayed open after the first.
TEST(FontFormatForm, BadInputKeepsTheDialogOpenWithItsMessage) {
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    struct Case {
        const char* name;
        // 0.5 and 1000.1 lie just outside the two ends of the range. An empty text is refused
        // here, where the size was defined and then cleared, although a size undefined from the
        // start is accepted in the test above.
        const char* size;  // typed into the size edit
        const char* message;
    } const cases[] = {
        {"below the smallest size", "0.5", "The number must be between 1 and 1000."},
        {"above the largest size", "1000.1", "The number must be between 1 and 1000."},
        {"not a number", "big", "The specified number is invalid."},
        {"emptied by hand", "", "The specified number is invalid."},
    };
    for (const Case& c : cases) {
        TCharFormatRec rec = PlainFormat();
        gBoxes.clear();
        // Set again for each case, so that the answer to the message does not depend on what ran
        // before.
        gAnswer = mrOK;
        D driver("Font Format", {D::TypeInto("FontSizeEdt", c.size), D::ClickOn("OK"), D::ClickOn("Cancel")});
        // False means that Cancel closed the dialog; true would mean that OK had accepted the bad
        // size.
        EXPECT_FALSE(ShowFontFormatDialog(rec, 0, kHelpFontFormat)) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        // Compares the whole list, so a second message, from Cancel for example, fails just as a
        // missing or different one does.
        EXPECT_EQ(gBoxes, std::vector<std::string>{c.message}) << c.name;
        // The refused text must not reach the caller's record, which keeps the 24 from
        // PlainFormat.
        EXPECT_EQ(rec[cpSize], 24) << c.name;
    }
}

}  // namespace formatformstest
