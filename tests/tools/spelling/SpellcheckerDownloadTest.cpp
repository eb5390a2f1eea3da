// The offer to download a missing spellchecker: each queued language asked about once, the installer fetched by
// its language's code, run after exit only when its signature holds and the user lets the program close.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/Processes.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/SpellcheckerDownload.h"

namespace {

std::vector<int> gOfferAnswers;  // the answers to question 49, in turn; No once they run out
std::vector<uint8_t> gOptionalIds;
int gCloseAnswer = mrOK;
int gCloseQuestions = 0;
std::vector<std::string> gUrls;
bool gDownloadWorks = true;
bool gSigned = true;

int AnswerOffer(const std::string&, TMsgKind, uint16_t, uint8_t id) {
    gOptionalIds.push_back(id);
    return gOptionalIds.size() <= gOfferAnswers.size() ? gOfferAnswers[gOptionalIds.size() - 1] : mrNo;
}

int AnswerClose(const std::string& text, TMsgKind, uint16_t) {
    if (text.find("needs to be closed now") != std::string::npos) ++gCloseQuestions;
    return gCloseAnswer;
}

bool FakeDownload(const std::string& url, const std::string& file) {
    gUrls.push_back(url);
    if (!gDownloadWorks) return false;
    SaveStringToFile(file, "MZ an installer");
    return true;
}

bool FakeSignature(const std::string&) { return gSigned; }

class SpellcheckerDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        gOfferAnswers.clear();
        gOptionalIds.clear();
        gCloseAnswer = mrOK;
        gCloseQuestions = 0;
        gUrls.clear();
        gDownloadWorks = true;
        gSigned = true;
        SetRunAfterExitProgram("", "");
        SetSpellcheckDownloadServer("https://downloads.example/");
        TSpellcheckDialogServices dialog;
        dialog.optionalMessage = AnswerOffer;
        oldDialog_ = Install<TSpellcheckDialogServices>(dialog);
        TAskUserServices ask;
        ask.msgBox = AnswerClose;
        oldAsk_ = Install<TAskUserServices>(ask);
        oldHooks_ = Install<TSpellcheckerDownloadTestHooks>({FakeDownload, FakeSignature});
        TSpellcheckManager& m = SpellcheckManager();
        savedQueue_ = m.LanguagesToOffer;
        savedOffered_ = m.LanguagesOffered;
        m.LanguagesToOffer.clear();
        m.LanguagesOffered = 0;
    }
    void TearDown() override {
        TSpellcheckManager& m = SpellcheckManager();
        m.LanguagesToOffer = savedQueue_;
        m.LanguagesOffered = savedOffered_;
        Install<TSpellcheckerDownloadTestHooks>(oldHooks_);
        Install<TAskUserServices>(oldAsk_);
        Install<TSpellcheckDialogServices>(oldDialog_);
        SetSpellcheckDownloadServer("");
        SetRunAfterExitProgram("", "");
        DeleteFileA((GetTempFolder() + "Velmoran Word Processor Setup.exe").c_str());
    }
    void Queue(std::vector<LCID32> languages) { SpellcheckManager().LanguagesToOffer = std::move(languages); }

    TSpellcheckDialogServices oldDialog_;
    TAskUserServices oldAsk_;
    TSpellcheckerDownloadTestHooks oldHooks_;
    std::vector<LCID32> savedQueue_;
    size_t savedOffered_ = 0;
};

}  // namespace

// Two Norwegian languages are separate offers: the first declined, the second fetched by its own code and set
// to run after exit with the program's folder; nothing is offered again in this run.
TEST_F(SpellcheckerDownloadTest, AnAcceptedInstallerRunsAfterExitWithTheProgramFolder) {
    Queue({1044, 2068});
    gOfferAnswers = {mrNo, mrYes};
    EXPECT_TRUE(SpellcheckerOfferPending());
    EXPECT_TRUE(OfferSpellcheckerDownload());
    EXPECT_EQ(gOptionalIds, (std::vector<uint8_t>{49, 49}));
    ASSERT_EQ(gUrls.size(), 1u);
    EXPECT_EQ(gUrls[0], "https://downloads.example/download/spellcheck/velmoran_spellcheck_no_nynorsk.exe");
    EXPECT_EQ(gCloseQuestions, 1);
    EXPECT_EQ(RunAfterExitProgram(), GetTempFolder() + "Velmoran Word Processor Setup.exe");
    EXPECT_EQ(RunAfterExitParams(), "\"-d" + ProgramFolder() + "\"");
    EXPECT_FALSE(SpellcheckerOfferPending());
    gOptionalIds.clear();
    SetRunAfterExitProgram("", "");
    EXPECT_FALSE(OfferSpellcheckerDownload());
    EXPECT_TRUE(gOptionalIds.empty()) << "each language is offered once per run";
}

// What keeps the installer from running: a failed download, a signature that does not hold (the file is not
// kept), Cancel on the close question, and another program already waiting to run after exit.
TEST_F(SpellcheckerDownloadTest, NothingRunsAfterExitUnlessEveryStepHolds) {
    struct TCase {
        const char* what;
        bool downloads, signedFile;
        int close;
        bool otherPending;
        int closeQuestions;
        size_t offers;
    } cases[] = {
        {"download fails", false, true, mrOK, false, 0, 1},
        {"unsigned", true, false, mrOK, false, 0, 1},
        {"cancelled", true, true, mrCancel, false, 1, 1},
        {"another program waits", true, true, mrOK, true, 0, 0},
    };
    for (const TCase& c : cases) {
        gOptionalIds.clear();
        gCloseQuestions = 0;
        SetRunAfterExitProgram("", "");
        SpellcheckManager().LanguagesOffered = 0;
        Queue({1033});
        gOfferAnswers = {mrYes};
        gDownloadWorks = c.downloads;
        gSigned = c.signedFile;
        gCloseAnswer = c.close;
        if (c.otherPending) SetRunAfterExitProgram("C:\\other.exe", "");
        EXPECT_FALSE(OfferSpellcheckerDownload()) << c.what;
        EXPECT_EQ(gCloseQuestions, c.closeQuestions) << c.what;
        EXPECT_EQ(gOptionalIds.size(), c.offers) << c.what;
        EXPECT_EQ(RunAfterExitProgram(), c.otherPending ? "C:\\other.exe" : "") << c.what;
        if (!c.signedFile) {
            EXPECT_FALSE(FileExists(GetTempFolder() + "Velmoran Word Processor Setup.exe")) << c.what;
        }
        if (c.downloads && !c.otherPending) {
            ASSERT_FALSE(gUrls.empty()) << c.what;
            EXPECT_EQ(gUrls.back(), "https://downloads.example/download/spellcheck/velmoran_spellcheck_en.exe") << c.what;
        }
    }
}

// The system's signature check refuses a file that carries no signature at all.
TEST_F(SpellcheckerDownloadTest, AnUnsignedFileFailsTheSystemsSignatureCheck) {
    TSpellFolder folder;
    folder.Write("setup.exe", "MZ not really a program");
    EXPECT_FALSE(InstallerSignatureValid(folder / "setup.exe"));
    EXPECT_FALSE(InstallerSignatureValid(folder / "missing.exe"));
}
