// The command bar and its band as real windows with the command system played by the test: where the items go,
// the states they show, a click (programmatic and through the bar's window) running the command after the mouse
// handling, the combo boxes' text and choices, and the band's scrolling and Help bar.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BarFormFixture.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ToolbarImages.h"
#include "foundation/CommandIds.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/application/StartupClasses.h"
#include "framework/forms/Form.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"

namespace commandbartest {

namespace {

std::map<int32_t, bool> gDisabled;
std::map<int32_t, uint8_t> gChecked;
std::vector<int32_t> gRan;
std::vector<std::pair<int32_t, std::wstring>> gApplied;
std::vector<std::wstring> gItems;
std::wstring gText;
int gFocused = 0;

TCommandBarServices PlayedServices() {
    TCommandBarServices s;
    s.isEnabled = [](int32_t id) { return !gDisabled[id]; };
    s.isChecked = [](int32_t id) { return gChecked[id]; };
    s.execute = [](int32_t id) { gRan.push_back(id); };
    s.hint = [](int32_t id, bool key) { return "hint " + std::to_string(id) + (key ? " key" : ""); };
    s.caption = [](int32_t id) { return id == kCmdBold ? std::string("Bold") : "Command " + std::to_string(id); };
    s.comboItems = [](int32_t, std::vector<std::wstring>& items) { items = gItems; };
    s.comboText = [](int32_t) { return gText; };
    s.applyCombo = [](int32_t id, const std::wstring& text) { gApplied.emplace_back(id, text); };
    s.focusDocument = [] { ++gFocused; };
    return s;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class CommandBarTest : public bartest::BarFormFixture {
protected:
    void SetUp() override {
        gDisabled.clear();
        gChecked.clear();
        gRan.clear();
        gApplied.clear();
        gItems.clear();
        gText.clear();
        gFocused = 0;
        MakeBar(ComputeBarMetrics(bbsSmall, true, 96), 0, 0, 700, 200);
        form_->GetHandle();
        bar_->GetHandle();
    }

    void Build(const std::vector<int32_t>& list, uint8_t flags = 0, int32_t rows = 1, int32_t width = 600) {
        bar_->BuildButtons(list, 0, flags, 0, rows, width);
    }

    TCommandBarButton* Button(int32_t id, bool dropPart = false) const {
        for (TControl* item : bar_->Items())
            if (auto* b = dynamic_cast<TCommandBarButton*>(item); b && b->Command() == id && b->IsDropPart == dropPart)
                return b;
        return nullptr;
    }

    TCommandBarComboBox* Combo() const {
        for (TControl* item : bar_->Items())
            if (auto* box = dynamic_cast<TCommandBarComboBox*>(item)) return box;
        return nullptr;
    }

    TSeamScope<TCommandBarServices> services_{PlayedServices()};
};

TEST_F(CommandBarTest, ItemsFollowTheRowLayoutWithSplitButtonsAndSeparators) {
    const TBarMetrics& m = BarMetrics();
    Build({kCmdBold, kCmdUnderline, kCmdToolbarSeparator, kCmdItalic});
    ASSERT_EQ(bar_->Items().size(), 5u);  // the split button is two parts
    TCommandBarButton* bold = Button(kCmdBold);
    TCommandBarButton* underline = Button(kCmdUnderline);
    TCommandBarButton* arrow = Button(kCmdUnderline, true);
    TCommandBarButton* italic = Button(kCmdItalic);
    ASSERT_TRUE(bold && underline && arrow && italic);
    EXPECT_EQ(bold->Left(), 1 + m.buttonGap);
    EXPECT_EQ(bold->Width(), m.buttonSize);
    EXPECT_EQ(underline->Left() - bold->Left(), m.buttonSize + m.buttonGap);
    EXPECT_EQ(arrow->Left(), underline->Left() + m.buttonSize);
    EXPECT_EQ(arrow->Width(), m.dropPartWidth);
    EXPECT_TRUE(underline->HasDropPart);
    EXPECT_EQ(underline->Partner, arrow);
    EXPECT_EQ(arrow->Partner, underline);
    // The split button advances by button, arrow and gap; the separator by its own width and the gap.
    TCommandBarButton* separator = Button(kCmdToolbarSeparator);
    ASSERT_NE(separator, nullptr);
    EXPECT_TRUE(separator->IsSeparator);
    EXPECT_EQ(separator->Left() - underline->Left(), m.buttonSize + m.dropPartWidth + m.buttonGap);
    EXPECT_EQ(italic->Left() - separator->Left(), m.dropPartWidth + m.buttonGap);
    EXPECT_EQ(bold->Hint(), "hint " + std::to_string(kCmdBold) + " key");
    EXPECT_EQ(separator->Hint(), "");
    EXPECT_EQ(bold->FaceCaption(), "Bold");
    for (auto [name, face] : {std::pair<const char*, const char*>{"Create a &new document", "Create\nnew"},
                              {"Save document", "Save\ndocument"},
                              {"Go to the previous page", "Go\nprevious"},
                              {"", ""}}) {
        bold->Caption = name;
        EXPECT_EQ(bold->FaceCaption(), face) << name;
    }
    EXPECT_EQ(bar_->Height(), m.buttonGap + 1 + m.buttonSize + m.buttonGap + 1);
    EXPECT_EQ(bar_->RowsUsed, 1);

    // Name-only (the customisation's sample bar): no split buttons, the combo box shows its name.
    Build({kCmdUnderline, kCmdFontSize}, cbfNameOnly);
    EXPECT_EQ(Button(kCmdUnderline, true), nullptr);
    ASSERT_NE(Combo(), nullptr);
    EXPECT_EQ(Combo()->Style(), csDropDownList);
    ASSERT_EQ(Combo()->Items().GetCount(), 1);
    EXPECT_EQ(Combo()->Items().Get(0), "Command " + std::to_string(kCmdFontSize));
}

// While the toolbars are customised the edited bar shows its boxes by name and its split buttons whole, without the
// flag; a bar that takes no part in customisation, another bar, or the end of customising shows them as usual, and
// the bar follows when it becomes (or stops being) the edited one.
TEST_F(CommandBarTest, TheEditedBarShowsItsBoxesByNameWhileCustomising) {
    static int32_t customized = -1;
    TCommandBarServices s = PlayedServices();
    s.customizedBar = [] { return customized; };
    TSeamScope<TCommandBarServices> scope(s);
    struct TRestore {
        ~TRestore() {
            SetToolbarsCustomizing(false);
            customized = -1;
        }
    } restore;
    struct TCase {
        const char* what;
        bool customising;
        int32_t edited;
        bool customisable;
        bool nameOnly;
    };
    const TCase cases[] = {
        {"edited", true, 0, true, true},
        {"another bar edited", true, 5, true, false},
        {"not customisable", true, 0, false, false},
        {"not customising", false, 0, true, false},
    };
    const auto named = [this] {
        return Combo() && Combo()->Style() == csDropDownList && Combo()->Items().GetCount() == 1 &&
               Button(kCmdUnderline, true) == nullptr;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetToolbarsCustomizing(c.customising);
        customized = c.edited;
        bar_->Customisable = c.customisable;
        Build({kCmdUnderline, kCmdFontSize});
        EXPECT_EQ(bar_->NameOnly(), c.nameOnly);
        EXPECT_EQ(named(), c.nameOnly);
        if (!c.nameOnly) {
            EXPECT_NE(Button(kCmdUnderline, true), nullptr);
        }
    }
    bar_->Customisable = true;
    SetToolbarsCustomizing(true);
    customized = 5;
    Build({kCmdUnderline, kCmdFontSize});
    EXPECT_FALSE(bar_->FollowCustomizedBar()) << "rebuilt with nothing changed";
    customized = 0;
    EXPECT_TRUE(bar_->FollowCustomizedBar());
    EXPECT_TRUE(named());
    SetToolbarsCustomizing(false);
    EXPECT_TRUE(bar_->FollowCustomizedBar());
    EXPECT_FALSE(named());
}

TEST_F(CommandBarTest, ARebuildReplacesEveryItemAndARowBreakStartsARow) {
    const TBarMetrics& m = BarMetrics();
    Build({kCmdBold, kCmdItalic});
    Build({kCmdItalic, -2, kCmdBold}, 0, 2);
    ASSERT_EQ(bar_->Items().size(), 2u);
    EXPECT_EQ(Button(kCmdBold)->Top() - Button(kCmdItalic)->Top(), m.buttonSize + m.buttonGap);
    EXPECT_EQ(Button(kCmdBold)->Left(), Button(kCmdItalic)->Left());
    EXPECT_EQ(bar_->RowsUsed, 2);
    EXPECT_EQ(form_->ControlCount(), 1);  // the bar; the old buttons are gone, not left on the form

    // A row end at the end of a full row still ends that row: the entries after it fill the next one.
    const std::vector<int32_t> list = {kCmdBold, kCmdItalic, kCmdToolbarRowBreak, kCmdUnderline};
    const int32_t full = 2 * (m.buttonSize + m.buttonGap) + m.buttonGap + 2;  // two buttons, no room for the row end
    Build(list, 0, 2, full);
    ASSERT_NE(Button(kCmdUnderline), nullptr);
    EXPECT_EQ(Button(kCmdUnderline)->Top() - Button(kCmdBold)->Top(), m.buttonSize + m.buttonGap);
    EXPECT_FALSE(Button(kCmdToolbarRowBreak)->Visible());
}

// A rebuild keeps the buttons of the commands still there in the same parts: a rebuild of the same layout makes,
// frees and repaints nothing; a changed one moves the kept buttons, frees the rest and ends a hot state.
TEST_F(CommandBarTest, ARebuildKeepsTheButtonsOfTheSameCommandsAndRepaintsOnlyWhatChanged) {
    form_->Show();
    ASSERT_TRUE(IsWindowVisible(bar_->Handle()));  // else nothing would be invalidated whatever the rebuild did
    const std::vector<int32_t> list = {kCmdBold, kCmdUnderline, kCmdToolbarSeparator, kCmdItalic};
    Build(list);
    const std::vector<TControl*> first = bar_->Items();
    ASSERT_EQ(first.size(), 5u);
    Pump();
    UpdateWindow(bar_->Handle());
    ValidateRect(bar_->Handle(), nullptr);

    Build(list);
    EXPECT_EQ(bar_->Items(), first);
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(bar_->Handle(), &dirty, FALSE))
        << "an unchanged rebuild repainted " << dirty.left << "," << dirty.top << " to " << dirty.right << ","
        << dirty.bottom;

    TCommandBarButton* bold = Button(kCmdBold);
    TCommandBarButton* italic = Button(kCmdItalic);
    const int32_t italicLeft = italic->Left();
    bold->Hot = true;
    Build({kCmdItalic, kCmdBold});
    ASSERT_EQ(bar_->Items().size(), 2u);
    ASSERT_EQ(Button(kCmdItalic), italic);
    ASSERT_EQ(Button(kCmdBold), bold);
    EXPECT_FALSE(bold->Hot);
    EXPECT_LT(italic->Left(), italicLeft);
    EXPECT_LT(italic->Left(), bold->Left());
    EXPECT_EQ(Button(kCmdUnderline), nullptr);
    EXPECT_EQ(bar_->ControlCount(), 2) << "the underline parts and the separator were not freed";
    EXPECT_TRUE(GetUpdateRect(bar_->Handle(), &dirty, FALSE));

    // The same command in another part is another button: a split button's arrow is not a plain button.
    Build({kCmdUnderline});
    TCommandBarButton* arrow = Button(kCmdUnderline, true);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(Button(kCmdUnderline)->HasDropPart);
    EXPECT_EQ(Button(kCmdUnderline)->Partner, arrow);
    EXPECT_EQ(arrow->Partner, Button(kCmdUnderline));
}

// Rebuilt at another button size, the bar keeps its buttons, moves every one of them and takes its new height; it is
// then invalidated whole, so no button is left drawn at its old place or size.
TEST_F(CommandBarTest, ARebuildAtAnotherButtonSizeRepaintsTheWholeBar) {
    form_->Show();
    ASSERT_TRUE(IsWindowVisible(bar_->Handle()));
    const std::vector<int32_t> list = {kCmdBold, kCmdUnderline, kCmdToolbarSeparator, kCmdItalic};
    Build(list);
    const std::vector<TControl*> first = bar_->Items();
    const int32_t italicLeft = Button(kCmdItalic)->Left();
    const int32_t height = bar_->Height();
    Pump();
    UpdateWindow(bar_->Handle());
    ValidateRect(bar_->Handle(), nullptr);

    SetBarMetrics(ComputeBarMetrics(bbsLarge, false, 96));
    Build(list);
    EXPECT_EQ(bar_->Items(), first);
    EXPECT_GT(Button(kCmdItalic)->Left(), italicLeft);
    EXPECT_EQ(Button(kCmdItalic)->Height(), BarMetrics().buttonSize);
    ASSERT_GT(bar_->Height(), height);
    RECT dirty{}, client{};
    ASSERT_TRUE(GetUpdateRect(bar_->Handle(), &dirty, FALSE));
    GetClientRect(bar_->Handle(), &client);
    EXPECT_TRUE(EqualRect(&dirty, &client)) << "repainted " << dirty.left << "," << dirty.top << " to " << dirty.right
                                            << "," << dirty.bottom;
}

TEST_F(CommandBarTest, StatesFollowTheCommandSystemAtEachUpdate) {
    Build({kCmdBold, kCmdItalic, kCmdUnderline, kCmdToolbarSeparator});
    struct TCase {
        bool boldDisabled;
        uint8_t boldChecked, italicChecked;
        bool boldEnabled;
        uint8_t boldDown, italicDown;
    };
    const TCase cases[] = {
        {false, 1, 2, true, 1, 2},  // checked → down, mixed → mixed
        {true, 0, 0, false, 0, 0},  // disabled and back up
        {false, 3, 1, true, 0, 1},  // an answer other than 1 and 2 is up
    };
    for (const TCase& c : cases) {
        gDisabled[kCmdBold] = c.boldDisabled;
        gChecked[kCmdBold] = c.boldChecked;
        gChecked[kCmdItalic] = c.italicChecked;
        bar_->UpdateCommandStates();
        EXPECT_EQ(Button(kCmdBold)->Enabled(), c.boldEnabled);
        EXPECT_EQ(Button(kCmdBold)->DownState, c.boldDown);
        EXPECT_EQ(Button(kCmdItalic)->DownState, c.italicDown);
    }
    // The arrow parts wait for the drop-down menus: never clickable.
    EXPECT_FALSE(Button(kCmdUnderline, true)->Enabled());
}

// While the toolbars are customised every item is available and up, the boxes keep what they show, and the row ends
// appear where their rows end, as wide as a button where the bar has room and no wider than what is left; once the
// customising is over the command system's states come back.
TEST_F(CommandBarTest, WhileCustomisingEveryItemIsAvailableAndUpAndTheRowEndsShow) {
    const TBarMetrics& m = BarMetrics();
    const int32_t width = 2 * (m.buttonSize + m.buttonGap) + m.buttonGap + 2 + m.buttonSize / 2;
    Build({kCmdBold, kCmdZoom, kCmdToolbarRowBreak, kCmdItalic, kCmdToolbarRowBreak}, 0, 2, width);
    gDisabled[kCmdBold] = true;
    gDisabled[kCmdZoom] = true;
    gChecked[kCmdItalic] = 1;
    std::vector<TCommandBarButton*> rowEnds;
    for (TControl* item : bar_->Items())
        if (auto* b = dynamic_cast<TCommandBarButton*>(item); b && b->IsRowEnd) rowEnds.push_back(b);
    ASSERT_EQ(rowEnds.size(), 2u);
    struct TRestore {
        ~TRestore() { SetToolbarsCustomizing(false); }
    } restore;
    struct TCase {
        bool customising;
        const wchar_t* given;  // the document's zoom
        const char* shown;
    };
    for (const TCase c : {TCase{false, L"75%", "75%"}, TCase{true, L"50%", "75%"}, TCase{false, L"50%", "50%"}}) {
        SCOPED_TRACE(c.customising ? "customising" : "not customising");
        SetToolbarsCustomizing(c.customising);
        gText = c.given;
        bar_->UpdateCommandStates();
        EXPECT_EQ(Button(kCmdBold)->Enabled(), c.customising);
        EXPECT_EQ(Combo()->Enabled(), c.customising);
        EXPECT_EQ(Button(kCmdItalic)->DownState, c.customising ? 0 : 1);
        EXPECT_EQ(Combo()->GetCaption(), c.shown);
        for (TCommandBarButton* rowEnd : rowEnds) EXPECT_EQ(rowEnd->Visible(), c.customising);
    }
    SetToolbarsCustomizing(true);
    bar_->UpdateCommandStates();
    // The first row end follows the box in a row too short for it; the second has a button's room.
    EXPECT_LT(rowEnds[0]->Width(), m.buttonSize);
    EXPECT_EQ(rowEnds[1]->Width(), m.buttonSize);
}

TEST_F(CommandBarTest, AClickRunsTheCommandOnceTheMouseHandlingIsOver) {
    Build({kCmdBold, kCmdItalic});
    Button(kCmdItalic)->Click();
    EXPECT_TRUE(gRan.empty());  // posted, not run inside the button's handler
    Pump();
    EXPECT_EQ(gRan, std::vector<int32_t>{kCmdItalic});

    // Through the bar's window, as the mouse does it: press and release over the Bold button.
    gRan.clear();
    TCommandBarButton* bold = Button(kCmdBold);
    const LPARAM at = MAKELPARAM(bold->Left() + 5, bold->Top() + 5);
    SendMessageA(bar_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_TRUE(bold->Pressed);
    SendMessageA(bar_->Handle(), WM_LBUTTONUP, 0, at);
    EXPECT_FALSE(bold->Pressed);
    Pump();
    EXPECT_EQ(gRan, std::vector<int32_t>{kCmdBold});

    // A command that became unavailable before the posted click arrived does not run.
    gRan.clear();
    bold->Click();
    gDisabled[kCmdBold] = true;
    Pump();
    EXPECT_TRUE(gRan.empty());
}

TEST_F(CommandBarTest, HotStateEndsOnRequest) {
    Build({kCmdBold});
    Button(kCmdBold)->Perform(FM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(Button(kCmdBold)->Hot);
    bar_->ClearHotState();
    EXPECT_FALSE(Button(kCmdBold)->Hot);
}

TEST_F(CommandBarTest, TheBarAnswersWhereAnItemIs) {
    Build({kCmdBold, kCmdItalic});
    const UINT query = RegisterWindowMessageA(kBarItemCentreMessage);
    TCommandBarButton* italic = Button(kCmdItalic);
    const LRESULT centre = SendMessageA(bar_->Handle(), query, kCmdItalic, 0);
    EXPECT_EQ(LOWORD(centre), italic->Left() + italic->Width() / 2);
    EXPECT_EQ(HIWORD(centre), italic->Top() + italic->Height() / 2);
    EXPECT_EQ(SendMessageA(bar_->Handle(), query, kCmdUnderline, 0), -1);
}

TEST_F(CommandBarTest, AComboShowsTheDocumentsValueAndAppliesWhatIsChosenOrTyped) {
    gItems = {L"8", L"10", L"12"};
    gText = L"10";
    bar_->ComboWidth = [](int32_t) { return 60; };
    Build({kCmdFontSize, kCmdBold});
    TCommandBarComboBox* box = Combo();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Width(), 60);
    EXPECT_EQ(box->Style(), csDropDown);
    EXPECT_EQ(box->GetCaption(), "10");
    // The list is filled once the box is first used: here given the keyboard, which it then gives back.
    EXPECT_EQ(box->Items().GetCount(), 0);
    SendMessageA(bar_->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SETFOCUS), reinterpret_cast<LPARAM>(box->Handle()));
    SendMessageA(bar_->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_KILLFOCUS), reinterpret_cast<LPARAM>(box->Handle()));
    EXPECT_EQ(box->Items().GetCount(), 3);
    EXPECT_EQ(box->GetCaption(), "10");
    // The Bold button follows the box and its gaps.
    EXPECT_EQ(Button(kCmdBold)->Left(), box->Left() + 60 + BarMetrics().buttonGap);

    gText = L"12";
    bar_->UpdateCommandStates();
    EXPECT_EQ(box->GetCaption(), "12");

    // A choice from the list.
    SendMessageA(box->Handle(), CB_SETCURSEL, 0, 0);
    SendMessageA(bar_->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELENDOK), reinterpret_cast<LPARAM>(box->Handle()));
    Pump();
    ASSERT_EQ(gApplied.size(), 1u);
    EXPECT_EQ(gApplied[0], std::make_pair(kCmdFontSize, std::wstring(L"8")));
    EXPECT_EQ(gFocused, 1);

    // Typed and Enter.
    gApplied.clear();
    box->SetText("10,5");
    ASSERT_NE(box->EditHandle(), nullptr);
    SendMessageA(box->EditHandle(), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    ASSERT_EQ(gApplied.size(), 1u);
    EXPECT_EQ(gApplied[0].second, L"10,5");

    // Esc: the document's value comes back, nothing applies.
    gApplied.clear();
    box->SetText("99");
    SendMessageA(box->EditHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_TRUE(gApplied.empty());
    EXPECT_EQ(box->GetCaption(), "12");
}

// A box that shows its text in its edit part fills its list at its first use, whichever it is; the outline box, which
// shows its text from its list, fills it at once.
TEST_F(CommandBarTest, ABoxFillsItsListAtItsFirstUse) {
    gItems = {L"8", L"10", L"12"};
    gText = L"10";
    struct TCase {
        const char* use;
        int32_t command;
        void (*act)(TCommandBar& bar, TCommandBarComboBox& box);
        int listed;  // before the use
    };
    const TCase cases[] = {
        {"none", kCmdFontSize, [](TCommandBar&, TCommandBarComboBox&) {}, 0},
        {"the keyboard", kCmdFontSize,
         [](TCommandBar& bar, TCommandBarComboBox& box) {
             SendMessageA(bar.Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SETFOCUS),
                          reinterpret_cast<LPARAM>(box.Handle()));
         },
         0},
        {"the wheel over the box", kCmdZoom,
         [](TCommandBar&, TCommandBarComboBox& box) { SendMessageA(box.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0); },
         0},
        {"the wheel over its edit part", kCmdStyle209050,
         [](TCommandBar&, TCommandBarComboBox& box) {
             SendMessageA(box.EditHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0);
         },
         0},
        {"its list opened", kCmdFont, [](TCommandBar&, TCommandBarComboBox& box) { box.SetDroppedDown(true); }, 0},
        {"the outline box", kCmdOutlineLevel, [](TCommandBar&, TCommandBarComboBox&) {}, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.use);
        Build({kCmdBold});  // the box of the case before goes
        Build({c.command});
        TCommandBarComboBox* box = Combo();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Items().GetCount(), c.listed);
        c.act(*bar_, *box);
        if (box->GetDroppedDown()) box->SetDroppedDown(false);
        EXPECT_EQ(box->Items().GetCount(), std::string(c.use) == "none" ? 0 : 3);
    }
}

class CommandBarBandTest : public CommandBarTest {
protected:
    void SetUp() override {
        CommandBarTest::SetUp();
        band_ = new TCommandBarBand(form_);
        band_->SetBounds(0, 0, 500, 10);
        band_->SetParent(form_);
        band_->GetHandle();
        for (int n : {0, 1, 2, kHelpBar}) {
            auto* bar = new TCommandBar(band_);
            bar->SetParent(band_);
            bar->BuildButtons({kCmdBold + n}, 0, 0, n, 1, 100);
            band_->Bars[n] = bar;
        }
    }
    TBandRequest Request(std::initializer_list<std::pair<int, int32_t>> bars) const {
        TBandRequest r;
        for (auto [n, length] : bars) {
            r.enabled[n] = true;
            r.length[n] = length;
        }
        return r;
    }
    TCommandBarBand* band_ = nullptr;
};

TEST_F(CommandBarBandTest, BarsThatDoNotFitScrollWithBackAndForward) {
    band_->ArrangeBars(Request({{0, 300}, {1, 300}, {2, 300}}));
    ASSERT_TRUE(band_->Scrolling());
    EXPECT_TRUE(band_->BackButton()->Visible());
    EXPECT_FALSE(band_->BackButton()->Enabled());
    EXPECT_TRUE(band_->ForwardButton()->Enabled());
    EXPECT_TRUE(band_->Bars[0]->Visible());
    EXPECT_EQ(band_->Height(), band_->Bars[0]->Height());
    int clicks = 0;
    while (band_->ForwardButton()->Enabled() && clicks < 5) {
        band_->ForwardButton()->Click();
        ++clicks;
    }
    EXPECT_LT(clicks, 5);
    EXPECT_TRUE(band_->BackButton()->Enabled());
    EXPECT_FALSE(band_->ForwardButton()->Enabled());
    EXPECT_TRUE(band_->Bars[2]->Visible());
    EXPECT_FALSE(band_->Bars[0]->Visible());
    // A command on a bar scrolled out of view brings its bar back.
    EXPECT_EQ(band_->ShowCommand(kCmdBold), band_->Bars[0]->FindItem(kCmdBold));
    EXPECT_TRUE(band_->Bars[0]->Visible());
    EXPECT_EQ(band_->ShowCommand(kCmdUnderline), nullptr);
}

TEST_F(CommandBarBandTest, TheHelpBarTakesTheSpareRoomWithItsButtonsAtTheRightEnd) {
    band_->ArrangeBars(Request({{0, 100}, {kHelpBar, 100}}));
    EXPECT_FALSE(band_->Scrolling());
    EXPECT_FALSE(band_->BackButton()->Visible());
    TCommandBar* help = band_->Bars[kHelpBar];
    EXPECT_EQ(help->Left(), 99);  // overlapping the File bar by a pixel
    EXPECT_EQ(help->Left() + help->Width(), 500);
    TControl* item = help->FindItem(kCmdBold + kHelpBar);
    ASSERT_NE(item, nullptr);
    const int32_t shift = 500 - 199;
    EXPECT_EQ(item->Left(), static_cast<TCommandBarButton*>(item)->LayoutLeft + shift);
    // Narrower: the shift is taken back, not added twice.
    band_->SetWidth(300);
    band_->ArrangeBars(Request({{0, 100}, {kHelpBar, 100}}));
    EXPECT_EQ(item->Left(), static_cast<TCommandBarButton*>(item)->LayoutLeft + 300 - 199);
}

// Docked at a side, the bars stand one under another in the band's width, the scroll buttons above and below
// with the up and down pictures, and the band keeps the width its owner gave it.
TEST_F(CommandBarBandTest, AtASideTheBarsStackDownTheBandAndScrollUpAndDown) {
    band_->Side = bsLeft;
    band_->SetBounds(0, 0, 120, 400);
    for (int n : {0, 1, 2}) band_->Bars[n]->SetHeight(150);
    band_->ArrangeBars(Request({{0, 150}, {1, 150}, {2, 150}}));
    EXPECT_EQ(band_->Width(), 120);
    EXPECT_EQ(band_->Height(), 400);
    ASSERT_TRUE(band_->Scrolling());
    TCommandBarButton* back = band_->BackButton();
    TCommandBarButton* forward = band_->ForwardButton();
    EXPECT_EQ(back->Top(), 1);
    EXPECT_EQ(forward->Top() + forward->Height(), 400 - 1);
    EXPECT_EQ(back->Left(), (120 - back->Width()) / 2);
    EXPECT_EQ(back->ImageIndex, std::max<int32_t>(0, ImageIndexOfCommand(151122)));
    EXPECT_EQ(forward->ImageIndex, std::max<int32_t>(0, ImageIndexOfCommand(151123)));
    TCommandBar* first = band_->Bars[0];
    TCommandBar* second = band_->Bars[1];
    ASSERT_TRUE(first->Visible());
    ASSERT_TRUE(second->Visible());
    EXPECT_EQ(first->Left(), 0);
    EXPECT_EQ(first->Width(), 120);
    EXPECT_EQ(first->Top(), back->Height() + 1);
    EXPECT_EQ(second->Top(), first->Top() + 150 - 1);  // overlapping by a pixel
    EXPECT_FALSE(band_->Bars[2]->Visible());
    forward->Click();
    EXPECT_TRUE(band_->Bars[2]->Visible());
    EXPECT_FALSE(first->Visible());
    // Taller, everything fits: no buttons, the first bar at the top.
    band_->SetHeight(600);
    band_->ArrangeBars(Request({{0, 150}, {1, 150}, {2, 150}}));
    EXPECT_FALSE(band_->Scrolling());
    EXPECT_EQ(first->Top(), 0);
    EXPECT_EQ(band_->Bars[2]->Top(), 2 * 149);
}

}  // namespace

// A button's plain hint goes beside it on a bar in the band or in an overflow pop-up, else where hints usually go.
TEST_F(CommandBarTest, AButtonsHintGoesBesideItInTheBandAndOnAPopUp) {
    auto* band = new TCommandBarBand(form_);
    band->SetParent(form_);
    auto* banded = new TCommandBar(band);
    banded->SetParent(band);
    banded->OverflowAllowed = false;
    auto* popup = new TCommandBar(form_);
    popup->SetParent(form_);
    popup->OverflowAllowed = false;
    popup->IsOverflowBar = true;
    const struct {
        const char* name;
        TCommandBar* bar;
        bool beside;
    } cases[] = {{"in a form", bar_, false}, {"in the band", banded, true}, {"on a pop-up", popup, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.bar->BuildButtons({kCmdBold}, 0, 0, 2, 1, 300);
        TControl* button = c.bar->FindItem(kCmdBold);
        ASSERT_NE(button, nullptr);
        THintInfo info;
        info.HintControl = button;
        button->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info));
        EXPECT_EQ(info.PlaceBeside, c.beside);
    }
}

}  // namespace commandbartest
