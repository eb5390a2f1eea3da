// "Import Addresses from CSV File": the file's columns to tick, the lines they go on, and a sample address; the
// choice is remembered for the next import.
#pragma once
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "print/CsvAddresses.h"

class TCheckListBox;
class TMemo;
class TPaintBox;
class TScrollBar;

// A chosen column's box in the arrangement area (pixels, before scrolling).
struct TCsvBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The boxes of the chosen columns: on the line of their digit, side by side in list order; h is the line height.
std::vector<TCsvBox> LayOutCsvBoxes(const std::vector<int>& textWidths, const std::string& layout, int h);
// Where a column dragged to (x, y) would go: the line under the mouse (0 to 5) and the number of that line's
// boxes whose centre lies at or left of x.
struct TCsvDropTarget {
    int line = 0, k = 0;
    bool operator==(const TCsvDropTarget&) const = default;
};
TCsvDropTarget CsvDropTargetAt(const std::vector<TCsvBox>& boxes, const std::string& layout, int x, int y, int h,
                               int scroll);

class TImportCSVForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TImportCSVForm(TComponent* owner) : TFormatDlgForm(owner) {}

    void AfterFormLoad() override;
    // The file's columns ticked by the starting choice.
    void Open(const TCsvFile& file, const TCsvChoice& choice);
    // The ticked names in header order, two a line after the first.
    void TicksChanged();
    void ShowSample();
    const TCsvChoice& Choice() const { return choice_; }
    // The boxes as laid out last, and the horizontal scroll offset.
    const std::vector<TCsvBox>& Boxes() const { return boxes_; }
    int LineHeight() const { return lineHeight_; }
    int ScrollOffset() const { return scroll_; }
    TScrollBar* HorzScrollBar() const { return scrollBar_; }

    // Dragging a box to another place: down on a box, moves, up over the target (paint box pixels).
    void ArrangeMouseDown(int x, int y);
    void ArrangeMouseMove(int x, int y);
    void ArrangeMouseUp(int x, int y);
    int DraggedColumn() const { return dragging_; }

    TCheckListBox* ValNameLstBx = nullptr;
    TPaintBox* PaintBx = nullptr;
    TMemo* SampleMemo = nullptr;

private:
    void PaintLayout();
    // Boxes from the names' widths in the paint box's font; the scroll bar shows when they do not fit.
    void LayOutBoxes();

    const TCsvFile* file_ = nullptr;
    TCsvChoice choice_;
    std::vector<TCsvBox> boxes_;
    int lineHeight_ = 16;
    int scroll_ = 0;
    TScrollBar* scrollBar_ = nullptr;
    int dragging_ = -1;        // the column being dragged
    bool dragMoved_ = false;   // the drag begins once the mouse moves
    TCsvDropTarget marker_{-1, -1};
};

// Reads the file and lets the user choose; the entries of its records, or false for an unreadable or empty file
// (after the message) and for Cancel.
bool ImportCsvAddresses(const std::string& fileName, std::vector<TEnvAddress>& result);

extern const char kNotACsvFile[];
