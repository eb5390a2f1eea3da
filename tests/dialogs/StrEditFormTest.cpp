// The one-line editor driven with real messages: the caller's check keeps it open on a refusal, Cancel and Esc
// leave the text as it was, and the maximum length holds while typing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/StrEditForm.h"
#include "dialogs/format/ModalDriver.h"

namespace {

using D = TModalDriver;

std::vector<std::string> gChecked;

bool RefuseBad(const std::string& text) {
    gChecked.push_back(text);
    return text != "bad";
}

struct Case {
    const char* name;
    std::vector<D::TStep> steps;
    int32_t maxLength;
    bool accepted;
    const char* text;                  // the text afterwards
    std::vector<std::string> checked;  // what the check was asked, in order
};

}  // namespace

TEST(StrEditForm, OkPassesTheCheckCancelKeepsTheText) {
    const Case cases[] = {
        {"a refusal keeps the dialog open",
         {D::TypeInto("StrEdt", "bad"), D::ClickOn("OK"), D::TypeInto("StrEdt", "good"), D::ClickOn("OK")},
         0, true, "good", {"bad", "good"}},
        {"Cancel after typing", {D::TypeInto("StrEdt", "typed"), D::ClickOn("Cancel")}, 0, false, "start", {}},
        {"Esc after typing", {D::TypeInto("StrEdt", "typed"), [](HWND d) { D::PressEscape(d); }}, 0, false, "start",
         {}},
        {"typing stops at the maximum length", {D::TypeInto("StrEdt", "abcdefgh"), D::ClickOn("OK")}, 5, true, "abcde",
         {"abcde"}},
        {"the proposed text as it is", {D::ClickOn("OK")}, 0, true, "start", {"start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gChecked.clear();
        std::string text = "start";
        D driver("Name it", c.steps);
        EXPECT_EQ(c.accepted, EditString("Name it", text, c.maxLength, RefuseBad));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.checked, gChecked);
    }
}
