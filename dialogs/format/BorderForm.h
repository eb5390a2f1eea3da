// "Paragraph Borders & Shading": edits a border set and a shading through clicks on a preview of two
// bordered paragraphs; "Border Spacing" edits the borders' distances from the text.
#pragma once
#include <cstdint>
#include <memory>

#include "dialogs/format/BorderState.h"
#include "dialogs/format/FormatDlgForm.h"
#include "graphics/GraphicsTypes.h"

class TBorderPreview;
class TButton;
class TColorPalComboBox;
class TComboBox;
class TGlyphButton;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPaintBox;
class TPopupMenu;
class TUpDownEdit;

class TBorderForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBorderForm(TComponent* owner);
    ~TBorderForm() override;

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    void Open(int32_t setIndex, int32_t shading, bool threeState);

    // The side under a point of the preview (kNoBorderSide for none); the current side keeps its place
    // within one pixel around its rectangle.
    int SideAt(int x, int y) const;
    // The band of a side that takes its clicks, in paint-box pixels, edges included: from the preview's
    // laid-out cells.
    TRect SideRect(int side) const;
    // The side the mouse is over, as the context menu's items use it.
    int HoverSide() const { return hover_; }
    void SetHover(int side);
    // The pointer left the preview: no side is under it, and none is found again until it moves over it.
    void EndHover();
    // The drawn preview (cells, bands, bitmap), which the paint box copies.
    const TBorderPreview& Preview() const { return *preview_; }

    TBorderState State;

    TLabel* BorderWidthLbl = nullptr;
    TComboBox* BorderWidthCmbBx = nullptr;
    TLabel* BorderColorLbl = nullptr;
    TColorPalComboBox* BorderColorCmbBx = nullptr;
    TButton* SpaceBtn = nullptr;
    TLabel* ShadingLbl = nullptr;
    TColorPalComboBox* ShadingCmbBox = nullptr;
    TLabel* PaintLbl = nullptr;
    TPaintBox* PaintBox = nullptr;
    TGlyphButton* RemoveBtn = nullptr;
    TGlyphButton* InsideBtn = nullptr;
    TGlyphButton* OutsideBtn = nullptr;
    TGlyphButton* AllBtn = nullptr;
    TPopupMenu* BorderMenu = nullptr;
    TMenuItem* CopyBorderItem = nullptr;
    TMenuItem* CopyAllItem = nullptr;
    TMenuItem* PasteBorderItem = nullptr;
    TMenuItem* PasteAllItem = nullptr;

private:
    void Fill();
    void Changed();
    // Draws the preview anew; findHover looks for the side under the last mouse position in the new layout.
    void RedrawPreview(bool findHover);
    void PaintPreview();
    void PlacePresetButtons();
    void PreviewMouseDown(int button, int x, int y);
    void PreviewMouseUp(int button, int x, int y);
    void EnableMenuItems();
    void SpaceBtnClick();

    std::unique_ptr<TBorderPreview> preview_;
    int hover_ = kNoBorderSide;
    int menuSide_ = kNoBorderSide;  // the side the context menu was opened on
    TPoint32 mouse_{-1000, -1000};  // the last mouse position over the preview, paint-box pixels
    uint32_t pressTick_ = 0;
    bool ready_ = false;
};

class TBorderSpaceForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBorderSpaceForm(TComponent* owner);

    // Every edit must hold a number in range, an empty one too: left, top, right, bottom in turn.
    bool ValidateInputs() override;

    TGroupBox* DistGrp = nullptr;
    TLabel* LLbl = nullptr;
    TUpDownEdit* LEdt = nullptr;
    TLabel* TLbl = nullptr;
    TUpDownEdit* TEdt = nullptr;
    TLabel* RLbl = nullptr;
    TUpDownEdit* REdt = nullptr;
    TLabel* BLbl = nullptr;
    TUpDownEdit* BEdt = nullptr;
};

// OK with the borders or the shading defined gives true, with the set's interned index (while its left side
// is defined) and the shading (when defined) written back; otherwise nothing is written and the answer is false.
bool ShowBordersDialog(int32_t& setIndex, int32_t& shading, bool threeState);
// Distances left, top, right and bottom in twips; OK writes them back.
bool ShowBorderSpacingDialog(int32_t distances[4]);
