// The Insert dialogs of dates, fields and hyperlinks, each read from its resource, filled and painted (target
// 50 ms each): the Date & Time dialog renders every format of the language, the Field dialog lists the styles,
// bookmarks and notes of a document of 1,000 paragraphs with 500 bookmarks, the hyperlink dialog opens on a
// selection, the Picture dialog on a PNG and a JPEG of 1,600 x 1,200 pixels (their sizes read from the files).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "dialogs/insert/DateTimeForm.h"
#include "dialogs/insert/FieldForm.h"
#include "dialogs/insert/HyperlinkForm.h"
#include "dialogs/insert/ShpFormatForm.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "BenchPictures.h"
#include "foundation/streams/Stream.h"
#include "graphics/Jpeg.h"
#include "graphics/Png.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/rtf/RtfReader.h"
#include "foundation/CommandIds.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "layout/LayoutEngine.h"

namespace {

constexpr int kDialogDocParagraphs = 1000;
constexpr int kBookmarkEvery = 2;
constexpr uint8_t kNoFieldType = 255;

std::string MarkedRtf() {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < kDialogDocParagraphs; ++i) {
        const std::string name = "mark" + std::to_string(i);
        if (i % kBookmarkEvery == 0)
            rtf += "{\\*\\bkmkstart " + name + "}Text " + std::to_string(i) + "{\\*\\bkmkend " + name + "}\\par ";
        else
            rtf += "Plain text of a paragraph\\par ";
    }
    return rtf + "}";
}

void ReportInsertDialog(const char* label, double ms) {
    NoteFigure(label, ms);
    std::printf("%-60s %8.1f ms  (target 50 ms: %s)\n", label, ms, ms < 50 ? "met" : "MISSED");
}

// A PNG and a JPEG of a camera-like picture, each backing a shape of its own (floating and inline).
void RunPictureDialogBenchmark(TApp& app) {
    TBitmap picture;
    MakeShadedPicture(picture, 1600, 1200);
    TPNGImage png;
    png.Assign(&picture);
    TMemoryStream pngBytes;
    png.SaveToStream(pngBytes);
    const std::vector<uint8_t> jpegBytes = EncodeJpeg(picture, 85);
    std::vector<std::unique_ptr<TShape>> shapes;
    for (int i = 0; i < 2; ++i) {
        shapes.push_back(std::make_unique<TShape>(nullptr));
        TShape& shape = *shapes.back();
        shape.Picture->SetKind(i == 0 ? pkPng : pkJpeg);
        if (i == 0)
            shape.Picture->AttachFile(std::string(), pngBytes.Memory(), static_cast<int32_t>(pngBytes.Size()));
        else
            shape.Picture->AttachFile(std::string(), jpegBytes.data(), static_cast<int32_t>(jpegBytes.size()));
        shape.Props->NaturalWidth = 1600 * 15;
        shape.Props->NaturalHeight = 1200 * 15;
        if (i == 0) {
            shape.Props->LayoutKind = lkSquare;
            shape.Props->FloatRect = TRect{0, 0, 4800, 3600};
        }
    }
    std::vector<TShape*> list;
    std::vector<TShapeProps*> props;
    std::vector<std::unique_ptr<TShapeProps>> copies;
    for (auto& shape : shapes) {
        list.push_back(shape.get());
        copies.push_back(std::make_unique<TShapeProps>());
        copies.back()->Assign(*shape->Props);
        props.push_back(copies.back().get());
    }
    ReportInsertDialog("picture dialog: a PNG and a JPEG merged, their files read, painted", BestOfRounds([&] {
               TShpFormatForm* form = NewShpFormatForm(list, props);
               form->Show();
               return form;
           }, app));
}

void RunInsertDialogBenchmarks() {
    InitLayoutEngine();
    RegisterDocReader(ffRtf, ReadRtf);
    RegisterStartupClasses();
    auto app = std::make_unique<TApp>();
    std::unique_ptr<TDoc> doc = OpenFromMemory(MarkedRtf());
    if (!doc) {
        std::printf("insert dialogs: the document did not open\n");
        return;
    }
    ReportInsertDialog("date and time dialog: every format rendered, painted", BestOfRounds([] {
               TDateTimeForm* form = NewDateTimeForm(UserDateLanguage());
               form->Show();
               return form;
           }, *app));
    ReportInsertDialog("field dialog: 500 bookmarks and the styles listed, painted", BestOfRounds([&] {
               TFieldForm* form = NewFieldForm(*doc, kNoFieldType, {std::wstring()});
               form->Show();
               return form;
           }, *app));
    doc->Select(0, 0, 0, 4);
    ReportInsertDialog("hyperlink dialog: opened on a selection, painted", BestOfRounds([&] {
               THyperlinkForm* form = NewHyperlinkForm(*doc, kCmdInsertHyperlink);
               form->Show();
               return form;
           }, *app));
    RunPictureDialogBenchmark(*app);
}

}  // namespace

VELMORAN_BENCH_GROUP("insert-dialogs", RunInsertDialogBenchmarks);
