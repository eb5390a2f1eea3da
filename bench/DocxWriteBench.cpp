// Benchmarks of the Word Open XML writer: the 1,000-page benchmark document saved as .docx over its own file
// (trees, text, deflate and the safe replacement of the file all in), the structured variant with lists and
// a table every forty paragraphs, and that variant with a picture every forty paragraphs; the phases apart and
// the package's size. Each package is read back and its text compared with the document's.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "BenchPictures.h"
#include "RtfDocumentBuilder.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxWriter.h"
#include "foundation/files/Files.h"
#include "foundation/streams/Stream.h"
#include "graphics/Jpeg.h"
#include "graphics/Png.h"
#include "foundation/files/ProgramFolders.h"
#include "layout/LayoutEngine.h"

namespace {


uint8_t SaveDocx(TDoc& doc) {
    TDocSavingOptions options;
    options.FormatId = ffWordXml;
    doc.GetMainTextRange(options.Range);
    return doc.Save(options);
}

// The text of each paragraph of the main story.
std::vector<std::wstring> MainText(TDoc& doc) {
    std::vector<std::wstring> out;
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last && i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->UpdateWideText();
        out.push_back(par->GetWideText());
    }
    return out;
}

// Reads the saved package back and compares its text with the document's, paragraph by paragraph.
void RoundTrip(const char* label, TDoc& doc, const std::string& path) {
    std::string bytes;
    {
        TMemory file;
        file.LoadFromFile(path);
        bytes.assign(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Length()));
    }
    std::unique_ptr<TDoc> back;
    const double ms = TimeOnce([&] { back = OpenFromMemory(bytes); });
    if (!back) {
        std::printf("  (round trip, %s: the package could not be read back)\n", label);
        return;
    }
    const std::vector<std::wstring> a = MainText(doc), b = MainText(*back);
    size_t differ = 0, first = a.size();
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            ++differ;
            first = std::min(first, i);
        }
    std::printf("  (round trip, %s: read back in %.1f ms; %zu paragraphs written, %zu read, %zu differ in text%s%s; "
                "%d pictures written, %d read)\n",
                label, ms, a.size(), b.size(), differ, differ ? ", the first is " : "",
                differ ? std::to_string(first).c_str() : "", doc.Shapes.Count(), back->Shapes.Count());
}

std::string EncodedPicture(bool jpeg, int width, int height) {
    TPNGImage png;
    MakeShadedPicture(png, width, height);
    TMemoryStream stream;
    if (jpeg) {
        TJPEGImage image;
        image.Assign(&png);
        image.SaveToStream(stream);
    } else {
        png.SaveToStream(stream);
    }
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// An inline picture at the start of every fortieth paragraph (not a heading), from four distinct pictures: two
// PNG, two JPEG, so that each file is stored once and most shapes share one.
int AddPictures(TDoc& doc) {
    const std::string pictures[4] = {EncodedPicture(false, 240, 160), EncodedPicture(true, 320, 240),
                                     EncodedPicture(false, 160, 240), EncodedPicture(true, 200, 200)};
    const int32_t last = doc.GetStoryLastPar(stMain);
    int added = 0;
    for (int32_t i = 10; i <= last; i += 40) {
        TPar* par = doc.GetPar(i);
        if (par->Format.InTable) continue;
        const std::string& bytes = pictures[added % 4];
        auto shape = std::make_unique<TShape>(&doc);
        if (!shape->Picture->AttachFile(std::string(), bytes.data(), static_cast<int32_t>(bytes.size()))) break;
        shape->Picture->SetKind(added % 2 ? pkJpeg : pkPng);
        shape->Props->LayoutKind = lkInline;
        shape->Props->ScaleX = shape->Props->ScaleY = 100;
        shape->Props->NaturalWidth = 2400;
        shape->Props->NaturalHeight = 1800;
        TShape* s = shape.release();
        doc.AddShape(s);
        const std::string old(reinterpret_cast<const char*>(par->Content.Data()), static_cast<size_t>(par->Content.Length()));
        par->SetContent(nullptr, 0);
        par->AppendObjectChar(ckAnchoredObject, s->Handle());
        std::string content(reinterpret_cast<const char*>(par->Content.Data()), static_cast<size_t>(par->Content.Length()));
        content += old;
        par->SetContent(reinterpret_cast<const uint8_t*>(content.data()), static_cast<int32_t>(content.size()));
        ++added;
    }
    return added;
}

void Measure(const char* label, TDoc& doc, const std::string& path) {
    doc.FileName = path;
    if (SaveDocx(doc) != 0) {
        std::printf("  (saving %s failed)\n", label);
        return;
    }
    const std::string name = std::string("Save as DOCX over its own file, ") + label + " (per document)";
    const double seconds = Bench(name.c_str(), 1, [&] { gBenchSink = SaveDocx(doc); });
    const TDocxWriteTimes& t = LastDocxWriteTimes();
    std::printf("  (%.1f ms per save, the budget is 250 ms: trees and text paragraphs' markup %.1f ms,"
                " trees' text %.1f ms, zip and replace %.1f ms, trees given back %.1f ms; package %.2f MB)\n",
                seconds * 1000.0, t.Build * 1000.0, t.Serialize * 1000.0, t.Zip * 1000.0, t.Release * 1000.0,
                static_cast<double>(t.Bytes) / 1048576.0);
    // Processor time over several saves (Wine counts it in ticks): the saving thread's, and the rest of the
    // process's, which is the deflate worker's. On one core the save takes their sum; with a core to spare the
    // larger of the two.
    constexpr int kCpuRounds = 6;
    const double thread0 = ThreadCpuMs(), process0 = ProcessCpuMs();
    for (int round = 0; round < kCpuRounds; ++round) gBenchSink = SaveDocx(doc);
    const double thread = (ThreadCpuMs() - thread0) / kCpuRounds;
    const double others = (ProcessCpuMs() - process0) / kCpuRounds - thread;
    std::printf("  (processor time per save: %.1f ms saving thread, %.1f ms other threads (the deflate worker))\n",
                thread, others);
    doc.CloseFile();
    RoundTrip(label, doc, path);
}

void RunDocxWriteBenchmarks() {
    InitLayoutEngine();
    InstallDocxWriter();
    InstallDocxReader();
    std::string folder = GetCurrentFolder();
    AddTrailingBackslash(folder);
    folder += "docxwritebench\\";
    ForceFolder(folder);
    {
        TDoc doc(true);
        docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        std::printf("  (prose: %d paragraphs)\n", doc.GetParCount());
        Measure("prose", doc, folder + "long.docx");
    }
    {
        TDoc doc(true);
        docbench::BuildStructuredDocument(doc, kThousandPageParagraphs);
        std::printf("  (structured: %d paragraphs, %d table rows)\n", doc.GetParCount(), doc.TableRows.Count());
        Measure("lists and tables", doc, folder + "structured.docx");
    }
    {
        TDoc doc(true);
        docbench::BuildStructuredDocument(doc, kThousandPageParagraphs);
        const int pictures = AddPictures(doc);
        std::printf("  (pictures: %d paragraphs, %d table rows, %d inline pictures from 4 files)\n", doc.GetParCount(),
                    doc.TableRows.Count(), pictures);
        Measure("lists, tables and pictures", doc, folder + "pictures.docx");
    }
    if (!getenv("VELMORAN_KEEP_DOCX")) DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("docx-write", RunDocxWriteBenchmarks);
