// The list editor driven with real messages: Add only for a text that is new and passes the caller's check,
// Delete for the typed entry, Cancel keeps the caller's list, and closing with a typed text not added asks first.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/StrLstEditForm.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "graphics/Font.h"

namespace strlsteditformtest {

namespace {

using D = TModalDriver;

constexpr char kCaption[] = "Edit the list";

std::vector<std::string> gAsked;
int gAnswer = mrYes;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

bool EndsWithDot(const std::string& text) {
    return !text.empty() && text.back() == '.';
}

// Whether the named button is enabled, read into the flag when the step runs.
D::TStep ReadEnabled(const char* control, bool& enabled) {
    return [control, &enabled](HWND d) { enabled = IsWindowEnabled(D::Control(d, control)) != FALSE; };
}

// Selects a list item the way the list reports a user's choice to its dialog.
D::TStep SelectItem(const char* control, int item) {
    return [control, item](HWND d) {
        HWND list = D::Control(d, control);
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

}  // namespace

TEST(StrLstEditFormTest, LoadedLinesAreSortedWithoutBlanksRepeatsOrRefusedOnes) {
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), StringListFromFile("b\r\na\r\na\r\n\r\n", 9, nullptr));
    EXPECT_EQ((std::vector<std::string>{"A.", "b."}), StringListFromFile("b.\nA.\na.\nno dot\n", 9, EndsWithDot));
    EXPECT_TRUE(StringListFromFile("", 9, nullptr).empty());
}

TEST(StrLstEditFormTest, ButtonsFollowTheTypedTextAndOkHandsBackTheList) {
    TSeamScope<TAskUserServices> boxes{{&RecordBox}};
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        bool accepted;
        std::vector<std::string> list;  // the caller's list afterwards
    };
    bool addForListed = true, addForRefused = true, addForNew = false, delForTyped = false;
    const Case cases[] = {
        {"a listed text (any case) cannot be added again; a refused one neither",
         {D::TypeInto("StrEdt", "B."), ReadEnabled("AddBtn", addForListed), D::TypeInto("StrEdt", "c"),
          ReadEnabled("AddBtn", addForRefused), D::TypeInto("StrEdt", "c."), ReadEnabled("AddBtn", addForNew),
          D::ClickOn("&Add"), D::ClickOn("OK")},
         true, {"a.", "b.", "c."}},
        {"Delete takes the typed entry, not the selected one",
         {SelectItem("StrLstBx", 0), D::TypeInto("StrEdt", "b."), ReadEnabled("DelBtn", delForTyped),
          D::ClickOn("&Delete"), D::ClickOn("OK")},
         true, {"a."}},
        {"Cancel after changes leaves the list as it was given", {D::ClickOn("D&elete All"), D::ClickOn("Cancel")},
         false, {"b.", "a."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gAsked.clear();
        gAnswer = mrYes;
        std::vector<std::string> list = {"b.", "a."};
        D driver(kCaption, c.steps);
        EXPECT_EQ(c.accepted, EditStringList(list, {.caption = kCaption, .label = "&Words:", .check = EndsWithDot}));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.list, list);
    }
    EXPECT_FALSE(addForListed);
    EXPECT_FALSE(addForRefused);
    EXPECT_TRUE(addForNew);
    EXPECT_TRUE(delForTyped);
}

TEST(StrLstEditFormTest, ClosingWithATextNotAddedAsksAndNoKeepsTheDialogOpen) {
    TSeamScope<TAskUserServices> boxes{{&RecordBox}};
    gAsked.clear();
    gAnswer = mrNo;
    std::vector<std::string> list = {"a."};
    D driver(kCaption, {D::TypeInto("StrEdt", "new."), D::ClickOn("OK"), [](HWND d) {
                            // Still open with the text: add it now and close.
                            gAnswer = mrYes;
                            D::Click(D::ChildWithText(d, "&Add"));
                            D::Click(D::ChildWithText(d, "OK"));
                        }});
    EXPECT_TRUE(EditStringList(list, {.caption = kCaption, .label = "&Words:"}));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ((std::vector<std::string>{"Are you sure that you want to close this dialog without adding \"new.\" to the list?"}),
              gAsked);
    EXPECT_EQ((std::vector<std::string>{"a.", "new."}), list);
}

// With predefined choices the entries come from the choice box only: no edit box, Add for a choice not listed yet,
// Delete for the selected entry.
TEST(StrLstEditFormTest, WithChoicesAnEntryIsChosenNotTyped) {
    TSeamScope<TAskUserServices> boxes{{&RecordBox}};
    gAsked.clear();
    gAnswer = mrYes;
    const std::vector<std::string> choices = {"alpha", "beta", "gamma"};
    bool editShown = true, choiceShown = false, addForListed = true, addForNew = false, delBeforeSelecting = true,
         delForSelected = false;
    std::vector<std::string> list = {"beta"};
    D driver(kCaption,
             {[&](HWND d) {
                  editShown = IsWindowVisible(D::Control(d, "StrEdt")) != FALSE;
                  choiceShown = IsWindowVisible(D::Control(d, "PredefCmbBx")) != FALSE;
              },
              ReadEnabled("DelBtn", delBeforeSelecting), D::ChooseIn("PredefCmbBx", 1), ReadEnabled("AddBtn", addForListed),
              D::ChooseIn("PredefCmbBx", 2), ReadEnabled("AddBtn", addForNew), D::ClickOn("&Add"),
              D::ChooseIn("PredefCmbBx", 0), D::ClickOn("&Add"), SelectItem("StrLstBx", 1),
              ReadEnabled("DelBtn", delForSelected), D::ClickOn("&Delete"), D::ClickOn("OK")});
    EXPECT_TRUE(EditStringList(list, {.caption = kCaption, .label = "&Kinds:", .choices = &choices}));
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(editShown);
    EXPECT_TRUE(choiceShown);
    EXPECT_FALSE(delBeforeSelecting) << "nothing selected in the list";
    EXPECT_FALSE(addForListed);
    EXPECT_TRUE(addForNew);
    EXPECT_TRUE(delForSelected);
    EXPECT_EQ((std::vector<std::string>{"alpha", "gamma"}), list) << "beta, selected, was deleted";
    EXPECT_TRUE(gAsked.empty());
}

// The entries are 8-bit text of the editor's language: the edit box, the choice box and the list take the character
// set of its locale.
TEST(StrLstEditFormTest, TheBoxesTakeTheCharacterSetOfTheLanguage) {
    const struct {
        int32_t language;
        uint8_t charset;
    } cases[] = {{0x0409, ANSI_CHARSET}, {0x0419, RUSSIAN_CHARSET}, {0x0408, GREEK_CHARSET}};
    for (const auto& c : cases) {
        std::vector<std::string> list;
        uint8_t edit = 0xFF, choice = 0xFF, box = 0xFF;
        D driver(kCaption, {[&](HWND d) {
                                auto* form = dynamic_cast<TStrLstEditForm*>(FindControl(d));
                                ASSERT_NE(nullptr, form);
                                edit = form->StrEdt->Font().GetCharset();
                                choice = form->PredefCmbBx->Font().GetCharset();
                                box = form->StrLstBx->Font().GetCharset();
                            },
                            D::ClickOn("Cancel")});
        EditStringList(list, {.caption = kCaption, .label = "&Words:", .language = c.language});
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.charset, edit) << c.language;
        EXPECT_EQ(c.charset, choice) << c.language;
        EXPECT_EQ(c.charset, box) << c.language;
    }
}

// A text the caller offers stands in the edit box when the editor opens, ready to be added.
TEST(StrLstEditFormTest, AnOfferedTextStandsReadyToBeAdded) {
    TSeamScope<TAskUserServices> boxes{{&RecordBox}};
    gAsked.clear();
    std::vector<std::string> list = {"a."};
    bool addEnabled = false;
    std::string shown;
    D driver(kCaption, {[&](HWND d) {
                            char text[64] = {};
                            GetWindowTextA(D::Control(d, "StrEdt"), text, sizeof text);
                            shown = text;
                        },
                        ReadEnabled("AddBtn", addEnabled), D::ClickOn("&Add"), D::ClickOn("OK")});
    EXPECT_TRUE(EditStringList(list, {.caption = kCaption, .label = "&Words:", .check = EndsWithDot, .initialText = "new."}));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ("new.", shown);
    EXPECT_TRUE(addEnabled);
    EXPECT_EQ((std::vector<std::string>{"a.", "new."}), list);
    EXPECT_TRUE(gAsked.empty());
}

}  // namespace strlsteditformtest
