// Arranging the columns of a CSV import by dragging their boxes: where a drop lands, what the sample and the
// imported addresses become, and the sideways scroll when the boxes do not fit.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/envelopes/CsvImportForm.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ScrollBar.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/PaintBox.h"
#include "print/FormSteps.h"

namespace {

TEST(CsvArrangement, ADropFindsTheLineUnderTheMouseAndTheBoxesLeftOfIt) {
    const int h = 16;
    const std::vector<TCsvBox> boxes = LayOutCsvBoxes({40, 60, 30}, "001", h);
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ(10, boxes[0].left);
    EXPECT_EQ(54, boxes[0].right);
    EXPECT_EQ(58, boxes[1].left);  // the second box of a line 4 pixels right of the first
    EXPECT_EQ(10, boxes[2].left);
    EXPECT_EQ(30, boxes[2].top);   // one line down: h + 4
    struct TCase {
        int x, y, scroll;
        TCsvDropTarget target;
    } cases[] = {
        {5, 12, 0, {0, 0}},     // left of every box
        {40, 12, 0, {0, 1}},    // past the first box's centre (32)
        {200, 12, 0, {0, 2}},
        {200, 31, 0, {1, 1}},   // (31 - 10) / 20 rounds to line 1
        {0, 500, 0, {5, 0}},    // below the six lines: the last
        {0, -50, 0, {0, 0}},
        {40, 12, 30, {0, 1}},   // scrolled: the centres move left by the offset
        {70, 12, 30, {0, 2}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.target, CsvDropTargetAt(boxes, "001", c.x, c.y, h, c.scroll)) << c.x << "," << c.y << " scroll " << c.scroll;
}

std::vector<std::string> gAsked;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return mrOK;
}

class CsvImportForm : public testing::Test {
protected:
    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        file_ = folder_ + "contacts.csv";
        Options().internal.envelopes.csvNames = "Name\r\nStreet\r\nCity";
        Options().internal.envelopes.csvTemplate = "012";
    }
    void TearDown() override { DeleteFolderTree(folder_); }
    void Write(const std::string& bytes) {
        HANDLE file = CreateFileA(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::string folder_, file_;
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{TAskUserServices{Answer}};
};

// Drags box `from` to the middle of the gap right of box `after` (or to the start of line `line` when after
// is -1), moving on the way as a hand would.
void Drag(TImportCSVForm& f, int from, int line, int after) {
    const TCsvBox box = f.Boxes()[static_cast<size_t>(from)];
    const int s = f.ScrollOffset();
    f.ArrangeMouseDown((box.left + box.right) / 2 - s, (box.top + box.bottom) / 2);
    const int y = line * (f.LineHeight() + 4) + 10 + f.LineHeight() / 2;
    const int x = after < 0 ? 2 : f.Boxes()[static_cast<size_t>(after)].right + 2 - s;
    f.ArrangeMouseMove(x, y - 3);
    f.ArrangeMouseMove(x, y);
    f.ArrangeMouseUp(x, y);
}

TEST_F(CsvImportForm, DraggingABoxMovesItsColumnAndTheSampleAndImportFollow) {
    Write("Name,Street,City\r\nAnn Smith,Main Street 1,Oslo\r\n");
    struct TCase {
        const char* name;
        int from, line, after;  // the drag
        const char* layout;
        const char* sample;
    } cases[] = {
        {"City up beside Name", 2, 0, 0, "001", "Ann Smith Oslo\r\nMain Street 1"},
        {"Name, alone on the first line, to the end of the last: the lines close up", 0, 2, 2, "011",
         "Main Street 1\r\nOslo Ann Smith"},
        {"Street to the start of the first line", 1, 0, -1, "002", "Main Street 1 Ann Smith\r\n \r\nOslo"},
    };
    for (const TCase& c : cases) {
        Options().internal.envelopes.csvNames = "Name\r\nStreet\r\nCity";
        Options().internal.envelopes.csvTemplate = "012";
        std::string layout, sample;
        int draggedWhileDown = -2;
        printtest::TFormSteps<TImportCSVForm> steps({[&](TImportCSVForm& f) {
                                                         Drag(f, c.from, c.line, c.after);
                                                         draggedWhileDown = f.DraggedColumn();
                                                         layout = f.Choice().layout;
                                                         sample = f.SampleMemo->GetCaption();
                                                         printtest::Click(f.DlgButtons()->Button(dbOK));
                                                     }});
        std::vector<TEnvAddress> result;
        EXPECT_TRUE(ImportCsvAddresses(file_, result)) << c.name;
        EXPECT_TRUE(steps.Finished()) << c.name;
        EXPECT_EQ(-1, draggedWhileDown) << c.name;  // the drag ended with the drop
        EXPECT_EQ(c.layout, layout) << c.name;
        EXPECT_EQ(c.sample, sample) << c.name;
        ASSERT_EQ(1u, result.size()) << c.name;
        EXPECT_EQ(c.sample, std::string(result[0].Address.begin(), result[0].Address.end()))
            << c.name;
        EXPECT_EQ(c.layout, Options().internal.envelopes.csvTemplate) << c.name;
    }
}

// The mouse reaches the arrangement area through the form: a press on a box, a move and a release over the first
// line move that box's column there.
TEST_F(CsvImportForm, TheMouseOverTheFormDragsABox) {
    Write("Name,Street,City\r\nAnn Smith,Main Street 1,Oslo\r\n");
    int grabbed = -1;
    std::string layout;
    printtest::TFormSteps<TImportCSVForm> steps({[&](TImportCSVForm& f) {
        const TCsvBox box = f.Boxes()[2];
        const int left = f.PaintBx->Left(), top = f.PaintBx->Top();
        auto at = [&](int x, int y) { return static_cast<LPARAM>(MAKELPARAM(left + x, top + y)); };
        SendMessageW(f.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at((box.left + box.right) / 2, (box.top + box.bottom) / 2));
        grabbed = f.DraggedColumn();
        const TCsvBox name = f.Boxes()[0];
        SendMessageW(f.Handle(), WM_MOUSEMOVE, MK_LBUTTON, at(name.right + 20, name.top + 3));
        SendMessageW(f.Handle(), WM_LBUTTONUP, 0, at(name.right + 20, name.top + 3));
        layout = f.Choice().layout;
        f.SetModalResult(mrCancel);
    }});
    std::vector<TEnvAddress> result;
    ImportCsvAddresses(file_, result);
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(2, grabbed);
    EXPECT_EQ("001", layout);
}

TEST_F(CsvImportForm, AClickWithoutMovingAndCancelChangeNothing) {
    Write("Name,Street,City\r\nAnn Smith,Main Street 1,Oslo\r\n");
    std::string layout;
    printtest::TFormSteps<TImportCSVForm> steps({[&](TImportCSVForm& f) {
                                                     const TCsvBox box = f.Boxes()[2];
                                                     f.ArrangeMouseDown(box.left + 2, box.top + 2);
                                                     f.ArrangeMouseUp(20, 12);  // no move: no drag
                                                     layout = f.Choice().layout;
                                                     Drag(f, 2, 0, 0);
                                                     f.SetModalResult(mrCancel);
                                                 }});
    std::vector<TEnvAddress> result;
    EXPECT_FALSE(ImportCsvAddresses(file_, result));
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ("012", layout);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ("012", Options().internal.envelopes.csvTemplate);  // remembered only on OK
}

// Long names on one line do not fit the area: the scroll bar shows, and a scrolled box is still found under
// the mouse.
TEST_F(CsvImportForm, BoxesWiderThanTheAreaScrollSideways) {
    Write("The name of whoever lives there,The street and the number of the house,The city and its postal code\r\n"
          "Ann Smith,Main Street 1,Oslo\r\n");
    Options().internal.envelopes.csvNames =
        "The name of whoever lives there\r\nThe street and the number of the house\r\nThe city and its postal code";
    Options().internal.envelopes.csvTemplate = "000";
    bool visible = false, visibleAfterDrop = true;
    int maximum = 0, extent = 0, width = 0, offset = 0, grabbed = -1;
    printtest::TFormSteps<TImportCSVForm> steps({[&](TImportCSVForm& f) {
                                                     visible = f.HorzScrollBar()->Visible();
                                                     maximum = f.HorzScrollBar()->Max();
                                                     extent = f.Boxes().back().right + 10;
                                                     width = f.PaintBx->Width();
                                                     f.HorzScrollBar()->SetPosition(100);
                                                     offset = f.ScrollOffset();
                                                     const TCsvBox box = f.Boxes()[2];
                                                     f.ArrangeMouseDown(box.left + 5 - offset, box.top + 2);
                                                     grabbed = f.DraggedColumn();
                                                     f.ArrangeMouseMove(2, 52);
                                                     f.ArrangeMouseUp(2, 52);  // to line 2: the lines close up
                                                     visibleAfterDrop = f.HorzScrollBar()->Visible();
                                                     f.SetModalResult(mrCancel);
                                                 }});
    std::vector<TEnvAddress> result;
    ImportCsvAddresses(file_, result);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(visible);
    EXPECT_GT(extent, width);
    EXPECT_EQ(extent - width, maximum);
    EXPECT_EQ(100, offset);
    EXPECT_EQ(2, grabbed);
    EXPECT_TRUE(visibleAfterDrop);  // the two names left on the first line still do not fit
}

}  // namespace
