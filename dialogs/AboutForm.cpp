// The About box, laid out by its form resource; the picture is painted rather than held by a control so that it
// scales with the large-font factor like the form itself.
#include "dialogs/AboutForm.h"

#include "foundation/interaction/SoundEvents.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/base/ControlCanvas.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"

namespace {
constexpr int32_t kAboutSound = 9000;
}

const TClassInfo& TAboutForm::StaticClass() {
    static const TClassInfo info("TAboutForm", &TFormEx::StaticClass(), FormCreator<TAboutForm>(), {},
                                 {PublishField<&TAboutForm::Lbl>("Lbl"), PublishField<&TAboutForm::OKButton>("OKButton")});
    return info;
}

TAboutForm::TAboutForm(TComponent* owner) : TFormEx(owner), picture_(std::make_unique<TPNGImage>()) {
    LoadPNGResource("ABOUT", *picture_);
}

TAboutForm::~TAboutForm() = default;

TRect TAboutForm::PictureRect() const {
    const int32_t left = ScaleForLargeFont(10), top = ScaleForLargeFont(10);
    return TRect{left, top, left + ScaleForLargeFont(picture_->GetWidth()),
                 top + ScaleForLargeFont(picture_->GetHeight())};
}

void TAboutForm::Paint() {
    Canvas().DrawStretched(PictureRect(), picture_.get());
    TFormEx::Paint();
}

void ShowAboutBox() {
    PlayEventSound(kAboutSound);
    RegisterClassList({&TAboutForm::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass()});
    std::unique_ptr<TAboutForm> form(NewForm<TAboutForm>(nullptr));
    form->ShowModal();
}
