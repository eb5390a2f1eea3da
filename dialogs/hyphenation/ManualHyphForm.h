// "Manual Hyphenation: %s": the word in large letters with the suggested breaks as red lines; a click in a gap
// chooses where the hyphen goes, within the part that may be split.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TForm;
class TLabel;
class TPaintBox;

// The word box's state: gap i stands after i characters.
struct THyphenationBoxState {
    std::string word;
    std::vector<int32_t> gaps;         // x of each gap, len + 1 entries, gaps[0] = 0
    std::vector<int32_t> suggestions;  // gap indexes
    int32_t head = 0, tail = 0;        // the break comes after at least head + 1 characters, leaves tail after it
    int32_t chosen = -1;               // a gap index, -1 for no hyphen

    int32_t FirstAllowed() const { return head + 1; }
    int32_t LastAllowed() const { return static_cast<int32_t>(word.size()) - tail; }
    // A gap other than -1 is kept within the allowed range.
    int32_t Clamped(int32_t gap) const;
    // The gap a click at x (box pixels) chooses; -2 when it chooses nothing.
    int32_t GapAt(int32_t x) const;
};

class TManualHyphForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TManualHyphForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const std::string& word, int32_t language, const std::vector<int32_t>& suggestions, int32_t head,
              int32_t tail);
    void SetBreak(int32_t gap);
    void ClickAt(int32_t x);
    uint8_t BoxCharset() const { return charset_; }

    TLabel* Lbl1 = nullptr;
    TLabel* Lbl2 = nullptr;
    TButton* YesBtn = nullptr;
    TButton* NoBtn = nullptr;
    TButton* CustomizeBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TPaintBox* WordBox = nullptr;
    THyphenationBoxState Box;
    int32_t Language = 0;

private:
    uint8_t charset_ = 1;  // of the language's locale: the word is drawn in it
    void PaintBox();
    void ChooseSuggestions();
    void CustomizeClick();
    void Arrange();
};

// accepted false on Cancel; otherwise breakAt is the chosen gap, or -1 for "Do&n't Hyphenate".
bool ShowManualHyphenationDialog(const std::string& word, int32_t language, const std::vector<int32_t>& suggestions,
                                 int32_t head, int32_t tail, int32_t& breakAt);

// Where the dialog first shows, asked of the main window: at its bottom edge, raised by 15 % of its client
// height. Null: centred on the screen. Later showings keep the place the user left it at.
struct TManualHyphPlacementServices {
    void (*placeFirst)(TForm& form) = nullptr;
};
// The remembered place is forgotten: the next showing is a first one again.
void ForgetManualHyphenationPlace();
