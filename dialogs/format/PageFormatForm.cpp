// The Page Settings dialog over TPageSetupState, which holds the paper and orientation rules; the form shows
// the record in the user's unit and writes back what a valid edit holds.
#include "dialogs/format/PageFormatForm.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/format/DefaultTemplate.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/LineNumForm.h"
#include "dialogs/format/SectionApplyTo.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/PaperSizes.h"
#include "foundation/numbers/Units.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/menus/MenuResources.h"
#include "framework/own/PaintBox.h"
#include "graphics/Font.h"
#include "layout/pagination/PageLayoutPreview.h"

namespace {

constexpr int32_t kMaxLength = 31680;   // 22 in
constexpr int32_t kMinPageSide = 1440;  // 1 in

const char* const kOutsidePrintable =
    "One or more margins are set outside the printable area of the default printer.\r\r"
    "If you click \"Yes\", Velmoran will set minimal values for these margins, and return you to the \"Page "
    "Settings\" dialog.\r\r"
    "If you click \"No\", the current margin values will be kept, and the \"Page Settings\" dialog will be "
    "closed.\r\r"
    "If you click \"Cancel\", no change will be made to the current margin values and you will be returned to "
    "the \"Page Settings\" dialog.";

// What "Copy" kept for "Paste", for the program run; and the sheet last left with OK.
std::optional<TPageParamsRec> gPageBuffer;
int gLastPageSheet = 0;

std::string PaperName(int index) {
    std::string name = GetPaperSizeName(index, false);
    // Removes each '^' from the name: std::remove moves the kept characters forward and erase cuts
    // off the rest.
    name.erase(std::remove(name.begin(), name.end(), '^'), name.end());
    return name;
}

// Some section has a header or a footer story, so some page shows one.
bool ShowsHeadersOrFooters(TDoc* doc) {
    // Without a document there are no stories, and the margins are judged as for pages without
    // headers and footers.
    if (!doc) return false;
    for (int i = 0; i < doc->Sections.Count(); ++i) {
        const auto* section = static_cast<const TSection*>(doc->Sections[i]);
        for (TField* story : section->HeadersFooters)
            if (story) return true;
    }
    return false;
}

}  // namespace

const TClassInfo& TPageFormatForm::StaticClass() {
    using F = TPageFormatForm;
    static const TClassInfo info("TPageFormatForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::Pages>("Pages"),
                                  PublishField<&F::MarginsSheet>("MarginsSheet"),
                                  PublishField<&F::FormatSheet>("FormatSheet"),
                                  PublishField<&F::LayoutSheet>("LayoutSheet"),
                                  PublishField<&F::TMEdt>("TMEdt"),
                                  PublishField<&F::BMEdt>("BMEdt"),
                                  PublishField<&F::LMLbl>("LMLbl"),
                                  PublishField<&F::LMEdt>("LMEdt"),
                                  PublishField<&F::RMLbl>("RMLbl"),
                                  PublishField<&F::RMEdt>("RMEdt"),
                                  PublishField<&F::MirrorBx>("MirrorBx"),
                                  PublishField<&F::EdgeGrp>("EdgeGrp"),
                                  PublishField<&F::HMEdt>("HMEdt"),
                                  PublishField<&F::FMEdt>("FMEdt"),
                                  PublishField<&F::SizeBx>("SizeBx"),
                                  PublishField<&F::WEdt>("WEdt"),
                                  PublishField<&F::HEdt>("HEdt"),
                                  PublishField<&F::OrientGrp>("OrientGrp"),
                                  PublishField<&F::PortBtn>("PortBtn"),
                                  PublishField<&F::LandBtn>("LandBtn"),
                                  PublishField<&F::PImg>("PImg"),
                                  PublishField<&F::LImg>("LImg"),
                                  PublishField<&F::HFGrp>("HFGrp"),
                                  PublishField<&F::OEBx>("OEBx"),
                                  PublishField<&F::FPBx>("FPBx"),
                                  PublishField<&F::SEBx>("SEBx"),
                                  PublishField<&F::LineNumBtn>("LineNumBtn"),
                                  PublishField<&F::PreviewGrp>("PreviewGrp"),
                                  PublishField<&F::PreviewImg>("PreviewImg"),
                                  PublishField<&F::ApplyLbl>("ApplyLbl"),
                                  PublishField<&F::ApplyBx>("ApplyBx"),
                                  PublishField<&F::DefBtn>("DefBtn"),
                                  PublishField<&F::CopyBtn>("CopyBtn"),
                                  PublishField<&F::PasteBtn>("PasteBtn")});
    return info;
}

TPageFormatForm::TPageFormatForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Sets limits and handlers once. Most controls go through ControlChange, which changes State and
// then refills the form from it; the buttons and paint boxes have handlers of their own.
void TPageFormatForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpPageSettings);
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    const std::string suffix = GetUnitSuffix();
    for (TUpDownEdit* edit : {TMEdt, BMEdt, LMEdt, RMEdt, HMEdt, FMEdt, WEdt, HEdt}) {
        edit->SetTailString(suffix);
        // The two page sides have a smallest length of 1440 twips, while margins and header and
        // footer distances may go down to 0.
        edit->SetMin(TwipsToCurrentUnit(edit == WEdt || edit == HEdt ? kMinPageSide : 0));
        edit->SetMax(TwipsToCurrentUnit(kMaxLength));
        edit->OnValChange = change;
    }
    for (TCheckBox* box : {MirrorBx, OEBx, FPBx, SEBx}) box->OnClick = change;
    PortBtn->OnClick = change;
    LandBtn->OnClick = change;
    SizeBx->OnChange = change;
    SizeBx->Items().Clear();
    // An entry's index is the paper's index, which Fill and ControlChange pass to and from State
    // unchanged, so the list must not be sorted or have gaps. "custom" is left out here; Fill adds
    // it when it is needed.
    for (int i = 0; i < kCustomPaperSize; ++i) SizeBx->Items().Add(PaperName(i));
    PreviewImg->OnPaint = [this](TObject*) { PaintPreview(); };
    PImg->OnPaint = [this](TObject*) { PaintOrientation(*PImg, false); };
    LImg->OnPaint = [this](TObject*) { PaintOrientation(*LImg, true); };
    CopyBtn->OnClick = [this](TObject*) {
        // The same check as for OK, including the question about the printable area, so Copy keeps
        // nothing when that sends the user back.
        if (!ValidateInputs()) return;
        gPageBuffer = State.rec;
        // Enables the Paste button, now that the buffer holds something.
        Fill(nullptr);
    };
    PasteBtn->OnClick = [this](TObject*) {
        if (!gPageBuffer) return;
        // The whole record is replaced, line numbering included, and not just the settings on the
        // visible sheet.
        State.rec = *gPageBuffer;
        Fill(nullptr);
    };
    LineNumBtn->OnClick = [this](TObject*) {
        // The line numbers dialog writes into State directly, and only on OK.
        if (ShowLineNumbersDialog(State.rec.LineNumbering)) Fill(nullptr);
    };
    DefBtn->SetEnabled(CanChangeDefaultTemplate());
    DefBtn->OnClick = [this](TObject*) {
        // Only the edits are checked here; the question about the printable area is not asked.
        if (!EditsValid()) return;
        // A copy, which the callback takes by value, so what it applies does not depend on the
        // form's state when it runs.
        const TPageParamsRec rec = State.rec;
        ChangeDefaultTemplate("Do you want the current page settings to become the default page settings?",
                              [rec](TDoc& templateDoc) {
                                  ApplySectionRecord(templateDoc, atWholeDocument, sfkPageParams, &rec);
                              });
    };
}

// Takes a copy of the record and shows it. The choice list and the sheet are set under a guard,
// and ready_ goes on last, so nothing done here counts as a change by the user.
void TPageFormatForm::Open(TDoc* doc, const TPageParamsRec& rec, uint8_t applyTo, bool fixedSection) {
    doc_ = doc;
    State.rec = rec;
    {
        TReadyGuard guard(ready_);
        if (fixedSection || !doc) {
            ApplyBx->Items().Clear();
            // With the section fixed, or with no document to offer choices for, the list has this
            // one entry and is disabled. The apply-to code travels as the entry's object.
            ApplyBx->Items().AddObject(ApplyToChoiceName(atThisSection), reinterpret_cast<void*>(atThisSection));
            ApplyBx->SetItemIndex(0);
            ApplyBx->SetEnabled(false);
        } else {
            // Selected text is not taken as the starting choice; the whole document is asked for
            // in its place.
            FillApplyToList(*doc, sfkPageParams, *ApplyBx,
                            applyTo == atSelectedText ? static_cast<uint8_t>(atWholeDocument) : applyTo);
        }
        // The remembered index may come from a caller of ShowSectionPageSettingsDialog, so it is
        // held to the sheets there are.
        Pages->SetActivePage(Pages->Page(std::clamp(gLastPageSheet, 0, Pages->PageCount() - 1)));
    }
    Fill(nullptr);
    ready_ = true;
}

// Reads the list at each call, so the preview and the caller get the current choice. It needs the
// form alive.
uint8_t TPageFormatForm::ApplyTo() {
    return ChosenApplyTo(*ApplyBx);
}

// Shows State in all the controls but skip, the one the user is working in: rewriting an edit
// during typing would reformat its text. Pass nullptr to refresh everything.
void TPageFormatForm::Fill(TObject* skip) {
    TReadyGuard guard(ready_);
    const TPageParamsRec& r = State.rec;
    const struct {
        TUpDownEdit* edit;
        int32_t twips;
    } lengths[] = {{TMEdt, r.TopMargin},      {BMEdt, r.BottomMargin},   {LMEdt, r.LeftMargin}, {RMEdt, r.RightMargin},
                   {HMEdt, r.HeaderDistance}, {FMEdt, r.FooterDistance}, {WEdt, r.PageWidth},   {HEdt, r.PageHeight}};
    for (const auto& l : lengths)
        if (l.edit != skip) l.edit->SetUnitValue(l.twips);
    LMLbl->SetCaption(r.MirrorMargins ? "I&nside:" : "&Left:");
    RMLbl->SetCaption(r.MirrorMargins ? "&Outside:" : "&Right:");
    // The paper is worked out from State and not remembered by the form, so a typed width or
    // height can turn a named size into "custom" and back.
    const int paper = State.PaperIndex();
    const bool custom = paper == kCustomPaperSize;
    // kCustomPaperSize is both the number of named sizes and the index of "custom", so a count
    // equal to it means that entry is absent. It must be added before SetItemIndex below can
    // select it.
    if (custom && SizeBx->Items().GetCount() == kCustomPaperSize) SizeBx->Items().Add("custom");
    // Once the size has a name again, the extra entry goes, so "custom" is in the list only while
    // it applies.
    if (!custom && SizeBx->Items().GetCount() > kCustomPaperSize) SizeBx->Items().Delete(kCustomPaperSize);
    if (skip != SizeBx) SizeBx->SetItemIndex(paper);
    const bool landscape = r.Orientation == 1;
    PortBtn->SetChecked(!landscape);
    LandBtn->SetChecked(landscape);
    PImg->SetVisible(!landscape);
    LImg->SetVisible(landscape);
    MirrorBx->SetChecked(r.MirrorMargins != 0);
    OEBx->SetChecked(r.DifferentOddEven != 0);
    FPBx->SetChecked(r.DifferentFirstPage != 0);
    SEBx->SetChecked(r.NoEndnotesHere != 0);
    PasteBtn->SetEnabled(gPageBuffer.has_value());
    // The preview is drawn from State, so any refill may make it out of date.
    PreviewImg->Invalidate();
}

// Brings one control's change into State and then refills the others, since one choice can move
// several values. The guard in Fill keeps that refill from coming back here.
void TPageFormatForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    TPageParamsRec& r = State.rec;
    // Pairs each edit with the field it writes; it must name the same fields as the table in Fill,
    // or an edit would show one value and change another.
    const struct {
        TUpDownEdit* edit;
        int32_t* field;
    } lengths[] = {{TMEdt, &r.TopMargin},   {BMEdt, &r.BottomMargin},   {LMEdt, &r.LeftMargin},
                   {RMEdt, &r.RightMargin}, {HMEdt, &r.HeaderDistance}, {FMEdt, &r.FooterDistance},
                   {WEdt, &r.PageWidth},    {HEdt, &r.PageHeight}};
    for (const auto& l : lengths)
        if (sender == l.edit) {
            if (!l.edit->IsValid() || l.edit->Empty()) return;  // OK refuses it with its message
            *l.field = l.edit->GetUnitValue();
        }
    if (sender == MirrorBx) r.MirrorMargins = MirrorBx->Checked() ? 1 : 0;
    if (sender == OEBx) r.DifferentOddEven = OEBx->Checked() ? 1 : 0;
    if (sender == FPBx) r.DifferentFirstPage = FPBx->Checked() ? 1 : 0;
    if (sender == SEBx) r.NoEndnotesHere = SEBx->Checked() ? 1 : 0;
    // The list index is the paper index, as AfterFormLoad filled the list in that order.
    if (sender == SizeBx) State.ChoosePaper(SizeBx->GetItemIndex());
    // Checking one radio button unchecks the other, which clicks too: only the checked one counts.
    if ((sender == PortBtn && PortBtn->Checked()) || (sender == LandBtn && LandBtn->Checked()))
        State.SetLandscape(sender == LandBtn);
    // The sender is passed as the control to skip, so the text being typed stays as it is.
    Fill(sender);
}

void TPageFormatForm::PaintPreview() {
    TControlCanvas& canvas = PreviewImg->Canvas();
    const TRect area{0, 0, PreviewImg->Width(), PreviewImg->Height()};
    canvas.Brush().SetColor(kColorBtnFace);
    canvas.FillRect(area);
    // A copy, so that the text width worked out for the drawing does not get into the record being
    // edited.
    TPageParamsRec page = State.rec;
    // What the side margins leave: 12240 - 1440 - 1440 gives 9360 twips.
    page.TextWidth = page.PageWidth - page.LeftMargin - page.RightMargin;
    DrawPageLayoutPreview(canvas, area, page, nullptr, nullptr, ApplyTo(), pfPageFrame);
}

// A page of the orientation with a bold "A" on it.
void TPageFormatForm::PaintOrientation(TPaintBox& box, bool landscape) {
    TControlCanvas& canvas = box.Canvas();
    // The page is 26 by 32 pixels, turned on its side for landscape, and centred in the box: in a
    // box 40 wide a portrait page starts at x = 7.
    const int w = landscape ? 32 : 26, h = landscape ? 26 : 32;
    const int x = (box.Width() - w) / 2, y = (box.Height() - h) / 2;
    const TRect page{x, y, x + w, y + h};
    canvas.Brush().SetColor(kColorWhite);
    canvas.FillRect(page);
    canvas.Brush().SetColor(0x808080);
    canvas.FrameRect(page);
    TFont font;
    font.SetName("Times New Roman");
    font.SetSize(16);
    font.SetStyle(fsBold);
    font.SetColor(kColorBlack);
    canvas.AssignFont(&font);
    // Back to the page's white after the frame's grey, before the letter is drawn.
    canvas.Brush().SetColor(kColorWhite);
    // Measured after the font is assigned, because the centring below depends on that font's
    // sizes.
    const int tw = canvas.TextWidth("A"), th = canvas.TextHeight("A");
    canvas.TextOut(x + (w - tw) / 2, y + (h - th) / 2, "A");
}

// Checks the edits on all sheets, not only the visible one, and stops at the first that is empty
// or invalid.
bool TPageFormatForm::EditsValid() {
    for (TUpDownEdit* edit : {TMEdt, BMEdt, LMEdt, RMEdt, HMEdt, FMEdt, WEdt, HEdt})
        if (!edit->IsValid() || edit->Empty()) {
            // The bad edit may be on a hidden sheet, so the sheet among its parents is brought to
            // the front before CheckValue deals with the edit.
            for (TWinControl* p = edit->Parent(); p; p = p->Parent())
                if (auto* sheet = dynamic_cast<TTabSheet*>(p)) Pages->SetActivePage(sheet);
            return edit->CheckValue();
        }
    return true;
}

// The order matters: a bad edit has not written its value to State, so the margins can be judged
// only once the edits are valid. Copy calls this too.
bool TPageFormatForm::ValidateInputs() {
    if (!EditsValid()) return false;
    if (!TFormatDlgForm::ValidateInputs()) return false;
    return MarginsSettled();
}

// True when the margins may stay as they are: all printable, or the user chose to keep them. False
// keeps the dialog open.
bool TPageFormatForm::MarginsSettled() {
    const bool headers = ShowsHeadersOrFooters(doc_);
    if (MarginsPrintable(State.rec, headers)) return true;
    // Brings up the margins before the question, so the user sees the values it is about.
    Pages->SetActivePage(MarginsSheet);
    switch (MsgBox(kOutsidePrintable, mkConfirmation, mbYes | mbNo | mbCancel)) {
        case mrYes:
            // Yes changes the record but still returns false: the dialog stays open with the
            // raised margins on show, and the user confirms them with another OK.
            RaiseMarginsToPrintable(State.rec, headers);
            Fill(nullptr);
            return false;
        case mrNo: return true;
        // Cancel, or any other way of closing the question, goes back to the dialog with the
        // margins unchanged.
        default: return false;
    }
}

namespace {
// Finds the active sheet's index by comparing pointers. The two dialog functions call it only
// after OK, so a cancelled dialog does not record the sheet it was left on.
void RememberSheet(TPageFormatForm& form) {
    for (int i = 0; i < form.Pages->PageCount(); ++i)
        if (form.Pages->Page(i) == form.Pages->ActivePage()) gLastPageSheet = i;
}
}  // namespace

// rec and applyTo give the starting values and receive the results; both stay untouched unless the
// user leaves with OK.
bool ShowPageSettingsDialog(TDoc& doc, TPageParamsRec& rec, uint8_t& applyTo) {
    RegisterFormatFormClasses();
    std::unique_ptr<TPageFormatForm> form(NewForm<TPageFormatForm>(nullptr));
    form->Open(&doc, rec, applyTo, false);
    if (form->ShowModal() != mrOK) return false;
    rec = form->State.rec;
    // Read before the form is freed, as the choice lives in its list and not in State.
    applyTo = form->ApplyTo();
    RememberSheet(*form);
    return true;
}

bool ShowSectionPageSettingsDialog(TDoc& doc, TPageParamsRec& rec, int sheet) {
    RegisterFormatFormClasses();
    // Must come before Open, which picks the sheet from this variable. It stays set even after
    // Cancel, so the next dialog starts from it.
    gLastPageSheet = sheet;
    std::unique_ptr<TPageFormatForm> form(NewForm<TPageFormatForm>(nullptr));
    // Fixed to the one section, so there is no choice to hand back; applying the record is left to
    // the caller.
    form->Open(&doc, rec, atThisSection, true);
    if (form->ShowModal() != mrOK) return false;
    rec = form->State.rec;
    RememberSheet(*form);
    return true;
}

// Starts from the page settings at the caret and applies the result where the user chose. False
// means the dialog was not left with OK and the document was not changed.
bool RunPageSettingsDialog(TDoc& doc) {
    TPageParamsRec rec{};
    doc.GetCaretPageParams(rec);
    uint8_t applyTo = atFirstOffered;
    if (!ShowPageSettingsDialog(doc, rec, applyTo)) return false;
    ApplySectionRecord(doc, applyTo, sfkPageParams, &rec);
    return true;
}
