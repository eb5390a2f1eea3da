// The envelope as it will print: built in a document of its own, its page painted at 100 % and shown in a
// window until the user closes it.
#pragma once
#include <memory>

#include "framework/dialogs/FormEx.h"

class TBitmap;
class TDoc;
class TPaintBox;
struct TRect;

class TEnvelopePreviewForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEnvelopePreviewForm(TComponent* owner);
    ~TEnvelopePreviewForm() override;

    void AfterFormLoad() override;
    // Shows the part of the picture the page takes, with a margin of the desk around it.
    void ShowPage(std::unique_ptr<TBitmap> picture, const TRect& page);

    TPaintBox* PicturePaintBx = nullptr;

private:
    std::unique_ptr<TBitmap> picture_;
    int left_ = 0, top_ = 0;
};

// Fills the previewer's document with `build` and shows its first page; `build` puts the envelope at the
// document's caret.
void ShowEnvelopePreview(void (*build)(TDoc& doc, void* context), void* context);
void RegisterEnvelopePreviewClasses();
