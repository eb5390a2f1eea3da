// "Save As eBook": the book's ten metadata fields, the page margins, fonts and note options (which the dialog
// changes in the e-book options while it is open), and the preview in the system's EPUB reader.
#pragma once
#include <string>

#include "formats/ebook/EbookMetadata.h"
#include "foundation/HelpTopics.h"
#include "framework/dialogs/FormEx.h"
#include "print/EbookCovers.h"

class TButton;
class TCheckBox;
class TCheckListBoxW;
class TComboBox;
class TDoc;
class TEditW;
class TLabel;

inline constexpr const char* kEbookNoReaderMessage =
    "Sorry, but Velmoran cannot detect an EPUB reader in your system, or there are problems with running it.";
inline constexpr int32_t kEbookFormHelpContext = kHelpSaveAsEbook;
inline constexpr const char* kEbookLoadCoverCaption = "Load\r\nfrom\r\nfile...";
inline constexpr const char* kEbookMissingCoverMessage = "Cannot open file \"%s\".";

// The bits of the "LoadSave" flags the dialog sets.
inline constexpr uint32_t kEbookFlagPageMargins = 1u << 10;
inline constexpr uint32_t kEbookFlagContinuousNotes = 1u << 11;
inline constexpr uint32_t kEbookFlagNoteBrackets = 1u << 12;

// "EbookFntEmbedEx" as stored ("||" for each line break) and as the list of names it holds.
std::string EbookFontExceptionsToStored(const std::string& lines);
std::string EbookFontExceptionsFromStored(const std::string& stored);

// The command of the system's EPUB reader from the registry's classes root; empty when none is registered.
std::string FindEpubReaderCommand();

class TEbookForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEbookForm(TComponent* owner);

    void AfterFormLoad() override;
    // The document the book is made of, the edits filled from meta, the option controls from the options.
    void Open(TDoc& doc, const TSaveDocAsEbook_Options& meta);
    // A title is given and a date, when given, names a day of the calendar; otherwise the offending edit is
    // focused and the message shown.
    bool CheckInputs();
    // The ten edits, as typed.
    void GetOptions(TSaveDocAsEbook_Options& meta);
    // OK goes on only when the inputs pass.
    void ButtonsClick(TObject* sender) override;
    // Writes the cover chosen in the list into the document as one undo step; true when it changed it.
    bool ApplyCoverChoice();
    // The entry selected in the cover list: -1 "(None)", else an index into Covers().
    int SelectedCover() const;
    const TAvailableCovers& Covers() const { return covers_; }

    void CoverCmbBxDrawItem(int32_t index, const TRect& rect);
    // The last entry, "Load from file...", asks for a picture file once the list has closed: it becomes the entry
    // before the load entry (replacing one loaded before) and is selected. Other entries only select.
    void CoverCmbBxChange();
    void LoadCoverFromFile();
    void Dispatch(TMessage& message) override;

    void MargChkBxClick();
    void MargSetupBtnClick();
    void FntCmbBxClick();
    void EmbedExBtnClick();
    void NoteContNumChkBxClick();
    void EncloseNoteRefChkBxClick();
    void PreviewBtnClick();

    TLabel* InfoLbl = nullptr;
    TLabel *TitleLbl = nullptr, *AuthorLbl = nullptr, *SubjectLbl = nullptr, *DescLbl = nullptr, *PubLbl = nullptr,
           *IdLbl = nullptr, *CoverageLbl = nullptr, *RightsLbl = nullptr, *PriceLbl = nullptr, *DateLbl = nullptr;
    TEditW *TitleEdt = nullptr, *AuthorEdt = nullptr, *SubjectEdt = nullptr, *DescEdt = nullptr, *PubEdt = nullptr,
           *IdEdt = nullptr, *CoverageEdt = nullptr, *RightsEdt = nullptr, *PriceEdt = nullptr, *DateEdt = nullptr;
    TLabel* CoverLbl = nullptr;
    TComboBox* CoverCmbBx = nullptr;
    TCheckBox* MargChkBx = nullptr;
    TButton* MargSetupBtn = nullptr;
    TLabel* FntLbl = nullptr;
    TComboBox* FntCmbBx = nullptr;
    TButton* EmbedExBtn = nullptr;
    TCheckBox* NoteContNumChkBx = nullptr;
    TCheckBox* EncloseNoteRefChkBx = nullptr;
    TButton* PreviewBtn = nullptr;

private:
    TEditW* Edit(int field) const;

    void FillCovers();

    TDoc* doc_ = nullptr;
    bool ready_ = false;
    TAvailableCovers covers_;
    TAvailableCover none_;  // the "(None)" entry, first in the list
    TAvailableCover load_;  // "Load from file...", last in the list
    bool loadPosted_ = false;  // the file dialog waits for the list to close
};

// "Font Embedding Exceptions": a tick for every font family that is never embedded.
class TEbookEmbedForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEbookEmbedForm(TComponent* owner) : TStdDlgForm(owner) {}

    TLabel* InfoLbl = nullptr;
    TCheckListBoxW* LstBx = nullptr;
};

// The dialog read from its resource and opened on the document; the caller owns it.
TEbookForm* NewEbookForm(TDoc& doc, const TSaveDocAsEbook_Options& meta);
// Runs the exceptions dialog on "EbookFntEmbedEx"; OK stores the ticked names.
void EditEbookFontExceptions();
