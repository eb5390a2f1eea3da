// Shared by the save command tests: a document read from RTF into a file of its own, and the save dialogs
// answered from a script.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/save/SaveCommands.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"

namespace savetest {

// A file outside the temporary folders (a save there is treated as a save of a temporary file), deleted at the
// end of the scope.
class TDocFile {
public:
    explicit TDocFile(const std::string& bytes, const std::string& ext = ".rtf") {
        static int serial = 0;
        path_ = GetCurrentFolder();
        if (path_.back() != '\\') path_ += '\\';
        path_ += "savetest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial) + ext;
        if (bytes != "-") SaveStringToFile(path_, bytes);
    }
    ~TDocFile() { DeleteFileA(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Read beside a document that holds the file open for writing; "<missing>" when it cannot be opened.
inline std::string FileBytes(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

// A document read from RTF and saved once to its own file (held, unmodified, as after opening it).
inline std::unique_ptr<TDoc> DocAtFile(const std::string& rtf, const std::string& path) {
    auto read = rtftest::ReadRtfText(rtf);
    EXPECT_TRUE(read.Ok);
    std::unique_ptr<TDoc> doc = std::move(read.Doc);
    doc->FileName = path;
    doc->FormatId = ffRtf;
    EXPECT_EQ(FileSaveAs(*doc, path, false), scSaved);
    return doc;
}

// The save dialogs answer from a list: each a path and format, or Cancel once the list is used up. What each
// dialog was asked is kept.
class TSaveDialogScript {
public:
    struct Answer {
        std::string path;
        int32_t format;
    };
    explicit TSaveDialogScript(std::vector<Answer> answers) : scope_(Services()) {
        gAnswers = std::move(answers);
        gRequests.clear();
        gPassword = "longenough";
    }
    static const std::vector<TSaveDialogRequest>& Requests() { return gRequests; }
    static inline std::vector<Answer> gAnswers;
    static inline std::vector<TSaveDialogRequest> gRequests;
    static inline std::string gPassword;
    static inline int gEncodingAsked = 0;

private:
    static bool Run(TSaveDialogRequest& request) {
        gRequests.push_back(request);
        if (gRequests.size() > gAnswers.size()) return false;
        request.FileName = gAnswers[gRequests.size() - 1].path;
        request.FormatId = gAnswers[gRequests.size() - 1].format;
        return true;
    }
    static bool Password(std::string& password) {
        password = gPassword;
        return !password.empty();
    }
    static bool Encoding(const std::wstring&, int32_t&, uint8_t&, int32_t) {
        ++gEncodingAsked;
        return true;
    }
    static TDocDialogServices Services() {
        TDocDialogServices s = Answers<TDocDialogServices>();
        s.saveDialog = Run;
        s.askSavePassword = Password;
        s.chooseSaveEncoding = Encoding;
        return s;
    }
    TSeamScope<TDocDialogServices> scope_;
};

}  // namespace savetest

namespace savetest {

// Backups off and the shell's answers cleared for the length of a test, the options put back after it; open
// documents as the test says.
class TSaveEnvironment {
public:
    TSaveEnvironment() : services_(Services()) {
        Options().loadSave.flags &= ~0x10u;
        gOpen.clear();
    }
    // The dispatcher's open documents by path.
    static inline std::vector<std::pair<std::string, TDoc*>> gOpen;

private:
    static TDoc* OpenAt(const std::string& path) {
        for (auto& [p, d] : gOpen)
            if (lstrcmpiA(p.c_str(), path.c_str()) == 0) return d;
        return nullptr;
    }
    static TSaveCommandServices Services() {
        TSaveCommandServices s;
        s.openDocumentAt = OpenAt;
        return s;
    }
    TOptionsScope options_;
    TSeamScope<TSaveCommandServices> services_;
};

}  // namespace savetest
