// A failed Word binary save never costs the original: every step of the compound file and of the safe write made
// to fail in turn leaves the old file byte for byte, the document modified and held, and the user told.
#include <gtest/gtest.h>

#include "DocWriterSupport.h"
#include "SaveCommandsSupport.h"
#include "document/paragraphs/Par.h"
#include "formats/save/SaveCommands.h"
#include "foundation/files/Files.h"
#include "foundation/streams/SafeFileStream.h"

using namespace formatstest;
using namespace savetest;

namespace {

std::string LongRtf() {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 2000; ++i) rtf += "Paragraph " + std::to_string(i) + " with {\\b bold} words.\\par ";
    return rtf + "}";
}

}  // namespace

TEST(DocWriterSafety, EveryFailedStepKeepsTheOriginal) {
    TSaveEnvironment env;
    formatstest::TWriterScope writer(ffWord, WriteDoc);
    TDocFile file("-", ".doc");
    auto doc = DocAtFile(LongRtf(), file.Path());
    doc->FormatId = ffWord;
    doc->SetModified(true);
    ASSERT_EQ(FileSave(*doc), scSaved);
    auto back = docwrite::ReadDocBytes(FileBytes(file.Path()));
    ASSERT_TRUE(back);
    EXPECT_EQ(rtftest::MainText(*doc), rtftest::MainText(*back));
    // Count the steps of one good save.
    InjectDocStreamFault(dssCreate, 0);
    InjectSafeFileFault(sfsCreate, 0);
    doc->SetModified(true);
    ASSERT_EQ(FileSave(*doc), scSaved);
    const int docSteps[3] = {DocStreamStepCount(dssCreate), DocStreamStepCount(dssWrite),
                             DocStreamStepCount(dssCommit)};
    const int fileSteps[4] = {SafeFileStepCount(sfsCreate), SafeFileStepCount(sfsWrite),
                              SafeFileStepCount(sfsFlush), SafeFileStepCount(sfsReplace)};
    // The compound file, "WordDocument" and "1Table" ("Data" only holds pictures); the two streams and one
    // property at a time, 12 of the summary and 5 of the document summary; both sets and the storage.
    EXPECT_EQ(docSteps[dssCreate], 3);
    EXPECT_EQ(docSteps[dssWrite], 19);
    EXPECT_EQ(docSteps[dssCommit], 3);
    EXPECT_EQ(fileSteps[sfsReplace], 1);
    const std::string text = rtftest::MainText(*doc);
    auto check = [&](const std::string& what) {
        const std::string before = FileBytes(file.Path());
        TMessageCapture answers(mrCancel);
        doc->SetModified(true);
        EXPECT_EQ(FileSave(*doc), scNotSaved) << what;
        InjectDocStreamFault(dssCreate, 0);
        InjectSafeFileFault(sfsCreate, 0);
        EXPECT_TRUE(FileBytes(file.Path()) == before) << what;
        EXPECT_TRUE(doc->Modified) << what;
        EXPECT_NE(doc->FileHandle, nullptr) << what;
        EXPECT_FALSE(answers.Texts().empty()) << what;
        EXPECT_EQ(text, rtftest::MainText(*doc)) << what;
    };
    for (int step = 0; step < 3; ++step)
        for (int k = 1; k <= docSteps[step]; ++k) {
            InjectDocStreamFault(static_cast<TDocStreamStep>(step), k);
            check("stream step " + std::to_string(step) + " #" + std::to_string(k));
        }
    for (int step = 0; step < 4; ++step)
        for (int k = 1; k <= fileSteps[step]; ++k) {
            InjectSafeFileFault(static_cast<TSafeFileStep>(step), k);
            check("file step " + std::to_string(step) + " #" + std::to_string(k));
        }
    doc->SetModified(true);
    EXPECT_EQ(FileSave(*doc), scSaved);
    EXPECT_FALSE(doc->Modified);
}

TEST(DocWriterSafety, UncreatableTargetFailsWithAMessage) {
    TSaveEnvironment env;
    formatstest::TWriterScope writer(ffWord, WriteDoc);
    auto read = rtftest::ReadRtfText("{\\rtf1\\ansi text\\par}");
    ASSERT_TRUE(read.Ok);
    TDoc& doc = *read.Doc;
    doc.FileName = GetCurrentFolder() + "\\no-such-folder-" + std::to_string(GetCurrentProcessId()) + "\\x.doc";
    TMessageCapture answers(mrCancel);
    TDocSavingOptions options;
    options.FormatId = ffWord;
    doc.GetMainTextRange(options.Range);
    EXPECT_EQ(2, doc.Save(options));
    EXPECT_FALSE(answers.Texts().empty());
    EXPECT_EQ("<missing>", FileBytes(doc.FileName));
}
