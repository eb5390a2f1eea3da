// An encrypted document previewed in the open dialog and then opened, through the program's own wiring: the
// password the preview was read with is kept for that file, so the user is asked once; another file still asks.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/FilePreviewPanel.h"
#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "foundation/Seam.h"
#include "foundation/streams/EncryptionManager.h"

namespace previewpasswordwiringtest {

namespace {

constexpr char kPassword[] = "Sesame 7";
int gAsked = 0;

// Both documents are saved with this one password, so the answer fits either of them, and only the
// count tells whether a question was asked.
bool AnswerPassword(const std::string&, std::string& password) {
    ++gAsked;
    password = kPassword;
    return true;
}

// Narrows each character by itself, which is enough for the plain ASCII texts used here, and drops
// the paragraph's end mark.
std::string FirstLine(TDoc& doc) {
    std::wstring w;
    doc.GetParTextW(0, w);
    std::string s(w.begin(), w.end());
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

class PreviewPasswordWiringTest : public apptest::TStartedProgram {
protected:
    // A document saved encrypted by the program, then closed.
    std::string SavedEncrypted(const std::string& name, const std::string& text) {
        TDoc* doc = OpenRtf(name + ".rtf", "{\\rtf1\\ansi " + text + "\\par}");
        EXPECT_NE(doc, nullptr);
        // EXPECT_NE does not stop the function, and ASSERT cannot be used in one that returns a
        // value. The empty path tells the caller instead.
        if (!doc) return {};
        const std::string path = folder_ + name + ".cod";
        doc->FileName = path;
        // The document holds its password in protected form, not as plain text.
        doc->Password = GetEncryptionManager().ProtectString(kPassword);
        TDocSavingOptions options;
        options.FormatId = ffEncrypted;
        doc->GetWholeRange(options.Range);
        EXPECT_EQ(0, doc->Save(options)) << "written";
        // With the document closed, a later opening has to read the file and needs its password.
        RemoveAllDocuments();
        return path;
    }
    // The open dialog's preview of a file in a mode ("All Document Types": the format is detected).
    void Preview(const std::string& path, uint8_t mode) {
        Options().internal.openDlgPreview = mode;
        HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 500, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        {
            // The inner block destroys the panel before the parent window it was built in.
            TFilePreviewPanel panel(false, false);
            panel.Build(parent, TRect{0, 0, 280, 420});
            panel.ShowFile(path, 8);
            EXPECT_TRUE(panel.Loaded());
        }
        DestroyWindow(parent);
    }
};

}  // namespace

TEST_F(PreviewPasswordWiringTest, AnEncryptedFilePreviewedThenOpenedAsksForItsPasswordOnce) {
    const std::string letter = SavedEncrypted("letter", "Sealed plan");
    const std::string other = SavedEncrypted("other", "Other plan");
    ASSERT_FALSE(letter.empty());
    // Starts from the services the program installed and replaces only the question, so the
    // remembered password still comes from the program's own wiring.
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    ASSERT_NE(dialogs.rememberedPassword, nullptr) << "the start-up installs the dispatcher's memory";
    dialogs.askOpenPassword = AnswerPassword;
    TSeamScope<TDocDialogServices> scope(dialogs);
    for (const uint8_t mode : {pmReadable, pmProperties}) {
        SCOPED_TRACE(static_cast<int>(mode));
        gAsked = 0;
        Preview(letter, mode);
        EXPECT_EQ(gAsked, 1) << "the preview asks";
        ASSERT_TRUE(DocDispatcher()->OpenDocument(letter, kFormatDetect, odOrdinary));
        EXPECT_EQ(gAsked, 1) << "opening the file just previewed does not ask again";
        ASSERT_NE(ActiveDocument(), nullptr);
        EXPECT_EQ(FirstLine(*ActiveDocument()), "Sealed plan");
        RemoveAllDocuments();
        // Without this the password kept in the first round could answer the second round's
        // preview, and the count of 1 expected there would not be reached.
        DocDispatcher()->ForgetPreviewedFile();
    }
    // The preview of one file asks once and the opening of the other asks again, which makes two.
    gAsked = 0;
    Preview(letter, pmReadable);
    ASSERT_TRUE(DocDispatcher()->OpenDocument(other, kFormatDetect, odOrdinary));
    EXPECT_EQ(gAsked, 2) << "another file than the one previewed asks";
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(FirstLine(*ActiveDocument()), "Other plan");
}

}  // namespace previewpasswordwiringtest
