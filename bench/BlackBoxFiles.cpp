// For the black-box stage of the test command (scripts/check-readers.py): writes the two 1,000-page benchmark
// documents and every reader fixture as RTF, Word 97-2003, Word Open XML and HTML, each beside the document's
// own main text (<name>.ours.txt, UTF-8, a paragraph a line), and counts.txt with a line per document: its name,
// words and pages as this program counts and paginates them, its table rows and its list paragraphs. Other
// programs then read the files.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/FormatsEngine.h"
#include "formats/html/HtmlWriter.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"

namespace {


bool SaveAs(TDoc& doc, const std::string& path, int32_t format, uint8_t flags = 0) {
    TDocSavingOptions options;
    options.FormatId = format;
    options.Flags = flags;
    doc.FileName = path;
    doc.GetMainTextRange(options.Range);
    return doc.Save(options) == 0;
}

bool SavePage(TDoc& doc, const std::string& path) {
    THtmlPageOptions page;
    page.PagePath = path;
    THtmlPageScope scope(page);
    return SaveAs(doc, path, ffRtf, dsHtml);
}

int32_t CountListParagraphs(TDoc& doc) {
    int32_t n = 0;
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last && i < doc.GetParCount(); ++i)
        if (doc.GetPar(i)->Format.AutoList != 0) ++n;
    return n;
}

struct TWriter {
    std::string folder, summary;
    int failures = 0;

    void Emit(const std::string& name, TDoc& doc) {
        doc.PaginateToEnd();
        summary += name + " " + std::to_string(CountWords(doc)) + " " + std::to_string(doc.GetPageCount()) + " " +
                   std::to_string(doc.TableRows.Count()) + " " + std::to_string(CountListParagraphs(doc)) + "\n";
        SaveMainText(doc, folder + name + ".ours.txt");
        const struct {
            const char* ext;
            int32_t format;
        } writes[] = {{".rtf", ffRtf}, {".doc", ffWord}, {".docx", ffWordXml}};
        for (const auto& w : writes)
            if (!SaveAs(doc, folder + name + w.ext, w.format)) {
                std::printf("  (%s%s: not written)\n", name.c_str(), w.ext);
                ++failures;
            }
        if (!SavePage(doc, folder + name + ".htm")) {
            std::printf("  (%s.htm: not written)\n", name.c_str());
            ++failures;
        }
    }

    void EmitFixtures(const std::string& in, const char* pattern, const char* prefix) {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((in + pattern).c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            std::string name = found.cFileName;
            TDoc doc(true);
            TDocOpeningOptions open;
            open.FormatId = kFormatDetect;
            open.FileName = in + name;
            if (!doc.Open(open)) {
                std::printf("  (%s: cannot be opened)\n", name.c_str());
                ++failures;
                continue;
            }
            doc.CloseFile();
            Emit(prefix + name.substr(0, name.rfind('.')), doc);
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
};

void WriteBlackBoxFiles() {
    TWriter writer;
    writer.folder = FolderFromEnv("VELMORAN_BLACKBOX_OUT");
    const std::string source = FolderFromEnv("VELMORAN_SOURCE_DIR");
    if (writer.folder.empty() || source.empty()) {
        std::printf("  (set VELMORAN_BLACKBOX_OUT to a folder and VELMORAN_SOURCE_DIR to the source tree)\n");
        std::exit(2);
    }
    InitFormatsEngine();
    InitLayoutEngine();
    ForceFolder(writer.folder);
    {
        TDoc doc(true);
        docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        writer.Emit("prose", doc);
    }
    {
        TDoc doc(true);
        docbench::BuildStructuredDocument(doc, kThousandPageParagraphs);
        writer.Emit("structured", doc);
    }
    const std::string data = source + "tests\\formats\\data\\";
    writer.EmitFixtures(data + "rtf\\", "*.rtf", "rtf-");
    writer.EmitFixtures(data + "doc\\", "*.doc", "doc-");
    writer.EmitFixtures(data + "docx\\", "*.docx", "docx-");
    TMemory text;
    text.SetString(writer.summary);
    text.SaveToFile(writer.folder + "counts.txt");
    std::printf("%s", writer.summary.c_str());
    // A file not written fails the stage: the checks that follow would only miss it.
    if (writer.failures) std::exit(1);
}

}  // namespace

static TBenchRegistration gBlackBoxFiles("blackbox-files", WriteBlackBoxFiles, true);
