// The start-up classes of the standard and own controls, the button row and the dialogs: each is
// registered with a property of its own published, and a form resource holding one of each reads back
// every value and shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "framework/FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/components/PropInfo.h"
#include "framework/application/StartupClasses.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/DriveLists.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/ScrollBar.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/dialogs/FormEx.h"
#include "framework/own/Bevel.h"
#include "framework/own/Image.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"

namespace {

// The app pumped below comes from the base fixture. What this class adds is a lookup that fails
// the test by itself, so callers can go straight on to the property they check.
class StartupClassesTest : public AppSuiteTest {
protected:
    template <class T>
    T* Find(TComponent& owner, const char* name) {
        // A missing name and a component of another class both end as nullptr here. The name goes
        // into the message because the failure is reported at this helper, not at the caller.
        auto* found = dynamic_cast<T*>(owner.FindOwnedByName(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

}  // namespace

TEST_F(StartupClassesTest, EveryClassIsRegisteredWithAPropertyOfItsOwn) {
    RegisterStartupClasses();
    struct TCase {
        const char* cls;
        const char* prop;
    };
    // Each row pairs a class with one property to look up. TUpDownEdit has two rows, so Increment
    // and SepDigits are both checked.
    const TCase cases[] = {
        {"TBevel", "Shape"},           {"TButton", "ModalResult"},       {"TCheckBox", "State"},
        {"TCheckListBox", "OnClickCheck"}, {"TColorDialog", "Name"},     {"TDirectoryListBox", "Items"},
        {"TDlgButtons", "ButtonIndexes"}, {"TDriveComboBox", "DropDownCount"}, {"TEditW", "MaxLength"},
        {"TGroupBox", "Caption"},      {"THotKey", "ReadOnly"},          {"TImage", "Center"},
        {"TLabelW", "FocusControl"},   {"TListBoxW", "MultiSelect"},     {"TMemoW", "ScrollBars"},
        {"TPageControl", "ActivePage"}, {"TPaintBox", "OnPaint"},        {"TPanel", "BevelOuter"},
        {"TProgressBar", "Width"},     {"TRadioButton", "Checked"},      {"TSaveDialog", "Filter"},
        {"TScrollBar", "Kind"},        {"TSpeedButton", "Caption"},      {"TTabSheet", "TabVisible"},
        {"TTrackBar", "Orientation"},  {"TUpDownEdit", "Increment"},     {"TUpDownEdit", "SepDigits"}};
    for (const TCase& c : cases) {
        const TClassInfo* info = FindRegisteredClass(c.cls);
        // This must stop the test, since info is dereferenced next. A missing property is only
        // recorded, so the loop goes on and one run can report several of them.
        ASSERT_NE(info, nullptr) << c.cls;
        EXPECT_NE(FindPublishedProperty(*info, c.prop), nullptr) << c.cls << "." << c.prop;
    }
}

TEST_F(StartupClassesTest, AFormResourceWithOneOfEachReadsEveryValueAndShows) {
    RegisterFormTestClasses();
    // The form is freed when the test ends. The pointers Find hands out are borrowed from it and
    // must not be deleted here.
    std::unique_ptr<TStartupForm> form(NewQuietFormOf<TStartupForm>());
    TStartupForm& f = *form;
    // The checks from here to Show run on a form that has not been shown, so they cover what
    // reading the resource stored.
    EXPECT_EQ(Find<TBevel>(f, "Bevel")->Shape(), bsFrame);
    EXPECT_TRUE(Find<TImage>(f, "Image")->Center());
    // No property is compared: the expectation inside Find, that the name exists with this class,
    // is the whole check. The colour dialog below is treated the same way.
    Find<TPaintBox>(f, "Paint");
    EXPECT_EQ(Find<TPanel>(f, "Panel")->BevelOuter(), bvLowered);
    EXPECT_EQ(Find<TSpeedButton>(f, "Speed")->GetCaption(), "S");
    EXPECT_EQ(Find<TButton>(f, "Push")->ModalResult(), 6);
    EXPECT_EQ(Find<TCheckBox>(f, "Check")->State(), cbGrayed);
    EXPECT_TRUE(Find<TRadioButton>(f, "Radio")->Checked());
    EXPECT_EQ(Find<TGroupBox>(f, "Group")->GetCaption(), "Group");
    auto* nameEdit = Find<TEditW>(f, "NameEdit");
    // A reference between two components: it has to end as a pointer to the very edit found above.
    // ActivePage is checked in the same way against the sheet named Second.
    EXPECT_EQ(Find<TLabelW>(f, "NameLabel")->FocusControl(), nameEdit);
    EXPECT_EQ(nameEdit->MaxLength(), 12);
    EXPECT_EQ(Find<TMemoW>(f, "Notes")->ScrollBars(), ssBoth);
    auto* choices = Find<TListBoxW>(f, "Choices");
    EXPECT_TRUE(choices->MultiSelect());
    auto* options = Find<TCheckListBox>(f, "OptionList");
    EXPECT_TRUE(Find<THotKey>(f, "Keys")->ReadOnly());
    EXPECT_EQ(Find<TScrollBar>(f, "Bar")->Kind(), sbVertical);
    auto* pages = Find<TPageControl>(f, "Pages");
    EXPECT_EQ(pages->ActivePage(), Find<TTabSheet>(f, "Second"));
    auto* track = Find<TTrackBar>(f, "Track");
    EXPECT_EQ(track->Orientation(), trVertical);
    EXPECT_EQ(track->PageSize(), 3);
    auto* progress = Find<TProgressBar>(f, "Progress");
    auto* amount = Find<TUpDownEdit>(f, "Amount");
    EXPECT_EQ(amount->Max(), 50);
    EXPECT_EQ(amount->Increment(), 5);
    auto* drives = Find<TDriveComboBox>(f, "Drives");
    EXPECT_EQ(drives->DropDownCount(), 5);
    auto* folders = Find<TDirectoryListBox>(f, "Folders");
    EXPECT_EQ(folders->Style(), lbOwnerDrawFixed);
    auto* row = Find<TDlgButtons>(f, "Row");
    EXPECT_EQ(row->ButtonIndexes(), "012");
    // Besides the stored index string, the row must already hold a button object for dbApply,
    // although nothing has been shown yet.
    EXPECT_NE(row->Button(dbApply), nullptr);
    Find<TColorDialog>(f, "Colours");
    auto* saveAs = Find<TSaveDialog>(f, "SaveAs");
    EXPECT_EQ(saveAs->Filter, "Text|*.txt");
    EXPECT_EQ(saveAs->Title, "Save as");
    EXPECT_EQ(saveAs->DefaultExt, "txt");
    // Equality, not a bit test: the two options must be set and no others.
    EXPECT_EQ(saveAs->Options, OpenOption(ofOverwritePrompt) | OpenOption(ofHideReadOnly));
    // Shown, every windowed control has its window, with its items.
    form->Show();
    app->ProcessMessages();
    // The element type is spelled out because the nine pointers have different classes, from which
    // no common type would be deduced.
    for (TWinControl* control : std::initializer_list<TWinControl*>{nameEdit, choices, options, pages, track, progress,
                                                                     amount, drives, folders}) {
        EXPECT_TRUE(control->HandleAllocated()) << control->Name();
    }
    EXPECT_EQ(choices->Items().Count(), 2);
    EXPECT_EQ(options->Items().Get(0), "first");
    // The system drive is always listed.
    bool systemDrive = false;
    // Only the first two characters are compared, ignoring case, so text after the drive letter
    // does not matter. Once one entry matches, the flag stays true.
    for (int i = 0; i < drives->Items().Count(); ++i) systemDrive |= _strnicmp(drives->Items().Get(i).c_str(), "c:", 2) == 0;
    EXPECT_TRUE(systemDrive);
    // The folder list shows nothing until it is given a folder.
    EXPECT_EQ(folders->Items().Count(), 0);
    folders->SetDirectory("C:\\windows");
    // Both sides are read back from the control, so the check does not depend on how the path's
    // letter case is kept.
    EXPECT_EQ(folders->Items().Get(folders->GetItemIndex()), folders->Directory());
    // Ends the test when there is no up-down control, because the next line dereferences it.
    ASSERT_NE(amount->UpDown(), nullptr);
    EXPECT_TRUE(amount->UpDown()->HandleAllocated());
    EXPECT_EQ(amount->GetCaption(), "0");
}
