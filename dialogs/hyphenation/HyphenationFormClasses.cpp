/*
 * Hands the class registry the three hyphenation forms and the control types their fields use, in
 * one call made before a form is created.
 */
#include "dialogs/hyphenation/HyphenationFormClasses.h"

#include "dialogs/hyphenation/CustomizeHyphForm.h"
#include "dialogs/hyphenation/HyphOptForm.h"
#include "dialogs/hyphenation/ManualHyphForm.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/PaintBox.h"

// Both dialog functions call this at each showing. A new kind of control on one of the forms has
// to join the list.
void RegisterHyphenationFormClasses() {
    RegisterClassList({&THyphOptForm::StaticClass(), &TCustomizeHyphForm::StaticClass(),
                       &TManualHyphForm::StaticClass(), &TPaintBox::StaticClass(), &TLabel::StaticClass(),
                       &TEdit::StaticClass(), &TListBox::StaticClass(), &TUpDownEdit::StaticClass(),
                       &TCheckBox::StaticClass(), &TButton::StaticClass()});
}
