// One registration for every style form, so a form added later cannot miss a control class that another
// registered by chance before it.
#include "dialogs/styles/StyleFormClasses.h"

#include "dialogs/styles/EditStyleForm.h"
#include "dialogs/styles/EditStyleListForm.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/Label.h"
#include "framework/own/Panel.h"

void RegisterStyleFormClasses() {
    RegisterClassList({&TEditStyleForm::StaticClass(), &TEditStyleListForm::StaticClass(), &TLabel::StaticClass(),
                       &TEdit::StaticClass(), &TComboBox::StaticClass(), &THotKey::StaticClass(),
                       &TGroupBox::StaticClass(), &TRadioButton::StaticClass(), &TButton::StaticClass(), &TPanel::StaticClass()});
}
