// The Insert Table button's drop-down: the table files of the clip library's "Tables" folder, each item a picture
// of its table, which a click inserts; "Edit Quick Tables..." opens that folder in the Clip Library.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TMenuItem;

struct TQuickTableFile {
    std::string name;   // with its extension, without the folder
    uint32_t time = 0;  // time of day of the last change, milliseconds
    bool operator==(const TQuickTableFile&) const = default;
};

// The clip library's "Tables" folder with a trailing backslash; empty without a clip library.
std::string QuickTablesFolder();
// The folder's "rtf", "doc" and "docx" files, sorted by name; a missing folder has none.
std::vector<TQuickTableFile> ListQuickTableFiles(const std::string& folder);

// The preview's bottom 40 rows fade towards the page colour (0x00BBGGRR): the last but one row of the 40 keeps
// 1/40 of its difference from it, the last row none. 24-bit rows, top first.
void FadePreviewBottom(uint8_t* const* rows, int width, int height, uint32_t pageColor);

// What the drop-down shows for a number of files: the first `files` of them, then "Edit Quick Tables..." or,
// when the screen is too narrow for all the columns, "More..." (which opens the folder too); a new column
// starts at each of columnStarts (positions among all the items).
struct TQuickTableLayout {
    int32_t files = 0;
    bool editItem = false;
    bool moreItem = false;
    std::vector<int32_t> columnStarts;
};
TQuickTableLayout QuickTableMenuLayout(int32_t fileCount, int32_t usableHeight, int32_t screenWidth);

// The preview pictures of the files last listed; made again only when the list of names or times changed.
class TQuickTablePreviews {
public:
    // A picture of the file, nil when it cannot be read.
    using TRenderer = std::function<std::unique_ptr<TBitmap>(const std::string& path)>;
    TQuickTablePreviews();
    ~TQuickTablePreviews();
    // True when the files differed from the last ones and every preview was made anew.
    bool Refresh(const std::string& folder, const std::vector<TQuickTableFile>& files, const TRenderer& render);
    const std::vector<TQuickTableFile>& Files() const { return files_; }
    const std::string& Folder() const { return folder_; }
    TBitmap* Preview(size_t index) const;
    void Clear();

private:
    std::string folder_;
    std::vector<TQuickTableFile> files_;                // invariant: as many as previews_
    std::vector<std::unique_ptr<TBitmap>> previews_;
    bool listed_ = false;
};

// The 250 x 100 picture of the file's first page with its page-coloured border cut off and its bottom faded;
// nil when the file cannot be read.
std::unique_ptr<TBitmap> RenderQuickTablePreview(const std::string& path);

// The process's previews, freed with the drop-downs.
TQuickTablePreviews& QuickTablePreviews();
void FreeQuickTablePreviews();

// Fills the drop-down; the usable height is the room above or below the button.
void FillQuickTablesMenu(TMenuItem& root, int32_t usableHeight);
