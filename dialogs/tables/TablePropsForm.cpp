#include "dialogs/tables/TablePropsForm.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "dialogs/format/UndefinedValues.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"

namespace {

constexpr int32_t kMaxLength = 31680;  // twips: 22 inches
constexpr int kRowSheet = 1;

}  // namespace

std::string RowCaption(const std::vector<int32_t>& rows) {
    if (rows.empty()) return "";
    if (rows.size() == 1) return Format("Row %s", {std::to_string(rows[0] + 1)});
    bool run = true;
    for (size_t i = 1; i < rows.size() && run; ++i) run = rows[i] == rows[i - 1] + 1;
    if (run) return Format("Rows %s-%s", {std::to_string(rows.front() + 1), std::to_string(rows.back() + 1)});
    return Format("%s rows", {std::to_string(rows.size())});
}

bool HeaderRowAllowed(const std::vector<int32_t>& rows, const std::vector<TTableRowImage>& images) {
    if (rows.empty()) return false;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i] != rows[i - 1] + 1) return false;
    const int32_t first = rows.front();
    return first == 0 || (first - 1 < static_cast<int32_t>(images.size()) && images[first - 1].HeadingRow != 0);
}

const TClassInfo& TTablePropsForm::StaticClass() {
    using F = TTablePropsForm;
    static const TClassInfo info(
        "TTablePropsForm", &TFormatDlgForm::StaticClass(), FormCreator<TTablePropsForm>(), {},
        {PublishField<&F::Pages>("Pages"), PublishField<&F::TableSheet>("TableSheet"),
         PublishField<&F::RowSheet>("RowSheet"), PublishField<&F::TableLAlignRadBtn>("TableLAlignRadBtn"),
         PublishField<&F::TableCAlignRadBtn>("TableCAlignRadBtn"),
         PublishField<&F::TableRAlignRadBtn>("TableRAlignRadBtn"), PublishField<&F::LeftIndentLbl>("LeftIndentLbl"),
         PublishField<&F::LeftIndentEdt>("LeftIndentEdt"), PublishField<&F::RowLbl>("RowLbl"),
         PublishField<&F::RowHeightChkBx>("RowHeightChkBx"), PublishField<&F::RowHeightCmbBx>("RowHeightCmbBx"),
         PublishField<&F::RowHeightEdt>("RowHeightEdt"), PublishField<&F::CantSplitChkBx>("CantSplitChkBx"),
         PublishField<&F::HeaderRowChkBx>("HeaderRowChkBx")});
    return info;
}

void TTablePropsForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    const std::string suffix = GetUnitSuffix();
    for (TUpDownEdit* edit : {LeftIndentEdt, RowHeightEdt}) {
        edit->SetTailString(suffix);
        edit->SetMin(TwipsToCurrentUnit(edit == LeftIndentEdt ? -kMaxLength : 0));
        edit->SetMax(TwipsToCurrentUnit(kMaxLength));
        edit->SetNotifyChanges(true);
        edit->OnValChange = change;
    }
    for (TRadioButton* button : {TableLAlignRadBtn, TableCAlignRadBtn, TableRAlignRadBtn}) button->OnClick = change;
    for (TCheckBox* box : {RowHeightChkBx, CantSplitChkBx, HeaderRowChkBx}) box->OnClick = change;
    RowHeightCmbBx->Items().Add("at least");
    RowHeightCmbBx->Items().Add("exactly");
    RowHeightCmbBx->OnChange = change;
}

void TTablePropsForm::Open(const std::vector<TTableRowImage>& images, const std::vector<int32_t>& selected) {
    images_ = images;
    own_ = images;
    selected_ = selected;
    LoadControls();
}

int32_t TTablePropsForm::TableLeft() const {
    int32_t left = images_.empty() ? 0 : images_[0].LeftOffset;
    for (const TTableRowImage& image : images_) left = std::min(left, image.LeftOffset);
    return left;
}

bool TTablePropsForm::Exactly() const {
    return RowHeightCmbBx->GetItemIndex() == 1;
}

// Values the chosen rows do not share show as grayed boxes and an empty edit, and stay as they are until set.
void TTablePropsForm::LoadControls() {
    loaded_ = false;
    if (images_.empty()) return;
    const int32_t alignment = images_[0].Alignment;
    TableLAlignRadBtn->SetChecked(alignment == 0);
    TableCAlignRadBtn->SetChecked(alignment == 1);
    TableRAlignRadBtn->SetChecked(alignment == 2);
    LeftIndentEdt->SetUnitValue(TableLeft());
    LeftIndentEdt->SetEnabled(alignment == 0);
    RowLbl->SetCaption(RowCaption(selected_));
    const auto same = [&](auto field) {
        for (int32_t row : selected_)
            if (field(images_[static_cast<size_t>(row)]) != field(images_[static_cast<size_t>(selected_[0])])) return false;
        return true;
    };
    const TTableRowImage& first = images_[static_cast<size_t>(selected_[0])];
    const bool sameHeight = same([](const TTableRowImage& i) { return i.Height; });
    RowHeightChkBx->AllowGrayed = !sameHeight;
    RowHeightChkBx->SetState(!sameHeight ? cbGrayed : first.Height != 0 ? cbChecked : cbUnchecked);
    const bool specified = RowHeightChkBx->State() == cbChecked;
    RowHeightCmbBx->SetEnabled(specified);
    RowHeightEdt->SetEnabled(specified);
    if (specified) {
        RowHeightCmbBx->SetItemIndex(first.Height < 0 ? 1 : 0);
        RowHeightEdt->SetUnitValue(std::abs(first.Height));
    } else {
        if (RowHeightCmbBx->GetItemIndex() < 0) RowHeightCmbBx->SetItemIndex(0);
        RowHeightEdt->SetUnitValue(0);
    }
    const bool sameSplit = same([](const TTableRowImage& i) { return i.CannotSplit; });
    CantSplitChkBx->AllowGrayed = !sameSplit;
    CantSplitChkBx->SetState(!sameSplit ? cbGrayed : first.CannotSplit ? cbUnchecked : cbChecked);
    const bool sameHeader = same([](const TTableRowImage& i) { return i.HeadingRow; });
    HeaderRowChkBx->AllowGrayed = !sameHeader;
    HeaderRowChkBx->SetState(!sameHeader ? cbGrayed : first.HeadingRow ? cbChecked : cbUnchecked);
    HeaderRowChkBx->SetEnabled(HeaderRowAllowed(selected_, images_));
    loaded_ = true;
}

void TTablePropsForm::ControlChange(TObject* sender) {
    if (!loaded_) return;
    if (sender == TableLAlignRadBtn || sender == TableCAlignRadBtn || sender == TableRAlignRadBtn) {
        const int32_t alignment = sender == TableLAlignRadBtn ? 0 : sender == TableCAlignRadBtn ? 1 : 2;
        for (TTableRowImage& image : images_) image.Alignment = alignment;
    } else if (sender == LeftIndentEdt) {
        if (!LeftIndentEdt->IsValid()) return;
        const int32_t shift = LeftIndentEdt->GetUnitValue() - TableLeft();
        for (TTableRowImage& image : images_) {
            image.LeftOffset += shift;
            for (int32_t c = 0; c < std::clamp(image.CellCount, 0, kMaxTableCells); ++c)
                if (image.Cells[c].RightX != kUndefinedCellValue) image.Cells[c].RightX += shift;
        }
    } else {
        for (int32_t row : selected_) {
            TTableRowImage& image = images_[static_cast<size_t>(row)];
            const TTableRowImage& own = own_[static_cast<size_t>(row)];
            if (sender == RowHeightChkBx) {
                const TCheckBoxState state = RowHeightChkBx->State();
                image.Height = state == cbGrayed  ? own.Height
                               : state == cbChecked ? (Exactly() ? -1 : 1) * RowHeightEdt->GetUnitValue()
                                                    : 0;
            } else if (sender == RowHeightCmbBx) {
                image.Height = (Exactly() ? -1 : 1) * std::abs(image.Height);
            } else if (sender == RowHeightEdt) {
                if (!RowHeightEdt->IsValid() || RowHeightChkBx->State() != cbChecked) return;
                image.Height = (Exactly() ? -1 : 1) * RowHeightEdt->GetUnitValue();
            } else if (sender == CantSplitChkBx) {
                const TCheckBoxState state = CantSplitChkBx->State();
                image.CannotSplit = state == cbGrayed ? own.CannotSplit : state == cbChecked ? 0 : 1;
            } else if (sender == HeaderRowChkBx) {
                const TCheckBoxState state = HeaderRowChkBx->State();
                image.HeadingRow = state == cbGrayed ? own.HeadingRow : state == cbChecked ? 1 : 0;
            }
        }
    }
    // Only the states that follow from the change: the boxes keep what the user set, the edits what was typed.
    loaded_ = false;
    LeftIndentEdt->SetEnabled(images_[0].Alignment == 0);
    const bool specified = RowHeightChkBx->State() == cbChecked;
    RowHeightCmbBx->SetEnabled(specified);
    RowHeightEdt->SetEnabled(specified);
    loaded_ = true;
}

namespace {

int gLastPage = 0;  // the page last closed with OK, for the run

}  // namespace

bool ShowTablePropertiesDialog(std::vector<TTableRowImage>& images, const std::vector<int32_t>& selected,
                               bool wholeRows) {
    if (images.empty() || selected.empty()) return false;
    RegisterClassList({&TTablePropsForm::StaticClass(), &TPageControl::StaticClass(), &TTabSheet::StaticClass(),
                       &TGroupBox::StaticClass(), &TRadioButton::StaticClass(), &TLabel::StaticClass(),
                       &TUpDownEdit::StaticClass(), &TCheckBox::StaticClass(), &TComboBox::StaticClass()});
    std::unique_ptr<TTablePropsForm> form(NewForm<TTablePropsForm>(nullptr));
    form->Open(images, selected);
    const int page = std::min(wholeRows && gLastPage < kRowSheet ? kRowSheet : gLastPage, form->Pages->PageCount() - 1);
    form->Pages->SetActivePage(form->Pages->Page(page));
    if (form->ShowModal() != mrOK) return false;
    for (int i = 0; i < form->Pages->PageCount(); ++i)
        if (form->Pages->Page(i) == form->Pages->ActivePage()) gLastPage = i;
    images = form->Images();
    return true;
}
