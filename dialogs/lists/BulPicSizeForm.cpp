// The picture-bullet size dialog. The preview sets the level's size to the state shown only while it paints, so
// Cancel leaves the list as it came.
#include "dialogs/lists/BulPicSizeForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/lists/ListForm.h"
#include "dialogs/lists/ListPreview.h"
#include "document/lists/AutoList.h"
#include "document/shapes/Shape.h"
#include "foundation/FormatRec.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/PaintBox.h"

int32_t ProposedBulletPointSize(int32_t heightTwips) {
    const int32_t pixels = TwipsToPixels(heightTwips);
    // Tries the sizes upwards, so the first hit is the least. Sizes are in half points: 12 points
    // are 24, and 85 % of that, rounded by MulDiv, is 20, a font of 10 points.
    for (int32_t points = kMinBulletPoints; points <= kMaxBulletPoints; ++points)
        // The font height comes negative, as a character height.
        if (-HalfPointsToFontHeight(MulDiv(2 * points, 85, 100)) >= pixels) return points;
    // A point is 20 twips; the division drops any part of a point.
    return heightTwips / 20;
}

const TClassInfo& TBulPicSizeFrm::StaticClass() {
    using F = TBulPicSizeFrm;
    static const TClassInfo info(
        "TBulPicSizeFrm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::VarSizeRadBtn>("VarSizeRadBtn"), PublishField<&F::FixedSizeRadBtn>("FixedSizeRadBtn"),
         PublishField<&F::SizeUpDnEdt>("SizeUpDnEdt"), PublishField<&F::PreviewLbl>("PreviewLbl"),
         PublishField<&F::PreviewPntBx>("PreviewPntBx")});
    return info;
}

TBulPicSizeFrm::TBulPicSizeFrm(TComponent* owner) : TFormatDlgForm(owner) {}

void TBulPicSizeFrm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SizeUpDnEdt->SetMin(kMinBulletPoints);
    SizeUpDnEdt->SetMax(kMaxBulletPoints);
    SizeUpDnEdt->SetTailString(" pt");
    // One handler serves both buttons and the edit, and tells them apart by the sender.
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    VarSizeRadBtn->OnClick = change;
    FixedSizeRadBtn->OnClick = change;
    SizeUpDnEdt->OnValChange = change;
    PreviewPntBx->OnPaint = [this](TObject*) { PaintPreview(); };
}

void TBulPicSizeFrm::Open(TAutoList& list, int32_t level, const TDoc& doc, uint32_t previewFlags) {
    list_ = &list;
    level_ = level;
    doc_ = &doc;
    flags_ = previewFlags;
    const int32_t size = list.Levels[level].CharFormat[cpSize];
    const TShape* picture = list.Levels[level].PictureBullet;
    const bool variable = size == kUndefined;
    // An undefined size means the bullet is variable. points_ then holds only a proposal, which
    // waits in the disabled edit until the user turns to the fixed size; it is 12 when there is no
    // picture to measure.
    if (variable)
        points_ = picture && picture->Props ? ProposedBulletPointSize(picture->Props->NaturalHeight) : 12;
    else
        points_ = size / 2;
    // Set while ready_ is still false, so a change event from here cannot write back to points_ or
    // repaint.
    SizeUpDnEdt->SetValue(points_);
    // Ready first, so that checking the button enables or disables the edit.
    ready_ = true;
    (variable ? VarSizeRadBtn : FixedSizeRadBtn)->SetChecked(true);
    // Set directly as well, so the edit's state does not depend on the button having sent a click.
    SizeUpDnEdt->SetEnabled(!variable);
}

int32_t TBulPicSizeFrm::ChosenSize() const {
    return VarSizeRadBtn->Checked() ? kUndefined : 2 * points_;
}

void TBulPicSizeFrm::ControlChange(TObject* sender) {
    if (!ready_) return;
    if (sender == VarSizeRadBtn || sender == FixedSizeRadBtn) SizeUpDnEdt->SetEnabled(!VarSizeRadBtn->Checked());
    // An empty or invalid entry leaves points_ at the last good value, so the preview keeps a
    // usable size while the user is typing.
    if (SizeUpDnEdt->IsValid() && !SizeUpDnEdt->Empty()) points_ = SizeUpDnEdt->Value();
    PreviewPntBx->Invalidate();
}

bool TBulPicSizeFrm::ValidateInputs() {
    // With the variable size chosen, whatever stands in the disabled edit must not hold up OK.
    if (!FixedSizeRadBtn->Checked()) return true;
    if (SizeUpDnEdt->Empty() || !SizeUpDnEdt->IsValid()) return SizeUpDnEdt->CheckValue();
    return true;
}

void TBulPicSizeFrm::PaintPreview() {
    if (!list_) return;
    HDC dc = PreviewPntBx->Canvas().Handle();
    const RECT frame{0, 0, PreviewPntBx->Width(), PreviewPntBx->Height()};
    const RECT inside{1, 1, frame.right - 1, frame.bottom - 1};
    // This refers to the caller's own list, not to a copy. Nothing between the two assignments may
    // return or throw, or the size on trial would stay in the list even after Cancel.
    int32_t& size = list_->Levels[level_].CharFormat[cpSize];
    const int32_t kept = size;
    size = ChosenSize();
    DrawListPreview(list_, false, level_, *doc_, 0xFFFFFF, nullptr, flags_, 1, inside, dc);
    size = kept;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
    // Drawn last, on the one-pixel margin that the inside rectangle leaves free.
    FrameRect(dc, &frame, brush);
    DeleteObject(brush);
}

bool ShowBulletPictureSizeDialog(TAutoList& list, int32_t level, const TDoc& doc, uint32_t previewFlags) {
    RegisterListFormClasses();
    std::unique_ptr<TBulPicSizeFrm> form(NewForm<TBulPicSizeFrm>(nullptr));
    form->Open(list, level, doc, previewFlags);
    if (form->ShowModal() != mrOK) return false;
    // The only lasting change to the list, made after OK.
    list.Levels[level].CharFormat[cpSize] = form->ChosenSize();
    return true;
}
