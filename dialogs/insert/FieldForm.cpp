// The Field dialog. What an instruction says and what a choice writes live in FieldEntries; this file keeps the
// window: which groups show for the entry, the lists filled from the document, and OK only when the entry can be
// completed.
#include "dialogs/insert/FieldForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "document/fields/DateTimeLocale.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/HelpTopics.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/Panel.h"

namespace {

constexpr size_t kNoteLabelLength = 24;
// The date fields whose sample is a date of the document.
constexpr uint8_t kCreateDateType = 21;
constexpr uint8_t kSaveDateType = 22;
constexpr uint8_t kPrintDateType = 23;
constexpr int kFirstHeadingId = 1;  // the built-in id of the first heading style

std::string Ansi(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

std::wstring Wide(const std::string& text) {
    return CodePageToWide(text, DefaultCodePage());
}

// The note's text as its list shows it: control characters left out, trimmed, cut to 24 characters and "...".
std::wstring NoteLabel(TDoc& doc, TField* reference) {
    TDocRangeRec range;
    if (!reference->Partner || !doc.GetFieldRange(reference->Partner, range)) return {};
    std::wstring text;
    doc.GetParTextW(range.StartPos.ParIndex, text);
    std::wstring label;
    for (size_t i = std::min<size_t>(std::max(range.StartPos.CharIndex, 0), text.size()); i < text.size(); ++i)
        if (text[i] >= 32) label += text[i];
    const size_t first = label.find_first_not_of(L' ');
    const size_t last = label.find_last_not_of(L' ');
    label = first == std::wstring::npos ? std::wstring() : label.substr(first, last - first + 1);
    if (label.size() > kNoteLabelLength) label = label.substr(0, kNoteLabelLength) + L"...";
    return label;
}

// The bookmark around a note's reference mark, without making one.
std::wstring BookmarkAround(TDoc& doc, TField* reference) {
    TDocRangeRec mark;
    if (!doc.GetFieldRange(reference, mark)) return {};
    TField* around = doc.GetFieldAt(mark.StartPos, nullptr, nullptr, kAnyFieldType, fkBookmark);
    return around ? around->Instruction : std::wstring();
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace

const TClassInfo& TFieldForm::StaticClass() {
    static const TClassInfo info(
        "TFieldForm", &TFormatDlgForm::StaticClass(), FormCreator<TFieldForm>(), {},
        {PublishField<&TFieldForm::FieldLbl>("FieldLbl"), PublishField<&TFieldForm::FieldLstBx>("FieldLstBx"),
         PublishField<&TFieldForm::DescLbl>("DescLbl"), PublishField<&TFieldForm::Desc2Lbl>("Desc2Lbl"),
         PublishField<&TFieldForm::FmtLbl>("FmtLbl"), PublishField<&TFieldForm::CaseLstBx>("CaseLstBx"),
         PublishField<&TFieldForm::NumFmtLbl>("NumFmtLbl"), PublishField<&TFieldForm::NumFmtLstBx>("NumFmtLstBx"),
         PublishField<&TFieldForm::DateFmtLbl>("DateFmtLbl"),
         PublishField<&TFieldForm::DateFmtLstBx>("DateFmtLstBx"),
         PublishField<&TFieldForm::TimeFmtLbl>("TimeFmtLbl"),
         PublishField<&TFieldForm::TimeFmtLstBx>("TimeFmtLstBx"), PublishField<&TFieldForm::StyleLbl>("StyleLbl"),
         PublishField<&TFieldForm::StyleLstBx>("StyleLstBx"),
         PublishField<&TFieldForm::SearchPagePanel>("SearchPagePanel"),
         PublishField<&TFieldForm::SearchLbl>("SearchLbl"),
         PublishField<&TFieldForm::SearchFromTopRadBtn>("SearchFromTopRadBtn"),
         PublishField<&TFieldForm::SearchFromBottomRadBtn>("SearchFromBottomRadBtn"),
         PublishField<&TFieldForm::BookmarkLbl>("BookmarkLbl"),
         PublishField<&TFieldForm::BookmarkLstBx>("BookmarkLstBx"),
         PublishField<&TFieldForm::HyperlinkChkBx>("HyperlinkChkBx"),
         PublishField<&TFieldForm::RelPosChkBx>("RelPosChkBx"),
         PublishField<&TFieldForm::NoteRefPanel>("NoteRefPanel"), PublishField<&TFieldForm::NoteRefLbl>("NoteRefLbl"),
         PublishField<&TFieldForm::NoteRefCmbBx>("NoteRefCmbBx"),
         PublishField<&TFieldForm::NoteRefInsFormattedChkBx>("NoteRefInsFormattedChkBx"),
         PublishField<&TFieldForm::NoteRefInsHLinkChkBx>("NoteRefInsHLinkChkBx"),
         PublishField<&TFieldForm::WhichNoteLbl>("WhichNoteLbl"),
         PublishField<&TFieldForm::FootnoteLstBx>("FootnoteLstBx"),
         PublishField<&TFieldForm::EndnoteLstBx>("EndnoteLstBx")});
    return info;
}

TFieldForm::TFieldForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TFieldForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpField);
    StyleLstBx->SetSorted(true);
    for (const TFieldDialogEntry& entry : FieldDialogEntries) FieldLstBx->Items().Add(entry.Name);
    for (const char* row : {"Original case", "Uppercase", "Lowercase", "First capital", "Title case"})
        CaseLstBx->Items().Add(row);
    for (const char* row : {"1, 2, 3, 4, 5, ...", "a, b, c, d, e, ...", "A, B, C, D, E, ...", "i, ii, iii, iv, v, ...",
                            "I, II, III, IV, V, ..."})
        NumFmtLstBx->Items().Add(row);
    NoteRefCmbBx->Items().Add("footnote");
    NoteRefCmbBx->Items().Add("endnote");
    const auto change = [this](TObject*) {
        if (ready_) FieldLstBxClick();
    };
    FieldLstBx->OnClick = change;
    NoteRefCmbBx->OnChange = change;
    FootnoteLstBx->OnClick = change;
    EndnoteLstBx->OnClick = change;
    NumFmtLstBx->OnClick = [this](TObject*) { numberClicked_ = true; };
    for (TListBox* list : {FieldLstBx, CaseLstBx, NumFmtLstBx, DateFmtLstBx, TimeFmtLstBx, StyleLstBx, BookmarkLstBx,
                           static_cast<TListBox*>(FootnoteLstBx), static_cast<TListBox*>(EndnoteLstBx)})
        list->OnDblClick = [this](TObject*) { DoubleClick(); };
}

void TFieldForm::Open(TDoc& doc) {
    ready_ = false;
    doc_ = &doc;
    language_ = doc.GetCurrentLanguage();
    CaseLstBx->SetItemIndex(0);
    NumFmtLstBx->SetItemIndex(0);
    const TLangDateTimeFormatInfo& info = DateTimeFormats().GetLangInfo(language_);
    for (const bool time : {false, true}) {
        TListBox& list = time ? *TimeFmtLstBx : *DateFmtLstBx;
        std::vector<std::wstring>& pictures = time ? timePictures_ : datePictures_;
        const int preferred = time ? info.defaultTime : info.defaultDate;
        int selected = 0;
        for (const auto& [pattern, index] : info.GetFormats(time ? 0x02 : 0x01)) {
            if (index == preferred) selected = static_cast<int>(pictures.size());
            pictures.push_back(Wide(pattern));
            list.Items().Add(time ? Ansi(FormatDateTimeLocale(pictures.back(), language_, CurrentDateTime())) : "");
        }
        if (list.Items().Count() > 0) list.SetItemIndex(selected);
    }
    TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i)
        StyleLstBx->Items().AddObject(styles.DisplayNameOf(i), reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    int heading = styles.IndexOfId(kFirstHeadingId);
    if (heading < 0) heading = 0;
    const int headingRow = StyleLstBx->Items().IndexOfObject(reinterpret_cast<void*>(static_cast<intptr_t>(heading)));
    StyleLstBx->SetItemIndex(headingRow);
    doc.ReindexFields();
    const TStringList& bookmarks = doc.GetBookmarkList();
    for (int i = 0; i < bookmarks.Count(); ++i) BookmarkLstBx->Items().Add(bookmarks[i]);
    if (bookmarks.Count() > 0) BookmarkLstBx->SetItemIndex(0);
    RelPosChkBx->SetEnabled(doc.EditedHeaderFooter == nullptr);  // "above" or "below" means nothing there
    FillNotes();
    NoteRefCmbBx->SetItemIndex(0);
    FieldLstBx->SetItemIndex(RememberedFieldRow());
    ready_ = true;
    FieldLstBxClick();
}

// Every note reference of the document in document order, in the footnote or the endnote list.
void TFieldForm::FillNotes() {
    std::vector<std::pair<TDocRangeRec, TField*>> notes;
    for (int i = 0; i < doc_->Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc_->Fields[i]);
        TDocRangeRec range;
        if (field->Kind == fkNoteReference && doc_->GetFieldRange(field, range)) notes.emplace_back(range, field);
    }
    std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
        return a.first.StartPos.ParIndex != b.first.StartPos.ParIndex
                   ? a.first.StartPos.ParIndex < b.first.StartPos.ParIndex
                   : a.first.StartPos.CharIndex < b.first.StartPos.CharIndex;
    });
    TWideStringList footnotes, endnotes;
    for (const auto& [range, reference] : notes) {
        const bool endnote = reference->Partner && reference->Partner->Endnote;
        (endnote ? endnotes : footnotes).AddObject(NoteLabel(*doc_, reference), reference);
        (endnote ? endnotes_ : footnotes_).push_back(reference);
    }
    FootnoteLstBx->SetItemsW(footnotes);
    EndnoteLstBx->SetItemsW(endnotes);
}

int TFieldForm::Entry() const {
    const int row = FieldLstBx->GetItemIndex();
    return row >= 0 && row < kFieldEntryCount ? row : 0;
}

TListBoxW* TFieldForm::VisibleNotes() const {
    return NoteRefCmbBx->GetItemIndex() == 1 ? EndnoteLstBx : FootnoteLstBx;
}

void TFieldForm::FieldLstBxClick() {
    TReadyGuard guard(ready_);
    const TFieldDialogEntry& entry = FieldDialogEntries[Entry()];
    Desc2Lbl->SetText(std::string(entry.Description) + ".");
    const bool cased = !(entry.Flags & fefNoCase);
    FmtLbl->SetVisible(cased);
    CaseLstBx->SetVisible(cased);
    const bool number = entry.Flags & fefNumber, date = entry.Flags & fefDate, time = entry.Flags & fefTime;
    const bool style = entry.Flags & fefStyle, search = entry.Flags & fefSearch, mark = entry.Flags & fefBookmark;
    NumFmtLbl->SetVisible(number);
    NumFmtLstBx->SetVisible(number);
    DateFmtLbl->SetVisible(date);
    DateFmtLstBx->SetVisible(date);
    TimeFmtLbl->SetVisible(time);
    TimeFmtLstBx->SetVisible(time);
    StyleLbl->SetVisible(style);
    StyleLstBx->SetVisible(style);
    SearchPagePanel->SetVisible(search);
    BookmarkLbl->SetVisible(mark);
    BookmarkLstBx->SetVisible(mark);
    HyperlinkChkBx->SetVisible(entry.Type == ftPageRef);
    RelPosChkBx->SetVisible(entry.Type == ftPageRef);
    NoteRefPanel->SetVisible(entry.Type == ftNoteRef);
    TStrings& numbers = NumFmtLstBx->Items();
    if (OffersDefaultNumbering(entry.Type)) {
        if (numbers.Count() == kDefaultNumberingRow) numbers.Add("Use Default Numbering");
        if (!numberClicked_) NumFmtLstBx->SetItemIndex(kDefaultNumberingRow);
    } else if (numbers.Count() > kDefaultNumberingRow) {
        numbers.Delete(kDefaultNumberingRow);
    }
    if (NumFmtLstBx->GetItemIndex() < 0) NumFmtLstBx->SetItemIndex(0);
    const bool endnotes = NoteRefCmbBx->GetItemIndex() == 1;
    WhichNoteLbl->SetText(endnotes ? "Select end&note:" : "Select foot&note:");
    FootnoteLstBx->SetVisible(!endnotes);
    EndnoteLstBx->SetVisible(endnotes);
    if (TDlgButton* ok = DlgButtons()->Button(dbOK)) ok->SetEnabled(CanConfirm());
    FillDateSamples();
}

bool TFieldForm::CanConfirm() const {
    const TFieldDialogEntry& entry = FieldDialogEntries[Entry()];
    if ((entry.Flags & fefBookmark) && BookmarkLstBx->Items().Count() == 0) return false;
    if (entry.Type == ftNoteRef && VisibleNotes()->GetItemIndex() < 0 && instructionCount_ == 1) return false;
    return true;
}

void TFieldForm::FillDateSamples() {
    const TFieldDialogEntry& entry = FieldDialogEntries[Entry()];
    TDateTime sample = 0;
    if (entry.Type == kCreateDateType) sample = doc_->DocProps.Auto.Created;
    if (entry.Type == kSaveDateType) sample = doc_->DocProps.Auto.Revised;
    if (entry.Type == kPrintDateType) sample = doc_->DocProps.Auto.Printed;
    if (sample == 0) sample = CurrentDateTime();
    for (size_t i = 0; i < datePictures_.size(); ++i)
        DateFmtLstBx->Items().Put(static_cast<int>(i), Ansi(FormatDateTimeLocale(datePictures_[i], language_, sample)));
}

void TFieldForm::SelectFormat(TListBox& list, const std::vector<std::wstring>& pictures,
                              const std::wstring& picture) {
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] == picture) list.SetItemIndex(static_cast<int>(i));
}

void TFieldForm::LoadInstructions(uint8_t type, const std::vector<std::wstring>& instructions) {
    instructionCount_ = static_cast<int>(instructions.size());
    const std::wstring first = instructions.empty() ? std::wstring() : instructions.front();
    const int entryIndex = type == kAnyFieldType ? RememberedFieldRow() : FieldEntryOf(type, first, RememberedFieldRow());
    FieldLstBx->SetItemIndex(entryIndex);
    FieldLstBxClick();
    const TFieldDialogEntry& entry = FieldDialogEntries[entryIndex];
    if (type == kAnyFieldType || entry.Type != type) return;
    TReadyGuard guard(ready_);
    const TFieldChoice choice = ReadFieldChoice(entryIndex, first);
    if (entry.Flags & fefStyle) {
        std::string name;
        bool same = true;
        for (size_t i = 0; i < instructions.size(); ++i) {
            const std::string own = ParseStyleRefInstr(doc_->GetStyles(), instructions[i]).Name;
            if (i == 0) name = own;
            same = same && SameText(Wide(own), Wide(name));
        }
        StyleLstBx->SetItemIndex(same ? StyleLstBx->Items().IndexOf(name) : -1);
        SearchFromBottomRadBtn->SetChecked(choice.FromBottom);
        SearchFromTopRadBtn->SetChecked(!choice.FromBottom);
    }
    if (entry.Type == ftPageRef) {
        HyperlinkChkBx->SetChecked(choice.Hyperlink);
        RelPosChkBx->SetChecked(choice.RelativePosition);
        bool same = true;
        for (const std::wstring& instruction : instructions)
            same = same && SameText(ParseRefFieldInstr(instruction).Bookmark, choice.Bookmark);
        BookmarkLstBx->SetItemIndex(same ? BookmarkLstBx->Items().IndexOf(Ansi(choice.Bookmark)) : -1);
    }
    if (entry.Type == ftNoteRef) {
        NoteRefInsFormattedChkBx->SetChecked(choice.NoteFormatted);
        NoteRefInsHLinkChkBx->SetChecked(choice.NoteHyperlink);
        FootnoteLstBx->SetItemIndex(-1);
        EndnoteLstBx->SetItemIndex(-1);
        bool same = true;
        for (const std::wstring& instruction : instructions)
            same = same && SameText(ReadFieldChoice(entryIndex, instruction).NoteBookmark, choice.NoteBookmark);
        if (same && !choice.NoteBookmark.empty()) {
            for (const bool endnote : {false, true}) {
                const std::vector<TField*>& notes = endnote ? endnotes_ : footnotes_;
                for (size_t i = 0; i < notes.size(); ++i) {
                    if (!SameText(BookmarkAround(*doc_, notes[i]), choice.NoteBookmark)) continue;
                    NoteRefCmbBx->SetItemIndex(endnote ? 1 : 0);
                    (endnote ? EndnoteLstBx : FootnoteLstBx)->SetItemIndex(static_cast<int>(i));
                    break;
                }
                if ((endnote ? EndnoteLstBx : FootnoteLstBx)->GetItemIndex() >= 0) break;
            }
        }
    }
    if (entry.Flags & fefDate) SelectFormat(*DateFmtLstBx, datePictures_, choice.Picture);
    if (entry.Flags & fefTime) SelectFormat(*TimeFmtLstBx, timePictures_, choice.Picture);
    if (!(entry.Flags & fefNoCase)) CaseLstBx->SetItemIndex(choice.CaseRow);
    ready_ = true;
    FieldLstBxClick();  // the note chosen may have switched the combo
    // The field's own number format, not the default row the change handler proposes.
    if (entry.Flags & fefNumber) NumFmtLstBx->SetItemIndex(choice.NumberRow);
}

TFieldChoice TFieldForm::Choice() {
    TFieldChoice choice;
    choice.Entry = Entry();
    const TFieldDialogEntry& entry = FieldDialogEntries[choice.Entry];
    choice.CaseRow = std::max(0, CaseLstBx->GetItemIndex());
    choice.NumberRow = std::max(0, NumFmtLstBx->GetItemIndex());
    const int dateRow = DateFmtLstBx->GetItemIndex(), timeRow = TimeFmtLstBx->GetItemIndex();
    if ((entry.Flags & fefDate) && dateRow >= 0 && dateRow < static_cast<int>(datePictures_.size()))
        choice.Picture = datePictures_[dateRow];
    if ((entry.Flags & fefTime) && timeRow >= 0 && timeRow < static_cast<int>(timePictures_.size()))
        choice.Picture = timePictures_[timeRow];
    if (StyleLstBx->GetItemIndex() >= 0) choice.Style = Wide(StyleLstBx->GetSelectedText());
    choice.FromBottom = SearchFromBottomRadBtn->Checked();
    if (BookmarkLstBx->GetItemIndex() >= 0) choice.Bookmark = Wide(BookmarkLstBx->GetSelectedText());
    choice.Hyperlink = HyperlinkChkBx->Checked();
    choice.RelativePosition = RelPosChkBx->Checked();
    choice.NoteFormatted = NoteRefInsFormattedChkBx->Checked();
    choice.NoteHyperlink = NoteRefInsHLinkChkBx->Checked();
    if (entry.Type == ftNoteRef) {
        const bool endnotes = NoteRefCmbBx->GetItemIndex() == 1;
        const int row = VisibleNotes()->GetItemIndex();
        const std::vector<TField*>& notes = endnotes ? endnotes_ : footnotes_;
        if (row >= 0 && row < static_cast<int>(notes.size()))
            choice.NoteBookmark = Wide(EnsureNoteBookmark(*doc_, notes[row]));
    }
    return choice;
}

void TFieldForm::DoubleClick() {
    if (CanConfirm()) SetModalResult(mrOK);
}

TFieldForm* NewFieldForm(TDoc& doc, uint8_t type, const std::vector<std::wstring>& instructions) {
    RegisterClassList({&TFieldForm::StaticClass(), &TLabel::StaticClass(), &TListBox::StaticClass(),
                       &TListBoxW::StaticClass(), &TCheckBox::StaticClass(), &TRadioButton::StaticClass(),
                       &TComboBox::StaticClass(), &TPanel::StaticClass()});
    TFieldForm* form = NewForm<TFieldForm>(nullptr);
    form->Open(doc);
    form->LoadInstructions(type, instructions);
    return form;
}

bool ShowFieldDialog(TDoc& doc, uint8_t& type, std::vector<std::wstring>& instructions) {
    std::unique_ptr<TFieldForm> form(NewFieldForm(doc, type, instructions));
    if (form->ShowModal() != mrOK) return false;
    const TFieldChoice choice = form->Choice();
    type = FieldDialogEntries[choice.Entry].Type;
    for (std::wstring& instruction : instructions)
        instruction = BuildFieldInstruction(choice, instruction, doc.GetStyles());
    RememberFieldRow(choice.Entry);
    return true;
}
