// The Date & Time dialog keeps its own copy of every language's formats: defaults, edits and restores only reach
// the options when OK closes it, so Cancel leaves them all as they were.
#include "dialogs/insert/DateTimeForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/format/UndefinedValues.h"
#include "document/fields/DateTimeLocale.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "graphics/Bitmap.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"
#include "tools/LanguageManager.h"

namespace {

constexpr int kSystemDateGlyph = 4;    // the shared glyph beside the system's short and long date
constexpr int kMarkerWidth = 13;       // the "D" or "T" column
constexpr int kGlyphColumnEnd = 24;    // the glyph column ends here (inclusive)
// The format's text starts 27 pixels in, 3 past the glyph column's inclusive end at 24, before
// scaling.
constexpr int kTextLeft = 2 + 25;

// Widens a language number to pointer size, so that it can be compared with the numbers the combo
// box items carry in their object slot. Those slots hold plain numbers, not objects, and must
// never be dereferenced.
intptr_t AsObject(int32_t value) { return static_cast<intptr_t>(value); }

// Puts a line feed after each carriage return, since a Windows multi-line edit breaks lines at the
// pair: "a\rb" becomes "a\r\nb". The input must use lone carriage returns, as DateFormatLegend
// does; an existing pair would end up with two line feeds.
std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\r') out += '\n';
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- TDateTimeForm

const TClassInfo& TDateTimeForm::StaticClass() {
    // Built once, on the first call. The names are plain strings that the compiler does not check
    // against the members, so a renamed control has to be changed in both places.
    static const TClassInfo info(
        "TDateTimeForm", &TFormatDlgForm::StaticClass(), FormCreator<TDateTimeForm>(), {},
        {PublishField<&TDateTimeForm::FmtLbl>("FmtLbl"), PublishField<&TDateTimeForm::FmtLstBx>("FmtLstBx"),
         PublishField<&TDateTimeForm::DefDateFmtBtn>("DefDateFmtBtn"),
         PublishField<&TDateTimeForm::DefTimeFmtBtn>("DefTimeFmtBtn"),
         PublishField<&TDateTimeForm::EditBtn>("EditBtn"), PublishField<&TDateTimeForm::RestoreBtn>("RestoreBtn"),
         PublishField<&TDateTimeForm::LangLbl>("LangLbl"), PublishField<&TDateTimeForm::LangCmbBx>("LangCmbBx"),
         PublishField<&TDateTimeForm::CaseLbl>("CaseLbl"), PublishField<&TDateTimeForm::CaseLstBx>("CaseLstBx"),
         PublishField<&TDateTimeForm::AutoUpdateChkBx>("AutoUpdateChkBx")});
    return info;
}

TDateTimeForm::TDateTimeForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Runs the base class first, then attaches the handlers. The control pointers start as null and
// are dereferenced here, so this can only run once the form's controls exist.
void TDateTimeForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpDateTime);
    // The order has to match TDateCaseRow, because the selected row number is passed on as the
    // case: row 3, "First capital", is dcFirstCapital.
    for (const char* row : {"Original case", "Uppercase", "Lowercase", "First capital", "Title case"})
        CaseLstBx->Items().Add(row);
    // Owner drawing is essential here: the items hold only format numbers as text, and DrawRow
    // paints what the user sees from rows_.
    FmtLstBx->SetStyle(lbOwnerDrawFixed);
    FmtLstBx->SetItemHeight(ScaleForLargeFont(18));
    FmtLstBx->Font().SetName("Arial");
    FmtLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        DrawRow(index, rect);
    };
    // Ignored until Open has finished, since until then the list and rows_ are still being set up.
    FmtLstBx->OnClick = [this](TObject*) {
        if (ready_) UpdateButtons();
    };
    // A double-click on a row ends the dialog as OK does, so ShowDateTimeDialog goes on to Accept
    // with that row selected.
    FmtLstBx->OnDblClick = [this](TObject*) {
        if (FmtLstBx->GetItemIndex() >= 0) SetModalResult(mrOK);
    };
    FmtLstBx->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { HintAt(x, y); };
    CaseLstBx->OnClick = [this](TObject*) {
        if (ready_) FillList();
    };
    LangCmbBx->OnChange = [this](TObject*) {
        if (!ready_ || LangCmbBx->GetItemIndex() < 0) return;
        language_ = static_cast<int32_t>(reinterpret_cast<intptr_t>(LangCmbBx->Items().GetObject(LangCmbBx->GetItemIndex())));
        // A row position means nothing across languages, as the lists can start at different
        // formats. Clearing the selection makes FillList choose the first row instead of keeping
        // the old position.
        FmtLstBx->SetItemIndex(-1);
        FillList();
        FmtLstBx->SetFocus();
    };
    DefDateFmtBtn->OnClick = [this](TObject*) { DefaultClick(false); };
    DefTimeFmtBtn->OnClick = [this](TObject*) { DefaultClick(true); };
    EditBtn->OnClick = [this](TObject*) { EditClick(); };
    RestoreBtn->OnClick = [this](TObject*) { RestoreClick(); };
}

// Fills the dialog with ready_ off, so that the handlers do not react to half-filled controls. The
// language has to be settled before the first FillList, because Info() looks up the format set by
// language_.
void TDateTimeForm::Open(int32_t language) {
    ready_ = false;
    copy_.Assign(DateTimeFormats());
    // Taken once, so that every row shows the same moment however often the list is refilled.
    sample_ = CurrentDateTime();
    const TStringList& languages = LangManager().Languages();
    TStrings& items = LangCmbBx->Items();
    {
        TUpdateScope update(items);
        for (int i = 0; i < languages.Count(); ++i) items.AddObject(languages[i], languages.GetObject(i));
    }
    // Tries the requested language, then the user's own date language, then the first in the list.
    // With an empty list no row is selected and language_ keeps the requested number.
    int row = items.IndexOfObject(reinterpret_cast<void*>(AsObject(language)));
    if (row < 0) row = items.IndexOfObject(reinterpret_cast<void*>(AsObject(UserDateLanguage())));
    if (row < 0 && items.Count() > 0) row = 0;
    LangCmbBx->SetItemIndex(row);
    language_ = row >= 0 ? static_cast<int32_t>(reinterpret_cast<intptr_t>(items.GetObject(row))) : language;
    // A stored case beyond the last row, such as 7, falls back to the original case.
    CaseLstBx->SetItemIndex(Options().misc.lastUsedDateTimeCaseFormat <= dcTitle
                                ? Options().misc.lastUsedDateTimeCaseFormat : dcOriginal);
    AutoUpdateChkBx->SetChecked(Options().misc.updDtTm);
    FillList();
    // lastUsed is a format number, not a row. In a language whose rows start at format 2, format 5
    // is found at row 3. Without a match the first row stays selected, as FillList left it.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Index == Info().lastUsed) FmtLstBx->SetItemIndex(static_cast<int32_t>(i));
    // The second pass brings the buttons in line with the row just selected. The rows are
    // unchanged, so no item is rewritten.
    FillList();
    ready_ = true;
}

// Looks the set up in the dialog's copy at each call, so it follows a change of language_. Changes
// made through the reference stay in copy_ until Accept.
TLangDateTimeFormatInfo& TDateTimeForm::Info() {
    return copy_.GetLangInfo(language_);
}

// Rows are kept where their text and format are unchanged so that the list does not flicker on a case change.
void TDateTimeForm::FillList() {
    TReadyGuard guard(ready_);
    std::vector<TDateTimeRow> rows = DateTimeRowsOf(Info(), sample_, CaseLstBx->GetItemIndex());
    TStrings& items = FmtLstBx->Items();
    const int selected = FmtLstBx->GetItemIndex();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The item's text is only the format number. An item is still put again when its rendering
        // changed, though the number is the same.
        const std::string key = std::to_string(rows[i].Index);
        // Missing items are added, changed ones replaced and surplus ones removed from the end:
        // going from 12 rows to 10 compares the first ten and deletes the last two. The size check
        // covers a list longer than the old rows_.
        if (static_cast<int>(i) >= items.Count()) {
            items.Add(key);
        } else if (i >= rows_.size() || rows_[i].Index != rows[i].Index || rows_[i].Text != rows[i].Text) {
            items.Put(static_cast<int>(i), key);
        }
    }
    while (items.Count() > static_cast<int>(rows.size())) items.Delete(items.Count() - 1);
    // Replaced only after the loop, which compares the new rows with the old ones.
    rows_ = std::move(rows);
    dateRows_ = DateRowCount(rows_, Info());
    if (selected >= 0 && selected < items.Count()) FmtLstBx->SetItemIndex(selected);
    if (FmtLstBx->GetItemIndex() < 0 && items.Count() > 0) FmtLstBx->SetItemIndex(0);
    FmtLstBx->Invalidate();
    UpdateButtons();
}

// Relies on the date rows coming before the time rows. With nothing selected the index is -1,
// which gives false, so callers check for a selection themselves.
bool TDateTimeForm::SelectedIsTime() const {
    return FmtLstBx->GetItemIndex() >= dateRows_;
}

void TDateTimeForm::UpdateButtons() {
    const int row = FmtLstBx->GetItemIndex();
    const bool any = row >= 0 && row < static_cast<int>(rows_.size());
    DefDateFmtBtn->SetEnabled(any && !SelectedIsTime());
    DefTimeFmtBtn->SetEnabled(any && SelectedIsTime());
    // Formats 0 and 1 are the system's short and long date, so they cannot be edited here. The
    // range test comes first because it guards the access to rows_.
    EditBtn->SetEnabled(any && rows_[row].Index > 1);
    RestoreBtn->SetEnabled(HasUserPictures(Info()));
}

// Paints the background first, so an index outside rows_ leaves an empty row. The columns must
// stay in step with the ones HintAt tests.
void TDateTimeForm::DrawRow(int32_t index, const TRect& rect) {
    TControlCanvas& canvas = FmtLstBx->Canvas();
    canvas.FillRect(rect);
    if (index < 0 || index >= static_cast<int32_t>(rows_.size())) return;
    const TDateTimeRow& row = rows_[index];
    const TLangDateTimeFormatInfo& info = Info();
    const char* marker = row.Index == info.defaultDate ? "D" : row.Index == info.defaultTime ? "T" : nullptr;
    const uint8_t style = canvas.Font().GetStyle();
    if (marker) {
        canvas.Font().SetStyle(style | fsBold);
        canvas.TextOut(rect.left + ScaleForLargeFont(2), rect.top + (rect.Height() - canvas.TextHeight(marker)) / 2,
                       marker);
        // Bold applies to the marker alone; it is taken off before the format's text is drawn.
        canvas.Font().SetStyle(style & ~fsBold);
    }
    if (row.Index <= 1) {
        TBitmap glyph;
        DrawSharedGlyph(kSystemDateGlyph, glyph, canvas.Brush().GetColor());
        const int side = ScaleToScreenDpi(11);
        const int left = rect.left + ScaleForLargeFont(kMarkerWidth);
        const int top = rect.top + (rect.Height() - side) / 2;
        canvas.DrawStretched(TRect{left, top, left + side, top + side}, &glyph);
    }
    // The height is measured on a fixed "Ag" instead of the row's own text, so all rows sit at the
    // same level. In a row 18 high, a text height of 14 puts the text 2 below the top.
    canvas.TextOutW(rect.left + ScaleForLargeFont(kTextLeft),
                    rect.top + (rect.Height() - canvas.TextHeight("Ag")) / 2, row.Text);
}

// Chooses the hint by column: below 13 the default marker, from 13 to 24 the system glyph, both
// scaled. Elsewhere, or off the rows, the hint is empty and hides the one showing.
void TDateTimeForm::HintAt(int x, int y) {
    const int row = FmtLstBx->ItemAtPos(TPoint32{x, y});
    std::string hint;
    if (row >= 0 && row < static_cast<int>(rows_.size())) {
        const int index = rows_[row].Index;
        if (x < ScaleForLargeFont(kMarkerWidth)) {
            if (index == Info().defaultDate) hint = "Default date format for the selected language";
            if (index == Info().defaultTime) hint = "Default time format for the selected language";
        } else if (x <= ScaleForLargeFont(kGlyphColumnEnd)) {
            if (index == 0) hint = "\"Short Date\" format from the Windows Regional Settings";
            if (index == 1) hint = "\"Long Date\" format from the Windows Regional Settings";
        }
    }
    // Mouse moves arrive continuously; leaving here while the hint is the same keeps it from being
    // activated again at each one.
    if (hint == FmtLstBx->Hint()) return;
    FmtLstBx->SetHint(hint);
    if (TApp* app = Application()) {
        POINT cursor{};
        // x and y are relative to the list, so the pointer's screen position is fetched for
        // placing the hint.
        GetCursorPos(&cursor);
        if (hint.empty())
            app->HideHint();
        else
            app->ActivateHint(TPoint32{cursor.x, cursor.y});
    }
}

// Stores the format's number, not its row. Whether the row is a date or a time is not tested here:
// UpdateButtons enables each button only for its own kind. The texts stay the same, so a repaint
// is enough to move the marker.
void TDateTimeForm::DefaultClick(bool time) {
    const int row = FmtLstBx->GetItemIndex();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    (time ? Info().defaultTime : Info().defaultDate) = rows_[row].Index;
    Info().kept = true;
    FmtLstBx->Invalidate();
}

void TDateTimeForm::EditClick() {
    const int row = FmtLstBx->GetItemIndex();
    if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].Index <= 1) return;
    std::wstring picture = rows_[row].Picture;
    // Cancel and an unchanged picture both end here, so merely looking at a built-in format does
    // not turn it into one of the user's own.
    if (!ShowEditDateFormatDialog(picture, SelectedIsTime(), language_) || picture == rows_[row].Picture) return;
    // overrides is indexed by format number and holds text in the default code page, the same one
    // DateTimeRowsOf uses to convert patterns back.
    Info().overrides[rows_[row].Index] = WideToCodePage(picture, DefaultCodePage());
    Info().kept = true;
    FillList();
}

void TDateTimeForm::RestoreClick() {
    if (MsgBox("Do you want to restore the original date/time formats for the selected language?", mkConfirmation,
               mbYes | mbNo) != mrYes)
        return;
    // The strings are emptied but the entries stay, because their position is the format number.
    // The default date and time formats are not reset.
    for (std::string& picture : Info().overrides) picture.clear();
    Info().kept = true;
    FillList();
}

// Call only after OK. The last used format goes into the copy first, since the assignment below
// then hands the whole copy over to the options.
void TDateTimeForm::Accept() {
    const int row = FmtLstBx->GetItemIndex();
    if (row >= 0 && row < static_cast<int>(rows_.size())) {
        Info().lastUsed = rows_[row].Index;
        Info().kept = true;
    }
    DateTimeFormats().Assign(copy_);
    // With no case selected the index is -1, which would become 255 in a byte; the maximum makes
    // it 0, the original case.
    Options().misc.lastUsedDateTimeCaseFormat = static_cast<uint8_t>(std::max(0, CaseLstBx->GetItemIndex()));
    Options().misc.updDtTm = AutoUpdateChkBx->Checked();
}

// ---------------------------------------------------------------- TEditDateFmtForm

const TClassInfo& TEditDateFmtForm::StaticClass() {
    static const TClassInfo info(
        "TEditDateFmtForm", &TFormatDlgForm::StaticClass(), FormCreator<TEditDateFmtForm>(), {},
        {PublishField<&TEditDateFmtForm::FormatLbl>("FormatLbl"),
         PublishField<&TEditDateFmtForm::FormatEdt>("FormatEdt"),
         PublishField<&TEditDateFmtForm::PreviewLbl>("PreviewLbl"),
         PublishField<&TEditDateFmtForm::PreviewEdt>("PreviewEdt"),
         PublishField<&TEditDateFmtForm::LegendLbl>("LegendLbl"),
         PublishField<&TEditDateFmtForm::LegendMemo>("LegendMemo")});
    return info;
}

TEditDateFmtForm::TEditDateFmtForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TEditDateFmtForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    PreviewEdt->SetColor(kColorBtnFace);
    LegendMemo->SetColor(kColorBtnFace);
    PreviewEdt->Font().SetName("Arial");
    FormatEdt->OnChange = [this](TObject*) { UpdatePreview(); };
}

// The moment and the locale are set before the text, because a change of the text renders the
// preview with both. The closing call fills the preview even if setting the text raises no change
// event.
void TEditDateFmtForm::Open(const std::wstring& picture, bool timeOnly, int32_t locale) {
    sample_ = CurrentDateTime();
    locale_ = locale;
    LegendMemo->SetText(CrLf(DateFormatLegend(timeOnly)));
    FormatEdt->SetTextW(picture);
    UpdatePreview();
}

void TEditDateFmtForm::UpdatePreview() {
    const std::wstring picture = FormatEdt->GetTextW();
    PreviewEdt->SetTextW(picture.empty() ? std::wstring() : FormatDateTimeLocale(picture, locale_, sample_));
}

// The base class's checks come first, and their failure ends the validation without this message.
bool TEditDateFmtForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    if (!FormatEdt->GetTextW().empty()) return true;
    FormatEdt->SetFocus();
    MsgBox("Please specify a non-blank format.", mkInformation, mbOK);
    return false;
}

std::wstring TEditDateFmtForm::Picture() const {
    return FormatEdt->GetTextW();
}

// ---------------------------------------------------------------- entries

namespace {

// Called before either form is created. It therefore runs again when the picture editor is opened
// from the Date & Time dialog.
void RegisterDateForms() {
    RegisterClassList({&TDateTimeForm::StaticClass(), &TEditDateFmtForm::StaticClass(), &TLabel::StaticClass(),
                       &TListBox::StaticClass(), &TButton::StaticClass(), &TComboBox::StaticClass(),
                       &TCheckBox::StaticClass(), &TEditW::StaticClass(), &TMemo::StaticClass()});
}

}  // namespace

TDateTimeForm* NewDateTimeForm(int32_t language) {
    RegisterDateForms();
    TDateTimeForm* form = NewForm<TDateTimeForm>(nullptr);
    form->Open(language);
    return form;
}

// language is written only on OK. It can differ from the one passed in even if the user never
// touched the language list, since Open may have fallen back to another.
bool ShowDateTimeDialog(int32_t& language) {
    std::unique_ptr<TDateTimeForm> form(NewDateTimeForm(language));
    if (form->ShowModal() != mrOK) return false;
    form->Accept();
    language = form->ChosenLanguage();
    return true;
}

// On Cancel the picture is left as it was. On OK it is read while the form still exists, as the
// form is destroyed on return.
bool ShowEditDateFormatDialog(std::wstring& picture, bool timeOnly, int32_t locale) {
    RegisterDateForms();
    std::unique_ptr<TEditDateFmtForm> form(NewForm<TEditDateFmtForm>(nullptr));
    form->Open(picture, timeOnly, locale);
    if (form->ShowModal() != mrOK) return false;
    picture = form->Picture();
    return true;
}
