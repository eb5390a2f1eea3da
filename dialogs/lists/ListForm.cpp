// The bullets and numbering dialog. Its state (working copies per kind, level slots, the number-style and
// level-text rules) is TListFormState; the windows here show it and hand it each change.
#include "dialogs/lists/ListForm.h"
#include "graphics/DrawUtils.h"

#include "dialogs/lists/BulletPicture.h"
#include "dialogs/lists/BulletSymbol.h"
#include "dialogs/lists/ListPreviewSources.h"

#include <windows.h>

#include <algorithm>
#include <initializer_list>

#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FontFormatState.h"
#include "dialogs/format/FontPreview.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "dialogs/lists/BulPicSizeForm.h"
#include "dialogs/lists/LevelTextEdit.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/lists/ListManager.h"
#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/strings/CodePages.h"
#include "foundation/FormatRec.h"
#include "foundation/ParPropIndex.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/PaintBox.h"

namespace {

constexpr int32_t kHelpListDialog = 15010;
constexpr int32_t kHelpLabelFont = 9000;
// In twips: 31680 / 1440 = 22 inches. It also lies below 32767, so an indent clamped to this range
// fits the int16_t fields that SetIndents writes.
constexpr int32_t kMaxIndent = 31680;
constexpr int32_t kMaxStart = 32767;
constexpr uint32_t kPreviewBack = 0xFFFFFF;

const char* const kNoListText =
    "The current list format is \"no list\".\r\r\rIf desired, you can define a list format manually.\rPlease, "
    "click the relevant tab above.\r\r\rYou can also load a preset list format from the Velmoran List Gallery "
    "below.";
const char* const kMixedText =
    "The document selection contains multiple lists or a mix of lists\rand unlisted text.\r\r\rIf desired, you can "
    "define a list format manually.\rPlease, click the relevant tab above.\r\r\rYou can also load a preset list "
    "format from the Velmoran List Gallery below.";
const char* const kDuplicateQuestion =
    "The List Gallery already contains a list with identical formatting. Adding this list would create a "
    "duplicate entry in the List Gallery. Do you still want to add this list to the List Gallery?";
const char* const kDeleteQuestion = "Are you sure that you want to delete the selected list from the List Gallery?";
const char* const kRestoreQuestion = "Are you sure that you want to restore the default List Gallery?";

// The number styles in their list order, "(None)" first.
struct TNumberStyle {
    // The code stored in a level's NumberFormat. Open copies it into styleCodes_ at the same index
    // as the combo box item, so an item index and a code can be turned into each other.
    int32_t format;
    const char* text;  // nil: three samples of the format
};
// The row order is the order of the combo box. "(None)" has to stay first: ControlChange selects
// item 0 when editing the level text leaves the level with nfNone.
constexpr TNumberStyle kNumberStyles[] = {
    {nfNone, "(None)"},
    {nfDecimal, "1, 2, 3, ..."},
    {nfUpperRoman, "I, II, III, ..."},
    {nfLowerRoman, "i, ii, iii, ..."},
    {nfUpperLetter, "A, B, C, ..."},
    {nfLowerLetter, "a, b, c, ..."},
    {5, nullptr},
    {6, nullptr},
    {7, nullptr},
    {22, "01, 02, 03, ..."},
};

// Label texts end lines with a lone carriage return; the labels break lines at line feeds.
std::string Lines(const char* text) {
    // Copies the text and puts a line feed after each carriage return: "a\rb" becomes "a\r\nb".
    // The source texts must therefore hold no line feeds of their own, or those breaks would
    // double.
    std::string out;
    for (const char* p = text; *p; ++p) {
        out += *p;
        if (*p == '\r') out += '\n';
    }
    return out;
}

// Converts to the system's ANSI code page in two calls, the first for the byte count and the
// second to fill the buffer. Empty text or a failed conversion gives a count of 0 and so an empty
// string.
std::string Narrow(const std::wstring& text) {
    std::string out;
    const int n =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<size_t>(std::max(0, n)));
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// FrameRect draws a border one pixel wide inside the rectangle and leaves the interior alone, so
// callers can frame a picture after painting it. The brush lives only for this call.
void FrameBox(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The result is used as an index into the gallery's lists per kind and into the tab names, so it
// is clamped to a valid kind whatever the list reports.
int KindOfList(const TAutoList& list) {
    return std::clamp(list.GetListKind(), 0, kGalleryKindCount - 1);
}

}  // namespace

const TClassInfo& TListForm::StaticClass() {
    using F = TListForm;
    // Built once, on the first call. Each published name is a string paired with its member, so
    // renaming a member means keeping the string in step with the form's definition. In &F::F the
    // left F is the alias of this class and the right one the member.
    static const TClassInfo info("TListForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::TabCtrl1>("TabCtrl1"),
                                  PublishField<&F::PreviewLbl>("PreviewLbl"),
                                  PublishField<&F::PreviewPntBx>("PreviewPntBx"),
                                  PublishField<&F::AddToGalleryBtn>("AddToGalleryBtn"),
                                  PublishField<&F::LvlLbl>("LvlLbl"),
                                  PublishField<&F::LvlLstBx>("LvlLstBx"),
                                  PublishField<&F::LvlTypeLbl>("LvlTypeLbl"),
                                  PublishField<&F::BulLvlRadBtn>("BulLvlRadBtn"),
                                  PublishField<&F::NumLvlRadBtn>("NumLvlRadBtn"),
                                  PublishField<&F::NoListLbl1>("NoListLbl1"),
                                  PublishField<&F::NoListLbl2>("NoListLbl2"),
                                  PublishField<&F::BulLbl>("BulLbl"),
                                  PublishField<&F::BulPntBx>("BulPntBx"),
                                  PublishField<&F::E>("E"),
                                  PublishField<&F::BulFntBtn>("BulFntBtn"),
                                  PublishField<&F::F>("F"),
                                  PublishField<&F::BulPicSizeBtn>("BulPicSizeBtn"),
                                  PublishField<&F::FollowBulLbl>("FollowBulLbl"),
                                  PublishField<&F::FollowBulCmbBx>("FollowBulCmbBx"),
                                  PublishField<&F::IndentBulLbl>("IndentBulLbl"),
                                  PublishField<&F::IndentBulUpDnEdt>("IndentBulUpDnEdt"),
                                  PublishField<&F::IndentTextLbl>("IndentTextLbl"),
                                  PublishField<&F::IndentTextUpDnEdt>("IndentTextUpDnEdt"),
                                  PublishField<&F::NumStyleLbl>("NumStyleLbl"),
                                  PublishField<&F::NumStyleCmbBx>("NumStyleCmbBx"),
                                  PublishField<&F::StartAtLbl>("StartAtLbl"),
                                  PublishField<&F::StartAtUpDnEdt>("StartAtUpDnEdt"),
                                  PublishField<&F::LvlTxtLbl>("LvlTxtLbl"),
                                  PublishField<&F::LvlTxtEdt>("LvlTxtEdt"),
                                  PublishField<&F::K>("K"),
                                  PublishField<&F::PrevLvlNumLbl>("PrevLvlNumLbl"),
                                  PublishField<&F::PrevLvlNumCmbBx>("PrevLvlNumCmbBx"),
                                  PublishField<&F::FollowNumLbl>("FollowNumLbl"),
                                  PublishField<&F::FollowNumCmbBx>("FollowNumCmbBx"),
                                  PublishField<&F::NumAlignCmbBx>("NumAlignCmbBx"),
                                  PublishField<&F::NumAlignUpDnEdt>("NumAlignUpDnEdt"),
                                  PublishField<&F::IndentParTextLbl>("IndentParTextLbl"),
                                  PublishField<&F::IndentParTextUpDnEdt>("IndentParTextUpDnEdt"),
                                  PublishField<&F::RestartChkBx>("RestartChkBx"),
                                  PublishField<&F::LegalNumChkBx>("LegalNumChkBx"),
                                  PublishField<&F::TabCtrl2>("TabCtrl2"),
                                  PublishField<&F::LstBx>("LstBx"),
                                  PublishField<&F::LoadBtn>("LoadBtn"),
                                  PublishField<&F::NewBtn>("NewBtn"),
                                  PublishField<&F::EditBtn>("EditBtn"),
                                  PublishField<&F::DeleteBtn>("DeleteBtn"),
                                  PublishField<&F::LeftBtn>("LeftBtn"),
                                  PublishField<&F::RightBtn>("RightBtn"),
                                  PublishField<&F::DefaultBtn>("DefaultBtn"),
                                  PublishField<&F::RestoreBtn>("RestoreBtn"),
                                  PublishField<&F::ApplyLbl>("ApplyLbl"),
                                  PublishField<&F::ApplyCmbBx>("ApplyCmbBx")});
    return info;
}

TListForm::TListForm(TComponent* owner) : TFormatDlgForm(owner) {}
TListForm::~TListForm() {
    // The registration holds callbacks that capture this form and read its list box and layouts.
    // Dropping it first ends their use while those members still exist.
    previewSource_.reset();
}

// Ties each gallery command to its button. Callers walk from kGalAddToGallery to kGalRestore and
// skip nil, so a new command belongs between these two and needs a case here.
TButton* TListForm::CommandButton(int32_t command) const {
    switch (command) {
        case kGalAddToGallery: return AddToGalleryBtn;
        case kGalLoad: return LoadBtn;
        case kGalAddNew: return NewBtn;
        case kGalEdit: return EditBtn;
        case kGalDelete: return DeleteBtn;
        case kGalMoveLeft: return LeftBtn;
        case kGalMoveRight: return RightBtn;
        case kGalSetDefault: return DefaultBtn;
        case kGalRestore: return RestoreBtn;
        default: return nullptr;
    }
}

// Does the setup that is the same for every call: limits, fixed item lists and event handlers.
// What depends on the document or the list is filled later by Open, which also raises ready_;
// until then ControlChange ignores events.
void TListForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpListDialog);
    LoadListGallery(false);
    const std::string unit = GetUnitSuffix();
    for (TUpDownEdit* edit : {IndentBulUpDnEdt, IndentTextUpDnEdt, NumAlignUpDnEdt, IndentParTextUpDnEdt}) {
        edit->SetTailString(unit);
        // The limits are converted because the edit counts in the user's current unit: plus or
        // minus 31680 twips becomes plus or minus 22 when that unit is inches.
        edit->SetMin(TwipsToCurrentUnit(-kMaxIndent));
        edit->SetMax(TwipsToCurrentUnit(kMaxIndent));
    }
    // Just the upper limit is fixed. The lower one comes from State->LeastStart() and is set again
    // on each load of a numbered level.
    StartAtUpDnEdt->SetMax(kMaxStart);
    TabCtrl1->GetTabs()->Clear();
    // The tab index is used directly as the list kind, by SelectKind in one direction and
    // SetTabIndex in the other, so this order must match the order of the kinds.
    for (const char* kind : {"  Simple bulleted  ", "  Simple numbered  ", "  Outline  "})
        TabCtrl1->GetTabs()->Add(kind);
    TabCtrl2->GetTabs()->Clear();
    TabCtrl2->GetTabs()->Add("List Gallery");
    LvlLstBx->Items().Clear();
    // The texts count from 1 and the levels from 0: the item "3" has index 2, which is the level
    // number handed to SelectLevel.
    for (int i = 1; i <= kListLevelCount; ++i) LvlLstBx->Items().Add(std::to_string(i));
    for (TComboBox* follow : {FollowBulCmbBx, FollowNumCmbBx}) {
        follow->Items().Clear();
        // The item index is stored as the level's Follow value, 0 for the tab, 1 for the space and
        // 2 for nothing, so the items can't be reordered or sorted.
        for (const char* item : {"Tab", "Space", "Nothing"}) follow->Items().Add(item);
    }
    NumAlignCmbBx->Items().Clear();
    // As with the follow lists, the index is the stored value, here the level's Justification.
    for (const char* item : {"Number left-aligned at:", "Number center-aligned at:", "Number right-aligned at:"})
        NumAlignCmbBx->Items().Add(item);
    NoListLbl1->SetCaption(Lines(kNoListText));
    NoListLbl2->SetCaption(Lines(kMixedText));
    PreviewPntBx->OnPaint = [this](TObject*) { PaintPreview(); };
    BulPntBx->OnPaint = [this](TObject*) { PaintSwatch(); };
    LvlTxtEdt->GetDisplay = [this](wchar_t placeholder, uint32_t& color) {
        // The table has nine colours, so the index stops at 8; a character above that would
        // otherwise read past its end.
        color = kLevelNumberColors[std::min<int>(placeholder, 8)];
        return PlaceholderText(placeholder);
    };
    LstBx->SetStyle(lbOwnerDrawFixed);
    // Gallery items get the height of the upper preview, so a list is drawn in both places with
    // about the same room.
    LstBx->SetItemHeight(PreviewPntBx->Height());
    LstBx->EnterAsDblClick = true;
    LstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawGalleryItem(index, rect, state);
    };
    // The two callbacks work as a pair: HitTestGallery decides whether the item under the pointer
    // was cut off and notes it in previewItem_, and PaintFullGalleryItem then draws that noted
    // item in the pop-up.
    previewSource_ = std::make_unique<TListPreviewRegistration>(
        LstBx,
        [this](TPoint32 screen, TPoint32& button, TRect& preview) { return HitTestGallery(screen, button, preview); },
        [this](HDC dc, const TRect& client) { PaintFullGalleryItem(dc, client); });
    E->SetEnabled(true);
    E->OnClick = [this](TObject*) {
        // The chooser gets the level of the working copy by reference. The controls are loaded
        // again only when it returns true; otherwise nothing on the form changes.
        if (State->Current() && ChooseBulletSymbol(State->CurrentLevel())) LoadControls();
    };
    F->SetEnabled(true);
    F->OnClick = [this](TObject*) {
        if (State->Current() && doc_ && ChooseBulletPicture(State->CurrentLevel(), *doc_)) LoadControls();
    };
    BulPicSizeBtn->OnClick = [this](TObject*) {
        TAutoList* list = State->Current();
        // The size belongs to a picture, so a level without one has nothing to set. LoadControls
        // disables the button for the same case.
        if (!list || !State->CurrentLevel().PictureBullet) return;
        if (ShowBulletPictureSizeDialog(*list, State->Level(), *doc_, lpfBulletOnly)) {
            // No control on the form shows the picture's size, so repainting the preview and the
            // swatch is enough and LoadControls isn't needed.
            PreviewPntBx->Invalidate();
            BulPntBx->Invalidate();
        }
    };
    // The label's font: three-state, so that what the level leaves undefined follows the paragraph's text.
    for (TButton* font : {BulFntBtn, K}) {
        font->SetEnabled(true);
        font->OnClick = [this](TObject*) {
            if (!State->Current()) return;
            std::wstring label;
            if (doc_) doc_->GetListLevelText(*State->Current(), State->Level(), label, nullptr);
            // The level's own label serves as the sample text of the font preview. The scope
            // object has to outlive the dialog call below, so it is a named local rather than a
            // temporary.
            const TFontPreviewSampleScope sample(WideToUtf8(label));
            if (ShowFontFormatDialog(State->CurrentLevel().CharFormat, kFontDlgThreeState | kFontDlgNoHighlight,
                                     kHelpLabelFont))
                LoadControls();
        };
    }
    LstBx->OnClick = [this](TObject*) { UpdateGalleryButtons(); };
    LstBx->OnDblClick = [this](TObject*) { ExecuteGalleryCommand(kGalLoad); };
    // The command is captured by value, so each button keeps its own number after the loop has
    // moved on.
    for (int32_t command = kGalAddToGallery; command <= kGalRestore; ++command)
        if (TButton* button = CommandButton(command))
            button->OnClick = [this, command](TObject*) { ExecuteGalleryCommand(command); };
    // One handler serves all the format controls and tells them apart by the sender. A control
    // added to the form has to be connected here and given a branch in ControlChange.
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    TabCtrl1->OnChange = change;
    LvlLstBx->OnClick = change;
    BulLvlRadBtn->OnClick = change;
    NumLvlRadBtn->OnClick = change;
    for (TComboBox* combo : {FollowBulCmbBx, FollowNumCmbBx, NumStyleCmbBx, PrevLvlNumCmbBx, NumAlignCmbBx})
        combo->OnChange = change;
    for (TUpDownEdit* edit :
         {IndentBulUpDnEdt, IndentTextUpDnEdt, NumAlignUpDnEdt, IndentParTextUpDnEdt, StartAtUpDnEdt})
        edit->OnValChange = change;
    RestartChkBx->OnClick = change;
    LegalNumChkBx->OnClick = change;
    LvlTxtEdt->OnChange = change;
}

// Prepares the form for one call, before it is shown. State is created first because the later
// steps read it; then the number styles, tabs, lower half and apply-to box are set up, and
// LoadControls shows the result.
void TListForm::Open(TListDialogCall& call) {
    doc_ = call.doc;
    flags_ = call.flags;
    // Without one single starting list there is no "whole list" to apply to. Clearing the flag
    // also guarantees that the apply-to block below has a list to dereference.
    if (!call.list || call.mixed) flags_ &= ~ldfApplyTo;
    SetCaption(call.caption);
    // A negative level, as an undefined one may be, starts at level 0.
    State = std::make_unique<TListFormState>(*doc_, call.list, call.mixed, std::max(0, call.level));
    // The sample numbers of the three language-dependent styles come from the caret's paragraph.
    NumStyleCmbBx->Items().Clear();
    // Cleared and refilled together with the combo box items, because both are read with the same
    // index.
    styleCodes_.clear();
    // The inner max keeps the clamp's upper bound from falling below its lower one: with no
    // paragraphs the bounds are 0 and 0, and the paragraph passed on is nil. With 5 paragraphs a
    // caret index of 7 gives 4.
    const int32_t caretPar = std::clamp(doc_->CaretPos.ParIndex, 0, std::max(0, doc_->GetParCount() - 1));
    const TPar* par = doc_->GetParCount() > 0 ? doc_->GetPar(caretPar) : nullptr;
    for (const TNumberStyle& style : kNumberStyles) {
        std::string text = style.text ? style.text : "";
        if (!style.text) {
            // Builds the text in the same shape as the fixed ones: the samples for 1, 2 and 3,
            // each followed by a comma and a space, then the dots.
            for (int n = 1; n <= 3; ++n) {
                std::wstring sample;
                doc_->FormatListNumber(par, n, sample, style.format);
                text += Narrow(sample) + ", ";
            }
            text += "...";
        }
        NumStyleCmbBx->Items().Add(text);
        styleCodes_.push_back(style.format);
    }
    if (flags_ & ldfOneKind) {
        // Only the list's own kind may be edited: the other kind tabs go.
        const int own = call.list ? KindOfList(*call.list) : gkBulleted;
        // The single remaining tab has index 0 whatever its kind. That is why LoadControls selects
        // 0 in this mode and ControlChange ignores the tab control.
        const char* names[] = {"  Simple bulleted  ", "  Simple numbered  ", "  Outline  "};
        TabCtrl1->GetTabs()->Clear();
        TabCtrl1->GetTabs()->Add(names[own]);
    }
    if (!(flags_ & ldfGallery)) {
        // Without the lower half the form ends under the upper one.
        const int32_t cut = (ApplyLbl->Top() + ApplyLbl->Height()) - TabCtrl2->Top();
        for (TControl* control :
             std::initializer_list<TControl*>{TabCtrl2, LstBx, LoadBtn, NewBtn, EditBtn, DeleteBtn, LeftBtn, RightBtn,
                                              DefaultBtn, RestoreBtn, AddToGalleryBtn})
            control->SetVisible(false);
        // The cut runs from the top of the gallery tabs to the bottom of the apply label, so the
        // label's bottom ends where the gallery began. With the tabs at 300 and the label at 560,
        // 16 high, the cut is 276 and the label moves to 284, ending at 300.
        ApplyLbl->SetTop(ApplyLbl->Top() - cut);
        ApplyCmbBx->SetTop(ApplyCmbBx->Top() - cut);
        SetClientHeight(GetClientHeight() - cut);
        // The active control may be one of those just hidden, so the form is left without one.
        SetActiveControl(nullptr);
        if (DlgButtons()) DlgButtons()->CreateButtons();
    }
    ApplyLbl->SetVisible((flags_ & ldfApplyTo) != 0);
    ApplyCmbBx->SetVisible((flags_ & ldfApplyTo) != 0);
    if (flags_ & ldfApplyTo) {
        ApplyCmbBx->Items().Clear();
        const bool selection = doc_->HasSelection();
        // The item positions are part of the result: ShowListDialog returns the index as applyTo,
        // and RunListCommand redefines the old list when it is 1.
        ApplyCmbBx->Items().Add(selection ? "selected paragraphs" : "current paragraph");
        ApplyCmbBx->Items().Add("whole list");
        // A list a style carries changes through the style, never as a whole; a selection over the whole list
        // leaves nothing else to choose.
        const TAutoList* list = call.list;
        // A style carries the list when its paragraph format holds the list's handle. The search
        // stops at the first such style, since one is enough to lock the choice.
        bool styleCarries = false;
        TStyleList& styles = doc_->GetStyles();
        for (int i = 0; i < styles.Count() && !styleCarries; ++i) {
            const TStyle* style = styles.StyleAt(i);
            styleCarries = style && style->ParFormat.AutoList != 0 &&
                           style->ParFormat.AutoList == static_cast<int32_t>(list->Handle());
        }
        if (styleCarries) {
            ApplyCmbBx->SetItemIndex(0);
            ApplyCmbBx->SetEnabled(false);
        } else if (doc_->SelectionCoversList(list, kUndefined)) {
            ApplyCmbBx->SetItemIndex(1);
            ApplyCmbBx->SetEnabled(false);
        } else {
            // A selection proposes the selected paragraphs; a mere caret proposes the whole list,
            // rather than splitting one paragraph off from it.
            ApplyCmbBx->SetItemIndex(selection ? 0 : 1);
        }
    }
    LoadControls();
    // Raised last, so that the change events caused by filling the controls above aren't taken for
    // the user's input.
    ready_ = true;
}

// Gives the number one placeholder produces, for its coloured box in the level text. It works on a
// copy of the list, so the working copy in State keeps its own text and format.
std::wstring TListForm::PlaceholderText(wchar_t placeholder) {
    TAutoList* list = State ? State->Current() : nullptr;
    if (!list) return std::wstring(1, L'?');
    // The label of the level the placeholder stands for, computed alone: its own number.
    TAutoList probe;
    probe.Assign(*list);
    // Limits the character to a valid level, since it is used as an index into Levels.
    const int level = std::min<int>(placeholder, kListLevelCount - 1);
    TListLevel& target = probe.Levels[list->Simple ? 0 : level];
    // Reduces the level's text to the placeholder alone, so literal characters and the numbers of
    // other levels stay out of the box. A level text of "Part ", placeholder 1 and a bracket
    // yields just that level's number. A simple list has its format in level 0, whichever
    // character is asked for.
    target.LevelText.assign(1, static_cast<wchar_t>(list->Simple ? 0 : level));
    // nfNone and the formats from 23 up are shown as decimal here, so that the box still has a
    // number to display.
    if (target.NumberFormat == nfNone || target.NumberFormat >= 23) target.NumberFormat = nfDecimal;
    std::wstring text;
    doc_->GetListLevelText(probe, level, text, nullptr);
    return text;
}

// Gives an indent of the current level in twips: 0 asks for the text's left indent, any other
// value for the label's position. The format stores the label relative to the text, so the two are
// added: a left indent of 720 with a first indent of -360 puts the label at 360. An undefined left
// indent counts as 0, an undefined first indent puts the label at the text.
int32_t TListForm::Indent(int32_t which) {
    const TParFormatRec& format = State->CurrentLevel().ParFormat;
    const int32_t left = IsParPropUndefined(format, ppLeftIndent) ? 0 : format.LeftIndent;
    if (which == 0) return left;
    return IsParPropUndefined(format, ppFirstIndent) ? left : left + format.FirstIndent;
}

// The reverse of Indent: position is absolute and is stored as the distance from left, so left
// 1080 and position 360 give a first indent of -720. The distance is clamped too, so extreme pairs
// don't survive exactly: left 31680 with position -31680 stores -31680 and reads back as position
// 0.
void TListForm::SetIndents(int32_t left, int32_t position) {
    TParFormatRec& format = State->CurrentLevel().ParFormat;
    format.LeftIndent = static_cast<int16_t>(std::clamp(left, -kMaxIndent, kMaxIndent));
    format.FirstIndent = static_cast<int16_t>(std::clamp(position - left, -kMaxIndent, kMaxIndent));
}

// Copies State into the controls, the opposite direction to ControlChange. Only the set of
// controls for the current level's type, bullet or number, is loaded; ShowControls then hides the
// other set, so its old values don't matter.
void TListForm::LoadControls() {
    // Setting a control can raise its change event. With ready_ down, ControlChange returns at
    // once instead of writing half-loaded controls back into the level.
    TReadyGuard guard(ready_);
    TAutoList* list = State->Current();
    if (list) {
        const int32_t level = State->Level();
        TListLevel& record = State->CurrentLevel();
        LvlLstBx->SetItemIndex(level);
        const bool bullet = list->IsBulletLevel(level);
        BulLvlRadBtn->SetChecked(bullet);
        NumLvlRadBtn->SetChecked(!bullet);
        if (bullet) {
            // The combo box has three items, so a larger stored value is shown as the last one.
            // The stored value itself isn't changed.
            FollowBulCmbBx->SetItemIndex(std::min<int32_t>(record.Follow, 2));
            IndentTextUpDnEdt->SetUnitValue(Indent(0));
            IndentBulUpDnEdt->SetUnitValue(Indent(1));
            BulPicSizeBtn->SetEnabled(record.PictureBullet != nullptr);
            BulPntBx->Invalidate();
        } else {
            // A format that isn't among the offered styles leaves the combo box without a
            // selection, and the level keeps its format until the user picks another.
            const auto at = std::find(styleCodes_.begin(), styleCodes_.end(), record.NumberFormat);
            NumStyleCmbBx->SetItemIndex(at == styleCodes_.end() ? -1 : static_cast<int32_t>(at - styleCodes_.begin()));
            // In an outline, legal numbering takes the choice of number style away. This is why
            // the legal check box makes ControlChange reload the form.
            NumStyleCmbBx->SetEnabled(!(list->GetListKind() == gkOutline && record.Legal));
            StartAtUpDnEdt->SetMin(State->LeastStart());
            // Loading can alter the working copy here: a start number below the least allowed is
            // raised in the record itself, so the edit, the preview and the result agree. The
            // minimum is set before the value.
            if (record.StartNumber < State->LeastStart()) record.StartNumber = State->LeastStart();
            StartAtUpDnEdt->SetValue(record.StartNumber);
            StartAtUpDnEdt->SetEnabled(State->StartEnabled());
            LvlTxtEdt->Chars = record.LevelText;
            // Finds the level's own placeholder, which is the character with the level's number,
            // and puts the caret before it. At level 1, a text of character 0, a dot and character
            // 1 gives caret position 2. Without that placeholder the caret goes to the start.
            const size_t mark = record.LevelText.find(static_cast<wchar_t>(level));
            LvlTxtEdt->CaretIndex = mark == std::wstring::npos ? 0 : mark;
            LvlTxtEdt->Relayout(0);
            PrevLvlNumCmbBx->Items().Clear();
            // A label can include its own number and those of the levels above it, so level 2
            // offers "Level 1" to "Level 3".
            for (int i = 1; i <= level + 1; ++i) PrevLvlNumCmbBx->Items().Add("Level " + std::to_string(i));
            // This box works as an insert command and not as a setting, so it normally shows no
            // selection.
            PrevLvlNumCmbBx->SetItemIndex(-1);
            FollowNumCmbBx->SetItemIndex(std::min<int32_t>(record.Follow, 2));
            // The record stores the opposite of what the box says: NoRestart is 0 when the box is
            // checked.
            RestartChkBx->SetChecked(record.NoRestart == 0);
            LegalNumChkBx->SetChecked(record.Legal != 0);
            NumAlignCmbBx->SetItemIndex(std::min<int32_t>(record.Justification, 2));
            IndentParTextUpDnEdt->SetUnitValue(Indent(0));
            NumAlignUpDnEdt->SetUnitValue(Indent(1));
        }
        // With one tab left its index is 0; otherwise the index is the list kind.
        TabCtrl1->SetTabIndex((flags_ & ldfOneKind) ? 0 : State->Kind());
    } else {
        TabCtrl1->SetTabIndex(-1);
    }
    ShowControls();
    if (flags_ & ldfGallery) {
        FillGallery();
    } else {
        // Without the gallery and its "(No list)" item, OK needs a list to return. It stays
        // disabled until a tab is chosen, unless the dialog is limited to one kind.
        if (TDlgButton* ok = DlgButtons() ? DlgButtons()->Button(dbOK) : nullptr)
            ok->SetEnabled((flags_ & ldfOneKind) || list);
    }
    PreviewPntBx->Invalidate();
}

// Shows one of three faces of the upper half: the bullet controls, the number controls, or a
// message when there is no list. Controls that concern several levels appear only for an outline.
void TListForm::ShowControls() {
    TAutoList* list = State->Current();
    const bool outline = list && list->GetListKind() == gkOutline;
    const bool bullet = list && list->IsBulletLevel(State->Level());
    const bool numbered = list && !bullet;
    for (TControl* c : std::initializer_list<TControl*>{LvlLbl, LvlLstBx, LvlTypeLbl, BulLvlRadBtn, NumLvlRadBtn})
        c->SetVisible(outline);
    for (TControl* c : std::initializer_list<TControl*>{BulLbl, BulPntBx, E, BulFntBtn, F, BulPicSizeBtn, FollowBulLbl,
                                                        FollowBulCmbBx, IndentBulLbl, IndentBulUpDnEdt, IndentTextLbl,
                                                        IndentTextUpDnEdt})
        c->SetVisible(bullet);
    for (TControl* c : std::initializer_list<TControl*>{
             NumStyleLbl, NumStyleCmbBx, StartAtLbl, StartAtUpDnEdt, LvlTxtLbl, LvlTxtEdt, K, FollowNumLbl,
             FollowNumCmbBx, NumAlignCmbBx, NumAlignUpDnEdt, IndentParTextLbl, IndentParTextUpDnEdt})
        c->SetVisible(numbered);
    PrevLvlNumLbl->SetVisible(numbered && outline);
    PrevLvlNumCmbBx->SetVisible(numbered && outline);
    LegalNumChkBx->SetVisible(numbered && outline);
    // The top level has no level above it after which it could restart.
    RestartChkBx->SetVisible(numbered && outline && State->Level() > 0);
    // The two messages exclude each other through Mixed(), and both disappear as soon as there is
    // a list.
    NoListLbl1->SetVisible(!list && !State->Mixed());
    NoListLbl2->SetVisible(!list && State->Mixed());
    AddToGalleryBtn->SetVisible((flags_ & ldfGallery) && list);
}

// Rebuilds the gallery box from the gallery. With a current list it offers the lists of that kind;
// without one it offers all kinds, one after another.
void TListForm::FillGallery() {
    LstBx->Items().Clear();
    // The layouts are stored by item index and describe the old items. Drawing the new items fills
    // them again.
    galleryLayouts_.clear();
    // This item has no list attached, so GalleryItem returns nil for it. Loading it therefore
    // means removing the list.
    if (flags_ & ldfNoListItem) LstBx->Items().Add("(No list)");
    TAutoList* current = State->Current();
    if (current) {
        for (TAutoList* list : ListGallery().lists[State->Kind()]) LstBx->Items().AddObject("list", list);
    } else {
        for (const auto& kind : ListGallery().lists)
            for (TAutoList* list : kind) LstBx->Items().AddObject("list", list);
    }
    int32_t selected = -1;
    // Selects the entry formatted like the current list. The loop runs to the end, so among equal
    // entries the last one wins; without a match the selection stays at -1.
    if (current)
        for (int32_t i = 0; i < LstBx->Items().Count(); ++i)
            if (GalleryItem(i) && SameAutoLists(*GalleryItem(i), *current, 0)) selected = i;
    LstBx->SetItemIndex(selected);
    UpdateGalleryButtons();
}

// Nil can mean two things: an index outside the box, or the "(No list)" item. A caller that must
// tell them apart checks the index as well, as the load command does.
TAutoList* TListForm::GalleryItem(int32_t index) {
    if (index < 0 || index >= LstBx->Items().Count()) return nullptr;
    return static_cast<TAutoList*>(LstBx->Items().GetObject(index));
}

// Has to run after each change of the selection, of the gallery or of the current list, because
// the commands' availability depends on all three.
void TListForm::UpdateGalleryButtons() {
    for (int32_t command = kGalAddToGallery; command <= kGalRestore; ++command)
        if (TButton* button = CommandButton(command)) button->SetEnabled(IsGalleryCommandEnabled(command));
    TAutoList* item = GalleryItem(LstBx->GetItemIndex());
    DefaultBtn->SetHint(item ? "Set as default " + GalleryKindName(KindOfList(*item)) + " list format"
                             : "Set highlighted list format as default");
}

// The one place for the commands' preconditions. The buttons follow it, and ExecuteGalleryCommand
// asks it again, because a double click reaches the load command without passing through a button.
bool TListForm::IsGalleryCommandEnabled(int32_t command) {
    if (!(flags_ & ldfGallery)) return false;
    const int32_t index = LstBx->GetItemIndex();
    TAutoList* item = GalleryItem(index);
    TAutoList* current = State->Current();
    switch (command) {
        case kGalAddToGallery:
        // The add button needs no test here: ShowControls hides it when there is no list to add,
        // and the command checks for the list itself.
        case kGalAddNew: return true;
        case kGalLoad:
            if (index < 0) return false;
            // "(No list)" is worth loading if there is a list to remove or a mixed selection to
            // replace.
            if (!item) return current || State->Mixed();
            // Loading a list equal to the current one would change nothing.
            return !current || !SameAutoLists(*current, *item, 0);
        case kGalEdit:
        case kGalDelete: return item != nullptr;
        case kGalMoveLeft:
        case kGalMoveRight: {
            if (!item) return false;
            // The ends are those of the list's own kind and not of the box. When the box shows all
            // kinds, the first numbered list can't move left although bulleted ones stand before
            // it.
            const auto& lists = ListGallery().lists[KindOfList(*item)];
            const auto at = std::find(lists.begin(), lists.end(), item);
            if (at == lists.end()) return false;
            return command == kGalMoveLeft ? at != lists.begin() : at + 1 != lists.end();
        }
        case kGalSetDefault: return item && !IsGalleryDefault(item);
        // The flag is set by GalleryChanged, so restoring becomes available after the first change
        // to the gallery.
        case kGalRestore: return (Options().internal.flags & kInternalGalleryCustomised) != 0;
        default: return false;
    }
}

void TListForm::GalleryChanged() {
    Options().internal.flags |= kInternalGalleryCustomised;
    // Gallery changes last whatever closes the dialog, so Cancel no longer cancels them.
    if (TDlgButton* cancel = DlgButtons() ? DlgButtons()->Button(dbCancel) : nullptr) cancel->SetCaption("Close");
    closeCaption_ = true;
}

// Runs a gallery command for the selected item. The enabled test comes first, so the cases below
// can rely on its promises, such as a non-nil item for edit, delete, move and set default.
void TListForm::ExecuteGalleryCommand(int32_t command) {
    if (!IsGalleryCommandEnabled(command)) return;
    const int32_t index = LstBx->GetItemIndex();
    TAutoList* item = GalleryItem(index);
    switch (command) {
        case kGalLoad:
            // The enabled test has ruled out an empty selection, so nil stands for "(No list)"
            // here.
            if (item)
                State->LoadList(*item);
            else
                State->SetNoList();
            LoadControls();
            return;
        case kGalAddToGallery: {
            TAutoList* current = State->Current();
            // ControlChange doesn't store an edit that is empty or invalid, so the working copy
            // still has the last valid value. Validating first keeps that older value from
            // entering the gallery unnoticed.
            if (!current || !ValidateInputs()) return;
            // The question appears only when an equal list exists, and answering No gives up the
            // addition.
            if (FindGalleryList(*current) && MsgBox(kDuplicateQuestion, mkConfirmation, mbYes | mbNo) == mrNo) return;
            AddToGallery(*current);
            GalleryChanged();
            FillGallery();
            return;
        }
        case kGalAddNew:
        case kGalEdit: {
            TAutoList* current = State->Current();
            // Editing starts from the selected item. A new list starts from the default list of
            // the current kind, or of the bulleted kind when no list is being shown.
            const TAutoList* source =
                command == kGalEdit ? item : DefaultGalleryList(current ? State->Kind() : gkBulleted);
            if (!source) return;
            TListDialogCall nested;
            // The lists of the gallery live in the gallery's own document, so the nested dialog
            // works on that one and not on doc_.
            nested.doc = ListGallery().doc.get();
            nested.caption = command == kGalEdit ? "Edit List Format" : "New List Format";
            nested.list = source;
            // Neither value includes ldfGallery, so the nested dialog has no gallery from which to
            // open another. Editing is tied to the list's kind, and so is a new list made beside a
            // current one; without a current list all three tabs are offered.
            nested.flags = command == kGalEdit || current ? ldfOneKind : 0;
            if (!ShowListDialog(nested) || !nested.result) return;
            if (command == kGalEdit)
                item->Assign(*nested.result);
            else
                AddToGallery(*nested.result);
            GalleryChanged();
            FillGallery();
            return;
        }
        case kGalDelete: {
            const std::string refusal = GalleryDeleteRefusal(*item);
            // A non-empty text is the reason why this list can't be deleted; it is shown and
            // nothing is changed.
            if (!refusal.empty()) {
                MsgBox(refusal, mkInformation, mbOK);
                return;
            }
            if (MsgBox(kDeleteQuestion, mkConfirmation, mbYes | mbNo) != mrYes) return;
            DeleteGalleryList(item);
            GalleryChanged();
            // Removes the one item instead of refilling, so that the neighbour can be selected by
            // position. Deleting index 3 of four items selects index 2; when nothing is left the
            // result is -1.
            LstBx->Items().Delete(index);
            LstBx->SetItemIndex(std::min(index, LstBx->Items().Count() - 1));
            UpdateGalleryButtons();
            return;
        }
        case kGalMoveLeft:
        case kGalMoveRight: {
            const int32_t step = command == kGalMoveLeft ? -1 : 1;
            // A failed move ends here, before the gallery is marked as changed.
            if (!MoveGalleryList(item, step)) return;
            GalleryChanged();
            // Refilling the box loses its scroll position, so the top item is noted before and set
            // again after.
            const int32_t top = LstBx->GetTopIndex();
            FillGallery();
            // FillGallery selects the entry equal to the current list, which may be another one.
            // Searching by pointer puts the selection back on the moved list, so it can be moved
            // again at once.
            for (int32_t i = 0; i < LstBx->Items().Count(); ++i)
                if (GalleryItem(i) == item) LstBx->SetItemIndex(i);
            LstBx->SetTopIndex(top);
            UpdateGalleryButtons();
            return;
        }
        case kGalSetDefault:
            SetGalleryDefault(item);
            GalleryChanged();
            // The default mark is drawn as part of the item, so both the old and the new default
            // need painting.
            LstBx->Invalidate();
            UpdateGalleryButtons();
            return;
        case kGalRestore:
            if (MsgBox(kRestoreQuestion, mkConfirmation, mbYes | mbNo) != mrYes) return;
            // GalleryChanged isn't called here: it would set the very flag that makes restoring
            // available. LoadControls refills the box with the restored lists.
            RestoreDefaultGallery();
            LoadControls();
            return;
    }
}

// Carries a change by the user from a control into State. Changes that affect other controls end
// in LoadControls; the rest only repaint the preview, the swatch and the level text.
void TListForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    TAutoList* list = State->Current();
    if (sender == TabCtrl1) {
        const int32_t tab = TabCtrl1->GetTabIndex();
        if (flags_ & ldfOneKind) return;
        // Handled before the test for a list, because picking a tab is how a dialog without a list
        // gets one.
        if (tab >= 0) State->SelectKind(tab);
        LoadControls();
        return;
    }
    if (!list) return;
    TListLevel& level = State->CurrentLevel();
    bool reload = false;
    if (sender == LvlLstBx) {
        State->SelectLevel(LvlLstBx->GetItemIndex());
        reload = true;
    } else if (sender == BulLvlRadBtn || sender == NumLvlRadBtn) {
        // Either radio button may be the sender; the state of the bullet one decides for both.
        State->SetLevelBulleted(BulLvlRadBtn->Checked());
        reload = true;
    } else if (sender == FollowBulCmbBx || sender == FollowNumCmbBx) {
        const int32_t index = static_cast<TComboBox*>(sender)->GetItemIndex();
        if (index >= 0) level.Follow = static_cast<uint8_t>(index);
    } else if (sender == IndentTextUpDnEdt || sender == IndentParTextUpDnEdt) {
        auto* edit = static_cast<TUpDownEdit*>(sender);
        // Typing a new text indent keeps the label where it is: Indent(1) is read before
        // SetIndents changes the record. The branch below does the reverse and keeps the text's
        // indent. Empty or invalid input leaves the record as it was.
        if (edit->IsValid() && !edit->Empty()) SetIndents(edit->GetUnitValue(), Indent(1));
    } else if (sender == IndentBulUpDnEdt || sender == NumAlignUpDnEdt) {
        auto* edit = static_cast<TUpDownEdit*>(sender);
        if (edit->IsValid() && !edit->Empty()) SetIndents(Indent(0), edit->GetUnitValue());
    } else if (sender == NumStyleCmbBx) {
        const int32_t index = NumStyleCmbBx->GetItemIndex();
        // The selection may be -1, and the index must lie within styleCodes_. The reload then
        // shows what the new format means for the level text, the least start number and the
        // enabled controls.
        if (index >= 0 && index < static_cast<int32_t>(styleCodes_.size())) State->SetNumberFormat(styleCodes_[index]);
        reload = true;
    } else if (sender == StartAtUpDnEdt) {
        if (StartAtUpDnEdt->IsValid() && !StartAtUpDnEdt->Empty()) {
            level.StartNumber = StartAtUpDnEdt->Value();
            reload = true;
        }
    } else if (sender == LvlTxtEdt) {
        // No reload here: LoadControls would move the caret back to the level's own placeholder
        // and the scrolling to the start while the user types.
        State->SetLevelText(LvlTxtEdt->Chars);
        // Editing the text can leave the level without a number. The style box then has to show
        // "(None)", which is item 0, and there is no start number to edit.
        if (level.NumberFormat == nfNone) {
            TReadyGuard guard(ready_);
            NumStyleCmbBx->SetItemIndex(0);
            StartAtUpDnEdt->SetEnabled(false);
        }
    } else if (sender == PrevLvlNumCmbBx) {
        const int32_t index = PrevLvlNumCmbBx->GetItemIndex();
        if (index < 0) return;
        // The item index is the level to insert. The returned value is the new caret position,
        // which has to be set before Relayout, as that scrolls the caret into view.
        LvlTxtEdt->CaretIndex = State->InsertLevelNumber(index, LvlTxtEdt->CaretIndex);
        {
            TReadyGuard guard(ready_);
            // Updates by hand just what the insertion can change, and keeps the scroll position,
            // where LoadControls would start again from the left.
            LvlTxtEdt->Chars = level.LevelText;
            LvlTxtEdt->Relayout(LvlTxtEdt->FirstVisible);
            const auto at = std::find(styleCodes_.begin(), styleCodes_.end(), level.NumberFormat);
            if (at != styleCodes_.end()) NumStyleCmbBx->SetItemIndex(static_cast<int32_t>(at - styleCodes_.begin()));
            StartAtUpDnEdt->SetEnabled(State->StartEnabled());
            // Clears the selection so that the same level can be picked again for a second
            // insertion.
            PrevLvlNumCmbBx->SetItemIndex(-1);
        }
        if (LvlTxtEdt->CanFocus()) LvlTxtEdt->SetFocus();
    } else if (sender == RestartChkBx) {
        level.NoRestart = RestartChkBx->Checked() ? 0 : 1;
    } else if (sender == LegalNumChkBx) {
        level.Legal = LegalNumChkBx->Checked() ? 1 : 0;
        reload = true;
    } else if (sender == NumAlignCmbBx) {
        const int32_t index = NumAlignCmbBx->GetItemIndex();
        if (index >= 0) level.Justification = static_cast<uint8_t>(index);
    }
    if (reload) {
        LoadControls();
        return;
    }
    PreviewPntBx->Invalidate();
    BulPntBx->Invalidate();
    // The numbers in its boxes come from the working copy, so a change elsewhere can alter them.
    if (LvlTxtEdt->Visible()) LvlTxtEdt->Invalidate();
}

// Checks the edits of the current level's type, skipping disabled ones such as a start number that
// doesn't apply. The first empty or invalid edit ends the check with the answer of its own
// CheckValue. Without a list there is nothing to check.
bool TListForm::ValidateInputs() {
    TAutoList* list = State ? State->Current() : nullptr;
    if (!list) return true;
    const bool bullet = list->IsBulletLevel(State->Level());
    const std::initializer_list<TUpDownEdit*> bulletEdits{IndentBulUpDnEdt, IndentTextUpDnEdt};
    const std::initializer_list<TUpDownEdit*> numberEdits{StartAtUpDnEdt, NumAlignUpDnEdt, IndentParTextUpDnEdt};
    for (TUpDownEdit* edit : bullet ? bulletEdits : numberEdits) {
        if (!edit->Enabled()) continue;
        if (edit->Empty() || !edit->IsValid()) return edit->CheckValue();
    }
    return true;
}

void TListForm::PaintPreview() {
    HDC dc = PreviewPntBx->Canvas().Handle();
    const RECT rect{0, 0, PreviewPntBx->Width(), PreviewPntBx->Height()};
    TAutoList* list = State ? State->Current() : nullptr;
    // Only an outline has a current level to point out; a simple list, or none, passes -1.
    const int32_t level = list && list->GetListKind() == gkOutline ? State->Level() : -1;
    TListPreviewLayout layout;
    DrawListPreview(list, State && State->Mixed(), level, *doc_, kPreviewBack, &layout, 0, kAutoLineCount, rect, dc);
    FrameBox(dc, rect, GetSysColor(COLOR_BTNSHADOW));
}

void TListForm::PaintSwatch() {
    TAutoList* list = State ? State->Current() : nullptr;
    // The swatch shows a level's bullet, so it needs a list; without one it is hidden as well.
    if (!list) return;
    HDC dc = BulPntBx->Canvas().Handle();
    const RECT frame{0, 0, BulPntBx->Width(), BulPntBx->Height()};
    // Leaves the outermost pixel on each side for the frame: a box of 60 by 40 is painted from 1,1
    // to 59,39.
    const RECT inside{1, 1, frame.right - 1, frame.bottom - 1};
    DrawListPreview(list, false, State->Level(), *doc_, kPreviewBack, nullptr, lpfBulletOnly, 1, inside, dc);
    FrameBox(dc, frame, GetSysColor(COLOR_WINDOWTEXT));
}

void TListForm::DrawGalleryItem(int32_t index, const TRect& rect, uint32_t state) {
    HDC dc = LstBx->Canvas().Handle();
    TAutoList* list = GalleryItem(index);
    const RECT item{rect.left, rect.top, rect.right, rect.bottom};
    // Two frames, each one pixel wide, are drawn around the item below, so the picture starts two
    // pixels in.
    const RECT inside{item.left + 2, item.top + 2, item.right - 2, item.bottom - 2};
    const uint32_t flags = list && IsGalleryDefault(list) ? uint32_t{lpfDefault} : 0u;
    const int32_t level = list && list->GetListKind() == gkOutline ? 0 : -1;
    // The layouts grow as items are drawn: drawing item 4 with two records stored extends them to
    // five. The reference is taken after the resize, which may move the records.
    if (index >= static_cast<int32_t>(galleryLayouts_.size())) galleryLayouts_.resize(static_cast<size_t>(index) + 1);
    TListPreviewLayout& layout = galleryLayouts_[static_cast<size_t>(index)];
    DrawListPreview(list, false, level, *doc_, kPreviewBack, &layout, flags, kAutoLineCount, inside, dc);
    layout.ItemIndex = index;
    const bool selected = (state & ODS_SELECTED) != 0;
    // Both frames take the highlight colour for the selected item, giving a border two pixels
    // thick; otherwise they blend into the form and the list.
    FrameBox(dc, item, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    const RECT second{item.left + 1, item.top + 1, item.right - 1, item.bottom - 1};
    FrameBox(dc, second, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
}

// The button at the item's bottom right corner, the pop-up at its top left.
bool TListForm::HitTestGallery(TPoint32 screen, TPoint32& button, TRect& preview) {
    if (!doc_ || !LstBx->HandleAllocated()) return false;
    const int32_t index = LstBx->ItemAtPos(LstBx->ScreenToClient(screen));
    // An item that hasn't been drawn since the last refill may have no layout yet, and "(No list)"
    // has no list to show in full.
    if (index < 0 || index >= static_cast<int32_t>(galleryLayouts_.size()) || !GalleryItem(index)) return false;
    const TListPreviewLayout& layout = galleryLayouts_[static_cast<size_t>(index)];
    // The pop-up is offered only where drawing found that the list didn't fit its item.
    if (!layout.Truncated) return false;
    const TRect item = LstBx->ItemRect(index);
    const TPoint32 topLeft = LstBx->ClientToScreen(TPoint32{item.left, item.top});
    const TPoint32 bottomRight = LstBx->ClientToScreen(TPoint32{item.right, item.bottom});
    const int32_t inset = ScaleToScreenDpi(32);
    button = {bottomRight.x - inset, bottomRight.y - inset};
    // Two pixels are added in each direction for the border that PaintFullGalleryItem leaves free:
    // a full width of 200 gives a pop-up 202 wide with 200 inside.
    preview = {topLeft.x, topLeft.y, topLeft.x + layout.FullWidth + 2, topLeft.y + layout.FullHeight + 2};
    previewItem_ = index;
    return true;
}

void TListForm::PaintFullGalleryItem(HDC__* dc, const TRect& client) {
    // The gallery may have changed since the hit test, so the noted index is looked up again and
    // nil ends the painting.
    TAutoList* list = previewItem_ >= 0 ? GalleryItem(previewItem_) : nullptr;
    if (!list || !doc_) return;
    const RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    const uint32_t flags = IsGalleryDefault(list) ? uint32_t{lpfDefault} : 0u;
    const int32_t level = list->GetListKind() == gkOutline ? 0 : -1;
    DrawListPreview(list, false, level, *doc_, kPreviewBack, nullptr, flags, kAutoLineCount, inside, dc);
}

// Runs the dialog once and writes the outcome into call. It returns false if there is no document
// or the user doesn't confirm, and then the result fields are left alone. True with a nil result
// means confirmed without a list.
bool ShowListDialog(TListDialogCall& call) {
    if (!call.doc) return false;
    RegisterListFormClasses();
    // The form has no owner, so this pointer is what destroys it on each way out.
    std::unique_ptr<TListForm> form(NewForm<TListForm>(nullptr));
    form->Open(call);
    if (form->ShowModal() != mrOK) return false;
    // Read before TakeResult takes the list out of State. It tells a mixed selection confirmed
    // unchanged from a deliberate choice of no list, as both give a nil result.
    call.keptMixed = !form->State->Current() && form->State->Mixed();
    int32_t level = call.level;
    call.result = form->State->TakeResult(level);
    // The caller's level is replaced only together with a list; otherwise it keeps the value it
    // came with.
    if (call.result) call.level = level;
    // A hidden box counts as 0, the selected paragraphs, so the caller doesn't redefine a list the
    // user was never asked about.
    call.applyTo = form->ApplyCmbBx->Visible() ? std::max(0, form->ApplyCmbBx->GetItemIndex()) : 0;
    return true;
}

// Has to run before the form is created, because loading it looks up the classes of its controls
// by name.
void RegisterListFormClasses() {
    RegisterFormatFormClasses();
    RegisterClassList({&TListForm::StaticClass(), &TLevelTextEdit::StaticClass(), &TBulPicSizeFrm::StaticClass(),
                       &TListManager::StaticClass(), &TTabControl::StaticClass()});
}
