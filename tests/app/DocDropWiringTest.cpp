// OLE drag and drop of the document windows through the program's own wiring: text another program drags in
// lands where the pointer rests as one paste step while the status bar says where it goes, Ctrl copies, the "Drag & Drop" option off refuses every
// drag, a selection moved from one window to another is one undo step in both, and the dragged selection's data
// object offers RTF and text only. Files dragged from a file manager are read, never moved: their contents, or
// with Ctrl links to them, go in as one step; dropped on the main window they open in windows of their own.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/StatusBar.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocFormOleDrag.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/SplitControls.h"
#include "framework/application/App.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"
#include "layout/view/SplitView.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "tests/foundation/DropFilesBlock.h"
#include "tests/foundation/ForeignData.h"
#include "tools/clipboard/ClipboardManager.h"

namespace docdropwiringtest {

namespace {

int AnswerOk(const std::string&, TMsgKind, uint16_t) {
    return mrOK;
}

TForeignDataRef ForeignData(CLIPFORMAT format, std::string bytes, bool fails = false) {
    return TForeignDataRef(new TForeignData(format, std::move(bytes), fails));
}

// What another program offers when its text is dragged: Unicode text, ended.
TForeignDataRef ForeignText(const std::wstring& text) {
    return ForeignData(CF_UNICODETEXT,
                       std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)));
}

std::vector<std::wstring> WidePaths(const std::vector<std::string>& paths) {
    std::vector<std::wstring> wide;
    for (const std::string& path : paths) wide.push_back(WideFileName(path));
    return wide;
}

// What a file manager offers when its files are dragged: CF_HDROP only.
TForeignDataRef ForeignFiles(const std::vector<std::string>& paths) {
    return ForeignData(CF_HDROP, DropFilesBytes(WidePaths(paths)));
}

std::wstring ParText(TDoc& doc, int32_t par) {
    std::wstring text;
    doc.GetParTextW(par, text);
    return text;
}

class DocDropWiring : public apptest::TStartedProgram {
protected:
    // The clipboard's manager as the start-up makes it: a drag's data goes through it.
    DocDropWiring() : TStartedProgram(AnswerOk, {.clipboardManager = true, .writingTools = false}) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        form_->Show();
    }

    // The screen point of the caret's place before character ch of the first paragraph, with the position the
    // window finds there; the caret then goes back to the start, so that only the drag can bring it there.
    static bool PointInsideText(TDocForm& form, POINT& screen, int32_t& charIndex, int32_t ch = 11) {
        TDoc& doc = *form.Doc;
        doc.MoveCaretTo(0, ch, 0, 0);
        doc.UpdateCaretPoint();
        const TDocView& view = doc.View();
        int32_t x = view.CaretX + view.CaretSize.XOffset;
        int32_t y = view.CaretY + view.CaretSize.Height / 2;
        form.DocToClient(x, y);
        TDocHitTestRec r;
        form.HitTest(x, y, r, 0);
        doc.MoveCaretTo(0, 0, 0, 0);
        if (r.Pos.ParIndex != 0) return false;
        screen = POINT{x, y};
        ClientToScreen(static_cast<HWND>(form.Handle()), &screen);
        charIndex = r.Pos.CharIndex;
        return true;
    }

    // A document's window with its drop target, and the screen point before character 11 of its first paragraph.
    struct TDropSpot {
        TDoc* doc = nullptr;
        TDocForm* form = nullptr;
        POINT at{};
        int32_t index = 0;
    };
    static void FindDropSpot(TDoc* doc, TDropSpot& spot) {
        ASSERT_NE(doc, nullptr);
        spot.doc = doc;
        spot.form = FormOf(*doc);
        ASSERT_TRUE(spot.form && spot.form->DropTarget) << "the window registers its drop target with its handle";
        ASSERT_TRUE(PointInsideText(*spot.form, spot.at, spot.index));
    }
    void OpenDropSpot(const std::string& name, const std::string& rtf, TDropSpot& spot) {
        FindDropSpot(OpenRtf(name, rtf), spot);
    }

    // Enter, rest over the point, drop: the effects told to the source after entering and after the drop, and
    // the status bar's message while the drag rests there.
    static void DragAndDrop(IDropTarget& target, IDataObject& data, POINT at, DWORD keys, DWORD& entered,
                            DWORD& dropped, std::string* status = nullptr) {
        const POINTL p{at.x, at.y};
        entered = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(target.DragEnter(&data, keys | MK_LBUTTON, p, &entered), S_OK);
        DWORD over = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(target.DragOver(keys | MK_LBUTTON, p, &over), S_OK);
        if (status) *status = MainStatusBar() ? MainStatusBar()->MessageText : "(no status bar)";
        dropped = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        ASSERT_EQ(target.Drop(&data, keys, p, &dropped), S_OK);
    }
};

// Text another program drags in: without Ctrl it is moved and with Ctrl copied, either way it lands where the
// pointer rests as one paste step while the status bar says where it goes; with the "Drag & Drop" option off every
// drag is refused.
TEST_F(DocDropWiring, TextFromAnotherProgramLandsUnderThePointerAsOneStepUnlessDragAndDropIsOff) {
    struct TCase {
        const char* name;
        DWORD keys;
        bool dragDrop;       // the editing option "Drag & Drop"
        DWORD effect;        // told to the source on entering and after the drop
        const char* status;  // while the drag rests over the point; nil: none asked for
    };
    const TCase cases[] = {
        {"a move", 0, true, DROPEFFECT_MOVE, "Move to where?   Hold the Ctrl key down to copy."},
        {"Ctrl copies", MK_CONTROL, true, DROPEFFECT_COPY, "Copy to where?"},
        {"Drag & Drop off", 0, false, DROPEFFECT_NONE, nullptr},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dragDrop)
            Options().optionFlags |= static_cast<uint32_t>(kEditDragDrop);
        else
            Options().optionFlags &= ~static_cast<uint32_t>(kEditDragDrop);
        InvalidateCommandContext();
        TDropSpot spot;
        ASSERT_NO_FATAL_FAILURE(
            OpenDropSpot("target" + std::to_string(++n) + ".rtf", "{\\rtf1\\ansi Alpha beta gamma delta\\par}", spot));
        TDoc* doc = spot.doc;
        const std::wstring before = ParText(*doc, 0);
        const int32_t steps = doc->UndoHistory().Count();
        TForeignDataRef data = ForeignText(L"Zebra");
        DWORD entered = 0, dropped = 0;
        std::string status;
        DragAndDrop(*spot.form->DropTarget, *data, spot.at, c.keys, entered, dropped, &status);
        EXPECT_EQ(entered, c.effect);
        EXPECT_EQ(dropped, c.effect);
        EXPECT_EQ(ClipboardManager()->GetDragObject(), nullptr) << "the drop's data is forgotten after it";
        if (!c.status) {
            EXPECT_EQ(ParText(*doc, 0), before);
            EXPECT_EQ(doc->UndoHistory().Count(), steps);
            continue;
        }
        EXPECT_EQ(status, c.status);
        ASSERT_NE(MainStatusBar(), nullptr);
        EXPECT_EQ(MainStatusBar()->MessageText, "") << "the drop takes the drag's message away";
        // The dropped word goes in at the pointer's place (the smart paste may add a space after it).
        const std::wstring after = ParText(*doc, 0);
        const size_t at0 = static_cast<size_t>(spot.index);
        EXPECT_EQ(after.substr(0, at0 + 5), before.substr(0, at0) + L"Zebra") << std::string(after.begin(), after.end());
        EXPECT_NE(after.find(before.substr(at0), at0 + 5), std::wstring::npos);
        EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
        EXPECT_EQ(spot.form->Flags & (dffOleDragOver | dffPressOnSelection), 0u);
        doc->Undo(false);
        EXPECT_EQ(ParText(*doc, 0), before);
    }
}

// The selection "beta " moved from one window into another: the target pastes it, the source loses it, and one
// Undo in the target takes both back.
TEST_F(DocDropWiring, AMoveBetweenWindowsIsOneUndoStepInBoth) {
    TDoc* source = OpenRtf("source.rtf", "{\\rtf1\\ansi Alpha beta gamma\\par}");
    ASSERT_NE(source, nullptr);
    TDropSpot spot;
    ASSERT_NO_FATAL_FAILURE(OpenDropSpot("target.rtf", "{\\rtf1\\ansi One two three four five\\par}", spot));
    TDoc* target = spot.doc;
    ASSERT_NE(source, target);
    source->Select(0, 6, 0, 11);
    const std::wstring sourceBefore = ParText(*source, 0), targetBefore = ParText(*target, 0);
    {
        TOutgoingDragScope drag(*source);
        EXPECT_EQ(OleDragSourceDoc(), source);
        IDataObject* data = NewSelectionDataObject(*source);
        DWORD entered = 0, dropped = 0;
        DragAndDrop(*spot.form->DropTarget, *data, spot.at, 0, entered, dropped);
        data->Release();
        ASSERT_EQ(dropped, static_cast<DWORD>(DROPEFFECT_MOVE));
        ASSERT_NE(drag.DropOperation(), nullptr) << "the paste's step is the drop's";
        ASSERT_NE(Answers<TDocDropServices>().deleteMovedSource, nullptr);
        Answers<TDocDropServices>().deleteMovedSource(*source, drag.DropOperation());
    }
    EXPECT_EQ(OleDragSourceDoc(), nullptr);
    EXPECT_NE(ParText(*target, 0).find(L"beta"), std::wstring::npos);
    EXPECT_EQ(ParText(*source, 0).find(L"beta"), std::wstring::npos);
    ASSERT_NE(target->UndoHistory().Newest(), nullptr);
    EXPECT_EQ(target->UndoHistory().Newest()->NameIndex, onDragAndDrop);
    target->Undo(false);
    EXPECT_EQ(ParText(*target, 0), targetBefore);
    EXPECT_EQ(ParText(*source, 0), sourceBefore);
}

// Side by side with synchronised scrolling, the source's deletion after a move between the windows scrolls the source
// to its caret; the target, which the drop made the leading document, stays where the drop left it.
TEST_F(DocDropWiring, AMoveSideBySideLeavesTheTargetWhereTheDropWas) {
    std::string body;
    for (int i = 0; i < 200; ++i) body += "Line of text to scroll through.\\par ";
    TDoc* source = OpenRtf("source.rtf", "{\\rtf1\\ansi " + body + "}");
    TDoc* target = OpenRtf("target.rtf", "{\\rtf1\\ansi One two three four five\\par " + body + "}");
    ASSERT_TRUE(source && target && source != target);
    const uint32_t savedFlags = Options().internal.flags;
    Options().internal.flags |= 0x1000;  // synchronised scrolling
    ActivateDocument(source);
    ASSERT_TRUE(RunShellCommand(kCmdViewSideBySide)) << int(CommandManager().DisabledReason[0]);
    ASSERT_EQ(DocDispatcher()->SyncScrollPartner(*source), target);
    TDropSpot spot;
    ASSERT_NO_FATAL_FAILURE(FindDropSpot(target, spot));
    // The moved words lie far down the source, so deleting them scrolls the source there.
    source->Select(180, 0, 180, 4);
    source->ScrollTo(0, 0);
    const int32_t targetTop = target->View().ScrollY;
    {
        TOutgoingDragScope drag(*source);
        IDataObject* data = NewSelectionDataObject(*source);
        DWORD entered = 0, dropped = 0;
        DragAndDrop(*spot.form->DropTarget, *data, spot.at, 0, entered, dropped);
        data->Release();
        ASSERT_EQ(dropped, static_cast<DWORD>(DROPEFFECT_MOVE));
        ASSERT_NE(drag.DropOperation(), nullptr);
        Answers<TDocDropServices>().deleteMovedSource(*source, drag.DropOperation());
    }
    EXPECT_NE(ParText(*target, 0).find(L"Line"), std::wstring::npos) << "the drop landed";
    EXPECT_GT(source->View().ScrollY, 0) << "the deletion scrolled the source";
    EXPECT_EQ(target->View().ScrollY, targetTop) << "the target stays at the drop";
    RunShellCommand(kCmdViewSideBySide);
    Options().internal.flags = savedFlags;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring WholeText(TDoc& doc) {
    std::wstring text;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) text += ParText(doc, i) + L"|";
    return text;
}

std::vector<std::wstring> LinkAddresses(TDoc& doc) {
    std::vector<std::wstring> addresses;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        if (field->Kind == fkField && field->Type == ftHyperlink)
            addresses.push_back(ParseHyperlinkInstr(field->Instruction).Address);
    }
    return addresses;
}

// Two files dragged in from a file manager: without Ctrl their contents go in at the pointer, with Ctrl links to
// them, one after a paragraph break; either way the source is told a copy, the files stay as they were, and one
// Undo takes everything back.
TEST_F(DocDropWiring, FilesDraggedInGoInAsOneStepAndStayWhereTheyWere) {
    const std::string kiwi = folder_ + "kiwi.txt", mango = folder_ + "mango.rtf";
    SaveStringToFile(kiwi, "Kiwi");
    SaveStringToFile(mango, "{\\rtf1\\ansi Mango\\par}");
    struct TCase {
        DWORD keys;
        const wchar_t* contents;  // what the text holds after the drop; nil: links
    };
    const TCase cases[] = {{0, L"Kiwi"}, {MK_CONTROL, nullptr}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.keys ? "with Ctrl" : "without Ctrl");
        TDropSpot spot;
        ASSERT_NO_FATAL_FAILURE(OpenDropSpot(c.keys ? "links.rtf" : "contents.rtf",
                                             "{\\rtf1\\ansi Alpha beta gamma delta\\par}", spot));
        TDoc* doc = spot.doc;
        const int32_t index = spot.index;
        const std::wstring before = WholeText(*doc);
        TForeignDataRef data = ForeignFiles({kiwi, mango});
        DWORD entered = 0, dropped = 0;
        std::string status;
        DragAndDrop(*spot.form->DropTarget, *data, spot.at, c.keys, entered, dropped, &status);
        EXPECT_EQ(entered, static_cast<DWORD>(DROPEFFECT_COPY)) << "a move would let the file manager delete them";
        EXPECT_EQ(dropped, static_cast<DWORD>(DROPEFFECT_COPY));
        EXPECT_EQ(status, "Copy to where?");
        const std::wstring after = WholeText(*doc);
        if (c.contents) {
            EXPECT_NE(after.find(L"Kiwi"), std::wstring::npos) << std::string(after.begin(), after.end());
            EXPECT_NE(after.find(L"Mango"), std::wstring::npos);
            EXPECT_EQ(after.substr(0, static_cast<size_t>(index)), before.substr(0, static_cast<size_t>(index)))
                << "the contents go in where the pointer rests: " << std::string(after.begin(), after.end());
            EXPECT_EQ(after.find(L"Kiwi"), static_cast<size_t>(index)) << std::string(after.begin(), after.end());
            EXPECT_TRUE(LinkAddresses(*doc).empty());
        } else {
            const std::vector<std::wstring> links = LinkAddresses(*doc);
            ASSERT_EQ(links.size(), 2u) << std::string(after.begin(), after.end());
            EXPECT_EQ(links[0], WideFileName(kiwi));
            EXPECT_EQ(links[1], WideFileName(mango));
            EXPECT_EQ(after.find(L"Mango"), std::wstring::npos) << "links, not contents";
            EXPECT_EQ(doc->GetParCount(), 2) << "the second link starts a paragraph of its own";
        }
        EXPECT_EQ(FileBytes(kiwi), "Kiwi");
        EXPECT_EQ(FileBytes(mango), "{\\rtf1\\ansi Mango\\par}");
        EXPECT_EQ(ClipboardManager()->GetDragObject(), nullptr);
        doc->Undo(false);
        EXPECT_EQ(WholeText(*doc), before) << "one Undo takes the whole drop back";
        EXPECT_TRUE(LinkAddresses(*doc).empty());
    }
}

// The caret of the window a file is dropped on shows again once the loop is idle, drop after drop: the drop's
// paints and caret moves ask for it while it may already show.
TEST_F(DocDropWiring, TheCaretShowsAfterEachFileDroppedOnAFocusedWindow) {
    const std::string dropped = folder_ + "dropped.rtf";
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 40; ++i) rtf += "Dropped words {\\b in bold} and plain ones after them.\\par\n";
    SaveStringToFile(dropped, rtf + "}");
    TDropSpot spot;
    std::string opened = "{\\rtf1\\ansi ";
    for (int i = 0; i < 60; ++i) opened += "Alpha beta gamma delta epsilon zeta eta theta.\\par\n";
    ASSERT_NO_FATAL_FAILURE(OpenDropSpot("caret.rtf", opened + "}", spot));
    TDoc& doc = *spot.doc;
    TDocForm& form = *spot.form;
    SetFocus(static_cast<HWND>(form.Handle()));
    const auto idle = [&doc] {
        for (int i = 0; i < 20; ++i) {
            Application()->ProcessMessages();
            RepaintIfDue(doc, GetTickCount());
        }
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        doc.MoveCaretTo(0, spot.index, -1, 0);
        doc.ScrollCaretIntoView(0);
        idle();
        TForeignDataRef data = ForeignFiles({dropped});
        DWORD entered = 0, effect = 0;
        DragAndDrop(*form.DropTarget, *data, spot.at, 0, entered, effect);
        idle();
        ASSERT_GT(doc.GetParCount(), 60);
        EXPECT_TRUE(form.Flags & dffCaretShown) << "the caret is back after the drop";
        EXPECT_FALSE(form.Flags & dffCaretPending);
        CommandManager().ExecuteCommand(kCmdUndo);
        idle();
        EXPECT_EQ(doc.GetParCount(), 60) << "one undo takes the drop back";
        EXPECT_TRUE(form.Flags & dffCaretShown) << "and after its undo";
    }
}

// Files dropped on the main window's frame (the shell's WM_DROPFILES) open, each in a window of its own.
TEST_F(DocDropWiring, FilesDroppedOnTheMainWindowOpenInWindowsOfTheirOwn) {
    const std::string first = folder_ + "first.rtf", second = folder_ + "second.txt";
    SaveStringToFile(first, "{\\rtf1\\ansi First\\par}");
    SaveStringToFile(second, "Second");
    const int open = OpenDocumentCount();
    SendMessageA(static_cast<HWND>(form_->GetHandle()), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(GlobalBlockOf(DropFilesBytes(WidePaths({first, second})))), 0);
    ASSERT_EQ(OpenDocumentCount(), open + 2);
    std::vector<std::wstring> texts;
    for (int i = 0; i < 2; ++i) {
        TDoc* doc = DocDispatcher()->Doc(open + i);
        ASSERT_NE(doc, nullptr);
        EXPECT_NE(FormOf(*doc), nullptr) << "in a window of its own";
        texts.push_back(ParText(*doc, 0));
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"First", L"Second"}));
}

// Another program's data that fails, is empty or is broken: the drop ends, the window is left as it was (or
// holds what the broken RTF still says), and the dragged data is forgotten.
TEST_F(DocDropWiring, FailingEmptyOrBrokenDataFromAnotherProgramEndsTheDropQuietly) {
    TDropSpot spot;
    ASSERT_NO_FATAL_FAILURE(OpenDropSpot("bad.rtf", "{\\rtf1\\ansi Alpha beta gamma delta\\par}", spot));
    TDoc* doc = spot.doc;
    TDocForm* form = spot.form;
    const CLIPFORMAT rtf = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Rich Text Format"));
    struct TCase {
        const char* name;
        CLIPFORMAT format;
        std::string bytes;
        bool fails;
        const wchar_t* lands;  // what the text then holds besides the old text; nil: nothing new
    };
    const TCase cases[] = {
        {"text that fails", CF_UNICODETEXT, "", true, nullptr},
        {"RTF that fails", rtf, "", true, nullptr},
        {"empty RTF", rtf, "", false, nullptr},
        {"empty text", CF_UNICODETEXT, "", false, nullptr},
        {"empty file list", CF_HDROP, "", false, nullptr},
        {"file list of a short head", CF_HDROP, std::string("\x14\0\0", 3), false, nullptr},
        {"RTF cut short", rtf, "{\\rtf1\\ansi {\\b Zebra", false, L"Zebra"},
        {"RTF with a runaway group", rtf, "{\\rtf1\\ansi " + std::string(3000, '{') + "Zebra", false, nullptr},
    };
    const std::wstring before = WholeText(*doc);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TForeignDataRef data = ForeignData(c.format, c.bytes, c.fails);
        DWORD entered = 0, dropped = 0;
        DragAndDrop(*form->DropTarget, *data, spot.at, 0, entered, dropped);
        EXPECT_EQ(ClipboardManager()->GetDragObject(), nullptr);
        EXPECT_EQ(form->Flags & (dffOleDragOver | dffPressOnSelection), 0u);
        const std::wstring after = WholeText(*doc);
        if (c.lands) {
            EXPECT_NE(after.find(c.lands), std::wstring::npos) << std::string(after.begin(), after.end());
            doc->Undo(false);
        } else if (after != before) {
            // Whatever a broken source still gave goes in as one step, and leaves with it.
            doc->Undo(false);
        } else {
            // A source that allowed a move must not delete what never arrived.
            EXPECT_EQ(dropped, static_cast<DWORD>(DROPEFFECT_NONE));
        }
        EXPECT_EQ(WholeText(*doc), before);
    }
}

TEST_F(DocDropWiring, TheDraggedSelectionOffersRtfAndTextOnly) {
    TDoc* doc = OpenRtf("offer.rtf", "{\\rtf1\\ansi Alpha beta gamma\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 6, 0, 10);
    TOutgoingDragScope drag(*doc);
    IDataObject* data = NewSelectionDataObject(*doc);
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    EXPECT_EQ(formats, nullptr);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC listed[4] = {};
    ULONG count = 0;
    EXPECT_EQ(formats->Next(4, listed, &count), S_FALSE);
    formats->Release();
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(listed[0].cfFormat, static_cast<CLIPFORMAT>(cfRichText));
    EXPECT_EQ(listed[1].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(listed[2].cfFormat, CF_TEXT);
    FORMATETC dib{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&dib), DV_E_FORMATETC);
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&text, &medium), S_OK);
    const std::wstring got(static_cast<const wchar_t*>(GlobalLock(medium.hGlobal)));
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(got, L"beta");
    data->Release();
}

// A drag from another program entering the inactive pane of a split window makes that pane the live one; a drop
// that lands on the pane's own target before the drag moves on takes nothing, and says so, so that a source that
// allowed only a move keeps its data. The window's own target then takes the drag in the pane now live.
TEST_F(DocDropWiring, ADropOnTheInactivePaneTakesNothingAndTellsTheSourceSo) {
    std::string body;
    for (int i = 0; i < 60; ++i) body += "Paragraph of the split window.\\par ";
    TDoc* doc = OpenRtf("split.rtf", "{\\rtf1\\ansi Alpha beta gamma delta\\par " + body + "}");
    ASSERT_NE(doc, nullptr);
    TDocForm* form = FormOf(*doc);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunShellCommand(kCmdSplit));
    Pump();
    ASSERT_TRUE(doc->View().SplitOn);
    ASSERT_TRUE(form->InactivePane && form->InactivePane->DropTarget()) << "the pane registers a target of its own";
    IDropTarget& pane = *form->InactivePane->DropTarget();
    const uint8_t live = doc->View().ActivePane & 1;
    const TRect other = form->InactivePaneRect;
    POINT at{other.left + other.Width() / 2, other.top + other.Height() / 2};
    ClientToScreen(static_cast<HWND>(form->Handle()), &at);
    const POINTL p{at.x, at.y};
    const std::wstring before = WholeText(*doc);
    const int32_t steps = doc->UndoHistory().Count();
    for (const DWORD allowed : {DWORD{DROPEFFECT_MOVE}, DWORD{DROPEFFECT_COPY | DROPEFFECT_MOVE}}) {
        SCOPED_TRACE(allowed);
        TForeignDataRef data = ForeignText(L"Zebra");
        DWORD effect = allowed;
        ASSERT_EQ(pane.DragEnter(data.get(), MK_LBUTTON, p, &effect), S_OK);
        Pump();
        EXPECT_NE(live, doc->View().ActivePane & 1) << "entering the pane made it live";
        effect = allowed;
        ASSERT_EQ(pane.DragOver(MK_LBUTTON, p, &effect), S_OK);
        effect = allowed;
        ASSERT_EQ(pane.Drop(data.get(), 0, p, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << "nothing was taken: a moving source keeps its data";
        EXPECT_EQ(WholeText(*doc), before);
        EXPECT_EQ(doc->UndoHistory().Count(), steps);
        // Back to the first pane for the next round.
        SwitchSplitPane(*doc, false);
        Pump();
    }
    // Over the window's own target the same data lands in the live pane as one step.
    POINT text{};
    int32_t index = 0;
    ASSERT_TRUE(PointInsideText(*form, text, index));
    TForeignDataRef data = ForeignText(L"Zebra");
    DWORD entered = 0, dropped = 0;
    DragAndDrop(*form->DropTarget, *data, text, 0, entered, dropped);
    EXPECT_EQ(dropped, static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_NE(WholeText(*doc).find(L"Zebra"), std::wstring::npos);
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
}

// A clip dragged from the clip library is dropped by inserting the clip the library remembered (Insert clip).
// When there is none, or its file is gone, nothing goes in and the source is told that nothing was taken, even
// one that allowed a move; a remembered clip goes in as one step.
TEST_F(DocDropWiring, AClipDropWithoutItsClipTakesNothingAndSaysSo) {
    ASSERT_NE(cfClipLibrary, 0u) << "the clipboard service registers the clip library's format";
    TDoc* doc = OpenRtf("clips.rtf", "{\\rtf1\\ansi Alpha beta gamma delta\\par}");
    ASSERT_NE(doc, nullptr);
    TDocForm* form = FormOf(*doc);
    ASSERT_TRUE(form && form->DropTarget);
    POINT at{};
    int32_t index = 0;
    ASSERT_TRUE(PointInsideText(*form, at, index));
    const std::string kiwi = folder_ + "Kiwi.txt";
    SaveStringToFile(kiwi, "Kiwi");
    struct TCase {
        const char* name;
        std::string remembered;
        bool lands;
    };
    const TCase cases[] = {
        {"no clip remembered", "", false},
        {"the remembered clip's file is gone", folder_ + "Gone.txt", false},
        {"the remembered clip", kiwi, true},
    };
    const std::string saved = Options().misc.recentClip;
    const std::wstring before = WholeText(*doc);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options().misc.recentClip = c.remembered;
        InvalidateCommandContext();
        const int32_t steps = doc->UndoHistory().Count();
        TForeignDataRef data = ForeignData(static_cast<CLIPFORMAT>(cfClipLibrary), "clip");
        DWORD entered = 0, dropped = 0;
        std::string status;
        DragAndDrop(*form->DropTarget, *data, at, 0, entered, dropped, &status);
        EXPECT_EQ(status, "Insert to where?");
        EXPECT_EQ(ClipboardManager()->GetDragObject(), nullptr);
        if (c.lands) {
            EXPECT_NE(WholeText(*doc).find(L"Kiwi"), std::wstring::npos);
            EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
            EXPECT_NE(dropped, static_cast<DWORD>(DROPEFFECT_NONE));
            doc->Undo(false);
        } else {
            EXPECT_EQ(dropped, static_cast<DWORD>(DROPEFFECT_NONE)) << "nothing was taken";
            EXPECT_EQ(doc->UndoHistory().Count(), steps);
        }
        EXPECT_EQ(WholeText(*doc), before);
    }
    Options().misc.recentClip = saved;
    InvalidateCommandContext();
}

TEST(DocDrop, TheEffectFollowsCtrlAndWhatTheSourceAllows) {
    struct TCase {
        DWORD keys, allowed, effect;
    };
    const TCase cases[] = {
        {0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {0, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {MK_SHIFT, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DropEffectFor(c.keys, c.allowed), c.effect) << "keys " << c.keys << " allowed " << c.allowed;
}

}  // namespace

}  // namespace docdropwiringtest
