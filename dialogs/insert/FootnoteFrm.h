// "Footnote & Endnote": the kind of note, where each kind goes, its number format, first number and restart
// rule, the font of its reference marks, an optional custom mark and the sections the settings go to. The same
// form serves three modes: inserting a note, the note options, and a section's note settings.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "document/sections/Section.h"
#include "editing/notes/NoteCommands.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TComboBox;
class TDoc;
class TEditW;
class TGroupBox;
class TLabel;
class TRadioButton;
class TUpDownEdit;

enum TNoteDialogMode : uint8_t {
    ndmInsert = 0,   // Insert, Cancel, Apply, Convert
    ndmOptions = 1,  // no Insert, no custom mark; Apply is the default button, before Cancel
    ndmSection = 2,  // Apply reads "OK"; no Insert, Convert, custom mark or apply-to row
};

enum TNoteDialogResult : int {
    ndrInsert = 0,
    ndrCancel = 1,
    ndrApply = 2,
};

// A symbol mark the user picked: its font's exact name and character. The picker opens on the last choice.
struct TNoteSymbolChoice {
    std::wstring Font;
    int32_t Character = 0;
};
using TNoteSymbolChooser = std::function<bool(TNoteSymbolChoice& choice)>;

// The six number formats the list offers, in its order.
constexpr int32_t kNoteNumberFormats[] = {0, 1, 2, 3, 4, 9};
constexpr int32_t kNoteStartMin = 1, kNoteStartMax = 16383;
// The row of a number format: the numbers 1 to 7 in it, each followed by ", ", then "...".
std::string NoteNumberFormatRow(int32_t format);
// Whether the document holds a note of the kind (1 footnote, 2 endnote).
bool DocHasNotes(TDoc& doc, uint8_t kind);

class TFootnoteFrm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFootnoteFrm(TComponent* owner);

    void AfterFormLoad() override;
    // doc gives the apply-to choices, whether the caret is in the main text and whether there are notes to
    // convert; it is not read in section mode.
    void Open(TDoc* doc, uint8_t mode, const TNoteOptionsRec& footnotes, const TNoteOptionsRec& endnotes,
              const TInsertNote_Options& options, uint8_t applyTo);
    void UpdateControls();
    void ControlChange(TObject* sender);
    void BtnClick(TObject* sender);
    // The start-at value is within its range; otherwise the edit tells why and false.
    bool CheckStartAt();

    // The edited copies.
    TNoteOptionsRec Footnotes{};
    TNoteOptionsRec Endnotes{};
    TInsertNote_Options Options;
    bool SymbolMark = false;
    int Result = ndrCancel;
    bool Converted = false;
    TNoteSymbolChooser ChooseSymbol;  // nil: "&Symbol..." stays disabled

    uint8_t ChosenApplyTo() const;
    // The custom mark as the dialog holds it: a symbol's character with its font, or the typed text.
    std::wstring MarkText() const;
    std::wstring MarkFont() const;

    TGroupBox* LocationGrpBx = nullptr;
    TRadioButton* FootRadBtn = nullptr;
    TComboBox* FootLocatCmbBx = nullptr;
    TRadioButton* EndRadBtn = nullptr;
    TComboBox* EndLocatCmbBx = nullptr;
    TGroupBox* FormatGrpBx = nullptr;
    TLabel* NumFmtLbl = nullptr;
    TComboBox* NumFmtCmbBx = nullptr;
    TLabel* CustomMarkLbl = nullptr;
    TEditW* CustomMarkEdtW = nullptr;
    TButton* SymbBtn = nullptr;
    TLabel* StartAtLbl = nullptr;
    TUpDownEdit* StartAtUpDnEdt = nullptr;
    TButton* FntBtn = nullptr;
    TLabel* NumberingLbl = nullptr;
    TComboBox* NumberingCmbBx = nullptr;
    TLabel* ApplyLbl = nullptr;
    TComboBox* ApplyCmbBx = nullptr;
    TButton* InsBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* ApplyBtn = nullptr;
    TButton* ConvertBtn = nullptr;

private:
    TNoteOptionsRec& Current() { return Options.NoteKind == 2 ? Endnotes : Footnotes; }
    void Layout();
    void Finish(int result);

    TDoc* doc_ = nullptr;
    uint8_t mode_ = ndmInsert;
    bool ready_ = false;
    TNoteSymbolChoice symbol_;
};

class TConvertNotesForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TConvertNotesForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(bool footnotes, bool endnotes);

    TRadioButton* F2ERadBtn = nullptr;
    TRadioButton* E2FRadBtn = nullptr;
    TRadioButton* SwapRadBtn = nullptr;
};

// The note-body fields a conversion takes: every footnote (to endnotes), every endnote (to footnotes), or both
// kinds (swap), in document order.
enum TNoteConversion : uint8_t { ncFootnotesToEndnotes, ncEndnotesToFootnotes, ncSwap };
void CollectNotesToConvert(TDoc& doc, uint8_t conversion, TList& notes);

// The classes both forms are read with.
void RegisterNoteFormClasses();

// Runs the dialog. On Insert and Apply the options, both blocks, the kind and (outside section mode) the
// apply-to choice and the custom mark are given back; the remembered apply-to choice and symbol persist for
// the process. Returns a TNoteDialogResult.
int ShowFootnotesDialog(TDoc* doc, TNoteOptionsRec& footnotes, TNoteOptionsRec& endnotes, bool optionsMode,
                        bool sectionMode, TInsertNote_Options& options, uint8_t& applyTo,
                        const TNoteSymbolChooser& chooseSymbol = nullptr);
// Converts the notes the user chooses as one undoable step; true when it did.
bool ShowConvertNotesDialog(TDoc& doc);
