// "Insert Hyperlink" and "Edit Hyperlink": the display text, the ScreenTip and the target of a hyperlink over the
// selection or of the one at the caret; "&Deactivate" removes it and keeps its text.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TDoc;
class TEditW;
class TField;
class TLabel;

class THyperlinkForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit THyperlinkForm(TComponent* owner);

    void AfterFormLoad() override;
    // For the Edit command the first hyperlink of the selection, else the one at the caret (a single range only).
    void Open(TDoc& doc, int32_t command);
    // The target's checks in their order; a question answered to stay keeps the dialog open on the target.
    bool ValidateInputs() override;
    // After OK: writes, replaces or deactivates the hyperlink, one undo step.
    void Apply();
    // After Cancel: a selection the dialog made is dropped, the caret at its end.
    void Restore();

    bool Editing() const { return link_ != nullptr; }
    bool ShowsPlaceholder() const { return placeholder_; }

    TLabel* TextLbl = nullptr;
    TEditW* TextEdt = nullptr;
    TLabel* TipLbl = nullptr;
    TEditW* TipEdt = nullptr;
    TLabel* URLLbl = nullptr;
    TEditW* URLEdt = nullptr;
    TLabel* NoteLbl = nullptr;
    TButton* FileBtn = nullptr;
    TButton* BookmarkBtn = nullptr;
    TButton* RmvBtn = nullptr;

private:
    void FileClick();
    void BookmarkClick();
    void DeactivateClick();

    TDoc* doc_ = nullptr;
    TField* link_ = nullptr;
    bool hadSelection_ = false;
    bool placeholder_ = false;
    bool deactivate_ = false;
    std::wstring shownText_;     // the display text as the dialog opened
    std::wstring instruction_;   // built on OK
    std::wstring displayText_;   // on OK
};

// The dialog read from its resource and opened on the document for the command; the caller owns it.
THyperlinkForm* NewHyperlinkForm(TDoc& doc, int32_t command);
// The dialog of the command (4540 insert, 4541 edit) on the document; true when OK changed it.
bool ShowHyperlinkDialog(TDoc& doc, int32_t command);
