// "Bullets and numbering": edits one list format of any kind level by level with a live preview, and below it
// shows the list gallery, from which a preset is loaded and which the user extends, reorders and resets. The
// dialog never changes a document: it hands the edited list back to its caller.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/lists/ListFormState.h"
#include "dialogs/lists/ListPreview.h"

class TAutoList;
class TButton;
class TCheckBox;
class TComboBox;
class TDoc;
class TLabel;
class TLevelTextEdit;
class TListBox;
class TListPreviewRegistration;
class TPaintBox;
class TRadioButton;
class TTabControl;
class TUpDownEdit;

// The caller's option bits.
enum TListDialogFlags : uint8_t {
    ldfGallery = 1,     // the lower half: the list gallery
    ldfNoListItem = 2,  // the gallery starts with "(No list)"
    ldfOneKind = 4,     // only the given list's kind can be edited
    ldfApplyTo = 8,     // "Apply changes to:"
};

// The gallery commands of the lower half (and "Add to List Gallery" beside the kind tabs).
enum TGalleryCommand : int32_t {
    kGalAddToGallery = 9500,
    kGalLoad = 9501,
    kGalAddNew = 9502,
    kGalEdit = 9503,
    kGalDelete = 9504,
    kGalMoveLeft = 9505,
    kGalMoveRight = 9506,
    kGalSetDefault = 9507,
    kGalRestore = 9508,
};

struct TListDialogCall {
    TDoc* doc = nullptr;  // formats the numbers; picture bullets are copied into it
    std::string caption;
    const TAutoList* list = nullptr;  // the list to edit, nil for none; left untouched
    bool mixed = false;               // the selection holds several lists, or lists and plain text
    int32_t level = 0;
    uint8_t flags = 0;
    // Filled on OK: the new list (nil for none), still mixed when a mixed selection was confirmed unchanged,
    // the level and the "Apply changes to:" index (0 the paragraphs, 1 the whole list).
    std::unique_ptr<TAutoList> result;
    bool keptMixed = false;
    int32_t applyTo = 0;
};

class TListForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TListForm(TComponent* owner);
    ~TListForm() override;

    void AfterFormLoad() override;
    void Open(TListDialogCall& call);
    bool ValidateInputs() override;

    // The gallery panel's commands; a disabled command does nothing.
    bool IsGalleryCommandEnabled(int32_t command);
    void ExecuteGalleryCommand(int32_t command);
    // The gallery list of a list-box item, nil for "(No list)".
    TAutoList* GalleryItem(int32_t index);

    std::unique_ptr<TListFormState> State;

    TTabControl* TabCtrl1 = nullptr;
    TLabel* PreviewLbl = nullptr;
    TPaintBox* PreviewPntBx = nullptr;
    TButton* AddToGalleryBtn = nullptr;
    TLabel* LvlLbl = nullptr;
    TListBox* LvlLstBx = nullptr;
    TLabel* LvlTypeLbl = nullptr;
    TRadioButton* BulLvlRadBtn = nullptr;
    TRadioButton* NumLvlRadBtn = nullptr;
    TLabel* NoListLbl1 = nullptr;
    TLabel* NoListLbl2 = nullptr;
    // bulleted level
    TLabel* BulLbl = nullptr;
    TPaintBox* BulPntBx = nullptr;
    TButton* E = nullptr;
    TButton* BulFntBtn = nullptr;
    TButton* F = nullptr;
    TButton* BulPicSizeBtn = nullptr;
    TLabel* FollowBulLbl = nullptr;
    TComboBox* FollowBulCmbBx = nullptr;
    TLabel* IndentBulLbl = nullptr;
    TUpDownEdit* IndentBulUpDnEdt = nullptr;
    TLabel* IndentTextLbl = nullptr;
    TUpDownEdit* IndentTextUpDnEdt = nullptr;
    // numbered level
    TLabel* NumStyleLbl = nullptr;
    TComboBox* NumStyleCmbBx = nullptr;
    TLabel* StartAtLbl = nullptr;
    TUpDownEdit* StartAtUpDnEdt = nullptr;
    TLabel* LvlTxtLbl = nullptr;
    TLevelTextEdit* LvlTxtEdt = nullptr;
    TButton* K = nullptr;
    TLabel* PrevLvlNumLbl = nullptr;
    TComboBox* PrevLvlNumCmbBx = nullptr;
    TLabel* FollowNumLbl = nullptr;
    TComboBox* FollowNumCmbBx = nullptr;
    TComboBox* NumAlignCmbBx = nullptr;
    TUpDownEdit* NumAlignUpDnEdt = nullptr;
    TLabel* IndentParTextLbl = nullptr;
    TUpDownEdit* IndentParTextUpDnEdt = nullptr;
    TCheckBox* RestartChkBx = nullptr;
    TCheckBox* LegalNumChkBx = nullptr;
    // lower half
    TTabControl* TabCtrl2 = nullptr;
    TListBox* LstBx = nullptr;
    TButton* LoadBtn = nullptr;
    TButton* NewBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* DeleteBtn = nullptr;
    TButton* LeftBtn = nullptr;
    TButton* RightBtn = nullptr;
    TButton* DefaultBtn = nullptr;
    TButton* RestoreBtn = nullptr;
    TLabel* ApplyLbl = nullptr;
    TComboBox* ApplyCmbBx = nullptr;

private:
    void LoadControls();
    void ShowControls();
    void FillGallery();
    void UpdateGalleryButtons();
    void ControlChange(TObject* sender);
    void PaintPreview();
    void PaintSwatch();
    void DrawGalleryItem(int32_t index, const TRect& rect, uint32_t state);
    // The hover full preview of a gallery item whose thumbnail leaves part of its list out.
    bool HitTestGallery(TPoint32 screen, TPoint32& button, TRect& preview);
    void PaintFullGalleryItem(HDC__* dc, const TRect& client);
    int32_t Indent(int32_t which);  // 0 left, 1 label position
    void SetIndents(int32_t left, int32_t position);
    void GalleryChanged();
    std::wstring PlaceholderText(wchar_t placeholder);
    TButton* CommandButton(int32_t command) const;

    TDoc* doc_ = nullptr;
    uint8_t flags_ = 0;
    bool ready_ = false;
    bool closeCaption_ = false;
    std::vector<int32_t> styleCodes_;  // NumStyleCmbBx's number formats by item
    std::vector<TListPreviewLayout> galleryLayouts_;  // per gallery item, as last drawn
    std::unique_ptr<TListPreviewRegistration> previewSource_;
    int32_t previewItem_ = -1;  // the gallery item of the last successful hit test
};

// Runs the dialog; true on OK with the call's results filled.
bool ShowListDialog(TListDialogCall& call);
// Registers the dialog's form and control classes.
void RegisterListFormClasses();
