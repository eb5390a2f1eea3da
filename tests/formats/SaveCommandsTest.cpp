// The save commands: which dialog each case leads to, the guards against open documents and lost formatting,
// copies that leave the document as it was, and the restored safe copy that a save makes redundant.
#include <gtest/gtest.h>

#include "SaveCommandsSupport.h"
#include "formats/DocFileServices.h"
#include "formats/save/SaveCommandsInternal.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

using namespace formatstest;
using namespace savetest;

namespace {

// What matters in this pair is the bold run: saving the second as plain text loses font formatting
// and brings up the confirmation, saving the first loses nothing.
const char kPlainRtf[] = "{\\rtf1\\ansi Plain words only\\par}";
const char kBoldRtf[] = "{\\rtf1\\ansi Plain {\\b bold} words\\par}";

// Writes the same ten characters whatever the document holds, so a test can tell by the bytes that
// the plain text writer made the file; 0 reports success.
uint8_t TextWriter(TDocSaveContext& ctx) {
    WriteText(ctx, "plain text");
    return 0;
}

// Counts the optional confirmations by number and answers them.
class TConfirmations {
public:
    // The service is a static function with no object to reach, so the answer and the list live in
    // static members and one instance should be alive at a time. Clearing the list starts the
    // count anew for each instance.
    explicit TConfirmations(int answer) : scope_(Services()) {
        gAnswer = answer;
        gAsked.clear();
    }
    static inline std::vector<int> gAsked;

private:
    static int Confirm(int number, const std::string&) {
        gAsked.push_back(number);
        return gAnswer;
    }
    static TDocFileServices Services() {
        TDocFileServices s = Answers<TDocFileServices>();
        s.confirmOptional = Confirm;
        return s;
    }
    static inline int gAnswer = mrYes;
    TSeamScope<TDocFileServices> scope_;
};

}  // namespace

TEST(SaveCommands, SaveOnAnOpenDocumentFileAsksForANameWithTheDefaultExtension) {
    TSaveEnvironment env;
    TDocFile odt("odt bytes", ".odt");
    auto read = rtftest::ReadRtfText(kPlainRtf);
    TDoc& doc = *read.Doc;
    // Set by hand because DocAtFile would save RTF over the .odt bytes that the test compares at
    // the end.
    doc.FileName = odt.Path();
    doc.FormatId = ffOpenDocument;
    doc.SetModified(true);
    // An empty script cancels the first dialog, so FileSave must end with scNotSaved and leave the
    // file and the modified state alone.
    TSaveDialogScript dialogs({});
    TMessageCapture messages(mrOK);
    EXPECT_EQ(FileSave(doc), scNotSaved);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].FileName, RemoveFileExt(odt.Path()) + ".rtf");
    EXPECT_EQ(dialogs.Requests()[0].FormatId, ffRtf);
    EXPECT_EQ(dialogs.Requests()[0].Title, "Save Document As");
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("doesn't support saving documents in the"), std::string::npos);
    EXPECT_EQ(FileBytes(odt.Path()), "odt bytes");
    EXPECT_TRUE(doc.Modified);
}

TEST(SaveCommands, SaveAsOntoAnotherOpenDocumentIsRefusedOntoItsOwnPathAllowed) {
    TSaveEnvironment env;
    TDocFile own("", ".rtf"), other("other document", ".rtf"), elsewhere("", ".rtf");
    auto doc = DocAtFile(kPlainRtf, own.Path());
    TDoc otherDoc(true);
    // Both paths are listed as open, so the guard has to tell the document's own entry from
    // another document's.
    TSaveEnvironment::gOpen = {{own.Path(), doc.get()}, {other.Path(), &otherDoc}};
    doc->SetModified(true);
    {
        // The first answer hits the other document and is refused with a message; the dialog comes
        // back and the second answer is accepted. That makes two requests and one message.
        TSaveDialogScript dialogs({{other.Path(), ffRtf}, {own.Path(), ffRtf}});
        TMessageCapture messages(mrOK);
        EXPECT_EQ(FileSaveAs(*doc, own.Path(), true), scSaved);
        EXPECT_EQ(dialogs.Requests().size(), 2u);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind("You cannot overwrite open documents. A document with same name (\"" +
                                                other.Path() + "\")",
                                            0),
                  0u);
    }
    EXPECT_EQ(FileBytes(other.Path()), "other document");
    EXPECT_EQ(FileBytes(own.Path()).rfind("{\\rtf1", 0), 0u);
    EXPECT_FALSE(doc->Modified);
    EXPECT_NE(doc->FileHandle, nullptr);
}

TEST(SaveCommands, FormattingLossIsAskedOncePerDocument) {
    TSaveEnvironment env;
    TWriterScope text(ffPlainText, TextWriter);
    // The counts cover both saves of a case together. With Yes on bold text, the first save asks
    // and turns the document into plain text, so the second shows its dialog but no question: one
    // question, two dialogs.
    struct Case {
        const char* rtf;
        int answer;
        size_t questions;     // over two saves
        size_t dialogs;       // over two saves
        int32_t savedFormat;  // the document's afterwards
    } cases[] = {
        {kBoldRtf, mrYes, 1, 2, ffPlainText},
        {kPlainRtf, mrYes, 0, 2, ffPlainText},
        // No: the dialog again with the default format (the script answers plain text again); the question is
        // asked again once a save in the default format has gone through.
        {kBoldRtf, mrNo, 2, 4, ffPlainText},
    };
    for (const Case& c : cases) {
        TDocFile own("", ".rtf"), txt("", ".txt");
        auto doc = DocAtFile(c.rtf, own.Path());
        TConfirmations confirmations(c.answer);
        // Three answers for up to four dialogs: in the No case the fourth request exceeds the list
        // and is cancelled, which ends the second save. The name and format checked below come
        // from a save that went through before.
        TSaveDialogScript dialogs({{txt.Path(), ffPlainText}, {txt.Path(), ffPlainText}, {txt.Path(), ffPlainText}});
        doc->SetModified(true);
        FileSaveAs(*doc, doc->FileName, true);
        doc->SetModified(true);
        FileSaveAs(*doc, doc->FileName, true);
        EXPECT_EQ(TConfirmations::gAsked.size(), c.questions) << c.rtf << c.answer;
        EXPECT_EQ(dialogs.Requests().size(), c.dialogs) << c.rtf << c.answer;
        // Index 1 is the dialog reopened after No, and it must propose the default format.
        if (c.answer == mrNo) EXPECT_EQ(dialogs.Requests()[1].FormatId, DefaultSaveFormat());
        EXPECT_EQ(doc->FormatId, c.savedFormat);
        EXPECT_EQ(doc->FileName, txt.Path());
    }
}

TEST(SaveCommands, FormattingLossListNamesWhatGoes) {
    struct Case {
        const char* rtf;
        int32_t format;
        // Each kind of loss is a line of its own, started by CR LF and a bullet; an empty string
        // means that nothing is lost.
        const char* list;
    } cases[] = {
        {kBoldRtf, ffPlainText, "\r\n* Font formatting."},
        {kBoldRtf, ffRtf, ""},
        {kBoldRtf, ffEncrypted, ""},
        {"{\\rtf1\\ansi {\\pard\\qc one\\par}{\\pard two\\par}}", ffPlainText, "\r\n* Paragraph formatting."},
        {kPlainRtf, ffPlainText, ""},
    };
    for (const Case& c : cases) {
        auto read = rtftest::ReadRtfText(c.rtf);
        EXPECT_EQ(ListFormattingLoss(*read.Doc, nullptr, c.format), c.list) << c.rtf << " " << c.format;
    }
}

TEST(SaveCommands, SaveCopyAsKeepsFormatNameAndModifiedState) {
    TSaveEnvironment env;
    TWriterScope text(ffPlainText, TextWriter);
    TDocFile own("", ".rtf"), copy("old copy", ".txt");
    auto doc = DocAtFile(kBoldRtf, own.Path());
    const std::string saved = FileBytes(own.Path());
    // Comparing the handle itself at the end checks that the document still holds its own file as
    // before the copy.
    void* held = doc->FileHandle;
    doc->SetModified(true);
    // A recognisable value: a plain text save that stored its own encoding in the document would
    // change it.
    doc->TextEncoding = 3;
    TConfirmations confirmations(mrYes);
    TSaveDialogScript dialogs({{copy.Path(), ffPlainText}});
    EXPECT_EQ(FileSaveCopyAs(*doc), scSaved);
    EXPECT_EQ(FileBytes(copy.Path()), "plain text");
    EXPECT_EQ(FileBytes(own.Path()), saved);
    EXPECT_EQ(doc->FileName, own.Path());
    EXPECT_EQ(doc->FormatId, ffRtf);
    EXPECT_EQ(doc->TextEncoding, 3);
    EXPECT_TRUE(doc->Modified);
    EXPECT_EQ(doc->FileHandle, held);
    EXPECT_EQ(dialogs.Requests()[0].Title, "Save Copy As...");
}

TEST(SaveCommands, SaveCopyAsOntoAnOpenDocumentAsksAgain) {
    TSaveEnvironment env;
    TDocFile own("", ".rtf"), copy("", ".rtf");
    auto doc = DocAtFile(kPlainRtf, own.Path());
    // The document's own path counts as open here too. Save As may write there, but a copy may
    // not, so the first answer leads to a message and a second dialog.
    TSaveEnvironment::gOpen = {{own.Path(), doc.get()}};
    const std::string saved = FileBytes(own.Path());
    TSaveDialogScript dialogs({{own.Path(), ffRtf}, {copy.Path(), ffRtf}});
    TMessageCapture messages(mrOK);
    EXPECT_EQ(FileSaveCopyAs(*doc), scSaved);
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(FileBytes(copy.Path()), saved);
}

TEST(SaveCommands, SavingARestoredSafeCopyDeletesIt) {
    TSaveEnvironment env;
    struct Case {
        bool fromCopyFlag;  // 72: the restored document goes through Save As
        size_t dialogs;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        TDocFile own("", ".rtf");
        auto doc = DocAtFile(kPlainRtf, own.Path());
        const std::string copy = GetUniqueTempFileName(".vqd");
        SaveStringToFile(copy, "{\\rtf1 restored}");
        doc->HeldFileName = copy;
        // Opened without delete sharing, so the save has to close this handle before the file can
        // be deleted.
        doc->HeldFileHandle = OpenFileSequential(copy, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
        doc->SetStateFlag(sfHoldsFile, true);
        doc->SetStateFlag(72, c.fromCopyFlag);
        doc->SetModified(true);
        TSaveDialogScript dialogs({{own.Path(), ffRtf}});
        EXPECT_EQ(FileSave(*doc), scSaved);
        EXPECT_EQ(dialogs.Requests().size(), c.dialogs);
        EXPECT_FALSE(FileExists(copy)) << c.fromCopyFlag;
        EXPECT_FALSE(doc->GetStateFlag(sfHoldsFile));
        EXPECT_TRUE(doc->HeldFileName.empty());
        EXPECT_FALSE(doc->Modified);
    }
}

TEST(SaveCommands, PlainTextAsksForTheEncodingOnlyWhenTheOptionSaysAsk) {
    TSaveEnvironment env;
    TWriterScope text(ffPlainText, TextWriter);
    // -1 stands for asking, 2 for a fixed encoding that needs no question.
    for (int32_t option : {-1, 2}) {
        Options().loadSave.txtEncoding = option;
        TDocFile own("", ".rtf"), txt("", ".txt");
        auto doc = DocAtFile(kPlainRtf, own.Path());
        TSaveDialogScript dialogs({{txt.Path(), ffPlainText}});
        // The constructor of TSaveDialogScript clears the requests but not this counter, so it is
        // reset by hand for each option.
        TSaveDialogScript::gEncodingAsked = 0;
        EXPECT_EQ(FileSaveAs(*doc, own.Path(), true), scSaved);
        EXPECT_EQ(TSaveDialogScript::gEncodingAsked, option < 0 ? 1 : 0);
    }
}

TEST(SaveCommands, EncodingPreviewIsCutAtItsLength) {
    auto small = rtftest::ReadRtfText("{\\rtf1\\ansi ab\\par cd\\par}");
    EXPECT_EQ(TextEncodingPreview(*small.Doc, nullptr).rfind(L"ab\r\ncd\r\n", 0), 0u);
    std::string rtf = "{\\rtf1\\ansi ";
    // Each paragraph gives 98 letters plus CR LF, 100 characters in the preview, so 1400 of them
    // make 140000, which must exceed the limit for the cut to show. The space after \par ends the
    // control word and is no text.
    for (int i = 0; i < 1400; ++i) rtf += std::string(98, static_cast<char>('a' + i % 26)) + "\\par ";
    rtf += "}";
    auto big = rtftest::ReadRtfText(rtf);
    const std::wstring preview = TextEncodingPreview(*big.Doc, nullptr);
    EXPECT_EQ(preview.size(), kEncodingPreviewLength);
    EXPECT_EQ(preview.substr(0, 100), std::wstring(98, L'a') + L"\r\n");
}

TEST(SaveCommands, TemplatesStayInTheTemplatesFolder) {
    TSaveEnvironment env;
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(kPlainRtf, own.Path());
    // Static so that the lambda below can use it without a capture.
    static std::string folder;
    folder = GetUniqueTempFileName("") + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    TSaveCommandServices s = Answers<TSaveCommandServices>();
    s.templatesFolder = [] { return folder; };
    TSeamScope<TSaveCommandServices> scope(s);
    const std::string outside = GetUniqueTempFileName(".rtf");
    // The path outside the folder is refused with a message and nothing is written there; the
    // second answer lies inside and is saved.
    TSaveDialogScript dialogs({{outside, ffRtf}, {folder + "Letter.rtf", ffRtf}});
    TMessageCapture messages(mrOK);
    EXPECT_EQ(FileSaveAsTemplate(*doc), scSaved);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("Document templates should be stored under this folder", 0), 0u);
    EXPECT_FALSE(FileExists(outside));
    EXPECT_TRUE(FileExists(folder + "Letter.rtf"));
    EXPECT_EQ(dialogs.Requests()[0].FileName, folder + ExtractFileName(own.Path()));
    EXPECT_EQ(doc->FileName, own.Path());
    DeleteFileA((folder + "Letter.rtf").c_str());
    RemoveDirectoryA(folder.c_str());
}
