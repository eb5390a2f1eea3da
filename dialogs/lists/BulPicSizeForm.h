// "Bullet Picture Size": whether a picture bullet follows the font size of its paragraph's end mark or has a
// fixed size in points, with the bullet previewed as chosen.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"

class TAutoList;
class TDoc;
class TLabel;
class TPaintBox;
class TRadioButton;
class TUpDownEdit;

constexpr int32_t kMinBulletPoints = 2;
constexpr int32_t kMaxBulletPoints = 2000;

// The point size at which a picture heightTwips high keeps its height: the least size whose font, at 85 %, is at
// least as many pixels high; the picture's height in whole points when no size reaches it.
int32_t ProposedBulletPointSize(int32_t heightTwips);

class TBulPicSizeFrm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBulPicSizeFrm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(TAutoList& list, int32_t level, const TDoc& doc, uint32_t previewFlags);
    bool ValidateInputs() override;
    // The level's size property as chosen: undefined for a variable size, else twice the points.
    int32_t ChosenSize() const;

    TRadioButton* VarSizeRadBtn = nullptr;
    TRadioButton* FixedSizeRadBtn = nullptr;
    TUpDownEdit* SizeUpDnEdt = nullptr;
    TLabel* PreviewLbl = nullptr;
    TPaintBox* PreviewPntBx = nullptr;

private:
    void ControlChange(TObject* sender);
    void PaintPreview();

    TAutoList* list_ = nullptr;
    int32_t level_ = 0;
    const TDoc* doc_ = nullptr;
    uint32_t flags_ = 0;
    int32_t points_ = 12;
    bool ready_ = false;
};

// True on OK, the level's size property then written: undefined for variable, twice the points for fixed.
bool ShowBulletPictureSizeDialog(TAutoList& list, int32_t level, const TDoc& doc, uint32_t previewFlags);
