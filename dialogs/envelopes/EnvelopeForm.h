// "Envelopes": one envelope for an address typed or picked, one per address chosen from the address books, or
// the envelopes that stand in the document; printed through the envelope print job or added to the document.
// Every setting lives in the envelope options and changes as the controls change.
#pragma once
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/FormEx.h"
#include "dialogs/envelopes/AddressFont.h"
#include "print/AddressBook.h"

class TButton;
class TCheckBox;
class TComboBox;
class TBitmap;
class TDoc;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
class TPaintBox;
class TRadioButton;
class TUpDownEdit;

enum TEnvelopeMode : uint8_t { emSingle = 0, emMultiple = 1, emSelected = 2 };

class TEnvelopeForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEnvelopeForm(TComponent* owner);
    ~TEnvelopeForm() override;

    void AfterFormLoad() override;
    // The starting mode: the envelopes in the document when the caret stands among them (or, with no
    // selection, when the document ends in envelope pages, the caret then moved to the end of its text).
    void Open(TDoc* doc);
    void UpdateControls();
    void ControlChange(TObject* sender);
    // Missing addresses and bad numbers: the message, the field focused, false.
    bool ValidateInput();
    // Print, Add to Document and Close: the return address is kept for every one; the first two check the
    // input and keep the dialog open on a refusal.
    void OKBtnClick(TObject* sender);
    // The dialog's envelopes at the document's caret, in one undo step.
    void BuildEnvelopes(TDoc& doc, bool keepFirstSection);
    TEnvelopeMode Mode() const;

    // The addresses chosen for multiple envelopes.
    std::vector<TEnvAddress> SelectedAddresses;
    // What Add to Document asks for when no document is open: a new one.
    TDoc* (*NewDocument)() = nullptr;
    // The font dialog the Font buttons run; the program's own when none is given.
    TAddressFontDialog FontDialog = nullptr;
    // Both Font buttons: the font of the address style the button is tagged with, kept in the options on OK.
    void AddrFntBtnClick(TObject* sender);

    TRadioButton* AddresseeRadBtn1 = nullptr;
    TRadioButton* AddresseeRadBtn2 = nullptr;
    TRadioButton* AddresseeRadBtn3 = nullptr;
    TLabel* DelivAddrLbl = nullptr;
    TButton* DelivAddrBookBtn = nullptr;
    TMemo* DelivAddrMemo = nullptr;
    TLabel* DelivAddr2Lbl = nullptr;
    TEdit* MailListEdt = nullptr;
    TButton* MailListBookBtn = nullptr;
    TLabel* DelivAddr3Lbl = nullptr;
    TLabel* RetAddrLbl = nullptr;
    TButton* RetAddrBookBtn = nullptr;
    TCheckBox* OmitChkBx = nullptr;
    TMemo* RetAddrMemo = nullptr;
    TGroupBox* OptGrpBx = nullptr;
    TButton* DelivAddrFntBtn = nullptr;  // tagged with the address style's built-in id
    TButton* RetAddrFntBtn = nullptr;
    TComboBox* SizeCmbBx = nullptr;
    TUpDownEdit* WidthUpDnEdt = nullptr;
    TUpDownEdit* HeightUpDnEdt = nullptr;
    TUpDownEdit* DelivAddrLeftUpDnEdt = nullptr;
    TLabel* DelivAddrLeftLbl2 = nullptr;
    TUpDownEdit* DelivAddrTopUpDnEdt = nullptr;
    TLabel* DelivAddrTopLbl2 = nullptr;
    TUpDownEdit* RetAddrLeftUpDnEdt = nullptr;
    TLabel* RetAddrLeftLbl2 = nullptr;
    TUpDownEdit* RetAddrTopUpDnEdt = nullptr;
    TLabel* RetAddrTopLbl2 = nullptr;
    TPaintBox* PreviewPaintBx = nullptr;
    TButton* PreviewBtn = nullptr;
    TGroupBox* FeedPanel = nullptr;
    TListBox* Feed1LstBx = nullptr;
    TListBox* Feed2LstBx = nullptr;
    TListBox* Feed3LstBx = nullptr;
    TListBox* Feed4LstBx = nullptr;
    TListBox* Feed5LstBx = nullptr;
    TListBox* Feed6LstBx = nullptr;
    TRadioButton* FaceUpRadBtn = nullptr;
    TRadioButton* FaceDnRadBtn = nullptr;
    TButton* PrintBtn = nullptr;
    TButton* AddToDocBtn = nullptr;
    TButton* CloseBtn = nullptr;

private:
    TListBox* FeedBox(int method) const;
    void DrawFeedItem(int method, const struct TRect& rect);
    void PaintPreview();
    void PickAddress(TMemo* memo);
    void PickAddresses();
    void PrintEnvelopesOfDialog();
    // The first envelope as it will print, in a window of its own; only with valid input.
    void ShowPreview();
    void AddToDocument();
    std::string DeliveryText() const;
    std::string ReturnText() const;

    // Printing the document's envelopes needs only the feed: the feed box and the buttons move up beside each
    // other and the form shrinks; the other modes get the designed places back.
    void ArrangeForMode(bool compact);

    TDoc* doc_ = nullptr;
    bool controlsReady_ = false;
    std::unique_ptr<TBitmap> feedStrip_;  // "ENVFEED", loaded at the first paint
    struct TDesigned {
        int32_t clientWidth = 0, clientHeight = 0;
        int32_t feedLeft = 0, feedTop = 0;
        int32_t printLeft = 0, printTop = 0, closeLeft = 0, closeTop = 0;
    } designed_;
};

// The feed strip "ENVFEED": twelve pictures side by side, the six methods face up, then face down.
constexpr int32_t kFeedPictureWidth = 26, kFeedPictureHeight = 32;
inline int FeedPictureIndex(int method, bool faceUp) {
    return method + (faceUp ? 0 : 6);
}

// Command 1200: runs the dialog on the active document (or none).
void ShowEnvelopeDialog(TDoc* activeDoc, TDoc* (*newDocument)());
void RegisterEnvelopeFormClasses();

// The dialog's messages.
extern const char kNoDeliveryAddress[];
extern const char kNoAddressesSelected[];
extern const char kNoReturnAddress[];
