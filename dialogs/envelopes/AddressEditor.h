// One address of a book: its title and its lines, and, when it is new, the book it goes into. The offer to keep
// an envelope's delivery address in a book uses it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TComboBox;
class TEditW;
class TLabel;
class TMemoW;
class TPanel;

class TEditAddrForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditAddrForm(TComponent* owner) : TFormatDlgForm(owner) {}

    // Without book choice the book list is hidden and the form shrinks by its height.
    void Open(const std::wstring& title, const std::wstring& address, bool bookChoice);
    // An empty title or an address of nothing but line breaks: the message, the field focused, false.
    bool ValidateInputs() override;
    std::wstring Title();
    // Every empty line but the last holds one space, as the book stores it.
    std::wstring Address();
    std::string BookPath() const;

    TLabel* BookLbl = nullptr;
    TComboBox* BookCmbBx = nullptr;
    TLabel* AddrNameLbl = nullptr;
    TEditW* AddrNameEdt = nullptr;
    TLabel* AddrLbl = nullptr;
    TMemoW* AddrMemo = nullptr;

private:
    std::vector<std::string> books_;
};

// Runs the editor; on OK title and address are the typed ones and, with book choice, bookPath the book chosen.
bool EditAddress(std::wstring& title, std::wstring& address, std::string* bookPath);

// After an envelope is printed or added: when no book holds the address (letter case aside), asks whether to
// keep it, and on Yes lets the user title it and choose the book, which is then saved with it.
void OfferToAddEnvelopeAddress(const std::wstring& address);

extern const char kNoAddressTitle[];
extern const char kNoAddressText[];
extern const char kOfferToAddAddress[];
// The optional offer to keep a new envelope address in an address book.
constexpr uint8_t kOfferToAddAddressQuestionId = 13;
