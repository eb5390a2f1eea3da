// TMessageDlgForm: the message box's dialog, built from TMessageDlgInfo without a form resource.
#pragma once
#include <cstdint>
#include <string>

#include "framework/forms/Form.h"

class TBevel;
class TButton;
class TCheckBox;
class TImage;
class TRichViewer;
class TStaticText;

class TMessageDlgForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    // Builds the whole box from MessageDlgInfo() (and resets its one-time fields).
    explicit TMessageDlgForm(TComponent* owner);

    void Dispatch(TMessage& message) override;

    // The parts, for the box's own handlers and for tests; nil where the box has none.
    TRichViewer* NotesViewer() const { return viewer_; }
    TBevel* NotesBevel() const { return bevel_; }
    TCheckBox* DontAskBox() const { return checkBox_; }
    TImage* IconImage() const { return image_; }
    // The text, in a window of its own that other programs read.
    TStaticText* MessageLabel() const { return label_; }
    // The button of that index (bit of the button set), or nil.
    TButton* Button(int index) const { return index >= 0 && index < 11 ? buttons_[index] : nullptr; }
    uint16_t Buttons() const { return buttonSet_; }
    // True when the box was closed by Escape pressing its cancel button.
    bool Escaped() const { return escaped_; }

private:
    void CheckBoxClick(TObject* sender);
    void ButtonClick(TObject* sender);

    TRichViewer* viewer_ = nullptr;
    TBevel* bevel_ = nullptr;
    TCheckBox* checkBox_ = nullptr;
    TImage* image_ = nullptr;
    TStaticText* label_ = nullptr;
    TButton* buttons_[11] = {};
    uint16_t buttonSet_ = 0;
    uint8_t optionalId_ = 255;
    uintptr_t dialogKey_ = 0;  // the dialog key being handled (Escape presses the cancel button)
    bool escaped_ = false;
};

// The exact text of the box being built when its 8-bit text lost characters (every "&" doubled, as that text);
// otherwise empty. Set by the message box's entry point around the dialog.
std::wstring& MessageDlgExactText();
