// The Insert Table button's drop-down as the start-up wires it: one picture item per table file of the clip
// library's "Tables" folder (a file that cannot be read has none), "Edit Quick Tables..." last and bold; choosing a
// table inserts it at the caret as one step and leaves the remembered clip alone; an empty folder says "(Empty)";
// "Edit Quick Tables..." says where the tables live.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "commands/toolbars/QuickTablesMenu.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/clips/ClipLibPanel.h"
#include "document/Doc.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/tables/QuickTables.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFileServices.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DibRoutines.h"
#include "tools/clips/ClipLibrary.h"

namespace quicktableswiringtest {

// The seams, the message box hook and the timer take plain function pointers, which carry no state
// of their own, so what they read and record is kept in these globals.
std::string gClipRoot;
std::vector<std::string> gQuickBoxes;
std::vector<std::string> gQuickDropped;
// A position in the menu, not a command id; GetMenuDefaultItem gives -1 when no entry is the
// default.
UINT gQuickDroppedDefault = 0;

std::string QuickClipRoot() {
    return gClipRoot;
}

// Answers OK at once, so a message box becomes a recorded text and no test waits for a user.
int RecordQuickBox(const std::string& text, TMsgKind, uint16_t) {
    gQuickBoxes.push_back(text);
    return mrOK;
}

// A table of two rows and two cells, its first cell naming it.
std::string TableRtf(const std::string& name) {
    // RTF wants the row's properties before the cells of each row, so this string is used twice.
    // The \cellx values are right edges in twips: 2000 and 4000 make two cells of 2000 each.
    const std::string row = "\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2000"
                            "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx4000";
    // The name goes in unescaped, so it must hold no brace or backslash. It is the only text that
    // differs between the tables, which lets a test tell which one was inserted.
    return "{\\rtf1\\ansi" + row + "\\pard\\intbl " + name + "\\cell two\\cell\\row" + row +
           "\\pard\\intbl three\\cell four\\cell\\row\\pard\\par}";
}

// Notes the drop-down's captions once it shows, then closes it.
void CALLBACK NoteQuickTablesMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    // Until the menu is up the timer is left running, so the next tick tries again.
    if (!PopupMenuLoopActive() || !ToolbarButtonMenu()) return;
    // Stopped before anything is read, so the captions are noted once. A timer without a window is
    // known only by the id the system gave it, which arrives here as the parameter.
    KillTimer(nullptr, timer);
    TMenuItem* root = ToolbarButtonMenu()->Items();
    for (int i = 0; i < root->GetCount(); ++i) gQuickDropped.push_back(root->GetItem(i)->Caption());
    gQuickDroppedDefault = GetMenuDefaultItem(root->GetHandle(), TRUE, 0);
    EndMenu();
}

// The pixels of an item's words, drawn as the shown menu draws it: those that differ from its background.
int DrawnInk(TMenuItem& item) {
    // The first pixel stands for the background, so the item must leave that corner free of words.
    // Only the difference between two counts made this way is compared.
    constexpr int kWidth = 240, kHeight = 24;
    uint32_t* bits = nullptr;
    HBITMAP picture = NewPixelSection(kWidth, kHeight, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    {
        TCanvas canvas;
        canvas.AttachContext(dc);
        item.DrawItem(canvas, TRect{0, 0, kWidth, kHeight}, false, 0);
        canvas.AttachContext(nullptr);
    }
    // GDI may hold drawing calls back in a batch; they must be finished before the pixels are read
    // straight from memory.
    GdiFlush();
    int ink = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) ink += (bits[i] & 0xFFFFFF) != (bits[0] & 0xFFFFFF);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return ink;
}

std::vector<std::string> QuickCaptions(TPopupMenu& menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu.Items()->GetCount(); ++i) captions.push_back(menu.Items()->GetItem(i)->Caption());
    return captions;
}

// Pixels of the preview that are not the page colour.
int InkOf(TBitmap& preview) {
    const uint32_t page = ColorManager().CurrentPalette().Color(sePageBackground);
    int ink = 0;
    for (int y = 0; y < preview.GetHeight(); ++y) {
        const auto* p = static_cast<const uint8_t*>(preview.GetScanLine(y));
        // Three bytes a pixel: the preview has to be a 24-bit bitmap, or the steps would drift off
        // the pixels.
        for (int x = 0; x < preview.GetWidth(); ++x, p += 3) {
            // The bytes lie in memory as blue, green, red. For example 10 20 30 (hex) becomes
            // 0x00102030, with red in the lowest byte as in the palette's colour.
            const uint32_t color = uint32_t{p[2]} | uint32_t{p[1]} << 8 | uint32_t{p[0]} << 16;  // as 0x00BBGGRR
            ink += color != page;
        }
    }
    return ink;
}

// Points the clip library at a folder inside the test's own, and puts the earlier answers back
// afterwards. Tests fill the folder themselves, before they fill the menu.
class QuickTablesWiringTest : public apptest::TStartedProgram {
protected:
    QuickTablesWiringTest() : TStartedProgram(RecordQuickBox) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        // A fatal assertion in the base only returns from the base's SetUp, so it has to be asked
        // for here before the folder is used.
        if (HasFatalFailure()) return;
        gClipRoot = folder_ + "Clip Library";
        tables_ = gClipRoot + "\\Tables\\";
        ForceFolder(tables_);
        // The current answers are copied and one member is replaced, so the other file services
        // keep working.
        TDocFileServices files = Answers<TDocFileServices>();
        savedFiles_ = files;
        files.clipLibraryFolder = QuickClipRoot;
        Install<TDocFileServices>(files);
        // A root the library already holds could belong to another folder; it is dropped after the
        // new answer is installed.
        if (ClipLibraryExists()) ClipLibrary().root.reset();
        gQuickBoxes.clear();
    }
    void TearDown() override {
        // The answer is restored before the root is dropped, so a root read later comes from the
        // restored folder and not from this test's.
        Install<TDocFileServices>(savedFiles_);
        if (ClipLibraryExists()) ClipLibrary().root.reset();
        QuickTablePreviews().Clear();
        TStartedProgram::TearDown();
    }
    // Beta is written before Alpha, so the expected order shows sorting by name. The broken file
    // is still listed, without a picture, while the text file is left out.
    void PutTables() {
        SaveStringToFile(tables_ + "Beta grid.rtf", TableRtf("Beta"));
        SaveStringToFile(tables_ + "Alpha grid.rtf", TableRtf("Alpha"));
        SaveStringToFile(tables_ + "Broken.docx", "not a zip at all");
        SaveStringToFile(tables_ + "readme.txt", "not a table");
    }
    TDoc* OpenLetter() {
        TDoc* doc = OpenRtf("letter.rtf", "{\\rtf1\\ansi Dear\\par}");
        InvalidateCommandContext();
        return doc;
    }
    // The bar after each paragraph keeps the words of neighbouring paragraphs from running
    // together into a false match.
    std::wstring AllText(TDoc& doc) {
        std::wstring all, par;
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            doc.GetParTextW(i, par);
            all += par + L"|";
        }
        return all;
    }

    std::string tables_;
    TDocFileServices savedFiles_;
};

TEST_F(QuickTablesWiringTest, ThePicturedTablesComeByNameAndTheChosenOneIsInserted) {
    PutTables();
    TDoc* doc = OpenLetter();
    ASSERT_NE(doc, nullptr);
    // Emptied first, so that finding it empty at the end shows that the insertion did not write
    // it.
    Options().misc.recentClip.clear();
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdInsertTable);
    ASSERT_EQ(QuickCaptions(menu),
              (std::vector<std::string>{"Alpha grid", "Beta grid", "Broken", "Edit Quick Tables..."}));
    TMenuItem& root = *menu.Items();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(root.GetItem(i)->Tag(), i);
        EXPECT_TRUE(root.GetItem(i)->OnDrawItem != nullptr) << "painted as its picture";
    }
    EXPECT_EQ(root.GetItem(3)->Tag(), kCmdEditQuickTables);
    EXPECT_TRUE(root.GetItem(3)->Default());
    // The previews show the tables' lines; the file that cannot be read has none.
    TBitmap* alpha = QuickTablePreviews().Preview(0);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetWidth(), 250);
    EXPECT_EQ(alpha->GetHeight(), 100);
    EXPECT_GT(InkOf(*alpha), 200);
    EXPECT_NE(QuickTablePreviews().Preview(1), nullptr);
    EXPECT_EQ(QuickTablePreviews().Preview(2), nullptr);

    // Opened again with the same files, the drop-down keeps its pictures.
    FillButtonMenu(menu, kCmdInsertTable);
    // The same pointer means the picture was kept and not drawn anew.
    EXPECT_EQ(QuickTablePreviews().Preview(0), alpha);

    const int32_t steps = doc->UndoHistory().Count();
    ASSERT_TRUE(menu.Items()->GetItem(1)->OnClick != nullptr);
    // Item 1 is "Beta grid"; a choice that ignored the position and took the first table would
    // insert Alpha.
    menu.Items()->GetItem(1)->Click();
    const std::vector<TTableRowImage> rows = CopyFirstTableRows(*doc, nullptr);
    ASSERT_EQ(rows.size(), 2u) << "the table went in";
    EXPECT_NE(AllText(*doc).find(L"Beta"), std::wstring::npos);
    EXPECT_EQ(AllText(*doc).find(L"Alpha"), std::wstring::npos);
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    EXPECT_TRUE(Options().misc.recentClip.empty()) << "a quick table is not remembered as the clip";
}

TEST_F(QuickTablesWiringTest, TheBarsArrowDropsTheMenuAndATableChosenThereGoesIn) {
    PutTables();
    TDoc* doc = OpenLetter();
    ASSERT_NE(doc, nullptr);
    form_->UpdateUI();
    TControl* button = MainCommandBand() ? MainCommandBand()->ShowCommand(kCmdInsertTable) : nullptr;
    ASSERT_NE(button, nullptr) << "no shown bar holds the Insert Table button";
    ASSERT_NE(Answers<TCommandBarServices>().dropDown, nullptr);
    button->Parent()->GetHandle();  // the test's main window is never shown
    gQuickDropped.clear();
    // The value for "no default entry", so the 3 expected below can only come from the callback.
    gQuickDroppedDefault = static_cast<UINT>(-1);
    // Started before the drop-down, because a menu runs its own message loop; the timer's messages
    // are served there too and the callback can close it.
    SetTimer(nullptr, 0, 30, NoteQuickTablesMenu);
    Answers<TCommandBarServices>().dropDown(kCmdInsertTable, button);
    // Waits about a second at most, so a menu that never opens fails the test instead of hanging
    // it.
    for (int i = 0; i < 100 && gQuickDropped.empty(); ++i) {
        Application()->ProcessMessages();
        Sleep(10);
    }
    ASSERT_EQ(gQuickDropped, (std::vector<std::string>{"Alpha grid", "Beta grid", "Broken", "Edit Quick Tables..."}));
    EXPECT_EQ(gQuickDroppedDefault, 3u) << "the shown menu's default entry is \"Edit Quick Tables...\"";
    // Drawn bold: more ink than the same words drawn plain.
    TMenuItem& edit = *ToolbarButtonMenu()->Items()->GetItem(3);
    // The same caption without the default mark, so the extra ink comes from the bold face and not
    // from other words.
    TMenuItem plain(nullptr);
    plain.SetCaption(edit.Caption());
    EXPECT_GT(DrawnInk(edit), DrawnInk(plain) + 20) << "\"Edit Quick Tables...\" is drawn bold";
    // The dropped menu's content stays until it opens again: its first table is chosen.
    ToolbarButtonMenu()->Items()->GetItem(0)->Click();
    EXPECT_EQ(CopyFirstTableRows(*doc, nullptr).size(), 2u);
    EXPECT_NE(AllText(*doc).find(L"Alpha"), std::wstring::npos);
}

TEST_F(QuickTablesWiringTest, AnEmptyFolderSaysEmptyAndANewFileIsPicturedAtTheNextOpening) {
    SaveStringToFile(tables_ + "readme.txt", "not a table");
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdInsertTable);
    ASSERT_EQ(QuickCaptions(menu), (std::vector<std::string>{"(Empty)"}));
    EXPECT_FALSE(menu.Items()->GetItem(0)->Enabled());
    SaveStringToFile(tables_ + "Gamma.rtf", TableRtf("Gamma"));
    // The same menu is filled again: "(Empty)" must be gone, and the edit entry, absent while
    // there was no table, appears.
    FillButtonMenu(menu, kCmdInsertTable);
    EXPECT_EQ(QuickCaptions(menu), (std::vector<std::string>{"Gamma", "Edit Quick Tables..."}));
    EXPECT_NE(QuickTablePreviews().Preview(0), nullptr);
}

TEST_F(QuickTablesWiringTest, EditQuickTablesSaysWhereTheTablesLive) {
    PutTables();
    form_->SetBounds(0, 0, 1000, 700);
    form_->Show();
    ASSERT_NE(OpenLetter(), nullptr);
    Application()->ProcessMessages();
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdInsertTable);
    TMenuItem* edit = menu.Items()->GetItem(menu.Items()->GetCount() - 1);
    ASSERT_EQ(edit->Tag(), kCmdEditQuickTables);
    edit->Click();
    Application()->ProcessMessages();
    bool told = false;
    // Matches the beginning only, so the text after it may vary, and other boxes recorded in
    // between do no harm.
    for (const std::string& box : gQuickBoxes)
        told = told || box.rfind("Quick Tables are stored under the \"Tables\" folder of the Clip Library.", 0) == 0;
    EXPECT_TRUE(told);
}

}  // namespace quicktableswiringtest
