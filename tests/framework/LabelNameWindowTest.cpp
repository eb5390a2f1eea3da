// What other programs read from a form whose labels have no window: the name a screen reader gives an edit, a
// combo box or a list, which it takes from the visible static window right above the control among its siblings
// (its "&" marks dropped). Once a reader asks one of the form's windows for its accessible object, a label that
// names such a control gets such a window, of no size; until then, and for a label that names nothing, none.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/LabelNameWindow.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"

namespace {

// The name an accessibility client derives for a control without a text of its own: the first visible window
// above it in the z-order, when that is static text.
std::wstring NameReadFromOutside(HWND control) {
    for (HWND w = GetWindow(control, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        if (!IsWindowVisible(w)) continue;
        if (!(SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) return L"";
        wchar_t text[256] = {};
        GetWindowTextW(w, text, 256);
        std::wstring name;
        for (const wchar_t* p = text; *p; ++p) {
            if (*p == L'&' && *++p == L'\0') break;
            name += *p;
        }
        return name;
    }
    return L"";
}

// What a reader's accessibility library sends first to a window it reads.
void AskForAccessibleObject(HWND window) {
    SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
}

int ChildWindowCount(HWND parent) {
    int count = 0;
    EnumChildWindows(parent, [](HWND, LPARAM n) { return ++*reinterpret_cast<int*>(n), TRUE; },
                     reinterpret_cast<LPARAM>(&count));
    return count;
}

class LabelNameWindowTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 420, 320);
    }
    void TearDown() override {
        form.reset();
        app->ProcessMessages();
    }
    template <class T>
    T* Add(int top, TWinControl* parent = nullptr, int left = 10) {
        auto* c = new T(form.get());
        c->SetParent(parent ? parent : form.get());
        c->SetBounds(left, top, c->Width(), c->Height());
        return c;
    }
    // A label with its caption, before the control it names.
    template <class T, class Label = TLabel>
    T* Labelled(const char* caption, int top, TWinControl* parent = nullptr, TLabel** made = nullptr) {
        auto* label = Add<Label>(top);
        label->SetCaption(caption);
        auto* control = Add<T>(top, parent, 120);
        label->SetFocusControl(control);
        if (made) *made = label;
        return control;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    std::unique_ptr<TForm> form;
};

}  // namespace

// Edits, combo boxes and lists, on the form or inside a group box away from their label, each read by its own
// label's name; the texts that name nothing, or a check box that has its own, stay windowless.
TEST_F(LabelNameWindowTest, EachNamedControlIsReadByItsLabelsText) {
    auto* group = Add<TGroupBox>(150);
    group->SetBounds(10, 150, 380, 120);
    auto* size = Labelled<TEdit>("&Size:", 10);
    Add<TLabel>(40)->SetCaption("points, as the ruler measures them");
    auto* font = Labelled<TComboBox>("&Font:", 70);
    auto* list = Labelled<TListBox>("Fish && &chips:", 100);
    auto* grouped = Labelled<TEdit>("&Inside:", 40, group);
    auto* check = Labelled<TCheckBox>("&Whole:", 130);
    check->SetCaption("Whole words");
    auto* after = Add<TEdit>(10, form.get(), 300);  // named by nothing, made after the others
    Show();
    // Nobody reads the form: the six controls (and the combo box's own window) and the group box.
    const int controls = 7 + ChildWindowCount(font->Handle());
    EXPECT_EQ(ChildWindowCount(form->Handle()), controls);
    AskForAccessibleObject(grouped->Handle());
    const struct {
        TWinControl* control;
        const wchar_t* name;
    } cases[] = {
        {size, L"Size:"}, {font, L"Font:"}, {list, L"Fish & chips:"}, {grouped, L"Inside:"}, {after, L""}, {check, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(NameReadFromOutside(c.control->Handle()), c.name) << c.control->ClassName();
    // Four names; none for the plain text or the check box.
    EXPECT_EQ(ChildWindowCount(form->Handle()), controls + 4);
    AskForAccessibleObject(form->Handle());
    EXPECT_EQ(ChildWindowCount(form->Handle()), controls + 4) << "asked again";
}

// A label that shows its "&" as text is read with it, before and after its caption changes; the same captions on a
// plain label mark the next letter.
TEST_F(LabelNameWindowTest, ALabelShowingAmpersandsAsTextIsReadWithThem) {
    const struct {
        const char* caption;
        const wchar_t* asText;
        const wchar_t* asMarks;
    } cases[] = {
        {"Font:", L"Font:", L"Font:"},
        {"Fish && chips:", L"Fish && chips:", L"Fish & chips:"},
        {"&Font:", L"&Font:", L"Font:"},
        {"Size &", L"Size &", L"Size "},
    };
    std::vector<std::pair<TEdit*, TEdit*>> edits;  // the text label's, the plain label's
    std::vector<TLabel*> textLabels;
    int top = 10;
    for (const auto& c : cases) {
        TLabel* label = nullptr;
        auto* asText = Labelled<TEdit, TNonDlgLabel>(c.caption, top, nullptr, &label);
        textLabels.push_back(label);
        edits.push_back({asText, Labelled<TEdit>(c.caption, top + 30)});
        top += 60;
    }
    Show();
    AskForAccessibleObject(form->Handle());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(NameReadFromOutside(edits[i].first->Handle()), cases[i].asText) << cases[i].caption;
        EXPECT_EQ(NameReadFromOutside(edits[i].second->Handle()), cases[i].asMarks) << cases[i].caption;
    }
    // A caption set after the window was made follows the same rule.
    textLabels[0]->SetCaption("Salt && &pepper");
    EXPECT_EQ(NameReadFromOutside(edits[0].first->Handle()), L"Salt && &pepper");
}

// Once made, the name follows the label with no further asking: its caption changed, the label hidden and shown,
// its control recreated or freed, the label freed; a UTF-16 label's name is exact.
TEST_F(LabelNameWindowTest, TheNameFollowsTheLabelsTextVisibilityAndControl) {
    TLabel* label = nullptr;
    auto* edit = Labelled<TEdit>("&Before:", 10, nullptr, &label);
    auto* wide = new TLabelW(form.get());
    wide->SetParent(form.get());
    auto* wideEdit = Add<TEdit>(40, form.get(), 120);
    wide->SetFocusControl(wideEdit);
    Show();
    AskForAccessibleObject(form->Handle());
    label->SetCaption("&After:");
    EXPECT_EQ(NameReadFromOutside(edit->Handle()), L"After:");
    label->Hide();
    EXPECT_EQ(NameReadFromOutside(edit->Handle()), L"");
    label->Show();
    EXPECT_EQ(NameReadFromOutside(edit->Handle()), L"After:");
    wide->SetTextW(L"\x0428\x0440\x0438\x0444\x0442:");
    EXPECT_EQ(NameReadFromOutside(wideEdit->Handle()), L"\x0428\x0440\x0438\x0444\x0442:");
    wide->SetTextW(L"\x0416\x0443\x0440:");  // the same 8-bit caption where the code page lacks both
    EXPECT_EQ(NameReadFromOutside(wideEdit->Handle()), L"\x0416\x0443\x0440:");
    // The control recreated keeps its name above it.
    edit->RecreateWnd();
    EXPECT_EQ(NameReadFromOutside(edit->Handle()), L"After:");
    delete edit;
    ASSERT_NE(label->NameWindow(), nullptr);
    EXPECT_FALSE(label->NameWindow()->Visible());
    EXPECT_EQ(label->FocusControl(), nullptr);
    delete label;
    app->ProcessMessages();
    EXPECT_EQ(ChildWindowCount(form->Handle()), 2);  // the UTF-16 label's edit and name
}

// The group box that holds the control, and so the name, goes first: the label forgets its name window.
TEST_F(LabelNameWindowTest, AParentFreedFirstTakesTheNameWindowWithIt) {
    auto* group = Add<TGroupBox>(100);
    TLabel* label = nullptr;
    Labelled<TEdit>("&Inside:", 10, group, &label);
    Show();
    AskForAccessibleObject(group->Handle());
    ASSERT_NE(label->NameWindow(), nullptr);
    delete group;
    EXPECT_EQ(label->NameWindow(), nullptr);
    EXPECT_EQ(label->FocusControl(), nullptr);
    label->SetCaption("still drawn");
    app->ProcessMessages();
}
