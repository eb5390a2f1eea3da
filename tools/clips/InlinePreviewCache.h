// Small thumbnails of clip files for the clip list, the clip-name pop-up and the preview, with the size hint.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TClipLibFolder;

constexpr int kThumbnailSide = 40;

// Where a picture of the size goes in the square thumbnail, and whether it is scaled.
struct TThumbnailPlace {
    int x, y, width, height;
    bool scaled;
};
TThumbnailPlace ThumbnailPlace(int width, int height, bool inSymbols);

class TInlinePreviewCache {
public:
    TInlinePreviewCache();
    ~TInlinePreviewCache();
    TInlinePreviewCache(const TInlinePreviewCache&) = delete;
    TInlinePreviewCache& operator=(const TInlinePreviewCache&) = delete;

    // Owned by the cache. A clip that cannot be drawn gets a blank thumbnail, cached like any other until its
    // file changes.
    TBitmap* GetThumbnail(const std::string& path, const TClipLibFolder* folder);
    // "name\rSize: 200x100 pixels" (width by height) for a cached picture; empty otherwise.
    std::string GetHint(const std::string& path) const;
    void Clear();
    // Drops the thumbnails whose files were written since; the pane's preview path is cleared with them.
    void DropStale(const TClipLibFolder& root);
    size_t Count() const { return entries_.size(); }

    std::string previewPath;  // the clip the pane's preview shows

private:
    struct TEntry {
        std::string key;  // the path in lower case
        uint32_t size;    // width in the low 16 bits, height in the high; 0 for a document clip or a failure
        int32_t stamp;
        std::unique_ptr<TBitmap> bitmap;
    };
    void DropStaleIn(const TClipLibFolder& folder);

    std::vector<TEntry> entries_;
};

// The program's cache, made on first use.
TInlinePreviewCache& InlinePreviewCache();
bool InlinePreviewCacheExists();
void FreeInlinePreviewCache();
