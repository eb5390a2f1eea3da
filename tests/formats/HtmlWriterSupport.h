// Writing documents as HTML pages into memory, with the page's folder in a fresh temporary folder.
#pragma once
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/html/HtmlWriter.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

namespace htmlwtest {

// A folder of its own for one test's page and pictures, removed at the end.
class TPageFolder {
public:
    TPageFolder() : path_(GetUniqueTempFileName("")) {
        DeleteFileA(path_.c_str());
        path_ += "\\";
        ForceFolder(path_);
    }
    ~TPageFolder() { DeleteFolderTree(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The page of the document's main text; "<failed>" when the save failed. Pages are kept for the black-box
// checks when VELMORAN_HTML_DIR names a folder.
inline std::string WritePage(TDoc& doc, const std::string& folder, bool clip = false,
                             const TDocRangeRec* range = nullptr) {
    formatstest::TWriterScope writer(kFormatHtml, WriteHtml);
    THtmlPageOptions page;
    page.PagePath = folder + "page.htm";
    page.Clip = clip;
    THtmlPageScope scope(page);
    TMemory out;
    TDocSavingOptions options;
    options.Target = 1;
    options.Memory = &out;
    options.Flags = dsHtml;
    if (range) options.Range = *range;
    else doc.GetMainTextRange(options.Range);
    if (doc.Save(options) != 0) return "<failed>";
    std::string html(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length()));
    char unixDir[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORAN_HTML_DIR", unixDir, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::string dir = unixDir[0] == '/' ? std::string("Z:") + unixDir : std::string(unixDir);
        for (char& c : dir)
            if (c == '/') c = '\\';
        CreateDirectoryA(dir.c_str(), nullptr);
        static int serial = 0;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        SaveStringToFile(dir + "\\" + (test ? test->name() : "page") + "-" + std::to_string(++serial) + ".htm",
                         html);
    }
    return html;
}

inline std::string PageOf(const std::string& rtf, const std::string& folder, bool clip = false) {
    rtftest::TReadResult r = rtftest::ReadRtfText(rtf);
    EXPECT_TRUE(r.Ok);
    if (!r.Ok) return {};
    return WritePage(*r.Doc, folder, clip);
}

// The body element's content.
inline std::string BodyOf(const std::string& html) {
    const size_t start = html.find("<body");
    const size_t open = start == std::string::npos ? std::string::npos : html.find(">\r\n", start);
    const size_t end = html.rfind("</body>");
    if (open == std::string::npos || end == std::string::npos || end < open) return {};
    return html.substr(open + 3, end - open - 3);
}

inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace htmlwtest
