// Opening link targets: what the shell is asked, and what the user is told or asked.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/HyperlinkTargets.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"

namespace {

// Checks what opening a link passes to the shell and what it says to the user, without launching
// anything. While a THyperlinkScope lives, its two replacement callbacks write into its record
// through gRecord and return the answers set there. A test therefore creates the scope, adjusts
// the answers, opens a target and then reads the record.
struct TRecord {
    std::vector<std::string> opened;
    // Above 32, which the Windows shell uses for success; the failure tests put smaller values
    // here.
    intptr_t shellAnswer = 42;
    std::vector<std::string> boxes;
    std::vector<int> defaults;
    int answer = mrYes;
};
TRecord* gRecord = nullptr;

// Scopes must not overlap, since gRecord points to one record at a time.
class THyperlinkScope {
public:
    THyperlinkScope() {
        gRecord = &record;
        SetShellOpen([](const std::string& target) {
            gRecord->opened.push_back(target);
            return gRecord->shellAnswer;
        });
        previous_ = Install<TAskUserServices>({[](const std::string& text, TMsgKind, uint16_t) {
            gRecord->boxes.push_back(text);
            // The default button is set before the question is asked, so it can be noted here.
            // Resetting it keeps it from carrying over to the next box.
            gRecord->defaults.push_back(MessageDlgInfo().DefaultButton);
            MessageDlgInfo().DefaultButton = kMsgUnset;
            return gRecord->answer;
        }});
    }
    ~THyperlinkScope() {
        // Both callbacks are replaced before gRecord is cleared, as they use it without a check.
        Install<TAskUserServices>(previous_);
        SetShellOpen(nullptr);
        gRecord = nullptr;
    }
    TRecord record;

private:
    TAskUserServices previous_;
};

// Gives an empty string when the clipboard cannot be opened or holds no text. The text is copied
// before unlocking, and the handle stays the clipboard's own, so it is not freed.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) text = p;
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

}  // namespace

TEST(HyperlinkTargets, WhatTheShellIsAsked) {
    struct Case {
        const char* target;
        const char* opened;  // empty: nothing
        int boxes;
    } cases[] = {
        {" www.x.com ", "www.x.com", 0},  // "www" counts as a scheme: no prefix
        {"x.com", "http://x.com", 0},
        {"https://a.fr/b", "https://a.fr/b", 0},
        {"a@b.fr", "MAILTO:a@b.fr", 0},
        {"mailto:a@b.fr", "mailto:a@b.fr", 0},
        {"C:\\Pictures\\a.PNG", "C:\\Pictures\\a.PNG", 0},  // pictures open at once
        {"C:\\Docs\\tool.exe", "C:\\Docs\\tool.exe", 1},    // anything else after the question
        {"", "", 0},
    };
    // A new scope per case starts with an empty record, and the default Yes lets the program file
    // through after its question.
    for (const Case& c : cases) {
        THyperlinkScope scope;
        OpenHyperlinkTarget(c.target);
        const std::string opened = scope.record.opened.empty() ? "" : scope.record.opened[0];
        EXPECT_EQ(opened, c.opened) << c.target;
        EXPECT_EQ(static_cast<int>(scope.record.boxes.size()), c.boxes) << c.target;
    }
}

TEST(HyperlinkTargets, TheSafetyQuestionDefaultsToNo) {
    THyperlinkScope scope;
    scope.record.answer = mrNo;
    OpenHyperlinkTarget("C:\\Docs\\tool.exe");
    EXPECT_TRUE(scope.record.opened.empty());
    ASSERT_EQ(scope.record.boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(scope.record.boxes[0].rfind("Opening C:\\Docs\\tool.exe\r\rSome files can contain viruses", 0), 0u);
    EXPECT_EQ(scope.record.defaults[0], 1);  // the No button
}

TEST(HyperlinkTargets, FailuresAreReported) {
    {
        THyperlinkScope scope;
        scope.record.shellAnswer = 5;
        OpenHyperlinkTarget("www.x.com");
        ASSERT_EQ(scope.record.boxes.size(), 1u);
        EXPECT_EQ(scope.record.boxes[0].rfind("Error launching Web browser.\rYou might wish to visit this URL manually:"
                                              "\r\rwww.x.com\r\r", 0),
                  0u);
        // The address the user is told to visit by hand has also been put on the clipboard.
        EXPECT_EQ(ClipboardText(), "www.x.com");
    }
    {
        THyperlinkScope scope;
        scope.record.shellAnswer = 2;  // not found: no message
        OpenHyperlinkTarget("www.x.com");
        EXPECT_TRUE(scope.record.boxes.empty());
    }
    {
        THyperlinkScope scope;
        scope.record.shellAnswer = 0;
        // The address is sent as mail, so the failure names the mail client and not the browser.
        OpenHyperlinkTarget("a@b.fr");
        EXPECT_EQ(scope.record.boxes, std::vector<std::string>{"Error launching mail client."});
    }
    {
        THyperlinkScope scope;
        scope.record.shellAnswer = 31;
        OpenHyperlinkTarget("C:\\a.gif");
        EXPECT_EQ(scope.record.boxes,
                  std::vector<std::string>{"Unable to open \"C:\\a.gif\".\rHyperlink might be associated with an obsolete file."});
    }
}
