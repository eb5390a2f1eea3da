#include "app/DocumentSets.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>

#include "app/MainForm.h"
#include "document/Doc.h"
#include "formats/save/SaveCommands.h"
#include "foundation/Seam.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/zip/Zip.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

// The mail-recipient drop handler of the shell.
const CLSID kMailRecipient = {0x9E56BE60, 0xC50F, 0x11CF, {0x9A, 0x2C, 0x00, 0xA0, 0xC9, 0x0A, 0x90, 0xCE}};

// The files the documents are taken from: their own, or copies deleted when this goes.
struct TDocFiles {
    std::vector<std::string> paths, names, copies;
    ~TDocFiles() {
        for (const std::string& copy : copies) DeleteFileW(WideFileName(copy).c_str());
    }
};

bool IdenticalWithFile(TDoc& doc) {
    return !doc.NeedsSaving() && !doc.GetStateFlag(sfNeverSaved) && FileExists(doc.FileName);
}

bool CollectDocFiles(const std::vector<TDoc*>& docs, TDocFiles& files) {
    for (TDoc* doc : docs) {
        if (!doc) continue;
        std::string name = ExtractFileName(doc->FileName);
        if (name.empty()) name = "Document." + FormatExtension(doc->FormatId);
        if (IdenticalWithFile(*doc)) {
            files.paths.push_back(doc->FileName);
        } else {
            std::string copy = GetTempFolder() + name;
            if (PathExists(copy)) copy = GetUniqueTempFileName("." + FormatExtension(doc->FormatId));
            if (SaveToFile(*doc, copy, 0) != scSaved) return false;
            files.copies.push_back(copy);
            files.paths.push_back(copy);
        }
        files.names.push_back(name);
    }
    return true;
}

// The copies handed to the drop handler as one data object of their folder.
bool DropOnMailRecipient(const std::vector<std::string>& copies) {
    if (const auto& hooks = Answers<TMailDropTestHooks>(); hooks.drop) return hooks.drop(copies);
    if (copies.empty()) return false;
    const HRESULT init = CoInitialize(nullptr);
    bool ok = false;
    IShellFolder* desktop = nullptr;
    IShellFolder* folder = nullptr;
    LPITEMIDLIST folderId = nullptr;
    std::vector<LPITEMIDLIST> items;
    IDataObject* data = nullptr;
    IDropTarget* target = nullptr;
    do {
        if (FAILED(SHGetDesktopFolder(&desktop))) break;
        std::wstring folderName = WideFileName(ExtractFilePath(copies.front()));
        if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, folderName.data(), nullptr, &folderId, nullptr))) break;
        if (FAILED(desktop->BindToObject(folderId, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) break;
        bool parsed = true;
        for (const std::string& copy : copies) {
            std::wstring name = WideFileName(ExtractFileName(copy));
            LPITEMIDLIST item = nullptr;
            if (FAILED(folder->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &item, nullptr))) {
                parsed = false;
                break;
            }
            items.push_back(item);
        }
        if (!parsed) break;
        if (FAILED(folder->GetUIObjectOf(nullptr, static_cast<UINT>(items.size()),
                                         const_cast<LPCITEMIDLIST*>(reinterpret_cast<LPITEMIDLIST*>(items.data())),
                                         IID_IDataObject, nullptr, reinterpret_cast<void**>(&data))))
            break;
        if (FAILED(CoCreateInstance(kMailRecipient, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTarget,
                                    reinterpret_cast<void**>(&target))))
            break;
        DWORD effect = DROPEFFECT_COPY;
        POINTL at{0, 0};
        if (FAILED(target->DragEnter(data, MK_LBUTTON, at, &effect))) break;
        effect = DROPEFFECT_COPY;
        if (FAILED(target->Drop(data, MK_LBUTTON, at, &effect))) break;
        ok = true;
    } while (false);
    if (target) target->Release();
    if (data) data->Release();
    for (LPITEMIDLIST item : items) CoTaskMemFree(item);
    if (folderId) CoTaskMemFree(folderId);
    if (folder) folder->Release();
    if (desktop) desktop->Release();
    if (SUCCEEDED(init)) CoUninitialize();
    return ok;
}

}  // namespace

bool RunZipSaveDialog(std::string& path) {
    TSaveDialog plain(nullptr);
    TOpenDialog& dialog = MainForm() && MainForm()->SaveAsZipDlg ? *MainForm()->SaveAsZipDlg : plain;
    dialog.SetInitialDir(ExtractFilePath(path));
    dialog.SetFileName(ExtractFileName(path));
    if (!dialog.Execute()) return false;
    path = dialog.GetFileName();
    return !path.empty();
}

void SendFileByMail(const std::string& displayName, const std::string& path) {
    SendFilesByMail({displayName}, {path});
}

std::vector<std::string> UniqueMailNames(const std::vector<std::string>& names) {
    std::vector<std::string> unique;
    for (const std::string& name : names) {
        std::string chosen = name;
        auto taken = [&](const std::string& candidate) {
            for (const std::string& used : unique)
                if (_stricmp(used.c_str(), candidate.c_str()) == 0) return true;
            return false;
        };
        const auto dot = name.find_last_of('.');
        const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
        for (int n = 1; taken(chosen); ++n) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, " (%d)", n);
            chosen = stem + buffer + ext;
        }
        unique.push_back(chosen);
    }
    return unique;
}

bool ZipDocuments(const std::vector<TDoc*>& docs, const std::string& zipPath) {
    TDocFiles files;
    if (!CollectDocFiles(docs, files)) return false;
    TZipFile zip;
    if (!zip.Open(zipPath)) return false;
    for (size_t i = 0; i < files.paths.size(); ++i)
        if (!zip.AddFile(files.paths[i], files.names[i])) return false;  // the unclosed archive is discarded
    return zip.Close();
}

void MailDocuments(const std::vector<TDoc*>& docs) {
    TDocFiles files;
    if (!CollectDocFiles(docs, files)) return;
    SendFilesByMail(files.names, files.paths);
}

void SendFilesByMail(const std::vector<std::string>& names, const std::vector<std::string>& files) {
    const std::string folder = CreateTempSubfolder();
    std::vector<std::string> copies;
    if (!folder.empty()) {
        const std::vector<std::string> unique = UniqueMailNames(names);
        for (size_t i = 0; i < files.size() && i < unique.size(); ++i) {
            const std::string copy = folder + unique[i];
            if (!CopyFileW(WideFileName(files[i]).c_str(), WideFileName(copy).c_str(), FALSE)) {
                copies.clear();
                break;
            }
            copies.push_back(copy);
        }
    }
    if (copies.empty() || !DropOnMailRecipient(copies)) MsgBox(kMailClientError, mkInformation, mbOK);
}

