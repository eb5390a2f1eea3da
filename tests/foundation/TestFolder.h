// A fresh folder under the temporary folder for one test, removed with everything in it.
#pragma once
#include <windows.h>

#include <string>

// Each object owns one folder on disk: the constructor creates it and the destructor deletes the
// tree, so copying is disabled to keep two objects from owning the same folder. path_ ends in a
// backslash once constructed, which lets Path() and RemoveTree() append names directly.
class TestFolder {
public:
    TestFolder() {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        static int counter = 0;
        for (;;) {
            // The process id keeps parallel test programs apart and the counter keeps folders
            // within one program apart. If a name is already taken, CreateDirectoryA fails and the
            // next number is tried.
            path_ = std::string(tmp) + "vtest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(counter++);
            if (CreateDirectoryA(path_.c_str(), nullptr)) break;
        }
        path_ += "\\";
    }
    ~TestFolder() { RemoveTree(path_); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Dir() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + name; }

private:
    static void RemoveTree(const std::string& dir) {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                // Without this test the recursion would enter the folder itself or its parent. In
                // a do-while loop, continue still goes on to FindNextFileA.
                if (name == "." || name == "..") continue;
                std::string full = dir + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(full + "\\");
                else {
                    // DeleteFileA refuses a read-only file, so the attributes are reset first.
                    SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(full.c_str());
                }
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        // The folder must be empty and its search handle closed by now. The last character dropped
        // is the trailing backslash.
        RemoveDirectoryA(dir.substr(0, dir.size() - 1).c_str());
    }

    std::string path_;
};
