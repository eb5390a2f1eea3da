// "Spotlight Settings": what spotlight viewing keeps clear (the line or the paragraph), how the rest is shown
// (blurred, dimmed in four levels), centring, a minimum height and the text cursor, with a live preview of a
// small sample painted in spotlight mode with a blinking cursor.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"
#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

class TCheckBox;
class TComboBox;
class TImage;
class TLabel;
class TRadioButton;
class TUpDownEdit;

// The spotlight option's bits.
enum TSpotlightFlag : uint32_t {
    sfsBlur = 0x01,
    sfsDimLight = 0x02,
    sfsDimModerate = 0x04,
    sfsDimStrong = 0x08,
    sfsDimHeavy = 0x10,
    sfsDimLevels = 0x1E,
    sfsParagraph = 0x20,   // clear: the current line
    sfsCentre = 0x40,
    sfsFirstUse = 0x80,    // the settings were never confirmed
    sfsHideCursor = 0x100,
};

// What the dialog asks of the program: document windows paint without the spotlight while it is open (the
// command manager's preview flag; returns the previous state), and every window is laid out again around it.
// Fallback: nothing.
struct TSpotlightDialogServices {
    bool (*holdSpotlight)(bool hold) = nullptr;
    void (*relayoutAllDocs)() = nullptr;
};

class TSpotlightForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSpotlightForm(TComponent* owner);
    ~TSpotlightForm() override;

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    // A checked minimum height needs a valid number.
    bool ValidateInputs() override;

    void Open(uint32_t flags, int32_t height);
    // The controls from the dialog's values (change handling off), then the preview.
    void UpdateControls();
    // The sample document painted in spotlight mode with the dialog's values.
    void BuildPreview();
    // A control changed: its bits or the height, then the controls again.
    void ControlChange(TObject* sender);
    // The first activation with the first-use mark explains why the dialog came up.
    void FormActivate();
    // The blink timer's tick: the simulated cursor shows or goes.
    void Blink();

    uint32_t Flags = 0;
    int32_t Height = 0;
    std::string SimulatedCursor = "|";
    int32_t PreviewCount = 0;      // previews built
    std::string PreviewCursor;     // the simulated cursor the last preview showed
    int32_t SpotlitLines = 0;      // lines of the sample kept clear in the last preview
    TRect PreviewBand;             // the preview's rows kept clear (empty when none); the rest is dimmed

    TLabel* SpotLbl = nullptr;
    TRadioButton* LineBtn = nullptr;
    TRadioButton* ParBtn = nullptr;
    TCheckBox* BlurBox = nullptr;
    TCheckBox* DimBox = nullptr;
    TComboBox* DimBox2 = nullptr;
    TCheckBox* CenterBox = nullptr;
    TCheckBox* HBox = nullptr;
    TUpDownEdit* HEdit = nullptr;
    TLabel* HLbl = nullptr;
    TCheckBox* CursorBox = nullptr;
    TLabel* PreviewLbl = nullptr;
    TImage* PreviewImg = nullptr;

private:
    bool changes_ = false;  // change handling on
    bool activated_ = false;
    bool blinking_ = false;
};

// The default minimum height: 72 pixels, scaled for large system fonts.
int32_t DefaultSpotlightHeight();
// The period of the preview's blinking: the system's caret blink time, 500 ms when that is 0; 0 (no blinking)
// when the caret does not blink.
uint32_t SpotlightBlinkPeriod(uint32_t caretBlinkTime);
// The dialog read from its resource with the values; the caller owns it.
TSpotlightForm* NewSpotlightForm(uint32_t flags, int32_t height);
// Runs the dialog; true on OK, with both values written back. Either way the first-use mark is cleared from
// flags and from the process-wide option.
bool ShowSpotlightDialog(uint32_t& flags, int32_t& height);
