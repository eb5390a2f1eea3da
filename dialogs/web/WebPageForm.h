// "Save As Web Page": the page file, its title, keywords and author, a separate picture folder and the page
// background (a colour and a tiled picture, with a small preview); and the writing of the page with its pictures.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/HelpTopics.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TCheckBox;
class TColorPalComboBox;
class TDoc;
class TEdit;
class TEditW;
class TGroupBox;
class TLabel;
class TPaintBox;

inline constexpr const char* kWebPageSaveDialogTitle = "Save Document As Web Page...";
inline constexpr int32_t kWebPageFormHelpContext = kHelpSaveAsWebPage;
inline constexpr int32_t kNoWebBackColor = static_cast<int32_t>(0x80000000u);

// What a page is written with besides the web-page options.
struct TWebPageInputs {
    std::wstring Title, Keywords, Author;
};

// "name_files\" for a page "…\name.htm": the folder the page's pictures go into.
std::string WebPictureFolderPrefix(const std::string& pagePath);
// Writes the document as a page at the path with the web-page options: with "separate folder" the picture folder
// beside it is emptied first; the background is written when its picture exists. False when the save failed.
bool WriteWebPage(TDoc& doc, const std::string& pagePath, const TWebPageInputs& inputs);

class TSaveAsWebForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSaveAsWebForm(TComponent* owner);
    ~TSaveAsWebForm() override;

    void AfterFormLoad() override;
    // The page file proposed, the title from the document's first sentence, the options' keywords, author,
    // picture folder choice and background.
    void LoadFromDocument(TDoc& doc, const std::string& pagePath);
    void RefreshBackground();
    // Keywords and author into the options, the three texts for the page; a background picture that is set but
    // missing is refused with its message.
    bool StoreInputs();
    bool WritePage(const std::string& pagePath);
    const TWebPageInputs& Inputs() const { return inputs_; }

    void ChangeFileNameBtnClick();
    void SepFldrChkBxClick();
    void BkColorCmbBxChange();
    void BrowsePictBtnClick();
    void ClearPictBtnClick();
    void PagePreviewBtnClick();
    void SaveBtnClick();

    TLabel* FileNameLbl = nullptr;
    TEdit* HTMLFileNameEdt = nullptr;
    TButton* ChangeFileNameBtn = nullptr;
    TLabel *TitleLbl = nullptr, *KeywordsLbl = nullptr, *AuthorLbl = nullptr;
    TEditW *TitleEdt = nullptr, *KeywordsEdt = nullptr, *AuthorEdt = nullptr;
    TCheckBox* SepFldrChkBx = nullptr;
    TGroupBox* BkGrndGrpBx = nullptr;
    TLabel* ColorLbl = nullptr;
    TColorPalComboBox* BkColorCmbBx = nullptr;
    TLabel* PictLbl = nullptr;
    TEdit* PictEdit = nullptr;
    TButton* BrowsePictBtn = nullptr;
    TButton* ClearPictBtn = nullptr;
    TLabel* PreviewLbl = nullptr;
    TPaintBox* BkPreviewImage = nullptr;
    TButton* PagePreviewBtn = nullptr;
    TButton* SaveBtn = nullptr;
    TButton* CancelBtn = nullptr;

private:
    void PaintPreview();

    TDoc* doc_ = nullptr;
    TWebPageInputs inputs_;
    std::string previewFolder_;
    bool refreshing_ = false;
};

// The dialog read from its resource and loaded from the document; the caller owns it.
TSaveAsWebForm* NewSaveAsWebForm(TDoc& doc, const std::string& pagePath);
