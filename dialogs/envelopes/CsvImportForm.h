// "Import Addresses from CSV File": the file's columns to tick, the lines they go on, and a sample address; the
// choice is remembered for the next import.
#pragma once
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "print/CsvAddresses.h"

class TCheckListBox;
class TMemo;
class TPaintBox;

class TImportCSVForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TImportCSVForm(TComponent* owner) : TFormatDlgForm(owner) {}

    void AfterFormLoad() override;
    // The file's columns ticked by the starting choice.
    void Open(const TCsvFile& file, const TCsvChoice& choice);
    // The ticked names in header order, two a line after the first.
    void TicksChanged();
    void ShowSample();
    const TCsvChoice& Choice() const { return choice_; }

    TCheckListBox* ValNameLstBx = nullptr;
    TPaintBox* PaintBx = nullptr;
    TMemo* SampleMemo = nullptr;

private:
    void PaintLayout();

    const TCsvFile* file_ = nullptr;
    TCsvChoice choice_;
};

// Reads the file and lets the user choose; the entries of its records, or false for an unreadable or empty file
// (after the message) and for Cancel.
bool ImportCsvAddresses(const std::string& fileName, std::vector<TEnvAddress>& result);

extern const char kNotACsvFile[];
