// The Format Palette: the user's named formats (a character format, a paragraph format and a hot key each),
// kept as the styles of a private document so that the whole palette reads and writes as one RTF text. Style 0
// is the document's default style and no item; item i is style i + 1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/FormatRec.h"
#include "foundation/Seam.h"

class TDoc;
class TStyle;
struct HDC__;
struct TRect;

// Longest item name.
constexpr int kMaxPaletteNameLength = 255;

class TFormatPalette {
public:
    TFormatPalette();
    ~TFormatPalette();
    TFormatPalette(const TFormatPalette&) = delete;
    TFormatPalette& operator=(const TFormatPalette&) = delete;

    // A new document from RTF text, built-in names not identified; anything unreadable leaves an empty
    // palette and false.
    bool LoadFromRtf(const void* data, size_t size);
    // The built-in set ("FMTPALETTE"); the palette counts as unchanged afterwards.
    void LoadDefaults();
    // The text stored with the settings: empty while the palette is the built-in set.
    std::string StoredText() const;

    int Count() const;
    // The item (0-based); nil outside.
    TStyle* Item(int index) const;
    // The item whose hot key is code; -1 for none.
    int IndexOfHotKey(int32_t code) const;
    // The Format Brush holds formats equal to the item's (the list and style of the paragraph left out).
    bool MatchesBrush(int index) const;
    // The formats an item's sample is laid out in: the default format at 11 pt under the item's own properties,
    // a symbol font replaced by the default font, the size held to 4..14 pt; of the paragraph only the item's
    // borders and shading.
    void SampleFormats(int index, TCharFormatRec& chars, TParFormatRec& pars) const;
    // DrawItem's flags.
    enum TDrawFlags : uint32_t { dfHotKey = 1, dfMatchesBrush = 2, dfSelected = 4 };
    // The item's sample, laid out in the palette document: its name (with dfHotKey and a key, "%s (%s)" with
    // hotKeyText) painted into rect of dc by the line painter, framed as the flags say; with dc nil only measured.
    // The height the sample needs (its lines plus 10 pixels); 0 for no such item.
    int32_t DrawItem(int index, HDC__* dc, int32_t inset, uint32_t flags, const TRect& rect,
                     const std::string& hotKeyText = {});

    TDoc* Doc() const { return doc_.get(); }
    // Marks a change: the palette is no longer the built-in set, and the pane redraws.
    void Touch() {
        Modified = true;
        ++Generation;
    }
    bool Modified = false;
    uint32_t Generation = 0;  // moves with every change and every load
    int Highlighted = 0;  // the pane's highlighted item, which the palette commands act on

private:
    std::unique_ptr<TDoc> doc_;
};

// What the palette asks of the shell: the stored palette (the chunked "FormatPalette" value, empty for none)
// and whether the command line says not to read the settings. Until installed the built-in set is used.
struct TFormatPaletteStoreServices {
    std::string (*readStored)() = nullptr;
};

// The process-wide palette, made on first use from the stored value or else the built-in set.
TFormatPalette& FormatPalette();
// Whether it was made in this run (the options writer stores it only then).
bool FormatPaletteExists();
// Frees it (shut-down, tests); the next use reads the store again.
void FreeFormatPalette();

// ---- changing the palette; each change marks it modified.
// A new item with the given character format (or none), named "Format N" with the smallest N not in use,
// appended and highlighted. Its index.
int AddPaletteFormat(const TCharFormatRec* charFormat);
// The refusal of a new name for the item; empty when the name may be given.
std::string PaletteNameRefusal(int index, const std::string& name);
// Removes the item; the highlight stays at the same place, or moves to the new last item.
void DeletePaletteFormat(int index);
// Exchanges the item with its neighbour (step -1 up, +1 down); false at either end. The highlight follows.
bool MovePaletteFormat(int index, int step);
// The built-in set with the first item highlighted.
void RestoreDefaultPalette();
// The item's hot key (0 for none).
void SetPaletteHotKey(int index, int32_t code);
// The name of an item as its hot key's owner: "Format Palette item (%s)".
std::string PaletteItemOwnerName(int index);
