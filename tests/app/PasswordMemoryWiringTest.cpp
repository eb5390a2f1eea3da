// The password kept while a save dialog is open, as the start-up wires it: reading the document's own path from
// within the dialog takes its password without asking; other paths, and the same path after the dialog, do not.
#include <gtest/gtest.h>

#include <string>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/save/SaveCommands.h"

namespace {

std::string gOwnPath;
std::string gDuring, gOther;

bool CancelledDialog(TSaveDialogRequest&) {
    const auto remembered = Answers<TDocDialogServices>().rememberedPassword;
    gDuring = remembered(gOwnPath);
    gOther = remembered("C:\\elsewhere.cod");
    return false;
}

}  // namespace

TEST(PasswordMemoryWiring, TheSaveDialogKeepsTheDocumentsPasswordForItsOwnPathOnly) {
    CreateDocDispatcher();
    InstallSeams();
    ASSERT_NE(nullptr, Answers<TDocDialogServices>().rememberedPassword);
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    const TDocDialogServices old = dialogs;
    dialogs.saveDialog = CancelledDialog;
    Install<TDocDialogServices>(dialogs);

    TDoc doc(true);
    gOwnPath = "C:\\Letters\\Secret.cod";
    doc.FileName = gOwnPath;
    doc.FormatId = ffEncrypted;
    doc.Password = "protected bytes";
    EXPECT_EQ(scNotSaved, FileSaveAs(doc, doc.FileName, true));
    EXPECT_EQ("protected bytes", gDuring);
    EXPECT_EQ("", gOther);
    EXPECT_EQ("", Answers<TDocDialogServices>().rememberedPassword("c:\\letters\\secret.cod"))
        << "forgotten when the dialog closed";

    Install<TDocDialogServices>(old);
    RemoveSeams();
    FreeDocDispatcher();
}
