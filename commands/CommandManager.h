// The command manager: the one object that knows command identifiers. It keeps the names and tooltips, the
// document commands work on, the state bits menus and bars consult and the reason a command is unavailable.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TDoc;
class TMenuItem;
class TStringList;
class TStrings;

// The bits of TCommandManager::Flags. Each is set around the work it names by the code that does it.
enum TCommandFlag : uint32_t {
    cfClipboardChanged = 0x1,       // the paste state must be read from the clipboard again
    cfPasteFromDrop = 0x2,          // the running paste takes a drop or a drag, not the clipboard
    cfBrowsing = 0x4,               // a step to the previous or next browse object runs: searches stay quiet
    cfCopyingClip = 0x8,            // the running copy is a clip of a foreign format: no HTML, no RTF
    cfSpellcheckSelection = 0x10,   // the running spellcheck checks the selection only
    cfFavouritesStale = 0x20,       // the menus' favourites list must be rebuilt
    cfRecentStale = 0x40,           // the menus' recent-documents list must be rebuilt
    cfWindowListStale = 0x80,       // the menus' open-windows list must be rebuilt
    cfFromPopupMenu = 0x100,        // the running command came from a pop-up menu item
    cfListFromGallery = 0x200,      // a list toggle runs with a list chosen in its button's gallery
    cfSectionFromPane = 0x400,      // columns or page settings run for the section highlighted in its pane
    cfKeepProgramDrive = 0x800,     // stored paths keep the program's drive (options written for an install)
    cfCopyingSelection = 0x1000,    // a selection is copied for the clipboard, the Derodi Zori or a drag
    cfSavingSelection = 0x2000,     // only the selection is being saved to a file
    cfLongOperation = 0x4000,       // a long operation that Esc may interrupt runs
    cfCancelRequested = 0x8000,     // Esc asked the long operation to stop
    cfBrushForPalette = 0x10000,    // the Format Brush applies on behalf of the Format Palette: selection stays
    cfSpotlightPreview = 0x40000,   // the spotlight settings preview: no spotlight shading
    cfStyleListChanged = 0x80000,   // the Styles pane must refresh its list
    cfCaretMarker = 0x100000,       // the caret goes to the last edit: drawn with its marker
};
constexpr uint32_t kInitialCommandFlags = cfClipboardChanged | cfFavouritesStale | cfRecentStale | cfWindowListStale;

// The value a hot key binds to a data command: kind 0 a font name, 1 a size in half points, 2 a font colour,
// 3 a highlight colour (0xFF000000 automatic, respectively none).
struct TVarCommandParam {
    std::string text;
    int32_t value = 0;
};

// Reasons outside the listed codes: the command's executor is not built yet.
constexpr uint8_t kReasonNotAvailableYet = 112;
constexpr int kDisabledReasonLevels = 11;

class TCommandManager {
public:
    TCommandManager();
    ~TCommandManager();
    TCommandManager(const TCommandManager&) = delete;
    TCommandManager& operator=(const TCommandManager&) = delete;

    // ---- names and tooltips (CommandNames.cpp)
    void LoadHintTables();
    std::string GetCommandHint(int32_t id, bool withHotKey, bool withCategory, bool keepEmpty);
    std::string GetCommandHotKeyText(int32_t id);
    std::string GetDisabledReasonText() const;
    // Why the command cannot run now ("The "%s" command is currently unavailable because %s."); empty while it can.
    std::string UnavailableText(int32_t id);
    std::string GetCommandTooltip(int32_t id, int32_t& helpTopic);
    std::string FormatCommandParam(int kind, const TVarCommandParam& param) const;
    std::string GetTableItemCaption(int32_t id) const;
    // Adds the names of the commands of every category whose bit is set, each command once.
    void ListCategoryCommands(TStrings& list, uint32_t categoryMask);

    // ---- execution and state (CommandExecution.cpp, CommandState.cpp, CheckedState.cpp)
    void ExecuteCommand(int32_t id);
    void ExecuteCommandWithData(int32_t id, void* data);
    bool IsCommandEnabled(int32_t id);
    uint8_t IsCommandChecked(int32_t id);  // 0 unchecked, 1 checked, 2 mixed
    int32_t GetTablePasteCommand();
    // WM_CUT, WM_COPY, WM_PASTE and WM_CLEAR run Cut, Copy, Paste and Delete; true (result 1) when taken.
    bool HandleEditMessage(uint32_t message, intptr_t& result);

    uint32_t Flags = kInitialCommandFlags;
    bool PasteAvailable = false;         // the clipboard held pastable content at the last test
    uint8_t ClipboardTableKind = 255;    // 1 cells, 2 whole rows, 3 a whole table; 255 none
    uint8_t CopiedTableKind = 255;       // of the last selection copied; 255 none
    uint8_t DisabledReason[kDisabledReasonLevels] = {};  // one per nesting level of IsCommandEnabled
    TDoc* PasteTargetDoc = nullptr;      // the document HTML is being pasted into, else nil
    std::unique_ptr<TStringList> Favourites;

private:
    bool hintsLoaded_ = false;
};

// The one command manager of the process.
TCommandManager& CommandManager();

// The document commands work on: the pushed override, else the active document; nil when none is open.
TDoc* CurrentDoc();
void PushCurrentDoc(TDoc* doc);
void PopCurrentDoc();
// The pair as a scope.
class TCurrentDocScope {
public:
    explicit TCurrentDocScope(TDoc* doc) { PushCurrentDoc(doc); }
    ~TCurrentDocScope() { PopCurrentDoc(); }
    TCurrentDocScope(const TCurrentDocScope&) = delete;
    TCurrentDocScope& operator=(const TCurrentDocScope&) = delete;
};

// The 44 commands that change the Format Brush's format rather than the document while the brush is on.
constexpr int kFormatBrushCommandCount = 44;
extern const int32_t FormatBrushCommandIds[kFormatBrushCommandCount];
bool IsFormatBrushCommand(int32_t id);

// The category (0..31) stored under the number, or 255.
uint8_t ToolbarIndexOfNumber(int32_t number);
// The underline kind an underline command applies: 27 for identifiers that are none.
int32_t UnderlineKindOfCommand(int32_t id);
// A tooltip body's help topic: the digits after a final "#", removed with it; 0 when there is none.
int32_t ExtractHelpTopic(std::string& body);
// Frees the separators of a menu that its hidden dynamic-list placeholders leave first, last or doubled.
void TidyMenuSeparators(TMenuItem& menu);
