// The quick tables drop-down. Its previews are costly (each file is read and laid out), so they are kept with the
// list of names and times they were made from and made again only when that list changes.
#include "commands/toolbars/QuickTablesMenu.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresClips.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarDropDowns.h"
#include "document/Doc.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "formats/DocFileServices.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Units.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/CropBorder.h"
#include "graphics/Font.h"
#include "print/DocPreviewer.h"

namespace {

constexpr int32_t kQuickPreviewWidth = 250;
constexpr int32_t kQuickPreviewHeight = 100;
constexpr int32_t kQuickFadeRows = 40;
constexpr int32_t kQuickItemWidth = 254;
// The picture's top offset of 2, its 100 rows and the caption band of 30 make 132; the two rows
// left at the foot take the dividing line, clear of the caption.
constexpr int32_t kQuickItemHeight = 134;
constexpr int32_t kQuickPreviewLeft = 8;
constexpr int32_t kQuickPreviewTop = 2;
constexpr int32_t kQuickCaptionBand = 30;
constexpr int32_t kQuickColumnWidth = 250;  // how much of the screen's width one column of previews takes
constexpr int32_t kQuickMaxRows = 12;

// Judges by what follows the last dot, in lower case: "Prices.v2.DOCX" passes as "docx", a name
// without a dot fails. The characters go to tolower as unsigned char because a negative value
// there is undefined.
bool IsQuickTableName(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return ext == "rtf" || ext == "doc" || ext == "docx";
}

uint32_t QuickTimeOfDayMs(const FILETIME& written) {
    SYSTEMTIME utc{}, local{};
    FileTimeToSystemTime(&written, &utc);
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
    return ((local.wHour * 60u + local.wMinute) * 60u + local.wSecond) * 1000u + local.wMilliseconds;
}

uint32_t QuickPageColor() {
    return ColorManager().CurrentPalette().Color(sePageBackground);
}

void FillQuickBitmap(TBitmap& bitmap, uint32_t color) {
    TCanvas& canvas = *bitmap.GetCanvas();
    canvas.Brush().SetColor(color);
    canvas.FillRect(TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    // GDI may hold drawing calls back in a batch. The flush makes sure the fill has landed before
    // a caller writes to the pixels directly, or it could paint over them later.
    GdiFlush();
}

// Collects the address of each pixel row, top row first. The addresses point into the bitmap's own
// memory, so they must not be used after it is resized or freed.
std::vector<uint8_t*> QuickScanLines(TBitmap& bitmap) {
    std::vector<uint8_t*> rows(static_cast<size_t>(std::max(0, bitmap.GetHeight())));
    for (int y = 0; y < bitmap.GetHeight(); ++y) rows[static_cast<size_t>(y)] = static_cast<uint8_t*>(bitmap.GetScanLine(y));
    return rows;
}

TQuickTablePreviews* gQuickPreviews = nullptr;

// A quick table goes in as the clip library's insert command puts any clip in; the remembered clip is not changed.
void QuickTableClick(TObject* sender) {
    const auto index = static_cast<size_t>(static_cast<TMenuItem*>(sender)->Tag());
    const TQuickTablePreviews& previews = QuickTablePreviews();
    // The tag was given when the menu was filled. If the list has become shorter since then, the
    // click does nothing instead of reading past its end.
    if (index >= previews.Files().size()) return;
    // The scope object must stay alive until ExecuteCommand returns, since the insert command
    // takes its clip from it.
    TClipToInsertScope clip(previews.Folder() + previews.Files()[index].name);
    InvalidateCommandContext();
    CommandManager().ExecuteCommand(kCmdInsertClip);
}

void MeasureQuickTable(TMenuItem*, TCanvas&, int& height, int& width) {
    width = kQuickItemWidth;
    height = kQuickItemHeight;
}

// The next item of the menu starts a column: the dividing line would stand at the column's foot.
bool QuickNextStartsColumn(TMenuItem* item) {
    TMenuItem* parent = item->Parent();
    if (!parent) return true;
    const int at = parent->IndexOf(item);
    // The last item counts as ending a column too, so it gets no line. The other breaks are those
    // FillQuickTablesMenu sets from the layout's column starts.
    return at + 1 >= parent->GetCount() || parent->GetItem(at + 1)->Break() != 0;
}

void DrawQuickTable(TMenuItem* item, TCanvas& canvas, const TRect& rect, bool selected) {
    const TToolbarLook look = CurrentToolbarLook();
    canvas.Brush().SetColor(look.menuBackground);
    canvas.FillRect(rect);
    // The picture's side margins are the page's, so it reads as a piece of a page.
    const uint32_t page = QuickPageColor();
    canvas.Brush().SetColor(page);
    canvas.FillRect(TRect{rect.left, rect.top + kQuickPreviewTop, rect.right, rect.top + kQuickPreviewTop + kQuickPreviewHeight});
    const auto index = static_cast<size_t>(item->Tag());
    // Preview gives null for a file that could not be loaded; the item then shows the plain
    // page-coloured strip with its caption.
    if (TBitmap* preview = QuickTablePreviews().Preview(index))
        BitBlt(canvas.RequireHandle(), rect.left + kQuickPreviewLeft, rect.top + kQuickPreviewTop, preview->GetWidth(),
               preview->GetHeight(), preview->GetCanvas()->RequireHandle(), 0, 0, SRCCOPY);
    const int32_t bandTop = rect.top + kQuickPreviewTop + kQuickPreviewHeight;
    const TRect band{rect.left, bandTop, rect.right, bandTop + kQuickCaptionBand};
    // Bold has to be set before the caption is measured, as bold text is wider and would otherwise
    // sit off centre. The style is put back afterwards because the canvas belongs to the caller.
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetColor(look.menuText);
    const std::string caption = item->Caption();
    const int32_t x = band.left + (band.Width() - canvas.TextWidth(caption)) / 2;
    const int32_t y = band.top + (band.Height() - canvas.TextHeight(caption)) / 2;
    SetBkMode(canvas.RequireHandle(), TRANSPARENT);
    canvas.TextRect(band, x, y, caption);
    canvas.Font().SetStyle(0);
    if (selected) {
        canvas.Brush().SetColor(look.selectionBackground);
        canvas.FrameRect(rect);
        // A second frame one pixel further in makes the selection border two pixels thick.
        canvas.FrameRect(TRect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1});
    } else if (!QuickNextStartsColumn(item)) {
        canvas.Brush().SetColor(look.menuText);
        canvas.FillRect(TRect{rect.left, rect.bottom - 1, rect.right, rect.bottom});
    }
}

// The tag means what the item's click handler takes it for: an index into the file list for a
// table, a command number for the last item. Without a registered owner service the item is
// created with no owner.
TMenuItem* NewQuickItem(const std::string& caption, int32_t tag) {
    const auto owner = Answers<TMenuServices>().itemOwner;
    auto* item = new TMenuItem(owner ? owner() : nullptr);
    item->SetCaption(caption);
    item->SetTag(tag);
    return item;
}

// "Edit Quick Tables..." and "More..." both open the folder in the Clip Library.
void EditQuickTablesClick(TObject*) {
    CommandManager().ExecuteCommand(kCmdEditQuickTables);
}

}  // namespace

// Returns an empty string when the clip library's folder is not known, which ListQuickTableFiles
// answers with an empty list. Otherwise the result ends in a backslash, so file names can be
// appended directly: "C:\Clips" gives "C:\Clips\Tables\".
std::string QuickTablesFolder() {
    const auto clips = Answers<TDocFileServices>().clipLibraryFolder;
    std::string folder = clips ? clips() : std::string();
    if (folder.empty()) return {};
    if (folder.back() != '\\') folder += '\\';
    return folder + "Tables\\";
}

std::vector<TQuickTableFile> ListQuickTableFiles(const std::string& folder) {
    std::vector<TQuickTableFile> files;
    if (folder.empty()) return files;
    WIN32_FIND_DATAW found{};
    // One search for all three: "*.doc" would also find the "docx" files a second time.
    HANDLE search = FindFirstFileW(WideFileName(folder + "*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = NarrowFileName(found.cFileName);
        if (IsQuickTableName(name)) files.push_back({name, QuickTimeOfDayMs(found.ftLastWriteTime)});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The search promises no particular order. Sorting by the user's locale, ignoring case, gives
    // the menu its order and also keeps it repeatable, which Refresh needs when it compares the
    // new list with the old one.
    std::sort(files.begin(), files.end(), [](const TQuickTableFile& a, const TQuickTableFile& b) {
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.name.c_str(), -1, b.name.c_str(), -1) ==
               CSTR_LESS_THAN;
    });
    return files;
}

// Blends the last rows into the page colour, in place. The rows must be 24-bit pixels, stored
// blue, green, red; the page colour keeps blue in its high byte, hence the order in which it is
// taken apart.
void FadePreviewBottom(uint8_t* const* rows, int width, int height, uint32_t pageColor) {
    const uint8_t page[3] = {static_cast<uint8_t>(pageColor >> 16), static_cast<uint8_t>(pageColor >> 8),
                             static_cast<uint8_t>(pageColor)};
    for (int y = std::max(0, height - kQuickFadeRows); y < height; ++y) {
        // With a height of 100 the fade starts at row 60, which keeps 39/40 of its own colour, and
        // ends at row 99, which is pure page colour. At row 79 keep is 20, so a byte of 55 on a
        // page of 255 becomes 255 - 200 * 20 / 40 = 155.
        const int keep = height - 1 - y;  // of kQuickFadeRows
        uint8_t* p = rows[y];
        for (int x = 0; x < width; ++x, p += 3)
            for (int b = 0; b < 3; ++b) p[b] = static_cast<uint8_t>(page[b] + (p[b] - page[b]) * keep / kQuickFadeRows);
    }
}

// The columns are those of any long menu; a screen too narrow for them all keeps as many full columns as it
// has room for, the last place given to "More...".
TQuickTableLayout QuickTableMenuLayout(int32_t fileCount, int32_t usableHeight, int32_t screenWidth) {
    TQuickTableLayout layout;
    if (fileCount <= 0) return layout;
    const int32_t itemHeight = 130 + ScaleForLargeFont(4);
    // At least one row and one column are assumed even on a tiny screen, which also keeps the
    // division by rows below valid.
    const int32_t rows = std::max(1, std::min(kQuickMaxRows, (usableHeight - ScaleForLargeFont(6)) / itemHeight));
    const int32_t maxColumns = std::max(1, screenWidth / kQuickColumnWidth);
    int32_t items = fileCount + 1;
    layout.files = fileCount;
    layout.editItem = true;
    // The count is rounded up to whole columns. With 8 rows and room for 7 columns, 55 files and
    // the edit item fill 56 places and all fit; 60 files would need 8 columns, so 55 are shown and
    // "More..." takes place 56. With a single place no file is shown, just "More...".
    if ((items + rows - 1) / rows > maxColumns) {
        layout.editItem = false;
        items = maxColumns * rows - 1;
        layout.files = std::max(0, items);
        layout.moreItem = true;
        items += 1;
    }
    layout.columnStarts = MenuColumnStarts(items, usableHeight, itemHeight);
    return layout;
}

TQuickTablePreviews::TQuickTablePreviews() = default;
TQuickTablePreviews::~TQuickTablePreviews() = default;

bool TQuickTablePreviews::Refresh(const std::string& folder, const std::vector<TQuickTableFile>& files,
                                  const TRenderer& render) {
    // The listed_ flag tells a folder found empty from one never listed, so the first call does
    // its work even when the list is empty.
    if (listed_ && folder == folder_ && files == files_) return false;
    listed_ = true;
    folder_ = folder;
    files_ = files;
    previews_.clear();
    // A failed rendering is stored as null, which keeps previews_ in step with files_ index by
    // index. It is not tried again until the list changes or Clear is called.
    for (const TQuickTableFile& file : files_) previews_.push_back(render ? render(folder_ + file.name) : nullptr);
    return true;
}

// The bitmap stays owned by this object, and the pointer dies with the next Refresh that rebuilds
// the list or with Clear. Null means either an index out of range or a file without a picture.
TBitmap* TQuickTablePreviews::Preview(size_t index) const {
    return index < previews_.size() ? previews_[index].get() : nullptr;
}

void TQuickTablePreviews::Clear() {
    listed_ = false;
    folder_.clear();
    files_.clear();
    previews_.clear();
}

// The first page at the width of the preview, as tall as the screen, on the page colour; its drawn part goes to
// the preview's top left.
std::unique_ptr<TBitmap> RenderQuickTablePreview(const std::string& path) {
    TDocPreviewer previewer;
    if (!previewer.LoadDocument(path, kDetectFormat) || !previewer.Doc) return nullptr;
    // The normal view has no space between pages, so all the bitmap that is no table is page colour.
    previewer.Doc->ViewMode = vmNormal;
    const uint32_t page = QuickPageColor();
    TBitmap full;
    full.SetPixelFormat(pf24bit);
    full.SetSize(kQuickPreviewWidth, std::max(kQuickPreviewHeight, ScreenHeight()));
    FillQuickBitmap(full, page);
    previewer.RenderFirstPage(full, true);
    // The page was drawn through GDI, so the batch must be flushed before the crop reads the
    // pixels from memory.
    GdiFlush();
    std::vector<uint8_t*> fullRows = QuickScanLines(full);
    const TCropRect crop = CropUniformBorder(
        TBitmap24View{const_cast<const uint8_t* const*>(fullRows.data()), full.GetWidth(), full.GetHeight()}, page);

    auto preview = std::make_unique<TBitmap>();
    preview->SetPixelFormat(pf24bit);
    preview->SetSize(kQuickPreviewWidth, kQuickPreviewHeight);
    FillQuickBitmap(*preview, page);
    std::vector<uint8_t*> rows = QuickScanLines(*preview);
    // A crop larger than the preview is cut at the right and bottom; a smaller one leaves page
    // colour around it. The left offset is multiplied by 3 below because a pixel takes three
    // bytes.
    const int32_t width = std::min(crop.right - crop.left, kQuickPreviewWidth);
    const int32_t height = std::min(crop.bottom - crop.top, kQuickPreviewHeight);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(rows[static_cast<size_t>(y)], fullRows[static_cast<size_t>(crop.top + y)] + 3 * crop.left,
                    static_cast<size_t>(3 * std::max(0, width)));
    // The fade runs on every preview, but where a short table leaves the bottom rows in page
    // colour, blending changes nothing.
    FadePreviewBottom(rows.data(), kQuickPreviewWidth, kQuickPreviewHeight, page);
    preview->Changed();
    return preview;
}

// Created at first use. After FreeQuickTablePreviews earlier references are dead, and the next
// call makes a new, empty object.
TQuickTablePreviews& QuickTablePreviews() {
    if (!gQuickPreviews) gQuickPreviews = new TQuickTablePreviews;
    return *gQuickPreviews;
}

void FreeQuickTablePreviews() {
    delete gQuickPreviews;
    gQuickPreviews = nullptr;
}

void FillQuickTablesMenu(TMenuItem& root, int32_t usableHeight) {
    const std::string folder = QuickTablesFolder();
    TQuickTablePreviews& previews = QuickTablePreviews();
    // Refresh must come before the items are made, since their tags are indexes into the list it
    // stores. It renders each listed file, including those that "More..." leaves out of the menu.
    previews.Refresh(folder, ListQuickTableFiles(folder), RenderQuickTablePreview);
    const auto& files = previews.Files();
    if (files.empty()) return;  // the drop-down says "(Empty)"
    const TQuickTableLayout layout =
        QuickTableMenuLayout(static_cast<int32_t>(files.size()), usableHeight, ScreenWidth());
    for (int32_t i = 0; i < layout.files; ++i) {
        TMenuItem* item = NewQuickItem(RemoveFileExt(files[static_cast<size_t>(i)].name), i);
        item->OnMeasureItem = MeasureQuickTable;
        item->OnDrawItem = DrawQuickTable;
        item->OnClick = QuickTableClick;
        root.Add(item);
    }
    TMenuItem* last = NewQuickItem(layout.moreItem ? "More..." : "Edit Quick Tables...", kCmdEditQuickTables);
    last->SetDefault(layout.editItem);
    last->OnClick = EditQuickTablesClick;
    root.Add(last);
    // Column starts are positions in the finished menu, so the breaks are set after the last item
    // is added. They count from the first item of root, which is therefore expected to be empty on
    // entry.
    for (int32_t at : layout.columnStarts)
        if (at < root.GetCount()) root.GetItem(at)->SetBreak(2);
}
