// One registration for every formatting form, so a form added later cannot miss a control class that
// another form registered by chance before it.
#include "dialogs/format/FormatFormClasses.h"

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/BorderForm.h"
#include "dialogs/format/DefZoomForm.h"
#include "dialogs/format/DropCapForm.h"
#include "dialogs/format/EditTabsForm.h"
#include "dialogs/format/ColumnEditForm.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/HorizontalLineForm.h"
#include "dialogs/format/LineNumForm.h"
#include "dialogs/format/PageFormatForm.h"
#include "dialogs/format/PageNumForm.h"
#include "dialogs/format/ParFormatForm.h"
#include "dialogs/format/ScaleFontForm.h"
#include "dialogs/format/ZoomForm.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/GlyphButton.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ScrollBar.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/PaintBox.h"

// Hands the class descriptors of the formatting forms, and of the controls they are built from, to
// the class registry in one call.
void RegisterFormatFormClasses() {
    // A form or control class newly used by these dialogs needs its own entry here; including its
    // header alone registers nothing. Small secondary forms such as TEditTabStopForm,
    // TBorderSpaceForm and TPgnFmtForm are entries in their own right, beside the dialogs whose
    // headers are included above. The plain and the W variants of the edit, list box and combo box
    // are different classes, so one does not stand in for the other. Where a descriptor is a
    // static inside StaticClass, as in TFormatDlgForm, asking for it here also builds it, so the
    // list does not depend on the order in which the program's globals are initialised.
    RegisterClassList({&TScaleFontForm::StaticClass(), &TZoomForm::StaticClass(), &TDefZoomForm::StaticClass(),
                       &TFontFormatForm::StaticClass(), &TParFormatForm::StaticClass(), &TEditTabsForm::StaticClass(),
                       &TEditTabStopForm::StaticClass(), &TPageFormatForm::StaticClass(),
                       &TColumnEditForm::StaticClass(), &TBorderForm::StaticClass(),
                       &TBorderSpaceForm::StaticClass(), &TPageNumForm::StaticClass(),
                       &TPgnFmtForm::StaticClass(), &TLineNumForm::StaticClass(),
                       &TDropCapForm::StaticClass(), &THRForm::StaticClass(), &TColorPalComboBox::StaticClass(),
                       &TScrollBar::StaticClass(), &TPageControl::StaticClass(),
                       &TTabSheet::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(), &TEditW::StaticClass(),
                       &TListBox::StaticClass(), &TListBoxW::StaticClass(), &TValEdit::StaticClass(), &TUpDownEdit::StaticClass(),
                       &TComboBox::StaticClass(), &TComboBoxW::StaticClass(), &TGroupBox::StaticClass(),
                       &TCheckBox::StaticClass(),
                       &TRadioButton::StaticClass(), &TButton::StaticClass(), &TGlyphButton::StaticClass(),
                       &TPaintBox::StaticClass()});
}
