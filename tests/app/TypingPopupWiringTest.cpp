// The typing pop-ups and fast navigation as the program's start-up wires them: a command closes the pop-ups,
// the dialog marks and clears the dispatcher's own slots, and Ctrl+digit jumps to the mark it made.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "StartedProgram.h"

#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/DocSetServices.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/FastNavigation.h"
#include "docwindow/TypingPopups.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/pagination/Pagination.h"

namespace {

// These tests start the program through TStartedProgram and check what its start-up has installed,
// reading service records back with Answers and calling through them. Each test writes a small RTF
// file, opens it as the active document and then drives that document's window or the mark dialog.
// Posted input takes effect only when the message queue is pumped, so ProcessMessages stands
// between an action and its check. A question box put through AnswerCancel gets Cancel, so an
// unexpected prompt shows up as a refused action rather than a hanging test.
int AnswerCancel(const std::string&, TMsgKind, uint16_t) {
    return mrCancel;
}

// Fixed answers in place of the real completion lookup, so the pop-up does not depend on any word
// list. The typed "w" begins both words, and wordStart 0 puts the word at the paragraph's first
// character.
bool TwoCompletions(TDoc&, std::vector<std::string>& out, int32_t& wordStart) {
    out = {"wiring", "wirings"};
    wordStart = 0;
    return true;
}

class TypingPopupWiring : public apptest::TStartedProgram {
protected:
    TypingPopupWiring() : TStartedProgram(AnswerCancel) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        form_->Show();
    }
    // The temporary stream is destroyed at the end of its statement, so the file is flushed and
    // closed before the program opens it. A failed open is only recorded here; callers must test
    // the returned document for null.
    TDoc* OpenRtf(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        Application()->ProcessMessages();
        return ActiveDocument();
    }
};

TEST_F(TypingPopupWiring, ACommandClosesTheTypingPopups) {
    EXPECT_EQ(Answers<TCommandServices>().closeTypingPopups, CloseTypingPopups);
    TDoc* doc = OpenRtf("popup.rtf", "{\\rtf1\\ansi Text.\\par}");
    ASSERT_NE(doc, nullptr);
    TDocForm* window = FormOf(*doc);
    ASSERT_NE(window, nullptr);
    TTypingPopupServices popups = Answers<TTypingPopupServices>();
    // The untouched record is kept because only wordCompletions is replaced; putting it back at
    // the end keeps the substitute out of later tests.
    const TTypingPopupServices saved = popups;
    popups.wordCompletions = TwoCompletions;
    Install<TTypingPopupServices>(popups);
    SetFocus(window->Handle());
    PostMessageA(window->Handle(), WM_CHAR, 'w', 1);
    Application()->ProcessMessages();
    ASSERT_TRUE(RadedEzavPopupShown());
    CommandManager().ExecuteCommand(kCmdZoomPageWidth);
    EXPECT_FALSE(RadedEzavPopupShown()) << "every command closes the pop-ups first";
    Install<TTypingPopupServices>(saved);
}

TEST_F(TypingPopupWiring, TheDialogMarksAndClearsTheDispatchersSlots) {
    Options().optionFlags &= ~0x100000u;
    TDoc* doc = OpenRtf("marks.rtf", "{\\rtf1\\ansi First.\\par Second.\\par}");
    ASSERT_NE(doc, nullptr);
    // ToggleSlot marks an empty slot and clears a marked one, so slot 5 must start empty for the
    // first toggle to mark.
    FastNavSlots().Clear(5);
    doc->MoveCaretTo(1, 2, 0, cpfClearSelection);
    {
        TFastNavForm dialog(nullptr, doc);
        dialog.ToggleSlot(5);
        EXPECT_EQ(dialog.ModalResult(), mrOK) << "marking closes the dialog";
    }
    ASSERT_EQ(FastNavSlots().SlotDoc(5), doc);
    TDocRangeRec mark{};
    ASSERT_TRUE(FastNavSlots().FirstMarkRange(5, mark));
    EXPECT_EQ(mark.StartPos.ParIndex, 1);
    EXPECT_EQ(mark.StartPos.CharIndex, 2);
    bool canClose = false;
    FormOf(*doc)->FormCloseQuery(nullptr, canClose);  // a question would be cancelled
    EXPECT_TRUE(canClose) << "the close query takes a mark for no change";
    // Ten characters are compared: the nine of "marks.rtf" and the space after it.
    EXPECT_EQ(FastNavSlotHint(5).substr(0, 10), "marks.rtf ");

    // Ctrl+5 (the hot keys' jump) comes back to the mark from elsewhere.
    doc->MoveCaretTo(0, 0, 0, cpfClearSelection);
    ASSERT_NE(Answers<THotKeyServices>().goToFastNavSlot, nullptr);
    EXPECT_TRUE(Answers<THotKeyServices>().goToFastNavSlot(5));
    Application()->ProcessMessages();
    EXPECT_EQ(doc->CaretPos.ParIndex, 1);
    EXPECT_EQ(doc->CaretPos.CharIndex, 2);

    {
        TFastNavForm dialog(nullptr, doc);
        dialog.UpdateButtonHints();
        // Buttons counts from 0 and slots from 1, so slot 5 is Buttons[4].
        EXPECT_NE(dialog.Buttons[4]->Hint(), "");
        dialog.ToggleSlot(5);
        EXPECT_EQ(dialog.ModalResult(), 0) << "clearing leaves the dialog open";
        EXPECT_EQ(dialog.Buttons[4]->Hint(), "");
    }
    EXPECT_EQ(FastNavSlots().SlotDoc(5), nullptr);
}

}  // namespace
