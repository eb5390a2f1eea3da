// The pictures the eBook dialog offers as the book's cover, each with a square thumbnail for its list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TDoc;
class TShape;

// One entry of the cover list.
struct TAvailableCover {
    TAvailableCover();
    ~TAvailableCover();
    TAvailableCover(const TAvailableCover&) = delete;
    TAvailableCover& operator=(const TAvailableCover&) = delete;

    // The shape's picture scaled so that its longer side is the item size - 4, centred on a square of the item
    // size in the window colour; nothing without a shape or a picture that cannot be decoded.
    void MakeThumbnail(int32_t itemSize);
    // A square of the item size in the window colour with the caption centred on it (the fixed entries).
    void MakeCaptionThumbnail(int32_t itemSize, const std::string& caption);
    // The entry of a picture file: its thumbnail made through a picture shape that is made for the document and
    // deleted again, so the document is left as it was. False, and the entry unchanged, when the file holds no
    // picture.
    bool LoadFromFile(TDoc& doc, const std::string& path, int32_t itemSize);

    bool Chosen = false;                 // the document's current cover
    std::unique_ptr<TBitmap> Thumbnail;  // item size by item size; nil until made
    TShape* Shape = nullptr;             // the picture in the document; nil for "(None)"
    int32_t Par = -1, Char = -1;         // the picture's anchor character
    std::string FileName;                // a picture loaded from a file; empty otherwise
};

using TAvailableCovers = std::vector<std::unique_ptr<TAvailableCover>>;

// At most this many pictures of the document are offered, plus the current cover when it lies further on.
inline constexpr size_t kMaxOfferedCovers = 10;

// The height of a cover item: 66 pixels scaled for large system fonts, minus 4.
int32_t EbookCoverItemSize();

// The pictures of the main text, outside tables, that can be the cover: big enough (or marked to fill a page)
// and standing alone in their paragraph, since only such a picture becomes a cover. The entry of the document's
// current cover is marked chosen (appended when it lies past the first ten); none is chosen when the document
// says it has no cover.
TAvailableCovers GetAvailableCovers(TDoc& doc);

// Writes the entry chosen in the list (-1: "(None)") into the document as one undo step named "format picture":
// the old bookmark "_ebook_cover" goes; "(None)" leaves an empty one at the start (so no picture is taken), a
// picture gets one over its anchor character, and a picture file becomes a new first paragraph of the first style,
// centred, holding the picture marked to fill its page and scaled to the room at the caret. A header or footer
// edited in place is left first. The caret ends at the document's start. False, and nothing done, when the chosen
// entry already is the cover.
bool ApplyEbookCoverChoice(TDoc& doc, const TAvailableCovers& covers, int selected);
