// Help topics that code names: a dialog's help context, a topic a command opens. Each is an identifier of the help
// index (resources/help/HelpIndex.table.txt), whose line gives the page.
#pragma once
#include <cstdint>

constexpr int32_t kHelpBackupFiles = 31000;     // the Backup Files dialog
constexpr int32_t kHelpActivateWindow = 35000;  // the Activate Window list
constexpr int32_t kHelpEditFolderHistory = 37400;  // the Edit Folder History List dialog
constexpr int32_t kHelpFastNavigation = 37800;     // the Fast Navigation dialog
constexpr int32_t kHelpFontFormat = 9000;         // the Font Format dialog
constexpr int32_t kHelpFontFormatBrush = 9100;    // the Font Format dialog on the Format Brush's format
constexpr int32_t kHelpParFormat = 10000;         // the Paragraph Format dialog
constexpr int32_t kHelpParFormatBrush = 10100;    // the Paragraph Format dialog on the Format Brush's format
constexpr int32_t kHelpTabs = 11000;             // the Tabs and Tab position dialogs
constexpr int32_t kHelpBorders = 226100;         // the Paragraph Borders & Shading dialog
constexpr int32_t kHelpPageNumbers = 21000;      // the Insert Page Numbers dialog
constexpr int32_t kHelpHotKeys = 21900;          // the Hot Keys dialog
constexpr int32_t kHelpLineNumbers = 207100;     // the Line Numbers dialog
constexpr int32_t kHelpDropCap = 219500;         // the Drop Cap dialog
constexpr int32_t kHelpPageSettings = 4000;      // the Page Settings dialog
constexpr int32_t kHelpSaveAsWebPage = 3100;       // the Save As Web Page dialog
constexpr int32_t kHelpSaveAsEbook = 37610;        // the Save As eBook dialog
constexpr int32_t kHelpBatchConversion = 37620;      // the Batch Conversion dialog
constexpr int32_t kHelpColumns = 15100;          // the Columns dialog
constexpr int32_t kHelpScaleFont = 17000;         // the Proportional Font Scaling dialog
constexpr int32_t kHelpWritingTarget = 20030;    // the Writing Target dialog
constexpr int32_t kHelpZoom = 215100;             // the Zoom and Default Zoom dialogs
constexpr int32_t kHelpStyleList = 12000;         // the Style (style list) dialog
constexpr int32_t kHelpEditStyle = 13000;         // the Edit Style and New Style dialog
constexpr int32_t kHelpStyleFont = 14000;         // the Font Format dialog on a style's format
constexpr int32_t kHelpStylePar = 15000;          // the Paragraph Format dialog on a style's format
constexpr int32_t kHelpInsertSymbol = 7000;       // the Symbols & Characters window
constexpr int32_t kHelpDateTime = 8000;          // the Date & Time dialog
constexpr int32_t kHelpField = 8050;             // the Field dialog
constexpr int32_t kHelpHyperlink = 8150;         // the Insert and Edit Hyperlink dialog
constexpr int32_t kHelpEnvelopes = 37000;         // the Envelopes dialog
constexpr int32_t kHelpAddressBooks = 36500;     // the Address Books dialog
constexpr int32_t kHelpToolbars = 223000;         // the Customize Toolbars dialog and the wizard's toolbar step
constexpr int32_t kHelpDocumentBar = 223100;      // the Document Bar
constexpr int32_t kHelpControlBoard = 222100;     // the Control Board
constexpr int32_t kHelpRulers = 223200;           // the rulers
constexpr int32_t kHelpSelInstances = 234000;     // the instances of the selected text
