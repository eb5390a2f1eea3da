// The main window's command band as the start-up wires it: the refresh shows the bars of the current layout,
// a click on a bar's button runs its command on the document and the button then shows the new state, the font
// and size boxes apply to the selection in one undo step and refuse a size out of range, a hot key's command
// leaves no button hot, the View menu's commands hide and show the band, and an auto-hiding band comes out at its
// edge.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StartedProgram.h"

#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/IdleWork.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/ShellState.h"
#include "app/StatusBar.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "app/CommandWiring.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/executors/ViewCommands.h"
#include "commands/executors/ViewModeCommands.h"
#include "dialogs/bars/CommandBarServices.h"
#include "commands/menus/MenuBinding.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "dialogs/colors/ColorPal.h"
#include "commands/toolbars/ToolbarManager.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "document/fonts/FontManager.h"
#include "document/RenamedFaceSupport.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/ToolbarImages.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/themes/ToolbarLook.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "layout/pagination/Pagination.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/AskUserExact.h"
#include "foundation/program/Resources.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/CodePages.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"

namespace commandbandwiringtest {

namespace {

int gQuestions = 0;
int gPaletteCells = 0;
std::vector<std::string> gMenuShown;

// Notes the drop-down menu's items once it shows, then closes it.
void CALLBACK CloseShownMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!PopupMenuLoopActive() || !ToolbarButtonMenu()) return;
    KillTimer(nullptr, timer);
    TMenuItem* root = ToolbarButtonMenu()->Items();
    for (int i = 0; i < root->GetCount(); ++i) {
        const std::string caption = root->GetItem(i)->Caption();
        gMenuShown.push_back(caption.substr(0, caption.find('\t')));
    }
    EndMenu();
}

// Clicks the red cell of the colour palette once it shows, from inside the drop-down's own message loop.
void CALLBACK ClickRedCell(HWND, UINT, UINT_PTR timer, DWORD) {
    TColorPalForm* form = ToolbarColorPalette();
    if (!form || !form->Visible()) return;
    KillTimer(nullptr, timer);
    gPaletteCells = static_cast<int>(form->Palette->CellButtons().size());
    for (TColorPalButton* cell : form->Palette->CellButtons())
        if (cell->Value == 0x0000FF) {
            cell->Click();
            return;
        }
    form->SetVisible(false);
}

int AnswerOk(const std::string&, TMsgKind, uint16_t) {
    ++gQuestions;
    return mrOK;
}

class CommandBandWiringTest : public apptest::TStartedProgram {
protected:
    CommandBandWiringTest() : TStartedProgram(commandbandwiringtest::AnswerOk) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        gQuestions = 0;
    }

    void Refresh() {
        InvalidateCommandContext();
        form_->UpdateUI();
    }
};

TEST_F(CommandBandWiringTest, TheBandsButtonsAndBoxesWorkOnTheSelection) {
    TDoc* doc = OpenRtf("band.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Alpha beta\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    Refresh();
    ASSERT_NE(Answers<TViewCommandHooks>().bandVisible, nullptr);
    EXPECT_TRUE(Answers<TViewCommandHooks>().bandVisible());
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    EXPECT_GT(band->Height(), 0);
    TCommandBar* fontBar = band->Bars[tbFont];
    ASSERT_TRUE(fontBar->Visible());
    EXPECT_TRUE(band->Bars[tbFile]->Visible());
    EXPECT_FALSE(band->Bars[tbTable]->Visible());  // contextual: no table here

    auto* bold = dynamic_cast<TCommandBarButton*>(fontBar->FindItem(kCmdBold));
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->Enabled());
    EXPECT_EQ(bold->DownState, 0);
    EXPECT_EQ(bold->Caption, CommandManager().GetCommandHint(kCmdBold, false, false, false));
    // Advanced tooltips are on by default: the plain hint names the command and the rich tooltip adds its key.
    EXPECT_TRUE(fontBar->RichTooltips);
    EXPECT_EQ(bold->Hint().find("Ctrl+B"), std::string::npos) << bold->Hint();
    ASSERT_NE(Answers<TCommandBarServices>().tooltip, nullptr);
    EXPECT_NE(Answers<TCommandBarServices>().tooltip(kCmdBold).find("Ctrl+B"), std::string::npos);
    const int32_t steps = doc->UndoHistory().Count();
    fontBar->GetHandle();
    bold->Click();
    Application()->ProcessMessages();
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    Refresh();
    EXPECT_EQ(bold->DownState, 1);
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdBold), 1);

    auto* size = dynamic_cast<TCommandBarComboBox*>(fontBar->FindItem(kCmdFontSize));
    auto* font = dynamic_cast<TCommandBarComboBox*>(fontBar->FindItem(kCmdFont));
    ASSERT_TRUE(size && font);
    EXPECT_EQ(size->GetCaption(), "12");
    EXPECT_EQ(font->GetCaption(), "Arial");
    EXPECT_EQ(font->Items().GetCount(), 0);  // filled when its list first opens
    font->RefreshItems(true);
    // The prefix's fonts, among them the one the document uses and the one chosen next.
    const auto lists = [font](const char* name) { return font->Items().IndexOf(name) >= 0; };
    EXPECT_TRUE(lists("Arial"));
    EXPECT_TRUE(lists("Times New Roman"));
    EXPECT_FALSE(lists("No Such Font"));
    size->Apply(L"10,5");
    Refresh();
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 2);
    EXPECT_EQ(BarComboText(kCmdFontSize), L"10.5");
    EXPECT_EQ(size->GetCaption(), "10.5");
    // Out of range: a warning, and the document stays as it was.
    size->Apply(L"2001");
    Refresh();
    EXPECT_EQ(gQuestions, 1);
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 2);
    EXPECT_EQ(BarComboText(kCmdFontSize), L"10.5");
    font->Apply(L"Times New Roman");
    Refresh();
    EXPECT_EQ(font->GetCaption(), "Times New Roman");
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 3);
    doc->Undo(true);
    Refresh();
    EXPECT_EQ(font->GetCaption(), "Arial");
    EXPECT_EQ(size->GetCaption(), "10.5");
}

// A font named in letters the ANSI code page lacks ("Академия", in code page 1251 in the font table): the box shows
// its exact name, and that text applied back leaves the font as it is, without a question.
TEST_F(CommandBandWiringTest, AFontNamedOutsideTheCodePageStaysWhenItsBoxTextIsAppliedBack) {
    TDoc* doc = OpenRtf("cyrillic-font.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 "
                        "\\'c0\\'ea\\'e0\\'e4\\'e5\\'ec\\'e8\\'ff;}}\\f1\\fs24 Alpha beta\\par}");
    ASSERT_NE(doc, nullptr);
    const std::wstring face = L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F";
    doc->Select(0, 0, 0, 5);
    Refresh();
    EXPECT_EQ(GetFontEntryNameW(doc->CurCharFormat[cpFont]), face);
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    auto* font = dynamic_cast<TCommandBarComboBox*>(band->Bars[tbFont]->FindItem(kCmdFont));
    ASSERT_NE(font, nullptr);
    font->GetHandle();
    EXPECT_EQ(font->GetTextW(), face);
    wchar_t shown[64] = {};
    GetWindowTextW(font->EditHandle(), shown, 64);
    EXPECT_EQ(std::wstring(shown), face) << "the edit part's own window holds the exact name";
    const int32_t before = doc->CurCharFormat[cpFont];
    font->Apply(font->GetTextW());
    Refresh();
    EXPECT_EQ(gQuestions, 0);
    EXPECT_EQ(doc->CurCharFormat[cpFont], before);
    EXPECT_EQ(GetFontEntryNameW(doc->CurCharFormat[cpFont]), face);
}

// An installed face of such a name is in the box's list by its exact name; chosen there, or typed, it applies as
// that very font (drawn in its own face), without a question, and the box shows it.
TEST_F(CommandBandWiringTest, AnInstalledFaceOfAnExactNameIsChosenFromTheFontBox) {
    const std::wstring face = L"\x041C\x043E\x043D\x043E \x0422\x0435\x0441\x0442";
    std::string narrow;
    if (WideToCodePageExact(face, kNoCodePage, narrow)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    fonttest::TRenamedFace installed(face);
    ASSERT_TRUE(installed.Installed());
    FontManager().ReloadFonts();
    struct TCase {
        const char* what;
        bool fromList;
    };
    for (const TCase c : {TCase{"chosen from the list", true}, TCase{"typed and Enter", false}}) {
        SCOPED_TRACE(c.what);
        TDoc* doc = OpenRtf(std::string(c.fromList ? "list" : "typed") + ".rtf",
                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Alpha beta\\par}");
        ASSERT_NE(doc, nullptr);
        doc->Select(0, 0, 0, 5);
        Refresh();
        auto* font = dynamic_cast<TCommandBarComboBox*>(MainCommandBand()->Bars[tbFont]->FindItem(kCmdFont));
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font->GetTextW(), L"Arial");
        font->RefreshItems(true);
        const LRESULT item = SendMessageW(font->Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(face.c_str()));
        ASSERT_GE(item, 0) << "listed by its exact name";
        if (c.fromList) {
            SendMessageW(font->Handle(), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            SendMessageW(GetParent(font->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(font->Handle()));
        } else {
            HWND edit = font->EditHandle();
            ASSERT_NE(edit, nullptr);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            for (wchar_t ch : face) SendMessageW(edit, WM_CHAR, ch, 1);
            PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        }
        Application()->ProcessMessages();
        Refresh();
        EXPECT_EQ(gQuestions, 0);
        const int32_t applied = doc->CurCharFormat[cpFont];
        EXPECT_EQ(GetFontEntryNameW(applied), face);
        EXPECT_TRUE(FontManager().RegFontOf(applied).wideInstalled);
        EXPECT_EQ(font->GetTextW(), face);
    }
    // The face goes with the test: nothing made in it may outlive it.
    RemoveAllDocuments();
    FontManager().ReleaseSharedFonts();
}

// A style read from a file with a name in letters the ANSI code page lacks ("Цитата", as LibreOffice writes it):
// the style box shows and lists it by its exact name, and that name applied to another paragraph gives it the
// style, without a question.
TEST_F(CommandBandWiringTest, AStyleNamedOutsideTheCodePageShowsAndAppliesFromTheStyleBox) {
    const std::wstring quote = L"\x0426\x0438\x0442\x0430\x0442\x0430";
    std::string narrow;
    if (WideToCodePageExact(quote, kNoCodePage, narrow)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    TDoc* doc = OpenRtf("cyrillic-style.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\li720 "
                        "\\u1062\\'3f\\u1080\\'3f\\u1090\\'3f\\u1072\\'3f\\u1090\\'3f\\u1072\\'3f;}}"
                        "\\pard\\s1\\li720\\f0\\fs24 Quoted\\par\\pard\\s0 Plain\\par}");
    ASSERT_NE(doc, nullptr);
    const int styleIndex = doc->GetPar(0)->Format.StyleIndex;
    ASSERT_EQ(doc->GetStyles().StyleAt(styleIndex)->WideDisplayName(), quote) << "the reader keeps the name";
    doc->Select(0, 0, 0, 3);
    Refresh();
    TCommandBarComboBox* box = nullptr;
    for (TCommandBar* bar : MainCommandBand()->Bars)
        if (!box && bar) box = dynamic_cast<TCommandBarComboBox*>(bar->FindItem(kCmdStyle209050));
    ASSERT_NE(box, nullptr);
    box->GetHandle();
    EXPECT_EQ(box->GetTextW(), quote);
    box->RefreshItems(true);
    EXPECT_GE(SendMessageW(box->Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(quote.c_str())),
              0)
        << "listed by its exact name";
    doc->Select(1, 0, 1, 3);
    Refresh();
    ASSERT_NE(doc->GetPar(1)->Format.StyleIndex, styleIndex);
    box->Apply(quote);
    Refresh();
    EXPECT_EQ(gQuestions, 0);
    EXPECT_EQ(doc->GetPar(1)->Format.StyleIndex, styleIndex);
    EXPECT_EQ(box->GetTextW(), quote);
}

// A new name typed into the style box makes the selection's style under that exact name, asked about by it; a style
// whose letters a file lost to "?" is not taken for it, and the name finds the new style afterwards.
TEST_F(CommandBandWiringTest, ANewStyleNameTypedIntoTheStyleBoxKeepsItsExactName) {
    const std::wstring name = L"\x0426\x0438\x0442\x0430\x0442\x0430";  // "Цитата"
    std::string narrow;
    if (WideToCodePageExact(name, kNoCodePage, narrow)) GTEST_SKIP() << "the ANSI code page holds Cyrillic";
    static int questions;
    static std::wstring asked;
    questions = 0;
    asked.clear();
    Install<TAskUserServices>({[](const std::string&, TMsgKind, uint16_t) {
        ++questions;
        asked = ExactMsgText() ? *ExactMsgText() : std::wstring();
        return static_cast<int>(mrYes);
    }});
    TDoc* doc = OpenRtf("new-style.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}"
                                         "{\\s1\\qc ??????;}}\\pard\\f0\\fs24\\b Quoted\\par\\pard Plain\\par}");
    ASSERT_NE(doc, nullptr);
    const int lost = doc->GetStyles().IndexOfName("??????");
    ASSERT_GE(lost, 0);
    doc->Select(0, 0, 0, 3);
    Refresh();
    TCommandBarComboBox* box = nullptr;
    for (TCommandBar* bar : MainCommandBand()->Bars)
        if (!box && bar) box = dynamic_cast<TCommandBarComboBox*>(bar->FindItem(kCmdStyle209050));
    ASSERT_NE(box, nullptr);
    box->GetHandle();
    box->Apply(name);
    Refresh();
    EXPECT_EQ(questions, 1);
    EXPECT_NE(asked.find(L"\"" + name + L"\""), std::wstring::npos) << "asked by the exact name";
    const int made = doc->GetPar(0)->Format.StyleIndex;
    ASSERT_NE(made, lost);
    const TStyle* style = doc->GetStyles().StyleAt(made);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->WideName(), name);
    EXPECT_EQ(style->WideDisplayName(), name);
    TCharFormatRec format;
    style->GetEffectiveFormats(&format, nullptr, 0);
    EXPECT_EQ(format[cpBold], 1) << "made from the selection";
    EXPECT_EQ(box->GetTextW(), name);
    doc->Select(1, 0, 1, 3);
    Refresh();
    box->Apply(name);
    Refresh();
    EXPECT_EQ(questions, 1) << "the name finds the style it made";
    EXPECT_EQ(doc->GetPar(1)->Format.StyleIndex, made);
}

// Style names written as bytes, in the file's code page or in that of the style's own font, are listed in the style
// box as LibreOffice reads them (the fixture's .txt); the font name of no charset is read in the file's code page.
TEST_F(CommandBandWiringTest, StyleNamesWrittenAsBytesAreListedAsLibreOfficeReadsThem) {
    const auto resource = [](const char* name) {
        const TResourceBlock block = LoadRawResource(name, "RTFFIX");
        EXPECT_TRUE(block.Found()) << name;
        return block.Found() ? std::string(reinterpret_cast<const char*>(block.data), block.size) : std::string();
    };
    std::vector<std::wstring> expected;
    std::wstring all = Utf8ToWide(resource("CRAFTED_STYLE_NAME_BYTES_TXT"));
    for (size_t start = 0, end; start < all.size(); start = end + 1) {
        end = all.find(L'\n', start);
        if (end == std::wstring::npos) end = all.size();
        if (end > start) expected.push_back(all.substr(start, end - start));
    }
    ASSERT_EQ(expected.size(), 4u);
    TDoc* doc = OpenRtf("style-bytes.rtf", resource("CRAFTED_STYLE_NAME_BYTES"));
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 3);
    Refresh();
    TCommandBarComboBox* box = nullptr;
    for (TCommandBar* bar : MainCommandBand()->Bars)
        if (!box && bar) box = dynamic_cast<TCommandBarComboBox*>(bar->FindItem(kCmdStyle209050));
    ASSERT_NE(box, nullptr);
    box->GetHandle();
    EXPECT_EQ(box->GetTextW(), expected[0]) << "the first paragraph's style";
    box->RefreshItems(true);
    for (const std::wstring& name : expected)
        EXPECT_GE(SendMessageW(box->Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(name.c_str())),
                  0)
            << WideToUtf8(name);
    TCharFormatRec format;
    doc->GetPar(1)->GetFormatOfChar(0, format);
    EXPECT_EQ(GetFontEntryNameW(format[cpFont]), L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F");
}

// Typed into the size box and taken with Enter, the size applies and the keyboard goes back to the document; the
// box still shows the size it applied.
TEST_F(CommandBandWiringTest, ASizeTypedIntoItsBoxStaysShownWhenTheKeyboardGoesBackToTheDocument) {
    form_->Show();
    TDoc* doc = OpenRtf("typed.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Alpha beta\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    Refresh();
    auto* size = dynamic_cast<TCommandBarComboBox*>(MainCommandBand()->Bars[tbFont]->FindItem(kCmdFontSize));
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->GetCaption(), "12");
    HWND edit = size->EditHandle();
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : std::string("15")) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    Application()->ProcessMessages();
    Refresh();
    EXPECT_EQ(BarComboText(kCmdFontSize), L"15");
    EXPECT_NE(GetFocus(), edit) << "the keyboard is back in the document";
    EXPECT_EQ(size->GetCaption(), "15");
    char shown[16] = {};
    GetWindowTextA(edit, shown, sizeof shown);
    EXPECT_STREQ(shown, "15");
}

// View > Toolbars > Position docks the band at the left or right edge: the bars stand one under another in the
// side band's width, each with its rows for a side, their edge lines towards the documents; Top takes it back.
TEST_F(CommandBandWiringTest, ThePositionCommandsDockTheBandAtEitherSideAndBack) {
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    ASSERT_NE(OpenRtf("side.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    const int32_t topHeight = band->Height();
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    struct TCase {
        int32_t command;
        TBandSide side;
        TAlign align;
        uint8_t edges;
    };
    const TCase cases[] = {{kCmdFirstToolbarPosition + 1, bsLeft, alLeft, beRight | beTop | beBottom},
                           {kCmdFirstToolbarPosition + 2, bsRight, alRight, beLeft | beTop | beBottom}};
    for (const TCase& c : cases) {
        EXPECT_TRUE(RunShellCommand(c.command));
        Refresh();
        EXPECT_EQ(Options().view.toolbarAlign, c.side);
        EXPECT_EQ(CommandManager().IsCommandChecked(c.command), 1);
        ASSERT_TRUE(band->Visible());
        EXPECT_EQ(band->Side, c.side);
        EXPECT_EQ(band->Align(), c.align);
        EXPECT_EQ(band->Width(), settings.GetSideBandWidth(BarMetrics()));
        EXPECT_GT(band->Height(), topHeight);
        const int32_t clientWidth = form_->GetClientWidth();
        EXPECT_EQ(band->Left(), c.side == bsLeft ? 0 : clientWidth - band->Width());
        TCommandBar* file = band->Bars[tbFile];
        TCommandBar* edit = band->Bars[tbEdit];
        ASSERT_TRUE(file->Visible());
        ASSERT_TRUE(edit->Visible());
        EXPECT_EQ(file->Left(), 0);
        EXPECT_EQ(file->Width(), band->Width());
        EXPECT_FALSE(file->BandAtTop);
        EXPECT_EQ(file->Mirrored, c.side == bsRight);
        EXPECT_EQ(file->EdgeLines, c.edges);
        EXPECT_EQ(file->RowsUsed, settings.GetSideBarRows(tbFile));
        EXPECT_EQ(edit->Top(), file->Top() + file->Height() - 1);  // the next bar under it, overlapping a pixel
        // The first rows of the bar hold its first buttons.
        EXPECT_NE(file->FindItem(kCmdCreateANewDocument), nullptr);
    }
    EXPECT_TRUE(RunShellCommand(kCmdFirstToolbarPosition));
    Refresh();
    EXPECT_EQ(band->Side, bsTop);
    EXPECT_EQ(band->Align(), alTop);
    EXPECT_EQ(band->Height(), topHeight);
    EXPECT_TRUE(band->Bars[tbFile]->BandAtTop);
    EXPECT_EQ(band->Bars[tbEdit]->Top(), 0);
}

// Each bar draws the edges of the band's side: only its sides at the top, its bottom too while the band lies over the
// documents, the edge towards the documents with top and bottom at a side. There the Help bar, last in the column,
// draws no bottom line over the empty band under it until the document bar's slot follows it.
TEST_F(CommandBandWiringTest, EachBarDrawsItsSidesEdgesAndTheHelpBarsBottomFollowsTheDocumentBarsSlot) {
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    ASSERT_NE(OpenRtf("one.rtf", "{\\rtf1\\ansi One\\par}"), nullptr);
    ASSERT_NE(OpenRtf("two.rtf", "{\\rtf1\\ansi Two\\par}"), nullptr);
    Options().view.docBar = false;
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    TCommandBar* file = band->Bars[tbFile];
    TCommandBar* help = band->Bars[tbHelp];
    const auto bottomPixel = [band](TCommandBar* bar) {
        RedrawWindow(band->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(bar->Handle());
        const COLORREF c = GetPixel(dc, bar->Width() / 2, bar->Height() - 1);
        ReleaseDC(bar->Handle(), dc);
        return c;
    };
    struct TStep {
        const char* name;
        int32_t command;  // 0: the document bar's option alone changes
        bool docBarInBand;
        uint8_t fileEdges, helpEdges;
    };
    const TStep steps[] = {
        {"top", kCmdFirstToolbarPosition, false, beLeft | beRight, beLeft | beRight},
        {"auto-hiding top", kCmdAutohideToolbars, false, beLeft | beRight | beBottom, beLeft | beRight | beBottom},
        {"top again", kCmdShowToolbars, false, beLeft | beRight, beLeft | beRight},
        {"left", kCmdFirstToolbarPosition + 1, false, beRight | beTop | beBottom, beRight | beTop},
        {"left with the slot", 0, true, beRight | beTop | beBottom, beRight | beTop | beBottom},
        {"right with the slot", kCmdFirstToolbarPosition + 2, true, beLeft | beTop | beBottom,
         beLeft | beTop | beBottom},
        {"right", 0, false, beLeft | beTop | beBottom, beLeft | beTop},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        Options().view.docBar = step.docBarInBand;
        Options().view.docBarAlign = 0;
        if (step.command) EXPECT_TRUE(RunShellCommand(step.command));
        Refresh();
        EXPECT_EQ(file->EdgeLines, step.fileEdges);
        EXPECT_EQ(help->EdgeLines, step.helpEdges);
        EXPECT_EQ((form_->BandMask() >> tbDocumentBar & 1) != 0, step.docBarInBand);
        if (!band->Visible() || !help->Visible()) continue;
        EXPECT_EQ(bottomPixel(file), (step.fileEdges & beBottom) ? CommandBarEdgeColor() : CommandBarColor());
        EXPECT_EQ(bottomPixel(help), (step.helpEdges & beBottom) ? CommandBarEdgeColor() : CommandBarColor());
    }
}

TEST_F(CommandBandWiringTest, TheFontColourArrowDropsThePaletteAndTheChosenColourColoursTheSelection) {
    TDoc* doc = OpenRtf("colour.rtf", "{\\rtf1\\ansi Alpha beta\\par}");
    ASSERT_NE(doc, nullptr);
    // The classic toolbar has Font color on its second row, in a window wide enough for the whole bar.
    form_->SetBounds(0, 0, 1400, 800);
    EXPECT_TRUE(RunShellCommand(kCmdClassicToolbars));
    doc->Select(0, 0, 0, 5);
    Refresh();
    TCommandBar* fontBar = MainCommandBand()->Bars[tbCustom1];
    ASSERT_TRUE(fontBar->Visible());
    TCommandBarButton* arrow = fontBar->FindDropPart(kCmdFontColor);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->Enabled());
    const int32_t steps = doc->UndoHistory().Count();
    gPaletteCells = 0;
    SetTimer(nullptr, 0, 30, ClickRedCell);
    fontBar->OpenDropDown(kCmdFontColor, true);
    ASSERT_NE(ToolbarColorPalette(), nullptr);
    EXPECT_FALSE(ToolbarColorPalette()->Visible());
    EXPECT_EQ(gPaletteCells, 72);
    EXPECT_EQ(ToolbarColorPalette()->Palette->SpecialCaption[0], "Auto");
    EXPECT_EQ(Options().internal.fontCol, 0x0000FF);
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    TCharFormatRec format{};
    doc->GetCharFormatAtPos(TDocPosRec{0, 2, 0, 0}, format);
    EXPECT_EQ(format[cpColor], 0x0000FF);
}

TEST_F(CommandBandWiringTest, ADropDownMenuComesFromItsResourceAndAnEmptyOneSaysSo) {
    ASSERT_NE(OpenRtf("menus.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    Refresh();
    const auto captions = [](TPopupMenu& menu) {
        std::vector<std::string> list;
        // Without the hot keys the binding adds after a tab.
        for (int i = 0; i < menu.Items()->GetCount(); ++i) {
            const std::string caption = menu.Items()->GetItem(i)->Caption();
            list.push_back(caption.substr(0, caption.find('\t')));
        }
        return list;
    };
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdChangeCase);
    EXPECT_EQ(captions(menu), (std::vector<std::string>{"&Uppercase", "&Lowercase", "&Invert Case", "-", "&Sentence",
                                                         "&Heading"}));
    EXPECT_EQ(menu.Items()->GetItem(0)->Tag(), kCmdUppercase);
    EXPECT_TRUE(menu.Items()->GetItem(0)->OnClick != nullptr);  // bound to its command
    // Refilled for another command, nothing of the first stays.
    FillButtonMenu(menu, kCmdBullets);
    EXPECT_EQ(captions(menu), std::vector<std::string>{"(Empty)"});
    EXPECT_FALSE(menu.Items()->GetItem(0)->Enabled());
    FillButtonMenu(menu, kCmdInsertFile);
    EXPECT_EQ(captions(menu), std::vector<std::string>{"(No history)"});
    FillButtonMenu(menu, kCmdHelp);
    ASSERT_GE(captions(menu).size(), 2u) << "the Help button's own menu";
    EXPECT_EQ("Hot Ke&ys", captions(menu)[0]);
    EXPECT_EQ(kCmdHelpHotKeys, menu.Items()->GetItem(0)->Tag()) << "bound to its command";
}

// Commands whose running is their button's drop-down are available once the band can open it, and running one
// that a shown bar holds drops its menu under its button.
TEST_F(CommandBandWiringTest, CommandsThatAreTheirButtonsDropDownOpenIt) {
    // In a table, so that the Table bar shows its buttons.
    TDoc* doc = OpenRtf("case.rtf", "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl Alpha\\cell beta\\cell"
                                    "\\row\\pard Gamma\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 2);
    Refresh();
    const int32_t ids[] = {kCmdChangeCase, kCmdSpacingBeforeAndAfter, kCmdSplitSettings, kCmdChangeSectionBreakType,
                           kCmdInsertItem, kCmdSelectItem, kCmdCellAlignment};
    for (int32_t id : ids) EXPECT_TRUE(IsCommandImplemented(id)) << id;
    int32_t shown = 0;
    for (int32_t id : ids)
        if (!shown && CommandManager().IsCommandEnabled(id) && MainCommandBand()->ShowCommand(id)) shown = id;
    ASSERT_NE(shown, 0) << "no shown bar holds one of them";
    TPopupMenu expected(nullptr);
    FillButtonMenu(expected, shown);
    std::vector<std::string> captions;
    for (int i = 0; i < expected.Items()->GetCount(); ++i) {
        const std::string caption = expected.Items()->GetItem(i)->Caption();
        captions.push_back(caption.substr(0, caption.find('\t')));
    }
    // The test's main window is never shown: the bar gets its window as a shown one has it.
    MainCommandBand()->ShowCommand(shown)->Parent()->GetHandle();
    gMenuShown.clear();
    SetTimer(nullptr, 0, 30, CloseShownMenu);
    EXPECT_TRUE(RunShellCommand(shown));
    for (int i = 0; i < 100 && gMenuShown.empty(); ++i) {
        Application()->ProcessMessages();
        Sleep(10);
    }
    EXPECT_GT(captions.size(), 1u) << shown;
    EXPECT_EQ(gMenuShown, captions) << shown;
}

TEST_F(CommandBandWiringTest, AHotKeyLeavesNoButtonHotAndTheViewMenuHidesTheBand) {
    ASSERT_NE(OpenRtf("keys.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    auto* bold = dynamic_cast<TCommandBarButton*>(band->Bars[tbFont]->FindItem(kCmdBold));
    ASSERT_NE(bold, nullptr);
    bold->Hot = true;
    ASSERT_NE(Answers<THotKeyServices>().clearBandHotState, nullptr);
    Answers<THotKeyServices>().clearBandHotState();
    EXPECT_FALSE(bold->Hot);
    // Save waits in the File bar's overflow in the tool bands: activating it opens the pop-up and runs it there;
    // the classic toolbar shows it.
    EXPECT_EQ(band->Bars[tbFile]->FindItem(kCmdSaveDocument), nullptr);
    ASSERT_NE(band->Bars[tbFile]->OverflowBar(), nullptr);
    EXPECT_NE(band->Bars[tbFile]->OverflowBar()->FindItem(kCmdSaveDocument), nullptr);
    ASSERT_NE(Answers<TViewCommandHooks>().activateBarCommand, nullptr);
    EXPECT_TRUE(Answers<TViewCommandHooks>().activateBarCommand(kCmdSaveDocument));
    EXPECT_TRUE(band->Bars[tbFile]->OverflowShown());
    ASSERT_NE(Answers<TViewModeServices>().closeBarOverflows, nullptr);
    Answers<TViewModeServices>().closeBarOverflows();
    EXPECT_FALSE(band->Bars[tbFile]->OverflowShown());
    EXPECT_TRUE(Answers<TViewCommandHooks>().activateBarCommand(kCmdFontSize));
    // Ctrl+Shift+P's command runs now that the band has the box.
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdOpenFontSizeListBox));
    EXPECT_TRUE(RunShellCommand(kCmdOpenFontSizeListBox));
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdShowToolbars), 1);
    EXPECT_TRUE(RunShellCommand(kCmdClassicToolbars));
    Refresh();
    EXPECT_TRUE(band->Bars[tbCustom1]->Visible());
    EXPECT_FALSE(band->Bars[tbFile]->Visible());
    EXPECT_NE(band->Bars[tbCustom1]->FindItem(kCmdSaveDocument), nullptr);

    EXPECT_TRUE(RunShellCommand(kCmdHideToolbars));
    EXPECT_FALSE(Answers<TViewCommandHooks>().bandVisible());
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdHideToolbars), 1);
    EXPECT_TRUE(RunShellCommand(kCmdShowToolbars));
    EXPECT_TRUE(Answers<TViewCommandHooks>().bandVisible());

    // Full screen hides the band unless its settings keep the toolbars ("FS_GUI" 0x2).
    struct TCase {
        bool fullScreen;
        uint8_t fsGui;
        bool shown;
    };
    for (const TCase& c : {TCase{true, 0, false}, TCase{true, 0x2, true}, TCase{false, 0, true}}) {
        Options().view.fsGui = c.fsGui;
        form_->SetFullScreen(c.fullScreen);
        Refresh();
        EXPECT_EQ(Answers<TViewCommandHooks>().bandVisible(), c.shown) << c.fullScreen << " " << int(c.fsGui);
    }
}

// The band's context menu, built once at start-up, shows at each opening the states of that moment: the way the
// toolbars show and the style are checked as the View commands last set them.
TEST_F(CommandBandWiringTest, TheBandsMenuChecksTheStatesOfTheMomentItOpens) {
    form_->Show();
    ASSERT_NE(OpenRtf("menu.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    auto* menu = dynamic_cast<TPopupMenu*>(band->PopupMenu());
    ASSERT_NE(menu, nullptr);
    struct TCase {
        int32_t command;  // run before the menu opens
        int32_t checked;  // of Show, Hide and Autohide
        int32_t style;    // of the two styles
    };
    const TCase cases[] = {{kCmdShowToolbars, kCmdShowToolbars, kCmdToolBands},
                           {kCmdAutohideToolbars, kCmdAutohideToolbars, kCmdToolBands},
                           {kCmdClassicToolbars, kCmdAutohideToolbars, kCmdClassicToolbars},
                           {kCmdShowToolbars, kCmdShowToolbars, kCmdClassicToolbars},
                           {kCmdToolBands, kCmdShowToolbars, kCmdToolBands}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(RunShellCommand(c.command));
        Refresh();
        menu->Items()->Click();  // as the menu is about to show
        for (int32_t id : {kCmdHideToolbars, kCmdShowToolbars, kCmdAutohideToolbars, kCmdToolBands,
                           kCmdClassicToolbars}) {
            TMenuItem* item = FindMenuItemByTag(*menu, id);
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->Checked(), id == c.checked || id == c.style) << id;
        }
    }
}

TEST_F(CommandBandWiringTest, EveryButtonOnTheBandShowsItsCommandsPicture) {
    TDoc* doc = OpenRtf("pictures.rtf", "{\\rtf1\\ansi Alpha\\par}");
    ASSERT_NE(doc, nullptr);
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(ToolbarImageSize(), BarMetrics().imageSize);
    int buttons = 0;
    for (int n = 0; n < kToolbarCount; ++n) {
        if (!band->Bars[n] || !band->Bars[n]->Visible()) continue;
        for (TControl* item : band->Bars[n]->Items()) {
            auto* button = dynamic_cast<TCommandBarButton*>(item);
            if (!button || button->IsSeparator || button->IsDropPart || !button->Visible()) continue;
            ++buttons;
            EXPECT_GT(button->ImageIndex, 0) << "command " << button->Command() << " on bar " << n;
            EXPECT_EQ(button->ImageIndex, ImageIndexOfCommand(button->Command()));
        }
    }
    EXPECT_GT(buttons, 20);
}

// The bars that come and go with the selection (10 to 29) are the highlighted ones: splitting the window brings the
// Split bar with its strip along the band's top, where the File bar shows its plain colour; docked at the left the
// strip runs down the bar's outer edge.
TEST_F(CommandBandWiringTest, TheBarsThatComeWithTheSelectionShowTheirStripAlongTheBandsEdge) {
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    ASSERT_NE(OpenRtf("split.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    for (int n = 0; n < kToolbarCount; ++n)
        EXPECT_EQ(band->Bars[n]->Highlighted, n >= tbHyperlinkHistory && n <= tbPrintPreview) << "bar " << n;
    EXPECT_TRUE(RunShellCommand(kCmdSplit));
    Refresh();
    ASSERT_TRUE((form_->BandMask() >> tbSplit & 1) != 0);
    const auto pixel = [band](TCommandBar* bar, int x, int y) {
        RedrawWindow(band->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(bar->Handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(bar->Handle(), dc);
        return c;
    };
    constexpr COLORREF kStrip = RGB(128, 128, 144);
    struct TCase {
        const char* name;
        int32_t position;  // the command that docks the band
    };
    for (const TCase c : {TCase{"top", kCmdFirstToolbarPosition}, TCase{"left", kCmdFirstToolbarPosition + 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunShellCommand(c.position));
        Refresh();
        ASSERT_NE(band->ShowCommand(kCmdSwapPanes), nullptr);
        TCommandBar* split = band->Bars[tbSplit];
        ASSERT_TRUE(split->Visible());
        const bool top = band->Side == bsTop;
        const int x = top ? split->Width() / 2 : 1, y = top ? 1 : split->Height() / 2;
        EXPECT_EQ(pixel(split, x, y), kStrip);
        EXPECT_EQ(pixel(split, top ? x : 3, top ? 3 : y), CommandBarColor()) << "three pixels deep";
        band->ShowCommand(kCmdSaveDocument);
        TCommandBar* file = band->Bars[tbFile];
        ASSERT_TRUE(file->Visible());
        EXPECT_EQ(pixel(file, top ? file->Width() / 2 : 1, top ? 1 : file->Height() / 2), CommandBarColor());
    }
    EXPECT_TRUE(RunShellCommand(kCmdFirstToolbarPosition));
}

// While a bar's rich tooltip shows, F1 opens the help topic its command's description names (the hot-key manager
// reads it); a command without one, and the tooltip hidden, leave F1 to its usual meaning.
TEST_F(CommandBandWiringTest, ARichTooltipGivesF1ItsCommandsHelpTopic) {
    const auto shown = Answers<TCommandBarServices>().tooltipShown;
    ASSERT_NE(shown, nullptr);
    struct TCase {
        int32_t command, topic;
    };
    for (const TCase c : {TCase{kCmdSaveDocument, 204000}, TCase{kCmdShowNextMisspelling, 228000}, TCase{0, 0}}) {
        HotKeyManager().TooltipHelpTopic = -1;
        shown(c.command);
        EXPECT_EQ(HotKeyManager().TooltipHelpTopic, c.topic) << c.command;
    }
}

TPoint32 gPointer;  // screen
bool gProgramActive = true;
bool FakePointer(TPoint32& screen) {
    screen = gPointer;
    return true;
}
bool FakeActive() {
    return gProgramActive;
}

// For a test's length the band reads the faked pointer and activity, and start-up is over; given back at its end,
// also when an assertion ends the test early.
class TFakeBandPointer {
public:
    TFakeBandPointer()
        : savedHooks_(Install<TBandPointerTestHooks>({FakePointer, FakeActive})), savedStarting_(ShellState().startingUp) {
        ShellState().startingUp = false;
        gProgramActive = true;
    }
    ~TFakeBandPointer() {
        Install<TBandPointerTestHooks>(savedHooks_);
        ShellState().startingUp = savedStarting_;
    }
    TFakeBandPointer(const TFakeBandPointer&) = delete;
    TFakeBandPointer& operator=(const TFakeBandPointer&) = delete;

private:
    TBandPointerTestHooks savedHooks_;
    bool savedStarting_;
};

// The pointer put at a point of the main window's client area.
void PointAt(TMainForm& form, int32_t x, int32_t y) {
    POINT p{x, y};
    ClientToScreen(form.Handle(), &p);
    gPointer = {p.x, p.y};
}

enum TPointerPlace { ppEdge, ppNearBand, ppPastBand, ppMiddle };
enum THolder { hoNone, hoMenuOpen, hoCustomizing, hoInactive };

struct TAutoHideCase {
    const char* name;
    TBandSide side;
    TPointerPlace place;
    THolder holder;
    bool shown;
};

bool gShownInMenu = false;
bool gMenuModeSeen = false;
// From inside a tracked menu: the refresh runs with the pointer away from the band, and the menu closes.
void CALLBACK RefreshInsideMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    gMenuModeSeen = MainCommandBand() && !MainCommandBand()->MayHide();
    MainForm()->UpdateUI();
    gShownInMenu = MainCommandBand()->Visible();
    EndMenu();
}

// Set to auto-hide, the band lies over the documents at its edge: it comes out when the pointer reaches that edge
// and stays while the pointer is within 10 pixels of it, or a menu is open, or the bars are being customised; the
// pointer farther away, or the program inactive, hides it. The idle pass sees that the band must come or go.
TEST_F(CommandBandWiringTest, TheAutoHidingBandComesOutAtItsEdgeAndGoesWhenThePointerLeaves) {
    form_->Show();
    ShowWindow(form_->Handle(), SW_MAXIMIZE);
    TDoc* doc = OpenRtf("hide.rtf", "{\\rtf1\\ansi Alpha\\par}");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(FormOf(*doc), nullptr);
    ShowWindow(FormOf(*doc)->Handle(), SW_MAXIMIZE);
    const auto overlap = Answers<TViewServices>().toolbarOverlap;
    ASSERT_NE(overlap, nullptr);
    const TFakeBandPointer fakePointer;
    const auto pending = Answers<TIdleServices>().refreshPending;
    ASSERT_NE(pending, nullptr);
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    const TAutoHideCase cases[] = {
        {"top, pointer at the edge", bsTop, ppEdge, hoNone, true},
        {"top, pointer within 10 pixels", bsTop, ppNearBand, hoNone, true},
        {"top, pointer past 10 pixels", bsTop, ppPastBand, hoNone, false},
        {"top, pointer away", bsTop, ppMiddle, hoNone, false},
        {"top, pointer away, menu open", bsTop, ppMiddle, hoMenuOpen, true},
        {"top, pointer away, customising", bsTop, ppMiddle, hoCustomizing, true},
        {"top, pointer at the edge, program inactive", bsTop, ppEdge, hoInactive, false},
        {"left, pointer at the edge", bsLeft, ppEdge, hoNone, true},
        {"left, pointer within 10 pixels", bsLeft, ppNearBand, hoNone, true},
        {"left, pointer away", bsLeft, ppMiddle, hoNone, false},
        {"left, pointer away, menu open", bsLeft, ppMiddle, hoMenuOpen, true},
        {"right, pointer at the edge", bsRight, ppEdge, hoNone, true},
        {"right, pointer past 10 pixels", bsRight, ppPastBand, hoNone, false},
        {"right, pointer away, customising", bsRight, ppMiddle, hoCustomizing, true},
    };
    for (const TAutoHideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunShellCommand(kCmdFirstToolbarPosition + c.side));
        EXPECT_TRUE(RunShellCommand(kCmdAutohideToolbars));
        const int32_t cw = form_->GetClientWidth(), ch = form_->GetClientHeight();
        PointAt(*form_, cw / 2, ch / 2);
        Refresh();
        ASSERT_FALSE(band->Visible());
        RECT documentsBefore{};
        GetWindowRect(form_->ClientHandle(), &documentsBefore);
        // Out at the edge: over the documents, which keep their place.
        PointAt(*form_, c.side == bsLeft ? 1 : c.side == bsRight ? cw - 2 : cw / 2, c.side == bsTop ? 1 : ch / 2);
        EXPECT_TRUE(pending());
        Refresh();
        ASSERT_TRUE(band->Visible());
        EXPECT_EQ(band->Align(), alNone);
        EXPECT_EQ(band->Top(), 0);
        EXPECT_EQ(band->Left(), c.side == bsRight ? cw - band->Width() : 0);
        EXPECT_EQ(band->Width() == cw, c.side == bsTop);
        EXPECT_TRUE(band->Bars[tbFile]->Visible());
        RECT documentsAfter{};
        GetWindowRect(form_->ClientHandle(), &documentsAfter);
        EXPECT_TRUE(EqualRect(&documentsBefore, &documentsAfter));
        // A side band ends above the status bar, which stays at the window's bottom.
        ASSERT_NE(MainStatusBar(), nullptr);
        EXPECT_TRUE(MainStatusBar()->Visible());
        EXPECT_EQ(MainStatusBar()->Top() + MainStatusBar()->Height(), ch);
        EXPECT_LE(band->Top() + band->Height(), MainStatusBar()->Top());
        // The caret keeps clear of a band out over the document's top; a side band covers no text the caret needs.
        POINT docTop{0, 0};
        MapWindowPoints(FormOf(*doc)->Handle(), form_->Handle(), &docTop, 1);
        EXPECT_LT(docTop.y, band->Height());
        EXPECT_EQ(overlap(*doc), c.side == bsTop ? band->Height() - docTop.y : 0);
        EXPECT_FALSE(pending());

        const int32_t bandRight = band->Left() + band->Width(), bandBottom = band->Top() + band->Height();
        const int32_t off = c.place == ppNearBand ? 5 : 12;
        switch (c.place) {
            case ppEdge: break;
            case ppMiddle: PointAt(*form_, cw / 2, ch / 2); break;
            default:
                if (c.side == bsTop) PointAt(*form_, cw / 2, bandBottom + off);
                if (c.side == bsLeft) PointAt(*form_, bandRight + off, ch / 2);
                if (c.side == bsRight) PointAt(*form_, band->Left() - off, ch / 2);
        }
        if (c.holder == hoInactive) gProgramActive = false;
        if (c.holder == hoCustomizing) SetToolbarsCustomizing(true);
        if (c.holder == hoMenuOpen) {
            HMENU menu = CreatePopupMenu();
            AppendMenuA(menu, MF_STRING, 1, "Item");
            gShownInMenu = gMenuModeSeen = false;
            SetTimer(nullptr, 0, 30, RefreshInsideMenu);
            TrackPopupMenu(menu, TPM_RETURNCMD, 300, 300, 0, form_->Handle(), nullptr);
            DestroyMenu(menu);
            EXPECT_TRUE(gMenuModeSeen);
            EXPECT_EQ(gShownInMenu, c.shown);
        } else {
            EXPECT_EQ(pending(), !c.shown);
            Refresh();
            EXPECT_EQ(band->Visible(), c.shown);
            if (!c.shown) EXPECT_EQ(overlap(*doc), 0);
        }
        // Customising docks the band where the documents make room for it.
        if (c.holder == hoCustomizing) EXPECT_NE(band->Align(), alNone);
        SetToolbarsCustomizing(false);
        gProgramActive = true;
    }
    // Shown again, the band is docked and the documents make room for it.
    EXPECT_TRUE(RunShellCommand(kCmdFirstToolbarPosition));
    EXPECT_TRUE(RunShellCommand(kCmdShowToolbars));
    Refresh();
    EXPECT_TRUE(band->Visible());
    EXPECT_EQ(band->Align(), alTop);
}

// Full screen that keeps nothing hides the toolbars away: the band comes out at the top and keeps its bars clear of
// the window frame; a box a command asks for brings the hidden band out and keeps it while the box has the keyboard;
// out over a window that gets narrower, it takes the new width.
TEST_F(CommandBandWiringTest, FullScreenHidesTheBandAwayAndACommandsBoxBringsItOut) {
    form_->Show();
    ASSERT_NE(OpenRtf("full.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    const TFakeBandPointer fakePointer;
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    Options().view.fsGui = 0;
    form_->SetFullScreen(true);
    const int32_t cw = form_->GetClientWidth(), ch = form_->GetClientHeight();
    PointAt(*form_, cw / 2, ch / 2);
    Refresh();
    EXPECT_FALSE(band->Visible());
    PointAt(*form_, cw / 2, 0);
    Refresh();
    ASSERT_TRUE(band->Visible());
    EXPECT_EQ(band->Align(), alNone);
    const int32_t frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_GT(frame, 0);
    // The first thing along the band: its back button when the bars do not fit the screen, else the File bar.
    const auto start = [band] { return band->Scrolling() ? band->BackButton()->Left() : band->Bars[tbFile]->Left(); };
    EXPECT_EQ(start(), frame);
    // Kept by full screen, the band is docked again and its bars start at the window's edge.
    Options().view.fsGui = 0x2;
    Refresh();
    EXPECT_EQ(band->Align(), alTop);
    EXPECT_EQ(start(), 0);

    Options().view.fsGui = 0;
    PointAt(*form_, cw / 2, ch / 2);
    Refresh();
    ASSERT_FALSE(band->Visible());
    ASSERT_NE(Answers<TViewCommandHooks>().activateBarCommand, nullptr);
    EXPECT_TRUE(Answers<TViewCommandHooks>().activateBarCommand(kCmdFontSize));
    EXPECT_TRUE(band->Visible());
    auto* size = dynamic_cast<TCommandBarComboBox*>(band->Bars[tbFont]->FindItem(kCmdFontSize));
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(HasFocusWithin(band->Bars[tbFont]));
    Refresh();
    EXPECT_TRUE(band->Visible()) << "the box has the keyboard";
    SendMessageA(size->GetHandle(), CB_SHOWDROPDOWN, FALSE, 0);
    SetFocus(form_->Handle());
    Refresh();
    EXPECT_FALSE(band->Visible());
    form_->SetFullScreen(false);
    Refresh();

    // Out at the top of a window that then gets narrower, the band is placed along the new width by the idle pass.
    EXPECT_TRUE(RunShellCommand(kCmdAutohideToolbars));
    form_->SetBounds(0, 0, 1100, 800);
    PointAt(*form_, 400, 1);
    Refresh();
    ASSERT_TRUE(band->Visible());
    EXPECT_EQ(band->Width(), form_->GetClientWidth());
    form_->SetBounds(0, 0, 900, 800);
    PointAt(*form_, 400, 1);
    const auto pending = Answers<TIdleServices>().refreshPending;
    ASSERT_NE(pending, nullptr);
    EXPECT_TRUE(pending());
    Refresh();
    EXPECT_TRUE(band->Visible());
    EXPECT_EQ(band->Width(), form_->GetClientWidth());
}

// Full screen that keeps nothing keeps room for the frame only along a band at the top: out at a side, the band runs
// from the client's top and its first bar (or its up button) starts there.
TEST_F(CommandBandWiringTest, FullScreenKeepsNoRoomForTheFrameAlongASideBand) {
    form_->Show();
    ASSERT_NE(OpenRtf("full-side.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    const TFakeBandPointer fakePointer;
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    Options().view.fsGui = 0;
    struct TCase {
        int32_t command;
        TBandSide side;
    };
    for (const TCase c : {TCase{kCmdFirstToolbarPosition + 1, bsLeft}, TCase{kCmdFirstToolbarPosition + 2, bsRight}}) {
        SCOPED_TRACE(c.side == bsLeft ? "left" : "right");
        EXPECT_TRUE(RunShellCommand(c.command));
        form_->SetFullScreen(true);
        const int32_t cw = form_->GetClientWidth(), ch = form_->GetClientHeight();
        PointAt(*form_, c.side == bsLeft ? 1 : cw - 2, ch / 2);
        Refresh();
        ASSERT_TRUE(band->Visible());
        EXPECT_EQ(band->Side, c.side);
        EXPECT_EQ(band->Top(), 0);
        EXPECT_EQ(band->Left(), c.side == bsLeft ? 0 : cw - band->Width());
        // The up button stands a pixel below the band's top, as it does outside full screen.
        const int32_t start = band->Scrolling() ? band->BackButton()->Top() - 1 : band->Bars[tbFile]->Top();
        EXPECT_EQ(start, 0);
        form_->SetFullScreen(false);
        PointAt(*form_, cw / 2, ch / 2);
        Refresh();
    }
}

// A pop-up that never showed makes no windows, though entries of its bar wait on it: the box waiting there gets its
// window, its list and its text when the pop-up first shows.
TEST_F(CommandBandWiringTest, AnOverflowPopupMakesItsWindowsWhenItFirstShows) {
    ASSERT_NE(OpenRtf("popup.rtf", "{\\rtf1\\ansi Alpha\\par}"), nullptr);
    Refresh();
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    TCommandBar* owner = nullptr;
    TCommandBarComboBox* box = nullptr;
    for (TCommandBar* bar : band->Bars) {
        if (!bar || !bar->Visible() || !bar->OverflowForm()) continue;
        for (TControl* item : bar->OverflowBar()->Items())
            if (auto* waiting = dynamic_cast<TCommandBarComboBox*>(item)) {
                owner = bar;
                box = waiting;
            }
        EXPECT_FALSE(bar->OverflowForm()->HandleAllocated()) << "bar " << bar->BarNumber() << ": its pop-up's windows";
    }
    ASSERT_NE(box, nullptr) << "no box waits on a pop-up";
    EXPECT_FALSE(box->HandleAllocated());
    form_->Show();
    Pump();
    owner->ShowOverflow();
    ASSERT_TRUE(owner->OverflowShown());
    ASSERT_TRUE(box->HandleAllocated());
    std::vector<std::wstring> items;
    Answers<TCommandBarServices>().comboItems(box->Command(), items);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(box->Items().GetCount(), static_cast<int>(items.size()));
    const std::wstring text = Answers<TCommandBarServices>().comboText(box->Command());
    if (box->Style() == csDropDownList) {
        ASSERT_GE(box->GetItemIndex(), 0);
        EXPECT_EQ(items[static_cast<size_t>(box->GetItemIndex())], text);
    } else {
        EXPECT_EQ(box->GetTextW(), text);
    }
    owner->CloseOverflow();
}

// The moves and resizes the band's bars are sent, and the erasures of the document area, while a hook counts them,
// by window.
std::map<HWND, int> gBarMoves;
std::map<HWND, int> gErasures;

LRESULT CALLBACK CountBarMoves(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_WINDOWPOSCHANGING && gBarMoves.count(sent->hwnd)) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
        if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) ++gBarMoves[sent->hwnd];
    }
    if (code == HC_ACTION && sent->message == WM_ERASEBKGND && gErasures.count(sent->hwnd)) ++gErasures[sent->hwnd];
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A change of the button size sizes and places each bar in one move, and the document area, placed once as it only
// moves with the band's new height, keeps its pixels: neither it nor the document's window is erased for the paint after.
TEST_F(CommandBandWiringTest, AChangeOfTheButtonSizeMovesEachBarOnceAndKeepsTheDocumentsPixels) {
    TDoc* doc = OpenRtf("size.rtf", "{\\rtf1\\ansi Alpha beta\\par}");
    ASSERT_NE(doc, nullptr);
    form_->Show();
    Refresh();
    Pump();
    ASSERT_NE(FormOf(*doc), nullptr);
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TCommandBarBand* band = MainCommandBand();
    ASSERT_NE(band, nullptr);
    gBarMoves.clear();
    for (TCommandBar* bar : band->Bars)
        if (bar && bar->Visible() && bar->HandleAllocated()) gBarMoves[bar->Handle()] = 0;
    ASSERT_GT(gBarMoves.size(), 3u);
    gBarMoves[form_->ClientHandle()] = 0;
    gErasures = {{form_->ClientHandle(), 0}, {FormOf(*doc)->Handle(), 0}};
    const int32_t height = band->Height();
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const uint8_t size = settings.ButtonSize;
    settings.ButtonSize = size == bbsLarge ? bbsSmall : bbsLarge;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, CountBarMoves, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    RebuildToolbars();
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    UnhookWindowsHookEx(hook);
    EXPECT_NE(band->Height(), height);
    for (TCommandBar* bar : band->Bars) {
        if (!bar || !bar->Visible()) continue;
        SCOPED_TRACE(bar->BarNumber());
        EXPECT_LE(gBarMoves[bar->Handle()], 1) << "moved more than once";
        EXPECT_EQ(bar->Height(), bar->LayoutHeight());
        EXPECT_LE(bar->Height(), band->Height());
    }
    // Realigned as the band changed, the document area is asked once to go where it goes, not also to stay put.
    EXPECT_EQ(gBarMoves[form_->ClientHandle()], 1) << "the document area was placed more than once";
    EXPECT_EQ(gErasures[form_->ClientHandle()], 0) << "the document area was erased";
    EXPECT_EQ(gErasures[FormOf(*doc)->Handle()], 0) << "the document's window was erased";
    settings.ButtonSize = size;
    RebuildToolbars();
    gBarMoves.clear();
    gErasures.clear();
}

// The bars' boxes stand from the start where any later build of the bars puts them, centred in their rows: before its
// window a box had the control's default height, taller than its window then took, and sat higher at start-up.
TEST_F(CommandBandWiringTest, TheBarsBoxesStandFromTheStartWhereARebuildPutsThem) {
    form_->Show();
    Refresh();
    Pump();
    const auto boxPlaces = [] {
        std::vector<std::pair<int32_t, RECT>> places;
        for (TCommandBar* bar : MainCommandBand()->Bars) {
            if (!bar || !bar->Visible() || !bar->HandleAllocated()) continue;
            for (TControl* item : bar->Items()) {
                auto* box = dynamic_cast<TCommandBarComboBox*>(item);
                if (!box || !box->HandleAllocated()) continue;
                RECT r{};
                GetWindowRect(box->Handle(), &r);
                MapWindowPoints(nullptr, bar->Handle(), reinterpret_cast<POINT*>(&r), 2);
                places.emplace_back(box->Command(), r);
            }
        }
        return places;
    };
    const auto atStart = boxPlaces();
    ASSERT_GE(atStart.size(), 3u);
    RebuildToolbars();
    Pump();
    const auto rebuilt = boxPlaces();
    ASSERT_EQ(rebuilt.size(), atStart.size());
    for (size_t i = 0; i < atStart.size(); ++i) {
        SCOPED_TRACE(atStart[i].first);
        EXPECT_EQ(rebuilt[i].first, atStart[i].first);
        EXPECT_EQ(rebuilt[i].second.top, atStart[i].second.top);
        EXPECT_EQ(rebuilt[i].second.bottom, atStart[i].second.bottom);
        EXPECT_EQ(rebuilt[i].second.left, atStart[i].second.left);
    }
}

TEST(CellAlignmentMenuTest, TheNineCellAlignmentsShowTheirPicturesInMenus) {
    for (int32_t id = kCmdFirstCellAlignment; id <= kCmdLastCellAlignment; ++id) {
        auto item = std::make_unique<TMenuItem>(nullptr);
        item->SetTag(id);
        BindMenuToCommands(item.get());
        EXPECT_GT(item->ImageIndex, 0) << id;
        EXPECT_EQ(item->ImageIndex, ImageIndexOfCommand(id)) << id;
    }
    auto other = std::make_unique<TMenuItem>(nullptr);
    other->SetTag(kCmdBold);
    BindMenuToCommands(other.get());
    EXPECT_EQ(other->ImageIndex, -1);  // other items keep their words only
}

}  // namespace

}  // namespace commandbandwiringtest
