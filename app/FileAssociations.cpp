// File associations and the uninstaller.
//
// An extension's key remembers its former owner in "Velmoran_Save" (written once) and what the program set in
// "Velmoran_Last"; giving it back restores the former owner only while the program's claim still stands. The
// per-user "FileAssoc" lists what was associated, so the uninstaller can give it all back.
#include "app/FileAssociations.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "app/RunningInstance.h"
#include "dialogs/options/ShellOptionsServices.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/strings/StringList.h"

namespace {

struct TDocumentType {
    const char* extension;
    const char* progId;
    const char* description;
};
constexpr TDocumentType kTypes[] = {
    {".rtf", "Velmoran.Document", "Velmoran Document"},
    {".cod", "Velmoran.EncryptedDocument", "Velmoran Encrypted Document"},
    {".vdpr", "Velmoran.DocumentProject", "Velmoran Document Project"},
};
constexpr const char* kOpenWithExtensions[] = {"vdpr", "cod", "doc", "docx", "dot", "rtf", "txt", "wri"};
constexpr const char* kSave = "Velmoran_Save";
constexpr const char* kLast = "Velmoran_Last";
constexpr const char* kFileAssoc = "FileAssoc";

HKEY ClassesRoot() {
    return AssociationRoots().classes ? static_cast<HKEY>(AssociationRoots().classes) : HKEY_CLASSES_ROOT;
}
HKEY UserRoot() {
    return AssociationRoots().user ? static_cast<HKEY>(AssociationRoots().user) : HKEY_CURRENT_USER;
}

// One open key; opening creates it when missing unless only looked at.
class TKey {
public:
    TKey(HKEY root, const std::string& path, bool create = true) {
        if (create)
            ok_ = RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr) ==
                  ERROR_SUCCESS;
        else
            ok_ = RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key_) == ERROR_SUCCESS;
    }
    ~TKey() {
        if (ok_) RegCloseKey(key_);
    }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    bool Ok() const { return ok_; }
    bool Has(const char* name) const {
        return ok_ && RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    // nil name: the default value. Empty when absent.
    std::string Read(const char* name) const {
        if (!ok_) return {};
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
        std::string value(size, '\0');
        if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
            ERROR_SUCCESS)
            return {};
        value.resize(std::min<size_t>(size, value.size()));
        while (!value.empty() && value.back() == '\0') value.pop_back();
        return value;
    }
    bool Write(const char* name, const std::string& value) {
        return ok_ && RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    }
    void Delete(const char* name) {
        if (ok_) RegDeleteValueA(key_, name);
    }

private:
    HKEY key_ = nullptr;
    bool ok_ = false;
};

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string OpenCommand() {
    return Quoted(ProgramFile()) + " \"%1\"";
}

std::string Normalised(std::string extension) {
    CharLowerBuffA(extension.data(), static_cast<DWORD>(extension.size()));
    if (extension.empty() || extension[0] != '.') extension.insert(0, ".");
    return extension;
}

bool WriteTree(const std::string& path, const std::string& value) {
    TKey key(ClassesRoot(), path);
    return key.Write(nullptr, value);
}

// Deletes a key with everything below it.
void DeleteTree(HKEY root, const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    char name[256];
    for (;;) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        DeleteTree(key, name);
    }
    RegCloseKey(key);
    RegDeleteKeyA(root, path.c_str());
}

// Installed: the dialog's Associate and Dissociate.
bool AssociateAnswer(const std::string& extension) {
    return RegisterFileTypes() && AssociateFileType(extension);
}

bool DissociateAnswer(const std::string& extension) {
    RestoreFileAssociation(extension);
    return true;
}

bool AnotherInstanceRuns() {
    return FindRunningInstance(kFindAnyInstance) != nullptr;
}

bool StartHiddenBatch(const std::string& batchFile) {
    std::string commandLine = Quoted(batchFile);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        nullptr, &startup, &process))
        return false;
    WaitForInputIdle(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool SameFileName(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

}  // namespace

TAssociationRoots& AssociationRoots() {
    static TAssociationRoots roots;
    return roots;
}

bool RegisterFileTypes() {
    bool ok = true;
    const std::string program = Quoted(ProgramFile());
    for (const TDocumentType& type : kTypes) {
        const std::string id = type.progId;
        ok &= WriteTree(id, type.description);
        ok &= WriteTree(id + "\\DefaultIcon", ProgramFile() + ",1");
        ok &= WriteTree(id + "\\shell\\open\\command", OpenCommand());
        ok &= WriteTree(id + "\\shell\\print\\command", program + " /p \"%1\"");
        ok &= WriteTree(id + "\\shell\\printto\\command", program + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
    }
    for (const char* extension : kOpenWithExtensions) {
        TKey key(ClassesRoot(), std::string(".") + extension + "\\OpenWithProgIds");
        ok &= key.Write("Velmoran.Document", "");
    }
    return ok;
}

// The class keys are written first: only an extension that really became ours is listed for giving back.
bool AssociateExtension(const std::string& extension, const std::string& progId) {
    bool ok;
    {
        TKey key(ClassesRoot(), extension);
        ok = key.Ok();
        if (ok && !key.Has(kSave)) ok = key.Write(kSave, key.Read(nullptr));
        ok = ok && key.Write(nullptr, progId) && key.Write(kLast, progId);
    }
    if (ok) {
        TKey command(ClassesRoot(), extension + "\\shell\\open\\command", false);
        if (command.Ok()) {
            if (command.Has(nullptr) && !command.Has(kSave)) ok = command.Write(kSave, command.Read(nullptr));
            ok = ok && command.Write(nullptr, OpenCommand());
        }
    }
    if (!ok) {
        MsgBoxError("Unable to associate files with the \"" + extension +
                    "\" extension: the system refused to change its registration.");
        return false;
    }
    TKey user(UserRoot(), kFileAssocKey);
    std::string listed = user.Read(kFileAssoc);
    if (listed.find(extension + " ") == std::string::npos) user.Write(kFileAssoc, listed + extension + " ");
    return true;
}

bool AssociateFileType(const std::string& given) {
    const std::string extension = Normalised(given);
    const TDocumentType* known = nullptr;
    for (const TDocumentType& type : kTypes)
        if (extension == type.extension) known = &type;
    if (!AssociateExtension(known ? known->extension : extension, known ? known->progId : "Velmoran.Document"))
        return false;
    if (extension == ".rtf") {
        TKey shellNew(ClassesRoot(), ".rtf\\ShellNew");
        shellNew.Write("FileName", GetAppFolder(kAppFolderDocuments) + "Templates\\Normal.rtf");
    }
    return true;
}

bool AssociateFileTypes(const std::string& list) {
    bool ok = RegisterFileTypes();
    if (list.empty()) {
        for (const TDocumentType& type : kTypes) ok &= AssociateFileType(type.extension);
        return ok;
    }
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('_', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) ok &= AssociateFileType(list.substr(start, end - start));
        start = end + 1;
    }
    return ok;
}

void RestoreFileAssociation(const std::string& given) {
    if (given.size() <= 1) return;
    const std::string extension = Normalised(given);
    {
        TKey key(ClassesRoot(), extension, false);
        if (key.Has(kSave)) {
            const std::string saved = key.Read(kSave);
            if (key.Read(nullptr) == key.Read(kLast)) key.Write(nullptr, saved);
            key.Delete(kLast);
            key.Delete(kSave);
            TKey command(ClassesRoot(), extension + "\\shell\\open\\command", false);
            if (command.Has(kSave)) {
                command.Write(nullptr, command.Read(kSave));
                command.Delete(kSave);
            }
        }
    }
    TKey user(UserRoot(), kFileAssocKey);
    std::string listed = user.Read(kFileAssoc);
    const size_t at = listed.find(extension + " ");
    if (at == std::string::npos) return;
    listed.erase(at, extension.size() + 1);
    if (listed.empty())
        user.Delete(kFileAssoc);
    else
        user.Write(kFileAssoc, listed);
}

void RestoreAllFileAssociations() {
    std::vector<std::string> extensions;
    {
        TKey user(UserRoot(), kFileAssocKey);
        if (!user.Has(kFileAssoc)) return;
        const std::string listed = user.Read(kFileAssoc);
        user.Delete(kFileAssoc);
        size_t start = 0;
        while (start < listed.size()) {
            size_t end = listed.find(' ', start);
            if (end == std::string::npos) end = listed.size();
            if (end > start) extensions.push_back(listed.substr(start, end - start));
            start = end + 1;
        }
    }
    for (auto it = extensions.rbegin(); it != extensions.rend(); ++it) RestoreFileAssociation(*it);
}

TUninstallPlaces ProgramUninstallPlaces() {
    TUninstallPlaces places;
    places.programFile = ProgramFile();
    places.programFolder = ProgramFolder();
    places.commonData = GetAppFolder(kAppFolderCommon);
    places.documents = GetAppFolder(kAppFolderDocuments);
    places.otherInstanceRunning = AnotherInstanceRuns;
    places.startBatch = StartHiddenBatch;
    return places;
}

// The batch waits for the running program to end; a program that cannot be deleted at all no longer keeps it
// looping for ever: after 30 tries, a second apart, it gives up and still deletes itself.
std::string UninstallBatchText(const std::string& programFile, const std::string& programFolder,
                               const std::string& batchFile) {
    return "@echo off\r\nset tries=0\r\n:1\r\ndel " + Quoted(programFile) + "\r\nif not exist " +
           Quoted(programFile) + " goto 2\r\nset /a tries+=1\r\nif %tries% geq 30 goto 2\r\n"
           "ping -n 2 127.0.0.1 >nul\r\ngoto 1\r\n:2\r\nrd " + Quoted(programFolder) + "\r\ndel " +
           Quoted(batchFile) + "\r\n";
}

bool UninstallProgram(const TUninstallPlaces& places) {
    if (places.otherInstanceRunning && places.otherInstanceRunning()) {
        MsgBoxInfo("There are running instances of Velmoran Word Processor on your computer.\rPlease close them "
                   "first.");
        return false;
    }
    if (MsgBox("Are you sure that you want to completely remove Velmoran Word Processor from your computer?",
               mkConfirmation, mbYes | mbNo) != mrYes)
        return false;
    const std::string logFile = places.programFolder + "Install.log";
    TStringList lines;
    bool read = FileExists(logFile);
    if (read) {
        try {
            lines.LoadFromFile(logFile);
        } catch (...) {
            read = false;
        }
    }
    if (!read) {
        MsgBoxErrorFmt("Cannot open install log file (\"%s\").\rUnable to uninstall.", logFile);
        return false;
    }
    // Only full paths are acted on: an empty or relative one would name something in the current folder.
    auto fullPath = [](const std::string& path) {
        return path.size() > 2 && ((path[1] == ':' && path[2] == '\\') || (path[0] == '\\' && path[1] == '\\'));
    };
    for (int i = lines.Count() - 1; i >= 0; --i) {
        const std::string line = lines[i];
        if (line.rfind("File Copy: ", 0) == 0) {
            const std::string file = line.substr(11);
            if (!fullPath(file)) continue;
            if (SameFileName(file, places.programFile)) {
                const std::string batch = GetUniqueTempFileName(".bat");
                if (batch.empty()) continue;
                HANDLE h = CreateFileA(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                if (h == INVALID_HANDLE_VALUE) continue;
                const std::string text = UninstallBatchText(places.programFile, places.programFolder, batch);
                DWORD written = 0;
                WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
                CloseHandle(h);
                if (places.startBatch) places.startBatch(batch);
            } else {
                DeleteFileA(file.c_str());
            }
        } else if (line.rfind("Made Dir: ", 0) == 0) {
            const std::string folder = line.substr(10);
            if (fullPath(folder)) RemoveDirectoryA(folder.c_str());
        }
    }
    DeleteFileA(logFile.c_str());
    if (!places.commonData.empty()) DeleteFolderTree(places.commonData);
    RestoreAllFileAssociations();
    DeleteTree(UserRoot(), places.userKey);
    if (!places.uninstallKey.empty()) {
        // The machine-wide key; a test's scratch classes root stands for it there.
        HKEY machine = AssociationRoots().classes ? ClassesRoot() : HKEY_LOCAL_MACHINE;
        DeleteTree(machine, places.uninstallKey);
    }
    MsgBoxInfoFmt("Uninstallation complete.\rYou might need to remove the following folder manually:\r\r%s",
                  places.documents);
    return true;
}

std::string SwitchArgument(int sw, const std::vector<std::string>& params) {
    for (size_t i = 0; i + 1 < params.size(); ++i)
        if (FindCmdLineSwitch(params[i]) == sw) return params[i + 1];
    return {};
}

bool RunShellSwitches(const std::vector<std::string>& params) {
    if (HasCmdLineSwitch(swAssociate, params)) {
        const std::string list = SwitchArgument(swAssociate, params);
        // A switch given last has no list: the three known types, as for an empty one.
        AssociateFileTypes(FindCmdLineSwitch(list) == kNoCmdLineSwitch ? list : std::string());
        return true;
    }
    if (HasCmdLineSwitch(swUninstall, params)) {
        UninstallProgram(ProgramUninstallPlaces());
        return true;
    }
    return false;
}

void InstallFileAssociations() {
    TShellOptionsServices shell = Answers<TShellOptionsServices>();
    shell.associate = AssociateAnswer;
    shell.dissociate = DissociateAnswer;
    Install<TShellOptionsServices>(shell);
}

void RemoveFileAssociations() {
    TShellOptionsServices shell = Answers<TShellOptionsServices>();
    shell.associate = nullptr;
    shell.dissociate = nullptr;
    Install<TShellOptionsServices>(shell);
}
