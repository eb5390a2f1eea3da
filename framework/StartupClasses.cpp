// The start-up classes of the framework's own and standard controls.
#include "framework/StartupClasses.h"

#include "framework/ClassRegistry.h"
#include "framework/own/Bevel.h"
#include "framework/own/Image.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"

void RegisterStartupClasses() {
    RegisterClassList({&TBevel::StaticClass(), &TImage::StaticClass(), &TPaintBox::StaticClass(),
                       &TPanel::StaticClass(), &TSpeedButton::StaticClass()});
}
