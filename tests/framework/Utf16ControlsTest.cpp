// The UTF-16 edit, memo and label in real UTF-16 windows, typed into through the message loop: a
// character outside the ANSI code page reaches the window while the framework's key-press handlers see
// 255; the exact text reads back, the framework's text is its 8-bit conversion; the text survives the
// window's re-creation; a control freed inside its own message frees its trap only after the message.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/themes/Themes.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Utf16Controls.h"
#include "graphics/Font.h"

namespace {

// Tells when the component it watches is freed.
class TFreeWatcher : public TComponent {
public:
    TFreeWatcher() : TComponent(nullptr) {}
    void ComponentNotify(TComponent* component, TComponentOperation operation) override {
        TComponent::ComponentNotify(component, operation);
        if (operation == opRemove) freed = true;
    }
    bool freed = false;
};

int gThemeHandle = 0;

// Theme entries that say a theme is on; painting falls back to the classic look where they draw nothing.
TThemeApi ActiveThemeApi() {
    TThemeApi api;
    api.module = &gThemeHandle;
    api.OpenThemeData = [](void*, const wchar_t*) -> void* { return &gThemeHandle; };
    api.CloseThemeData = [](void*) -> int32_t { return 0; };
    api.IsThemeActive = []() -> int32_t { return 1; };
    return api;
}

class Utf16ControlsTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
    }
    void TearDown() override {
        form.reset();
        app->ProcessMessages();
    }
    template <class T>
    T* Add(int top, int height = 0) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(10, top, 200, height ? height : c->Height());
        return c;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    void Type(TWinControl* control, wchar_t c) {
        PostMessageW(control->Handle(), WM_CHAR, c, 1);
        app->ProcessMessages();
    }
    std::unique_ptr<TForm> form;
};

}  // namespace

TEST_F(Utf16ControlsTest, ACharacterAbove255ReachesTheWindowWhileKeyPressSees255) {
    auto* edit = Add<TEditW>(10);
    std::vector<int> pressed;
    edit->OnKeyPress = [&](TObject*, char& key) { pressed.push_back(static_cast<uint8_t>(key)); };
    Show();
    ASSERT_TRUE(IsWindowUnicode(edit->Handle()));
    struct Case {
        wchar_t typed;
        int seen;
    };
    const Case cases[] = {{0x0416, 255}, {L'a', 'a'}, {0x00E9, 0xE9}, {0x20AC, 255}};
    std::wstring expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        pressed.clear();
        Type(edit, c.typed);
        expected += c.typed;
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0], c.seen);
        EXPECT_EQ(edit->GetTextW(), expected);
    }
    // A handler that takes the character keeps it from the window.
    edit->OnKeyPress = [](TObject*, char& key) { key = 0; };
    Type(edit, 0x0431);
    EXPECT_EQ(edit->GetTextW(), expected);
    // A handler that replaces it puts its own character in.
    edit->OnKeyPress = [](TObject*, char& key) { key = 'z'; };
    Type(edit, 0x0431);
    EXPECT_EQ(edit->GetTextW(), expected + L"z");
}

TEST_F(Utf16ControlsTest, TheFrameworksTextIsTheConversionAndGetTextWIsExact) {
    auto* edit = Add<TEditW>(10);
    Show();
    const std::wstring text = L"\x0416\x0443\x043A abc \x00E9";
    edit->SetTextW(text);
    EXPECT_EQ(edit->GetTextW(), text);
    char ansi[64] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
    EXPECT_EQ(edit->GetCaption(), ansi);
    EXPECT_EQ(edit->GetTextLen(), static_cast<int32_t>(strlen(ansi)));
    // Setting 8-bit text through the framework converts it into the window.
    edit->SetText("caf\xE9");
    EXPECT_EQ(edit->GetTextW(), L"caf\x00E9");
    // An equal text is not set again.
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetTextW(L"caf\x00E9");
    EXPECT_EQ(changes, 0);
    edit->SetTextW(L"x\x0416");
    EXPECT_GE(changes, 1);
    edit->SelectAll();
    edit->SetSelTextW(L"\x0431\x0432");
    EXPECT_EQ(edit->GetTextW(), L"\x0431\x0432");
    // 100,000 characters read back whole, both ways.
    const std::wstring big(100000, 0x0416);
    edit->SetTextW(big);
    EXPECT_EQ(edit->GetTextW(), big);
    EXPECT_EQ(edit->GetCaption().size(), 100000u);
}

TEST_F(Utf16ControlsTest, TheTextSurvivesTheWindowsRecreation) {
    auto* memo = Add<TMemoW>(10, 100);
    Show();
    const std::wstring text = L"\x0416\x0431\r\nsecond";
    memo->SetTextW(text);
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Lines()[1], "second");
    memo->SetScrollBars(ssVertical);
    ASSERT_TRUE(memo->HandleAllocated());
    EXPECT_TRUE(IsWindowUnicode(memo->Handle()));
    EXPECT_EQ(memo->GetTextW(), text);
    // Text set while there is no window replaces the kept one.
    memo->DestroyHandle();
    memo->SetText("plain");
    Show();
    memo->GetHandle();
    EXPECT_EQ(memo->GetTextW(), L"plain");
}

TEST_F(Utf16ControlsTest, AControlFreedInItsOwnMessageFreesItsTrapAfterwards) {
    auto* edit = Add<TEditW>(10);
    Show();
    TWinControlTrap* trap = FindWinControlTrap(edit);
    ASSERT_NE(trap, nullptr);
    TFreeWatcher watcher;
    watcher.NotifyOnFree(trap);
    bool pendingInside = false;
    bool freedInside = true;
    edit->OnKeyPress = [&](TObject*, char&) {
        delete edit;
        pendingInside = trap->FreePending();
        freedInside = watcher.freed;
    };
    Type(edit, L'q');
    EXPECT_TRUE(pendingInside);
    EXPECT_FALSE(freedInside);
    EXPECT_TRUE(watcher.freed);
    // A control freed outside any message frees its trap at once.
    auto* other = Add<TEditW>(40);
    Show();
    TFreeWatcher second;
    second.NotifyOnFree(FindWinControlTrap(other));
    delete other;
    EXPECT_TRUE(second.freed);
}

TEST_F(Utf16ControlsTest, TheLabelShowsItsUtf16Text) {
    auto* label = Add<TLabelW>(10);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 200, 30);
    Show();
    label->SetTextW(L"\x0416\x0443\x0440\x043D\x0430\x043B");
    EXPECT_EQ(label->GetTextW(), L"\x0416\x0443\x0440\x043D\x0430\x043B");
    // An 8-bit caption set afterwards replaces the UTF-16 text.
    label->SetCaption("plain");
    EXPECT_EQ(label->GetTextW(), L"plain");
    label->Repaint();
    app->ProcessMessages();
}

// Classic and themed, the label's UTF-16 text shows: dark pixels over the form's light background.
TEST_F(Utf16ControlsTest, TheLabelsTextShowsClassicAndThemed) {
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        TThemeServices services(themed ? ActiveThemeApi() : TThemeApi(), true);
        TThemeServicesOverride themes(services);
        ASSERT_EQ(ThemeServices().IsEnabled(), themed);
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
        auto* label = Add<TLabelW>(10);
        label->Font().SetSize(20);
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 200, 40);
        Show();
        label->SetTextW(L"\x0416\x0416\x0416");
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(form->Handle());
        int dark = 0;
        for (int y = 10; y < 50; ++y) {
            for (int x = 10; x < 210; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
            }
        }
        ReleaseDC(form->Handle(), dc);
        EXPECT_GT(dark, 50);
    }
}

// The UTF-16 combo box: window and edit part are UTF-16 windows; items and text read back exactly, a
// character above 255 typed into the edit part reaches it while the key-press handler sees 255.
TEST_F(Utf16ControlsTest, TheComboBoxKeepsItsItemsAndTextExactAndTakesTypedCharacters) {
    auto* combo = Add<TComboBoxW>(10);
    std::vector<int> pressed;
    combo->OnKeyPress = [&](TObject*, char& key) { pressed.push_back(static_cast<uint8_t>(key)); };
    Show();
    ASSERT_TRUE(IsWindowUnicode(combo->Handle()));
    ASSERT_NE(combo->EditHandle(), nullptr);
    EXPECT_TRUE(IsWindowUnicode(combo->EditHandle()));
    TWideStringList items;
    const std::wstring greek = L"\x0391\x03BB\x03C6\x03B1";
    const std::wstring cyrillic = L"\x0416\x0443\x0440\x043D\x0430\x043B";
    const std::wstring longItem(10000, 0x03A9);
    items.AddObject(greek, reinterpret_cast<void*>(intptr_t{5}));
    items.AddObject(cyrillic, nullptr);
    items.AddObject(longItem, reinterpret_cast<void*>(intptr_t{6}));
    combo->SetTextW(L"\x0431");
    combo->SetItemsW(items);
    EXPECT_EQ(combo->GetTextW(), L"\x0431");  // replacing the items keeps the text
    TWideStringList back;
    combo->GetItemsW(back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back[0], greek);
    EXPECT_EQ(back[1], cyrillic);
    EXPECT_EQ(back[2], longItem);
    EXPECT_EQ(back.GetObject(0), reinterpret_cast<void*>(intptr_t{5}));
    EXPECT_EQ(back.GetObject(2), reinterpret_cast<void*>(intptr_t{6}));
    EXPECT_EQ(combo->Items().Count(), 3);
    // The framework's own items still work, converted.
    combo->Items().Add("caf\xE9");
    combo->GetItemsW(back);
    EXPECT_EQ(back[3], L"caf\x00E9");
    // Choosing an item puts it into the edit part exactly.
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->GetTextW(), cyrillic);
    wchar_t partText[32] = {};
    GetWindowTextW(combo->EditHandle(), partText, 32);
    EXPECT_EQ(std::wstring(partText), cyrillic);
    // Typed into the edit part.
    combo->SetTextW(L"");
    ::SetFocus(combo->EditHandle());
    app->ProcessMessages();
    const struct {
        wchar_t typed;
        int seen;
    } cases[] = {{0x0416, 255}, {L'a', 'a'}, {0x00E9, 0xE9}, {0x03C9, 255}};
    std::wstring expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        pressed.clear();
        PostMessageW(combo->EditHandle(), WM_CHAR, c.typed, 1);
        app->ProcessMessages();
        expected += c.typed;
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0], c.seen);
        EXPECT_EQ(combo->GetTextW(), expected);
    }
    combo->SetSelTextW(L"\x0444");
    EXPECT_EQ(combo->GetTextW(), expected + L"\x0444");
    // Emptying the list leaves the text as it was.
    combo->Items().Clear();
    EXPECT_EQ(combo->Items().Count(), 0);
    EXPECT_EQ(combo->GetTextW(), expected + L"\x0444");
    // 100,000 characters of text read back whole.
    const std::wstring big(100000, 0x0416);
    combo->SetTextW(big);
    EXPECT_EQ(combo->GetTextW(), big);
}

// Equal items are not assigned again (the selection and objects stay); different ones are; a new window
// keeps the UTF-16 items and text.
TEST_F(Utf16ControlsTest, TheComboBoxAssignsOnlyDifferentItemsAndKeepsThemOnANewWindow) {
    auto* source = Add<TComboBoxW>(10);
    auto* target = Add<TComboBoxW>(50);
    Show();
    TWideStringList items;
    items.Add(L"\x0416");
    items.Add(L"\x03A9");
    source->SetItemsW(items);
    items.PutObject(0, reinterpret_cast<void*>(intptr_t{9}));
    target->SetItemsW(items);
    target->SetItemIndex(1);
    target->AssignItemsW(*source);
    EXPECT_EQ(target->GetItemIndex(), 1);
    EXPECT_EQ(target->Items().GetObject(0), reinterpret_cast<void*>(intptr_t{9}));
    items.Add(L"\x0431");
    source->SetItemsW(items);
    target->AssignItemsW(*source);
    TWideStringList back;
    target->GetItemsW(back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back[2], L"\x0431");
    EXPECT_EQ(target->GetItemIndex(), -1);

    target->SetItemIndex(2);
    target->SetTextW(L"\x0444\x0445");
    target->SetSorted(true);  // a new window
    ASSERT_TRUE(IsWindowUnicode(target->Handle()));
    EXPECT_TRUE(IsWindowUnicode(target->EditHandle()));
    target->GetItemsW(back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back[0], L"\x03A9");
    EXPECT_EQ(back[1], L"\x0431");
    EXPECT_EQ(back[2], L"\x0416");
    EXPECT_EQ(target->GetTextW(), L"\x0444\x0445");
}
