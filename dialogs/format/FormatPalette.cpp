// The Format Palette's store. Built-in names are not identified while the palette reads its document, so that
// an item called "Heading 1" stays the user's item and does not become the built-in style.
#include "dialogs/format/FormatPalette.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "dialogs/format/PaletteSample.h"
#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/format/FormatBrush.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/numbers/Format.h"
#include "foundation/ParPropIndex.h"
#include "foundation/program/Resources.h"
#include "foundation/runtime/Memory.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// Keeps one palette for the program, created and loaded on first use, whose items are the styles
// of a private document after style 0. The same document lays out and paints the samples, so
// drawing changes its text but not its styles. A load replaces the whole document; the editing
// functions below change the style list, set Highlighted and finish with Touch. StoredText gives
// the RTF to keep, or nothing while the palette is unmodified, and must be asked before
// FreeFormatPalette. Pointers from Item do not outlive a load.
std::unique_ptr<TFormatPalette>& PaletteSlot() {
    static std::unique_ptr<TFormatPalette> palette;
    return palette;
}

// The outer group closes at the text's end: a stored value cut short (a damaged chunk count) would otherwise
// read as part of a palette.
bool IsWholePaletteRtf(const char* text, size_t size) {
    while (size > 0 && static_cast<unsigned char>(text[size - 1]) <= ' ') --size;
    // Only the brace that brings the depth back to 0 decides, and it must be the last character.
    // "{a}{b}" reaches 0 at the third of six characters and fails; "{a" never reaches it and fails
    // as well.
    int depth = 0;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '\\') {
            ++i;  // an escaped brace or backslash is text
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return i + 1 == size;
        }
    }
    return false;
}

// Anything but whole RTF is passed by before the reader sees it, so that a broken stored value costs no message.
bool OpenPaletteRtf(TDoc& doc, const void* data, size_t size) {
    // The length is tested first, so memcmp never reads past a shorter block. The empty block from
    // LoadDefaults ends here.
    if (size < 5 || std::memcmp(data, "{\\rtf", 5) != 0) return false;
    if (!IsWholePaletteRtf(static_cast<const char*>(data), size)) return false;
    TStyleIdentificationPause pause;
    TDocOpeningOptions open = RtfInMemory(data, size);
    return doc.Open(open);
}

std::string PaletteFolded(const std::string& s) {
    return LocaleLowerCase(s);
}

}  // namespace

TFormatPalette::TFormatPalette() : doc_(std::make_unique<TDoc>(true)) {}

// A palette still held at process exit is left to the system rather than destroyed after the engines it needs.
TFormatPalette::~TFormatPalette() {
    if (PaletteSlot().get() != this) return;
    (void)doc_.release();
}

// Starts from a new document whether or not the read succeeds, so after false the old items are
// gone and the palette is empty but usable.
bool TFormatPalette::LoadFromRtf(const void* data, size_t size) {
    doc_ = std::make_unique<TDoc>(true);
    const bool read = OpenPaletteRtf(*doc_, data, size);
    if (!read) doc_ = std::make_unique<TDoc>(true);  // a failed read may have left styles behind
    doc_->GetStyles();
    doc_->SetZoom(100);
    // Counted up after a failed read too, since the contents were replaced; the pane refills its
    // list when this number differs from the one it showed.
    ++Generation;
    Highlighted = std::clamp(Highlighted, 0, std::max(0, Count() - 1));
    return read;
}

void TFormatPalette::LoadDefaults() {
    const TResourceBlock block = LoadRawResource("FMTPALETTE", MAKEINTRESOURCEA(10));  // RCDATA
    if (block.Found())
        LoadFromRtf(block.data, block.size);
    else
        LoadFromRtf("", 0);
    // An untouched default palette gives an empty StoredText, and an empty stored value leads back
    // to these defaults at the next start.
    Modified = false;
}

std::string TFormatPalette::StoredText() const {
    if (!Modified || !doc_) return {};
    ClearSample(*doc_);  // the last sample drawn is no part of the palette
    TMemory rtf;
    TDocRangeRec range;
    doc_->GetMainTextRange(range);
    if (!SaveRangeToMemory(*doc_, range, ffRtf, rtf)) return {};
    return std::string(reinterpret_cast<const char*>(rtf.Data()), static_cast<size_t>(rtf.Length()));
}

int TFormatPalette::Count() const {
    // Style 0 is not an item, so item i is style i + 1: five styles make four items, and item 3 is
    // style 4. Code that goes to the style list directly has to add this 1 itself.
    return doc_ ? std::max(0, doc_->GetStyles().Count() - 1) : 0;
}

TStyle* TFormatPalette::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return doc_->GetStyles().GetStyle(index + 1);
}

int TFormatPalette::IndexOfHotKey(int32_t code) const {
    if (code == 0) return -1;
    // Searched from the end, so when several items carry the same key the last one answers.
    for (int i = Count() - 1; i >= 0; --i)
        if (Item(i)->HotKey == code) return i;
    return -1;
}

bool TFormatPalette::MatchesBrush(int index) const {
    const TStyle* item = Item(index);
    if (!item) return false;
    const TFormatBrushState& brush = FormatBrushState();
    // Without this test a brush with nothing set would match every item that has no formatting of
    // its own.
    if (IsCharFormatClear(brush.CharFormat) && IsParFormatClear(brush.ParFormat)) return false;
    if (!CharFormatsEqual(brush.CharFormat, item->CharFormat)) return false;
    TParFormatRec a = brush.ParFormat, b = item->ParFormat;
    // Style index and automatic list are blanked on copies of both sides, so they cannot spoil a
    // match. The style index follows an item's place in the list, as MovePaletteFormat shows, and
    // says nothing about its look.
    for (TParFormatRec* f : {&a, &b}) {
        SetParPropUndefined(*f, ppStyleIndex);
        SetParPropUndefined(*f, ppAutoList);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void TFormatPalette::SampleFormats(int index, TCharFormatRec& chars, TParFormatRec& pars) const {
    chars = DefaultCharFormat;
    chars[cpSize] = 22;
    pars = DefaultParFormat;
    const TStyle* item = Item(index);
    if (!item) return;
    OverlayCharFormat(chars, item->CharFormat);
    TFontManager& fonts = FontManager();
    // A font that is not registered or has the symbol character set would make the item's name
    // unreadable, so the default font stands in for it.
    if (chars[cpFont] != DefaultCharFormat[cpFont] &&
        (!fonts.IsRegFont(chars[cpFont]) || fonts.RegFontCharset(chars[cpFont]) == SYMBOL_CHARSET))
        chars[cpFont] = DefaultCharFormat[cpFont];
    // Keeps samples within the rows: a size of 72 is shown as 28, a size of 4 as 8. The item's own
    // format is not changed.
    chars[cpSize] = std::clamp(chars[cpSize], 8, 28);
    // Of the paragraph format only borders and background reach the sample; alignment, indents and
    // spacing would push the name about in its row.
    if (item->ParFormat.BorderSet > 0) pars.BorderSet = item->ParFormat.BorderSet;
    if (item->ParFormat.BackColor >= 0) pars.BackColor = item->ParFormat.BackColor;
}

int32_t TFormatPalette::DrawItem(int index, HDC__* dc, int32_t inset, uint32_t flags, const TRect& rect,
                                 const std::string& hotKeyText) {
    const TStyle* item = Item(index);
    if (!item) return 0;
    std::string text = item->Name;
    if ((flags & dfHotKey) && item->HotKey && !hotKeyText.empty()) text = Format("%s (%s)", {text, hotKeyText});
    TCharFormatRec chars;
    TParFormatRec pars;
    SampleFormats(index, chars, pars);
    // Has to precede the measuring and painting below, which work on whatever sample the document
    // holds at that moment.
    if (!LayOutSample(*doc_, text, chars, pars)) return 0;
    const int32_t height = SampleHeight(*doc_) + 10;
    // Without a device context the call only measures: a sample 20 high gives 30, and nothing is
    // painted.
    if (!dc) return height;
    FillSampleBackground(dc, rect);
    const TRect clip{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3};
    PaintSampleLine(*doc_, dc, rect.left + 10, rect, clip);
    FrameSample(dc, rect, (flags & dfMatchesBrush) != 0, (flags & dfSelected) != 0, inset);
    return height;
}

TFormatPalette& FormatPalette() {
    std::unique_ptr<TFormatPalette>& slot = PaletteSlot();
    if (slot) return *slot;
    slot = std::make_unique<TFormatPalette>();
    const auto read = Answers<TFormatPaletteStoreServices>().readStored;
    const std::string stored = read ? read() : std::string();
    // A value that reads well but holds no items counts as none, so the user does not start with
    // an empty palette.
    if (stored.empty() || !slot->LoadFromRtf(stored.data(), stored.size()) || slot->Count() == 0) {
        slot->LoadDefaults();
    } else {
        // Marks a palette read from storage as the user's own; otherwise StoredText would return
        // nothing for it, and the next start would bring the defaults.
        slot->Modified = true;
    }
    return *slot;
}

bool FormatPaletteExists() {
    // Looks at the slot without filling it; FormatPalette() would create and load a palette just
    // to answer.
    return PaletteSlot() != nullptr;
}

void FreeFormatPalette() {
    std::unique_ptr<TFormatPalette> old = std::move(PaletteSlot());
    // Out of the slot, the destructor frees the document.
}

int AddPaletteFormat(const TCharFormatRec* charFormat) {
    TFormatPalette& palette = FormatPalette();
    std::set<std::string> names;
    for (int i = 0; i < palette.Count(); ++i) names.insert(PaletteFolded(palette.Item(i)->Name));
    // Takes the lowest free number, ignoring case: beside "Format 1" and "format 3" the new item
    // becomes "Format 2".
    int n = 1;
    while (names.count(PaletteFolded(Format("Format %d", {n})))) ++n;
    TStyleList& styles = palette.Doc()->GetStyles();
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = Format("Format %d", {n});
    if (charFormat) style->CharFormat = *charFormat;
    styles.AddStyle(style);
    palette.Highlighted = palette.Count() - 1;
    palette.Touch();
    return palette.Highlighted;
}

// An empty result means the name is accepted. The item at index is left out of the comparison, so
// it may keep its name or change only its case; an index that is no item, such as -1, compares
// with all of them. The length is counted in bytes, so a character of several bytes uses up more
// than one.
std::string PaletteNameRefusal(int index, const std::string& name) {
    if (name.empty()) return "Format name cannot be blank.";
    if (static_cast<int>(name.size()) > kMaxPaletteNameLength)
        return Format("Format name cannot be longer than %d characters.", {kMaxPaletteNameLength});
    const TFormatPalette& palette = FormatPalette();
    for (int i = 0; i < palette.Count(); ++i)
        if (i != index && PaletteFolded(palette.Item(i)->Name) == PaletteFolded(name))
            return Format("The Format Palette already includes a format with the \"%s\" name.\rPlease choose another "
                          "name.",
                          {name});
    return {};
}

void DeletePaletteFormat(int index) {
    TFormatPalette& palette = FormatPalette();
    if (!palette.Item(index)) return;
    palette.Doc()->GetStyles().DeleteStyle(index + 1);
    // The same index now names the item that followed. After deleting item 3 of four, the clamp
    // gives 2; an emptied palette gives 0, for which Item returns null.
    palette.Highlighted = std::clamp(index, 0, std::max(0, palette.Count() - 1));
    palette.Touch();
}

bool MovePaletteFormat(int index, int step) {
    TFormatPalette& palette = FormatPalette();
    const int other = index + step;
    if (!palette.Item(index) || !palette.Item(other)) return false;
    TStyleList& styles = palette.Doc()->GetStyles();
    const int a = index + 1, b = other + 1;
    // The two styles exchange their contents; each keeps its own place number, and references to either
    // follow it to its new place.
    TStyle held(&styles, *styles.GetStyle(a));
    styles.GetStyle(a)->Assign(*styles.GetStyle(b));
    styles.GetStyle(b)->Assign(held);
    // Begins at style 0, which may refer to either style too. Moving item 2 by -1 gives a = 3 and
    // b = 2, so references to 3 become 2 and the reverse; the else keeps a reference just changed
    // from being turned back.
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle& s = *styles.GetStyle(i);
        for (int32_t* ref : {&s.Base, &s.Next})
            if (*ref == a) *ref = b;
            else if (*ref == b) *ref = a;
        // Assign may have brought the other style's number along, so each style is given its own
        // place again.
        s.ParFormat.StyleIndex = static_cast<int16_t>(i);
    }
    palette.Highlighted = other;
    palette.Touch();
    return true;
}

void RestoreDefaultPalette() {
    TFormatPalette& palette = FormatPalette();
    palette.LoadDefaults();
    // Loading only clamps the highlight, so it is put back to the first item here.
    palette.Highlighted = 0;
}

void SetPaletteHotKey(int index, int32_t code) {
    TFormatPalette& palette = FormatPalette();
    if (TStyle* item = palette.Item(index)) {
        // A code of 0 takes the key away, as IndexOfHotKey finds no item for 0.
        item->HotKey = code;
        palette.Touch();
    }
}

std::string PaletteItemOwnerName(int index) {
    const TStyle* item = FormatPalette().Item(index);
    return Format("Format Palette item (%s)", {item ? item->Name : std::string()});
}
