// The stored groups of the options record that no engine field holds yet, one struct per settings key.
// Defaults are the fixed ones; defaults that depend on the machine (screen, locale, user, folders) are
// given when the options are read.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

struct TTocDialogOptions {  // "Internal\TOC": the table-of-contents dialog's remembered choices
    bool pageNum = true;
    bool rightAlign = true;
    int8_t tabLeader = 1;
    bool showTitle = true;
    int32_t levels = 3;
    std::wstring titleW = L"Table Of Contents";
    std::string templateName;
};

struct TEnvelopeOptions {  // "Internal\Envelopes"; the address positions live in TOptions' envelope fields
    std::string lastAddrBook, lastAddr, csvNames, csvTemplate, retAddr;
    int32_t width = 9360;
    int32_t height = 5220;
    uint8_t feedMethod = 5;
    bool feedFace = false;
    std::string addrFont;
};

struct TInternalOptions {  // "Internal"
    int32_t runCount = 0;
    int32_t lastRunVer = 0;
    uint32_t flags = 80368;  // 0x139F0
    uint8_t sectManPropCategories = 255;
    uint8_t revealCategories = 255;
    std::string initDir;
    int32_t savePictIndex = 1;
    int32_t savePictDigits = 3;
    std::string savePictTemplate = "Picture%s.%s";
    std::string insSymbolFont = "Symbol";
    int32_t insSymbolSymbol = 32;
    int32_t lastFntScaleFactor = 200;
    int32_t pasteSpecFmt = 0;
    std::string lastUsedDocTemplate, importStylesLastUsedFile;
    int32_t hiliteCol = 65535;
    int32_t fontCol = 255;
    int32_t lastChkForUpd = 0;
    std::wstring indexInstr = L"INDEX";
    TTocDialogOptions toc;
    uint8_t openDlgPreview = 1;
    uint8_t templateDlgPreview = 2;
    std::string lastFavSubfolder;
    int32_t saveSelAsDefDocFmt = 0;  // a document format index that can be saved, stored by its name
    int32_t defBulList = 0, defNumList = 0, defOutlList = 0;
    std::string lastBulPic;
    uint8_t noteKind = 1;  // 1 footnote, 2 endnote
    std::string ftnCustomMarkFont = "Wingdings";
    int32_t ftnCustMarkSymb = 61569;
    int32_t ftnCustomMarkLang = 0;
    TEnvelopeOptions envelopes;
    int32_t sideBySideZoom = 100;
    uint8_t sideBySideZoomKind = 2;
    uint8_t navObjType = 4;
    int32_t insTableCols = 5, insTableRows = 5;
    int32_t tableToTextCellSep = 2;
    int32_t writingTarget = 500;
    uint8_t writingTargetType = 2;
    std::string hrProps = "{\\sp{\\sn fillColor}{\\sv 8421504}}{\\sp{\\sn alignHR}{\\sv 1}}";
    uint8_t dropCapProps[8] = {1, 3, 0, 0, 0, 0, 0, 0};
    std::string dropCapFont;
    int32_t openDocDlgFilter = 8;  // 1-based entry of the open dialog's nine filters
};

struct TDefDocTemplates {  // "DefDocTemplates"
    int32_t defDocFmt = 0;  // a document format index that can be saved, stored by its name
    std::string templateRTF = "Normal.rtf", templateDOC = "Normal.rtf", templateDOCX = "Normal.rtf",
                templateCOD = "Normal.rtf", templateTXT = "Plain.rtf";
};

struct TGeneralOptions {  // "General"; "DocsToKeep", "Measurements", "FontSizes", "UsrName" map to engine fields
    uint8_t flags = 37;
    bool maximize = true;      // "NewDocParams"
    uint8_t viewModeTxt = 2;   // "NewDocParams": "ViewModeTXT"
    TDefDocTemplates templates;
};

struct TViewOptions {  // "View"; flags, symbol kinds, shading and spotlight map to engine fields
    // The current view parts, from the view-parts record made current (not stored here).
    bool ruler = true;
    bool verticalRuler = true;
    uint8_t scrollBars = 3;
    bool statusBar = true;
    uint8_t toolbars = 1, toolbarStyle = 0, toolbarAlign = 0;
    bool docBar = true;
    uint8_t docBarAlign = 2;
    int32_t docBarWidth = 170;
    int32_t docBarRows = 1;
    int32_t sbarPanels = 508021;
    bool controlBoard = true;
    uint8_t cbAlign = 0;
    uint32_t cbCx = 0;
    uint8_t cbTab[2] = {0, 0};  // tab indexes of the two panes
    uint16_t disCBTabs = 0;     // bit per tab index
    uint16_t cbTabs2 = 0;
    int32_t docMapLvls = 8;
    uint8_t docMapFntSize = 2;
    uint8_t lstManShowLists = 3;
    uint8_t fsGui = 128;
    int32_t defZoom = 0;
};

struct TEditOptions {  // "Edit"; the flags word is TOptions::optionFlags
    int32_t suggAddedLength = 2;
    int32_t caretColor = 0, caretOvrColor = 255, caretIndColor = 65280;  // as stored; the caret paints by its own
};

struct TLoadSaveOptions {  // "LoadSave"
    uint32_t flags = 6835;
    int32_t backupMaxFiles = 5, backupMinDiff = 2, backupMaxAmount = 100, autoSave = 3;
    uint8_t reuseEncPass = 0;
    std::string openPassword, savePassword;  // in memory only, never stored
    uint8_t ebookMargUnit = 2;
    std::string ebookMargL = "0.5", ebookMargR = "0.5", ebookMargT = "0.5", ebookMargB = "0.5";
    uint8_t ebookFntSave = 1;
    std::string ebookFntEmbedEx;
    bool ebookForceManualLists = false;
    bool ebook300KB = true;
    std::string kindlegenCmdline = "\"%1\"";
    std::string ebookLastSavedDoc, batConvDestFmt;
    int32_t txtEncoding = -1;
    std::string backupFolder;
    std::string docsToReload, reloadDocToActivate;
};

struct TPrintOptions {  // "Print" and "PageNum"
    uint8_t flags = 5;
    std::string prnDuplexInfoEx;
    int32_t bookletSize = 2147483647;
    uint8_t pageNumPos = 1, pageNumAlign = 2;
    bool firstPage = true;
};

struct TColorOptions {  // "ColorScheme"
    std::string colors2;                // the scheme as stored, empty: the built-in one
    std::vector<uint32_t> palette;      // "ColPal", entry 0 the automatic colour once read
    int32_t moreCols = 0;
};

struct TMiscOptions {  // "Spellcheck", "Autocorrect", "SaveAsWeb", "ClipLib", "DateTime", "OverusedWords"
    uint16_t spellFlags = 496;
    uint32_t autocorrectFlags = 7167;
    std::string webKeywords, webAuthor;
    bool webSepFolder = true;
    int32_t webBkColor = INT32_MIN;
    std::string webBkImg;
    uint8_t clipFlags = 3;
    std::string recentClip, addTextClipFolder, addGraphicClipFolder = "Images";
    uint8_t lastUsedDateTimeCaseFormat = 0;
    bool updDtTm = false;
    uint8_t overusedFlags = 91;
    int32_t overusedX = INT32_MIN, overusedY = INT32_MIN;
    int32_t minDistance = 15, sentSize = 25;
    std::vector<uint8_t> langCustomData;
};
