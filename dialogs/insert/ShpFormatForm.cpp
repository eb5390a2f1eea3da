// The Picture dialog. Every control runs ControlChange, which edits each picture's copy (last to first) and then
// refreshes the merged view with change handling off, so refreshing never feeds back into the copies.
#include "dialogs/insert/ShpFormatForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/insert/PictureFormatRules.h"
#include "document/colors/ColorManager.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/Units.h"
#include "foundation/runtime/Memory.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/Panel.h"
#include "framework/themes/PreviewPictures.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsUnit.h"
#include "layout/flow/ShapeFrame.h"

namespace {

// Shows and edits the formatting of one or more pictures, writing to the property records the
// caller passed in and not to the shapes. Creation registers the classes, loads the form and calls
// Open, which fills the controls. From then on an event goes through ControlChange to ApplyTo for
// each picture, and UpdateControls merges the records again and refreshes the controls. The member
// changes_ gates this loop, and it must be off whenever code sets a control. The lists shapes_,
// props_ and aspects_ run parallel by index, and clickedStyle_ carries a style click into ApplyTo.
constexpr int32_t kMaxShapeDistance = 31680;  // twips: the distances and offsets
int gLastShapePage = 0;                       // the page left with OK, for the process

bool IsFloatingLayout(const TShapeProps& p) { return p.LayoutKind != lkInline; }

// An empty or reversed rectangle counts as undefined too, so a width or height taken after this
// test is positive.
bool UndefinedRect(const TRect& r) {
    return r.left == kUndefinedValue || r.top == kUndefinedValue || r.right == kUndefinedValue ||
           r.bottom == kUndefinedValue || r.right <= r.left || r.bottom <= r.top;
}

void SetComboRow(TComboBox* box, int row) { box->SetItemIndex(row); }

// Rows keep the order of the list, which ReferenceRow and CodeOfRow rely on to translate between
// row and code.
void FillReferences(TComboBox* box, const std::vector<TPositionReference>& list) {
    box->Items().Clear();
    for (const TPositionReference& r : list) box->Items().Add(r.caption);
}

// The horizontal boxes share one list, so absolute matters for the vertical ones only.
const std::vector<TPositionReference>& ListOf(bool vertical, bool absolute) {
    return vertical ? VerticalReferences(absolute) : HorizontalReferences();
}

// No selection (-1) gives 0, the code of "Margin".
int32_t CodeOfRow(const std::vector<TPositionReference>& list, int row) {
    return row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<size_t>(row)].code : 0;
}

}  // namespace

const TClassInfo& TShpFormatForm::StaticClass() {
    using F = TShpFormatForm;
    // The style list boxes and their labels are not published here because BuildStyleButtons
    // creates them in code.
    static const TClassInfo info(
        "TShpFormatForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::Pages>("Pages"), PublishField<&F::WrapStylePanel>("WrapStylePanel"),
         PublishField<&F::BothSidesBtn>("BothSidesBtn"), PublishField<&F::LSideBtn>("LSideBtn"),
         PublishField<&F::RSideBtn>("RSideBtn"), PublishField<&F::LargestSideBtn>("LargestSideBtn"),
         PublishField<&F::TDistEdt>("TDistEdt"), PublishField<&F::BDistEdt>("BDistEdt"),
         PublishField<&F::LDistEdt>("LDistEdt"), PublishField<&F::RDistEdt>("RDistEdt"),
         PublishField<&F::HorAlignBtn>("HorAlignBtn"), PublishField<&F::HorAlignBox>("HorAlignBox"),
         PublishField<&F::HorAlignRelBox>("HorAlignRelBox"), PublishField<&F::HorAbsBtn>("HorAbsBtn"),
         PublishField<&F::HorAbsEdit>("HorAbsEdit"), PublishField<&F::HorAbsRelBox>("HorAbsRelBox"),
         PublishField<&F::VerAlignBtn>("VerAlignBtn"), PublishField<&F::VerAlignBox>("VerAlignBox"),
         PublishField<&F::VerAlignRelBox>("VerAlignRelBox"), PublishField<&F::VerAbsBtn>("VerAbsBtn"),
         PublishField<&F::VerAbsEdit>("VerAbsEdit"), PublishField<&F::VerAbsRelBox>("VerAbsRelBox"),
         PublishField<&F::WidthEdit>("WidthEdit"), PublishField<&F::HeightEdit>("HeightEdit"),
         PublishField<&F::ScaleXEdit>("ScaleXEdit"), PublishField<&F::ScaleYEdit>("ScaleYEdit"),
         PublishField<&F::LockAspectBox>("LockAspectBox"), PublishField<&F::ZoomPageBox>("ZoomPageBox"),
         PublishField<&F::InfoLbl2>("InfoLbl2")});
    return info;
}

TShpFormatForm::TShpFormatForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TShpFormatForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    for (TComboBox* box : {HorAlignBox}) {
        box->Items().Clear();
        // The order is fixed by the stored value: position property = row + 1, so Left is 1,
        // Centered 2 and Right 3. The vertical box below follows the same rule.
        for (const char* s : {"Left", "Centered", "Right"}) box->Items().Add(s);
    }
    VerAlignBox->Items().Clear();
    for (const char* s : {"Top", "Centered", "Bottom"}) VerAlignBox->Items().Add(s);
    FillReferences(HorAlignRelBox, HorizontalReferences());
    FillReferences(HorAbsRelBox, HorizontalReferences());
    // The aligned box gets the list without "Paragraph", the absolute box the one with it.
    // UpdateControls and ApplyTo must ask for the same variants.
    FillReferences(VerAlignRelBox, VerticalReferences(false));
    FillReferences(VerAbsRelBox, VerticalReferences(true));

    // One handler serves all the controls; the sender tells ApplyTo which value to write.
    auto change = [this](TObject* sender) { ControlChange(sender); };
    for (TRadioButton* b :
         {BothSidesBtn, LSideBtn, RSideBtn, LargestSideBtn, HorAlignBtn, HorAbsBtn, VerAlignBtn, VerAbsBtn})
        b->OnClick = change;
    // A double click selects and confirms in one go, but the dialog stays open while a field is
    // invalid.
    for (TRadioButton* b : {BothSidesBtn, LSideBtn, RSideBtn, LargestSideBtn})
        b->OnDblClick = [this](TObject*) {
            if (ValidateInputs()) SetModalResult(mrOK);
        };
    for (TComboBox* c : {HorAlignBox, HorAlignRelBox, HorAbsRelBox, VerAlignBox, VerAlignRelBox, VerAbsRelBox})
        c->OnChange = change;
    for (TUpDownEdit* e : {TDistEdt, BDistEdt, LDistEdt, RDistEdt, HorAbsEdit, VerAbsEdit, WidthEdit, HeightEdit,
                           ScaleXEdit, ScaleYEdit})
        e->OnValChange = change;
    LockAspectBox->OnClick = change;
    ZoomPageBox->OnClick = change;
    SetActiveControl(Pages);
}

void TShpFormatForm::BuildStyleButtons() {
    // A missing first picture means that the previews have not been built yet.
    if (!WrapPicture(0)) BuildPreviewPictures();
    const int columns = kWrapStyleCount;
    const int columnWidth = WrapStylePanel->Width() / columns;
    const int side = WrapPictureSize() * 3 / 2;
    // The gap above the buttons is a sixth of the spare column width: a column of 84 with a side
    // of 60 leaves 24, so 4. It is held at 0 when the column is narrower than the button.
    const int top = std::max(0, (columnWidth - side) / 6);
    for (int i = 0; i < columns; ++i) {
        // A style button is really an owner-drawn list box with a single row as high as the box,
        // which gives it focus, click and double click handling.
        auto* box = new TListBox(this);
        box->SetStyle(lbOwnerDrawFixed);
        box->SetItemHeight(side);
        box->SetIntegralHeight(false);
        box->NoFocusRect = true;
        box->SetParent(WrapStylePanel);
        box->SetBounds(i * columnWidth + (columnWidth - side) / 2, top, side, side);
        // The empty row has to exist, since OnDrawItem is called for rows.
        box->Items().Add("");
        // The tag holds the style number that the drawing and click handlers read back.
        box->SetTag(i);
        box->OnDrawItem = [this, box](TObject*, int32_t, const TRect& rect, TOwnerDrawState) {
            TCanvas& canvas = box->Canvas();
            const uint32_t panel = GetSysColor(COLOR_BTNFACE);
            canvas.Brush().SetColor(static_cast<TColorValue>(panel));
            canvas.FillRect(rect);
            TBitmap* picture = WrapPicture(WrapStylePicture(box->Tag()));
            if (!picture) return;
            // Frame thickness in pixels, growing with the screen resolution: 2 at 96 dpi, 3 at 192
            // dpi.
            const int frame = MulDiv(1, ScreenPixelsPerInchY(), 96) + 1;
            const int x = rect.left + (rect.right - rect.left - picture->GetWidth()) / 2;
            const int y = rect.top + (rect.bottom - rect.top - picture->GetHeight()) / 2;
            // An unselected button gets its frame in the panel colour, so the same steps draw both
            // states.
            const uint32_t frameColor =
                box->Tag() == selectedStyle_ ? ColorManager().AdjustToBackground(0x0000FF) : panel;
            canvas.Brush().SetColor(static_cast<TColorValue>(frameColor));
            // The frame is a filled rectangle that the picture then covers except for its rim, so
            // it has to be painted first.
            canvas.FillRect(TRect{x - frame, y - frame, x + picture->GetWidth() + frame, y + picture->GetHeight() + frame});
            canvas.Draw(x, y, picture);
        };
        // The list's own selection is dropped again, so that the next click on it is a change too.
        box->OnClick = [this, box](TObject*) {
            ClickStyle(box->Tag());
            box->SetItemIndex(-1);
        };
        // Reaching the box by keyboard picks the style as well, without a click.
        box->OnEnter = [this, box](TObject*) { ClickStyle(box->Tag()); };
        box->OnDblClick = [this](TObject*) {
            if (ValidateInputs()) SetModalResult(mrOK);
        };
        StyleBtns[i] = box;
        auto* label = new TLabel(this);
        label->SetParent(WrapStylePanel);
        label->SetAutoSize(false);
        label->SetAlignment(taCenter);
        label->SetCaption(WrapStyleCaption(i));
        label->SetBounds(i * columnWidth, top + side + 2, columnWidth, WrapStylePanel->Height() - top - side - 2);
        // The mnemonic letter in the caption moves the focus to the box, whose OnEnter then picks
        // the style.
        label->SetFocusControl(box);
        label->OnClick = [this, i](TObject*) { ClickStyle(i); };
        StyleLbls[i] = label;
    }
}

void TShpFormatForm::ClickStyle(int style) {
    // Ignores clicks and focus changes that arrive while the controls are being filled.
    if (!changes_ || style < 0 || style >= kWrapStyleCount) return;
    clickedStyle_ = style;
    ControlChange(StyleBtns[style]);
    // Must be reset, or ApplyTo would take the next change of any other control for a style click.
    clickedStyle_ = -1;
}

// To be called once per form, since BuildStyleButtons adds a new set of controls at each call.
void TShpFormatForm::Open(const std::vector<TShape*>& shapes, const std::vector<TShapeProps*>& props) {
    shapes_ = shapes;
    props_ = props;
    // Stays off until the last line, because setting limits and values below can fire the change
    // handlers.
    changes_ = false;
    if (props_.size() > 1) SetCaption(Format("Pictures (%d)", {static_cast<int>(props_.size())}));
    BuildStyleButtons();
    const std::string unit = GetUnitSuffix();
    const int32_t maxDistance = TwipsToCurrentUnit(kMaxShapeDistance);
    for (TUpDownEdit* e : {TDistEdt, BDistEdt, LDistEdt, RDistEdt}) {
        e->SetTailString(unit);
        e->SetMin(0);
        e->SetMax(maxDistance);
    }
    for (TUpDownEdit* e : {HorAbsEdit, VerAbsEdit}) {
        e->SetTailString(unit);
        // Offsets may be negative, for a picture that starts left of or above its reference; the
        // wrap distances above may not.
        e->SetMin(-maxDistance);
        e->SetMax(maxDistance);
    }
    // Has to run before the first edit, since ApplyTo passes these ratios to the size setters.
    UpdateAspectRatios();
    for (TUpDownEdit* e : {WidthEdit, HeightEdit}) e->SetTailString(unit);
    for (TUpDownEdit* e : {ScaleXEdit, ScaleYEdit}) {
        e->SetMin(kMinPictureScale);
        e->SetMax(kMaxPictureScale);
        e->SetTailString("%");
        // Only a starting value; UpdateControls below puts in the merged scale or empties the
        // field.
        e->SetValue(100);
    }
    FillInfo();
    UpdateControls();
    // The remembered index comes from an earlier dialog, so it is checked against this form's
    // pages.
    if (gLastShapePage >= 0 && gLastShapePage < Pages->PageCount()) Pages->SetActivePage(Pages->Page(gLastShapePage));
    changes_ = true;
}

// The ratios are a snapshot, not recomputed after each edit. Otherwise the rounding of one edit to
// whole percents or twips would go into the ratio of the next and the proportions would drift.
void TShpFormatForm::UpdateAspectRatios() {
    aspects_.clear();
    for (const TShapeProps* p : props_) aspects_.push_back(PictureAspectRatio(*p));
}

void TShpFormatForm::FillInfo() {
    std::vector<TPictureFileFacts> facts;
    for (TShape* shape : shapes_) {
        // A shape without a picture still adds an entry with default facts, so it counts in the
        // file total wording and suppresses the pixel line.
        TPictureFileFacts f;
        if (shape && shape->Picture) {
            TDocGraphic& picture = *shape->Picture;
            f.kind = picture.GetKind();
            WIN32_FILE_ATTRIBUTE_DATA data{};
            // Reads the size from the directory data without opening the file. If that fails the
            // size stays 0. The two halves form one 64-bit number, so a high part of 1 with a low
            // part of 0 is 4294967296 bytes.
            if (picture.HasFile() &&
                GetFileAttributesExA(picture.GetFileName().c_str(), GetFileExInfoStandard, &data))
                f.bytes = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            if (f.kind == pkPng || f.kind == pkJpeg) {
                // Must stay in scope until GetPixelExtent has run. If loading fails the extent
                // stays 0, which PictureInfoText takes as unknown.
                TPictureUse use(picture);  // dropped again when decoded pictures exceed their budget
                if (use.Loaded()) picture.GetPixelExtent(f.pixelWidth, f.pixelHeight);
            }
        }
        facts.push_back(f);
    }
    InfoLbl2->SetCaption(PictureInfoText(facts));
}

// Rebuilds the merged view from scratch and fills the controls from it. The control in changed is
// not written back, so a value is not replaced while the user is still typing it.
void TShpFormatForm::UpdateControls(TObject* changed) {
    // The old state is saved, not assumed: Open calls with handling off and needs it to stay off,
    // ControlChange calls with it on.
    const bool was = changes_;
    changes_ = false;
    TMergedPictureProps m;
    MergePictureProps(props_, m);
    const TShapeProps& p = m.props;

    int64_t maxWidth = 0, maxHeight = 0;
    for (const TShapeProps* q : props_) {
        maxWidth = std::max<int64_t>(maxWidth, q->NaturalWidth);
        maxHeight = std::max<int64_t>(maxHeight, q->NaturalHeight);
    }
    // The limit is ten times the largest natural width, matching the 1000 % limit of the scale
    // fields: 3000 twips allow 30000. The cap is applied in 64 bits, before the value is narrowed.
    WidthEdit->SetMax(TwipsToCurrentUnit(static_cast<int32_t>(std::min<int64_t>(maxWidth * 10, 0x7FFFFFF))));
    HeightEdit->SetMax(TwipsToCurrentUnit(static_cast<int32_t>(std::min<int64_t>(maxHeight * 10, 0x7FFFFFF))));
    WidthEdit->SetMin(0);
    HeightEdit->SetMin(0);

    const bool mixedKind = (m.mixed & mpvKind) != 0;
    // -1 matches no button's tag, so no style is framed for a mixed selection.
    const int style = mixedKind ? -1 : WrapStyleOf(p);
    if (style != selectedStyle_) {
        selectedStyle_ = style;
        // All buttons are repainted, because the old frame has to vanish as well as the new one
        // appear.
        for (TListBox* b : StyleBtns)
            if (b) b->Invalidate();
    }
    const int32_t kind = p.LayoutKind;
    // A mixed selection enables the controls, as some of its pictures may use them.
    const bool sides = mixedKind || kind == lkSquare || kind == lkTight || kind == lkThrough;
    const bool topBottom = mixedKind || kind == lkTopAndBottom || kind == lkSquare;
    for (TRadioButton* b : {BothSidesBtn, LSideBtn, RSideBtn, LargestSideBtn}) b->SetEnabled(sides);
    if (changed != BothSidesBtn && changed != LSideBtn && changed != RSideBtn && changed != LargestSideBtn) {
        const bool mixedSide = (m.mixed & mpvSide) != 0;
        // "Both sides" stands for any WrapSide value other than the three tested here. With mixed
        // sides no button is checked.
        BothSidesBtn->SetChecked(!mixedSide && p.WrapSide != wsLeftOnly && p.WrapSide != wsRightOnly &&
                                 p.WrapSide != wsLargestSide);
        LSideBtn->SetChecked(!mixedSide && p.WrapSide == wsLeftOnly);
        RSideBtn->SetChecked(!mixedSide && p.WrapSide == wsRightOnly);
        LargestSideBtn->SetChecked(!mixedSide && p.WrapSide == wsLargestSide);
    }
    const struct {
        TUpDownEdit* edit;
        int32_t id;
        bool enabled;
    } distances[] = {{TDistEdt, spWrapDistTop, topBottom},
                     {BDistEdt, spWrapDistBottom, topBottom},
                     {LDistEdt, spWrapDistLeft, sides},
                     {RDistEdt, spWrapDistRight, sides}};
    for (const auto& d : distances) {
        d.edit->SetEnabled(d.enabled);
        if (d.edit == changed) continue;
        if (m.IdMixed(d.id)) {
            d.edit->SetEmpty(true);
        } else {
            d.edit->SetEmpty(false);
            // Distances are stored in EMU, 635 to a twip, so 114300 is shown as 180 twips. The
            // undefined marker is tested before the division, which would turn it into a
            // meaningless distance.
            const int32_t emu = p.GetProp(d.id);
            d.edit->SetValue(TwipsToCurrentUnit(emu == kUndefinedValue ? 0 : emu / kEmuPerTwip));
        }
    }

    const bool positioned = mixedKind || IsFloatingLayout(p);
    // One row per direction, so that the loop below treats horizontal and vertical placement
    // alike.
    const struct {
        TRadioButton* alignBtn;
        TComboBox* alignBox;
        TComboBox* alignRel;
        TRadioButton* absBtn;
        TUpDownEdit* absEdit;
        TComboBox* absRel;
        int32_t posId, relId;
        bool mixedOffset;
        int32_t offset;
        bool vertical;
    } axes[] = {
        {HorAlignBtn, HorAlignBox, HorAlignRelBox, HorAbsBtn, HorAbsEdit, HorAbsRelBox, spPosH, spPosRelH,
         (m.mixed & mpvLeft) != 0, p.FloatRect.left, false},
        {VerAlignBtn, VerAlignBox, VerAlignRelBox, VerAbsBtn, VerAbsEdit, VerAbsRelBox, spPosV, spPosRelV,
         (m.mixed & mpvTop) != 0, p.FloatRect.top, true},
    };
    for (const auto& a : axes) {
        const bool mixedPos = m.IdMixed(a.posId);
        const int32_t pos = p.GetProp(a.posId);
        // Positions 1 to 3 are alignments; 0 or undefined is an absolute offset. For other values
        // and for mixed positions neither button is checked, yet both stay enabled so that the
        // user can choose.
        const bool aligned = positioned && !mixedPos && pos >= 1 && pos <= 3;
        const bool absolute = positioned && !mixedPos && (pos == 0 || pos == kUndefinedValue);
        a.alignBtn->SetEnabled(positioned);
        a.absBtn->SetEnabled(positioned);
        if (changed != a.alignBtn && changed != a.absBtn) {
            a.alignBtn->SetChecked(aligned);
            a.absBtn->SetChecked(absolute);
        }
        a.alignBox->SetEnabled(aligned);
        a.alignRel->SetEnabled(aligned);
        a.absEdit->SetEnabled(absolute);
        a.absRel->SetEnabled(absolute);
        const int32_t rel = p.GetProp(a.relId);
        const bool mixedRel = m.IdMixed(a.relId);
        // The inverse of the row + 1 that ApplyTo stores; -1 clears the selection.
        if (changed != a.alignBox) SetComboRow(a.alignBox, aligned ? pos - 1 : -1);
        // A reference code missing from the list also ends as -1, which shows an empty box instead
        // of a wrong caption.
        if (changed != a.alignRel)
            SetComboRow(a.alignRel, aligned && !mixedRel ? ReferenceRow(ListOf(a.vertical, false), rel) : -1);
        if (changed != a.absRel)
            SetComboRow(a.absRel, absolute && !mixedRel ? ReferenceRow(ListOf(a.vertical, true), rel) : -1);
        if (changed != a.absEdit) {
            if (absolute && !a.mixedOffset) {
                a.absEdit->SetEmpty(false);
                // A stored offset may lie outside the limits meant for typing and is still shown
                // unchanged.
                a.absEdit->SetRangeCheck(false);
                a.absEdit->SetValue(TwipsToCurrentUnit(a.offset == kUndefinedValue ? 0 : a.offset));
                a.absEdit->SetRangeCheck(true);
            } else {
                a.absEdit->SetEmpty(true);
            }
        }
    }

    // The twips column marks the values that need converting to the user's unit; scales are shown
    // as they are.
    const struct {
        TUpDownEdit* edit;
        uint32_t bit;
        int32_t value;
        bool twips;
    } sizes[] = {{WidthEdit, mpvWidth, m.width, true},
                 {HeightEdit, mpvHeight, m.height, true},
                 {ScaleXEdit, mpvScaleX, m.scaleX, false},
                 {ScaleYEdit, mpvScaleY, m.scaleY, false}};
    for (const auto& s : sizes) {
        if (s.edit == changed) continue;
        if (m.mixed & s.bit) {
            s.edit->SetEmpty(true);
            continue;
        }
        s.edit->SetEmpty(false);
        s.edit->SetRangeCheck(false);  // shown as it is; only typing is checked
        s.edit->SetValue(s.twips ? TwipsToCurrentUnit(s.value) : s.value);
        s.edit->SetRangeCheck(true);
    }
    if (changed != LockAspectBox) {
        // The grayed state stands for pictures that differ, and ApplyTo leaves the locks alone
        // while the box is in it.
        if (m.IdMixed(spLockAspectRatio))
            LockAspectBox->SetState(cbGrayed);
        else
            LockAspectBox->SetChecked(p.GetProp(spLockAspectRatio) != 0 && p.GetProp(spLockAspectRatio) !=
                                                                                  kUndefinedValue);
    }
    ZoomPageBox->SetEnabled(m.inlineCount > 0);
    // Shown checked when the base picture fits the page or when the pictures disagree; the box has
    // no mixed state here.
    if (changed != ZoomPageBox) ZoomPageBox->SetChecked(m.inlineCount > 0 && (p.FitToPage != 0 || (m.mixed & mpvZoom)));
    // Puts back the state found on entry.
    changes_ = was;
}

// An empty field may stand for differing values, so it must never be written to the pictures.
bool TShpFormatForm::IsValidEdit(TUpDownEdit* edit) const { return !edit->Empty() && edit->IsValid(); }

void TShpFormatForm::ControlChange(TObject* sender) {
    if (!changes_) return;
    changes_ = false;  // nothing the copies' edits set fires again
    // The test comes before the decrement, so the unsigned index ends properly at 0 and an empty
    // list is skipped.
    for (size_t i = props_.size(); i-- > 0;)
        ApplyTo(*shapes_[i], *props_[i], sender, i < aspects_.size() ? aspects_[i] : 1.0);
    // Switching the lock takes the ratios from the present sizes, so a lock turned on after free
    // resizing keeps the new proportions.
    if (sender == LockAspectBox) UpdateAspectRatios();
    changes_ = true;
    UpdateControls(sender);
}

// Writes one control's value into one picture's record. A style click is handled first and
// returns; otherwise the sender selects the matching edit, and the remaining conditions do
// nothing.
void TShpFormatForm::ApplyTo(TShape& shape, TShapeProps& p, TObject* sender, double aspect) {
    if (clickedStyle_ >= 0) {
        const int style = clickedStyle_;
        // Tight and Through wrap along an outline. It is traced from the picture only when the
        // record has none, so an existing polygon is kept.
        if ((style == wstTight || style == wstThrough) && !p.HasWrapPolygon() && shape.Picture) {
            TMemory polygon;
            shape.Picture->TraceWrapPolygon(polygon);
            p.ExtraData.Assign(polygon);
        }
        // Read before SetWrapStyle overwrites it; the code below needs the old kind to see whether
        // the picture moves between inline and floating.
        const int32_t old = p.LayoutKind;
        SetWrapStyle(p, style);
        const int32_t kind = p.LayoutKind;
        const bool toFloating = kind != lkInline;
        const bool shapeFloating = shape.Props && shape.Props->LayoutKind != lkInline;
        // Changes among the floating styles skip this block and keep rectangle and position as
        // they are.
        if ((old != lkInline) != toFloating) {
            if (toFloating == shapeFloating && shape.Props) {
                // Back to the picture's own layout: its own geometry, not a second conversion of the copy.
                p.FloatRect = shape.Props->FloatRect;
                p.NaturalWidth = shape.Props->NaturalWidth;
                p.NaturalHeight = shape.Props->NaturalHeight;
                p.ScaleX = shape.Props->ScaleX;
                p.ScaleY = shape.Props->ScaleY;
                // A property the shape lacks is removed from the copy too, or a value left by the
                // earlier conversion would remain.
                for (int32_t id : {spPosH, spPosRelH, spPosV, spPosRelV}) {
                    if (shape.Props->HasProp(id))
                        p.SetProp(id, shape.Props->GetProp(id));
                    else
                        p.RemoveProp(id);
                }
            } else {
                // The conversion has to start from the layout the copy had, so the old kind is put
                // back for the call. The chosen kind is stored again after the block, whatever the
                // conversion leaves there.
                p.LayoutKind = old;
                p.ConvertLayout(shape, toFloating);
            }
        }
        p.LayoutKind = kind;
        return;
    }
    const bool floating = IsFloatingLayout(p);
    // Inline pictures have no wrapping or position, so in a mixed selection the edits in this
    // block reach the floating ones only.
    if (floating) {
        // The Checked test lets through only the button being turned on, not a click event from
        // one being turned off.
        if (sender == BothSidesBtn && BothSidesBtn->Checked()) p.WrapSide = wsBothSides;
        if (sender == LSideBtn && LSideBtn->Checked()) p.WrapSide = wsLeftOnly;
        if (sender == RSideBtn && RSideBtn->Checked()) p.WrapSide = wsRightOnly;
        if (sender == LargestSideBtn && LargestSideBtn->Checked()) p.WrapSide = wsLargestSide;
        const struct {
            TUpDownEdit* edit;
            int32_t id;
        } distances[] = {{TDistEdt, spWrapDistTop},
                         {BDistEdt, spWrapDistBottom},
                         {LDistEdt, spWrapDistLeft},
                         {RDistEdt, spWrapDistRight}};
        // The field's value is in twips and is stored in EMU, the reverse of the division in
        // UpdateControls.
        for (const auto& d : distances)
            if (sender == d.edit && IsValidEdit(d.edit)) p.SetProp(d.id, d.edit->GetUnitValue() * kEmuPerTwip);

        const int32_t posH = p.GetProp(spPosH), posV = p.GetProp(spPosV);
        // A picture that is already aligned keeps its alignment; any other starts as Left relative
        // to Margin.
        if (sender == HorAlignBtn && HorAlignBtn->Checked() && !(posH >= 1 && posH <= 3)) {
            p.SetProp(spPosH, 1);
            p.SetProp(spPosRelH, 0);
        }
        if (sender == HorAlignBox && HorAlignBox->GetItemIndex() >= 0) p.SetProp(spPosH, HorAlignBox->GetItemIndex() + 1);
        if (sender == HorAlignRelBox && HorAlignRelBox->GetItemIndex() >= 0)
            p.SetProp(spPosRelH, CodeOfRow(HorizontalReferences(), HorAlignRelBox->GetItemIndex()));
        // Reference 2 is "Column" in the horizontal list. A picture already at position 0 keeps
        // its reference.
        if (sender == HorAbsBtn && HorAbsBtn->Checked() && posH != 0) MakeAbsolute(shape, p, true, 2);
        if (sender == HorAbsEdit && IsValidEdit(HorAbsEdit)) {
            const int32_t left = HorAbsEdit->GetUnitValue();
            // Typing an offset moves the picture without resizing it: 100 to 1100 with 400 typed
            // becomes 400 to 1400. An undefined rectangle gives a width of 0.
            const int32_t width = UndefinedRect(p.FloatRect) ? 0 : p.FloatRect.right - p.FloatRect.left;
            p.FloatRect.left = left;
            p.FloatRect.right = left + width;
        }
        // Choosing another reference goes through MakeAbsolute, so the offset is recomputed and
        // the picture stays where it is on the page.
        if (sender == HorAbsRelBox && HorAbsRelBox->GetItemIndex() >= 0)
            MakeAbsolute(shape, p, true, CodeOfRow(HorizontalReferences(), HorAbsRelBox->GetItemIndex()));

        // As for the horizontal direction, starting with Top relative to Margin.
        if (sender == VerAlignBtn && VerAlignBtn->Checked() && !(posV >= 1 && posV <= 3)) {
            p.SetProp(spPosV, 1);
            p.SetProp(spPosRelV, 0);
        }
        if (sender == VerAlignBox && VerAlignBox->GetItemIndex() >= 0) p.SetProp(spPosV, VerAlignBox->GetItemIndex() + 1);
        // Uses the list without "Paragraph", the one that filled this box; with the other list,
        // row 2 would store 2 instead of 4.
        if (sender == VerAlignRelBox && VerAlignRelBox->GetItemIndex() >= 0)
            p.SetProp(spPosRelV, CodeOfRow(VerticalReferences(false), VerAlignRelBox->GetItemIndex()));
        // The same reference code 2 means "Paragraph" in the vertical list.
        if (sender == VerAbsBtn && VerAbsBtn->Checked() && posV != 0) MakeAbsolute(shape, p, false, 2);
        if (sender == VerAbsEdit && IsValidEdit(VerAbsEdit)) {
            const int32_t top = VerAbsEdit->GetUnitValue();
            const int32_t height = UndefinedRect(p.FloatRect) ? 0 : p.FloatRect.bottom - p.FloatRect.top;
            p.FloatRect.top = top;
            p.FloatRect.bottom = top + height;
        }
        if (sender == VerAbsRelBox && VerAbsRelBox->GetItemIndex() >= 0)
            MakeAbsolute(shape, p, false, CodeOfRow(VerticalReferences(true), VerAbsRelBox->GetItemIndex()));
    }
    // Size edits apply to inline and floating pictures alike; the setters tell them apart.
    if (sender == WidthEdit && IsValidEdit(WidthEdit)) SetPictureWidth(p, WidthEdit->GetUnitValue(), aspect);
    if (sender == HeightEdit && IsValidEdit(HeightEdit)) SetPictureHeight(p, HeightEdit->GetUnitValue(), aspect);
    if (sender == ScaleXEdit && IsValidEdit(ScaleXEdit)) SetPictureScaleX(p, ScaleXEdit->Value(), aspect);
    if (sender == ScaleYEdit && IsValidEdit(ScaleYEdit)) SetPictureScaleY(p, ScaleYEdit->Value(), aspect);
    if (sender == LockAspectBox && LockAspectBox->State() != cbGrayed)
        p.SetProp(spLockAspectRatio, LockAspectBox->Checked() ? 1 : 0);
    if (sender == ZoomPageBox && !floating) p.FitToPage = ZoomPageBox->Checked() ? 1 : 0;
}

// The picture's place on its page is computed from the copy as it stands, the references change, and the page
// rectangle is turned back into offsets against them; without a laid-out page only the references change.
void TShpFormatForm::MakeAbsolute(TShape& shape, TShapeProps& p, bool horizontal, int32_t reference) {
    TRect rect = p.FloatRect;
    if (UndefinedRect(rect)) {
        // No usable rectangle yet, so one is made from the scaled natural size.
        const int32_t w = static_cast<int32_t>(int64_t{p.NaturalWidth} * p.ScaleX / 100);
        const int32_t h = static_cast<int32_t>(int64_t{p.NaturalHeight} * p.ScaleY / 100);
        const int32_t left = rect.left == kUndefinedValue ? 0 : rect.left;
        const int32_t top = rect.top == kUndefinedValue ? 0 : rect.top;
        // At least one twip each way, so that the result no longer counts as undefined.
        rect = TRect{left, top, left + std::max(w, 1), top + std::max(h, 1)};
    }
    TPlacementFrame frame;
    // The anchor is tested first, so no frame is asked for when the shape has no anchor paragraph.
    const bool placed = shape.AnchorPar && PlacedShapeFrame(shape, frame);
    TRect pageRect{};
    // Must run before the properties below change, because it resolves the rectangle against the
    // old position and reference.
    if (placed) shape.CalcPlacement(rect, frame, p, kUndefinedValue, pageRect);
    p.SetProp(horizontal ? spPosH : spPosV, 0);
    p.SetProp(horizontal ? spPosRelH : spPosRelV, reference);
    TRect relative = rect;
    // Must run after the change, so that the offsets are measured from the new reference. For
    // example, 500 from a margin at 1440 becomes 1940 from the page edge.
    if (placed) shape.RectToRelative(pageRect, frame, p, kUndefinedValue, relative);
    // Only the requested direction is taken over. The other one keeps its offsets unless they are
    // undefined, in which case the rectangle built above supplies them.
    if (horizontal) {
        p.FloatRect.left = relative.left;
        p.FloatRect.right = relative.right;
        if (p.FloatRect.top == kUndefinedValue || p.FloatRect.bottom == kUndefinedValue) {
            p.FloatRect.top = rect.top;
            p.FloatRect.bottom = rect.bottom;
        }
    } else {
        p.FloatRect.top = relative.top;
        p.FloatRect.bottom = relative.bottom;
        if (p.FloatRect.left == kUndefinedValue || p.FloatRect.right == kUndefinedValue) {
            p.FloatRect.left = rect.left;
            p.FloatRect.right = rect.right;
        }
    }
}

// Checks the fields in order and stops at the first invalid one, returning what its CheckValue
// says. Disabled and empty fields are passed over, since an empty one changes nothing.
bool TShpFormatForm::ValidateInputs() {
    for (TUpDownEdit* e : {TDistEdt, BDistEdt, LDistEdt, RDistEdt, HorAbsEdit, VerAbsEdit, WidthEdit, HeightEdit,
                           ScaleXEdit, ScaleYEdit})
        if (e->Enabled() && !e->Empty() && !e->IsValid()) return e->CheckValue();
    return true;
}

TShpFormatForm* NewShpFormatForm(const std::vector<TShape*>& shapes, const std::vector<TShapeProps*>& props) {
    // Registration comes before NewForm, so that the classes are known when the form and its
    // controls are created.
    RegisterFormatFormClasses();
    RegisterClassList({&TShpFormatForm::StaticClass(), &TPageControl::StaticClass(), &TTabSheet::StaticClass(),
                       &TPanel::StaticClass(), &TGroupBox::StaticClass(), &TLabel::StaticClass(),
                       &TRadioButton::StaticClass(), &TComboBox::StaticClass(), &TUpDownEdit::StaticClass(),
                       &TCheckBox::StaticClass(), &TListBox::StaticClass()});
    // The form gets no owner, so whoever receives the pointer has to delete it.
    TShpFormatForm* form = NewForm<TShpFormatForm>(nullptr);
    form->Open(shapes, props);
    return form;
}

bool ShowPictureFormatDialog(const std::vector<TShape*>& shapes, const std::vector<TShapeProps*>& props) {
    // The lists are read in step by index, so they must have equal length.
    if (shapes.empty() || shapes.size() != props.size()) return false;
    std::unique_ptr<TShpFormatForm> form(NewShpFormatForm(shapes, props));
    // The records were edited while the dialog was open, so after false the caller must discard
    // them, not apply them.
    if (form->ShowModal() != mrOK) return false;
    // Reached after OK only, so cancelling leaves the remembered page as it was.
    if (form->Pages->ActivePage()) gLastShapePage = form->Pages->ActivePage()->GetPageIndex();
    return true;
}
