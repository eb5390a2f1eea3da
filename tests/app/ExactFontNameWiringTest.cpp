// The Font dialog as the Format menu's command opens it, with a font whose name the ANSI code page cannot hold: its
// name box shows the document's exact name, and an installed face of such a name, picked from the list or typed,
// applies as that very font.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/RenamedFaceSupport.h"
#include "document/fonts/FontManager.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/strings/CodePages.h"

namespace {

using D = TModalDriver;

int gQuestions = 0;
int CountQuestion(const std::string&, TMsgKind, uint16_t) {
    ++gQuestions;
    return mrOK;
}

const std::wstring kInstalledFace = L"\x041C\x043E\x043D\x043E \x0422\x0435\x0441\x0442";  // "Моно Тест"
const std::wstring kDocumentFace = L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F";    // "Академия"

std::wstring WindowTextW(HWND window) {
    wchar_t text[128] = {};
    if (window) GetWindowTextW(window, text, 128);
    return text;
}

// The list's item of the exact name, chosen as a click on it reports it.
void PickInList(HWND dialog, const std::wstring& name) {
    HWND list = D::Control(dialog, "FontLstBx");
    const LRESULT item =
        SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
    if (item < 0) return;
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

// Typed into the name box as the keyboard gives it: one UTF-16 character message per character.
void TypeIntoName(HWND dialog, const std::wstring& name) {
    HWND edit = D::Control(dialog, "FontEdt");
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : name) SendMessageW(edit, WM_CHAR, c, 0);
}

class ExactFontNameWiringTest : public apptest::TStartedProgram {
protected:
    ExactFontNameWiringTest() : TStartedProgram(CountQuestion) {}
};

}  // namespace

TEST_F(ExactFontNameWiringTest, TheFontDialogShowsAndAppliesExactNames) {
    std::string narrow;
    if (WideToCodePageExact(kInstalledFace, kNoCodePage, narrow)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    fonttest::TRenamedFace installed(kInstalledFace);
    ASSERT_TRUE(installed.Installed());
    FontManager().ReloadFonts();
    const std::string academia = "{\\f1\\fcharset204 \\'c0\\'ea\\'e0\\'e4\\'e5\\'ec\\'e8\\'ff;}";
    struct TCase {
        const char* what;
        std::string font;      // the document's second font, the text's
        D::TStep change;       // nothing: OK as it opened
        std::wstring applied;  // the text's font afterwards
        bool installedFace;
    };
    const TCase cases[] = {
        {"the document's name shows and stays", academia, nullptr, kDocumentFace, false},
        {"picked from the list", "{\\f1 Arial;}", [](HWND d) { PickInList(d, kInstalledFace); }, kInstalledFace, true},
        {"typed into the name box", "{\\f1 Arial;}", [](HWND d) { TypeIntoName(d, kInstalledFace); }, kInstalledFace,
         true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDoc* doc = OpenRtf("font" + std::to_string(n++) + ".rtf",
                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}" + c.font +
                                "}\\f1\\fs24 Alpha beta\\par}");
        ASSERT_NE(doc, nullptr);
        doc->Select(0, 0, 0, 5);
        InvalidateCommandContext();
        gQuestions = 0;
        std::wstring shownOnOpening, nameAfterChange, listAfterChange;
        std::vector<D::TStep> steps = {[&](HWND d) { shownOnOpening = WindowTextW(D::Control(d, "FontEdt")); }};
        if (c.change) steps.push_back(c.change);
        steps.push_back([&](HWND d) {
            nameAfterChange = WindowTextW(D::Control(d, "FontEdt"));
            HWND list = D::Control(d, "FontLstBx");
            const LRESULT item = SendMessageW(list, LB_GETCURSEL, 0, 0);
            wchar_t text[128] = {};
            if (item >= 0 && SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0) < 128)
                SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
            listAfterChange = text;
        });
        steps.push_back(D::ClickOn("OK"));
        {
            D driver("Font Format", steps);
            ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdFontFormat));
            CommandManager().ExecuteCommand(kCmdFontFormat);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(shownOnOpening, c.font == academia ? kDocumentFace : L"Arial");
        EXPECT_EQ(nameAfterChange, c.applied);
        EXPECT_EQ(listAfterChange, c.installedFace ? c.applied : L"") << "the list selects an installed name";
        EXPECT_EQ(gQuestions, 0);
        TCharFormatRec format;
        doc->GetCharFormatAtPos(TDocPosRec{0, 2, 0, 0}, format);
        EXPECT_EQ(GetFontEntryNameW(format[cpFont]), c.applied);
        EXPECT_EQ(FontManager().RegFontOf(format[cpFont]).wideInstalled, c.installedFace);
    }
    // The face goes with the test: nothing made in it may outlive it.
    RemoveAllDocuments();
    FontManager().ReleaseSharedFonts();
}
