// Apply Document Template: with preview on every choice shows at once and replaces the previous one, OK leaves
// exactly one undo step, Cancel leaves the document as it was with nothing to redo; the active document is
// not offered to itself. The start-up wiring answers the command.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramDriver.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/options/ApplyTemplateForm.h"
#include "dialogs/options/OptionsDialogServices.h"
#include "document/Doc.h"
#include "tests/document/ActiveDocScope.h"
#include "document/sections/Section.h"
#include "document/styles/StyleList.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"

namespace applytemplatewiringtest {

namespace {

using D = TModalDriver;

// The bit in Options().internal.flags that holds the dialog's preview choice. SetUp turns it on,
// and unticking PreviewChkBx leaves it off once OK closes the dialog.
constexpr uint32_t kPreviewFlag = 0x100;

std::string gFolder;
// The service functions below get no pointer to the fixture, so the test's state reaches them
// through these globals.
TDoc* gActive = nullptr;
std::vector<std::string> gSources;
int gLoaded = 0;

std::string Folder() {
    return gFolder;
}
TDoc* Active() {
    return gActive;
}
std::vector<std::string> Sources() {
    return gSources;
}
// The caller owns the returned document and gives it back through Release. Null means the file
// does not exist, which the dialog has to survive without touching the active document.
TDoc* Load(const std::string& name) {
    ++gLoaded;
    // A name without a colon is taken as relative to the test folder: "Wide.rtf" becomes gFolder +
    // "Wide.rtf", while "D:\\Elsewhere\\Letter.rtf" is used as it stands.
    const std::string path = name.find(':') == std::string::npos ? gFolder + name : name;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    return apptest::ReadBack(path).release();
}
void Release(TDoc* doc) {
    delete doc;
}

// Each file differs in paper width and in the name of its one extra style, so a test can tell from
// the document which template was applied last. RTF gives the width in twips, 1440 to the inch, so
// 12240 is 8.5 inches.
void WriteRtf(const std::string& path, int paperWidth, const char* style) {
    std::ofstream out(path, std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\b " << style << ";}}"
        << "\\paperw" << paperWidth << "\\paperh15840 Text\\par}";
}

int32_t PageWidth(TDoc& doc) {
    return static_cast<TSection*>(doc.Sections[0])->PageParams.PageWidth;
}

// The item is a position in the list as shown, not in gSources. LB_SETCURSEL sends no
// LBN_SELCHANGE when a program changes the selection, so the step sends the notification to the
// parent itself; without it the dialog would not notice the choice.
D::TStep Select(int item) {
    return [item](HWND d) {
        HWND list = D::Control(d, "DocLstBx");
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

class ApplyTemplateTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        gFolder = std::string(temp) + "VelApplyTemplate\\";
        CreateDirectoryA(gFolder.c_str(), nullptr);
        WriteRtf(gFolder + "Wide.rtf", 15840, "Quote");
        WriteRtf(gFolder + "Narrow.rtf", 10080, "Note");
        WriteRtf(gFolder + "Active.rtf", 12240, "Own");
        active_ = apptest::ReadBack(gFolder + "Active.rtf");
        ASSERT_NE(nullptr, active_);
        gActive = active_.get();
        // The order is deliberately unsorted and includes the active document. The list shows
        // Letter, Narrow and Wide, so Select(1) means Narrow.rtf and Select(2) means Wide.rtf.
        gSources = {gFolder + "Wide.rtf", gFolder + "Active.rtf", "D:\\Elsewhere\\Letter.rtf", gFolder + "Narrow.rtf"};
        gLoaded = 0;
        Options().internal.flags |= kPreviewFlag;
    }
    void TearDown() override {
        // Cleared before the document is freed, because activeDoc_ outlives TearDown and would
        // otherwise still hand out the dead pointer through Active.
        gActive = nullptr;
        active_.reset();
        for (const char* name : {"Wide.rtf", "Narrow.rtf", "Active.rtf"}) DeleteFileA((gFolder + name).c_str());
        RemoveDirectoryA(gFolder.c_str());
    }
    // The driver must exist before the dialog opens, since the call returns only after the dialog
    // closes. The last step therefore has to be one that closes it. The result is true for OK and
    // false for Cancel.
    bool Run(std::vector<D::TStep> steps) {
        D driver("Apply Document Template", std::move(steps));
        const bool ok = ShowApplyTemplateDialog();
        EXPECT_TRUE(driver.Finished());
        return ok;
    }
    TOptionsScope options_;
    TActiveDocScope activeDoc_{Active};
    TSeamScope<TApplyTemplateServices> services_{{.sources = Sources,
                                                  .templateDoc = Load,
                                                  .releaseTemplateDoc = Release}};
    TSeamScope<TOptionsDialogServices> folder_{{.templatesFolder = Folder}};
    std::unique_ptr<TDoc> active_;
};

}  // namespace

TEST(ApplyTemplateFormTest, SourceTextNamesTemplatesByTheirPlaceInTheFolder) {
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"C:\\T\\Normal.rtf", "Template \"Normal.rtf\""},
        {"C:\\T\\Letters\\Formal.rtf", "Template \"Letters\\Formal.rtf\""},
        {"c:\\t\\lower.rtf", "Template \"lower.rtf\""},
        {"C:\\Docs\\Report.docx", "Document \"Report.docx\""},
        {"C:\\Templates2\\X.rtf", "Document \"X.rtf\""},
    };
    // The folder is matched with its closing separator and without regard to case:
    // "c:\\t\\lower.rtf" counts as inside "C:\\T\\", but "C:\\Templates2\\X.rtf" does not, though
    // it also starts with "C:\\T".
    for (const auto& c : cases) EXPECT_EQ(c.text, TemplateSourceText(c.path, "C:\\T\\")) << c.path;
}

// Three previews then OK: the document has the last choice's page and styles, as one undo step.
TEST_F(ApplyTemplateTest, PreviewsReplaceEachOtherAndOkLeavesOneStep) {
    TDoc& doc = *gActive;
    const int32_t stepsBefore = doc.UndoHistory().Count();
    std::vector<std::string> listed;
    int32_t previewWidth = 0;
    // The first step runs before any selection is made, so it sees the list and the page as the
    // dialog opened. The choices then go Narrow, Wide, Narrow, which is why the width ends at
    // 10080 and not 15840.
    const bool ok = Run({[&](HWND d) {
                             HWND list = D::Control(d, "DocLstBx");
                             for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
                                 char text[MAX_PATH] = {};
                                 SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                                 listed.push_back(text);
                             }
                             previewWidth = PageWidth(doc);
                         },
                         Select(1), Select(2), Select(1), D::ClickOn("OK")});
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::vector<std::string>(
                  {"Document \"Letter.rtf\"", "Template \"Narrow.rtf\"", "Template \"Wide.rtf\""}),
              listed);
    EXPECT_EQ(12240, previewWidth);  // the first item, a document that cannot be read, changes nothing
    EXPECT_EQ(10080, PageWidth(doc));
    EXPECT_GE(doc.GetStyles().IndexOfName("Note"), 0);
    EXPECT_EQ(stepsBefore + 1, doc.UndoHistory().Count());
    EXPECT_FALSE(doc.UndoHistory().CanRedo());
    // One undo must take back the page width and the added style together, which shows that both
    // belong to the same step.
    doc.Undo(true);
    EXPECT_EQ(12240, PageWidth(doc));
    EXPECT_LT(doc.GetStyles().IndexOfName("Note"), 0);
}

// Cancel after previews: the document as it was, nothing to redo; preview off applies only on OK.
TEST_F(ApplyTemplateTest, CancelTakesThePreviewBackAndPreviewOffWaitsForOk) {
    TDoc& doc = *gActive;
    const int32_t stepsBefore = doc.UndoHistory().Count();
    EXPECT_FALSE(Run({Select(2), Select(1), D::ClickOn("Cancel")}));
    EXPECT_EQ(12240, PageWidth(doc));
    EXPECT_LT(doc.GetStyles().IndexOfName("Note"), 0);
    // Undoing the preview alone would leave a step to redo, so Cancel has to drop that as well as
    // restore the count.
    EXPECT_FALSE(doc.UndoHistory().CanRedo());
    EXPECT_EQ(stepsBefore, doc.UndoHistory().Count());

    // Starts at 0, which is no page width used here, so the check for 12240 also fails if the step
    // that reads it never ran.
    int32_t whileOff = 0;
    EXPECT_TRUE(Run({[](HWND d) { D::Click(D::Control(d, "PreviewChkBx")); }, Select(2),
                     [&](HWND) { whileOff = PageWidth(doc); }, D::ClickOn("OK")}));
    EXPECT_EQ(0u, Options().internal.flags & kPreviewFlag);
    EXPECT_EQ(12240, whileOff);
    EXPECT_EQ(15840, PageWidth(doc));
    EXPECT_EQ(stepsBefore + 1, doc.UndoHistory().Count());
}

TEST(ApplyTemplateWiring, TheStartUpAnswersTheCommand) {
    // Empties the services first, so the answers found below can only come from InstallSeams.
    const TSeamScope<TApplyTemplateServices> unanswered({});
    InstallSeams();
    EXPECT_NE(nullptr, CommandHook(kCmdApplyDocumentTemplate));
    EXPECT_NE(nullptr, Answers<TApplyTemplateServices>().templateDoc);
    EXPECT_NE(nullptr, Answers<TApplyTemplateServices>().sources);
    RemoveSeams();
    EXPECT_EQ(nullptr, CommandHook(kCmdApplyDocumentTemplate));
}

}  // namespace applytemplatewiringtest
