// The options holder: chooses the settings store, reads every option at start-up and writes them back.
#pragma once
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSettingsStorage;
class TOverusedWords_LangData;
struct TOptions;
struct TFrameworkSettings;

// The five view-part bytes of the normal view and of the print preview.
struct TViewParts {
    uint8_t ruler = 1;
    uint8_t verticalRuler = 1;
    uint8_t scrollBars = 3;  // 0 none, 1 horizontal, 2 vertical, 3 both
    uint8_t statusBar = 1;
    uint8_t mouseMode = 0;   // always 0 in the normal view
};

// One entry of the writing data: a document path and its 12-byte record, the last four bytes the day key
// of its last use.
struct TWritingDataEntry {
    std::string path;
    uint8_t record[12] = {};
    int32_t DayKey() const;
    void SetDayKey(int32_t key);
};

// The main window's state (0 normal, 2 maximised) and normal bounds, stored per screen resolution.
struct TMainWndPlacement {
    int32_t state = 2;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
};

// The find and replace window: its position (the smallest integer: never placed), size, flags and the
// two histories, letter A (the most recent) first.
struct TFindReplaceState {
    int32_t x = INT32_MIN, y = INT32_MIN;
    uint8_t size = 0;
    uint8_t flags = 0;
    std::vector<std::wstring> finds, replaces;
};

// A user colour scheme as stored: its name and its colours' text.
struct TStoredColorScheme {
    std::string name, data;
};

// One entry of the e-book metadata: a document path and its block.
struct TEbookMetaEntry {
    std::string path;
    std::string block;
};

enum THolderState : uint8_t { hsWriting = 0x01, hsWritingIni = 0x02, hsOverusedUnpacked = 0x04 };

class TOptionsHolder {
public:
    TOptionsHolder();
    ~TOptionsHolder();

    // The store to read from, chosen on first use from the command line; later calls return the same one.
    TSettingsStorage& GetLoadStorage();
    // Reads every option from the load store into the global options.
    void LoadOptions();
    // Reads every option from a given store into a record (the load walk without the store choice).
    void ReadOptions(TOptions& options, TFrameworkSettings& framework, TSettingsStorage& store);
    // Writes every option to the store the command line chooses for saving; false when a write failed
    // (reported to the user).
    bool SaveOptions();
    void WriteOptions(const TOptions& options, const TFrameworkSettings& framework, TSettingsStorage& store);
    bool SaveOptionsToRegistry(const TOptions& options);
    // The ini file is written whole beside the old one and replaces it; a failure is reported and gives false.
    bool SaveOptionsToIni(const TOptions& options, const std::string& fileName);

    // The overused-words data of a language's primary language: unpacked from the stored bytes on the first
    // call, created (with the built-in groups) when absent.
    TOverusedWords_LangData& GetOverusedWordsData(int32_t language);
    // The stored per-language data as they will be written: the loaded bytes while never unpacked.
    std::vector<uint8_t> PackOverusedWords(const std::vector<uint8_t>& stored) const;

    // Makes the running program follow changed options: the holder's histories are cut to "DocsToKeep",
    // then every part that registered for it follows (windows, lists, spellcheck).
    void ApplyOptions();

    // Makes a view-parts record current: its ruler, scroll-bar and status-bar bytes go into the options.
    void ApplyViewParts(const TViewParts& parts);

    uint8_t state = 0;
    TViewParts normalParts;
    TViewParts previewParts;
    std::vector<TWritingDataEntry> writingData;  // kept sorted by path
    TMainWndPlacement mainWindow;
    int32_t mainMinWidth = 0, mainMinHeight = 0;  // the main window's least size (0: the system's)
    TFindReplaceState findReplace;
    std::vector<std::string> fontHistory;         // sorted
    std::vector<std::string> favSymbols;          // font name, TAB, character code
    std::vector<TStoredColorScheme> userSchemes;
    std::vector<TEbookMetaEntry> ebookMeta;       // kept sorted by path
    int32_t today = 0;                            // the day key writing compares with (0: today's)

private:
    void ReadMainWindow(TSettingsStorage& store);
    void WriteMainWindow(TSettingsStorage& store) const;
    void ReadLists(TSettingsStorage& store);
    void WriteLists(TSettingsStorage& store) const;
    void ReadUserSchemes(TSettingsStorage& store);
    void WriteUserSchemes(TSettingsStorage& store) const;
    void ReadControlBoardTabs(TOptions& options, TSettingsStorage& store);
    void WriteControlBoardTabs(const TOptions& options, TSettingsStorage& store);
    std::unique_ptr<TSettingsStorage> loadStore_;
    std::vector<std::unique_ptr<TOverusedWords_LangData>> overusedWords_;
    int32_t loadedRunCount_ = 0;
};

TOptionsHolder& OptionsHolder();

// Which store the command line chooses: none (defaults only, or nothing written), the ini file, the
// registry; for loading, a named ini file that does not exist gives scMissingIni (reported, defaults).
enum TStoreChoice : uint8_t { scNone, scIni, scRegistry, scMissingIni };
struct TStoreChoiceResult {
    TStoreChoice store;
    std::string iniName;  // resolved
};
TStoreChoiceResult ChooseLoadStore(const std::vector<std::string>& params);
TStoreChoiceResult ChooseSaveStore(const std::vector<std::string>& params);

// The settings file name: a name without a folder lies in the program folder in the user's documents.
std::string ResolveSettingsFileName(const std::string& name);

// Control Board tabs: index 0..10 to the stored id and back (an unknown id gives index 0).
int ControlBoardTabId(int index);
int ControlBoardTabIndex(int id);
// Makes the tab state consistent: an all-disabled mask, a disabled active tab, the second pane's tabs.
void RepairControlBoardTabs(TOptions& options);

// The writing data as stored: a 16-bit record size, then each entry's front-coded path and record,
// deflated. Entries older than 180 days, or missing files on the program's drive, are dropped first.
std::vector<uint8_t> EncodeWritingData(std::vector<TWritingDataEntry>& entries, int32_t today);
std::vector<TWritingDataEntry> DecodeWritingData(const std::vector<uint8_t>& block);
// A path shares n > 1 leading characters (at most 18) with the previous one: code n + 13 and the rest.
std::string FrontCodePath(const std::string& previous, const std::string& path);
std::string ExpandFrontCodedPath(const std::string& previous, const std::string& coded);

// The e-book metadata as stored: each entry a length byte and the front-coded path, a 32-bit length and the
// block, deflated. Entries whose file is missing are dropped first (off a removable drive: only those on
// the program's drive).
std::vector<uint8_t> EncodeEbookMeta(std::vector<TEbookMetaEntry>& entries);
std::vector<TEbookMetaEntry> DecodeEbookMeta(const std::vector<uint8_t>& block);

// The current interface scheme and its palettes take the stored "Colors2".
void ApplyColorScheme();

// The parts of the program that follow changed options register here when they start.
void AddApplyOptionsHandler(void (*handler)());
void RemoveApplyOptionsHandler(void (*handler)());

// 0 with the classic toolbars, else the "ToolbarAlign" option.
int ToolbarAlign();
// Whether a Control Board tab is the active one of its pane (the second pane counts in two-pane mode).
bool IsControlBoardTabShown(int index);

// Brings the engine's own switches in line with the stored flags words after reading, and back before writing.
void TakeFlagsIntoFields(TOptions& options);
void PutFieldsIntoFlags(TOptions& options);
