// Shared by the format frame tests: temporary files, captured messages and readers installed for one test.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/program/Resources.h"
#include "foundation/Seam.h"
#include "foundation/files/TempFiles.h"

namespace formatstest {

// The bytes of a resource the test executable carries (a fixture); empty, and a failure, when it is missing.
inline std::string ResourceBytes(const std::string& name, const char* type) {
    const TResourceBlock block = LoadRawResource(name.c_str(), type);
    EXPECT_TRUE(block.Found()) << name;
    return block.Found() ? std::string(reinterpret_cast<const char*>(block.data), block.size) : std::string();
}

// How many of the document's fields are of a kind.
inline int CountFields(const TDoc& doc, uint8_t kind) {
    int n = 0;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        n += f && f->Kind == kind;
    }
    return n;
}

// A file in the temporary folder with the given bytes, deleted at the end of the scope.
class TTempFile {
public:
    explicit TTempFile(const std::string& bytes, const std::string& ext = ".tmp")
        : path_(GetUniqueTempFileName(ext)) {
        SaveStringToFile(path_, bytes);
    }
    ~TTempFile() { DeleteFileA(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Every message box is answered with the given result and its text recorded.
class TMessageCapture {
public:
    explicit TMessageCapture(int answer = mrCancel) : scope_({&Answer}) {
        gAnswer = answer;
        gTexts.clear();
    }
    const std::vector<std::string>& Texts() const { return gTexts; }

private:
    static int Answer(const std::string& text, TMsgKind, uint16_t) {
        gTexts.push_back(text);
        return gAnswer;
    }
    static inline int gAnswer = mrCancel;
    static inline std::vector<std::string> gTexts;
    TSeamScope<TAskUserServices> scope_;
};

// A file of the given bytes opened as a user opens it, with detection: the outcome, the messages shown (the
// file's path in them reads NAME) and the paragraphs built.
struct TOpenedFile {
    bool ok = false;
    std::vector<std::string> messages;
    int32_t paragraphs = 0;
};

inline TOpenedFile OpenFileBytes(const std::string& bytes, const char* ext) {
    TTempFile file(bytes, ext);
    TMessageCapture messages;
    TDoc doc(true);
    TDocOpeningOptions options;
    options.FileName = file.Path();
    options.FormatId = kFormatDetect;
    TOpenedFile r;
    r.ok = doc.Open(options);
    doc.CloseFile();
    r.paragraphs = doc.GetParCount();
    r.messages = messages.Texts();
    for (std::string& m : r.messages) {
        const size_t at = m.find(file.Path());
        if (at != std::string::npos) m.replace(at, file.Path().size(), "NAME");
    }
    return r;
}

// A reader installed for one id for the length of a scope.
class TReaderScope {
public:
    TReaderScope(int32_t id, TDocReader reader) : id_(id), old_(RegisterDocReader(id, reader)) {}
    ~TReaderScope() { RegisterDocReader(id_, old_); }

private:
    int32_t id_;
    TDocReader old_;
};

class TWriterScope {
public:
    TWriterScope(int32_t id, TDocWriter writer) : id_(id), old_(RegisterDocWriter(id, writer)) {}
    ~TWriterScope() { RegisterDocWriter(id_, old_); }

private:
    int32_t id_;
    TDocWriter old_;
};

}  // namespace formatstest
