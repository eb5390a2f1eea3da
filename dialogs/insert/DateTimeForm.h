// "Date & Time" and "Edit Date/Time Format": the formats of a language rendered for now, which of them are the
// language's defaults, and the picture of one of them edited with a live preview.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/insert/DateTimeRows.h"
#include "foundation/numbers/DateTimeFormatInfo.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEditW;
class TLabel;
class TListBox;
class TMemo;

class TDateTimeForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDateTimeForm(TComponent* owner);

    void AfterFormLoad() override;
    // Works on a copy of the process-wide format sets, written back only on OK.
    void Open(int32_t language);
    // OK: the chosen format becomes the language's last used one and every change reaches the options.
    void Accept();

    int32_t ChosenLanguage() const { return language_; }
    const std::vector<TDateTimeRow>& Rows() const { return rows_; }
    bool SelectedIsTime() const;

    TLabel* FmtLbl = nullptr;
    TListBox* FmtLstBx = nullptr;
    TButton* DefDateFmtBtn = nullptr;
    TButton* DefTimeFmtBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* RestoreBtn = nullptr;
    TLabel* LangLbl = nullptr;
    TComboBox* LangCmbBx = nullptr;
    TLabel* CaseLbl = nullptr;
    TListBox* CaseLstBx = nullptr;
    TCheckBox* AutoUpdateChkBx = nullptr;

private:
    TLangDateTimeFormatInfo& Info();
    void FillList();
    void UpdateButtons();
    void DrawRow(int32_t index, const TRect& rect);
    void HintAt(int x, int y);
    void DefaultClick(bool time);
    void EditClick();
    void RestoreClick();

    TDateTimeFormatInfo copy_;
    TDateTime sample_ = 0;
    int32_t language_ = 0;
    std::vector<TDateTimeRow> rows_;
    int dateRows_ = 0;
    bool ready_ = false;
};

class TEditDateFmtForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditDateFmtForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const std::wstring& picture, bool timeOnly, int32_t locale);
    // An empty picture is refused with its message; the dialog stays open.
    bool ValidateInputs() override;
    std::wstring Picture() const;

    TLabel* FormatLbl = nullptr;
    TEditW* FormatEdt = nullptr;
    TLabel* PreviewLbl = nullptr;
    TEditW* PreviewEdt = nullptr;
    TLabel* LegendLbl = nullptr;
    TMemo* LegendMemo = nullptr;

private:
    void UpdatePreview();

    TDateTime sample_ = 0;
    int32_t locale_ = 0;
};

// The dialog read from its resource and opened on the language; the caller owns it.
TDateTimeForm* NewDateTimeForm(int32_t language);
// The Date & Time dialog on the language (the typing language of the active document); on OK language holds the
// chosen one, whose last-used format is the one to insert.
bool ShowDateTimeDialog(int32_t& language);
// The picture editor: on OK picture holds the edited picture.
bool ShowEditDateFormatDialog(std::wstring& picture, bool timeOnly, int32_t locale);
