/*
 * Lets the user turn the records of a CSV file into envelope addresses: tick columns, drag them
 * onto up to six lines and watch a sample address. ImportCsvAddresses reads the file, starts the
 * form from the choice remembered in the options, and on OK converts the records and stores the
 * new choice. Inside the form the state is choice_, the names and a layout string with one digit
 * per name giving its line. Ticking and dropping change choice_ and then call ShowSample, which
 * rebuilds the sample, the boxes and the OK button. Painting and mouse hits work from those boxes,
 * shifted by scroll_.
 */
#include "dialogs/envelopes/CsvImportForm.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ScrollBar.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/PaintBox.h"
#include "graphics/Canvas.h"

const char kNotACsvFile[] =
    "Velmoran cannot import addresses from \"%s\" because it is not a valid CSV file, or it contains no information "
    "to import.";

namespace {

std::string NarrowField(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

// Only the first character of the user's list separator counts. A comma stands in when Windows
// gives none.
wchar_t ListSeparator() {
    wchar_t list[8] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, list, 8) > 0 && list[0] ? list[0] : L',';
}

// Both CR and LF end a name, so a CR LF pair yields an empty piece between them, which is skipped:
// "Name\r\nCity" gives two names. An empty option gives an empty list.
std::vector<std::wstring> RememberedNames() {
    std::vector<std::wstring> names;
    const std::wstring all = CodePageToWide(Options().internal.envelopes.csvNames, DefaultCodePage());
    size_t at = 0;
    while (at <= all.size()) {
        const size_t end = all.find_first_of(L"\r\n", at);
        const std::wstring name = all.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (!name.empty()) names.push_back(name);
        if (end == std::wstring::npos) break;
        at = end + 1;
    }
    return names;
}

// Lines are numbered 0 to 5, each written as one digit in the layout string.
constexpr int kArrangeLines = 6;

}  // namespace

// The digit at position i places column i, and left starts again at 10 whenever the digit differs
// from the one before. With h 16, widths 50, 30, 40 and layout "001", the first two boxes span 10
// to 64 and 68 to 102 at top 10, and the third spans 10 to 54 at top 30. If the two inputs differ
// in length, the shorter one decides.
std::vector<TCsvBox> LayOutCsvBoxes(const std::vector<int>& textWidths, const std::string& layout, int h) {
    std::vector<TCsvBox> boxes;
    int line = -1, right = 0;
    for (size_t i = 0; i < textWidths.size() && i < layout.size(); ++i) {
        const int digit = layout[i] - '0';
        TCsvBox box;
        box.top = digit * (h + 4) + 10;
        box.bottom = box.top + h;
        box.left = digit != line ? 10 : right + 4;
        box.right = box.left + textWidths[i] + 4;
        line = digit;
        right = box.right;
        boxes.push_back(box);
    }
    return boxes;
}

// Boxes are in unscrolled pixels and x is a mouse position, so scroll is taken off each centre
// before comparing. The dragged column's own box is counted like the others when it is on the
// target line.
TCsvDropTarget CsvDropTargetAt(const std::vector<TCsvBox>& boxes, const std::string& layout, int x, int y, int h,
                               int scroll) {
    TCsvDropTarget target;
    target.line = std::clamp(static_cast<int>(std::lround(static_cast<double>(y - 10) / (h + 4))), 0,
                             kArrangeLines - 1);
    for (size_t i = 0; i < boxes.size() && i < layout.size(); ++i)
        if (layout[i] - '0' == target.line && (boxes[i].left + boxes[i].right) / 2 - scroll <= x) ++target.k;
    return target;
}

const TClassInfo& TImportCSVForm::StaticClass() {
    using F = TImportCSVForm;
    static const TClassInfo info("TImportCSVForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ValNameLstBx>("ValNameLstBx"), PublishField<&F::PaintBx>("PaintBx"),
                                  PublishField<&F::SampleMemo>("SampleMemo")});
    return info;
}

void TImportCSVForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    ValNameLstBx->OnClickCheck = [this](TObject*) { TicksChanged(); };
    PaintBx->OnPaint = [this](TObject*) { PaintLayout(); };
    PaintBx->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft) ArrangeMouseDown(x, y);
    };
    PaintBx->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { ArrangeMouseMove(x, y); };
    PaintBx->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft) ArrangeMouseUp(x, y);
    };
    // Long names on one line scroll sideways; the bar lies along the area's bottom inside its border.
    scrollBar_ = new TScrollBar(this);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    scrollBar_->SetBounds(PaintBx->Left() + 2, PaintBx->Top() + PaintBx->Height() - barHeight - 2,
                          PaintBx->Width() - 4, barHeight);
    scrollBar_->SetVisible(false);
    scrollBar_->SetParent(this);
    // Scrolling moves only the painting and the hit tests. The boxes keep their unscrolled
    // coordinates, so no new layout is needed.
    scrollBar_->OnChange = [this](TObject*) {
        scroll_ = scrollBar_->Position();
        PaintBx->Invalidate();
    };
}

// Measures in a memory device context with the paint box's font, so it also works outside a paint
// event. Must run after each change of choice_, since boxes_, painting and hit tests go by the
// same indexes as choice_.names.
void TImportCSVForm::LayOutBoxes() {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, PaintBx->Font().RequireHandle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    lineHeight_ = metrics.tmHeight + 2;
    std::vector<int> widths;
    for (const std::wstring& name : choice_.names) {
        SIZE size{};
        GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
        widths.push_back(size.cx);
    }
    // The font belongs to the paint box, so it is taken out of the context before the context is
    // deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    boxes_ = LayOutCsvBoxes(widths, choice_.layout, lineHeight_);
    int extent = 0;
    for (const TCsvBox& box : boxes_) extent = std::max(extent, box.right + 10);
    // Each new layout starts unscrolled, which has to agree with the position 0 given to the
    // scroll bar below.
    scroll_ = 0;
    if (scrollBar_) {
        const int page = PaintBx->Width();
        const bool needed = extent > page;
        scrollBar_->SmallChange = static_cast<int16_t>(std::max(1, page / 10));
        scrollBar_->LargeChange = static_cast<int16_t>(std::max(1, page * 9 / 10));
        // The largest position is the part that does not fit: an extent of 500 in a width of 300
        // scrolls up to 200, which brings the right end into view.
        scrollBar_->SetParams(0, 0, needed ? extent - page : 0);
        scrollBar_->SetVisible(needed);
    }
}

// Only remembers the box under the mouse. Nothing moves until ArrangeMouseMove has set dragMoved_,
// so a plain click leaves the arrangement alone.
void TImportCSVForm::ArrangeMouseDown(int x, int y) {
    dragging_ = -1;
    dragMoved_ = false;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const TCsvBox& b = boxes_[i];
        if (x + scroll_ >= b.left && x + scroll_ < b.right && y >= b.top && y < b.bottom) {
            dragging_ = static_cast<int>(i);
            break;
        }
    }
    if (dragging_ >= 0) PaintBx->Invalidate();
}

void TImportCSVForm::ArrangeMouseMove(int x, int y) {
    if (dragging_ < 0) return;
    dragMoved_ = true;
    const TCsvDropTarget target = CsvDropTargetAt(boxes_, choice_.layout, x, y, lineHeight_, scroll_);
    // Repaints only when the target changes, not for each mouse move.
    if (target == marker_) return;
    marker_ = target;
    PaintBx->Invalidate();
}

// The drag state is copied and cleared first, so the repaint caused by ShowSample shows neither a
// highlighted box nor a marker.
void TImportCSVForm::ArrangeMouseUp(int x, int y) {
    const int column = dragging_;
    const bool moved = dragMoved_;
    dragging_ = -1;
    dragMoved_ = false;
    marker_ = {-1, -1};
    if (column >= 0 && moved) {
        // The target is worked out from the boxes as they are on screen, before DropCsvColumn
        // changes the layout they were made from.
        const TCsvDropTarget target = CsvDropTargetAt(boxes_, choice_.layout, x, y, lineHeight_, scroll_);
        DropCsvColumn(choice_, static_cast<size_t>(column), target.line, target.k);
    }
    ShowSample();
}

// Keeps a pointer to the file, not a copy, so the file must outlive the form. Names are matched
// without regard to letter case.
void TImportCSVForm::Open(const TCsvFile& file, const TCsvChoice& choice) {
    file_ = &file;
    choice_ = choice;
    for (const std::wstring& name : file.header) ValNameLstBx->Items().Add(NarrowField(name));
    for (size_t i = 0; i < file.header.size(); ++i)
        for (const std::wstring& chosen : choice.names)
            if (_wcsicmp(chosen.c_str(), file.header[i].c_str()) == 0)
                ValNameLstBx->SetChecked(static_cast<int32_t>(i), cbsChecked);
    ShowSample();
}

// Starts the choice afresh from the header, so an arrangement made by dragging gives way to the
// standard layout for that number of names. Before Open there is no file and nothing happens.
void TImportCSVForm::TicksChanged() {
    if (!file_) return;
    choice_.names.clear();
    // The name comes from the header by index and not from the list box text, which went through
    // the code page and may have lost characters.
    for (size_t i = 0; i < file_->header.size(); ++i)
        if (ValNameLstBx->GetChecked(static_cast<int32_t>(i)) == cbsChecked) choice_.names.push_back(file_->header[i]);
    choice_.layout = TickedCsvLayout(choice_.names.size());
    ShowSample();
}

// Brings everything that depends on choice_ up to date: sample, boxes, OK button and painting.
// With no ticked name or no record the sample is empty.
void TImportCSVForm::ShowSample() {
    std::wstring sample;
    if (file_ && !choice_.names.empty() && !file_->records.empty()) {
        // The first record that gives more than a name, else the first.
        sample = FormatCsvAddress(*file_, choice_, 0);
        // With three names or fewer the search is skipped and the first record serves as the
        // sample.
        for (size_t r = 0; r < file_->records.size() && choice_.names.size() > 3; ++r) {
            const std::wstring text = FormatCsvAddress(*file_, choice_, r);
            if (text.find(L"\r\n") + 2 < text.size()) {
                sample = text;
                break;
            }
        }
    }
    SampleMemo->SetText(NarrowField(sample));
    LayOutBoxes();
    if (TDlgButtons* row = DlgButtons())
        if (TDlgButton* ok = row->Button(dbOK)) ok->SetEnabled(!choice_.names.empty());
    PaintBx->Invalidate();
}

// Each chosen column a box on its line, in list order, inside a frame of the six lines; the dragged box in the
// highlight colours and the place it would go marked.
void TImportCSVForm::PaintLayout() {
    HDC dc = PaintBx->Canvas().Handle();
    if (!dc) return;
    // The font the boxes were measured in.
    const HGDIOBJ oldFont = SelectObject(dc, PaintBx->Font().RequireHandle());
    const RECT all{0, 0, PaintBx->Width(), PaintBx->Height()};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    const int h = lineHeight_;
    // The last box ends at 6 * h + 30, so the frame closes 4 pixels below it. The left edge
    // scrolls with the boxes while the right edge stays, and the frame is kept at least one pixel
    // wide.
    const RECT lines{6 - scroll_, 6, std::max<LONG>(all.right - 6, 6 - scroll_ + 1), 6 * h + 34};
    FrameRect(dc, &lines, GetSysColorBrush(COLOR_BTNSHADOW));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < boxes_.size() && i < choice_.names.size(); ++i) {
        const bool dragged = static_cast<int>(i) == dragging_;
        const RECT box{boxes_[i].left - scroll_, boxes_[i].top, boxes_[i].right - scroll_, boxes_[i].bottom};
        FillRect(dc, &box, GetSysColorBrush(dragged ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
        SetTextColor(dc, GetSysColor(dragged ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOutW(dc, box.left + 2, box.top + 1, choice_.names[i].c_str(), static_cast<int>(choice_.names[i].size()));
    }
    if (dragging_ >= 0 && dragMoved_ && marker_.line >= 0) {
        int x = 8, seen = 0;
        // Finds the right edge of the k-th box on the target line. The marker, 2 pixels wide, then
        // stands in the middle of the 4 pixel gap after that box.
        for (size_t i = 0; i < boxes_.size() && i < choice_.layout.size() && seen < marker_.k; ++i)
            if (choice_.layout[i] - '0' == marker_.line) {
                x = boxes_[i].right - scroll_ + 1;
                ++seen;
            }
        // The marker reaches 3 pixels above and 3 below the boxes of its line.
        const int top = marker_.line * (h + 4);
        const RECT marker{x, top + 7, x + 2, top + h + 13};
        InvertRect(dc, &marker);
    }
    const RECT frame{0, 0, all.right, all.bottom};
    // Drawn last, so the border lies over boxes that scroll across the edge.
    DrawEdge(dc, const_cast<RECT*>(&frame), EDGE_SUNKEN, BF_RECT);
    SelectObject(dc, oldFont);
}

// The result and the remembered choice change only on OK. Any exception while loading or parsing
// ends in the same message as an invalid file.
bool ImportCsvAddresses(const std::string& fileName, std::vector<TEnvAddress>& result) {
    TCsvFile file;
    bool valid = false;
    if (FileExists(fileName)) {
        try {
            TMemory bytes;
            bytes.LoadFromFile(fileName);
            const std::string_view text(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
            valid = ReadCsvAddresses(BomUtf8OrAnsiToWide(text), ListSeparator(), file);
        } catch (...) {
            valid = false;
        }
    }
    if (!valid) {
        MsgBox(Format(kNotACsvFile, {ExtractFileName(fileName)}), mkInformation, mbOK);
        return false;
    }
    TEnvelopeOptions& remembered = Options().internal.envelopes;
    const TCsvChoice start = StartingCsvChoice(file.header, RememberedNames(), remembered.csvTemplate);
    // The classes have to be registered before NewForm makes the form that uses them.
    RegisterClassList({&TImportCSVForm::StaticClass(), &TCheckListBox::StaticClass(), &TPaintBox::StaticClass(),
                       &TMemo::StaticClass(), &TLabel::StaticClass(), &TScrollBar::StaticClass()});
    std::unique_ptr<TImportCSVForm> form(NewForm<TImportCSVForm>(nullptr));
    form->Open(file, start);
    if (form->ShowModal() != mrOK) return false;
    // A reference into the form, valid only while the form lives, which is to the end of this
    // function.
    const TCsvChoice& choice = form->Choice();
    result = ImportCsvRecords(file, choice);
    std::string names;
    // Joined with CR LF, which is what RememberedNames splits at when the next import starts.
    for (const std::wstring& name : choice.names) names += (names.empty() ? "" : "\r\n") + NarrowField(name);
    remembered.csvNames = names;
    remembered.csvTemplate = choice.layout;
    return true;
}
