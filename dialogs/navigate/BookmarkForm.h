// "Bookmarks": a modal chooser of one of the document's bookmarks by name, listed in the shared order.
#pragma once
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TDoc;
class TEdit;
class TLabel;
class TListBox;
class TRadioButton;

class TBookmarkForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBookmarkForm(TComponent* owner);

    void AfterFormLoad() override;
    // The document whose bookmarks are offered; the list is filled with the name selected.
    void Open(TDoc& doc, const std::string& name);
    // OK refuses an empty name and a name the list does not hold, keeping the dialog open.
    bool ValidateInputs() override;
    // The chosen name, as typed (names compare ignoring case).
    std::string ChosenName() const;

    TLabel* NameLbl = nullptr;
    TEdit* NameEdt = nullptr;
    TListBox* NameLstBx = nullptr;
    TLabel* SortLbl = nullptr;
    TRadioButton* NBtn = nullptr;
    TRadioButton* LBtn = nullptr;

private:
    void FillList(const std::string& select);
    void ScrollToTyped();
    void SortClick(bool byName);

    TDoc* doc_ = nullptr;
    bool ready_ = false;
};

// The dialog read from its resource, its list filled from the document with name selected; the caller owns it.
TBookmarkForm* NewBookmarkForm(TDoc& doc, const std::string& name);
// Runs the dialog on the document starting at name; true with name set to the chosen bookmark when OK closed it.
bool ChooseBookmark(TDoc& doc, std::string& name);
