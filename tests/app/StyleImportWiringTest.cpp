// Importing styles through the program's own start-up wiring: the dialog offers the templates folder's files
// through the document dispatcher, a style of a saved RTF file arrives in the document as one undo step, and
// the file is remembered.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/styles/ImportStylesForm.h"
#include "dialogs/styles/StyleListEdit.h"
#include "document/Doc.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/undo/StyleRecords.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocOpen.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"

namespace {

using D = TModalDriver;

// Runs one import from end to end with a real template file in a temporary folder and a small RTF
// text opened from memory as the destination. A modal driver prepared beforehand works the dialog
// while ImportStylesInto waits for it; the chosen style lands in a TStyleListEdit, whose finished
// record is run as an operation and then undone. gQuestions collects what AnswerNo was asked, so
// the test can check both the number of questions and their subject. The teardown reverses the
// order of installation, once the document and the edit have gone out of scope.
std::vector<std::string> gQuestions;
// The question about the destination's own Normal is answered No: it is kept.
int AnswerNo(const std::string& text, TMsgKind, uint16_t) {
    gQuestions.push_back(text);
    return mrNo;
}

// Reads a list box by window messages, as ANSI text. LB_GETTEXT is given no buffer size, so
// entries have to stay below 256 bytes. A failed count is LB_ERR, which is -1, and yields an empty
// vector.
std::vector<std::string> Items(HWND list) {
    std::vector<std::string> out;
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

}  // namespace

TEST(StyleImportWiring, AStyleOfASavedFileArrivesInOneUndoStep) {
    TOptionsScope options;
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string templates = folder + "Templates\\";
    CreateDirectoryA(templates.c_str(), nullptr);
    // The template defines Normal as well as Quote. The destination has a Normal of its own, and
    // that clash is what brings up the question answered by AnswerNo.
    SaveStringToFile(templates + "Quotes.rtf",
                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\i Quote;}}"
                     "\\pard\\s1\\i Said\\par}");
    SetTemplatesFolderForTest(templates);
    InstallDispatcherDocServices();
    CreateDocDispatcher();
    InstallSeams();
    gQuestions.clear();
    // Install hands back the services that were in place, which are restored at the end. It runs
    // after InstallSeams so that nothing the seams install can replace the test's answer.
    const TAskUserServices asking = Install<TAskUserServices>({AnswerNo});
    {
        TDoc doc(true);
        const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}\\pard Plain\\par}";
        TDocOpeningOptions open;
        open.Source = 1;
        open.FormatId = ffRtf;
        // The options carry only a raw pointer and a length, so rtf must stay alive and unchanged
        // while Open reads it.
        open.Memory = reinterpret_cast<const uint8_t*>(rtf.data());
        open.MemoryLength = static_cast<int32_t>(rtf.size());
        ASSERT_TRUE(doc.Open(open));
        doc.SetStateFlag(sfHeadless, false);
        // The remembered file decides which document the dialog starts on, so the script below can
        // pick a style without first selecting Quotes.rtf.
        Options().internal.importStylesLastUsedFile = templates + "Quotes.rtf";

        std::vector<std::string> entries;
        TStyleListEdit edit(doc, -1);
        // The driver has to exist before ImportStylesInto is called, since that call does not
        // return until the dialog is closed. LB_SETSEL works on multiple-selection list boxes
        // only, and the start index -1 makes the search cover the whole list.
        D driver("Import Styles", {[&](HWND d) {
                                       entries = Items(D::Control(d, "DocLstBx"));
                                       HWND list = D::Control(d, "StyleLstBx");
                                       SendMessageA(list, LB_SETSEL, TRUE,
                                                    SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                 reinterpret_cast<LPARAM>("Quote")));
                                   },
                                   D::ClickOn("OK")});
        int32_t first = -1;
        ASSERT_TRUE(ImportStylesInto(edit, first));
        EXPECT_TRUE(driver.Finished());
        // This test saves only Quotes.rtf itself; the entries for Normal.rtf and Plain.rtf do not
        // come from its own SaveStringToFile.
        EXPECT_EQ(entries, (std::vector<std::string>{"Template \"Normal.rtf\"", "Template \"Plain.rtf\"",
                                                     "Template \"Quotes.rtf\""}));
        // Quote is new to the document and arrives without a question, so the one about Normal is
        // the only one.
        ASSERT_EQ(gQuestions.size(), 1u);
        EXPECT_EQ(gQuestions[0].find("Replace style \"Normal\""), 0u);
        auto record = edit.Finish(-1);
        ASSERT_TRUE(record && record->NewStyles);
        // record gives up its ownership here and is null afterwards, so it must not be read below
        // this line.
        RunOperation(doc, TChangeStyleListArgs{.info = record.release()});
        EXPECT_GE(doc.GetStyles().IndexOfDisplayName("Quote"), 0);
        doc.Undo(true);
        // A negative index means that the style is not in the list: a single Undo has taken the
        // import back.
        EXPECT_LT(doc.GetStyles().IndexOfDisplayName("Quote"), 0);
    }
    Install<TAskUserServices>(asking);
    RemoveSeams();
    FreeDocDispatcher();
    RemoveDispatcherDocServices();
    SetTemplatesFolderForTest("");
    DeleteFolderTree(folder);
}
