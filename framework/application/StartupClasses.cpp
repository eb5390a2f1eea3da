// The start-up classes of the framework's own and standard controls.
#include "framework/application/StartupClasses.h"

#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/DriveLists.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/ScrollBar.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/menus/Menu.h"
#include "framework/own/Bevel.h"
#include "framework/own/Image.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"
#include "framework/panels/AdvComboBox.h"

void RegisterStartupClasses() {
    // TLabel stands for the UTF-16 label, which registers it as its ancestor once it exists.
    RegisterClassList({&TBevel::StaticClass(), &TButton::StaticClass(), &TCheckBox::StaticClass(),
                       &TGroupBox::StaticClass(), &TImage::StaticClass(), &TLabel::StaticClass(),
                       &TPaintBox::StaticClass(), &TPanel::StaticClass(), &TRadioButton::StaticClass(),
                       &TSpeedButton::StaticClass()});
    RegisterClassList({&TCheckListBox::StaticClass(), &TComboBox::StaticClass(), &THotKey::StaticClass(),
                       &TListBox::StaticClass(), &TListBoxW::StaticClass(), &TScrollBar::StaticClass()});
    // The edits, memos and labels (their 8-bit ancestors come with them).
    RegisterClassList({&TEditW::StaticClass(), &TLabelW::StaticClass(), &TMemoW::StaticClass(),
                       &TUpDownEdit::StaticClass()});
    RegisterClassList({&TPageControl::StaticClass(), &TProgressBar::StaticClass(), &TTabSheet::StaticClass(),
                       &TTrackBar::StaticClass()});
    RegisterClassList({&TColorDialog::StaticClass(), &TDirectoryListBox::StaticClass(), &TDlgButtons::StaticClass(),
                       &TDriveComboBox::StaticClass(), &TSaveDialog::StaticClass()});
    // The toolbar combo box; the UTF-16 combo box comes with it as its ancestor.
    RegisterClassList({&TAdvComboBox::StaticClass()});
    RegisterClassList({&TMenuItem::StaticClass(), &TPopupMenu::StaticClass()});
}
