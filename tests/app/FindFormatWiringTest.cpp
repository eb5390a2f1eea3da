// The find and replace formats through the program's own start-up wiring: the format bars' font, paragraph and
// language commands open the real dialogs in their three-state mode; what the user sets becomes the criterion and
// everything left alone stays "not set", so Find Next lands on the one "beta" that matches; Esc changes nothing.
// The window first shows over the main window's bottom edge.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "dialogs/FindReplaceForm.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "foundation/CommandIds.h"
#include "layout/pagination/Pagination.h"
#include "foundation/settings/Settings.h"
#include "tools/LanguageManager.h"
#include "tools/find/FindSession.h"

namespace {

using D = TModalDriver;

// One "beta" per paragraph, each told apart by one format: bold, centred, in Times New Roman, in French.
constexpr const char* kFormatsRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\f0\\fs24 "
    "Alpha beta gamma\\par Second {\\b beta} bold\\par\\qc Centred beta\\par\\ql {\\f1 Times beta}\\par "
    "{\\lang1036 French beta}\\par}";
constexpr int32_t kFrench = 1036;

D::TStep PickFirstLanguage() {
    return [](HWND d) {
        HWND box = D::Control(d, "LangLstBx");
        SendMessageA(box, LB_SETCURSEL, 0, 0);
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    };
}

// The language history back to a first run's, for the suites after these.
struct THistoryReset {
    ~THistoryReset() {
        TSettingsStorage none;
        LangManager().LoadHistory(none);
    }
};

class FindFormatWiringTest : public apptest::TStartedProgram {
protected:
    FindFormatWiringTest() : TStartedProgram(AnswerOk) {}

    void TearDown() override {
        ClearFindFormat(FindSession().findFormat);
        ClearFindFormat(FindSession().replaceFormat);
        FindSession().useFindFormat = FindSession().useReplaceFormat = false;
        TStartedProgram::TearDown();
    }

    // The paragraph of the match Find Next selects from the start of the document; -1 for none.
    static int32_t FoundPar(TDoc& doc) {
        doc.MoveCaretTo(0, 0, 0, cpfClearSelection);
        TFindSession& session = FindSession();
        session.findText = L"beta";
        if (!session.FindNext(doc) || !doc.HasSelection()) return -1;
        return doc.Selection->GetRange(0)->StartPos.ParIndex;
    }
};

}  // namespace

TEST_F(FindFormatWiringTest, EachFormatButtonSetsOnlyWhatItsDialogSet) {
    THistoryReset reset;
    LangManager().AddToHistory(kFrench);  // French first in the chooser
    TDoc* doc = OpenRtf("formats.rtf", kFormatsRtf);
    ASSERT_NE(doc, nullptr);
    TFindSession& session = FindSession();
    const int32_t times = FontManager().GetFontIndex("Times New Roman", 0, true);
    struct TCase {
        const char* what;
        std::function<void(TFindFormat&)> before;  // the format the button starts from
        int32_t command;
        const char* caption;
        std::vector<D::TStep> steps;
        std::function<void(TFindFormat&)> expectFind, expectReplace;  // set on an empty format
        int32_t foundPar;
    } cases[] = {
        {"bold only", nullptr, kCmdFindFontFormat, "Font Format", {D::ClickOn("&Bold"), D::ClickOn("OK")},
         [](TFindFormat& f) { f.charFormat[cpBold] = 1; }, nullptr, 1},
        {"a font name", nullptr, kCmdFindFontFormat, "Font Format",
         {D::TypeInto("FontEdt", "Times New Roman"), D::ClickOn("OK")},
         [times](TFindFormat& f) { f.charFormat[cpFont] = times; }, nullptr, 3},
        {"paragraph alignment", nullptr, kCmdFindParagraphFormat, "Paragraph Format",
         {D::ChooseIn("AlignBx", 1), D::ClickOn("OK")}, [](TFindFormat& f) { f.parFormat.Alignment = 1; }, nullptr,
         2},
        {"a language", nullptr, kCmdFindLanguage, "Language", {PickFirstLanguage(), D::ClickOn("OK")},
         [](TFindFormat& f) { f.charFormat[cpLanguage] = kFrench; }, nullptr, 4},
        {"the font dialog keeps the language set before", [](TFindFormat& f) { f.charFormat[cpLanguage] = kFrench; },
         kCmdFindFontFormat, "Font Format", {D::ClickOn("OK")},
         [](TFindFormat& f) { f.charFormat[cpLanguage] = kFrench; }, nullptr, 4},
        {"Esc in the font dialog", nullptr, kCmdFindFontFormat, "Font Format",
         {D::ClickOn("&Bold"), [](HWND d) { D::PressEscape(d); }}, nullptr, nullptr, 0},
        {"the replace format is not searched for", nullptr, kCmdReplaceFontFormat, "Font Format",
         {D::ClickOn("&Bold"), D::ClickOn("OK")}, nullptr, [](TFindFormat& f) { f.charFormat[cpBold] = 1; }, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFindFormat(session.findFormat);
        ClearFindFormat(session.replaceFormat);
        if (c.before) c.before(session.findFormat);
        session.useFindFormat = session.useReplaceFormat = true;
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(c.command)) << int(CommandManager().DisabledReason[0]);
        {
            D driver(c.caption, c.steps);
            CommandManager().ExecuteCommand(c.command);
            EXPECT_TRUE(driver.Finished());
        }
        TFindFormat find, replace;
        ClearFindFormat(find);
        ClearFindFormat(replace);
        if (c.before) c.before(find);
        if (c.expectFind) c.expectFind(find);
        if (c.expectReplace) c.expectReplace(replace);
        for (int i = 0; i < kCharPropCount; ++i) {
            EXPECT_EQ(session.findFormat.charFormat[i], find.charFormat[i]) << "character property " << i;
            EXPECT_EQ(session.replaceFormat.charFormat[i], replace.charFormat[i]) << "character property " << i;
        }
        for (int i = 0; i < kParPropCount; ++i) {
            EXPECT_EQ(GetParProp(session.findFormat.parFormat, i), GetParProp(find.parFormat, i))
                << "paragraph property " << i;
            EXPECT_EQ(GetParProp(session.replaceFormat.parFormat, i), GetParProp(replace.parFormat, i))
                << "paragraph property " << i;
        }
        EXPECT_EQ(FoundPar(*doc), c.foundPar);
    }
}

// The window's first showing puts it over the main window's bottom: centred, its bottom on the main window's
// bottom edge. A place remembered from an earlier run wins over that.
TEST_F(FindFormatWiringTest, TheWindowFirstShowsAtTheMainWindowsBottom) {
    form_->SetBounds(60, 40, 900, 700);
    form_->Show();
    ASSERT_NE(OpenRtf("formats.rtf", kFormatsRtf), nullptr);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdOpenFindReplaceDialog))
        << int(CommandManager().DisabledReason[0]);
    ASSERT_FALSE(FindReplaceFormExists()) << "the start-up leaves the window to the first command that needs it";
    CommandManager().ExecuteCommand(kCmdOpenFindReplaceDialog);
    ASSERT_TRUE(FindReplaceFormExists());
    TFindReplaceForm& window = FindReplaceForm();
    ASSERT_EQ(window.ShowCount, 1);
    ASSERT_TRUE(window.Visible());
    RECT main{}, find{};
    GetWindowRect(form_->Handle(), &main);
    GetWindowRect(window.Handle(), &find);
    EXPECT_EQ(find.bottom, main.bottom);
    EXPECT_NEAR((find.left + find.right) / 2, (main.left + main.right) / 2, 1);
    window.Hide();
    form_->Hide();
}
