// The writing target through the program's own start-up wiring: the status bar's section opens the dialog on
// the active document; OK with the box checked sets a target whose base is the document's count, Cancel changes
// nothing, an amount out of range keeps the dialog open with the edit's message, and clearing the box removes
// the target. The remembered amount and unit are proposed for a document without a target.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "app/WritingTargetOpening.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/statistics/WritingTarget.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "tests/formats/RtfReaderSupport.h"

namespace writingtargetwiringtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

struct TSeen {
    bool checked = false, editEnabled = false, listEnabled = false;
    std::string amount;
    int unit = -1;
};

D::TStep Read(TSeen& seen) {
    return [&seen](HWND d) {
        seen.checked = SendMessageA(D::Control(d, "ChkBx"), BM_GETCHECK, 0, 0) == BST_CHECKED;
        HWND edit = D::Control(d, "Edt");
        char text[64] = {};
        GetWindowTextA(edit, text, sizeof(text));
        seen.amount = text;
        seen.editEnabled = IsWindowEnabled(edit) != FALSE;
        HWND list = D::Control(d, "CmbBx");
        seen.listEnabled = IsWindowEnabled(list) != FALSE;
        seen.unit = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
    };
}

D::TStep ClickBox() {
    return [](HWND d) { D::Click(D::Control(d, "ChkBx")); };
}

class WritingTargetWiringTest : public testing::Test {
protected:
    void SetUp() override {
        InstallSeams();
        std::string rtf = "{\\rtf1\\ansi ";
        for (int i = 0; i < 120; ++i) rtf += "word ";
        rtf += "end.\\par}";
        doc = rtftest::ReadRtfText(rtf).Doc;
        ASSERT_TRUE(doc);
        SetActiveDoc(doc.get());
        Options().internal.writingTarget = 500;
        Options().internal.writingTargetType = tuWords;
    }
    void TearDown() override {
        SetActiveDoc(nullptr);
        doc.reset();
        RemoveSeams();
    }
    void Open(std::vector<D::TStep> steps) {
        D driver("Writing Target", std::move(steps));
        OpenWritingTarget();
        EXPECT_TRUE(driver.Finished());
    }
    TOptionsScope options_;
    std::unique_ptr<TDoc> doc;
};

}  // namespace

TEST_F(WritingTargetWiringTest, OkSetsATargetFromTheDocumentsCountCancelChangesNothing) {
    TSeen seen;
    Open({Read(seen), ClickBox(), D::ClickOn("Cancel")});
    EXPECT_FALSE(seen.checked);
    EXPECT_EQ("500", seen.amount);
    EXPECT_EQ(tuWords, seen.unit);
    EXPECT_FALSE(seen.editEnabled);
    EXPECT_FALSE(seen.listEnabled);
    EXPECT_FALSE(HasWritingTarget(*doc));

    Open({ClickBox(), D::TypeInto("Edt", "300"), D::ChooseIn("CmbBx", tuCharsWithoutSpaces), D::ClickOn("OK")});
    ASSERT_TRUE(HasWritingTarget(*doc));
    EXPECT_EQ(300, doc->WritingTargetValue);
    EXPECT_EQ(tuCharsWithoutSpaces, doc->WritingTargetKind);
    EXPECT_EQ(120 * 4 + 4, doc->WritingTargetBase);  // "word" 120 times and "end."
    EXPECT_EQ(300, Options().internal.writingTarget);
    EXPECT_EQ(tuCharsWithoutSpaces, Options().internal.writingTargetType);

    // The dialog shows the document's own target now; Esc leaves it as it was.
    Open({Read(seen), [](HWND d) { D::PressEscape(d); }});
    EXPECT_TRUE(seen.checked);
    EXPECT_TRUE(seen.editEnabled);
    EXPECT_EQ("300", seen.amount);
    EXPECT_EQ(tuCharsWithoutSpaces, seen.unit);
    EXPECT_EQ(300, doc->WritingTargetValue);

    // Clearing the box removes the target and keeps the remembered pair.
    Open({ClickBox(), D::ClickOn("OK")});
    EXPECT_FALSE(HasWritingTarget(*doc));
    EXPECT_EQ(300, Options().internal.writingTarget);
}

TEST_F(WritingTargetWiringTest, AnAmountOutOfRangeKeepsTheDialogOpen) {
    TSeamScope<TAskUserServices> boxes({RecordBox});
    for (const char* typed : {"5", "2000000", "many"}) {
        gBoxes.clear();
        Open({ClickBox(), D::TypeInto("Edt", typed), D::ClickOn("OK"), D::ClickOn("Cancel")});
        EXPECT_EQ(1u, gBoxes.size()) << typed;
        EXPECT_FALSE(HasWritingTarget(*doc)) << typed;
    }
}

}  // namespace writingtargetwiringtest
