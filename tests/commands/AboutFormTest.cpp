// The About box from its form resource: layout, the picture's place and the button that closes it.
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/AboutForm.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"

TEST(AboutFormTest, TheFormResourceLaysItOutAndThePictureSitsBesideTheLabel) {
    RegisterClassList({&TAboutForm::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass()});
    std::unique_ptr<TAboutForm> form(NewForm<TAboutForm>(nullptr));
    EXPECT_EQ("About Velmoran Word Processor", form->GetCaption());
    ASSERT_NE(nullptr, form->Lbl);
    ASSERT_NE(nullptr, form->OKButton);
    EXPECT_EQ("Arial", form->Lbl->Font().GetName());
    EXPECT_NE(std::string::npos, form->Lbl->GetCaption().find("128-bit"));
    EXPECT_EQ("OK", form->OKButton->GetCaption());
    EXPECT_TRUE(form->OKButton->Default());
    EXPECT_TRUE(form->OKButton->Cancel());
    EXPECT_EQ(1, form->OKButton->ModalResult());
    const TRect picture = form->PictureRect();
    EXPECT_EQ(ScaleForLargeFont(10), picture.left);
    EXPECT_EQ(ScaleForLargeFont(10), picture.top);
    EXPECT_EQ(ScaleForLargeFont(120), picture.Width());
    EXPECT_EQ(ScaleForLargeFont(220), picture.Height());
    // the picture stays left of the label and inside the form
    EXPECT_LE(picture.right, form->Lbl->Left());
    EXPECT_LE(picture.bottom, form->Height());
}
