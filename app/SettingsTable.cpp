// The settings table and the walk that reads and writes it.
//
// Each row names a value under its key with width, minimum, default and maximum, and reaches its field
// through a small accessor. Integers are clamped to the range and to what the width holds (a byte field
// with a 32-bit maximum stops at 255 rather than keeping the low byte of a larger value); absent values
// take the default; the few read rules of single values follow the clamping.
#include "app/SettingsTable.h"

#include "app/OptionsHolder.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <utility>

#include "commands/hotkeys/HotKeyManager.h"
#include "dialogs/colors/ColorPalList.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/files/FileList.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/TextCodecs.h"
#include "framework/FrameworkSettings.h"

namespace {

// Expands to two initialisers of a row, the accessor and the size of the field, so that the stored
// width in the table and the real size of the C++ field are held apart. The sizeof operand is not
// evaluated; declval only names the type. The accessor uses t.options without a test, so a target
// must carry its options before a row of this sort is read or written.
#define OPT(x) [](TSettingsTarget& t) -> void* { return &t.options->x; }, sizeof(std::declval<TOptions&>().x)
// Reaches one member deeper by handing x.m to OPT as a single expression. The member part may
// itself hold dots, as in toc.levels, because the macro pastes it unchanged.
#define OPTS(x, m) OPT(x.m)
// Rows whose field lives in the framework's settings instead of the options. They sit under the
// same keys as the others, so one walk over a key can fill both records, and t.framework has to be
// set as well.
#define FW(x) [](TSettingsTarget& t) -> void* { return &t.framework->x; }, sizeof(std::declval<TFrameworkSettings&>().x)
// The hot-key manager keeps its user data itself: the one instance, whatever the target.
#define HOTKEYS(x) [](TSettingsTarget&) -> void* { return &HotKeyManager().x; }, 0
// The find window's record: nil when the target has none.
#define FINDREPLACE(x)                                                                   \
    [](TSettingsTarget& t) -> void* { return t.findReplace ? &t.findReplace->x : nullptr; }, \
        sizeof(std::declval<TFindReplaceState&>().x)
// The cast to TStringList* comes before the address turns into void*, because ReadEntry and
// WriteEntry cast the void* back to exactly that type. Were the member of a derived class, its own
// address could differ from that of the base part. The size is 0 since the kinds used with it do
// not look at fieldSize.
#define HOTKEYLINES(x) [](TSettingsTarget&) -> void* { return static_cast<TStringList*>(&HotKeyManager().x); }, 0

// Serves as "no lower bound" in the minimum column and as the "not placed" or "not set" marker in
// the default column. ReadEntry also uses the same value to notice that a flags value is absent.
constexpr int32_t kMinI = INT32_MIN;
// Zero means that no size has been set and the system is asked. Each dimension is tested on its
// own, so setting only the width leaves the height to the system.
int gScreenWidth = 0, gScreenHeight = 0;

// Asked anew on each call, not kept, so the defaults and limits computed from it follow a change
// of the primary screen or of the size set by SetSettingsScreenSize.
int ScreenWidth() {
    return gScreenWidth ? gScreenWidth : GetSystemMetrics(SM_CXSCREEN);
}
// Needed only for the shape of the screen, in the default of the view flags; the width alone
// decides the Document Bar's default and maximum.
int ScreenHeight() {
    return gScreenHeight ? gScreenHeight : GetSystemMetrics(SM_CYSCREEN);
}
constexpr int32_t kMaxI = INT32_MAX;

// key, name, kind, width, min, def, max, rule, dynamic default, text default, field
const TSettingEntry kTable[] = {
    {"Internal", "RunCount", skInt, 4, 0, 0, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, runCount)},
    {"Internal", "LastRunVer", skInt, 4, kMinI, 0, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, lastRunVer)},
    {"Internal", "Flags", skFlags, 4, kMinI, 80368, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, flags)},
    {"Internal", "SectMan_PropCategories", skInt, 1, 0, 255, 255, srNone, sdFixed, nullptr,
     OPTS(internal, sectManPropCategories)},
    {"Internal", "RevealCategories", skInt, 1, 0, 255, 255, srNone, sdFixed, nullptr, OPTS(internal, revealCategories)},
    {"Internal", "InitDir", skPath, 0, 0, 0, 0, srNone, sdDocFolder, nullptr, OPTS(internal, initDir)},
    {"Internal", "SavePict_Index", skInt, 4, 1, 1, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, savePictIndex)},
    {"Internal", "SavePict_Digits", skInt, 4, 1, 3, 10, srNone, sdFixed, nullptr, OPTS(internal, savePictDigits)},
    {"Internal", "SavePict_Template", skString, 0, 0, 0, 0, srNone, sdFixed, "Picture%s.%s",
     OPTS(internal, savePictTemplate)},
    {"Internal", "InsSymbol_Font", skString, 0, 0, 0, 0, srNone, sdFixed, "Symbol", OPTS(internal, insSymbolFont)},
    {"Internal", "InsSymbol_Symbol", skInt, 4, 32, 32, 65535, srNone, sdFixed, nullptr, OPTS(internal, insSymbolSymbol)},
    {"Internal", "LastFntScaleFactor", skInt, 4, 1, 200, 1000, srNone, sdFixed, nullptr,
     OPTS(internal, lastFntScaleFactor)},
    {"Internal", "PasteSpec_Fmt", skInt, 4, kMinI, 0, kMaxI, srNone, sdRtfFormat, nullptr, OPTS(internal, pasteSpecFmt)},
    {"Internal", "LastUsedDocTemplate", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, lastUsedDocTemplate)},
    {"Internal", "ImportStyles_LastUsedFile", skString, 0, 0, 0, 0, srNone, sdFixed, "",
     OPTS(internal, importStylesLastUsedFile)},
    {"Internal", "HiliteCol", skInt, 4, kMinI, 65535, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, hiliteCol)},
    {"Internal", "FontCol", skInt, 4, kMinI, 255, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, fontCol)},
    {"Internal", "LastChkForUpd", skInt, 4, 0, 0, kMaxI, srNone, sdToday, nullptr, OPTS(internal, lastChkForUpd)},
    {"Internal", "INDEX_Instr", skWide, 0, 0, 0, 0, srNone, sdFixed, "INDEX", OPTS(internal, indexInstr)},
    {"Internal", "OpenDlgPreview", skInt, 1, 0, 1, 3, srNone, sdFixed, nullptr, OPTS(internal, openDlgPreview)},
    {"Internal", "TemplateDlgPreview", skInt, 1, 0, 2, 3, srNone, sdFixed, nullptr, OPTS(internal, templateDlgPreview)},
    {"Internal", "OpenDlgSize", skInt, 4, 0, kDefaultOpenDlgSize, kMaxOpenDlgSize, srNone, sdFixed, nullptr,
     FW(openDlgSize)},
    {"Internal", "LastFavSubfolder", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, lastFavSubfolder)},
    {"Internal", "SaveSelAs_DefDocFmt", skFormat, 4, 0, 0, 6, srNone, sdFixed, "RTF",
     OPTS(internal, saveSelAsDefDocFmt)},
    {"Internal", "DefBulList", skInt, 4, 0, 0, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, defBulList)},
    {"Internal", "DefNumList", skInt, 4, 0, 0, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, defNumList)},
    {"Internal", "DefOutlList", skInt, 4, 0, 0, kMaxI, srNone, sdFixed, nullptr, OPTS(internal, defOutlList)},
    {"Internal", "LastBulPic", skPath, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, lastBulPic)},
    {"Internal", "NoteKind", skNoteKind, 1, 1, 1, 2, srNone, sdFixed, nullptr, OPTS(internal, noteKind)},
    {"Internal", "Ftn_CustomMarkFont", skString, 0, 0, 0, 0, srNone, sdFixed, "Wingdings",
     OPTS(internal, ftnCustomMarkFont)},
    {"Internal", "Ftn_CustMarkSymb", skInt, 4, 32, 61569, 65535, srNone, sdFixed, nullptr,
     OPTS(internal, ftnCustMarkSymb)},
    {"Internal", "Ftn_CustomMarkLang", skInt, 4, kMinI, 0, kMaxI, srNone, sdFixed, nullptr,
     OPTS(internal, ftnCustomMarkLang)},
    {"Internal", "OptMsgs", skOptMsgs, 0, 0, 0, 0, srNone, sdFixed, nullptr, FW(optMsgs)},
    {"Internal", "SideBySide_Zoom", skInt, 4, 10, 100, 500, srNone, sdFixed, nullptr, OPTS(internal, sideBySideZoom)},
    {"Internal", "SideBySide_ZoomKind", skInt, 1, 0, 2, 4, srNone, sdFixed, nullptr,
     OPTS(internal, sideBySideZoomKind)},
    {"Internal", "NavObjType", skInt, 1, 0, 4, 12, srNone, sdFixed, nullptr, OPTS(internal, navObjType)},
    {"Internal", "InsTableCols", skInt, 4, 1, 5, 63, srNone, sdFixed, nullptr, OPTS(internal, insTableCols)},
    {"Internal", "InsTableRows", skInt, 4, 1, 5, 16384, srNone, sdFixed, nullptr, OPTS(internal, insTableRows)},
    {"Internal", "SplitCellsCols", skInt, 4, 1, 2, 63, srNone, sdFixed, nullptr, OPT(splitCellColumns)},
    {"Internal", "SplitCellsRows", skInt, 4, 1, 1, 63, srNone, sdFixed, nullptr, OPT(splitCellRows)},
    {"Internal", "TableToText_CellSep", skInt, 4, 0, 2, 255, srNone, sdFixed, nullptr,
     OPTS(internal, tableToTextCellSep)},
    {"Internal", "WritingTarget", skInt, 4, 10, 500, 1000000, srNone, sdFixed, nullptr, OPTS(internal, writingTarget)},
    {"Internal", "WritingTargetType", skInt, 1, 0, 2, 2, srNone, sdFixed, nullptr, OPTS(internal, writingTargetType)},
    {"Internal", "HRProps", skString, 0, 0, 0, 0, srNone, sdFixed,
     "{\\sp{\\sn fillColor}{\\sv 8421504}}{\\sp{\\sn alignHR}{\\sv 1}}", OPTS(internal, hrProps)},
    {"Internal", "DropCapProps", skBytes, 8, 0, 0, 0, srNone, sdFixed, "\x01\x03\0\0\0\0\0\0",
     OPTS(internal, dropCapProps)},
    {"Internal", "DropCapFont", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, dropCapFont)},
    {"Internal", "OpenDocDlgFilter", skInt, 4, 1, 8, 9, srNone, sdFixed, nullptr, OPTS(internal, openDocDlgFilter)},

    {"Internal\\TOC", "PageNum", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(internal, toc.pageNum)},
    {"Internal\\TOC", "RightAlign", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(internal, toc.rightAlign)},
    {"Internal\\TOC", "TabLeader", skInt, 1, -1, 1, 3, srNone, sdFixed, nullptr, OPTS(internal, toc.tabLeader)},
    {"Internal\\TOC", "ShowTitle", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(internal, toc.showTitle)},
    {"Internal\\TOC", "Levels", skInt, 4, 1, 3, 9, srNone, sdFixed, nullptr, OPTS(internal, toc.levels)},
    {"Internal\\TOC", "TitleW", skWide, 0, 0, 0, 0, srNone, sdFixed, "Table Of Contents", OPTS(internal, toc.titleW)},
    {"Internal\\TOC", "Template", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, toc.templateName)},

    {"Internal\\Envelopes", "LastAddrBook", skPath, 0, 0, 0, 0, srNone, sdFixed, "",
     OPTS(internal, envelopes.lastAddrBook)},
    {"Internal\\Envelopes", "LastAddr", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, envelopes.lastAddr)},
    {"Internal\\Envelopes", "CSVNames", skLines, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, envelopes.csvNames)},
    {"Internal\\Envelopes", "CSVTemplate", skString, 0, 0, 0, 0, srNone, sdFixed, "",
     OPTS(internal, envelopes.csvTemplate)},
    {"Internal\\Envelopes", "RetAddr", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(internal, envelopes.retAddr)},
    {"Internal\\Envelopes", "Width", skInt, 4, 1440, 9360, 31680, srNone, sdFixed, nullptr,
     OPTS(internal, envelopes.width)},
    {"Internal\\Envelopes", "Height", skInt, 4, 1440, 5220, 31680, srNone, sdFixed, nullptr,
     OPTS(internal, envelopes.height)},
    {"Internal\\Envelopes", "DA_Left", skInt, 4, 0, 4000, 8000, srNone, sdFixed, nullptr, OPT(envDeliveryLeft)},
    {"Internal\\Envelopes", "DA_Top", skInt, 4, 4000, 5000, 8000, srNone, sdFixed, nullptr, OPT(envDeliveryTop)},
    {"Internal\\Envelopes", "RA_Left", skInt, 4, 0, 1000, 8000, srNone, sdFixed, nullptr, OPT(envReturnLeft)},
    {"Internal\\Envelopes", "RA_Top", skInt, 4, 0, 1000, 2000, srNone, sdFixed, nullptr, OPT(envReturnTop)},
    {"Internal\\Envelopes", "FeedMethod", skInt, 1, 0, 5, 5, srNone, sdFixed, nullptr,
     OPTS(internal, envelopes.feedMethod)},
    {"Internal\\Envelopes", "FeedFace", skBool, 1, 0, 0, 1, srNone, sdFixed, nullptr, OPTS(internal, envelopes.feedFace)},
    {"Internal\\Envelopes", "OmitRetAddr", skBool, 1, 0, 0, 1, srNone, sdFixed, nullptr, OPT(envOmitReturnAddress)},

    // The find window: its place (not yet placed: the smallest integer), layout, options byte and histories.
    {"Internal\\FindReplace", "x", skInt, 4, 0, kMinI, kMaxI, srNone, sdFixed, nullptr, FINDREPLACE(x)},
    {"Internal\\FindReplace", "y", skInt, 4, 0, kMinI, kMaxI, srNone, sdFixed, nullptr, FINDREPLACE(y)},
    {"Internal\\FindReplace", "Size", skInt, 1, 0, 0, 1, srNone, sdFixed, nullptr, FINDREPLACE(size)},
    {"Internal\\FindReplace", "FindTextFlags", skInt, 1, 0, 0, 255, srNone, sdFixed, nullptr, FINDREPLACE(flags)},
    {"Internal\\FindReplace", "StringsToFindW", skHexHistory, 0, 0, 0, 30, srNone, sdFixed, "Find_",
     FINDREPLACE(finds)},
    {"Internal\\FindReplace", "StringsToReplaceW", skHexHistory, 0, 0, 0, 30, srNone, sdFixed, "Replace_",
     FINDREPLACE(replaces)},

    {"Preview", "ZoomFactor", skInt, 4, 10, 100, 500, srNone, sdFixed, nullptr, OPT(defaultZoom)},
    {"Preview", "ZoomKind", skInt, 1, 0, 0, 4, srNone, sdFixed, nullptr, OPT(defaultZoomMode)},

    {"NewDocParams", "Maximize", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(general, maximize)},
    {"NewDocParams", "ViewMode", skInt, 1, 0, 0, 2, srNone, sdFixed, nullptr, OPT(defaultViewMode)},
    {"NewDocParams", "ViewModeTXT", skInt, 1, 0, 2, 2, srNone, sdFixed, nullptr, OPTS(general, viewModeTxt)},

    {"General", "Flags", skFlags, 1, kMinI, 37, kMaxI, srNone, sdFixed, nullptr, OPTS(general, flags)},
    {"General", "Measurements", skInt, 4, 0, 0, 4, srNone, sdMeasurement, nullptr, OPT(measurementUnit)},
    {"General", "DocsToKeep", skInt, 4, 0, 10, 30, srNone, sdFixed, nullptr, OPT(recentFilesCount)},
    {"General", "FontSizes", skFontSizes, 0, 0, 0, 0, srNone, sdFixed, nullptr, OPT(fontSizes)},
    {"General", "UsrName", skWide, 0, 0, 0, 0, srNone, sdUserName, nullptr, OPT(userName)},
    {"General", "NewDoc_Index", skInt, 4, 1, 1, 99, srNone, sdFixed, nullptr, OPT(newDocCounter)},

    {"DefDocTemplates", "DefDocFmt", skFormat, 4, 0, 0, 6, srNone, sdFixed, "RTF", OPTS(general, templates.defDocFmt)},
    {"DefDocTemplates", "Template_RTF", skString, 0, 0, 0, 0, srNone, sdFixed, "Normal.rtf",
     OPTS(general, templates.templateRTF)},
    {"DefDocTemplates", "Template_DOC", skString, 0, 0, 0, 0, srNone, sdFixed, "Normal.rtf",
     OPTS(general, templates.templateDOC)},
    {"DefDocTemplates", "Template_DOCX", skString, 0, 0, 0, 0, srNone, sdFixed, "Normal.rtf",
     OPTS(general, templates.templateDOCX)},
    {"DefDocTemplates", "Template_COD", skString, 0, 0, 0, 0, srNone, sdFixed, "Normal.rtf",
     OPTS(general, templates.templateCOD)},
    {"DefDocTemplates", "Template_TXT", skString, 0, 0, 0, 0, srNone, sdFixed, "Plain.rtf",
     OPTS(general, templates.templateTXT)},

    {"View", "Flags", skFlags, 2, kMinI, 8998, kMaxI, srNone, sdViewFlags, nullptr, OPT(viewFlags)},
    {"View", "SpecSymbTypesEx", skInt, 1, 0, 255, 255, srNone, sdFixed, nullptr, OPT(markKinds)},
    {"View", "FldShading", skInt, 1, 0, 2, 2, srNone, sdFixed, nullptr, OPT(fieldShading)},
    {"View", "Toolbars", skInt, 1, 0, 1, 2, srNone, sdFixed, nullptr, OPTS(view, toolbars)},
    {"View", "ToolbarStyle", skInt, 1, 0, 0, 1, srNone, sdFixed, nullptr, OPTS(view, toolbarStyle)},
    {"View", "ToolbarAlign", skInt, 1, 0, 0, 2, srNone, sdFixed, nullptr, OPTS(view, toolbarAlign)},
    {"View", "DocBar", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(view, docBar)},
    {"View", "DocBarAlign", skInt, 1, 0, 2, 4, srNone, sdFixed, nullptr, OPTS(view, docBarAlign)},
    {"View", "DocBarWidth", skInt, 4, 60, 170, kMaxI, srNone, sdDocBarWidth, nullptr, OPTS(view, docBarWidth)},
    {"View", "DocBarRows", skInt, 4, 1, 1, 5, srNone, sdFixed, nullptr, OPTS(view, docBarRows)},
    {"View", "SBarPanels3", skInt, 4, kMinI, 508021, kMaxI, srNone, sdFixed, nullptr, OPTS(view, sbarPanels)},
    {"View", "ControlBoard", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(view, controlBoard)},
    {"View", "CBAlign", skInt, 1, 0, 0, 2, srNone, sdFixed, nullptr, OPTS(view, cbAlign)},
    {"View", "CB_cx", skInt, 4, 0, 0, kMaxI, srNone, sdFixed, nullptr, OPTS(view, cbCx)},
    {"View", "DocMap_Lvls", skInt, 4, 0, 8, 8, srNone, sdFixed, nullptr, OPTS(view, docMapLvls)},
    {"View", "DocMap_FntSize", skInt, 1, 0, 2, 4, srNone, sdFixed, nullptr, OPTS(view, docMapFntSize)},
    {"View", "LstMan_ShowLists", skInt, 1, 0, 3, 3, srNone, sdFixed, nullptr, OPTS(view, lstManShowLists)},
    {"View", "FS_GUI", skInt, 1, 0, 128, kMaxI, srNone, sdFixed, nullptr, OPTS(view, fsGui)},
    {"View", "DefZoom", skInt, 4, -4, 0, 500, srSmallIsZero, sdFixed, nullptr, OPTS(view, defZoom), 9},
    {"View", "Spotlight", skInt, 2, 0, 201, kMaxI, srNone, sdFixed, nullptr, OPT(spotlightFlags)},
    {"View", "SpotlightH", skInt, 4, 0, 72, kMaxI, srSmallIsZero, sdSpotlightH, nullptr, OPT(spotlightMinBand), 15},

    {"Edit", "Flags", skFlags, 4, kMinI, 2135487, kMaxI, srNone, sdFixed, nullptr, OPT(optionFlags)},
    {"Edit", "HLinkULine", skInt, 4, kMinI, 1, kMaxI, srNone, sdFixed, nullptr, OPT(hyperlinkUnderline)},
    {"Edit", "HLinkColor", skInt, 4, kMinI, 16711680, kMaxI, srNone, sdFixed, nullptr, OPT(hyperlinkColor)},
    {"Edit", "RadedEzav_SuggAddedLength", skInt, 4, 1, 2, 20, srNone, sdFixed, nullptr, OPTS(edit, suggAddedLength)},
    {"Edit", "CaretFlags", skInt, 1, 0, 0, kMaxI, srNone, sdFixed, nullptr, OPT(caret.flags)},
    {"Edit", "CaretCX", skInt, 4, 0, 0, 20, srNone, sdFixed, nullptr, OPT(caret.width)},
    {"Edit", "CaretCol", skInt, 4, 0, 0, 16777215, srNone, sdFixed, nullptr, OPTS(edit, caretColor)},
    {"Edit", "CaretOvrCX", skInt, 4, 0, 5, 20, srNone, sdFixed, nullptr, OPT(caret.altWidth)},
    {"Edit", "CaretOvrCol", skInt, 4, 0, 255, 16777215, srNone, sdFixed, nullptr, OPTS(edit, caretOvrColor)},
    {"Edit", "CaretIndCX", skInt, 4, 0, 1, 9, srNone, sdFixed, nullptr, OPT(caret.markerSize)},
    {"Edit", "CaretIndCol", skInt, 4, 0, 65280, 16777215, srNone, sdFixed, nullptr, OPTS(edit, caretIndColor)},

    {"LoadSave", "Flags", skFlags, 4, kMinI, 6835, kMaxI, srNone, sdFixed, nullptr, OPTS(loadSave, flags)},
    {"LoadSave", "Backup_MaxFiles", skInt, 4, 0, 5, 9, srNone, sdFixed, nullptr, OPTS(loadSave, backupMaxFiles)},
    {"LoadSave", "Backup_MinDiff", skInt, 4, 0, 2, 16, srNone, sdFixed, nullptr, OPTS(loadSave, backupMinDiff)},
    {"LoadSave", "Backup_MaxAmount", skInt, 4, 1, 100, kMaxI, srNone, sdFixed, nullptr,
     OPTS(loadSave, backupMaxAmount)},
    {"LoadSave", "AutoSave", skInt, 4, 0, 3, 120, srNone, sdFixed, nullptr, OPTS(loadSave, autoSave)},
    {"LoadSave", "DocFolder", skPath, 0, 0, 0, 0, srNone, sdDocFolder, nullptr, OPT(homeFolder)},
    {"LoadSave", "ReuseEncPass", skInt, 1, 0, 0, 3, srNone, sdFixed, nullptr, OPTS(loadSave, reuseEncPass)},
    {"LoadSave", "EbookMargUnit", skInt, 1, 0, 2, 5, srNone, sdFixed, nullptr, OPTS(loadSave, ebookMargUnit)},
    {"LoadSave", "EbookMargL", skString, 0, 0, 0, 0, srNone, sdFixed, "0.5", OPTS(loadSave, ebookMargL)},
    {"LoadSave", "EbookMargR", skString, 0, 0, 0, 0, srNone, sdFixed, "0.5", OPTS(loadSave, ebookMargR)},
    {"LoadSave", "EbookMargT", skString, 0, 0, 0, 0, srNone, sdFixed, "0.5", OPTS(loadSave, ebookMargT)},
    {"LoadSave", "EbookMargB", skString, 0, 0, 0, 0, srNone, sdFixed, "0.5", OPTS(loadSave, ebookMargB)},
    {"LoadSave", "EbookFntSave", skInt, 1, 0, 1, 2, srNone, sdFixed, nullptr, OPTS(loadSave, ebookFntSave)},
    {"LoadSave", "EbookFntEmbedEx", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(loadSave, ebookFntEmbedEx)},
    {"LoadSave", "EbookForceManualLists", skBool, 1, 0, 0, 1, srNone, sdFixed, nullptr,
     OPTS(loadSave, ebookForceManualLists)},
    {"LoadSave", "Ebook300KB", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(loadSave, ebook300KB)},
    {"LoadSave", "kindlegen_cmdline", skString, 0, 0, 0, 0, srEmptyIsDefault, sdFixed, "\"%1\"",
     OPTS(loadSave, kindlegenCmdline)},
    {"LoadSave", "Ebook_LastSavedDoc", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(loadSave, ebookLastSavedDoc)},
    {"LoadSave", "BatConv_DestFmt", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(loadSave, batConvDestFmt)},
    {"LoadSave", "TxtEncoding", skInt, 4, -1, -1, 11, srNone, sdFixed, nullptr, OPTS(loadSave, txtEncoding)},
    {"LoadSave", "TxtLineEnd", skInt, 1, 0, 0, 3, srNone, sdFixed, nullptr, OPT(lineBreaks)},
    {"LoadSave", "DocsToReload", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(loadSave, docsToReload)},
    {"LoadSave", "ReloadDoc_ToActivate", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(loadSave, reloadDocToActivate)},
    {"LoadSave", "BackupFolder", skPath, 0, 0, 0, 0, srNone, sdBackupFolder, nullptr, OPTS(loadSave, backupFolder)},

    {"Print", "Flags", skFlags, 1, kMinI, 5, kMaxI, srNone, sdFixed, nullptr, OPTS(print, flags)},
    {"Print", "PrnDuplexInfoEx", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(print, prnDuplexInfoEx)},
    {"Print", "BookletSize", skInt, 4, 4, kMaxI, kMaxI, srBooklet, sdFixed, nullptr, OPTS(print, bookletSize)},
    {"PageNum", "PageNumPos", skInt, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(print, pageNumPos)},
    {"PageNum", "PageNumAlign", skInt, 1, 0, 2, 4, srNone, sdFixed, nullptr, OPTS(print, pageNumAlign)},
    {"PageNum", "1stPage", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(print, firstPage)},

    {"ColorScheme", "Colors2", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(colors, colors2)},
    {"ColorScheme", "ColPal", skColPal, 0, 0, 0, 0, srNone, sdFixed, nullptr, OPTS(colors, palette)},
    {"ColorScheme", "MoreCols", skInt, 4, 0, 0, 16777215, srNone, sdFixed, nullptr, OPTS(colors, moreCols)},
    {"ColorScheme", "ColDlg_CustCols", skCustCols, 0, 0, 0, 0, srNone, sdFixed, nullptr, FW(colDlgCustCols)},

    {"Spellcheck", "Flags2", skInt, 2, 0, 496, 65535, srNone, sdFixed, nullptr, OPTS(misc, spellFlags)},
    {"Autocorrect", "Flags", skFlags, 4, kMinI, 7167, kMaxI, srNone, sdFixed, nullptr, OPTS(misc, autocorrectFlags)},
    {"Autocorrect", "FileExts", skLines, 0, 0, 0, 0, srNone, sdFixed, nullptr, OPT(knownFileExtensions)},
    {"SaveAsWeb", "KWrds", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(misc, webKeywords)},
    {"SaveAsWeb", "Author", skString, 0, 0, 0, 0, srNone, sdUserName, nullptr, OPTS(misc, webAuthor)},
    {"SaveAsWeb", "SepFldr", skBool, 1, 0, 1, 1, srNone, sdFixed, nullptr, OPTS(misc, webSepFolder)},
    {"SaveAsWeb", "BkClr", skInt, 4, kMinI, kMinI, kMaxI, srNone, sdFixed, nullptr, OPTS(misc, webBkColor)},
    {"SaveAsWeb", "BkImg", skPath, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(misc, webBkImg)},
    {"ClipLib", "Flags", skFlags, 1, kMinI, 3, kMaxI, srNone, sdFixed, nullptr, OPTS(misc, clipFlags)},
    {"ClipLib", "RecentClip", skPath, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(misc, recentClip)},
    {"ClipLib", "AddTextClip_RecentFolder", skString, 0, 0, 0, 0, srNone, sdFixed, "", OPTS(misc, addTextClipFolder)},
    {"ClipLib", "AddGraphicClip_RecentFolder", skString, 0, 0, 0, 0, srNone, sdFixed, "Images",
     OPTS(misc, addGraphicClipFolder)},
    {"DateTime", "LastUsedDateTimeCaseFormat", skInt, 1, 0, 0, 4, srNone, sdFixed, nullptr,
     OPTS(misc, lastUsedDateTimeCaseFormat)},
    {"DateTime", "UpdDtTm", skBool, 1, 0, 0, 1, srNone, sdFixed, nullptr, OPTS(misc, updDtTm)},
    {"OverusedWords", "Flags", skFlags, 1, kMinI, 91, kMaxI, srNone, sdFixed, nullptr, OPTS(misc, overusedFlags)},
    // The smallest integer, below the range, means "not placed".
    {"OverusedWords", "x", skInt, 4, 0, kMinI, kMaxI, srNone, sdFixed, nullptr, OPTS(misc, overusedX)},
    {"OverusedWords", "y", skInt, 4, 0, kMinI, kMaxI, srNone, sdFixed, nullptr, OPTS(misc, overusedY)},
    {"OverusedWords", "MinDistance", skInt, 4, 1, 15, 500, srNone, sdFixed, nullptr, OPTS(misc, minDistance)},
    {"OverusedWords", "SentSize", skInt, 4, 2, 25, 500, srNone, sdFixed, nullptr, OPTS(misc, sentSize)},

    // ---- the hot-key manager's user data, long values below the root; read after "General", written with it
    {"", "HotKeyOverridesEx", skHotKeyOverrides, 0, 0, 0, 0, srNone, sdFixed, nullptr, HOTKEYS(Overrides)},
    {"", "ComplexCmdHotKeys0", skLongLines, 0, 0, 0, 0, srNone, sdFixed, nullptr, HOTKEYLINES(ComplexKeys[0])},
    {"", "ComplexCmdHotKeys1", skLongLines, 0, 0, 0, 0, srNone, sdFixed, nullptr, HOTKEYLINES(ComplexKeys[1])},
    {"", "ComplexCmdHotKeys2", skLongLines, 0, 0, 0, 0, srNone, sdFixed, nullptr, HOTKEYLINES(ComplexKeys[2])},
    {"", "ComplexCmdHotKeys3", skLongLines, 0, 0, 0, 0, srNone, sdFixed, nullptr, HOTKEYLINES(ComplexKeys[3])},
    {"", "SymbolHotKeys", skLongLines, 0, 0, 0, 0, srNone, sdFixed, nullptr, HOTKEYLINES(SymbolKeys)},
    {"", "FavSymbols", skLongLines, 0, 0, 0, 0, srNone, sdFixed, nullptr, HOTKEYLINES(FavSymbols)},
};

#undef OPT
#undef OPTS
#undef FW
#undef HOTKEYS
#undef HOTKEYLINES

// First entry of a palette built from stored text. It is put in front when reading and left out
// when writing, so the stored text holds just the colors after it.
constexpr uint32_t kAutomaticColor = 0xFF000000;

// Used when the stored list yields no items. An absent value and an empty one are therefore the
// same to the reader, and both bring these extensions back.
const char* const kDefaultFileExts[] = {
    "avi", "bmp", "cab", "cfg", "cod", "com", "css", "dat", "dll", "doc", "docx", "dot", "emf", "exe",
    "gif", "htm", "html", "ini", "jpeg", "jpg", "js", "lnk", "log", "mp3", "mpeg", "mpg", "pdf", "php",
    "pl", "png", "rar", "rtf", "tmp", "ttf", "txt", "wav", "wmf", "wmv", "wri", "xls", "xml", "zip"};

// A stored default format; one that cannot be saved (OpenDocument, Write) or is unknown reads as RTF.
int32_t SavedFormatOfName(const std::string& name) {
    // The lookup answers with a negative number for a name it does not know, and that ends as 0
    // like the two formats refused here. The check sits on the reading side: WriteEntry stores the
    // name of whatever valid format the field holds, and the next read turns the refused ones into
    // 0.
    const int32_t id = FormatIdOfShortName(name);
    return id == ffOpenDocument || id == ffWrite || id < 0 ? 0 : id;
}

// Reading and writing both take the default from here. WriteEntry compares against it to decide
// whether the stored text may be empty, so the two sides must keep using the same source.
std::vector<uint32_t> DefaultPalette() {
    return DefaultColorPalette();
}

// Eight digits stand for one value, taken from its bytes in memory order and not from the number
// as one would write it: on a little-endian machine 12 goes out as the bytes 0C 00 00 00.
// HexToInts puts the bytes back in the same order, so the two have to change together.
std::string IntsToHex(const uint32_t* v, size_t n) {
    std::string s(8 * n, '0');
    // With no values there is nothing to convert, and the pointer of an empty vector may be null,
    // so the converter is not called at all.
    if (n) BytesToHex(reinterpret_cast<const uint8_t*>(v), s.data(), static_cast<int>(4 * n));
    return s;
}

// The whole text as 32-bit values; false when its length is no multiple of 8 or a digit is damaged.
bool HexToInts(const std::string& s, std::vector<uint32_t>& out) {
    // This refusal leaves out as it was, whereas a damaged digit further on leaves it resized and
    // perhaps partly filled. Callers must look at the result before they use the values.
    if (s.size() % 8 != 0) return false;
    out.assign(s.size() / 8, 0);
    const char* c = s.data();
    const int n = static_cast<int>(s.size() / 2);
    // The converter's count of bytes is compared with the count asked for; stopping early at a bad
    // digit gives a smaller number and so false. Text of 16 characters asks for 8 bytes, which
    // make two values.
    return HexToBytes(c, s.data() + s.size(), reinterpret_cast<uint8_t*>(out.data()), n) == n;
}

// The caller passes fieldSize, the size of the C++ field, so a store cannot run over the
// neighbouring members. Narrow fields keep the low bytes only. For skInt the range has been
// applied before; for skFlags no range is applied, and the cut simply drops bits that the field
// has no room for.
void StoreInt(void* field, uint8_t size, int32_t v) {
    switch (size) {
    case 1: *static_cast<uint8_t*>(field) = static_cast<uint8_t>(v); break;
    case 2: *static_cast<uint16_t*>(field) = static_cast<uint16_t>(v); break;
    default: *static_cast<int32_t*>(field) = v; break;
    }
}

// The sign matters for one-byte fields alone. A tab leader of -1 lies in memory as 255; read as
// unsigned it would be written as 255, and the next read would clamp that to the row's maximum of
// 3. Read as signed it goes out as -1 and comes back unchanged.
int32_t LoadInt(const void* field, uint8_t size, bool isSigned) {
    switch (size) {
    case 1: return isSigned ? *static_cast<const int8_t*>(field) : *static_cast<const uint8_t*>(field);
    case 2: return *static_cast<const uint16_t*>(field);
    default: return *static_cast<const int32_t*>(field);
    }
}

// A negative minimum is the only sign that a byte holds negative numbers. One-byte flags rows
// match too, as their minimum is kMinI: a mask of 200 is written as -56, and storing the low byte
// of -56 on the next read gives 200 again.
bool SignedByte(const TSettingEntry& e) {
    return e.min < 0 && e.width == 1;
}

// Defaults of the text and path kinds; those of integers come from SettingDefault. WriteEntry
// compares a path with this result character by character, so the documents folder keeps its
// closing backslash and the backup folder has none. Changing either spelling would make a folder
// at its default count as one the user chose.
std::string TextDefault(const TSettingEntry& e) {
    switch (e.dynamicDefault) {
    case sdDocFolder: return GetAppFolder(kAppFolderDocuments) + "Documents\\";
    case sdBackupFolder: return GetAppFolder(kAppFolderDocuments) + "Backup";
    case sdUserName: {
        char buf[256];
        DWORD n = sizeof buf;
        // On success n counts the closing zero as well: a name of three letters gives n = 4, and n
        // - 1 keeps the three. When the call fails the name is empty.
        return GetUserNameA(buf, &n) && n > 0 ? std::string(buf, n - 1) : std::string();
    }
    // Rows with a fixed default land here, and a row without default text gives an empty string
    // instead of building a std::string from a null pointer.
    default: return e.defText ? e.defText : "";
    }
}

std::wstring Widen(const std::string& s) {
    std::wstring w(s.begin(), s.end());
    return w;
}

// A history's value names: the prefix and a letter from "A" on.
std::string HistoryItemName(const TSettingEntry& e, int index) {
    // For histories defText is the prefix of the names, not a default, and must not be null. With
    // "Find_" index 0 gives "Find_A". The characters run on past "Z": index 26 gives "[", and
    // index 29, the last one under the table's maximum of 30, gives "^". A larger maximum would
    // move further into the character set.
    return std::string(e.defText) + static_cast<char>('A' + index);
}

// Reads one row into its field. The row's key must already be open in the store, since only the
// value name is passed on; ReadSettingsKey sees to that. The kind decides how the void* is cast,
// so a row whose kind does not fit the type of its field would write over memory of another type
// without any message from the compiler.
void ReadEntry(TSettingsStorage& store, const TSettingEntry& e, TSettingsTarget& t) {
    void* f = e.field(t);
    // A target without a find window record skips those rows quietly; the same test in WriteEntry
    // leaves their stored values alone.
    if (!f) return;
    switch (e.kind) {
    case skInt: {
        // Read unclamped: a default outside the range (a "not set" marker) must come back as itself from every
        // store, and only other values take the range.
        const int32_t def = SettingDefault(e);
        const int32_t v = store.ReadInteger(e.name, INT32_MIN, INT32_MAX, def);
        // The place of the find window shows why the default goes round the range: its minimum is
        // 0 and its default INT32_MIN. An absent value stays INT32_MIN and still means "not
        // placed", while a stored -5 becomes 0. Passing the default through the range as well
        // would put a window without a place at 0.
        StoreInt(f, e.fieldSize, v == def ? def : ApplySettingRange(e, v));
        break;
    }
    case skFlags: {
        // A set of bits has no meaningful range, so nothing is clamped. INT32_MIN is the answer
        // for an absent value, and only then is the default worked out, which for the view flags
        // means looking at the screen.
        const int32_t v = store.ReadInteger(e.name, INT32_MIN, INT32_MAX, INT32_MIN);
        StoreInt(f, e.fieldSize, v == INT32_MIN ? SettingDefault(e) : v);
        break;
    }
    case skBool: *static_cast<bool*>(f) = store.ReadBool(e.name, e.def != 0); break;
    // The field holds 1 or 2 but the store holds a yes or no, with yes for 2. Whatever is stored,
    // no third number can reach the field, so the range columns of the row are not needed.
    case skNoteKind: *static_cast<uint8_t*>(f) = store.ReadBool(e.name, e.def == 2) ? 2 : 1; break;
    case skString: {
        // An empty text that is really stored is normally kept, so a user can clear a field for
        // good. Only under srEmptyIsDefault does the empty text fall back to the default, for a
        // value that would be of no use when blank.
        const std::string v = store.ReadString(e.name, TextDefault(e));
        *static_cast<std::string*>(f) = v.empty() && e.rule == srEmptyIsDefault ? TextDefault(e) : v;
        break;
    }
    case skPath: {
        // Asked with an empty default, so that an absent value and one written empty by WriteEntry
        // take the same way to TextDefault. The default is a finished path and is not sent through
        // the expansion of abbreviations.
        const std::string v = store.ReadString(e.name, "");
        *static_cast<std::string*>(f) = v.empty() ? TextDefault(e) : ExpandAbbreviatedPath(v);
        break;
    }
    case skWide: {
        // The user name has to be asked for at run time; the other wide rows take the text of the
        // table, and a missing text counts as empty.
        std::wstring def = e.dynamicDefault == sdUserName ? Widen(TextDefault(e)) : Widen(e.defText ? e.defText : "");
        *static_cast<std::wstring*>(f) = store.ReadWideString(e.name, def);
        break;
    }
    case skLines: {
        const std::string v = DecodeLineBreaks(store.ReadString(e.name, ""));
        // One kind serves two field types, a single text with line breaks and a list of lines, and
        // the size of the field tells them apart. This rests on std::string and std::vector
        // differing in size, and WriteEntry makes the same test, so both places must change
        // together.
        if (e.fieldSize == sizeof(std::string)) {
            *static_cast<std::string*>(f) = v;
        } else {
            auto& list = *static_cast<std::vector<std::string>*>(f);
            list = SplitLines(v);
            if (list.empty()) list.assign(std::begin(kDefaultFileExts), std::end(kDefaultFileExts));
        }
        break;
    }
    case skFontSizes: {
        std::vector<uint32_t> raw;
        auto& sizes = *static_cast<std::vector<int32_t>*>(f);
        // Emptied before the text is decoded, so damaged text leaves an empty list for
        // NormalizeFontSizes and not the sizes from before. Empty text takes the same way, which
        // is what WriteEntry stores for the default sizes.
        sizes.clear();
        if (HexToInts(store.ReadString(e.name, ""), raw)) sizes.assign(raw.begin(), raw.end());
        NormalizeFontSizes(sizes);
        break;
    }
    case skColPal: {
        const std::string s = store.ReadString(e.name, "");
        auto& pal = *static_cast<std::vector<uint32_t>*>(f);
        std::vector<uint32_t> raw;
        // Three cases share one text. A single character, written as "?", means a palette with
        // only the automatic entry. Sound hex digits give that entry and the colors after it, so
        // 16 digits make a palette of three. Empty or damaged text gives the default palette. The
        // length is tested first because one character could not pass as hex values anyway.
        if (s.size() == 1) {
            pal.assign(1, kAutomaticColor);
        } else if (!s.empty() && HexToInts(s, raw)) {
            pal.assign(1, kAutomaticColor);
            // A value longer than any palette the editor makes is cut, so the pop-up stays on the screen.
            if (raw.size() > kMaxPaletteColors) raw.resize(kMaxPaletteColors);
            pal.insert(pal.end(), raw.begin(), raw.end());
        } else {
            pal = DefaultPalette();
        }
        break;
    }
    // The row's default text is a format name too, so an absent value runs through the same lookup
    // as a stored one.
    case skFormat: *static_cast<int32_t*>(f) = SavedFormatOfName(store.ReadString(e.name, e.defText)); break;
    case skHexHistory: {
        // A damaged text reads as empty, which the history passes over.
        auto& items = *static_cast<std::vector<std::wstring>*>(f);
        items.clear();
        // The row's own name holds the number of items, and each item has a value of its own. The
        // count is limited before the loop, so a damaged count of 5000 costs 30 reads and a
        // negative one none. An absent count is 0 and leaves the history empty.
        const int32_t count = ClampSetting(store.ReadInteger(e.name, INT32_MIN, INT32_MAX, 0), 0, e.max);
        for (int32_t i = 0; i < count; ++i) items.push_back(HexBytesToWide(store.ReadString(HistoryItemName(e, i), "")));
        break;
    }
    // Works on the framework record as a whole and not through f; the row's accessor serves only
    // for the null test above. The same holds for the custom colors below.
    case skOptMsgs: OptMsgsFromText(*t.framework, store.ReadString(e.name, "")); break;
    case skCustCols: CustColsFromText(*t.framework, store.ReadString(e.name, "")); break;
    // Here defText is a block of bytes with zeros among them, so its length cannot be found by
    // looking for the end of a string. The width column gives the length of the default, of the
    // stored value and of the field alike.
    case skBytes: store.ReadBinaryFixed(e.name, f, e.width, e.defText); break;
    case skHotKeyOverrides:
        *static_cast<std::vector<uint8_t>*>(f) = CheckedOverrideBuffer(store.ReadBinary(e.name));
        // Whatever key the long-value call leaves open, the row's own key is open again
        // afterwards. The rows that follow pass only their names and depend on it.
        store.OpenKey(e.key);
        break;
    case skLongLines: {
        auto& list = *static_cast<TStringList*>(f);
        // The list belongs to the one hot-key manager and may still hold entries; without clearing
        // it a second read would add every line again.
        list.Clear();
        for (const auto& line : SplitLines(DecodeLineBreaks(store.ReadChunkedString(e.name, "")))) list.Add(line);
        store.OpenKey(e.key);
        break;
    }
    }
}

// Mirror of ReadEntry, with the same demand that the row's key is open. Numbers go out as the
// field holds them, with no range applied; the range takes effect when they are next read. A form
// of text changed here must be changed in the reader as well.
void WriteEntry(TSettingsStorage& store, const TSettingEntry& e, TSettingsTarget& t) {
    void* f = e.field(t);
    if (!f) return;
    switch (e.kind) {
    case skInt:
    case skFlags: store.WriteInteger(e.name, LoadInt(f, e.fieldSize, SignedByte(e))); break;
    case skBool: store.WriteBool(e.name, *static_cast<bool*>(f)); break;
    case skNoteKind: store.WriteBool(e.name, *static_cast<uint8_t*>(f) == 2); break;
    case skString: store.WriteString(e.name, *static_cast<std::string*>(f)); break;
    case skPath: {
        // A folder equal to its default is written empty, so the default follows the program's folder.
        const auto& path = *static_cast<std::string*>(f);
        // Only rows with a computed default are compared, and the comparison is exact. The empty
        // text is turned back into the default by ReadEntry. Any other path is shortened by
        // AbbreviatePath, the counterpart of the expansion on reading.
        store.WriteString(e.name, e.dynamicDefault != sdFixed && path == TextDefault(e) ? "" : AbbreviatePath(path));
        break;
    }
    case skWide: store.WriteWideString(e.name, *static_cast<std::wstring*>(f)); break;
    case skLines: {
        std::string text;
        if (e.fieldSize == sizeof(std::string)) {
            text = *static_cast<std::string*>(f);
        } else {
            for (const auto& item : *static_cast<std::vector<std::string>*>(f)) {
                // The break goes between items, so none stands before the first. Empty items would
                // not survive in any case, as SplitLines drops them when the text is read.
                if (!text.empty()) text += "\r\n";
                text += item;
            }
        }
        store.WriteString(e.name, EncodeLineBreaks(text));
        break;
    }
    case skFontSizes: {
        const auto& sizes = *static_cast<std::vector<int32_t>*>(f);
        // Sizes equal to the default are stored as empty text, not spelled out, so a user who has
        // not changed them goes on following the default list.
        if (sizes == DefaultFontSizes()) {
            store.WriteString(e.name, "");
        } else {
            std::vector<uint32_t> raw(sizes.begin(), sizes.end());
            store.WriteString(e.name, IntsToHex(raw.data(), raw.size()));
        }
        break;
    }
    case skColPal: {
        const auto& pal = *static_cast<std::vector<uint32_t>*>(f);
        // The default is tested first, because empty text is reserved for it. The later branches
        // may then rely on having a palette that differs from the default.
        if (pal == DefaultPalette()) {
            store.WriteString(e.name, "");
        } else if (pal.size() <= 1) {
            // Empty text already means the default palette, so a palette without colors of its own
            // needs a mark that is not empty. One character is enough: ReadEntry goes by the
            // length and does not look at which character it is.
            store.WriteString(e.name, "?");
        } else {
            // Skips the first entry, which ReadEntry puts back in front. The branch above makes
            // sure that at least one more follows, so the length is not zero.
            store.WriteString(e.name, IntsToHex(pal.data() + 1, pal.size() - 1));
        }
        break;
    }
    case skFormat: {
        const int32_t id = *static_cast<int32_t*>(f);
        // A number outside the known formats is written as format 0, which keeps the name lookup
        // inside its range.
        store.WriteString(e.name, FormatShortName(id >= 0 && id < kFormatCount ? id : 0));
        break;
    }
    case skHexHistory: {
        const auto& items = *static_cast<std::vector<std::wstring>*>(f);
        // Items beyond the maximum are not written: 35 entries give a count of 30 and thirty
        // values. Item values left in the store by a longer list are not removed here, but the
        // smaller count keeps ReadEntry from asking for them.
        const int32_t count = std::min(static_cast<int32_t>(items.size()), e.max);
        store.WriteInteger(e.name, count);
        for (int32_t i = 0; i < count; ++i) store.WriteString(HistoryItemName(e, i), WideToHexBytes(items[i]));
        break;
    }
    case skOptMsgs: store.WriteString(e.name, OptMsgsToText(*t.framework)); break;
    case skCustCols: store.WriteString(e.name, CustColsToText(*t.framework)); break;
    case skBytes: store.WriteBinaryValue(e.name, f, e.width); break;
    case skHotKeyOverrides: {
        const auto& bytes = *static_cast<std::vector<uint8_t>*>(f);
        store.WriteBinary(e.name, bytes.data(), static_cast<int32_t>(bytes.size()));
        // Same care as on reading: the next rows write by name into whichever key is open, so the
        // row's own key is opened again after the long value.
        store.OpenKey(e.key);
        break;
    }
    case skLongLines: {
        const auto& list = *static_cast<TStringList*>(f);
        std::string text;
        // The lines become one text before it is encoded and stored in pieces. SplitLines takes it
        // apart again and drops empty lines, so an empty entry would not come back.
        for (int i = 0; i < list.Count(); ++i) text += (i ? "\r\n" : "") + list[i];
        store.WriteChunkedString(e.name, EncodeLineBreaks(text));
        store.OpenKey(e.key);
        break;
    }
    }
}

}  // namespace

int SettingsScreenWidth() {
    return ScreenWidth();
}

int SettingsScreenHeight() {
    return ScreenHeight();
}

// Takes the place of the real screen in the defaults and limits that depend on it; passing 0 for a
// dimension gives it back to the system. Values already read stay as they are until their key is
// read again.
void SetSettingsScreenSize(int width, int height) {
    gScreenWidth = width;
    gScreenHeight = height;
}

// The table is constant and lives as long as the program, so callers may keep the pointer and must
// not free it.
const TSettingEntry* SettingsTable(int& count) {
    count = static_cast<int>(std::size(kTable));
    return kTable;
}

// Both parts are needed, as names such as "Flags" and "x" occur under several keys. The comparison
// is exact, including upper and lower case, and neither argument may be null. A pair that is not
// in the table gives nullptr, which the caller has to test.
const TSettingEntry* FindSetting(const char* key, const char* name) {
    for (const auto& e : kTable) {
        if (std::strcmp(e.key, key) == 0 && std::strcmp(e.name, name) == 0) return &e;
    }
    return nullptr;
}

// Defaults that depend on the machine are worked out at the moment of asking, so two calls can
// differ when the screen or the date has changed. Rows with a computed text default fall through
// to the number column here; their text comes from TextDefault.
int32_t SettingDefault(const TSettingEntry& e) {
    switch (e.dynamicDefault) {
    case sdViewFlags: {
        const int w = ScreenWidth(), h = ScreenHeight();
        // Integer arithmetic in tenths: 1920 by 1080 gives 17 and counts as wide, 1280 by 1024
        // gives 12 and does not. A ratio must reach 1.5 to pass, since 14 itself is not enough.
        // The two results differ in the single bit 4096. The test of h comes first to avoid
        // dividing by zero.
        return h > 0 && 10 * w / h > 14 ? 13094 : 8998;
    }
    case sdMeasurement: {
        char buf[4] = {};
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, buf, sizeof buf);
        // Windows answers "0" for the metric system and "1" for the U.S. one. The buffer starts
        // out zeroed, so if the call fails its first character is not the digit "0" and the result
        // is 1.
        return buf[0] == '0' ? 0 : 1;
    }
    case sdToday: return DateToDayKey(Now());
    // Windows hands out the number of a registered format at run time, so it cannot stand in the
    // table as a constant. Asking again with the same name gives the same number for the session.
    case sdRtfFormat: return static_cast<int32_t>(RegisterClipboardFormatA("Rich Text Format"));
    case sdSpotlightH: {
        HDC dc = GetDC(nullptr);
        const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(nullptr, dc);
        // Scales 72 pixels from 96 dots per inch to the screen's density: 144 dpi gives 108.
        // Without a device context 96 is assumed and the result stays 72.
        return MulDiv(72, dpi, 96);
    }
    case sdDocBarWidth: {
        const int quarter = ScreenWidth() / 4;
        // A narrow screen gets a quarter of its width, so 640 gives 160; from 680 on the result is
        // 170. A width of 0 also ends at 170, not at a bar of no width.
        return quarter > 0 && quarter < 170 ? quarter : 170;
    }
    default: return e.def;
    }
}

// The limits by width hold for skInt only, since flags are stored without a range. A signed byte
// stops at 127, as a larger number would come back negative from LoadInt.
int32_t SettingMaximum(const TSettingEntry& e) {
    int32_t cap = INT32_MAX;
    if (e.kind == skInt && e.width == 1) cap = SignedByte(e) ? 127 : 255;
    if (e.kind == skInt && e.width == 2) cap = 65535;
    // A screen-bound maximum: the Document Bar at most a third of the screen.
    if (std::strcmp(e.name, "DocBarWidth") == 0) {
        const int third = ScreenWidth() / 3;
        // On 1920 pixels the bar may take 640. A third below the row's minimum of 60 is ignored,
        // because the maximum would then lie under the minimum and the clamping would have no
        // valid range.
        if (third >= e.min) cap = third;
    }
    return e.max < cap ? e.max : cap;
}

// The range comes first and the rule second, so a rule may count on a value within the limits.
// ReadEntry does not call this for a value equal to the default.
int32_t ApplySettingRange(const TSettingEntry& e, int32_t v) {
    v = ClampSetting(v, e.min, SettingMaximum(e));
    switch (e.rule) {
    case srSmallIsZero:
        // Small positive values are too small to use and mean 0. With a limit of 9 the default
        // zoom turns 7 into 0, while 10 stays. Negative values are left alone, because -4 to -1
        // are valid in that row.
        if (v >= 1 && v <= e.maxZeroBelow) v = 0;
        break;
    case srBooklet:
        // Up to 64 the size is rounded down to a multiple of four, so 30 becomes 28; the minimum
        // of 4 keeps the result from reaching 0. Larger sizes become 64, except INT32_MAX, the
        // row's default, which must pass through as itself.
        if (v <= 64) v -= v % 4;
        else if (v != INT32_MAX) v = 64;
        break;
    default: break;
    }
    return v;
}

// Opens the key once and then takes its rows in table order, so the order of the table is the
// order of reading. The key must be spelled exactly as in the table; another spelling matches no
// row and leaves the target unchanged.
void ReadSettingsKey(TSettingsStorage& store, const char* key, TSettingsTarget& target) {
    store.OpenKey(key);
    for (const auto& e : kTable) {
        if (std::strcmp(e.key, key) == 0) ReadEntry(store, e, target);
    }
}

// Writes only the rows of this key. A caller that wants everything stored has to go through the
// keys one by one, and the rows with an empty key need a call of their own.
void WriteSettingsKey(TSettingsStorage& store, const char* key, TSettingsTarget& target) {
    store.OpenKey(key);
    for (const auto& e : kTable) {
        if (std::strcmp(e.key, key) == 0) WriteEntry(store, e, target);
    }
}

// Runs the normal reading against a store without values, so defaults and read rules cannot drift
// apart from those of a real read. The hot-key rows reach the one manager whatever the target is,
// so even a reset of a scratch target clears the user's hot keys in memory.
void ResetSettings(TSettingsTarget& target) {
    TSettingsStorage defaults;  // answers every read with its default
    const char* last = nullptr;
    for (const auto& e : kTable) {
        // Rows with the same key stand together in the table, so comparing with the previous key
        // is enough to read each key once. A key split into two groups would merely be read twice,
        // with the same result.
        if (last && std::strcmp(last, e.key) == 0) continue;
        last = e.key;
        ReadSettingsKey(defaults, e.key, target);
    }
}

// Breaks at either character of a line end and drops empty pieces, so the gap inside a CR LF pair
// yields no item. "a", CR LF, CR LF, "b" gives two items. Lists whose empty lines carry meaning
// cannot be passed through here.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at < s.size()) {
        size_t end = s.find_first_of("\r\n", at);
        // The last line needs no line end. Its end is set to the length of the text, and stepping
        // one past that stops the loop.
        if (end == std::string::npos) end = s.size();
        if (end > at) items.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return items;
}
