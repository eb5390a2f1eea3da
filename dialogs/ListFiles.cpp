#include "dialogs/ListFiles.h"

#include <cstdio>
#include <memory>

#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/settings/Options.h"
#include "framework/dialogs/CommonDialogs.h"

std::string ChooseListFileToLoad(TComponent* owner, const char* title, const char* filter) {
    auto dialog = std::make_unique<TOpenDialog>(owner);
    dialog->Title = title;
    dialog->DefaultExt = "txt";
    dialog->Filter = filter;
    dialog->Options = OpenOption(ofHideReadOnly) | OpenOption(ofPathMustExist) | OpenOption(ofFileMustExist);
    dialog->SetInitialDir(GetDocumentFolder());
    dialog->SetFileName("");
    return dialog->Execute() ? dialog->GetFileName() : std::string();
}

std::string ChooseListFileToSaveAs(TComponent* owner, const std::string& fileName, const char* title,
                                   const char* filter) {
    auto dialog = std::make_unique<TSaveDialog>(owner);
    dialog->Title = title;
    dialog->DefaultExt = "txt";
    dialog->Filter = filter;
    dialog->Options = OpenOption(ofHideReadOnly) | OpenOption(ofOverwritePrompt) | OpenOption(ofPathMustExist) |
                      OpenOption(ofNoReadOnlyReturn);
    dialog->SetInitialDir(GetDocumentFolder());
    dialog->SetFileName(fileName);
    return dialog->Execute() ? dialog->GetFileName() : std::string();
}

std::string ChooseListFileToSave(TComponent* owner, const std::string& caption) {
    return ChooseListFileToSaveAs(owner, RemoveInvalidFileNameChars(caption) + ".txt", kSaveListTitle, kListSaveFilter);
}

bool ReadListFile(const std::string& name, std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) {
        MsgBoxErrorFmt(txt::kCannotOpenFile, name);
        return false;
    }
    bytes.clear();
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) MsgBoxErrorFmt(txt::kErrorReadingFile, name);
    return !failed;
}

bool WriteListFile(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) {
        MsgBoxErrorFmt(txt::kCannotOpenFile, name);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) MsgBoxErrorFmt(txt::kErrorWritingFile, name);
    return written && closed;
}
