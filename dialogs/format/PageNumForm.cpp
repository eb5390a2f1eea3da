// The page-number dialogs. The placement dialog paints the caret's page with the number where it would go;
// its "Format..." runs the format command, whose confirmed change cannot be taken back by this Cancel.
#include "dialogs/format/PageNumForm.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/fields/NumberFormats.h"
#include "document/sections/Section.h"
#include "foundation/HelpTopics.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/PaintBox.h"
#include "layout/pagination/PageLayoutPreview.h"

namespace {

// Styles 0 to 4 are offered. A style's code is also its index in the list, so the two are
// converted by a plain cast.
constexpr int kPageNumberStyleCount = 5;
// The first alignment that needs facing pages: 0 to 2 preview as unmirrored, 3 and above as
// mirrored.
constexpr int kInsideAlignment = 3;
// The preview's drawing starts this far above the image, so the page fills the group's frame.
constexpr int kPreviewRaise = 10;

}  // namespace

// Each number brings its own separator, so the ellipsis follows a comma after the seventh.
std::string PageNumberStyleItem(int style) {
    std::string text;
    for (int n = 1; n <= 7; ++n) text += FormatPageNumber(n, style) + ", ";
    return text + "...";
}

const TClassInfo& TPageNumForm::StaticClass() {
    using F = TPageNumForm;
    static const TClassInfo info("TPageNumForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::PosLbl>("PosLbl"), PublishField<&F::PosCmbBx>("PosCmbBx"),
                                  PublishField<&F::FirstPageChkBx>("FirstPageChkBx"),
                                  PublishField<&F::AlignLbl>("AlignLbl"), PublishField<&F::AlignCmbBx>("AlignCmbBx"),
                                  PublishField<&F::FmtBtn>("FmtBtn"), PublishField<&F::PreviewGrpBx>("PreviewGrpBx"),
                                  PublishField<&F::PreviewImg>("PreviewImg")});
    return info;
}

TPageNumForm::TPageNumForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TPageNumForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpPageNumbers);
    // One handler serves all three controls because it passes nothing on: painting reads the
    // current choices again through Result.
    const TNotifyEvent redraw = [this](TObject*) { PreviewImg->Invalidate(); };
    PosCmbBx->OnChange = redraw;
    AlignCmbBx->OnChange = redraw;
    FirstPageChkBx->OnClick = redraw;
    PreviewImg->OnPaint = [this](TObject*) { PaintPreview(); };
    FmtBtn->OnClick = [this](TObject*) { FmtBtnClick(); };
}

// The page is copied for the preview, while the settings are kept nowhere but in the controls,
// from which Result reads them back.
void TPageNumForm::Open(const TPageNumberSettings& settings, const TPageParamsRec& page) {
    page_ = page;
    PosCmbBx->SetItemIndex(settings.Position);
    AlignCmbBx->SetItemIndex(settings.Alignment);
    FirstPageChkBx->SetChecked(settings.OnFirstPage);
}

TPageNumberSettings TPageNumForm::Result() const {
    TPageNumberSettings out;
    // A list with nothing selected gives -1, which the cast alone would turn into 255; it is
    // raised to 0 first.
    out.Position = static_cast<uint8_t>(std::max(0, PosCmbBx->GetItemIndex()));
    out.Alignment = static_cast<uint8_t>(std::max(0, AlignCmbBx->GetItemIndex()));
    out.OnFirstPage = FirstPageChkBx->Checked();
    return out;
}

void TPageNumForm::FmtBtnClick() {
    // Calling an empty std::function throws, so a dialog opened without a format command just
    // ignores the button.
    if (!RunFormat || !RunFormat()) return;
    if (TDlgButtons* row = DlgButtons())
        if (TDlgButton* cancel = row->Button(dbCancel)) cancel->SetCaption("Close");
}

// Inside and outside numbers need a left and a right page: the preview shows a facing pair.
void TPageNumForm::PaintPreview() {
    TControlCanvas& canvas = PreviewImg->Canvas();
    const TRect area{0, 0, PreviewImg->Width(), PreviewImg->Height()};
    canvas.Brush().SetColor(kColorBtnFace);
    canvas.FillRect(area);
    const TPageNumberSettings s = Result();
    TPageParamsRec page = page_;
    // Set both ways on a local copy, so the page's own mirroring never decides the preview:
    // alignment 2 gives 0 even for a mirrored page, alignment 3 gives 1.
    page.MirrorMargins = s.Alignment >= kInsideAlignment ? 1 : 0;
    const TPageNumberPlacement placement{s.Position, s.Alignment};
    // Only the top is moved, from 0 to -10, so the drawing area is 10 taller than the image.
    DrawPageLayoutPreview(canvas, TRect{area.left, area.top - kPreviewRaise, area.right, area.bottom}, page, nullptr,
                          &placement, 0, pfPageFrame);
}

const TClassInfo& TPgnFmtForm::StaticClass() {
    using F = TPgnFmtForm;
    static const TClassInfo info(
        "TPgnFmtForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::NumFmtLbl>("NumFmtLbl"), PublishField<&F::NumFmtCmbBx>("NumFmtCmbBx"),
         PublishField<&F::NumberingGrp>("NumberingGrp"), PublishField<&F::ContRadBtn>("ContRadBtn"),
         PublishField<&F::RestartRadBtn>("RestartRadBtn"), PublishField<&F::InitNumUpDnEdt>("InitNumUpDnEdt")});
    return info;
}

TPgnFmtForm::TPgnFmtForm(TComponent* owner) : TFormatDlgForm(owner) {}

// The handlers are installed while ready_ is still false, so that filling the controls in Open
// does not count as the user's edit. Open must therefore run after this.
void TPgnFmtForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    NumFmtCmbBx->Items().Clear();
    for (int style = 0; style < kPageNumberStyleCount; ++style) NumFmtCmbBx->Items().Add(PageNumberStyleItem(style));
    InitNumUpDnEdt->SetValue(1);
    NumFmtCmbBx->OnChange = [this](TObject*) {
        if (ready_ && NumFmtCmbBx->GetItemIndex() >= 0) Style = static_cast<uint8_t>(NumFmtCmbBx->GetItemIndex());
    };
    ContRadBtn->OnClick = [this](TObject*) {
        // A notification that finds the button unchecked is ignored; otherwise leaving this choice
        // could set Start back to -1.
        if (!ready_ || !ContRadBtn->Checked()) return;
        Start = -1;
    };
    RestartRadBtn->OnClick = [this](TObject*) {
        if (!ready_ || !RestartRadBtn->Checked()) return;
        Start = 1;
        // Setting the edit would call its change handler, which would choose this button again;
        // with ready_ down that handler returns at once.
        TReadyGuard guard(ready_);
        InitNumUpDnEdt->SetValue(1);
        InitNumUpDnEdt->SetFocus();
    };
    InitNumUpDnEdt->OnValChange = [this](TObject*) {
        if (!ready_) return;
        {
            // Typing a number chooses the restart button. Without the guard that button's handler
            // could put 1 over the number being typed, so entering 5 would be lost.
            TReadyGuard guard(ready_);
            RestartRadBtn->SetChecked(true);
        }
        // An empty or invalid edit leaves Start at its last good number: after 5 is deleted it is
        // still 5, and ValidateInputs has to stop OK.
        if (InitNumUpDnEdt->IsValid() && !InitNumUpDnEdt->Empty()) Start = InitNumUpDnEdt->Value();
    };
}

void TPgnFmtForm::Open(const TPageNumberingRec& rec) {
    Style = rec.Format;
    Start = rec.Start;
    // A format of 5 or more selects nothing, but Style still holds it, so OK keeps it unless the
    // user picks another.
    NumFmtCmbBx->SetItemIndex(Style < kPageNumberStyleCount ? Style : -1);
    // Any negative start means continuing from the previous section and shows an empty number; 0
    // counts as a restart at 0.
    if (Start < 0) {
        ContRadBtn->SetChecked(true);
        InitNumUpDnEdt->SetEmpty(true);
    } else {
        RestartRadBtn->SetChecked(true);
        InitNumUpDnEdt->SetValue(Start);
    }
    ready_ = true;  // the controls filled above with the flag still down
}

bool TPgnFmtForm::ValidateInputs() {
    if (RestartRadBtn->Checked() && (InitNumUpDnEdt->Empty() || !InitNumUpDnEdt->IsValid()))
        return InitNumUpDnEdt->CheckValue();
    return TFormatDlgForm::ValidateInputs();
}

bool ShowPageNumbersDialog(TPageNumberSettings& settings, const TPageParamsRec& page,
                           std::function<bool()> runFormat) {
    RegisterFormatFormClasses();
    std::unique_ptr<TPageNumForm> form(NewForm<TPageNumForm>(nullptr));
    // Must be set before ShowModal, since the button looks for the command when it is clicked.
    form->RunFormat = std::move(runFormat);
    form->Open(settings, page);
    if (form->ShowModal() != mrOK) return false;
    settings = form->Result();
    return true;
}

bool ShowPageNumberFormatDialog(TPageNumberingRec& rec) {
    RegisterFormatFormClasses();
    std::unique_ptr<TPgnFmtForm> form(NewForm<TPgnFmtForm>(nullptr));
    form->Open(rec);
    if (form->ShowModal() != mrOK) return false;
    // Style and Start are public and kept current by the handlers, so they can be read after the
    // modal loop without asking the controls.
    if (form->Style != rec.Format || form->Start != rec.Start) {
        rec.Format = form->Style;
        rec.Start = form->Start;
    }
    return true;
}
