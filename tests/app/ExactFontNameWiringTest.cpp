// The Font dialog as the Format menu's command opens it, with a font whose name the ANSI code page cannot hold: its
// name box shows the document's exact name, and an installed face of such a name, picked from the list or typed,
// applies as that very font; a name of no font is asked about by its exact name. The Drop Cap dialog's font list
// shows, keeps and applies such a name the same way, the symbols window's font list too (into the grid, the
// favourites, the inserted symbol and the next window), and the e-book's embedding exceptions list and keep it. The
// symbols window picks for the note mark and the bullet by that name, and a symbol's hot key names it.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/CharMap.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/RenamedFaceSupport.h"
#include "document/fields/Field.h"
#include "document/fonts/FontManager.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/interaction/AskUserExact.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StringList.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "print/EbookForm.h"

namespace {

using D = TModalDriver;

int gQuestions = 0;
std::wstring gExactQuestion;  // the exact text of the last question
int CountQuestion(const std::string&, TMsgKind, uint16_t) {
    ++gQuestions;
    gExactQuestion = ExactMsgText() ? *ExactMsgText() : std::wstring();
    return mrOK;
}

const std::wstring kInstalledFace = L"\x041C\x043E\x043D\x043E \x0422\x0435\x0441\x0442";  // "Моно Тест"
const std::wstring kDocumentFace = L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F";    // "Академия"
const std::wstring kAccentedFace = L"Velmoran Caf\u00e9";
const std::wstring kNoFace = L"\x041D\x0435\x0442 \x0422\x0430\x043A\x043E\x0433\x043E";       // "Нет Такого"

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

// The text of a UTF-16 combo box's chosen item, empty when none is chosen.
std::wstring ChosenItemText(HWND box) {
    const LRESULT item = SendMessageW(box, CB_GETCURSEL, 0, 0);
    wchar_t text[128] = {};
    if (item >= 0 && SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0) < 128)
        SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
}

// Where the first paragraph first holds the character; -1 when nowhere.
int32_t FirstInFirstParagraph(TDoc& doc, wchar_t c) {
    for (int32_t i = 0; i < doc.GetPar(0)->GetCharCount(); ++i)
        if (doc.GetWideCharAt(0, i) == c) return i;
    return -1;
}

// In the symbols window as it picks for another dialog: the installed face chosen as a click on the list reports it,
// its "B", and OK.
void PickInInstalledFace(HWND) {
    TInsertSymbolForm& window = SymbolsWindow();
    HWND box = window.FontCmbBx->Handle();
    const LRESULT item = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(kInstalledFace.c_str()));
    if (item < 0) return;
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(box));
    window.ShowSymbol(window.CharMap->FontName(), 'B');
    window.InsertBtn->Click();
}

// Each test runs with an installed face whose name the ANSI code page cannot hold, the font list read again, and is
// skipped where the code page holds it after all. The face goes with the test, and nothing made in it may outlive
// it: the documents, the shared fonts and the symbols window go first, however the test ends.
class ExactFontNameWiringTest : public apptest::TStartedProgram {
protected:
    ExactFontNameWiringTest() : TStartedProgram(CountQuestion) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        std::string narrow;
        if (WideToCodePageExact(kInstalledFace, kNoCodePage, narrow))
            GTEST_SKIP() << "the ANSI code page holds Cyrillic";
        InstallFace(kInstalledFace);
    }
    void TearDown() override {
        RemoveAllDocuments();
        FontManager().ReleaseSharedFonts();
        FreeSymbolsWindow();
        face_.reset();
        TStartedProgram::TearDown();
    }
    void InstallFace(const std::wstring& name) {
        face_ = std::make_unique<fonttest::TRenamedFace>(name);
        ASSERT_TRUE(face_->Installed());
        FontManager().ReloadFonts();
    }

private:
    std::unique_ptr<fonttest::TRenamedFace> face_;
};

// The same with a face whose accented name the ANSI code page holds, skipped where it does not.
class AnsiFontNameWiringTest : public ExactFontNameWiringTest {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        if (!WideToCodePageExact(kAccentedFace, kNoCodePage, ansi_))
            GTEST_SKIP() << "the ANSI code page lacks the accented letter";
        InstallFace(kAccentedFace);
    }
    std::string ansi_;  // the face's name in the ANSI code page
};

}  // namespace

TEST_F(ExactFontNameWiringTest, TheFontDialogShowsAndAppliesExactNames) {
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
        {"a name of no font, asked about and taken", "{\\f1 Arial;}", [](HWND d) { TypeIntoName(d, kNoFace); }, kNoFace,
         false},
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
        if (c.applied == kNoFace) {
            EXPECT_EQ(gQuestions, 1);
            EXPECT_EQ(gExactQuestion,
                      L"The \"" + kNoFace + L"\" font is unavailable on this system. Use this font anyway?");
        } else {
            EXPECT_EQ(gQuestions, 0);
        }
        TCharFormatRec format;
        doc->GetCharFormatAtPos(TDocPosRec{0, 2, 0, 0}, format);
        EXPECT_EQ(GetFontEntryNameW(format[cpFont]), c.applied);
        EXPECT_EQ(FontManager().RegFontOf(format[cpFont]).wideInstalled, c.installedFace);
    }
}

// Insert > Drop Cap: the remembered exact name is the list's choice when the dialog opens, and the name chosen,
// remembered or picked, is the drop capital's font and is remembered exactly.
TEST_F(ExactFontNameWiringTest, TheDropCapListShowsKeepsAndAppliesExactNames) {
    struct TCase {
        const char* what;
        std::wstring remembered;
        bool pick;  // chosen from the list
        std::wstring shownOnOpening;
    };
    const TCase cases[] = {
        {"remembered", kInstalledFace, false, kInstalledFace},
        {"picked from the list", L"", true, L"(current font)"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDoc* doc = OpenRtf("cap" + std::to_string(n++) + ".rtf",
                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 Alpha beta gamma\\par}");
        ASSERT_NE(doc, nullptr);
        doc->Select(0, 0, 0, 0);
        InvalidateCommandContext();
        Options().internal.dropCapProps[0] = 1;
        Options().internal.dropCapFont = WideToUtf8(c.remembered);
        std::wstring shown;
        std::vector<D::TStep> steps = {[&](HWND d) { shown = ChosenItemText(D::Control(d, "FntBx")); }};
        if (c.pick)
            steps.push_back([](HWND d) {
                HWND box = D::Control(d, "FntBx");
                const LRESULT item = SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(kInstalledFace.c_str()));
                if (item >= 0) SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            });
        steps.push_back(D::ClickOn("OK"));
        {
            D driver("Drop Cap", steps);
            ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdInsertDropCap));
            CommandManager().ExecuteCommand(kCmdInsertDropCap);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(shown, c.shownOnOpening);
        ASSERT_NE(doc->GetDropCapField(0), nullptr);
        TCharFormatRec format;
        doc->GetPar(0)->GetFormatOfChar(0, format);
        EXPECT_EQ(GetFontEntryNameW(format[cpFont]), kInstalledFace);
        EXPECT_TRUE(FontManager().RegFontOf(format[cpFont]).wideInstalled);
        EXPECT_EQ(Utf8ToWide(Options().internal.dropCapFont), kInstalledFace);
    }
}

// A drop cap font remembered by an earlier version is in the ANSI code page, not UTF-8: it is still the list's choice
// and the drop capital's font, and is remembered as UTF-8 from then on.
TEST_F(AnsiFontNameWiringTest, ADropCapFontRememberedInTheAnsiCodePageKeepsItsName) {
    ASSERT_NE(WideToUtf8(kAccentedFace), ansi_);
    TDoc* doc =
        OpenRtf("cap-ansi.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 Alpha beta\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 0);
    InvalidateCommandContext();
    Options().internal.dropCapProps[0] = 1;
    Options().internal.dropCapFont = ansi_;
    std::wstring shown;
    {
        D driver("Drop Cap", {[&](HWND d) { shown = ChosenItemText(D::Control(d, "FntBx")); }, D::ClickOn("OK")});
        CommandManager().ExecuteCommand(kCmdInsertDropCap);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(shown, kAccentedFace);
    ASSERT_NE(doc->GetDropCapField(0), nullptr);
    TCharFormatRec format;
    doc->GetPar(0)->GetFormatOfChar(0, format);
    EXPECT_EQ(GetFontEntryNameW(format[cpFont]), kAccentedFace);
    EXPECT_EQ(Options().internal.dropCapFont, WideToUtf8(kAccentedFace));
}

// Insert > Symbol: the font list names an installed face of such a name exactly; picked there it is the grid's font
// and the remembered one, the symbol inserted from it and the favourite added from it keep the name, and the next
// window (the next run) shows it chosen.
TEST_F(ExactFontNameWiringTest, TheSymbolWindowListsKeepsAndInsertsExactNames) {
    TStringList savedFavourites;
    savedFavourites.Assign(&HotKeyManager().FavSymbols);
    HotKeyManager().FavSymbols.Clear();
    TDoc* doc = OpenRtf("symbol.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 Alpha\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 5, 0, 5);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdInsertSymbol));
    CommandManager().ExecuteCommand(kCmdInsertSymbol);
    ASSERT_TRUE(SymbolsWindowExists());
    TInsertSymbolForm& window = SymbolsWindow();
    HWND box = window.FontCmbBx->Handle();
    const LRESULT item =
        SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kInstalledFace.c_str()));
    ASSERT_GE(item, 0) << "the list names the face exactly";
    // Chosen as a click on the list reports it.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELENDOK), reinterpret_cast<LPARAM>(box));
    EXPECT_EQ(Utf8ToWide(window.CharMap->FontName()), kInstalledFace);
    EXPECT_TRUE(window.CharMap->HasCharacters()) << "the grid shows the face's characters";
    EXPECT_EQ(StoredNameToWide(Options().internal.insSymbolFont), kInstalledFace);
    window.ShowSymbol(window.CharMap->FontName(), 'B');
    EXPECT_EQ(ChosenItemText(box), kInstalledFace);
    const int32_t before = doc->GetPar(0)->GetCharCount();
    window.InsertBtn->Click();
    ASSERT_EQ(doc->GetPar(0)->GetCharCount(), before + 1);
    const int32_t at = FirstInFirstParagraph(*doc, L'B');
    ASSERT_GE(at, 0) << "the symbol went in";
    TCharFormatRec format;
    doc->GetPar(0)->GetFormatOfChar(at, format);
    EXPECT_EQ(GetFontEntryNameW(format[cpFont]), kInstalledFace);
    EXPECT_TRUE(FontManager().RegFontOf(format[cpFont]).wideInstalled);
    window.AddToFavBtn->Click();
    ASSERT_EQ(HotKeyManager().FavSymbols.Count(), 1);
    EXPECT_EQ(HotKeyManager().FavSymbols[0], WideToUtf8(kInstalledFace) + "\t66");
    window.CloseBtn->Click();
    FreeSymbolsWindow();
    CommandManager().ExecuteCommand(kCmdInsertSymbol);
    ASSERT_TRUE(SymbolsWindowExists());
    TInsertSymbolForm& again = SymbolsWindow();
    EXPECT_EQ(ChosenItemText(again.FontCmbBx->Handle()), kInstalledFace);
    EXPECT_EQ(Utf8ToWide(again.CharMap->FontName()), kInstalledFace);
    ASSERT_EQ(again.Favourites().Count(), 1);
    EXPECT_EQ(Utf8ToWide(again.Favourites()[0].font), kInstalledFace);
    again.CloseBtn->Click();
    HotKeyManager().FavSymbols.Assign(&savedFavourites);
}

// The e-book's font embedding exceptions list installed faces and stored names by their exact names, ticks the
// stored ones, and OK keeps the ticked names exactly (as UTF-8, one per "||").
TEST_F(ExactFontNameWiringTest, TheEbookExceptionsListShowsAndKeepsExactNames) {
    Options().loadSave.ebookFntEmbedEx = "Arial||" + WideToUtf8(kNoFace);
    bool faceListed = false, faceTicked = true, storedListed = false, storedTicked = false;
    {
        D driver("Font Embedding Exceptions",
                 {[&](HWND d) {
                      auto* list = dynamic_cast<TCheckListBoxW*>(FindControl(D::Control(d, "LstBx")));
                      ASSERT_NE(list, nullptr);
                      HWND window = list->Handle();
                      const auto find = [&](const std::wstring& name) {
                          return static_cast<int32_t>(SendMessageW(window, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                   reinterpret_cast<LPARAM>(name.c_str())));
                      };
                      const int32_t face = find(kInstalledFace), stored = find(kNoFace);
                      faceListed = face >= 0 && list->GetItemW(face) == kInstalledFace;
                      faceTicked = face >= 0 && list->GetChecked(face) == cbsChecked;
                      storedListed = stored >= 0 && list->GetItemW(stored) == kNoFace;
                      storedTicked = stored >= 0 && list->GetChecked(stored) == cbsChecked;
                      if (face < 0) return;
                      // The installed face ticked as the keyboard does it.
                      SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(face), 0);
                      SetFocus(window);
                      SendMessageW(window, WM_CHAR, ' ', 0);
                  },
                  D::ClickOn("OK")});
        EditEbookFontExceptions();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(faceListed);
    EXPECT_FALSE(faceTicked);
    EXPECT_TRUE(storedListed);
    EXPECT_TRUE(storedTicked);
    EXPECT_EQ(Options().loadSave.ebookFntEmbedEx,
              "Arial||" + WideToUtf8(kInstalledFace) + "||" + WideToUtf8(kNoFace));
}

// Insert > Footnote & Endnote: "&Symbol..." picks the mark from the installed face in the symbols window; the note's
// SYMBOL fields name the face exactly and both marks are in it.
TEST_F(ExactFontNameWiringTest, TheNoteMarkPickedInTheSymbolsWindowKeepsItsExactFont) {
    TDoc* doc = OpenRtf("note.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 Alpha\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 5, 0, 5);
    InvalidateCommandContext();
    std::wstring markShown;
    {
        D driver("Footnote & Endnote",
                 {D::PostClickOn("&Symbol..."), D::WhenShown("Symbols & Characters", PickInInstalledFace),
                  [&](HWND d) { markShown = WindowTextW(D::Control(d, "CustomMarkEdtW")); }, D::ClickOn("&Insert")});
        ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdFootnoteAndEndnote));
        CommandManager().ExecuteCommand(kCmdFootnoteAndEndnote);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(markShown, L"B");
    int symbols = 0;
    for (int i = 0; i < doc->Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc->Fields[i]);
        if (field->Kind != fkField || field->Type != ftSymbol) continue;
        EXPECT_EQ(field->Instruction, L"SYMBOL 66 \\f \"" + kInstalledFace + L"\"");
        ++symbols;
    }
    EXPECT_EQ(symbols, 2) << "the reference and the note's own mark";
    const int32_t at = FirstInFirstParagraph(*doc, L'B');
    ASSERT_GE(at, 0) << "the reference mark went in";
    TCharFormatRec format;
    doc->GetPar(0)->GetFormatOfChar(at, format);
    EXPECT_EQ(GetFontEntryNameW(format[cpFont]), kInstalledFace);
}

// Format > Choose Symbol Bullet: the bullet picked from the installed face is in that face, and the next pick is
// offered that face.
TEST_F(ExactFontNameWiringTest, TheBulletPickedInTheSymbolsWindowKeepsItsExactFont) {
    TDoc* doc = OpenRtf("bullet.rtf", "{\\rtf1\\ansi first\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    CommandManager().ExecuteCommand(kCmdBullets);
    ASSERT_NE(doc->GetPar(0)->Format.AutoList, 0);
    doc->Select(0, 0, 0, 5);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdChooseBulletSymbol));
    {
        D driver("Symbols & Characters", {PickInInstalledFace});
        CommandManager().ExecuteCommand(kCmdChooseBulletSymbol);
        EXPECT_TRUE(driver.Finished());
    }
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(doc->GetPar(0)->Format.AutoList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Levels[0].LevelText, L"B");
    EXPECT_EQ(GetFontEntryNameW(list->Levels[0].CharFormat[cpFont]), kInstalledFace);
    std::wstring offered;
    {
        D driver("Symbols & Characters",
                 {[&](HWND) { offered = Utf8ToWide(SymbolsWindow().CharMap->FontName()); }, D::ClickOn("Cancel")});
        CommandManager().ExecuteCommand(kCmdChooseBulletSymbol);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(offered, kInstalledFace);
}

// A symbol's hot key kept for the installed face: the symbols window shows it on that face's symbol, and the key
// inserts the symbol in that face.
TEST_F(ExactFontNameWiringTest, ASymbolHotKeyOfAnExactNameShowsAndInserts) {
    THotKeyManager& keys = HotKeyManager();
    TStringList savedKeys;
    savedKeys.Assign(&keys.SymbolKeys);
    const uint32_t key = HotKeyCode(6, 'J');
    keys.SymbolKeys.Clear();
    keys.SymbolKeys.Add(WideToUtf8(kInstalledFace) + "\t66\t" + std::to_string(static_cast<int32_t>(key)));
    TDoc* doc = OpenRtf("hotkey.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 Alpha\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 5, 0, 5);
    InvalidateCommandContext();
    CommandManager().ExecuteCommand(kCmdInsertSymbol);
    ASSERT_TRUE(SymbolsWindowExists());
    TInsertSymbolForm& window = SymbolsWindow();
    window.ShowSymbol(WideToUtf8(kInstalledFace), 'B');
    EXPECT_EQ(window.HotKeyEdt->GetCaption(), keys.HotKeyText(key));
    window.ShowSymbol(WideToUtf8(kInstalledFace), 'C');
    EXPECT_EQ(window.HotKeyEdt->GetCaption(), "(None)");
    window.CloseBtn->Click();
    doc->Select(0, 5, 0, 5);
    const int32_t before = doc->GetPar(0)->GetCharCount();
    EXPECT_TRUE(keys.ExecuteHotKey(key));
    ASSERT_EQ(doc->GetPar(0)->GetCharCount(), before + 1);
    const int32_t at = FirstInFirstParagraph(*doc, L'B');
    ASSERT_GE(at, 0) << "the symbol went in";
    TCharFormatRec format;
    doc->GetPar(0)->GetFormatOfChar(at, format);
    EXPECT_EQ(GetFontEntryNameW(format[cpFont]), kInstalledFace);
    keys.SymbolKeys.Assign(&savedKeys);
}
