// The Index dialog: the instruction its controls write, what they enable, its range check, and the preview built
// in the sample document.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/IndexForm.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "editing/fields/Bookmarks.h"
#include "formats/DocOpen.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/Resources.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ValEdit.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsTestSupport.h"

namespace indexformtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
// Keeps the text and replies mrOK, so the range check's message does not wait for a user.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

int DarkPixels(TBitmap& bitmap) {
    int dark = 0;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            const uint32_t c = PixelOf(bitmap, x, y);
            // The limit for blue is looser than those for red and green, so dark blue counts as
            // well: (0, 0, 128) is dark, (0, 0, 200) is not.
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 160) ++dark;
        }
    return dark;
}

}  // namespace

// The sample the preview indexes: 56 entries of 37 different texts, the page range over bookmark "a" and the
// cross-reference among them.
TEST(IndexForm, TheSampleDocumentHoldsItsEntries) {
    const TResourceBlock sample = LoadRawResource("INDEXPREVIEW", "DOCTEMPLATE");
    ASSERT_TRUE(sample.Found());
    TDoc doc(true);
    TDocOpeningOptions open;
    open.Source = 1;
    open.FormatId = ffRtf;
    // The options only point at the resource's bytes, so sample has to stay alive while the
    // document is opened.
    open.Memory = sample.data;
    open.MemoryLength = static_cast<int32_t>(sample.size);
    ASSERT_TRUE(doc.Open(open));
    const TList& entries = BuildIndexEntryList(doc);
    EXPECT_EQ(entries.Count(), 56);
    std::set<std::wstring> texts;
    // The set keeps one copy of each text, which is how 56 entries come down to 37; the other 19
    // repeat a text already seen.
    for (int i = 0; i < entries.Count(); ++i) texts.insert(static_cast<const TField*>(entries[i])->Instruction);
    EXPECT_EQ(texts.size(), 37u);
    EXPECT_EQ(texts.count(L"XE \"Binary fission\" \\r \"a\""), 1u);
    EXPECT_EQ(texts.count(L"XE \"Bears:Grizzly\" \\t \"See Brown bear\""), 1u);
    // Run before the bookmark list is asked for "a", the name that the page-range entry above
    // refers to.
    doc.ReindexFields();
    EXPECT_GE(doc.GetBookmarkList().IndexOf("a"), 0);
}

// The preview is a real index: letter headings add rows, run-in entries take fewer, and it is painted.
TEST(IndexForm, PreviewBuildsTheIndexOfTheInstruction) {
    // Paints one instruction into a fresh bitmap and returns the number of paragraphs in the
    // index. Dark pixels are counted only when the caller passes a place for the result.
    auto paint = [](const std::wstring& instruction, int* dark) {
        TBitmap bitmap;
        bitmap.SetSize(220, 600);
        const int32_t paragraphs = PaintIndexPreview(instruction, nullptr, bitmap);
        if (dark) *dark = DarkPixels(bitmap);
        return paragraphs;
    };
    int dark = 0;
    const int32_t plain = paint(L"INDEX \\z \"1033\"", &dark);
    EXPECT_GT(plain, 10);
    EXPECT_GT(dark, 50) << "the entries are painted";
    // Comparing with the plain index avoids fixing exact counts, which a change to the sample
    // would upset.
    EXPECT_GT(paint(L"INDEX \\h \"A\" \\z \"1033\"", nullptr), plain);
    EXPECT_LT(paint(L"INDEX \\r \\z \"1033\"", nullptr), plain);
}

// The preview shows the index as it will print, whatever the views do with field shading.
TEST(IndexForm, ThePreviewHasNoFieldShading) {
    TOptionsScope options;
    for (uint8_t shading : {0, 1, 2}) {
        Options().fieldShading = shading;
        // Formatting marks are switched on as well, since the views' settings must not show in the
        // preview.
        Options().viewFlags |= vfFormattingMarks;
        TBitmap bitmap;
        bitmap.SetSize(220, 600);
        // Without this an empty picture would pass the search for grey below.
        ASSERT_GT(PaintIndexPreview(L"INDEX \\z \"1033\"", nullptr, bitmap), 10);
        int shaded = 0;
        for (int y = 0; y < bitmap.GetHeight(); ++y)
            for (int x = 0; x < bitmap.GetWidth(); ++x) shaded += PixelOf(bitmap, x, y) == 0xC0C0C0;
        EXPECT_EQ(shaded, 0) << "field shading " << int(shading);
    }
}

TEST(IndexForm, ControlsWriteTheInstruction) {
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    // The steps act on the controls in the order a user must: alignment is ticked before a leader
    // is chosen, because the leader box is enabled only with it. Choice 1 in that box writes \y4,
    // so the position in the list is not the switch's number.
    const struct {
        const char* name;
        bool columnsAllowed;
        std::vector<D::TStep> steps;
        std::wstring instruction;
    } cases[] = {
        {"indented, right-aligned, underline leader, two columns, headings",
         true,
         {[](HWND d) { D::Click(D::Control(d, "AlignNumChkBx")); }, D::ChooseIn("TabLeaderCmbBx", 1),
          D::TypeInto("ColUpDnEdt", "2"), [](HWND d) { D::Click(D::Control(d, "HChkBx")); }, D::ClickOn("OK")},
         L"INDEX \\c \"2\" \\h \"A\" \\e \"\t\" \\y4 \\z \"1033\""},
        {"run-in drops alignment and leader",
         true,
         {[](HWND d) { D::Click(D::Control(d, "AlignNumChkBx")); }, [](HWND d) { D::Click(D::Control(d, "RunInBtn")); },
          D::ClickOn("OK")},
         L"INDEX \\r \\z \"1033\""},
        {"columns not allowed write none",
         false,
         {D::ClickOn("OK")},
         L"INDEX \\z \"1033\""},
        {"a column count out of range is refused",
         true,
         {D::TypeInto("ColUpDnEdt", "7"), D::ClickOn("OK"), D::TypeInto("ColUpDnEdt", "Auto"), D::ClickOn("OK")},
         L"INDEX \\z \"1033\""},
    };
    for (const auto& c : cases) {
        gBoxes.clear();
        // Where columns are not allowed the dialog opens on three of them, so the expected text
        // without \c shows that they were really dropped.
        std::wstring instruction = L"INDEX \\c \"3\" \\z \"1033\"";
        if (c.columnsAllowed) instruction = L"INDEX \\z \"1033\"";
        D driver("Index", c.steps);
        EXPECT_TRUE(ShowIndexDialog(instruction, c.columnsAllowed, nullptr)) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(instruction, c.instruction) << c.name;
        // The case is recognised by the word "refused" in its name; renaming it would silently
        // skip the check of the message.
        if (std::string(c.name).find("refused") != std::string::npos) {
            // Exactly one message: 7 is refused and the dialog stays open, then "Auto" is accepted
            // by the second OK.
            ASSERT_EQ(gBoxes.size(), 1u);
            EXPECT_EQ(gBoxes[0], "The number must be between 0 and 4.");
        }
    }
}

TEST(IndexForm, RunInDisablesAlignmentAndTheLeaderFollowsIt) {
    // The form's classes are registered before NewForm creates it. The form is never run as a
    // dialog here, so its controls are driven directly, without messages or a driver.
    RegisterIndexFormClasses();
    std::unique_ptr<TIndexForm> form(NewForm<TIndexForm>(nullptr));
    // The instruction asks for alignment with a leader, and false says that columns are not
    // allowed, which is why the column box is disabled and reads "Auto".
    form->Open(L"INDEX \\e \"\t\" \\y2 \\z \"1033\"", false, nullptr);
    EXPECT_TRUE(form->AlignNumChkBx->Checked());
    EXPECT_TRUE(form->TabLeaderCmbBx->Enabled());
    EXPECT_FALSE(form->ColUpDnEdt->Enabled());
    EXPECT_EQ(form->ColUpDnEdt->GetCaption(), "Auto");
    form->AlignNumChkBx->SetChecked(false);
    EXPECT_FALSE(form->TabLeaderCmbBx->Enabled());
    // The leader box is already off from the step before, so what changes here is the alignment
    // box; the leader has to remain disabled.
    form->RunInBtn->SetChecked(true);
    EXPECT_FALSE(form->AlignNumChkBx->Enabled());
    EXPECT_FALSE(form->TabLeaderCmbBx->Enabled());
}

}  // namespace indexformtest
