// The layout of one toolbar style: switched-off bars, own command lists, widths and rows, button size
// and look, combo-box widths; stored as one binary value of tagged records per style.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSettingsStorage;
struct TBarMetrics;

// The bars: one per command category, by its index.
enum TToolbarIndex : uint8_t {
    tbFile, tbEdit, tbFont, tbParagraph, tbInsert, tbView, tbTools, tbCustom1, tbCustom2, tbCustom3,
    tbHyperlinkHistory, tbHyperlink, tbTableOfContents, tbIndex, tbDocumentProject, tbHeaderFooter,
    tbBulletedList, tbNumberedList, tbViewSideBySide, tbTable, tbPicture, tbHorizontalLine, tbFootnote,
    tbEndnote, tbFootnoteEndnote, tbSectionBreak, tbSpotlight, tbSplit, tbDropCap, tbPrintPreview, tbHelp,
    tbDocumentBar,
};
constexpr int kToolbarCount = 32;
constexpr uint8_t kNoToolbar = 255;

enum TToolbarStyle : uint8_t { tsToolBands = 0, tsClassic = 1 };

// The tags of the stored records.
enum TToolbarRecordTag : uint16_t {
    trCustomizeContextBars = 5,
    trIconBrightness = 10,
    trCommandRows = 20,
    trCompactSpacing = 30,
    trButtonSize = 35,
    trDisabledBars = 40,
    trBanners = 50,
    trAdvancedTooltips = 60,
    trBarWidths = 70,
    trSideBarRows = 75,
    trBarCommands = 80,
    trBackgroundColor = 90,
    trSideBandWidth = 100,
    trComboWidths = 110,
};

// One combo box's width on one bar, as stored.
struct TComboWidthRecord {
    int32_t barNumber;  // the category's stored number
    int32_t command;
    int32_t width;
};

// The classic style's one toolbar (bar 7) shows this list unless the user gave it one.
extern const int32_t kClassicToolbarCommands[46];

class TToolbarSettings {
public:
    explicit TToolbarSettings(uint8_t style);

    void ResetToDefaults();
    void Assign(const TToolbarSettings& other);
    // The binary value: an empty one leaves the defaults and the layout not customised.
    void LoadFromBytes(const std::vector<uint8_t>& value);
    std::vector<uint8_t> SaveToBytes() const;
    void LoadFromStorage(TSettingsStorage& store, const std::string& name);
    void SaveToStorage(TSettingsStorage& store, const std::string& name) const;

    bool IsBarDisabled(int bar) const;
    void SetBarDisabled(int bar, bool disabled);
    // The bar's own list, nil when it shows its category's list.
    const std::vector<int32_t>* OwnCommands(int bar) const { return barCommands_[bar].get(); }
    void SetOwnCommands(int bar, const std::vector<int32_t>* ids);
    // The list the bar shows: its own, the classic list for bar 7 in the classic style, or its category's.
    std::vector<int32_t> EffectiveCommands(int bar) const;

    // Layout queries, in pixels of the bars' metrics; screenWidth is the current screen's.
    int32_t GetBarMinWidth(int bar, const TBarMetrics& m, int32_t screenWidth) const;
    int32_t GetBarWidth(int bar, const TBarMetrics& m, int32_t screenWidth) const;
    int32_t GetSideBandWidth(const TBarMetrics& m) const;
    int32_t GetSideBarRows(int bar) const;
    int32_t GetComboWidth(int bar, int32_t command, const TBarMetrics& m, int32_t screenWidth) const;
    // Replaces the bar's records for the command; a width of 0 or less leaves the default.
    void SetComboWidth(int bar, int32_t command, int32_t width);

    uint8_t Style;
    bool Customized = false;
    bool CustomizeContextBars = false;
    uint8_t IconBrightness = 1;  // 0..4
    uint8_t CommandRows = 3;     // 1..5
    bool CompactSpacing = true;
    uint8_t ButtonSize = 0;      // TBarButtonSize
    std::vector<uint8_t> DisabledBars;
    bool Banners = true;
    bool AdvancedTooltips = true;
    int32_t BarWidths[kToolbarCount] = {};    // 0 = default
    int32_t SideBarRows[kToolbarCount] = {};  // 0 = default
    uint32_t BackgroundColor = 0xFFFFFF;
    int32_t SideBandWidth = 0;  // 0 = default
    std::vector<TComboWidthRecord> ComboWidths;

private:
    int DefaultSpacingColumn() const;  // 0..5: button size by spacing, the tables' column
    std::unique_ptr<std::vector<int32_t>> barCommands_[kToolbarCount];
};
