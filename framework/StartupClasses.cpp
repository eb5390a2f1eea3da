// The start-up classes of the framework's own and standard controls.
#include "framework/StartupClasses.h"

#include "framework/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/own/Bevel.h"
#include "framework/own/Image.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"

void RegisterStartupClasses() {
    // TLabel stands for the UTF-16 label, which registers it as its ancestor once it exists.
    RegisterClassList({&TBevel::StaticClass(), &TButton::StaticClass(), &TCheckBox::StaticClass(),
                       &TGroupBox::StaticClass(), &TImage::StaticClass(), &TLabel::StaticClass(),
                       &TPaintBox::StaticClass(), &TPanel::StaticClass(), &TRadioButton::StaticClass(),
                       &TSpeedButton::StaticClass()});
}
