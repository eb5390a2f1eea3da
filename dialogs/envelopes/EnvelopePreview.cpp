/*
 * Builds a document through the caller's callback, paints its first page off-screen and shows the
 * picture in a modal window. ShowEnvelopePreview runs the sequence: the document is set up before
 * the callback fills it, then rendered, and the form gets the bitmap with the page's bounds.
 * ShowPage turns those bounds into an offset and a window size, and painting only copies the
 * bitmap at that offset.
 */
#include "dialogs/envelopes/EnvelopePreview.h"

#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "framework/components/ClassRegistry.h"
#include "framework/own/PaintBox.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTypes.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "print/DocPreviewer.h"

namespace {

constexpr int kDesk = 10;  // pixels of the desk shown around the page

}  // namespace

const TClassInfo& TEnvelopePreviewForm::StaticClass() {
    using F = TEnvelopePreviewForm;
    static const TClassInfo info("TEnvelopePreviewForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::PicturePaintBx>("PicturePaintBx")});
    return info;
}

TEnvelopePreviewForm::TEnvelopePreviewForm(TComponent* owner) : TFormEx(owner) {}
// Defined here because the header only declares TBitmap, and unique_ptr needs the complete type to
// delete it.
TEnvelopePreviewForm::~TEnvelopePreviewForm() = default;

void TEnvelopePreviewForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    PicturePaintBx->OnPaint = [this](TObject*) {
        if (picture_) PicturePaintBx->Canvas().Draw(-left_, -top_, picture_.get());
    };
}

void TEnvelopePreviewForm::ShowPage(std::unique_ptr<TBitmap> picture, const TRect& page) {
    picture_ = std::move(picture);
    // A page starting at 30 gives an offset of 20; one starting at 4 gives 0, never a negative
    // offset.
    left_ = std::max(0, page.left - kDesk);
    top_ = std::max(0, page.top - kDesk);
    // At most the screen's work area; a larger envelope shows its top left part.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // With page.left 30 and page.right 530 the width is 530 + 10 - 20 = 520: the page and 10
    // pixels of desk on both sides.
    const int width = std::min<int>(page.right + kDesk - left_, work.right - work.left - 40);
    const int height = std::min<int>(page.bottom + kDesk - top_, work.bottom - work.top - 80);
    SetClientWidth(width);
    SetClientHeight(height);
    PicturePaintBx->SetBounds(0, 0, width, height);
}

void RegisterEnvelopePreviewClasses() {
    RegisterClassList({&TEnvelopePreviewForm::StaticClass(), &TPaintBox::StaticClass()});
}

void ShowEnvelopePreview(void (*build)(TDoc& doc, void* context), void* context) {
    TDocPreviewer previewer;
    previewer.Doc = std::make_unique<TDoc>(true);
    previewer.Doc->SetUpNewDocument();
    build(*previewer.Doc, context);
    previewer.Doc->SetPrintPreview(true);
    auto picture = std::make_unique<TBitmap>();
    previewer.RenderFirstPage(*picture, false);
    const TPage* page = previewer.Doc->GetPage(0);
    // Without a page there are no bounds to size the window by, so nothing is shown.
    if (!page) return;
    const TRect bounds = page->ViewBounds;
    RegisterEnvelopePreviewClasses();
    std::unique_ptr<TEnvelopePreviewForm> form(NewForm<TEnvelopePreviewForm>(nullptr));
    form->ShowPage(std::move(picture), bounds);
    form->ShowModal();
}
