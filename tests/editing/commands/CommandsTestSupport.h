// Shared by the tests of the editing commands: the message boxes a command shows, answered without a window,
// and scratch files written for a test and removed after it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

namespace cmdtest {

// Every box shown while the scope lives is recorded and answered with Answer.
class TMessageLog {
public:
    explicit TMessageLog(int answer = mrOK) : scope_(Install(this)) { answer_ = answer; }
    ~TMessageLog() { Current() = nullptr; }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    static TMessageLog*& Current() {
        static TMessageLog* current = nullptr;
        return current;
    }
    static TAskUserServices Install(TMessageLog* log) {
        Current() = log;
        TAskUserServices services;
        services.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            Current()->texts_.push_back(text);
            return Current()->answer_;
        };
        return services;
    }
    TSeamScope<TAskUserServices> scope_;
    std::vector<std::string> texts_;
    int answer_ = mrOK;
};

// Files in the temporary folder, deleted when the scope ends.
class TScratchFiles {
public:
    ~TScratchFiles() {
        for (const std::string& name : names_) DeleteFileA(name.c_str());
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        char dir[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, dir);
        const std::string path = std::string(dir) + "velcmd_" + std::to_string(GetCurrentProcessId()) + "_" + name;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
        names_.push_back(path);
        return path;
    }

private:
    std::vector<std::string> names_;
};

}  // namespace cmdtest
