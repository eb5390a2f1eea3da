// Picture bullets through the program's own start-up wiring: "Choose Picture Bullet..." (9531) asks for a picture
// file in the open-picture dialog and makes it the bullet in one undo step (Cancel changes nothing), and "Copy
// Picture Bullet" (9532) puts that picture on the clipboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "commands/CommandManager.h"
#include "document/Doc.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "tools/clipboard/ClipboardManager.h"
#include "document/HandleTable.h"
#include "formats/DocxReaderSupport.h"
#include "formats/SaveCommandsSupport.h"
#include "StartedProgram.h"

namespace {

// Stands in for the user at message boxes: whatever is asked, the answer is Cancel, so no box
// waits for a click during the test.
int AnswerCancel(const std::string&, TMsgKind, uint16_t) {
    return mrCancel;
}

class BulletPictureWiringTest : public apptest::TStartedProgram {
protected:
    BulletPictureWiringTest() : TStartedProgram(AnswerCancel) {}

    // Goes from the first paragraph's list handle to the list object and returns its first level.
    // A handle of 0 means the paragraph is in no list and gives null, so callers assert on the
    // result before they read PictureBullet.
    const TListLevel* FirstLevel(TDoc& doc) {
        const int32_t handle = doc.GetPar(0)->Format.AutoList;
        if (handle == 0) return nullptr;
        const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(handle));
        return list ? &list->Levels[0] : nullptr;
    }
};

// Looks for a bitmap or metafile format first and searches the RTF text only when there is none.
// False can also mean that the clipboard could not be opened.
bool ClipboardHoldsAPicture() {
    if (!OpenClipboard(nullptr)) return false;
    const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
    bool picture = IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP) ||
                   IsClipboardFormatAvailable(CF_ENHMETAFILE);
    if (!picture && IsClipboardFormatAvailable(rtf)) {
        // The handle still belongs to the clipboard: it is locked and unlocked here but not freed,
        // and it is read before CloseClipboard.
        if (HANDLE data = GetClipboardData(rtf)) {
            const char* text = static_cast<const char*>(GlobalLock(data));
            // GlobalSize may exceed the text's length, and strnlen stops at the terminator or at
            // the block's end, whichever comes first.
            picture = text && std::string(text, strnlen(text, GlobalSize(data))).find("\\pict") != std::string::npos;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return picture;
}

}  // namespace

TEST_F(BulletPictureWiringTest, AChosenPictureBecomesTheBulletAndIsCopiedToTheClipboard) {
    // The clipboard manager, as the start-up makes it after the menus.
    CreateClipboardManager(form_->GetHandle());
    // A destructor does the freeing because a failed ASSERT returns from the test at once and
    // would skip a plain call at the end.
    struct TFree {
        ~TFree() { FreeClipboardManager(); }
    } freeManager;
    const std::string png = folder_ + "dot.png";
    std::ofstream(png, std::ios::binary) << docxtest::WhitePng();
    TDoc* doc = OpenRtf("bullets.rtf", "{\\rtf1\\ansi first\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 5);
    CommandManager().ExecuteCommand(kCmdBullets);
    doc->Select(0, 0, 0, 5);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdChooseBulletPicture));
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdSendBulletPictureToClipboard)) << "no picture bullet yet";
    // Counted after the bullets command, so its own undo step is in the baseline: a cancelled
    // choice must leave the count at steps, a made one at steps + 1.
    const int32_t steps = doc->UndoHistory().Count();
    {
        // An empty script has no file to give, which plays the user's Cancel.
        savetest::TSaveDialogScript cancel({});
        CommandManager().ExecuteCommand(kCmdChooseBulletPicture);
        ASSERT_EQ(1u, savetest::TSaveDialogScript::Requests().size());
        EXPECT_EQ(sdkOpenPicture, savetest::TSaveDialogScript::Requests()[0].Kind);
    }
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    ASSERT_NE(FirstLevel(*doc), nullptr);
    EXPECT_EQ(nullptr, FirstLevel(*doc)->PictureBullet);
    {
        savetest::TSaveDialogScript choose({{png, 0}});
        CommandManager().ExecuteCommand(kCmdChooseBulletPicture);
    }
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    ASSERT_NE(FirstLevel(*doc), nullptr);
    EXPECT_NE(nullptr, FirstLevel(*doc)->PictureBullet);
    EXPECT_EQ(png, Options().internal.lastBulPic);

    // The next choice starts at the picture chosen last.
    {
        savetest::TSaveDialogScript again({});
        CommandManager().ExecuteCommand(kCmdChooseBulletPicture);
        ASSERT_EQ(1u, savetest::TSaveDialogScript::Requests().size());
        EXPECT_EQ(png, savetest::TSaveDialogScript::Requests()[0].FileName);
    }

    // Emptied first, so that a picture left from earlier cannot satisfy the check after the copy.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    doc->Select(0, 0, 0, 5);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdSendBulletPictureToClipboard));
    CommandManager().ExecuteCommand(kCmdSendBulletPictureToClipboard);
    EXPECT_TRUE(ClipboardHoldsAPicture());
    // The one step above the baseline is the chosen picture; neither the second cancelled dialog
    // nor the copy added another.
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count()) << "the document itself is not changed";
}
