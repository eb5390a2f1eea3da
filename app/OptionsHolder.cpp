// The options holder: the store choice, the load and write walks in their order, and the values that
// need more than one table row (Control Board tabs, view parts, date formats, writing data).
#include "app/OptionsHolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/HyphenationSeams.h"
#include "app/LanguageHistorySeams.h"
#include "app/SettingsTable.h"
#include "app/SoundManager.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/format/FormatPalette.h"
#include "dialogs/lists/ListGallery.h"
#include "document/colors/ColorManager.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/zip/Compression.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileList.h"
#include "foundation/files/Files.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/OptionFlagWords.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/OverusedWordsData.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/TextCodecs.h"
#include "framework/FrameworkSettings.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

// Reads the program's options from the registry or an ini file, writes them back, and makes the
// running program follow them. Reading and writing walk the same keys in the same order, and
// values outside the settings table are handled between two keys, under the key open at that
// moment. Stored flag words are turned into plain fields after reading and folded back into a copy
// before writing. The holder also keeps the load store, view parts, writing data and overused
// words, so a later save depends on what this run loaded or unpacked.
constexpr char kRoot[] = "\\Software\\Velmoran Word Processor\\";
constexpr char kDefaultIniName[] = "Velmoran.ini";
constexpr int32_t kWrittenVersion = 40102000;  // 4.1.2.0
constexpr int32_t kWritingDataMaxAge = 180;    // days (of the day key)

// The keys read before and after the View group, in the order the options are loaded.
const char* const kKeysBeforeView[] = {"Internal", "Internal\\TOC", "Internal\\Envelopes", "NewDocParams",
                                       "Preview", "General", "DefDocTemplates"};
// Both walks compare these names with strcmp to hang extra work on a key, such as the date formats
// on "DateTime". A name changed here but not in those tests silently drops that work.
const char* const kKeysAfterView[] = {"Edit", "LoadSave", "Print", "PageNum", "ColorScheme", "Spellcheck",
                                      "Autocorrect", "SaveAsWeb", "ClipLib", "DateTime", "OverusedWords"};

constexpr uint16_t kAllCBTabs = kAllBoardTabs;

// Reads five raw bytes and forces them into range: three become 0 or 1, the third keeps its low
// two bits, and the fifth falls back to 0 above 6. Stored bytes 1, 0, 7, 1, 9 come out as 1, 0, 3,
// 1, 0.
void ReadViewParts(TSettingsStorage& store, TViewParts& parts) {
    const TViewParts def;
    uint8_t raw[5];
    store.ReadBinaryFixed("ViewParts", raw, 5, &def);
    parts = {raw[0] != 0, raw[1] != 0, static_cast<uint8_t>(raw[2] & 3), raw[3] != 0,
             static_cast<uint8_t>(raw[4] <= 6 ? raw[4] : 0)};
}

// Stores the struct's memory as it lies, so the field order is the stored format and ReadViewParts
// must take the bytes in that same order.
void WriteViewParts(TSettingsStorage& store, const TViewParts& parts) {
    store.WriteBinaryValue("ViewParts", &parts, 5);
}

void SetBit(uint32_t& word, uint32_t bit, bool on) {
    word = on ? word | bit : word & ~bit;
}

// The file dialogs start next time where the current folder is now; a folder on a removable drive is not
// offered to an installed program (the drive may be gone), which starts in its own documents folder instead.
std::string InitialFolderToStore() {
    const std::string folder = GetCurrentFolder();
    if (folder.empty()) return GetAppFolder(kAppFolderDocuments);
    // The first three characters are the root GetDriveTypeA expects, "E:\" for "E:\Work". A
    // network path gives no drive root here, so it does not count as removable and the folder is
    // kept.
    const std::string root = folder.substr(0, 3);
    if (GetDriveTypeA(root.c_str()) == DRIVE_REMOVABLE && !RunsFromRemovableDrive()) {
        return GetAppFolder(kAppFolderDocuments);
    }
    return folder;
}

}  // namespace

// ReadViewParts hands the default struct over as five bytes and WriteViewParts stores five bytes
// of one; padding or a new field would break both.
static_assert(sizeof(TViewParts) == 5);

// The day key sits in bytes 8 to 11 of the 12-byte record. It is copied out with memcpy because
// the record is a plain byte array and need not be aligned for an int32_t.
int32_t TWritingDataEntry::DayKey() const {
    int32_t key;
    std::memcpy(&key, record + 8, 4);
    return key;
}

void TWritingDataEntry::SetDayKey(int32_t key) {
    std::memcpy(record + 8, &key, 4);
}

TOptionsHolder::TOptionsHolder() = default;
TOptionsHolder::~TOptionsHolder() = default;

// Created on the first call and shared by the whole program from then on.
TOptionsHolder& OptionsHolder() {
    static TOptionsHolder holder;
    return holder;
}

// A name holding a backslash, slash or colon counts as a path and is left alone; a bare name goes
// into the documents folder. So "my.ini" lands there, while ".\my.ini" stays relative to the
// current folder.
std::string ResolveSettingsFileName(const std::string& name) {
    if (name.find_first_of("\\/:") != std::string::npos) return name;
    return GetAppFolder(kAppFolderDocuments) + name;
}

// The settings store tab ids while the options in memory hold tab indexes; this and
// ControlBoardTabIndex convert between the two, and a value must pass through one of them on its
// way in or out.
int ControlBoardTabId(int index) {
    return BoardTabId(index);
}

int ControlBoardTabIndex(int id) {
    return TabIndexOfCommand(id);
}

// Brings the tab settings into a state the Control Board can show: at least one tab enabled, the
// first open tab enabled, and a second set that is used only with alignment 2. The steps build on
// each other, so their order matters.
void RepairControlBoardTabs(TOptions& o) {
    TViewOptions& v = o.view;
    // With every tab disabled the enabled mask would be 0 and highest() would answer 0, itself a
    // disabled tab. Clearing bit 0 keeps the first tab available.
    if (v.disCBTabs == kAllCBTabs) v.disCBTabs &= ~1u;
    auto highest = [](uint16_t mask) {
        for (int i = 10; i >= 0; --i) {
            if (mask & (1u << i)) return i;
        }
        return 0;
    };
    const uint16_t enabled = static_cast<uint16_t>(kAllCBTabs & ~v.disCBTabs);
    // Settled before the second set is worked out, because that set must leave out whichever tab
    // the first side ends up showing.
    if (v.disCBTabs & (1u << v.cbTab[0])) v.cbTab[0] = static_cast<uint8_t>(highest(enabled));
    if (v.cbAlign == 2) {
        // Takes the disabled tabs and the first side's tab out of the second set. With cbTabs2
        // 0x06, disCBTabs 0x04 and cbTab[0] 0, 0x02 remains; if cbTab[1] was 2 it is no longer in
        // the set and becomes 1. An empty set gives up the two-sided alignment.
        v.cbTabs2 &= static_cast<uint16_t>(~v.disCBTabs & ~(1u << v.cbTab[0]));
        if (v.cbTabs2 == 0) {
            v.cbAlign = 0;
        } else if (!(v.cbTabs2 & (1u << v.cbTab[1]))) {
            v.cbTab[1] = static_cast<uint8_t>(highest(v.cbTabs2));
        }
    } else {
        v.cbTabs2 = 0;
    }
}

void TakeFlagsIntoFields(TOptions& o) {
    // Spellcheck's working switch is always on between its own operations.
    o.misc.spellFlags |= 0x20;
    // Word completion needs spellcheck as you type.
    if (!(o.misc.spellFlags & 0x80) && (o.optionFlags & 0x1000)) o.optionFlags = (o.optionFlags & ~0x1000u) | 0x2000;
    // From here on single bits of the stored flag words become the fields the program reads.
    // PutFieldsIntoFlags is the way back, so a bit added to one belongs in the other as well.
    o.groupUndo = (o.optionFlags & 0x02) != 0;
    o.undoAfterSave = (o.optionFlags & 0x04) != 0;
    o.hideSelInstances = (o.optionFlags & 0x10000) != 0;
    o.showFullPaths = (o.general.flags & 0x08) != 0;
    o.useHomeFolder = (o.loadSave.flags & 0x80) != 0;
    o.hidePictures = (o.viewFlags & 0x01) != 0;
    // This bit has the opposite sense: set means the current line is not spotlighted.
    // PutFieldsIntoFlags inverts it again.
    o.spotlightCurrentLine = (o.spotlightFlags & 0x20) == 0;
    o.indexEntrySort = (o.internal.flags & 0x40000) != 0;
    o.spellViewFlags = static_cast<uint8_t>(((o.misc.spellFlags & 0x80) ? svCheckWhileTyping : 0) |
                                            ((o.misc.spellFlags & 0x100) ? svShowMarks : 0));
    // Without continuous numeration the counters restart with every run.
    if (!(o.general.flags & 0x04)) {
        // Calling this in the middle of a run therefore resets both counters; CommitOptions sets
        // them aside first and puts them back afterwards.
        o.newDocCounter = 1;
        o.internal.savePictIndex = 1;
    }
}

// Folds the fields back into the flag words before the words are stored or edited. Without it a
// change made to a field alone would be lost on saving, since the next load derives the field from
// its bit.
void PutFieldsIntoFlags(TOptions& o) {
    o.optionFlags = CurrentEditFlags(o);
    // SetBit needs a uint32_t to refer to and the general flags are stored in a byte, so the
    // change goes through a local word.
    uint32_t general = o.general.flags;
    SetBit(general, 0x08, o.showFullPaths);
    o.general.flags = static_cast<uint8_t>(general);
    SetBit(o.loadSave.flags, 0x80, o.useHomeFolder);
    o.viewFlags = CurrentViewFlags(o);
    SetBit(o.spotlightFlags, 0x20, !o.spotlightCurrentLine);
    o.internal.flags = CurrentInternalFlags(o);
    o.misc.spellFlags = CurrentSpellFlags(o);
}

// The store to read from: no store at all with DontLoadSettings; the named ini file (a missing one is
// reported and every option keeps its default); the registry; on a removable drive the default ini file
// when it exists.
TStoreChoiceResult ChooseLoadStore(const std::vector<std::string>& params) {
    const std::string ini =
        ResolveSettingsFileName(GetCmdLineSwitchValue(swSettingsFileName, kDefaultIniName, params));
    // The switches are tested in order of precedence: not loading beats the ini file, which beats
    // the registry. The ini name is returned in each case, so the caller can name the file in a
    // message.
    if (HasCmdLineSwitch(swDontLoadSettings, params)) return {scNone, ini};
    if (HasCmdLineSwitch(swLoadSettingsFromIni, params)) return {FileExists(ini) ? scIni : scMissingIni, ini};
    if (HasCmdLineSwitch(swLoadSettingsFromReg, params)) return {scRegistry, ini};
    if (RunsFromRemovableDrive() && FileExists(ini)) return {scIni, ini};
    return {scRegistry, ini};
}

// A portable program writes its ini file even when it had none.
TStoreChoiceResult ChooseSaveStore(const std::vector<std::string>& params) {
    const std::string ini =
        ResolveSettingsFileName(GetCmdLineSwitchValue(swSettingsFileName, kDefaultIniName, params));
    // The load switches play no part here. A run on a fixed drive told only to load from an ini
    // file still saves to the registry.
    if (HasCmdLineSwitch(swDontSaveSettings, params)) return {scNone, ini};
    if (HasCmdLineSwitch(swSaveSettingsToIni, params)) return {scIni, ini};
    if (HasCmdLineSwitch(swSaveSettingsToReg, params)) return {scRegistry, ini};
    return {RunsFromRemovableDrive() ? scIni : scRegistry, ini};
}

// The store is chosen on the first call and kept. A missing ini file is thus reported once, and
// later saves can copy stored values out of the same store that was loaded.
TSettingsStorage& TOptionsHolder::GetLoadStorage() {
    if (!loadStore_) {
        const TStoreChoiceResult choice = ChooseLoadStore(CmdLineParams());
        switch (choice.store) {
        case scIni: loadStore_ = std::make_unique<TIniFile>(choice.iniName, false); break;
        case scRegistry: loadStore_ = std::make_unique<TRegistryEx>(); break;
        case scMissingIni:
            // The base class stands in as a store without values, so the read walk runs unchanged
            // and the options come out at their defaults.
            loadStore_ = std::make_unique<TSettingsStorage>();
            MsgBoxErrorFmt("Cannot open file \"%s\".", choice.iniName);
            break;
        default: loadStore_ = std::make_unique<TSettingsStorage>(); break;
        }
    }
    loadStore_->SetRoot(kRoot);
    return *loadStore_;
}

// Reads into the live record, then passes on the colour scheme and view parts. Unlike ApplyOptions
// it calls no apply handlers and trims no lists.
void TOptionsHolder::LoadOptions() {
    ReadOptions(Options(), FrameworkSettings(), GetLoadStorage());
    ApplyColorScheme();
    ApplyViewParts(normalParts);
    InvalidateCommandContext();  // the command states read the options
}

// The option and framework records are the caller's, but toolbar layouts, view parts, find lists,
// date formats and writing data go into this holder or program-wide objects. Reading a second
// record therefore replaces those for the running program too.
void TOptionsHolder::ReadOptions(TOptions& options, TFrameworkSettings& framework, TSettingsStorage& store) {
    TSettingsTarget target{&options, &framework, &findReplace};
    for (const char* key : kKeysBeforeView) {
        ReadSettingsKey(store, key, target);
        if (std::strcmp(key, "Internal") == 0) ToolbarManager().LoadLayouts(store);
        // The hot keys' values live in the root key, read after "General".
        if (std::strcmp(key, "General") == 0) ReadSettingsKey(store, "", target);
        if (std::strcmp(key, "Internal\\Envelopes") == 0) {
            // Read while the envelopes key is still open; the next line moves the store to another
            // key.
            options.internal.envelopes.addrFont = store.ReadChunkedString("AddrFont", "");
            store.OpenKey("Internal\\MainWnd");
            ReadMainWindow(store);
            ReadSettingsKey(store, "Internal\\FindReplace", target);
        }
        if (std::strcmp(key, "Preview") == 0) {
            // Relies on "Preview" still being the open key. The same value name is read again
            // under "View" for the normal parts, so a key opened in between would mix up the two
            // sets.
            ReadViewParts(store, previewParts);
            store.OpenKey("");
            ReadLists(store);
        }
    }
    ReadSettingsKey(store, "View", target);
    // Settings of versions before these were laid out for other screens: they are not taken over.
    if (options.internal.lastRunVer < 30000000 && SettingsScreenHeight() < 768) options.view.toolbars = 2;
    // In the layout of kWrittenVersion 30002000 reads as 3.0.2.0. Both version tests come after
    // the View key, which would otherwise overwrite the values set here, and use lastRunVer, which
    // the Internal key brought in earlier.
    if (options.internal.lastRunVer < 30002000 && SettingsScreenWidth() >= 1301) options.view.docBarAlign = 0;
    ReadControlBoardTabs(options, store);
    ReadViewParts(store, normalParts);
    // The mouse mode is stored with the other parts but not taken over: a run starts in mode 0.
    normalParts.mouseMode = 0;
    for (const char* key : kKeysAfterView) {
        ReadSettingsKey(store, key, target);
        if (std::strcmp(key, "DateTime") == 0) {
            const int32_t count = store.ReadInteger("Count", 0, 65535, 0);
            // The list is emptied even when the count is 0, so formats from an earlier read do not
            // survive.
            DateTimeFormats().Clear();
            for (int32_t i = 0; i < count; ++i) {
                store.OpenKey("DateTime\\" + std::to_string(i));
                const int32_t lang = store.ReadInteger("Lang", INT32_MIN, INT32_MAX, 0);
                // The default of -1 lies outside the permitted range 0 and up, which keeps a
                // missing value apart from format number 0.
                auto info = std::make_unique<TLangDateTimeFormatInfo>(
                    lang, store.ReadInteger("DefDateFmt", 0, INT32_MAX, -1),
                    store.ReadInteger("DefTimeFmt", 0, INT32_MAX, -1), store.ReadInteger("LastDateFmt", 0, INT32_MAX, -1),
                    DecodeLineBreaks(store.ReadString("Overrides", "")));
                // WriteOptions stores entries marked as kept and passes over the rest; without the
                // mark a loaded language would vanish at the next save.
                info->kept = true;
                DateTimeFormats().langs.push_back(std::move(info));
            }
        }
        // The block stays packed here. GetOverusedWordsData unpacks it when a language is first
        // asked for.
        if (std::strcmp(key, "OverusedWords") == 0) options.misc.langCustomData = store.ReadBinary("LangCustomData");
        if (std::strcmp(key, "ColorScheme") == 0) {
            store.OpenKey("ColorScheme\\UsrSchemes2");
            ReadUserSchemes(store);
        }
    }
    store.OpenKey("");
    writingData = DecodeWritingData(store.ReadBinary("WritingData"));
    ebookMeta = DecodeEbookMeta(store.ReadBinary("EbookMeta"));
    // A document folder that has gone is replaced by the default one.
    if (!options.homeFolder.empty() && !FolderExists(options.homeFolder)) {
        options.homeFolder = GetAppFolder(kAppFolderDocuments) + "Documents\\";
    }
    // Remembers the count as loaded, so several saves in one run add one between them: with 7
    // loaded, each of them writes 8.
    loadedRunCount_ = options.internal.runCount;
    // Comes after the key walks because the flag words it takes apart arrive under different keys.
    TakeFlagsIntoFields(options);
}

void TOptionsHolder::ReadControlBoardTabs(TOptions& o, TSettingsStorage& store) {
    // One integer carries two tab ids, the first in the low 16 bits and the second in the high 16:
    // 0x00050003 means ids 3 and 5. The full int32_t range is allowed because a high second id
    // makes the number negative, and the unsigned cast keeps the shift from filling with sign
    // bits.
    const auto tab = static_cast<uint32_t>(store.ReadInteger("CBTab", INT32_MIN, INT32_MAX, 0));
    o.view.cbTab[0] = static_cast<uint8_t>(ControlBoardTabIndex(static_cast<int>(tab & 0xFFFF)));
    o.view.cbTab[1] = static_cast<uint8_t>(ControlBoardTabIndex(static_cast<int>(tab >> 16)));
    o.view.disCBTabs = BoardTabsOfIds(static_cast<uint32_t>(store.ReadInteger("DisCBTabs", 0, 65535, 0)));
    o.view.cbTabs2 = BoardTabsOfIds(static_cast<uint32_t>(store.ReadInteger("CBTabs2", 0, 65535, 0)));
    // Stored masks may contradict each other, so they are repaired once all four values are in.
    RepairControlBoardTabs(o);
}

void TOptionsHolder::WriteControlBoardTabs(const TOptions& o, TSettingsStorage& store) {
    // Packs the two ids the way ReadControlBoardTabs splits them. The second is made unsigned
    // before the shift so that a large id cannot overflow a signed int.
    const uint32_t tab = static_cast<uint32_t>(ControlBoardTabId(o.view.cbTab[0])) |
                         static_cast<uint32_t>(ControlBoardTabId(o.view.cbTab[1])) << 16;
    store.WriteInteger("CBTab", static_cast<int32_t>(tab));
    store.WriteInteger("DisCBTabs", BoardIdsOfTabs(o.view.disCBTabs));
    store.WriteInteger("CBTabs2", BoardIdsOfTabs(o.view.cbTabs2));
}

// Writes the keys in the order they are read; the run count goes up by one and the version is this one's.
void TOptionsHolder::WriteOptions(const TOptions& options, const TFrameworkSettings& framework,
                                  TSettingsStorage& store) {
    // The destructor clears the writing bit on every way out, including an exception from the
    // store, so the holder does not stay marked as writing.
    struct TStateBit {
        uint8_t& s;
        ~TStateBit() { s &= ~hsWriting; }
    } bit{state};
    state |= hsWriting;
    // The walk works on copies: folding in the flags and setting the run count, version and start
    // folder must not change the caller's records.
    TOptions copy = options;
    TFrameworkSettings fw = framework;
    PutFieldsIntoFlags(copy);
    // Counts from the loaded value, not the live one, and stops at INT32_MAX instead of
    // overflowing.
    copy.internal.runCount = loadedRunCount_ < INT32_MAX ? loadedRunCount_ + 1 : INT32_MAX;
    copy.internal.lastRunVer = kWrittenVersion;
    copy.internal.initDir = InitialFolderToStore();
    store.SetRoot(kRoot);
    TSettingsTarget target{&copy, &fw, &findReplace};
    for (const char* key : kKeysBeforeView) {
        WriteSettingsKey(store, key, target);
        if (std::strcmp(key, "Internal") == 0) ToolbarManager().SaveLayouts(store);
        if (std::strcmp(key, "General") == 0) WriteSettingsKey(store, "", target);
        if (std::strcmp(key, "Internal\\Envelopes") == 0) {
            store.WriteChunkedString("AddrFont", copy.internal.envelopes.addrFont);
            store.OpenKey("Internal\\MainWnd");
            WriteMainWindow(store);
            WriteSettingsKey(store, "Internal\\FindReplace", target);
        }
        if (std::strcmp(key, "Preview") == 0) {
            // Opens the key itself before the direct write, so the view parts land under "Preview"
            // and not under whichever key was open last.
            store.OpenKey(key);
            WriteViewParts(store, previewParts);
        }
    }
    WriteSettingsKey(store, "View", target);
    WriteControlBoardTabs(copy, store);
    WriteViewParts(store, normalParts);
    for (const char* key : kKeysAfterView) {
        WriteSettingsKey(store, key, target);
        if (std::strcmp(key, "DateTime") == 0) {
            int n = 0;
            // The count covers kept entries alone and must match the subkeys written below. With
            // three languages and the second not kept, Count is 2 and the subkeys are 0 and 1,
            // without a gap for the reader to stumble on.
            for (const auto& l : DateTimeFormats().langs) n += l->kept ? 1 : 0;
            store.WriteInteger("Count", n);
            int i = 0;
            for (const auto& l : DateTimeFormats().langs) {
                if (!l->kept) continue;
                store.OpenKey("DateTime\\" + std::to_string(i++));
                store.WriteInteger("DefDateFmt", l->defaultDate);
                store.WriteInteger("DefTimeFmt", l->defaultTime);
                store.WriteInteger("LastDateFmt", l->lastUsed);
                store.WriteString("Overrides", EncodeLineBreaks(l->OverridesText()));
                store.WriteInteger("Lang", l->language);
            }
            // Until the list gallery document exists, a copy of the settings takes the stored gallery along.
            if (ListGallery().doc) {
                store.WriteChunkedString("ListGallery", ListGalleryText());
            } else if (loadStore_ && ((state & hsWritingIni) || HasCmdLineSwitch(swShutDown))) {
                store.WriteChunkedString("ListGallery", loadStore_->ReadChunkedString("ListGallery", ""));
            }
        }
        if (std::strcmp(key, "PageNum") == 0) {
            WriteLists(store);
            SaveLanguageHistory(store, (state & hsWritingIni) || HasCmdLineSwitch(swShutDown));
        }
        if (std::strcmp(key, "ColorScheme") == 0) {
            store.OpenKey("ColorScheme\\UsrSchemes2");
            WriteUserSchemes(store);
        }
        if (std::strcmp(key, "OverusedWords") == 0) {
            // The overused words come from the holder once they have been unpacked, and from the
            // record's still packed bytes until then.
            const auto data = PackOverusedWords(copy.misc.langCustomData);
            store.WriteBinary("LangCustomData", data.data(), static_cast<int32_t>(data.size()));
        }
    }
    store.OpenKey("");
    // A non-zero today replaces the clock as the date that ages are measured from. Encoding also
    // removes outdated entries from writingData itself, not just from the stored block.
    const auto block = EncodeWritingData(writingData, today ? today : DateToDayKey(Now()));
    store.WriteBinary("WritingData", block.data(), static_cast<int32_t>(block.size()));
    const auto meta = EncodeEbookMeta(ebookMeta);
    store.WriteBinary("EbookMeta", meta.data(), static_cast<int32_t>(meta.size()));
    // The Format Palette when it was used in this run (empty while it is the built-in set); a copy of the settings
    // takes the stored one along otherwise.
    if (FormatPaletteExists()) {
        store.WriteChunkedString("FormatPalette", FormatPalette().StoredText());
    } else if (loadStore_ && ((state & hsWritingIni) || HasCmdLineSwitch(swShutDown))) {
        store.WriteChunkedString("FormatPalette", loadStore_->ReadChunkedString("FormatPalette", ""));
    }
    // A copy of the settings takes every language's AutoCorrect settings along, used in this run or not.
    if (AutocorrectManager())
        AutocorrectManager()->SaveSettings(store, (state & hsWritingIni) || HasCmdLineSwitch(swShutDown));
    SaveHyphenationSettings(store, (state & hsWritingIni) || HasCmdLineSwitch(swShutDown));
    if (TSoundManager* sounds = SoundManager()) sounds->settings.Save(store);
}

bool TOptionsHolder::SaveOptionsToRegistry(const TOptions& options) {
    TRegistryEx store;
    WriteOptions(options, FrameworkSettings(), store);
    return true;
}

bool TOptionsHolder::SaveOptionsToIni(const TOptions& options, const std::string& fileName) {
    // Clears the ini bit on return or exception; left set, it would make a later registry save act
    // as a copy of the settings.
    struct TStateBit {
        uint8_t& s;
        ~TStateBit() { s &= ~hsWritingIni; }
    } bit{state};
    // Set before the walk because WriteOptions uses it to carry along stored values this run never
    // loaded, such as the list gallery.
    state |= hsWritingIni;
    try {
        TIniFile store(fileName, true);
        WriteOptions(options, FrameworkSettings(), store);
        // Saving comes after the complete walk, so an exception during the walk skips it and ends
        // in the message below.
        store.Save();
        return true;
    } catch (const std::exception&) {
        MsgBoxErrorFmt("Error writing file \"%s\".", fileName);
        return false;
    }
}

bool TOptionsHolder::SaveOptions() {
    const TStoreChoiceResult choice = ChooseSaveStore(CmdLineParams());
    switch (choice.store) {
    case scIni: return SaveOptionsToIni(Options(), choice.iniName);
    case scRegistry: return SaveOptionsToRegistry(Options());
    // Being told not to save counts as success.
    default: return true;
    }
}

// Replaces the start shared with the previous path by one byte holding its length plus 13. After
// "C:\Docs\a.doc", "C:\Docs\b.doc" shares 8 characters and becomes byte 21 followed by "b.doc".
// Lengths 2 to 18 give bytes 15 to 31, control characters that cannot occur in a Windows file
// name, so a coded path is told from a plain one by its first byte.
std::string FrontCodePath(const std::string& previous, const std::string& path) {
    size_t n = 0;
    while (n < 18 && n < previous.size() && n < path.size() && previous[n] == path[n]) ++n;
    // One shared character would save nothing, as the length byte takes its place.
    if (n <= 1) return path;
    return std::string(1, static_cast<char>(n + 13)) + path.substr(n);
}

// Undoes FrontCodePath and needs the same previous path the encoder used, so entries must be
// expanded in stored order. Byte 21 takes 21 - 13 = 8 characters from the previous path; a first
// byte outside 15 to 31 means the path is stored whole.
std::string ExpandFrontCodedPath(const std::string& previous, const std::string& coded) {
    if (coded.empty()) return coded;
    const auto c = static_cast<unsigned char>(coded[0]);
    if (c < 15 || c > 31) return coded;
    const size_t n = c - 13;
    if (n > previous.size()) return coded.substr(1);  // damaged: never reach past the previous path
    return previous.substr(0, n) + coded.substr(1);
}

// Old entries go; a missing file goes when it would be on the program's own drive (other drives may be
// unplugged for now).
std::vector<uint8_t> EncodeWritingData(std::vector<TWritingDataEntry>& entries, int32_t today) {
    const bool removable = RunsFromRemovableDrive();
    const std::string& programDrive = ProgramDrive();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const TWritingDataEntry& e) {
                                     // A difference of 180 is still kept, 181 is dropped, even
                                     // when the file exists.
                                     if (today - e.DayKey() > kWritingDataMaxAge) return true;
                                     if (FileExists(e.path)) return false;
                                     // Compares without regard to case, as Windows paths do. The
                                     // test for an empty drive is needed because comparing zero
                                     // characters would match every path.
                                     const bool onProgramDrive =
                                         !programDrive.empty() && _strnicmp(e.path.c_str(), programDrive.c_str(),
                                                                            programDrive.size()) == 0;
                                     return removable || onProgramDrive;
                                 }),
                  entries.end());
    if (entries.empty()) return {};
    // The block opens with the record size, 12, as a 16-bit number with the low byte first. The
    // zero byte is added separately because a string built from a literal ends at the first zero.
    std::string block = "\x0C";
    block += '\0';
    std::string previous;
    for (const auto& e : entries) {
        const std::string abbreviated = AbbreviatePath(e.path);
        std::string coded = FrontCodePath(previous, abbreviated);
        // The length has to fit in one byte. Cutting the tail does not upset the next entry, since
        // front coding looks at no more than the first 18 characters and those survive.
        if (coded.size() > 255) coded.resize(255);
        previous = abbreviated;
        block += static_cast<char>(coded.size());
        block += coded;
        block.append(reinterpret_cast<const char*>(e.record), 12);
    }
    auto deflated = DeflateToStream(block.data(), block.size());
    const auto* p = static_cast<const uint8_t*>(deflated->Memory());
    return std::vector<uint8_t>(p, p + deflated->Size());
}

// Every length comes from the settings: a block that runs short ends the list where it breaks.
std::vector<TWritingDataEntry> DecodeWritingData(const std::vector<uint8_t>& stored) {
    std::vector<TWritingDataEntry> entries;
    if (stored.empty()) return entries;
    auto inflated = InflateToStream(stored.data(), stored.size());
    if (!inflated) return entries;
    TByteReader r(static_cast<const uint8_t*>(inflated->Memory()), static_cast<size_t>(inflated->Size()));
    // The record size is read from the block, so records of another size can still be stepped
    // over. With 16 stored, 16 bytes are consumed and the first 12 kept.
    const size_t recordSize = r.U16();
    std::string previous;
    while (r.Ok() && r.Remaining() > 0) {
        const size_t len = r.U8();
        const uint8_t* coded = r.Bytes(len);
        const uint8_t* record = r.Bytes(recordSize);
        // Tested after both reads and before either pointer is used, so an incomplete entry is
        // dropped and the earlier ones stay.
        if (!r.Ok()) break;
        TWritingDataEntry e;
        std::memcpy(e.record, record, std::min<size_t>(sizeof e.record, recordSize));
        // The previous path stays in its abbreviated form because the encoder compared abbreviated
        // paths; the full path is made for the entry alone.
        previous = ExpandFrontCodedPath(previous, std::string(reinterpret_cast<const char*>(coded), len));
        e.path = ExpandAbbreviatedPath(previous);
        entries.push_back(std::move(e));
    }
    // Sorted after decoding, as front coding depends on the stored order.
    std::sort(entries.begin(), entries.end(), [](const TWritingDataEntry& a, const TWritingDataEntry& b) {
        return _stricmp(a.path.c_str(), b.path.c_str()) < 0;
    });
    return entries;
}

namespace {

constexpr int kOverusedCacheFolderKind = 3;  // the program's application-data folder

// Ends each line with CR LF, the last one too; an empty list gives an empty text.
std::string JoinLinesCrLf(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& s : items) text += s + "\r\n";
    return text;
}

}  // namespace

// Every length in the stored block is checked against what is left; a damaged entry ends the list.
TOverusedWords_LangData& TOptionsHolder::GetOverusedWordsData(int32_t language) {
    // The low ten bits of a Windows language id are the primary language, so 0x0409 and 0x0809
    // both become 0x09 and share one set of data.
    const int32_t primary = language & 0x3FF;
    const std::string cacheFolder = GetAppFolder(kOverusedCacheFolderKind);
    if (!(state & hsOverusedUnpacked)) {
        // Marks the block as unpacked even if it was empty or damaged. From now on the list in
        // memory is the one that counts, and PackOverusedWords relies on this bit to know it.
        state |= hsOverusedUnpacked;
        std::vector<uint8_t>& stored = Options().misc.langCustomData;
        auto inflated = stored.empty() ? nullptr : InflateToStream(stored.data(), stored.size());
        if (inflated) {
            TByteReader r(static_cast<const uint8_t*>(inflated->Memory()), static_cast<size_t>(inflated->Size()));
            auto readInt = [&](int32_t& v) {
                v = static_cast<int32_t>(r.U32());
                return r.Ok();
            };
            auto readText = [&](std::string& s) {
                int32_t n;
                // A negative length is refused before the cast, which would turn it into a huge
                // size.
                if (!readInt(n) || n < 0) return false;
                const uint8_t* text = r.Bytes(static_cast<size_t>(n));
                if (!text) return false;
                s.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(n));
                return true;
            };
            int32_t lang;
            std::string groups, second, pairs, exclusions;
            // The && chain fixes the field order, which must match PackOverusedWords. If one field
            // fails the loop ends, and the language being read is dropped whole.
            while (readInt(lang) && readText(groups) && readText(second) && readText(pairs) && readText(exclusions)) {
                auto data = std::make_unique<TOverusedWords_LangData>(lang);
                data->userGroups = SplitLines(groups);
                data->userSecondList = SplitLines(second);
                data->wordPairs = SplitLines(pairs);
                // PackOverusedWords compares this list with a sorted copy of the built-in pairs,
                // so it has to be in sorted order for equal lists to match.
                std::sort(data->wordPairs.begin(), data->wordPairs.end());
                data->exclusions = SplitLines(exclusions);
                data->LoadBuiltInGroups(cacheFolder);
                overusedWords_.push_back(std::move(data));
            }
        }
        // The packed bytes are no longer needed: saving builds them anew from the list.
        stored.clear();
    }
    for (auto& d : overusedWords_) {
        if (d->language == primary) return *d;
    }
    // The list holds pointers to its entries, so references handed out earlier stay valid when it
    // grows.
    overusedWords_.push_back(std::make_unique<TOverusedWords_LangData>(primary));
    overusedWords_.back()->LoadBuiltInGroups(cacheFolder);
    return *overusedWords_.back();
}

// A language that still has only the built-in state is left out.
std::vector<uint8_t> TOptionsHolder::PackOverusedWords(const std::vector<uint8_t>& stored) const {
    // Until the block has been unpacked the list is empty, and packing it would wipe the user's
    // words; the stored bytes go back untouched.
    if (!(state & hsOverusedUnpacked)) return stored;
    std::string block;
    auto putInt = [&](int32_t v) { block.append(reinterpret_cast<const char*>(&v), 4); };
    auto putText = [&](const std::string& s) {
        putInt(static_cast<int32_t>(s.size()));
        block += s;
    };
    for (const auto& d : overusedWords_) {
        // An unchanged pair list is recognised by comparing it with the sorted built-in one. A
        // user who removed every built-in pair has an empty list that differs from it, and so that
        // choice is stored.
        std::vector<std::string> builtIn = SplitLines(d->builtInWordPairs);
        std::sort(builtIn.begin(), builtIn.end());
        if (d->userGroups.empty() && d->userSecondList.empty() && d->wordPairs == builtIn && d->exclusions.empty()) {
            continue;
        }
        putInt(d->language);
        putText(JoinLinesCrLf(d->userGroups));
        putText(JoinLinesCrLf(d->userSecondList));
        putText(JoinLinesCrLf(d->wordPairs));
        putText(JoinLinesCrLf(d->exclusions));
    }
    if (block.empty()) return {};
    auto deflated = DeflateToStream(block.data(), block.size());
    const auto* p = static_cast<const uint8_t*>(deflated->Memory());
    return std::vector<uint8_t>(p, p + deflated->Size());
}

// Copies four of the parts into the live view options. It repaints nothing itself.
void TOptionsHolder::ApplyViewParts(const TViewParts& parts) {
    TViewOptions& v = Options().view;
    v.ruler = parts.ruler != 0;
    v.verticalRuler = parts.verticalRuler != 0;
    v.scrollBars = parts.scrollBars;
    v.statusBar = parts.statusBar != 0;
    // The mouse mode is a command of the main window (700 + mode); it follows once the commands exist.
}

// Toolbar style 1 forces alignment 0 without touching the stored alignment, which applies again
// under another style.
int ToolbarAlign() {
    return Options().view.toolbarStyle == 1 ? 0 : Options().view.toolbarAlign;
}

// The second tab counts only with alignment 2; otherwise cbTab[1] may still hold an index that is
// not on show.
bool IsControlBoardTabShown(int index) {
    const TViewOptions& v = Options().view;
    return v.cbTab[0] == index || (v.cbAlign == 2 && v.cbTab[1] == index);
}

// Works like EncodeWritingData, but without an age limit and without a record size at the front,
// since each value carries its own length. Entries whose missing file would be on the program's
// drive are removed from the caller's list as well.
std::vector<uint8_t> EncodeEbookMeta(std::vector<TEbookMetaEntry>& entries) {
    const bool removable = RunsFromRemovableDrive();
    const std::string& programDrive = ProgramDrive();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const TEbookMetaEntry& e) {
                                     if (FileExists(e.path)) return false;
                                     return removable || (!programDrive.empty() &&
                                                          _strnicmp(e.path.c_str(), programDrive.c_str(),
                                                                    programDrive.size()) == 0);
                                 }),
                  entries.end());
    if (entries.empty()) return {};
    std::string block;
    std::string previous;
    for (const auto& e : entries) {
        const std::string abbreviated = AbbreviatePath(e.path);
        std::string coded = FrontCodePath(previous, abbreviated);
        if (coded.size() > 255) coded.resize(255);
        previous = abbreviated;
        block += static_cast<char>(coded.size());
        block += coded;
        // The value's length takes four bytes, as it may be far longer than the 255 characters a
        // path is cut to.
        const auto n = static_cast<int32_t>(e.block.size());
        block.append(reinterpret_cast<const char*>(&n), 4);
        block += e.block;
    }
    auto deflated = DeflateToStream(block.data(), block.size());
    const auto* p = static_cast<const uint8_t*>(deflated->Memory());
    return std::vector<uint8_t>(p, p + deflated->Size());
}

std::vector<TEbookMetaEntry> DecodeEbookMeta(const std::vector<uint8_t>& stored) {
    std::vector<TEbookMetaEntry> entries;
    if (stored.empty()) return entries;
    auto inflated = InflateToStream(stored.data(), stored.size());
    if (!inflated) return entries;
    TByteReader r(static_cast<const uint8_t*>(inflated->Memory()), static_cast<size_t>(inflated->Size()));
    std::string previous;
    while (r.Remaining() > 0) {
        const size_t len = r.U8();
        const uint8_t* coded = r.Bytes(len);
        const int32_t n = static_cast<int32_t>(r.U32());
        // A negative length gives no value, and the list ends there with the entries read so far.
        const uint8_t* value = n >= 0 ? r.Bytes(static_cast<size_t>(n)) : nullptr;
        if (!value) break;
        previous = ExpandFrontCodedPath(previous, std::string(reinterpret_cast<const char*>(coded), len));
        entries.push_back(
            {ExpandAbbreviatedPath(previous), std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(n))});
    }
    // The order is restored for the list in memory after front coding, which needs the stored
    // order, is done.
    std::sort(entries.begin(), entries.end(), [](const TEbookMetaEntry& a, const TEbookMetaEntry& b) {
        return _stricmp(a.path.c_str(), b.path.c_str()) < 0;
    });
    return entries;
}

namespace {
std::vector<void (*)()> gApplyHandlers;
}

// Handlers run in the order they were added. Duplicates are not checked, so one added twice runs
// twice.
void AddApplyOptionsHandler(void (*handler)()) {
    gApplyHandlers.push_back(handler);
}

// Takes out every copy of the handler, and does nothing if it was not added.
void RemoveApplyOptionsHandler(void (*handler)()) {
    gApplyHandlers.erase(std::remove(gApplyHandlers.begin(), gApplyHandlers.end(), handler), gApplyHandlers.end());
}

// Painting reads the colour palettes, not the options: the stored scheme reaches the document windows only through
// the palettes taking it.
void ApplyColorScheme() {
    TColorScheme scheme;
    scheme.ParseColors(Options().colors.colors2);
    // The current scheme must be replaced before the colour manager is told to apply it.
    CurrentInterfaceScheme().Assign(scheme);
    ColorManager().ApplyCurrentScheme();
}

// Makes the running program follow the live options. It stores nothing; CommitOptions calls
// SaveOptions separately afterwards.
void TOptionsHolder::ApplyOptions() {
    ApplyColorScheme();
    // A negative count is raised to 0 first, because the cast would turn -1 into an enormous
    // limit. With 10 to keep and 14 searches, the last 4 go.
    const auto keep = static_cast<size_t>(std::max(0, Options().recentFilesCount));
    if (findReplace.finds.size() > keep) findReplace.finds.resize(keep);
    if (findReplace.replaces.size() > keep) findReplace.replaces.resize(keep);
    // The clipboard history keeps as many captures as the recent lists, and none while it is off.
    ClipHistory().Trim((Options().optionFlags & kClipboardHistoryOn) ? keep : 0);
    // Without a dispatcher there are no recent lists or documents to update, and the remaining
    // steps still run.
    if (TDocDispatcher* d = DocDispatcher()) {
        for (TFileList* list : {d->RecentDocs.get(), d->OpenFolders.get(), d->SaveFolders.get(), d->InsertedDocs.get(),
                                d->PictureFolders.get(), d->InsertedPictures.get()})
            if (list) list->Truncate(static_cast<int>(keep));
        // The view options (symbols, placeholders, centred draft, field shading) change every window's lines.
        d->RelayoutAllDocs();
    }
    // The spelling options change which words count as mistakes.
    if (SpellcheckManagerExists()) SpellcheckManager().RecheckAll();
    const auto handlers = gApplyHandlers;  // a handler may unregister itself
    // Since the loop runs over the copy, a handler removed by an earlier one during this pass is
    // still called once more.
    for (auto* h : handlers) h();
    // The recent and window lists show paths as "Show full paths" says.
    DocCaptionsChanged();
    // Comes last, so command states are worked out anew after the handlers have made their
    // changes.
    InvalidateCommandContext();
}
