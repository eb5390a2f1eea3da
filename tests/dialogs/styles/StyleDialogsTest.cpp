// The style list dialog and the style editor from their resources, driven by clicks, typed text and chosen
// items: deleting a style with derived styles, OK's duplicate name taking the user to the editor, the editor's
// refused base, and Cancel handing back nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "StyleTreeDragSupport.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/styles/EditStyleForm.h"
#include "dialogs/styles/EditStyleListForm.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/undo/StyleRecords.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"

namespace styledialogstest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int gReply = mrNo;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gReply;
}

// The list's values in ascending order: the record keeps no order of its own.
std::vector<int32_t> Ints(const TList& list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.IntAt(i));
    std::sort(out.begin(), out.end());
    return out;
}

class StyleDialogsTest : public styletest::StyleFamilyFixture {
protected:
    void SetUp() override {
        StyleFamilyFixture::SetUp();
        Styles().GetStyle(kNormal)->BuiltInId = bsNormal;
        gBoxes.clear();
        gReply = mrNo;
    }
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
    TOptionsScope options_;
};

}  // namespace

// A has B and C below it and D under B. No deletes A alone: its children are recorded changed.
TEST_F(StyleDialogsTest, DeleteWithDerivedStylesAnsweredNoDeletesTheStyleAlone) {
    D driver("Style", {D::ClickOn("&Delete"), D::ClickOn("OK")});
    auto record = ShowStyleListDialog(*doc, kA);
    EXPECT_TRUE(driver.Finished());
    ASSERT_TRUE(record);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find("The following styles are based on the \"A\" style:"), std::string::npos);
    ASSERT_NE(record->NewStyles, nullptr);
    EXPECT_EQ(record->NewStyles->Count(), 4);
    EXPECT_EQ(Ints(record->DeletedStyles), std::vector<int32_t>({kA}));
    EXPECT_EQ(Ints(record->ChangedStyles), std::vector<int32_t>({kB, kC, kD}));
    EXPECT_EQ(record->StyleToApply, -1);
    EXPECT_EQ(Styles().Count(), 5);  // the document waits for the record
}

TEST_F(StyleDialogsTest, CancelHandsBackNothingAndOkWithoutChangesNoWorkingList) {
    {
        D driver("Style", {D::ClickOn("&Delete"), D::ClickOn("Cancel")});
        gReply = mrYes;
        EXPECT_EQ(ShowStyleListDialog(*doc, kB), nullptr);
        EXPECT_TRUE(driver.Finished());
    }
    D driver("Style", {D::ClickOn("OK")});
    auto record = ShowStyleListDialog(*doc, kB);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->NewStyles, nullptr);
    EXPECT_EQ(record->StyleToApply, -1);
}

// "heading 1" and "Heading 1": OK names the duplicate and opens the editor on the second with its name open.
TEST_F(StyleDialogsTest, OkWithADuplicateNameOpensTheEditorOnTheSecond) {
    AddStyle("heading 1", kNormal);
    AddStyle("Heading 1", kNormal);
    bool nameOpen = false;
    D driver("Style", {D::PostClickOn("OK"), D::Within("Edit Style", [&nameOpen](HWND d) {
                           nameOpen = IsWindowEnabled(D::Control(d, "NameEdt")) != 0;
                       }),
                       D::Within("Edit Style", D::TypeInto("NameEdt", "Heading 2")),
                       D::Within("Edit Style", D::ClickOn("OK")), D::ClickOn("OK")});
    auto record = ShowStyleListDialog(*doc, -1);
    EXPECT_TRUE(driver.Finished());
    ASSERT_FALSE(gBoxes.empty());
    EXPECT_EQ(gBoxes[0],
              "The style list contains several styles with the same \"heading 1\" name. Duplicate names aren't "
              "allowed. Please rename style(s).");
    EXPECT_TRUE(nameOpen);
    ASSERT_TRUE(record && record->NewStyles);
    EXPECT_EQ(record->NewStyles->GetStyle(6)->DisplayName, "Heading 2");
    EXPECT_EQ(Ints(record->ChangedStyles), std::vector<int32_t>({6}));
}

// Choosing D, which lies below A, as A's base is refused and the base stays; the default style's base is off.
TEST_F(StyleDialogsTest, TheEditorRefusesADerivedStyleAsBase) {
    TStyle edited(&Styles(), *Styles().GetStyle(kA));
    // Items: "(None)", then B, C, D, Normal in name order (A itself is not offered).
    D driver("Edit Style", {D::ChooseIn("BasedOnCmbBx", 3), D::ClickOn("OK")});
    EXPECT_TRUE(ShowEditStyleDialog(Styles(), kA, edited, 0));
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0],
              "Style \"D\" is derived from style \"A\" and cannot be specified as base style for style \"A\".");
    EXPECT_EQ(edited.Base, kNormal);

    TStyle normal(&Styles(), *Styles().GetStyle(kNormal));
    bool baseOn = true;
    D second("Edit Style", {[&baseOn](HWND d) { baseOn = IsWindowEnabled(D::Control(d, "BasedOnCmbBx")) != 0; },
                            D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowEditStyleDialog(Styles(), kNormal, normal, 0));
    EXPECT_FALSE(baseOn);
}

// In the dialog's tree, C dragged onto B becomes B's child in the working copy (cursor 8), A dragged onto D, below
// it, is refused (cursor 7); OK hands over the one change, which reaches the document as one undo step. The list
// view offers no drag.
TEST_F(StyleDialogsTest, DraggingAStyleOntoAnotherInTheTreeRebasesItInTheWorkingCopy) {
    int32_t allowed = 0, refused = 0;
    bool listDrags = true;
    D driver("Style", {[&](HWND d) {
                           TTreeViewEx* tree = styletest::FindStyleTree(d);
                           ASSERT_NE(tree, nullptr);
                           allowed = styletest::DragStyle(*tree, kC, kB);
                           refused = styletest::DragStyle(*tree, kA, kD);
                       },
                       D::ClickOn("&list"),
                       [&](HWND d) { listDrags = styletest::FindStyleTree(d)->Box->DragEnabled != 0; },
                       D::ClickOn("OK")});
    // D chosen first: its ancestors are open, so every style's line shows.
    auto record = ShowStyleListDialog(*doc, kD);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(allowed, 8);
    EXPECT_EQ(refused, 7);
    EXPECT_FALSE(listDrags);
    ASSERT_TRUE(record && record->NewStyles);
    EXPECT_EQ(record->NewStyles->GetStyle(kC)->Base, kB);
    EXPECT_EQ(record->NewStyles->GetStyle(kA)->Base, kNormal);
    EXPECT_EQ(Ints(record->ChangedStyles), std::vector<int32_t>({kC}));
    EXPECT_EQ(Styles().GetStyle(kC)->Base, kA) << "the document waits for the record";
    const int32_t steps = doc->UndoHistory().Count();
    RunOperation(*doc, TChangeStyleListArgs{.info = record.release()});
    EXPECT_EQ(Styles().GetStyle(kC)->Base, kB);
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    doc->Undo(true);
    EXPECT_EQ(Styles().GetStyle(kC)->Base, kA);
}

}  // namespace styledialogstest
