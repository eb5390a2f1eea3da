// "Overused Words": the one floating window that finds words repeated too closely, lists the document's words and
// phrases by frequency and finds overlong sentences, always in the active document.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/PopupForms.h"
#include "tools/words/FrequencyList.h"

class TButton;
class TCheckBox;
class TDoc;
class TLabel;
class TListBox;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TStrLstEditForm;
class TTabSheet;
class TUpDownEdit;

// What the window asks of the program (the document it works on is the shell's active one). Until installed:
// nothing to leave, no status bar, no browsing, no long operation, only the active document's collection to mark.
struct TOverusedWordsFormServices {
    // Header and footer editing ends (command 7200).
    void (*leaveHeaderFooter)(TDoc& doc) = nullptr;
    // A text in a panel of the main status bar (0 the message area, 2 the third section); empty clears it.
    void (*statusText)(int32_t panel, const std::string& text) = nullptr;
    // A browse step runs the search: nothing found stays quiet.
    bool (*browsing)() = nullptr;
    // The collection may be stopped by Esc: begin registers Esc and marks the long operation; end releases both and
    // answers (and clears) whether Esc asked to stop.
    void (*beginLongOperation)() = nullptr;
    bool (*endLongOperation)() = nullptr;
    // Every open document and the Derodi Zori's, for the unwanted marks of their collections.
    void (*forEachDocument)(void (*visit)(TDoc& doc, void* context), void* context) = nullptr;
};

// The form's services, read through this so that tests may scope them.
const TOverusedWordsFormServices& OverusedFormServices();

// The page a browse step or a command shows.
enum TOverusedPage : uint8_t { opRepetitions = 0, opFrequencies = 1, opSentences = 2 };

class TOverusedWordsForm : public TFloatingNonModalForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TOverusedWordsForm(TComponent* owner);
    ~TOverusedWordsForm() override;

    void AfterFormLoad() override;

    // ---- repetitions and sentences
    int32_t LanguageOfContext();
    void UpdateControls();
    // Previous or Next on the Repetitions page; false when nothing was found (or the distance is not valid).
    bool FindRepetitionClick(bool next);
    bool FindSentenceClick(bool next);
    void IgnoreBtnClick();
    // The three list buttons: 0 the words to ignore, 1 the inflected-form groups, 2 the homophone groups.
    void WordlistBtnClick(int32_t tag);
    void SetPage(TOverusedPage page);
    TOverusedPage Page() const;

    // ---- frequencies
    void RefreshFrequencies(bool forced);
    void FindOccurrenceClick(bool next);
    void SelAllBtnClick();
    void UnwantedBtnClick();
    // "+" (add) or the en dash (remove) for the selected entry's parts.
    void AddRmvUnwantedClick(bool add);
    void ResumeBtnClick();
    void SendToClipboardClick();
    // The option buttons: 0 alphabetical, 1 by frequency, 2 unwanted first, 3 group forms, 4 numerals, 5 phrases.
    void ImageButtonClick(int32_t index);
    const TFrequencyEntries& Entries() const { return entries_; }
    int32_t SelectedEntry();
    bool Aborted() const { return aborted_; }
    // Whether a hint shows the whole text of the entry under the point (client coordinates) and where.
    bool EntryHint(int32_t x, int32_t y, int32_t& entry, TRect& itemRect);

    TPageControl* PgCtrl = nullptr;
    TTabSheet* TooCloseTabSheet = nullptr;
    TTabSheet* StatsTabSheet = nullptr;
    TTabSheet* SentTabSheet = nullptr;
    TButton* L = nullptr;
    TLabel* OptionsLbl = nullptr;
    TCheckBox* InflectChkBx = nullptr;
    TButton* InflectBtn = nullptr;
    TCheckBox* HomophoneChkBx = nullptr;
    TButton* HomophoneBtn = nullptr;
    TLabel* MinDistLbl = nullptr;
    TUpDownEdit* MinDistUpDnEdt = nullptr;
    TLabel* WordsLbl = nullptr;
    TButton* PrevBtn = nullptr;
    TButton* NextBtn = nullptr;
    TButton* IgnoreBtn = nullptr;
    TButton* IgnoredBtn = nullptr;
    TLabel* WordLstLbl = nullptr;
    TListBox* WordLstBx = nullptr;
    TPanel* AbortedPanel = nullptr;
    TLabel* AbortedLbl = nullptr;
    TButton* ResumeBtn = nullptr;
    TButton* PrevOccurBtn = nullptr;
    TButton* NextOccurBtn = nullptr;
    TButton* SelAllBtn = nullptr;
    TButton* UnwantedBtn = nullptr;
    TButton* AddToUnwantedBtn = nullptr;
    TButton* RmvFromUnwantedBtn = nullptr;
    TLabel* SentOptionsLbl = nullptr;
    TLabel* SentSizeLbl = nullptr;
    TUpDownEdit* SentSizeEdt = nullptr;
    TLabel* SentWordsLbl = nullptr;
    TButton* SentPrevBtn = nullptr;
    TButton* SentNextBtn = nullptr;
    TPopupMenu* WordLstBxPopupMenu = nullptr;
    TSpeedButton* ImageButtons[6] = {};

private:
    TDoc* Doc() const;
    void LeaveHeaderFooter(TDoc& doc);
    bool CheckEdit(TUpDownEdit& edit, int32_t& value);
    void DrawEntry(int32_t index, const TRect& rect, uint32_t state);
    void FillList(const std::string& rememberedWord, int32_t distance);
    bool IsUnwantedWord(const std::string& word);
    void MarkUnwanted(const std::string& word, bool unwanted);
    void LayoutImageButtons();
    void RememberPosition();
    // Every document's collection gives its working memory back when the window closes.
    void ReleaseCollectionMemory();
    static bool PlaceInDocument(TDoc& doc, const TWordPosRec& place);

    TFrequencyEntries entries_;
    int32_t listLanguage_ = 0;
    bool aborted_ = false;
    bool busy_ = false;
    // What the list was built from: the document, its change stamps, option bits 3..6.
    const TDoc* builtDoc_ = nullptr;
    int32_t builtStamps_[2] = {0, 0};
    uint8_t builtOptions_ = 0;
    bool ready_ = false;  // off while the window sets its own controls
};

// The one window, made hidden on first use (ShowOverusedWords sets its options); nil after FreeOverusedWordsForm.
TOverusedWordsForm& OverusedWordsForm();
bool OverusedWordsFormExists();
void FreeOverusedWordsForm();
// Makes the window with the options' position, distance and sentence size when it does not exist.
void ShowOverusedWords();
// The command: the window shown floating and brought to the front.
void ShowOverusedWordsWindow();
// A browse step to a repetition or an overlong sentence: the window on that page, its Previous or Next pressed.
void BrowseOverusedWords(bool sentences, bool next);

// The list editors' entry checks (pairs for the words to ignore, groups of two or more words for the others).
bool ValidatePairEntry(const std::string& text);
bool ValidateGroupEntry(const std::string& text);
