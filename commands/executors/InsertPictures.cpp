// Inserting pictures from files: the main window's open-picture dialog starts in the folder the data names (the
// clip library's pictures) or where it was last; every file chosen is pasted at the selection in turn, each as
// one paste. The current folder is the one it was before, whatever the dialog browsed.
#include "commands/executors/InsertPictures.h"

#include <string>
#include <vector>

#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/procedures/FileProcedures.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/Paste.h"
#include "foundation/files/Files.h"

namespace {

void ExecuteInsertPictures(int32_t, void* data) {
    TDoc* doc = CurrentDoc();
    const TFileCommandServices& s = Answers<TFileCommandServices>();
    if (!doc || !s.pictureDialog) return;
    const std::string folder = data ? *static_cast<const std::string*>(data) : std::string();
    std::vector<std::string> files;
    {
        TCurrentDirScope keep;
        if (!s.pictureDialog(folder, files)) return;
    }
    for (const std::string& path : files) {
        TPasteData paste;
        paste.SourceKind = psFile;
        paste.Path = path;
        RunOperation(*doc, TPasteArgs{.data = &paste});
    }
}

bool HandlesInsertPictures(int32_t id) {
    return id == kCmdInsertPictureFiles && Answers<TFileCommandServices>().pictureDialog;
}

}  // namespace

void InstallInsertPictures() {
    // Its own identifier only: the family's other data commands have executors of their own.
    RegisterCommandExecutor({kCmdInsertPictureFiles, kCmdInsertPictureFiles, ExecuteInsertPictures,
                             HandlesInsertPictures});
}
