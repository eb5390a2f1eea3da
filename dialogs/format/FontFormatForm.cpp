// The font dialog. The working record lives in TFontFormatState, which holds every change rule; the form
// only reads its controls into the state and fills them back from it, with the ready flag down while it
// fills so that its own writes are not read back as the user's.
#include "dialogs/format/FontFormatForm.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/DefaultTemplate.h"
#include "dialogs/format/FontPreview.h"
#include "dialogs/format/FormatFormClasses.h"
#include "document/Doc.h"
#include "document/colors/ColorScheme.h"
#include "editing/EditOperationArgs.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "document/services/DocWatcher.h"
#include "editing/format/FormatBrush.h"
#include "foundation/BasicColors.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/PaintBox.h"
#include "framework/themes/Themes.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/GraphicsTypes.h"

namespace {

// The check boxes with the property each edits and the value it stands for.
struct TEffectBox {
    // A pointer to member, used as this->*e.box, so one constant table serves any instance of the
    // form.
    TCheckBox* TFontFormatForm::*box;
    int prop;
    int32_t value;
};
// SupChkBx and SubChkBx share cpVertPos with the values 1 and 2, so a defined value matches at
// most one of them. The other rows have a property of their own.
const TEffectBox kEffectBoxes[] = {
    {&TFontFormatForm::BChkBx, cpBold, 1},
    {&TFontFormatForm::IChkBx, cpItalic, 1},
    {&TFontFormatForm::StrikeChkBx, cpStrike, 1},
    {&TFontFormatForm::DblStrikeChkBx, cpDoubleStrike, 1},
    {&TFontFormatForm::SupChkBx, cpVertPos, 1},
    {&TFontFormatForm::SubChkBx, cpVertPos, 2},
    {&TFontFormatForm::SmallCapsChkBx, cpSmallCaps, 1},
    {&TFontFormatForm::AllCapsChkBx, cpAllCaps, 1},
    {&TFontFormatForm::ShadChkBx, cpShadow, 1},
    {&TFontFormatForm::OutlChkBx, cpOutline, 1},
    {&TFontFormatForm::EmbossChkBx, cpEmboss, 1},
    {&TFontFormatForm::EngraveChkBx, cpEngrave, 1},
};

// The tab sheet last closed with OK, for the program run.
int gLastFontSheet = 0;

// A missing value empties the edit; showing 0 instead would look like a real setting.
void ShowValue(TValEdit& edit, std::optional<int32_t> value) {
    if (value) {
        edit.SetValue(*value);
    } else {
        edit.SetEmpty(true);
    }
}

// The value of an edit that holds a valid number, nullopt for an emptied one; false for other text.
bool ReadEdit(TValEdit& edit, std::optional<int32_t>& value) {
    if (edit.IsValid()) {
        value = edit.Value();
        return true;
    }
    // Text that is not valid is one of two things. An emptied edit returns true with no value, so
    // the caller clears the property; something like "abc" returns false, and the caller leaves
    // the state alone.
    value.reset();
    return edit.GetCaption().empty();
}

}  // namespace

const TClassInfo& TFontFormatForm::StaticClass() {
    using F = TFontFormatForm;
    static const TClassInfo info("TFontFormatForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::Pages>("Pages"),
                                  PublishField<&F::FontSheet>("FontSheet"),
                                  PublishField<&F::SpacingSheet>("SpacingSheet"),
                                  PublishField<&F::FontLbl>("FontLbl"),
                                  PublishField<&F::FontEdt>("FontEdt"),
                                  PublishField<&F::FontLstBx>("FontLstBx"),
                                  PublishField<&F::SizeLbl>("SizeLbl"),
                                  PublishField<&F::FontSizeEdt>("FontSizeEdt"),
                                  PublishField<&F::FontSizeLstBx>("FontSizeLstBx"),
                                  PublishField<&F::ColorLbl>("ColorLbl"),
                                  PublishField<&F::ColorCmbBx>("ColorCmbBx"),
                                  PublishField<&F::HiliteLbl>("HiliteLbl"),
                                  PublishField<&F::HiliteCmbBx>("HiliteCmbBx"),
                                  PublishField<&F::UStyleLbl>("UStyleLbl"),
                                  PublishField<&F::UStyleCmbBx>("UStyleCmbBx"),
                                  PublishField<&F::UColorLbl>("UColorLbl"),
                                  PublishField<&F::UColorCmbBx>("UColorCmbBx"),
                                  PublishField<&F::EffectsGrp>("EffectsGrp"),
                                  PublishField<&F::BChkBx>("BChkBx"),
                                  PublishField<&F::IChkBx>("IChkBx"),
                                  PublishField<&F::StrikeChkBx>("StrikeChkBx"),
                                  PublishField<&F::DblStrikeChkBx>("DblStrikeChkBx"),
                                  PublishField<&F::SupChkBx>("SupChkBx"),
                                  PublishField<&F::SubChkBx>("SubChkBx"),
                                  PublishField<&F::SmallCapsChkBx>("SmallCapsChkBx"),
                                  PublishField<&F::AllCapsChkBx>("AllCapsChkBx"),
                                  PublishField<&F::ShadChkBx>("ShadChkBx"),
                                  PublishField<&F::OutlChkBx>("OutlChkBx"),
                                  PublishField<&F::EmbossChkBx>("EmbossChkBx"),
                                  PublishField<&F::EngraveChkBx>("EngraveChkBx"),
                                  PublishField<&F::ScaleLbl>("ScaleLbl"),
                                  PublishField<&F::CharScaleUpDnEdt>("CharScaleUpDnEdt"),
                                  PublishField<&F::IntervalLbl>("IntervalLbl"),
                                  PublishField<&F::IntervalTypeCmbBx>("IntervalTypeCmbBx"),
                                  PublishField<&F::IntervalByLbl>("IntervalByLbl"),
                                  PublishField<&F::IntervalValUpDnEdt>("IntervalValUpDnEdt"),
                                  PublishField<&F::LocatLbl>("LocatLbl"),
                                  PublishField<&F::LocatTypeCmbBx>("LocatTypeCmbBx"),
                                  PublishField<&F::LocatByLbl>("LocatByLbl"),
                                  PublishField<&F::LocatValUpDnEdt>("LocatValUpDnEdt"),
                                  PublishField<&F::KernChkBx>("KernChkBx"),
                                  PublishField<&F::KernEdt>("KernEdt"),
                                  PublishField<&F::KernLbl>("KernLbl"),
                                  PublishField<&F::PreviewPanel>("PreviewPanel"),
                                  PublishField<&F::PreviewImg>("PreviewImg"),
                                  PublishField<&F::DefBtn>("DefBtn"),
                                  PublishField<&F::CopyBtn>("CopyBtn"),
                                  PublishField<&F::PasteBtn>("PasteBtn")});
    return info;
}

TFontFormatForm::TFontFormatForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Defined here, where TFontPreview and TBitmap are complete types, as the smart pointers need in
// order to destroy them.
TFontFormatForm::~TFontFormatForm() = default;

void TFontFormatForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // One handler serves the controls that edit the record; ControlChange tells them apart by the
    // sender.
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    FontEdt->OnChange = change;
    FontLstBx->OnClick = change;
    FontSizeLstBx->OnClick = change;
    for (TComboBox* combo : std::initializer_list<TComboBox*>{ColorCmbBx, HiliteCmbBx, UStyleCmbBx, UColorCmbBx,
                                                              IntervalTypeCmbBx, LocatTypeCmbBx})
        combo->OnChange = change;
    for (const TEffectBox& e : kEffectBoxes) (this->*e.box)->OnClick = change;
    KernChkBx->OnClick = change;
    for (TValEdit* edit : {static_cast<TValEdit*>(FontSizeEdt), static_cast<TValEdit*>(CharScaleUpDnEdt),
                           static_cast<TValEdit*>(IntervalValUpDnEdt), static_cast<TValEdit*>(LocatValUpDnEdt),
                           static_cast<TValEdit*>(KernEdt)})
        edit->OnValChange = change;
    // A double click on a name or a size is OK.
    const TNotifyEvent accept = [this](TObject*) {
        // The same validation guards this way out, so a font name that is turned down keeps the
        // dialog open.
        if (ValidateInputs()) SetModalResult(mrOK);
    };
    FontLstBx->OnDblClick = accept;
    FontSizeLstBx->OnDblClick = accept;
    CopyBtn->OnClick = [this](TObject*) {
        // Validation comes first because it applies the typed font name to the record. Without it
        // the brush would take the font chosen before the typing.
        if (!ValidateInputs()) return;
        SetBrushCharFormat(State.rec);
        Tell(&TDocWatcher::InterfaceStale, false);  // Paste Font Format becomes available
        // Fill takes the Paste button's state from the brush, so the button follows what was just
        // copied.
        Fill(nullptr);
    };
    PasteBtn->OnClick = [this](TObject*) {
        State.rec = FormatBrushState().CharFormat;
        // The name has to follow the new font index: Fill shows State.fontName, and ValidateInputs
        // applies that name to the record. A stale name would replace the pasted font. An
        // undefined font gives an empty name.
        State.fontName = State.rec[cpFont] == kUndefined ? std::wstring() : GetFontEntryNameW(State.rec[cpFont]);
        Fill(nullptr);
    };
    DefBtn->SetEnabled(CanChangeDefaultTemplate());
    DefBtn->OnClick = [this](TObject*) {
        if (!ValidateInputs()) return;
        // A copy, so that clearing the language does not touch the record being edited.
        TCharFormatRec rec = State.rec;
        rec[cpLanguage] = kUndefined;  // the template keeps its own language
        ChangeDefaultTemplate("Do you want the current font settings to become the default font settings?",
                              [rec](TDoc& templateDoc) {
                                  // The change covers the template's main text. The function holds
                                  // its own copy of the record, and range lives just for this
                                  // call.
                                  TDocRangeRec range;
                                  templateDoc.GetMainTextRange(range);
                                  RunOperation(templateDoc, TFontFormatArgs{.range = &range, .format = &rec});
                              });
    };
    PreviewImg->OnPaint = [this](TObject*) {
        // The bitmap is made by the first DrawPreview that finds the image with a size; until then
        // there is nothing to draw.
        if (PreviewBitmap) PreviewImg->Canvas().Draw(0, 0, PreviewBitmap.get());
    };
    // With themes active the preview panel is a child of the active sheet, so it has to move along
    // when the sheet changes.
    Pages->OnChange = [this](TObject*) { PlacePreviewPanel(); };

    TWideStringList names;
    FontManager().FillFontNamesW(names);
    FontLstBx->SetItemsW(names);
    fontNames_.clear();
    // Holds the list's rows in the same order, so that an item index of FontLstBx can be used here
    // directly.
    for (int i = 0; i < names.Count(); ++i) fontNames_.push_back(names[i]);
    for (int32_t halfPoints : Options().fontSizes) {
        char text[16];
        // The sizes are in half points, and %g drops a needless fraction: 21 becomes "10.5" and 24
        // becomes "12".
        std::snprintf(text, sizeof(text), "%g", halfPoints / 2.0);
        FontSizeLstBx->Items().Add(text);
    }
    UStyleCmbBx->Items().Clear();
    for (int i = 0; i < kUnderlineListCount; ++i) {
        // The rows follow kUnderlineListOrder while the names are in another table, so the name is
        // looked up by the code and not by the row number.
        const int code = kUnderlineListOrder[i];
        UStyleCmbBx->Items().AddObject(txt::kUnderlineNames[FindUnderlineIndex(code)],
                                       reinterpret_cast<void*>(static_cast<intptr_t>(code)));
    }
    UStyleCmbBx->SetDropDownCount(kUnderlineListCount);
    UStyleCmbBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        TControlCanvas& canvas = UStyleCmbBx->Canvas();
        // The background is filled before the brush is changed. The brush then takes the font's
        // colour, so the sample line is drawn in the colour text would have in this row.
        canvas.FillRect(rect);
        // An index outside the list gets its background and no sample.
        if (index < 0 || index >= kUnderlineListCount) return;
        canvas.Brush().SetColor(canvas.Font().GetColor());
        DrawUnderlineSample(canvas, TRect{rect.left + 4, rect.top, rect.right - 4, rect.bottom},
                            kUnderlineListOrder[index], true);
    };
}

void TFontFormatForm::Open(const TCharFormatRec& rec, uint8_t options) {
    // State is completed before any control is touched, since the steps below ask it for
    // ThreeState() and Fill reads its record and name.
    State.rec = rec;
    State.options = options;
    State.fontName = rec[cpFont] == kUndefined ? std::wstring() : GetFontEntryNameW(rec[cpFont]);
    const TColorScheme& scheme = CurrentInterfaceScheme();
    ColorCmbBx->ShowSpecial(0, kPalAutoColor, scheme.GetColor(seAutoText), "Auto");
    // For the highlight the special entry means no highlight, so its swatch takes the page
    // background where the two text colours take the automatic text colour.
    HiliteCmbBx->ShowSpecial(0, kPalAutoColor, scheme.GetColor(sePageBackground), "(None)");
    if (options & kFontDlgAnyHighlight)
        HiliteCmbBx->ShowSpecial(1, static_cast<uint32_t>(kAnyHighlight), kPalAnyColor, "(Any)");
    UColorCmbBx->ShowSpecial(0, kPalAutoColor, scheme.GetColor(seAutoText), "Auto");
    HiliteCmbBx->SetEnabled((options & kFontDlgNoHighlight) == 0);
    // A box can be grayed in three-state mode or when its property was undefined on opening. This
    // is decided once from the incoming record, so such a box can still be put back to gray after
    // the user has changed it.
    for (const TEffectBox& e : kEffectBoxes)
        (this->*e.box)->AllowGrayed = State.ThreeState() || rec[e.prop] == kUndefined;
    KernChkBx->AllowGrayed = State.ThreeState() || rec[cpKerning] == kUndefined;
    // The tag in each pair is the property that the menu clears. Controls that edit one property
    // together carry the same tag, such as the type list and the amount of the spacing. The check
    // boxes are not in the list; they have the grayed state instead.
    if (State.ThreeState())
        AttachUndefMenu({{FontEdt, cpFont},
                         {FontLstBx, cpFont},
                         {FontSizeEdt, cpSize},
                         {FontSizeLstBx, cpSize},
                         {ColorCmbBx, cpColor},
                         {HiliteCmbBx, cpHighlight},
                         {UColorCmbBx, cpUnderlineColor},
                         {UStyleCmbBx, cpUnderline},
                         {CharScaleUpDnEdt, cpScale},
                         {IntervalTypeCmbBx, cpSpacing},
                         {IntervalValUpDnEdt, cpSpacing},
                         {LocatTypeCmbBx, cpOffset},
                         {LocatValUpDnEdt, cpOffset},
                         {KernEdt, cpKerning}},
                        [this](int tag) {
                            // Clearing a property can affect several controls, so they are all
                            // filled again with nothing skipped.
                            State.Clear(tag);
                            Fill(nullptr);
                        });
    {
        // The block ends the guard before ready_ is raised at the end of Open, so that the guard's
        // destructor cannot undo that.
        TReadyGuard guard(ready_);
        // Set before Fill, which then shows or empties this edit according to the record's own
        // kerning.
        KernEdt->SetValue(KerningProposalTenths(rec));
        // The remembered number is clamped to the sheets this form has.
        Pages->SetActivePage(Pages->Page(std::clamp(gLastFontSheet, 0, Pages->PageCount() - 1)));
    }
    // Called after the sheet is chosen, because the panel's parent can depend on the active sheet.
    PlacePreviewPanel();
    Fill(nullptr);
    // From here on ControlChange takes events as the user's.
    ready_ = true;
}

void TFontFormatForm::Fill(TObject* skip) {
    TReadyGuard guard(ready_);
    const TCharFormatRec& rec = State.rec;
    // skip is the control the user is working in. It is not written back, so half-typed text and
    // the caret survive; nullptr fills everything.
    if (skip != FontEdt) FontEdt->SetTextW(State.fontName);
    // A name that is not in the list gives -1 and removes the highlight, for example while a name
    // is only partly typed.
    if (skip != FontLstBx) FontLstBx->SetItemIndex(IndexOfFontName(State.fontName));
    if (skip != FontSizeEdt) ShowValue(*FontSizeEdt, SizeEditTenths(rec));
    if (skip != FontSizeLstBx) {
        const auto& sizes = Options().fontSizes;
        // Both sides are in half points and must match exactly, so a size outside the list leaves
        // no row selected.
        const auto at = std::find(sizes.begin(), sizes.end(), rec[cpSize]);
        FontSizeLstBx->SetItemIndex(at == sizes.end() ? -1 : static_cast<int32_t>(at - sizes.begin()));
    }
    ColorCmbBx->SetColor(static_cast<uint32_t>(rec[cpColor]));
    HiliteCmbBx->SetColor(static_cast<uint32_t>(rec[cpHighlight]));
    // The underline's "Auto" is drawn in the colour the underline would take: the text's.
    const bool ownTextColor = rec[cpColor] != kUndefined && (static_cast<uint32_t>(rec[cpColor]) & 0xFF000000u) == 0;
    UColorCmbBx->Palette()->SpecialSwatch[0] = ownTextColor ? static_cast<uint32_t>(rec[cpColor])
                                                            : CurrentInterfaceScheme().GetColor(seAutoText);
    UColorCmbBx->SetColor(static_cast<uint32_t>(rec[cpUnderlineColor]));
    UColorCmbBx->SetEnabled(UnderlineColorEnabled(rec, State.options));
    UStyleCmbBx->SetItemIndex(UnderlineListIndex(rec[cpUnderline]));
    // The two script boxes read the same property, so a change made through one is shown in the
    // other on this pass.
    for (const TEffectBox& e : kEffectBoxes)
        (this->*e.box)->SetState(static_cast<TCheckBoxState>(CheckStateOf(rec[e.prop], e.value)));
    if (skip != CharScaleUpDnEdt) ShowValue(*CharScaleUpDnEdt, Shown(rec[cpScale]));
    // The type list and the amount next to it are two views of one property, so a change in either
    // is shown in both. The position pair below works the same way.
    IntervalTypeCmbBx->SetItemIndex(ShiftKindOf(rec[cpSpacing]));
    if (skip != IntervalValUpDnEdt) ShowValue(*IntervalValUpDnEdt, SpacingEditHundredthsPt(rec));
    LocatTypeCmbBx->SetItemIndex(ShiftKindOf(rec[cpOffset]));
    if (skip != LocatValUpDnEdt) ShowValue(*LocatValUpDnEdt, PositionEditPoints(rec));
    if (skip != KernEdt) ShowValue(*KernEdt, KerningEditTenths(rec));
    // The kerning property holds a number, not a flag, so it is reduced first: 24 becomes 1, 0
    // stays 0 and undefined stays undefined.
    KernChkBx->SetState(static_cast<TCheckBoxState>(CheckStateOf(rec[cpKerning] == kUndefined ? kUndefined
                                                                 : rec[cpKerning] != 0        ? 1
                                                                                              : 0)));
    PasteBtn->SetEnabled(!IsCharFormatClear(FormatBrushState().CharFormat));
    // Drawn last on each fill, so an accepted change shows in the preview at once.
    DrawPreview();
}

void TFontFormatForm::ControlChange(TObject* sender) {
    // Filling the controls raises the same events as the user does; this stops them from being
    // read back into State.
    if (!ready_) return;
    std::optional<int32_t> value;
    if (sender == FontEdt) {
        // Typing changes the name alone. The font index in the record keeps its old value until
        // ValidateInputs applies the name.
        State.fontName = FontEdt->GetTextW();
        const int32_t match = FirstFontNameBeginningWith(State.fontName);
        // The list is scrolled to the first name that begins with the typed text, without
        // selecting it.
        if (match >= 0) FontLstBx->SetTopIndex(match);
        // In three-state mode an emptied name means that the font is undefined; otherwise the
        // index stays as it was.
        if (State.fontName.empty() && State.ThreeState()) State.rec[cpFont] = kUndefined;
    } else if (sender == FontLstBx) {
        const int32_t index = FontLstBx->GetItemIndex();
        if (index < 0 || index >= static_cast<int32_t>(fontNames_.size())) return;
        State.fontName = fontNames_[index];
        TFontManager& fonts = FontManager();
        // The new font is looked up with the charset of the present one, or with 0 when the
        // record's font is not registered, as with an undefined font.
        const int32_t charset = fonts.IsRegFont(State.rec[cpFont]) ? fonts.RegFontOf(State.rec[cpFont]).charset : 0;
        State.rec[cpFont] = fonts.GetFontIndexW(State.fontName, charset, false);
    } else if (sender == FontSizeEdt) {
        // An emptied edit goes on with no value, which reaches the state as a cleared size. Text
        // that is no number ends here and changes nothing. The other edits below follow the same
        // rule.
        if (!ReadEdit(*FontSizeEdt, value)) return;
        State.SetSizeTenths(value);
    } else if (sender == FontSizeLstBx) {
        const int32_t index = FontSizeLstBx->GetItemIndex();
        if (index < 0 || index >= static_cast<int32_t>(Options().fontSizes.size())) return;
        // The list's rows and the option's entries are in the same order and unit, so the number
        // is copied without conversion.
        State.rec[cpSize] = Options().fontSizes[index];
    } else if (sender == ColorCmbBx) {
        State.rec[cpColor] = static_cast<int32_t>(ColorCmbBx->Color());
    } else if (sender == HiliteCmbBx) {
        State.rec[cpHighlight] = static_cast<int32_t>(HiliteCmbBx->Color());
    } else if (sender == UColorCmbBx) {
        State.rec[cpUnderlineColor] = static_cast<int32_t>(UColorCmbBx->Color());
    } else if (sender == UStyleCmbBx) {
        const int32_t index = UStyleCmbBx->GetItemIndex();
        // The row number is not the underline code; the order table translates it.
        if (index >= 0) State.rec[cpUnderline] = kUnderlineListOrder[index];
    } else if (sender == CharScaleUpDnEdt) {
        if (!ReadEdit(*CharScaleUpDnEdt, value)) return;
        State.SetScale(value);
    } else if (sender == IntervalTypeCmbBx) {
        // No selection (-1) is ignored. Otherwise the row number is used as the TShiftKind value,
        // so the rows must be in the order of that enumeration.
        if (IntervalTypeCmbBx->GetItemIndex() >= 0)
            State.ChooseSpacing(static_cast<TShiftKind>(IntervalTypeCmbBx->GetItemIndex()));
    } else if (sender == IntervalValUpDnEdt) {
        if (!ReadEdit(*IntervalValUpDnEdt, value)) return;
        State.SetSpacingHundredthsPt(value);
    } else if (sender == LocatTypeCmbBx) {
        if (LocatTypeCmbBx->GetItemIndex() >= 0)
            State.ChoosePosition(static_cast<TShiftKind>(LocatTypeCmbBx->GetItemIndex()));
    } else if (sender == LocatValUpDnEdt) {
        if (!ReadEdit(*LocatValUpDnEdt, value)) return;
        State.SetPositionPoints(value);
    } else if (sender == KernChkBx) {
        // The box passes its full three-way state, so that gray reaches the record as well.
        State.SetKerningCheck(static_cast<TTriState>(KernChkBx->State()));
    } else if (sender == KernEdt) {
        if (!ReadEdit(*KernEdt, value)) return;
        State.SetKerningTenths(value);
    } else {
        // A sender not named above is looked for among the effect boxes. Each box is in the table
        // once, so at most one row matches.
        for (const TEffectBox& e : kEffectBoxes) {
            if (sender != this->*e.box) continue;
            const auto state = static_cast<TTriState>((this->*e.box)->State());
            // The script boxes share a property, so the state has to be told which value was
            // clicked; for the others the property alone is enough.
            if (e.prop == cpVertPos)
                State.SetScriptCheck(e.value, state);
            else
                State.SetCheck(e.prop, state);
        }
    }
    // The sender is skipped for the sake of text being typed. Controls that Fill does not test for
    // are written even when they sent the event.
    Fill(sender);
}

bool TFontFormatForm::ValidateInputs() {
    // This is where a typed name reaches the record's font index. If the name is refused, the
    // dialog stays open and the base class's checks are not run. The function passed in puts the
    // focus on the name edit if it can take it, which it cannot while its sheet is hidden.
    if (!FontManager().ApplyFontNameW(State.rec[cpFont], State.fontName, [this] {
            if (FontEdt->CanFocus()) FontEdt->SetFocus();
        }))
        return false;
    return TFormatDlgForm::ValidateInputs();
}

void TFontFormatForm::DrawPreview() {
    const int32_t width = PreviewImg->Width(), height = PreviewImg->Height();
    // An image without an area has nothing to show and would need an empty bitmap.
    if (width <= 0 || height <= 0) return;
    // The painter and the bitmap are made on first use and kept for later fills.
    if (!Preview) Preview = std::make_unique<TFontPreview>();
    if (!PreviewBitmap) {
        PreviewBitmap = std::make_unique<TBitmap>();
        PreviewBitmap->SetPixelFormat(pf24bit);
    }
    // Set on each call, so the bitmap follows the image's present size.
    PreviewBitmap->SetSize(width, height);
    // The sample text comes from the name as typed, while the record may still hold the previous
    // font until the name is applied.
    Preview->Paint(PreviewBitmap->GetCanvas()->RequireHandle(), TRect{0, 0, width, height}, State.rec,
                   FontPreviewSample(State.fontName));
    PreviewBitmap->Changed();
    // Only the bitmap has been painted so far; the OnPaint handler copies it to the screen.
    PreviewImg->Invalidate();
}

void TFontFormatForm::PlacePreviewPanel() {
    // The panel belongs on the active sheet when themes are active, and on the form itself
    // otherwise or when no sheet is active.
    TWinControl* host = ThemeServices().Active() && Pages->ActivePage() ? static_cast<TWinControl*>(Pages->ActivePage())
                                                                        : static_cast<TWinControl*>(this);
    if (PreviewPanel->Parent() != host) {
        // The same place on the screen, whichever window holds it.
        Pages->GetHandle();
        // Taken before SetParent, because Left and Top count from the old parent. A panel at (10,
        // 200) on the form, moved to a sheet whose client area starts at (8, 30), gets (2, 170).
        const TPoint32 screen = PreviewPanel->Parent()->ClientToScreen({PreviewPanel->Left(), PreviewPanel->Top()});
        const TPoint32 at = host->ScreenToClient(screen);
        PreviewPanel->SetParent(host);
        PreviewPanel->SetBounds(at.x, at.y, PreviewPanel->Width(), PreviewPanel->Height());
    }
    PreviewPanel->BringToFront();  // over the tab control that reaches under it
}

int32_t TFontFormatForm::FirstFontNameBeginningWith(const std::wstring& text) const {
    // Empty text is the beginning of any name and would otherwise match the first one.
    if (text.empty()) return -1;
    // Names shorter than the text are passed over. The rest are cut to its length and compared by
    // the same function as whole names in IndexOfFontName.
    for (size_t i = 0; i < fontNames_.size(); ++i)
        if (fontNames_[i].size() >= text.size() &&
            CompareTextLocW(fontNames_[i].substr(0, text.size()).c_str(), text.c_str()) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TFontFormatForm::IndexOfFontName(const std::wstring& name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < fontNames_.size(); ++i)
        if (CompareTextLocW(fontNames_[i].c_str(), name.c_str()) == 0) return static_cast<int32_t>(i);
    return -1;
}

bool ShowFontFormatDialog(TCharFormatRec& rec, uint8_t options, int32_t helpContext) {
    RegisterFormatFormClasses();
    std::unique_ptr<TFontFormatForm> form(NewForm<TFontFormatForm>(nullptr));
    form->SetHelpContext(helpContext);
    form->Open(rec, options);
    if (form->ShowModal() != mrOK) return false;
    // Copied on OK only; Cancel returns earlier and leaves the caller's record as it was.
    rec = form->State.Result();
    // The sheet is remembered by number, since the sheets themselves are destroyed with the form.
    for (int i = 0; i < form->Pages->PageCount(); ++i)
        if (form->Pages->Page(i) == form->Pages->ActivePage()) gLastFontSheet = i;
    return true;
}
