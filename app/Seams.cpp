// Plugs the answers of higher folders into the seams that lower folders declare.
//
// Each lower folder declares what it asks and keeps a fallback until an answer is installed; only the top of
// the program knows both sides, so the wiring lives here, in one place.
#include "app/ActiveDocAnswer.h"
#include "app/DocDispatcher.h"
#include "app/DocDropSeams.h"
#include "app/DocMouseForwarding.h"
#include "app/Seams.h"

#include "app/ClipPaneSeams.h"
#include "app/ContextMenuSeams.h"
#include "app/CustomizeSeams.h"
#include "app/DerodiZoriSeams.h"
#include "app/FormatPaletteSeams.h"
#include "app/MouseModeSeams.h"
#include "app/TypingPopupSeams.h"
#include "app/DocListSeams.h"
#include "app/EnvelopeSeams.h"
#include "app/DocWindowSeams.h"
#include "app/HyphenationSeams.h"
#include "app/LanguageHistorySeams.h"
#include "app/OptionalMessageSeams.h"
#include "app/StatisticsSeams.h"
#include "app/StatusMessages.h"
#include "app/TemplateChooser.h"
#include "foundation/program/CmdLineSwitches.h"
#include "app/HyperlinkTargets.h"
#include "app/ListSeams.h"
#include "app/FindPanelSeams.h"
#include "app/FindSeams.h"
#include "app/StyleImportSeams.h"
#include "app/StyleNameSeams.h"
#include "app/FindFormatSeams.h"
#include "app/FormPlacementSeams.h"
#include "app/BookmarkPanelSeams.h"
#include "app/IndexPanelSeams.h"
#include "app/SpotlightSeams.h"
#include "app/StylePanelSeams.h"
#include "app/SymbolSeams.h"
#include "app/DocPropertiesSeams.h"
#include "app/BrowseListSeams.h"
#include "app/GoToSeams.h"
#include "app/HotKeyDialogSeams.h"
#include "app/TableTemplateSeams.h"
#include "app/FormatDialogSeams.h"
#include "app/InsertDialogSeams.h"
#include "app/IndexDialogSeams.h"
#include "app/NoteDialogSeams.h"
#include "app/TocDialogSeams.h"
#include "app/PrintSeams.h"
#include "app/SaveSeams.h"
#include "app/ShellWatcher.h"
#include "app/SidePanelWiring.h"
#include "app/OvertypeMode.h"
#include "app/SideBySideView.h"
#include "app/WindowCommandSeams.h"
#include "app/OptionsHolder.h"
#include "foundation/settings/Settings.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/panes/PaneMemory.h"
#include "docwindow/DocWindowInstall.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/fields/NumberFormats.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/fields/FieldCommandServices.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "formats/DocFileServices.h"
#include "formats/html/HtmlClip.h"
#include "framework/panels/PanelServices.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/themes/PreviewPictures.h"
#include "framework/controls/ValEdit.h"
#include "framework/msgbox/MessageBox.h"
#include "foundation/settings/Settings.h"
#include "foundation/settings/Options.h"
#include "foundation/files/Urls.h"
#include "app/DocumentDownloads.h"
#include "app/UpdateCheck.h"
#include "app/FileAssociations.h"
#include "app/InstallToForm.h"
#include "layout/pagination/Pagination.h"
#include "tools/clipboard/ClipboardService.h"
#include "tools/clipboard/CopySelection.h"
#include "tools/find/WordInstances.h"
#include "tools/spelling/SpellcheckServices.h"
#include "app/SpellingSeams.h"
#include "app/OptionsDialogSeams.h"
#include "app/OverusedWordsSeams.h"
#include "app/PasteSpecialSeams.h"
#include "app/StatusBarItemsSeams.h"
#include "app/ShellOptionsSeams.h"
#include "app/ApplyTemplateSeams.h"
#include "app/KeyboardLayoutSeams.h"
#include "app/SoundSettingsSeams.h"
#include "app/DocProjects.h"
#include "app/BatchConversionSeams.h"

namespace {

// Load/save flags the open frame and the RTF writer ask for.
constexpr uint32_t kSupercompactRtf = 0x0001;  // "Save s&upercompact RTF documents"
constexpr uint32_t kCaretPosition = 0x0008;    // "Save cursor &position": saved, and restored on opening
constexpr uint32_t kDownloadImages = 0x0200;   // "Download images from the &Web": linked pictures of web pages

bool LoadSaveFlag(uint32_t flag) {
    return (Options().loadSave.flags & flag) != 0;
}
bool CaretPositionOption() {
    return LoadSaveFlag(kCaretPosition);
}
bool StartedToShutDown() {
    return HasCmdLineSwitch(swShutDown);
}

// A document opens at the default zoom of the view options when one is set (0: its own).
int32_t DefaultZoomOption() {
    return Options().view.defZoom;
}

// Caret keys that reach the window's edge scroll a third of the free height further (edit flag 0x40).
bool AnticipatoryScrollingOption() {
    constexpr uint32_t kAnticipatoryScrolling = 0x000040;
    return (Options().optionFlags & kAnticipatoryScrolling) != 0;
}

bool DownloadImagesOption() {
    return LoadSaveFlag(kDownloadImages);
}

bool SupercompactRtfOption() {
    return LoadSaveFlag(kSupercompactRtf);
}

// The envelope takes its size and address places from the options, and keeps the address-font template there.
void EnvelopeSettings(TEnvelopeSettings& settings) {
    const TOptions& o = Options();
    settings.Width = o.internal.envelopes.width;
    settings.Height = o.internal.envelopes.height;
    settings.AddressLeft = o.envDeliveryLeft;
    settings.AddressTop = o.envDeliveryTop;
    settings.ReturnLeft = o.envReturnLeft;
    settings.ReturnTop = o.envReturnTop;
}
std::string StoredEnvelopeTemplate() {
    return Options().internal.envelopes.addrFont;
}
// Stored as one line: every CR LF goes.
void StoreEnvelopeTemplate(const std::string& rtf) {
    std::string line;
    line.reserve(rtf.size());
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\r' && i + 1 < rtf.size() && rtf[i + 1] == '\n') {
            ++i;
            continue;
        }
        line += rtf[i];
    }
    Options().internal.envelopes.addrFont = line;
}

std::string CombineAddress(const std::string& base, const std::string& url) {
    return CombineUrl(base, url);
}

// The preview pictures are drawn in the colours of the colour manager's current palette.
TPreviewColors PaletteColors() {
    TColorPalette& p = ColorManager().CurrentPalette();
    TPreviewColors colors;
    colors.silhouette = static_cast<TColorValue>(p.Color(seAutoText));
    colors.background = static_cast<TColorValue>(p.Color(sePageBackground));
    colors.frame = static_cast<TColorValue>(p.Color(sePageBorder));
    colors.lines = static_cast<TColorValue>(p.Color(seRulerMargin));
    return colors;
}

// The side panels' lists and hint boxes erase in the page colour of the palette the documents are painted with.
TColorValue PanelPaletteBackground() {
    return static_cast<TColorValue>(ColorManager().CurrentPalette().Color(sePageBackground));
}

// The user's gallery as the options holder's store keeps it.
std::string StoredListGallery() {
    return OptionsHolder().GetLoadStorage().ReadChunkedString("ListGallery", "");
}

}  // namespace

// Each installs only its own entries of a shared set, so the other parts' entries stay.
void InstallSeams() {
    HoldActiveDocAnswer(adhSeams);  // the one answer to "which document is active" for every folder below
    InstallOvertypeMode();
    InstallShellWatcher();  // the main window and the dispatcher follow what documents tell
    WatchPaneMemories();    // each document's reveal and sections pane memories go with the document
    InstallSidePanelWiring();  // the Control Board and the document bar follow the documents
    Install<TPreviewPictureServices>({PaletteColors});
    Install<TPanelServices>({PanelPaletteBackground});
    TViewServices view = Answers<TViewServices>();
    view.screenHeight = ScreenHeight;  // the monitor of the main window
    view.anticipatoryScrolling = AnticipatoryScrollingOption;
    Install<TViewServices>(view);
    InstallPrintSeams();  // the print command; the preview sees the printer and updates fields as printing does
    InstallMessageBox();  // every question of the lower folders goes through the program's own box
    Install<TListNumberTextServices>({FormatListNumberText});  // numeric edits show list numbers as lists do
    TDocFileServices files = Answers<TDocFileServices>();
    files.combineUrl = CombineAddress;  // linked pictures resolve against the page they came with
    files.shuttingDown = StartedToShutDown;  // a file in use is copied without asking: nobody is there to answer
    files.defaultZoom = DefaultZoomOption;
    files.downloadPictures = DownloadImagesOption;
    files.downloadFile = DownloadForDocument;
    files.restoreCaret = CaretPositionOption;
    files.saveCaret = CaretPositionOption;
    files.supercompactRtf = SupercompactRtfOption;
    Install<TDocFileServices>(files);
    TFieldCommandServices fields = Answers<TFieldCommandServices>();
    fields.openHyperlinkTarget = OpenDocumentHyperlinkTarget;
    // A field update that paginated again lays the header or footer edited in place out for its page anew.
    fields.refreshEditedHeaderFooter = RefreshEditedHeaderFooter;
    Install<TFieldCommandServices>(fields);
    Install<TEnvelopeServices>({EnvelopeSettings, StoredEnvelopeTemplate, StoreEnvelopeTemplate});
    Install<THtmlClipServices>({WriteHtmlClipPage});  // the HTML part of a copy is the web-page writer's silent clip
    Install<TListGalleryStoreServices>({StoredListGallery});
    InstallListSeams();  // the style list format's dialog
    InstallClipboardService();  // paste reads the clipboard and opens its sources through the open frame
    InstallSaveSeams();
    InstallWordInstanceMatching();  // the highlighted word's instances match as Find matches
    InstallFindSeams();  // the find commands, their window and the session's questions
    InstallFindPanelSeams();  // the Control Board's find pane: its documents, hits, highlight and idle search
    InstallSymbolSeams();  // Insert > Symbol and its window
    InstallStyleNameSeams();  // the find and replace style criteria picked by name
    InstallFindFormatSeams();  // the find and replace font, paragraph and language criteria in their dialogs
    InstallFormPlacementSeams();  // floating windows first shown at the main window's bottom
    InstallStyleImportSeams();  // the documents and templates styles are imported from
    InstallStylePanelSeams();   // the Styles pane's commands
    InstallBookmarkPanelSeams();  // the bookmarks pane, its commands, and New bookmark's highlight in it
    InstallIndexPanelSeams();     // the index pane and its edit, delete and go-to commands
    InstallFormatPaletteSeams();  // the Format Palette's stored value and the picking tool's new items
    InstallMouseModeSeams();  // commands 700 to 706: the Format Brush, Highlight, Font color and the other tools
    InstallClipPaneSeams();  // the clip library pane's commands, Clip Library Options and the favourites organiser
    InstallDocWindow();  // documents shown in a window get theirs
    InstallDocWindowSeams();
    InstallContextMenuSeams();  // the document window's context menus from the main window's menu cache
    InstallDocMouseForwarding();  // the cursor recomputed at rest and the middle button's auto-scroll
    InstallDocDropSeams();  // drops on document windows paste; a selection dragged out moves or copies
    InstallDerodiZoriSeams();  // the Derodi Zori's window, commands and states
    InstallTypingPopupSeams();  // commands close the typing pop-ups; fast navigation's dialog sees the slots
    InstallSpellcheckServices();  // words are checked, and language lists know the installed spellcheckers
    InstallSpellingSeams();  // the Spellcheck command with its dialog; checking waits while a box is up
    InstallLanguageHistorySeams();  // the recently used languages read from the options' store
    InstallFormatDialogSeams();  // File > Page Settings
    InstallGoToSeams();  // Edit > Go To and its window
    InstallDocPropertiesSeams();  // File > Properties, also asked before a first save
    InstallInsertDialogSeams();  // Insert > Date and Time, Field and Hyperlink with their dialogs
    InstallNoteDialogSeams();  // Insert > Footnote & Endnote, Note Options, the direct note insertions
    InstallTocDialogSeams();   // Insert > Table Of Contents, Modify Table of Contents
    InstallIndexDialogSeams();  // New index entry: the mark-entry dialog
    InstallOverusedWordsSeams();  // word frequencies: Esc, the unwanted words, views that make them stale
    InstallOptionsDialogSeams();  // Tools > Options over the settings table
    InstallPasteSpecialSeams();  // Edit > Paste Special
    InstallStatusBarItemsSeams();  // Tools > Customize > Status Bar
    InstallCustomizeSeams();  // Customize Toolbars and Quick Personalization over the live bars and options
    InstallShellOptionsSeams();  // File Associations and Factory Settings
    InstallApplyTemplateSeams();  // Format > Apply Document Template
    InstallDocProjectSeams();  // ".vdpr" files open as projects; File > Document Project
    InstallBatchConversionSeams();  // File > Save Special > Batch Conversion; opening and saving quiet meanwhile
    InstallDocListSeams();  // the window commands' list of open documents
    InstallTableTemplateSeams();  // new tables take their look from the default table file
    InstallHyphenationSeams();  // line breaking asks the hyphenation manager; Tools > Hyphenation
    InstallEnvelopeSeams();  // Tools > Envelopes
    InstallOptionalMessageSeams();  // questions asked below the message box may be switched off
    InstallStatusMessageSeams();    // the status bar's message: shown, cleared, kept
    InstallStatisticsSeams();       // the statistics box with its caption and the formats' names
    InstallTemplateChooser();       // New From Template, Document Templates, the default templates
    InstallKeyboardLayoutSeams();   // text typed in the wrong layout converted, the pair chosen in a dialog
    InstallSoundSettingsSeams();    // Tools > Customize > Sounds over the sound manager's choices
    InstallUpdateCheck();           // Help > Check for Updates, when the internet library is there
    InstallFileAssociations();      // File Associations' Associate and Dissociate over the registry
    InstallPortableInstallCommand();  // File > Install to removable drive / to PC
    InstallSpotlightSeams();  // View > Spotlight Settings; Spotlight's first use asks for the settings
    InstallHotKeyDialogSeams();     // Tools > Customize > Hot Keys and its dialogs
    InstallBrowseListSeams();       // Show Bookmarks in the pop-up string list
}

void RemoveSeams() {
    RemoveDocDropSeams();
    RemoveUpdateCheck();
    RemoveFileAssociations();
    RemovePortableInstallCommand();
    RemoveOvertypeMode();
    RemoveBrowseListSeams();
    RemoveHotKeyDialogSeams();
    RemoveSpotlightSeams();
    RemoveKeyboardLayoutSeams();
    RemoveSoundSettingsSeams();
    RemoveTemplateChooser();
    RemoveStatisticsSeams();
    RemoveStatusMessageSeams();
    RemoveOptionalMessageSeams();
    RemoveEnvelopeSeams();
    RemoveHyphenationSeams();
    RemoveLanguageHistorySeams();
    RemoveTableTemplateSeams();
    RemoveOverusedWordsSeams();  // before Go To: its window hides in the same chain
    RemoveGoToSeams();
    RemoveBookmarkPanelSeams();
    RemoveIndexPanelSeams();
    RemoveDocPropertiesSeams();
    RemoveSidePanelWiring();
    RemoveOptionsDialogSeams();
    RemovePasteSpecialSeams();
    RemoveStatusBarItemsSeams();
    RemoveCustomizeSeams();
    RemoveShellOptionsSeams();
    RemoveApplyTemplateSeams();
    RemoveDocProjectSeams();
    RemoveBatchConversionSeams();
    RemoveDocListSeams();
    RemoveIndexDialogSeams();
    RemoveTocDialogSeams();
    RemoveNoteDialogSeams();
    RemoveFormatDialogSeams();
    RemoveFormPlacementSeams();
    RemoveFindFormatSeams();
    RemoveStyleNameSeams();
    RemoveStyleImportSeams();
    RemoveStylePanelSeams();
    RemoveClipPaneSeams();
    RemoveFormatPaletteSeams();
    RemoveMouseModeSeams();
    RemoveSymbolSeams();
    RemoveInsertDialogSeams();
    RemoveFindPanelSeams();
    RemoveFindSeams();
    RemoveWordInstanceMatching();
    RemoveSpellingSeams();
    RemoveSpellcheckServices();
    RemoveContextMenuSeams();
    RemoveDocMouseForwarding();
    RemoveTypingPopupSeams();
    RemoveDerodiZoriSeams();
    RemoveDocWindowSeams();
    RemoveDocWindow();  // documents made after the program ended its wiring get no window
    RemoveSideBySideSeams();
    RemoveWindowCommandSeams();
    Install<THtmlClipServices>({});
    Install<TEnvelopeServices>({});
    RemoveListSeams();
    FreeListGallery();
    Install<TListGalleryStoreServices>({});
    RemoveSaveSeams();
    TFieldCommandServices fields = Answers<TFieldCommandServices>();
    fields.openHyperlinkTarget = nullptr;
    fields.refreshEditedHeaderFooter = nullptr;
    Install<TFieldCommandServices>(fields);
    TDocFileServices files = Answers<TDocFileServices>();
    files.combineUrl = nullptr;
    files.shuttingDown = nullptr;
    files.defaultZoom = nullptr;
    files.downloadPictures = nullptr;
    files.downloadFile = nullptr;
    files.restoreCaret = nullptr;
    files.saveCaret = nullptr;
    files.supercompactRtf = nullptr;
    Install<TDocFileServices>(files);
    Install<TListNumberTextServices>({});
    RemoveMessageBox();
    TViewServices view = Answers<TViewServices>();
    view.screenHeight = nullptr;
    view.anticipatoryScrolling = nullptr;
    Install<TViewServices>(view);
    RemovePrintSeams();
    Install<TPreviewPictureServices>({});
    Install<TPanelServices>({});
    RemoveShellWatcher();
    ReleaseActiveDocAnswer(adhSeams);
}
