// Select All and Delete through the program's own commands: the one paragraph left of a text of headings is
// Normal again, and one Undo gives the headings back.
#include <gtest/gtest.h>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/CommandIds.h"

namespace {

class WholeStoryDeleteWiringTest : public apptest::TStartedProgram {};

TEST_F(WholeStoryDeleteWiringTest, DeletingEverythingLeavesANormalParagraphAndUndoBringsTheHeadingBack) {
    TDoc* doc = OpenRtf("heading.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                        "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}}"
                        "\\pard\\s1\\b\\fs32 Title\\par\\pard\\s1\\b\\fs32 Subtitle\\par}");
    ASSERT_NE(doc, nullptr);
    const int16_t heading = doc->GetPar(0)->Format.StyleIndex;
    ASSERT_NE(heading, 0);

    CommandManager().ExecuteCommand(kCmdSelectAll);
    CommandManager().ExecuteCommand(kCmdDelete);
    ASSERT_EQ(doc->StoryParCounts[stMain], 1);
    EXPECT_EQ(doc->GetPar(0)->Format.StyleIndex, 0);

    CommandManager().ExecuteCommand(kCmdUndo);
    EXPECT_EQ(doc->StoryParCounts[stMain], 2);
    EXPECT_EQ(doc->GetPar(0)->Format.StyleIndex, heading);
    EXPECT_EQ(doc->GetPar(1)->Format.StyleIndex, heading);
}

}  // namespace
