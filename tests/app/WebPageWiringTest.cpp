// Save As Web Page (command 230) through the program's own wiring: the web-page save dialog proposes an ".htm"
// name, the web-page dialog writes the page with its pictures, Cancel puts the web-page options back, a missing
// background picture keeps the dialog open, and the notes are numbered continuously only while the page is
// written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/formats/DocxReaderSupport.h"
#include "tests/formats/HtmlWriterSupport.h"
#include "tests/formats/SaveCommandsSupport.h"
#include "app/Seams.h"
#include "document/services/DocServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/ModalDriver.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "layout/view/CollapsedOutline.h"
#include "editing/EditingEngine.h"
#include "formats/FormatsEngine.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "formats/ColorText.h"
#include "framework/base/WndProcObject.h"
#include "dialogs/web/WebPageForm.h"

namespace webpagewiringtest {

using namespace savetest;
using D = TModalDriver;

namespace {

const char kHead[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";

std::string PngHex() {
    std::string hex;
    for (unsigned char c : docxtest::WhitePng()) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        hex += b;
    }
    return hex;
}

std::string PictureRtf() {
    return std::string(kHead) + "\\pard Harbour news. Page {\\pict\\pngblip\\picw96\\pich96\\picwgoal1440\\pichgoal720 " + PngHex() +
           "} text.\\par}";
}

// The pages the command writes are kept for the xmllint --html check when VELMORAN_HTML_DIR names a folder.
void KeepForHtmlCheck(const std::string& html) {
    char unixDir[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORAN_HTML_DIR", unixDir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    std::string dir = unixDir[0] == '/' ? std::string("Z:") + unixDir : std::string(unixDir);
    for (char& c : dir)
        if (c == '/') c = '\\';
    CreateDirectoryA(dir.c_str(), nullptr);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    SaveStringToFile(dir + "\\web-page-" + (test ? test->name() : "page") + ".htm", html);
}

// The background box's palette dropped and the button of that colour clicked, as the user would: "none" is the
// first special button, any other colour its cell.
D::TStep PickBackground(uint32_t color) {
    return [color](HWND d) {
        auto* form = dynamic_cast<TSaveAsWebForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        TColorPal& palette = *form->BkColorCmbBx->Palette();
        palette.BuildLayout();
        if (color == static_cast<uint32_t>(kNoWebBackColor)) {
            ASSERT_FALSE(palette.SpecialButtons().empty());
            palette.SpecialButtons().front()->Click();
            return;
        }
        for (TColorPalButton* cell : palette.CellButtons())
            if (cell->Value == color) return cell->Click();
        FAIL() << "no cell of colour " << std::hex << color;
    };
}

// The colour the background box shows when the dialog opens.
D::TStep ExpectBackgroundShown(uint32_t color) {
    return [color](HWND d) {
        auto* form = dynamic_cast<TSaveAsWebForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->BkColorCmbBx->Color(), color);
    };
}

TDoc* gActive = nullptr;
TDoc* ActiveDoc() {
    return gActive;
}

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// The program's seams, a document of the test's own as the active one, and the boxes recorded.
class WebPageWiring : public ::testing::Test {
protected:
    void SetUp() override {
        InitEditingEngine();
        InitFormatsEngine();
        InstallSeams();
        gBoxes.clear();
        TDocShellServices shell = Answers<TDocShellServices>();
        shell.activeDoc = ActiveDoc;
        previousShell_ = Install<TDocShellServices>(shell);
        previousBoxes_ = Install<TAskUserServices>({&RecordBox});
        Options().misc.webBkColor = kNoWebBackColor;
        Options().misc.webBkImg.clear();
        Options().misc.webSepFolder = true;
    }
    void TearDown() override {
        gActive = nullptr;
        Install<TAskUserServices>(previousBoxes_);
        Install<TDocShellServices>(previousShell_);
        RemoveSeams();
    }
    // Command 230 on the document, the save dialog answering the page path, the web-page dialog driven by steps.
    std::vector<TSaveDialogRequest> Run(TDoc& doc, const std::string& page, std::vector<D::TStep> steps) {
        gActive = &doc;
        TSaveDialogScript dialogs({{page, 0}});
        D form("Save As Web Page", std::move(steps));
        EXPECT_NE(CommandHook(kCmdSaveAsWebPage), nullptr);
        if (CommandHook(kCmdSaveAsWebPage)) CommandHook(kCmdSaveAsWebPage)(kCmdSaveAsWebPage);
        EXPECT_TRUE(form.Finished());
        return TSaveDialogScript::Requests();
    }

    TSaveEnvironment env_;
    htmlwtest::TPageFolder folder_;
    TDocShellServices previousShell_;
    TAskUserServices previousBoxes_;
};

}  // namespace

TEST_F(WebPageWiring, SaveWritesThePageWithItsTitleAndPicturesInTheirFolder) {
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(PictureRtf(), own.Path());
    const std::string page = folder_.Path() + "story.htm";
    // A file left from an earlier page of this name goes: the folder is emptied first.
    ForceFolder(folder_.Path() + "story_files");
    SaveStringToFile(folder_.Path() + "story_files\\stale.txt", "old");
    const auto requests = Run(*doc, page, {D::TypeInto("KeywordsEdt", "alpha, beta"), D::ClickOn("Save")});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Kind, sdkWebPage);
    EXPECT_EQ(requests[0].Title, "Save Document As Web Page...");
    EXPECT_EQ(requests[0].FileName.substr(requests[0].FileName.size() - 4), ".htm");
    const std::string html = FileBytes(page);
    EXPECT_NE(html.find("<title>Harbour news</title>"), std::string::npos) << html.substr(0, 600);
    EXPECT_NE(html.find("content=\"alpha, beta\""), std::string::npos);
    EXPECT_NE(html.find("src=\"story_files/Img000001.png\""), std::string::npos);
    EXPECT_TRUE(FileExists(folder_.Path() + "story_files\\Img000001.png"));
    EXPECT_FALSE(FileExists(folder_.Path() + "story_files\\stale.txt"));
    EXPECT_EQ(Options().misc.webKeywords, "alpha, beta");
    EXPECT_FALSE(doc->Modified) << "writing a page leaves the document as it was";
    KeepForHtmlCheck(html);
}

TEST_F(WebPageWiring, PicturesBesideThePageSkipNamesAlreadyTaken) {
    Options().misc.webSepFolder = false;
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(PictureRtf(), own.Path());
    SaveStringToFile(folder_.Path() + "Img000001.png", "taken");
    Run(*doc, folder_.Path() + "flat.htm", {D::ClickOn("Save")});
    EXPECT_NE(FileBytes(folder_.Path() + "flat.htm").find("src=\"Img000002.png\""), std::string::npos);
    EXPECT_EQ(FileBytes(folder_.Path() + "Img000001.png"), "taken");
    EXPECT_TRUE(FileExists(folder_.Path() + "Img000002.png"));
}

TEST_F(WebPageWiring, CancelPutsTheWholeOptionsRecordBack) {
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(std::string(kHead) + "\\pard Plain.\\par}", own.Path());
    const TMiscOptions before = Options().misc;
    const std::string page = folder_.Path() + "never.htm";
    Run(*doc, page,
        {D::ClickOn("Store pictures in a &separate folder"), PickBackground(0x0000FF),
         D::TypeInto("AuthorEdt", "Someone Else"), D::ClickOn("Cancel")});
    EXPECT_FALSE(FileExists(page));
    EXPECT_EQ(Options().misc.webSepFolder, before.webSepFolder);
    EXPECT_EQ(Options().misc.webBkColor, before.webBkColor);
    EXPECT_EQ(Options().misc.webAuthor, before.webAuthor);
    EXPECT_EQ(Options().misc.webKeywords, before.webKeywords);
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(WebPageWiring, AMissingBackgroundPictureRefusesSaveAndKeepsTheDialogOpen) {
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(std::string(kHead) + "\\pard Plain.\\par}", own.Path());
    const std::string missing = folder_.Path() + "gone.png";
    Options().misc.webBkImg = missing;
    const std::string page = folder_.Path() + "refused.htm";
    bool stillOpen = false;
    Run(*doc, page,
        {D::ClickOn("Save"), [&stillOpen](HWND d) { stillOpen = IsWindowVisible(d) != 0; }, D::ClickOn("Cl&ear"),
         D::ClickOn("Save")});
    EXPECT_EQ(gBoxes, (std::vector<std::string>{"Cannot open file \"" + missing + "\"."}));
    EXPECT_TRUE(stillOpen);
    // Cleared, the picture no longer stops the page.
    EXPECT_NE(FileBytes(page).find("Plain."), std::string::npos);
    EXPECT_TRUE(Options().misc.webBkImg.empty());
}

TEST_F(WebPageWiring, NotesAreContinuousForThePageAndTheSectionsKeepTheirRestarts) {
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(std::string(kHead) +
                             "\\sftnrestart\\pard One{\\chftn{\\footnote\\pard{\\chftn} First note.}}\\par\\sect"
                             "\\sftnrestart\\pard Two{\\chftn{\\footnote\\pard{\\chftn} Second note.}}\\par}",
                         own.Path());
    ASSERT_EQ(doc->Sections.Count(), 2);
    const std::string page = folder_.Path() + "notes.htm";
    Run(*doc, page, {D::ClickOn("Save")});
    const std::string html = FileBytes(page);
    EXPECT_NE(html.find(">2</a> Second note."), std::string::npos) << "the second note is numbered on from the first";
    KeepForHtmlCheck(html);
    for (int i = 0; i < doc->Sections.Count(); ++i)
        EXPECT_EQ(static_cast<TSection*>(doc->Sections[i])->FootnoteOptions.Restart, 1) << "section " << i;
}

// Text under a collapsed heading is on the page, and the heading is collapsed again afterwards.
TEST_F(WebPageWiring, TextUnderACollapsedHeadingIsOnThePage) {
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(std::string(kHead) +
                             "{\\stylesheet{\\s0 Normal;}{\\s1\\b heading 1;}}\\pard\\s1\\outlinelevel0 Chapter\\par"
                             "\\pard Hidden body text.\\par\\pard\\s1\\outlinelevel0 Next\\par\\pard Shown.\\par}",
                         own.Path());
    doc->GetPar(0)->Format.Collapsed = 1;
    MarkCollapsedSpansDirty(*doc);
    ASSERT_TRUE(IsParHidden(*doc, 1));
    const std::string page = folder_.Path() + "collapsed.htm";
    Run(*doc, page, {D::ClickOn("Save")});
    const std::string html = FileBytes(page);
    EXPECT_NE(html.find("Hidden body text."), std::string::npos) << html;
    KeepForHtmlCheck(html);
    EXPECT_TRUE(IsParHidden(*doc, 1)) << "the heading is collapsed again";
}

// The background box is the colour palette: a cell's colour is the page's background and stays in the options;
// the box shows it the next time; "(None)" takes it away again.
TEST_F(WebPageWiring, ThePalettesColourIsThePagesBackgroundAndNoneTakesItAway) {
    TDocFile own("", ".rtf");
    auto doc = DocAtFile(std::string(kHead) + "\\pard Plain.\\par}", own.Path());
    const std::string coloured = folder_.Path() + "coloured.htm";
    Run(*doc, coloured, {ExpectBackgroundShown(static_cast<uint32_t>(kNoWebBackColor)), PickBackground(0x0000FF),
                         D::ClickOn("Save")});
    EXPECT_EQ(Options().misc.webBkColor, 0x0000FF);
    EXPECT_NE(FileBytes(coloured).find("bgcolor=" + ColorToHtml(0x0000FF)), std::string::npos) << FileBytes(coloured);
    const std::string plain = folder_.Path() + "plain.htm";
    Run(*doc, plain, {ExpectBackgroundShown(0x0000FF), PickBackground(static_cast<uint32_t>(kNoWebBackColor)),
                      D::ClickOn("Save")});
    EXPECT_EQ(Options().misc.webBkColor, kNoWebBackColor);
    EXPECT_EQ(FileBytes(plain).find("bgcolor="), std::string::npos);
}

// The page's own parts, without the dialog: the picture folder's name.
TEST(WebPage, PictureFolder) {
    EXPECT_EQ(WebPictureFolderPrefix("C:\\pages\\My Story.htm"), "My Story_files\\");
    EXPECT_EQ(WebPictureFolderPrefix("C:\\pages.v2\\report"), "report_files\\");
}

}  // namespace webpagewiringtest
