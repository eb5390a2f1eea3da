// One toolbar style's layout: its defaults, its stored records and the widths the bars are laid out with.
//
// The stored value is a run of records (16-bit tag, 16-bit length, data), little-endian, no padding. It comes
// from the user's settings, so every length is checked against what is left and against what its tag needs:
// a record that cannot be read whole is skipped, and one that runs past the end stops the reading.
#include "commands/toolbars/ToolbarSettings.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "commands/CommandManager.h"
#include "commands/CommandTables.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Settings.h"
#include "framework/forms/CurrentScreen.h"
#include "graphics/DrawUtils.h"

// Holds one toolbar style's layout, turns it into stored bytes and back, and answers what commands
// a bar shows and how wide it is. A zero width or row count and an absent command list mean "not
// chosen", and the getters then fall back to the built-in tables. Loading changes the fields it
// finds records for and adds to the combo widths, so a used layout must be reset first. Button
// size and spacing together pick the column in the default width tables.
const int32_t kClassicToolbarCommands[46] = {
    kCmdCreateANewDocument, kCmdOpenDocument, kCmdSaveDocument, kCmdSendDocumentByEmail, kCmdAddToFavorites,
    kCmdToolbarSeparator, kCmdPrintDocument, kCmdPrintPreview, kCmdSpellcheck, kCmdToolbarSeparator, kCmdCut, kCmdCopy,
    kCmdPaste, kCmdFormatBrush, kCmdToolbarSeparator, kCmdUndo, kCmdRedo, kCmdToolbarSeparator, kCmdInsertSymbol,
    kCmdInsertHyperlink, kCmdInsertTable, kCmdColumns, kCmdToolbarSeparator, kCmdSpecialSymbols, kCmdHelp,
    kCmdToolbarRowBreak, kCmdStyle209050, kCmdFont, kCmdFontSize, kCmdToolbarSeparator, kCmdBold, kCmdItalic,
    kCmdUnderline, kCmdToolbarSeparator, kCmdLeftAlign, kCmdCenteredAlign, kCmdRightAlign, kCmdJustifiedAlign,
    kCmdToolbarSeparator, kCmdNumbering, kCmdBullets, kCmdDecreaseLeftIndent, kCmdIncreaseLeftIndent,
    kCmdToolbarSeparator, kCmdHighlight, kCmdFontColor,
};

namespace {

// A stored bar width below this is ignored, while a stored side band width below it is raised to
// it.
constexpr int32_t kMinBarWidth = 36;
// The length field of a record has 16 bits, so its data cannot be longer than this.
constexpr size_t kMaxRecordData = 0xFFFF;

// Default widths of a bar docked at the top, by button size and spacing: small spacious, small compact,
// normal spacious, normal compact, large spacious, large compact.
using TWidthRow = int16_t[6];
constexpr TWidthRow kFileWidths = {138, 118, 153, 134, 171, 151};
constexpr TWidthRow kEditWidths = {114, 98, 127, 111, 141, 125};
constexpr TWidthRow kFontWidths = {146, 126, 163, 143, 181, 161};
constexpr TWidthRow kToolsWidths = {82, 70, 91, 79, 101, 89};
constexpr TWidthRow kCustomWidths = {125, 125, 150, 150, 180, 180};
constexpr TWidthRow kListWidths = {102, 88, 114, 100, 126, 112};
constexpr TWidthRow kMediumWidths = {70, 60, 78, 68, 86, 76};
constexpr TWidthRow kSmallWidths = {38, 32, 42, 36, 46, 40};
constexpr TWidthRow kHelpWidths = {50, 42, 55, 47, 61, 53};
constexpr TWidthRow kDocBarWidths = {270, 270, 270, 270, 270, 270};

// The result points at six values and is to be indexed with DefaultSpacingColumn.
const int16_t* DefaultWidthRow(int bar) {
    switch (bar) {
    case tbFile:
    case tbParagraph: return kFileWidths;
    case tbEdit: return kEditWidths;
    case tbFont:
    case tbInsert: return kFontWidths;
    case tbTools: return kToolsWidths;
    case tbCustom1:
    case tbCustom2:
    case tbCustom3: return kCustomWidths;
    case tbHeaderFooter:
    case tbBulletedList:
    case tbNumberedList:
    case tbTable: return kListWidths;
    case tbView:
    case tbHyperlink:
    case tbTableOfContents:
    case tbIndex:
    case tbViewSideBySide:
    case tbPicture:
    case tbFootnote:
    case tbEndnote:
    case tbFootnoteEndnote: return kMediumWidths;
    case tbHelp: return kHelpWidths;
    case tbDocumentBar: return kDocBarWidths;
    default: return kSmallWidths;
    }
}

// The band docked at a side, same columns.
constexpr TWidthRow kSideBandWidths = {146, 126, 163, 143, 181, 161};

// The widths are unscaled; GetComboWidth scales them. The font box in column 3 (normal compact)
// gives 93, and a command without a default gives 0.
int32_t DefaultComboWidth(int32_t command, int column) {
    static constexpr TWidthRow kFontSize = {44, 42, 46, 42, 51, 45};
    static constexpr TWidthRow kFont = {88, 75, 103, 93, 116, 108};
    static constexpr TWidthRow kStyle = {128, 112, 143, 128, 161, 145};
    static constexpr TWidthRow kZoom = {60, 54, 68, 62, 76, 70};
    switch (command) {
    case kCmdFontSize: return kFontSize[column];
    case kCmdFont: return kFont[column];
    case kCmdOutlineLevel: return 80;
    case kCmdStyle209050: return kStyle[column];
    case kCmdZoom: return kZoom[column];
    default: return 0;
    }
}

int32_t DefaultSideBarRows(int bar) {
    switch (bar) {
    case tbFile:
    case tbEdit:
    case tbFont:
    case tbParagraph:
    case tbInsert: return 3;
    case tbView:
    case tbTools:
    case tbHyperlink:
    case tbHeaderFooter:
    case tbBulletedList:
    case tbNumberedList:
    case tbTable:
    case tbFootnote:
    case tbEndnote:
    case tbFootnoteEndnote:
    case tbDocumentBar: return 2;
    default: return 1;
    }
}

// Stored records name a bar by this number and not by its index in the arrays here, so the two
// must not be mixed.
int32_t StoredNumberOf(int bar) {
    return CommandCategory(bar).storedNumber;
}

// The way back from StoredNumberOf. The number may come from stored data, so the result is
// compared with kNoToolbar before it indexes an array.
uint8_t BarOfNumber(int32_t number) {
    return ToolbarIndexOfNumber(number);
}

// Copies the bytes instead of casting the pointer, since a value in unpadded records need not lie
// on a four-byte boundary. The caller has checked that four bytes are there.
int32_t Int32At(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);  // the stored value is little-endian, as is the machine
    return static_cast<int32_t>(v);
}

// The header keeps 16 bits of the length while all the data is appended, so callers must stay
// within kMaxRecordData, or a reader would look for the next header in the wrong place. Four bytes
// of data make a record of eight.
void PutRecord(std::vector<uint8_t>& out, uint16_t tag, const void* data, size_t length) {
    const uint16_t header[2] = {tag, static_cast<uint16_t>(length)};
    const auto* h = reinterpret_cast<const uint8_t*>(header);
    out.insert(out.end(), h, h + 4);
    const auto* d = static_cast<const uint8_t*>(data);
    out.insert(out.end(), d, d + length);
}

// Flags and byte-sized options are widened to four bytes as well. The loader reads some of them as
// a single byte, which works because the low byte comes first.
void PutInt(std::vector<uint8_t>& out, uint16_t tag, int32_t value) {
    PutRecord(out, tag, &value, 4);
}

void PutInts(std::vector<uint8_t>& out, uint16_t tag, const std::vector<int32_t>& values) {
    // Rounds down to whole values: 65535 / 4 = 16383, and a longer list loses its tail.
    const size_t count = std::min(values.size(), kMaxRecordData / 4);
    PutRecord(out, tag, values.data(), count * 4);
}

// Pairs of (stored bar number, value) for the bars whose value is set.
void PutBarPairs(std::vector<uint8_t>& out, uint16_t tag, const int32_t (&values)[kToolbarCount]) {
    std::vector<int32_t> pairs;
    for (int bar = 0; bar < kToolbarCount; ++bar) {
        // Zero marks a bar without a chosen value; with no pair stored for it, the default still
        // applies after loading.
        if (values[bar] == 0) continue;
        pairs.push_back(StoredNumberOf(bar));
        pairs.push_back(values[bar]);
    }
    if (!pairs.empty()) PutInts(out, tag, pairs);
}

}  // namespace

TToolbarSettings::TToolbarSettings(uint8_t style) : Style(style) {
    ResetToDefaults();
}

int TToolbarSettings::DefaultSpacingColumn() const {
    // Two columns a size, the compact one second: size 1 with compact spacing gives 1 * 2 + 1 = 3.
    // The cap keeps a larger size in the last pair of columns.
    return std::min<int>(ButtonSize, bbsLarge) * 2 + (CompactSpacing ? 1 : 0);
}

// A wide screen (in 96-dpi units) starts the tool bands with normal buttons.
void TToolbarSettings::ResetToDefaults() {
    const bool classic = Style == tsClassic;
    Customized = false;
    CustomizeContextBars = false;
    IconBrightness = classic ? 4 : 1;
    CommandRows = classic ? 2 : 3;
    CompactSpacing = true;
    // A resolution of zero or less counts as the default, which also keeps the division below from
    // dividing by zero.
    const int dpi = ScreenDpi() > 0 ? ScreenDpi() : kDefaultScreenDpi;
    // 1920 pixels at 96 dpi count as 1920 and give normal buttons; at 144 dpi they count as 1920 *
    // 96 / 144 = 1280 and give small ones.
    ButtonSize = !classic && ScreenWidth() * 96 / dpi > 1300 ? bbsNormal : bbsSmall;
    DisabledBars.clear();
    // The classic style leaves them on, because its built-in toolbar is the first custom bar.
    if (!classic) DisabledBars = {tbCustom1, tbCustom2, tbCustom3};
    Banners = true;
    AdvancedTooltips = true;
    std::fill(std::begin(BarWidths), std::end(BarWidths), 0);
    std::fill(std::begin(SideBarRows), std::end(SideBarRows), 0);
    // No list means the built-in commands, whereas an empty list means a bar without commands.
    for (auto& list : barCommands_) list.reset();
    BackgroundColor = classic ? 0xC0C0C0 : 0xFFFFFF;
    SideBandWidth = 0;
    ComboWidths.clear();
}

void TToolbarSettings::Assign(const TToolbarSettings& other) {
    if (&other == this) return;
    Style = other.Style;
    Customized = other.Customized;
    CustomizeContextBars = other.CustomizeContextBars;
    IconBrightness = other.IconBrightness;
    CommandRows = other.CommandRows;
    CompactSpacing = other.CompactSpacing;
    ButtonSize = other.ButtonSize;
    DisabledBars = other.DisabledBars;
    Banners = other.Banners;
    AdvancedTooltips = other.AdvancedTooltips;
    std::copy(std::begin(other.BarWidths), std::end(other.BarWidths), BarWidths);
    std::copy(std::begin(other.SideBarRows), std::end(other.SideBarRows), SideBarRows);
    // A null list clears the one held here; any other is duplicated, so the two layouts do not
    // share a list afterwards.
    for (int bar = 0; bar < kToolbarCount; ++bar) SetOwnCommands(bar, other.OwnCommands(bar));
    BackgroundColor = other.BackgroundColor;
    SideBandWidth = other.SideBandWidth;
    ComboWidths = other.ComboWidths;
}

// Out-of-range option bytes take the style's default; widths below the least a bar needs are not taken; of two
// lists for one bar the first wins. Record 80 must be a bar number and whole identifiers, record 110 whole
// width records: anything else is skipped without sizing a list by it.
void TToolbarSettings::LoadFromBytes(const std::vector<uint8_t>& value) {
    // An empty value changes nothing, Customized included, so the layout stays as it was before
    // the call.
    if (value.empty()) return;
    Customized = true;
    // Out-of-range bytes are replaced from a fresh layout of this style, not from what this object
    // holds at the moment.
    const TToolbarSettings defaults(Style);
    const uint8_t* base = value.data();
    const size_t size = value.size();
    size_t pos = 0;
    // pos cannot pass size, because a length is checked before it is added, so the unsigned
    // subtraction does not wrap. One to three bytes left over cannot hold a header and end the
    // loop.
    while (size - pos >= 4) {
        uint16_t header[2];
        std::memcpy(header, base + pos, 4);
        const uint16_t tag = header[0];
        const size_t length = header[1];
        pos += 4;
        if (length > size - pos) break;
        const uint8_t* data = base + pos;
        // Moves on before the data is read, so a break out of the switch below, for a bad record
        // or an unknown tag, still leads to the next record.
        pos += length;
        const bool whole32 = length >= 4;
        switch (tag) {
        case trCustomizeContextBars:
            if (whole32) CustomizeContextBars = Int32At(data) != 0;
            break;
        case trCompactSpacing:
            if (whole32) CompactSpacing = Int32At(data) != 0;
            break;
        case trBanners:
            if (whole32) Banners = Int32At(data) != 0;
            break;
        case trAdvancedTooltips:
            if (whole32) AdvancedTooltips = Int32At(data) != 0;
            break;
        case trIconBrightness:
            // 0 to 4 are taken as they are; 5 gives the style's default.
            if (length >= 1) IconBrightness = data[0] > 4 ? defaults.IconBrightness : data[0];
            break;
        case trCommandRows:
            // 1 to 5 are taken; both 0 and 6 give the style's default.
            if (length >= 1) CommandRows = data[0] == 0 || data[0] > 5 ? defaults.CommandRows : data[0];
            break;
        case trButtonSize:
            // Too large a size is capped here, not replaced by the default.
            if (length >= 1) ButtonSize = std::min<uint8_t>(data[0], bbsLarge);
            break;
        case trDisabledBars:
            // The document bar's visibility is a main-window option, never a switched-off bar here.
            DisabledBars.clear();
            // The list was emptied first, so a record without numbers leaves no bar switched off.
            // Bytes after the last whole number are ignored: a length of 10 gives two numbers.
            for (size_t i = 0; i + 4 <= length; i += 4) {
                const uint8_t bar = BarOfNumber(Int32At(data + i));
                if (bar == kNoToolbar || bar == tbDocumentBar) continue;
                // A bar may be listed once at most, since SetBarDisabled erases a single entry and
                // a second one would keep the bar off.
                if (std::find(DisabledBars.begin(), DisabledBars.end(), bar) == DisabledBars.end())
                    DisabledBars.push_back(bar);
            }
            break;
        case trBarWidths:
        case trSideBarRows:
            // Both records hold pairs of bar number and value, eight bytes a pair; the tag decides
            // which array takes the value.
            for (size_t i = 0; i + 8 <= length; i += 8) {
                const uint8_t bar = BarOfNumber(Int32At(data + i));
                const int32_t v = Int32At(data + i + 4);
                if (bar == kNoToolbar || bar == tbHelp) continue;
                // A refused value leaves the entry as it was: 35 is ignored, 36 is taken.
                if (tag == trBarWidths && v >= kMinBarWidth) BarWidths[bar] = v;
                if (tag == trSideBarRows && v > 0) SideBarRows[bar] = v;
            }
            break;
        case trBarCommands: {
            // Four bytes are valid: a bar number with no commands, which gives the bar an empty
            // list of its own.
            if (length < 4 || length % 4 != 0) break;
            const uint8_t bar = BarOfNumber(Int32At(data));
            // A list set before the loading counts as the first one too, so without a reset it
            // would win over the stored list.
            if (bar == kNoToolbar || barCommands_[bar]) break;
            // The bar number is not part of the list: 12 bytes give (12 - 4) / 4 = 2 commands.
            auto list = std::make_unique<std::vector<int32_t>>((length - 4) / 4);
            for (size_t i = 0; i < list->size(); ++i) (*list)[i] = Int32At(data + 4 + i * 4);
            barCommands_[bar] = std::move(list);
            break;
        }
        case trBackgroundColor:
            if (whole32) BackgroundColor = static_cast<uint32_t>(Int32At(data));
            break;
        case trSideBandWidth:
            if (whole32) SideBandWidth = std::max(Int32At(data), kMinBarWidth);
            break;
        case trComboWidths:
            if (length % sizeof(TComboWidthRecord) != 0) break;
            for (size_t i = 0; i < length; i += sizeof(TComboWidthRecord))
                ComboWidths.push_back({Int32At(data + i), Int32At(data + i + 4), Int32At(data + i + 8)});
            break;
        default: break;
        }
    }
}

std::vector<uint8_t> TToolbarSettings::SaveToBytes() const {
    std::vector<uint8_t> out;
    // A layout that is not customized gives no bytes, which LoadFromBytes takes as nothing stored.
    if (!Customized) return out;
    PutInt(out, trCustomizeContextBars, CustomizeContextBars);
    PutInt(out, trIconBrightness, IconBrightness);
    PutInt(out, trCommandRows, CommandRows);
    PutInt(out, trCompactSpacing, CompactSpacing);
    PutInt(out, trButtonSize, ButtonSize);
    // Sorting a copy makes the bytes independent of the order in which the bars were switched off,
    // and leaves the member untouched.
    std::vector<uint8_t> disabled = DisabledBars;
    std::sort(disabled.begin(), disabled.end());
    std::vector<int32_t> numbers;
    for (uint8_t bar : disabled)
        if (bar < kToolbarCount) numbers.push_back(StoredNumberOf(bar));
    // Written even when empty: without the record, loading would keep the default list, and the
    // tool bands' three custom bars would be off again.
    PutInts(out, trDisabledBars, numbers);
    PutInt(out, trBanners, Banners);
    PutInt(out, trAdvancedTooltips, AdvancedTooltips);
    PutBarPairs(out, trBarWidths, BarWidths);
    PutBarPairs(out, trSideBarRows, SideBarRows);
    for (int bar = 0; bar < kToolbarCount; ++bar) {
        if (!barCommands_[bar]) continue;
        // The braces make a vector with one element, the bar number, and not one of that many
        // zeros. A bar whose own list is empty still gets its record, which keeps it apart from a
        // bar without a list.
        std::vector<int32_t> record{StoredNumberOf(bar)};
        record.insert(record.end(), barCommands_[bar]->begin(), barCommands_[bar]->end());
        PutInts(out, trBarCommands, record);
    }
    PutInt(out, trBackgroundColor, static_cast<int32_t>(BackgroundColor));
    // An unset width must not be written, because the loader would raise the 0 to kMinBarWidth and
    // so turn it into a chosen width.
    if (SideBandWidth > 0) PutInt(out, trSideBandWidth, SideBandWidth);
    if (!ComboWidths.empty()) {
        const size_t count = std::min(ComboWidths.size(), kMaxRecordData / sizeof(TComboWidthRecord));
        // The records go out as they lie in memory, so TComboWidthRecord has to stay three 32-bit
        // integers in the order the loader reads them: bar number, command, width.
        PutRecord(out, trComboWidths, ComboWidths.data(), count * sizeof(TComboWidthRecord));
    }
    return out;
}

void TToolbarSettings::LoadFromStorage(TSettingsStorage& store, const std::string& name) {
    LoadFromBytes(store.ReadBinary(name));
}

void TToolbarSettings::SaveToStorage(TSettingsStorage& store, const std::string& name) const {
    // A layout that is not customized is handed to the store as zero bytes under its name.
    const std::vector<uint8_t> bytes = SaveToBytes();
    store.WriteBinary(name, bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool TToolbarSettings::IsBarDisabled(int bar) const {
    return std::find(DisabledBars.begin(), DisabledBars.end(), bar) != DisabledBars.end();
}

void TToolbarSettings::SetBarDisabled(int bar, bool disabled) {
    // Returning when the bar is already in the wanted state keeps the list free of duplicates and
    // makes sure the erase below finds an entry, as erasing the end position is undefined.
    if (bar < 0 || bar >= kToolbarCount || IsBarDisabled(bar) == disabled) return;
    if (disabled)
        DisabledBars.push_back(static_cast<uint8_t>(bar));
    else
        DisabledBars.erase(std::find(DisabledBars.begin(), DisabledBars.end(), bar));
}

// Null returns the bar to its built-in commands. The new copy is made before the old list is
// freed, so ids may point at the bar's present list. Like the other setters here, this leaves
// Customized alone, and SaveToBytes gives nothing while that is false.
void TToolbarSettings::SetOwnCommands(int bar, const std::vector<int32_t>* ids) {
    if (bar < 0 || bar >= kToolbarCount) return;
    if (!ids)
        barCommands_[bar].reset();
    else
        barCommands_[bar] = std::make_unique<std::vector<int32_t>>(*ids);
}

std::vector<int32_t> TToolbarSettings::EffectiveCommands(int bar) const {
    if (bar < 0 || bar >= kToolbarCount) return {};
    // The bar's own list comes first even when it is empty; the built-in commands stand in just
    // for an absent one.
    if (barCommands_[bar]) return *barCommands_[bar];
    if (Style == tsClassic && bar == tbCustom1)
        return {std::begin(kClassicToolbarCommands), std::end(kClassicToolbarCommands)};
    const TCommandCategory& category = CommandCategory(bar);
    return {category.ids, category.ids + category.count};
}

// The least width has room for the widest single control, so the bar can wrap its commands into
// rows but does not cut one off. With buttons of 24, a drop part of 10 and a gap of 2, a bar whose
// widest control is a drop-down button needs 34 + 2 * 2 + 2 = 40.
int32_t TToolbarSettings::GetBarMinWidth(int bar, const TBarMetrics& m, int32_t screenWidth) const {
    if (bar == tbDocumentBar) return m.docBarSlotWidth;
    int32_t widest = m.buttonSize;
    for (int32_t id : EffectiveCommands(bar)) {
        // A zero identifier ends the list, and commands after it do not count for the width.
        if (id == 0) break;
        int32_t width = m.buttonSize;
        if (IsComboCommand(id))
            width = GetComboWidth(bar, id, m, screenWidth);
        else if (IsDropDownCommand(id))
            width = m.buttonSize + m.dropPartWidth;
        widest = std::max(widest, width);
    }
    return widest + 2 * m.buttonGap + 2;
}

int32_t TToolbarSettings::GetBarWidth(int bar, const TBarMetrics& m, int32_t screenWidth) const {
    if (bar < 0 || bar >= kToolbarCount) return 0;
    // A chosen width is used without scaling to the resolution, but is raised to what the bar's
    // present commands need.
    if (BarWidths[bar] > 0) return std::max(BarWidths[bar], GetBarMinWidth(bar, m, screenWidth));
    // Fixed counts, not the bar's command list, give this width: buttons of 24, drop parts of 10
    // and gaps of 2 make 480 + 150 + 52 + 2 = 684.
    if (Style == tsClassic && bar == tbCustom1)
        return 20 * m.buttonSize + 15 * m.dropPartWidth + 26 * m.buttonGap + 2;
    return ScaleToDpi(DefaultWidthRow(bar)[DefaultSpacingColumn()], m.dpi);
}

int32_t TToolbarSettings::GetSideBandWidth(const TBarMetrics& m) const {
    // As with the bars, a chosen width is taken unscaled and just the default is scaled.
    return SideBandWidth > 0 ? SideBandWidth : ScaleToDpi(kSideBandWidths[DefaultSpacingColumn()], m.dpi);
}

int32_t TToolbarSettings::GetSideBarRows(int bar) const {
    if (bar < 0 || bar >= kToolbarCount) return 1;
    return SideBarRows[bar] > 0 ? SideBarRows[bar] : DefaultSideBarRows(bar);
}

// The last record wins, so a width set twice needs no clean-up to be read right.
int32_t TToolbarSettings::GetComboWidth(int bar, int32_t command, const TBarMetrics& m, int32_t screenWidth) const {
    // An index out of range searches for -1, so the category table is not read outside its bounds.
    const int32_t number = bar >= 0 && bar < kToolbarCount ? StoredNumberOf(bar) : -1;
    for (auto it = ComboWidths.rbegin(); it != ComboWidths.rend(); ++it) {
        if (it->barNumber != number || it->command != command) continue;
        const int32_t least = 2 * GetSystemMetrics(SM_CXVSCROLL);
        // The quarter of the screen is applied last and so wins over the least width. With scroll
        // bars of 17 and a screen of 1920, a width of 20 becomes 34 and one of 600 becomes 480.
        // The default below gets neither limit.
        return std::min(std::max(it->width, least), screenWidth / 4);
    }
    return ScaleToDpi(DefaultComboWidth(command, DefaultSpacingColumn()), m.dpi);
}

void TToolbarSettings::SetComboWidth(int bar, int32_t command, int32_t width) {
    if (bar < 0 || bar >= kToolbarCount) return;
    const int32_t number = StoredNumberOf(bar);
    // Removes all earlier records for this box, so one at most remains; a width of zero or less
    // adds none and returns the box to its default.
    std::erase_if(ComboWidths, [&](const TComboWidthRecord& r) { return r.barNumber == number && r.command == command; });
    if (width > 0) ComboWidths.push_back({number, command, width});
}
