/*
 * Runs the envelope dialog: the user enters or picks addresses, sets size, positions and feed
 * method, then prints, adds the envelopes to the document or prints ones already there. Three
 * radio buttons give the mode, from which UpdateControls decides what is visible and how the form
 * is arranged. Settings live in the program options, not in the form: ControlChange writes a
 * change there and calls UpdateControls, which fills the controls back from the options while
 * controlsReady_ blocks the events this causes. BuildEnvelopes makes envelopes by running one
 * operation per address, on the user's document for adding and on a scratch document for printing.
 */
#include "dialogs/envelopes/EnvelopeForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/envelopes/AddressBookPicker.h"
#include "dialogs/envelopes/AddressEditor.h"
#include "dialogs/envelopes/EnvelopePreview.h"
#include "dialogs/format/FontFormatForm.h"
#include "document/Doc.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "editing/EditOperationArgs.h"
#include "editing/commands/DocumentCommands.h"
#include "editing/OperationArgs.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/TextCodecs.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/PaintBox.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"
#include "graphics/GraphicsTypes.h"
#include "layout/pagination/PageLayoutPreview.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "print/EnvelopePrinting.h"

const char kNoDeliveryAddress[] = "Please specify delivery address.";
const char kNoAddressesSelected[] = "No addresses are currently selected. Please select addresses and try again.";
const char kNoReturnAddress[] = "Please specify return address, or check the \"Omit\" box.";

namespace {

// One inch and 22 inches in twips, at 1440 twips to the inch.
constexpr int32_t kMinEnvelopeSide = 1440, kMaxEnvelopeSide = 31680;
// Matches the six feed list boxes, and feedMethod in the options is an index from 0 to 5 into
// them.
constexpr int kFeedMethods = 6;

// The PNG is drawn into a 24-bit bitmap so that DrawFeedItem can copy single pictures out of it by
// BitBlt.
std::unique_ptr<TBitmap> LoadFeedStrip() {
    TPNGImage png;
    LoadPNGResource("ENVFEED", png);
    auto strip = std::make_unique<TBitmap>();
    strip->SetPixelFormat(pf24bit);
    strip->SetSize(png.GetWidth(), png.GetHeight());
    strip->GetCanvas()->Draw(0, 0, &png);
    return strip;
}

// A reference to the live options: what is written through it holds at once, whichever button
// later closes the dialog.
TEnvelopeOptions& Envelope() {
    return Options().internal.envelopes;
}

std::string InCodePage(const std::wstring& text) {
    return WideToCodePage(text, DefaultCodePage());
}

// A memo's text without the line breaks: whether anything was typed.
bool Blank(const std::string& text) {
    // Spaces and tabs count as nothing typed too, so a memo of blanks is refused like an empty
    // one.
    return text.find_first_not_of("\r\n \t") == std::string::npos;
}

// The fraction is in hundredths of a percent: a size of 12240 twips at 5000, which is 50%, gives
// 6120 twips, shown in the user's unit.
std::string PercentOf(const char* what, int32_t size, int32_t fraction) {
    return Format("of %s (%s)", {what, FormatLengthInUnit(MulDiv(size, fraction, 10000))});
}

}  // namespace

const TClassInfo& TEnvelopeForm::StaticClass() {
    using F = TEnvelopeForm;
    static const TClassInfo info(
        "TEnvelopeForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::AddresseeRadBtn1>("AddresseeRadBtn1"), PublishField<&F::AddresseeRadBtn2>("AddresseeRadBtn2"),
         PublishField<&F::AddresseeRadBtn3>("AddresseeRadBtn3"), PublishField<&F::DelivAddrLbl>("DelivAddrLbl"),
         PublishField<&F::DelivAddrBookBtn>("DelivAddrBookBtn"), PublishField<&F::DelivAddrMemo>("DelivAddrMemo"),
         PublishField<&F::DelivAddr2Lbl>("DelivAddr2Lbl"), PublishField<&F::MailListEdt>("MailListEdt"),
         PublishField<&F::MailListBookBtn>("MailListBookBtn"), PublishField<&F::DelivAddr3Lbl>("DelivAddr3Lbl"),
         PublishField<&F::RetAddrLbl>("RetAddrLbl"), PublishField<&F::RetAddrBookBtn>("RetAddrBookBtn"),
         PublishField<&F::OmitChkBx>("OmitChkBx"), PublishField<&F::RetAddrMemo>("RetAddrMemo"),
         PublishField<&F::OptGrpBx>("OptGrpBx"), PublishField<&F::SizeCmbBx>("SizeCmbBx"),
         PublishField<&F::DelivAddrFntBtn>("DelivAddrFntBtn"), PublishField<&F::RetAddrFntBtn>("RetAddrFntBtn"),
         PublishField<&F::WidthUpDnEdt>("WidthUpDnEdt"), PublishField<&F::HeightUpDnEdt>("HeightUpDnEdt"),
         PublishField<&F::DelivAddrLeftUpDnEdt>("DelivAddrLeftUpDnEdt"),
         PublishField<&F::DelivAddrLeftLbl2>("DelivAddrLeftLbl2"),
         PublishField<&F::DelivAddrTopUpDnEdt>("DelivAddrTopUpDnEdt"),
         PublishField<&F::DelivAddrTopLbl2>("DelivAddrTopLbl2"),
         PublishField<&F::RetAddrLeftUpDnEdt>("RetAddrLeftUpDnEdt"), PublishField<&F::RetAddrLeftLbl2>("RetAddrLeftLbl2"),
         PublishField<&F::RetAddrTopUpDnEdt>("RetAddrTopUpDnEdt"), PublishField<&F::RetAddrTopLbl2>("RetAddrTopLbl2"),
         PublishField<&F::PreviewPaintBx>("PreviewPaintBx"), PublishField<&F::PreviewBtn>("PreviewBtn"), PublishField<&F::FeedPanel>("FeedPanel"),
         PublishField<&F::Feed1LstBx>("Feed1LstBx"), PublishField<&F::Feed2LstBx>("Feed2LstBx"),
         PublishField<&F::Feed3LstBx>("Feed3LstBx"), PublishField<&F::Feed4LstBx>("Feed4LstBx"),
         PublishField<&F::Feed5LstBx>("Feed5LstBx"), PublishField<&F::Feed6LstBx>("Feed6LstBx"),
         PublishField<&F::FaceUpRadBtn>("FaceUpRadBtn"), PublishField<&F::FaceDnRadBtn>("FaceDnRadBtn"),
         PublishField<&F::PrintBtn>("PrintBtn"), PublishField<&F::AddToDocBtn>("AddToDocBtn"),
         PublishField<&F::CloseBtn>("CloseBtn")});
    return info;
}

TEnvelopeForm::TEnvelopeForm(TComponent* owner) : TFormEx(owner) {}

TEnvelopeForm::~TEnvelopeForm() = default;

// Gives null for a method outside 0 to 5. The array is built anew in each call, so it holds the
// fields' present values.
TListBox* TEnvelopeForm::FeedBox(int method) const {
    TListBox* const boxes[kFeedMethods] = {Feed1LstBx, Feed2LstBx, Feed3LstBx, Feed4LstBx, Feed5LstBx, Feed6LstBx};
    return method >= 0 && method < kFeedMethods ? boxes[method] : nullptr;
}

void TEnvelopeForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    // Taken before ArrangeForMode can move anything. It is the only record of the full layout, to
    // which the form returns when the user leaves the selected-envelopes mode.
    designed_ = {GetClientWidth(), GetClientHeight(), FeedPanel->Left(), FeedPanel->Top(),
                 PrintBtn->Left(), PrintBtn->Top(), CloseBtn->Left(), CloseBtn->Top()};
    SetHelpContext(kHelpEnvelopes);
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    for (TRadioButton* button : {AddresseeRadBtn1, AddresseeRadBtn2, AddresseeRadBtn3, FaceUpRadBtn, FaceDnRadBtn})
        button->OnClick = change;
    OmitChkBx->OnClick = change;
    SizeCmbBx->OnChange = change;
    // Only the predefined sizes go in here. UpdateControls appends one more item while the current
    // size matches none of them.
    for (int item = 0; item < kEnvelopeSizeItems; ++item) SizeCmbBx->Items().Add(EnvelopeSizeName(item));

    const std::string suffix = GetUnitSuffix();
    for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt}) {
        edit->SetTailString(suffix);
        // The options hold twips while the fields show the user's unit, so the limits are
        // converted.
        edit->SetMin(TwipsToCurrentUnit(kMinEnvelopeSide));
        edit->SetMax(TwipsToCurrentUnit(kMaxEnvelopeSide));
        // Left empty until UpdateControls puts in the stored size, which it does for a field that
        // is valid or empty.
        edit->SetEmpty(true);
        edit->OnValChange = change;
    }
    // The limits are in hundredths of a percent of the envelope's width or height. The delivery
    // address can start 40% to 80% down, the return address 0% to 20% down.
    const struct {
        TUpDownEdit* edit;
        int32_t min, max;
    } positions[] = {{DelivAddrLeftUpDnEdt, 0, 8000},
                     {DelivAddrTopUpDnEdt, 4000, 8000},
                     {RetAddrLeftUpDnEdt, 0, 8000},
                     {RetAddrTopUpDnEdt, 0, 2000}};
    for (const auto& p : positions) {
        // Two digits after the separator show the value 4000 as 40 percent, and the increment of
        // 100 is one percent.
        p.edit->SetSepDigits(2);
        p.edit->SetTailString("%");
        p.edit->SetIncrement(100);
        p.edit->SetMin(p.min);
        p.edit->SetMax(p.max);
        p.edit->SetValue(p.min);
        // Attached after the value is set, so filling the field does not run the handler.
        p.edit->OnValChange = change;
    }
    for (int method = 0; method < kFeedMethods; ++method) {
        TListBox* box = FeedBox(method);
        box->SetStyle(lbOwnerDrawFixed);
        // Each box gets a single empty item nearly as high as the box itself. It exists only so
        // that there is something to draw the feed picture on and to click.
        box->SetItemHeight(std::max(1, box->Height() - 4));
        box->Items().Add("");
        box->OnClick = change;
        // The method is captured by value, because the loop variable is gone when the box is
        // drawn.
        box->OnDrawItem = [this, method](TObject*, int32_t, const TRect& rect, TOwnerDrawState) {
            DrawFeedItem(method, rect);
        };
    }
    PreviewPaintBx->OnPaint = [this](TObject*) { PaintPreview(); };
    PreviewPaintBx->OnDblClick = [this](TObject*) { ShowPreview(); };
    PreviewBtn->OnClick = [this](TObject*) { ShowPreview(); };
    // The tag carries the style to edit, so both font buttons can share AddrFntBtnClick.
    DelivAddrFntBtn->SetTag(bsEnvelopeAddress);
    RetAddrFntBtn->SetTag(bsEnvelopeReturn);
    DelivAddrFntBtn->OnClick = [this](TObject* sender) { AddrFntBtnClick(sender); };
    RetAddrFntBtn->OnClick = [this](TObject* sender) { AddrFntBtnClick(sender); };
    DelivAddrBookBtn->OnClick = [this](TObject*) { PickAddress(DelivAddrMemo); };
    RetAddrBookBtn->OnClick = [this](TObject*) { PickAddress(RetAddrMemo); };
    MailListBookBtn->OnClick = [this](TObject*) { PickAddresses(); };
    // The three buttons share one handler, which tells them apart by the sender.
    const TNotifyEvent ok = [this](TObject* sender) { OKBtnClick(sender); };
    PrintBtn->OnClick = ok;
    AddToDocBtn->OnClick = ok;
    CloseBtn->OnClick = ok;
    RetAddrMemo->SetMaxLength(static_cast<int32_t>(kMaxAddressText));
    // The options keep the return address with its line breaks encoded. OKBtnClick does the
    // reverse when the dialog is left.
    RetAddrMemo->SetText(DecodeLineBreaks(Envelope().retAddr));
}

// Starts in the selected-envelopes mode when the caret is on an envelope page. Outside that, with
// no selection but envelopes somewhere in the document, the caret is moved to the end of the main
// text and tested once more, and it stays there even if that fails too. Without a document, or
// with the caret outside the main text, the third mode is disabled.
void TEnvelopeForm::Open(TDoc* doc) {
    doc_ = doc;
    bool found = false;
    if (doc && doc->GetStoryOfPar(doc->CaretPos.ParIndex) == stMain) {
        found = EnvelopePageAtCaret(*doc) >= 0;
        if (!found && !doc->HasSelection() && CountEnvelopePages(*doc) > 0) {
            TDocRangeRec main;
            doc->GetMainTextRange(main);
            doc->MoveCaretTo(main.EndPos.ParIndex, main.EndPos.CharIndex, 0, cpfClearSelection);
            found = EnvelopePageAtCaret(*doc) >= 0;
        }
    }
    AddresseeRadBtn3->SetEnabled(found);
    (found ? AddresseeRadBtn3 : AddresseeRadBtn1)->SetChecked(true);
    UpdateControls();
    if (!found) SetActiveControl(DelivAddrMemo);
}

// The mode is read from the radio buttons each time and stored nowhere, so it cannot disagree with
// what the user sees.
TEnvelopeMode TEnvelopeForm::Mode() const {
    if (AddresseeRadBtn3->Checked()) return emSelected;
    return AddresseeRadBtn2->Checked() ? emMultiple : emSingle;
}

// Fills the controls from the options and the mode. Setting them can raise change events, so
// controlsReady_ is false until the end. A return added in between must set it back, or
// ControlChange would ignore the user from then on.
void TEnvelopeForm::UpdateControls() {
    controlsReady_ = false;
    const TEnvelopeMode mode = Mode();
    const TEnvelopeOptions& e = Envelope();
    const TOptions& o = Options();
    for (TControl* c : {static_cast<TControl*>(DelivAddrLbl), static_cast<TControl*>(DelivAddrBookBtn),
                        static_cast<TControl*>(DelivAddrMemo)})
        c->SetVisible(mode == emSingle);
    for (TControl* c : {static_cast<TControl*>(DelivAddr2Lbl), static_cast<TControl*>(MailListEdt),
                        static_cast<TControl*>(DelivAddr3Lbl), static_cast<TControl*>(MailListBookBtn)})
        c->SetVisible(mode == emMultiple);
    for (TControl* c : {static_cast<TControl*>(RetAddrLbl), static_cast<TControl*>(RetAddrBookBtn),
                        static_cast<TControl*>(OmitChkBx), static_cast<TControl*>(RetAddrMemo),
                        static_cast<TControl*>(AddToDocBtn), static_cast<TControl*>(OptGrpBx),
                        static_cast<TControl*>(PreviewBtn)})
        c->SetVisible(mode != emSelected);
    // The hidden controls leave a gap, so the feed panel and buttons move up in the
    // selected-envelopes mode and go back in the others.
    ArrangeForMode(mode == emSelected);
    OmitChkBx->SetChecked(o.envOmitReturnAddress);
    // The text stays in the memo while the address is omitted, only locked and grey, so clearing
    // the box brings it back for editing.
    RetAddrMemo->SetReadOnly(o.envOmitReturnAddress);
    RetAddrMemo->SetColor(o.envOmitReturnAddress ? kColorBtnFace : kColorWindow);
    if (mode != emSelected) {
        MailListEdt->SetText(Format("%d address(es) selected", {static_cast<int32_t>(SelectedAddresses.size())}));
        // An index equal to kEnvelopeSizeItems means that no predefined size matches. The extra
        // item for that case is added at most once and deleted as soon as a listed size fits
        // again, so the list never grows beyond one more.
        const int item = EnvelopeSizeItem(e.width, e.height);
        TStrings& sizes = SizeCmbBx->Items();
        if (item == kEnvelopeSizeItems) {
            if (sizes.Count() < kEnvelopeSizeItems + 1) sizes.Add(EnvelopeSizeName(kEnvelopeSizeItems));
            SizeCmbBx->SetItemIndex(sizes.Count() - 1);
        } else {
            if (sizes.Count() > kEnvelopeSizeItems) sizes.Delete(kEnvelopeSizeItems);
            SizeCmbBx->SetItemIndex(item);
        }
        // A mistyped number stays for the user to correct.
        if (WidthUpDnEdt->IsValid() || WidthUpDnEdt->Empty()) WidthUpDnEdt->SetUnitValue(e.width);
        if (HeightUpDnEdt->IsValid() || HeightUpDnEdt->Empty()) HeightUpDnEdt->SetUnitValue(e.height);
        WidthUpDnEdt->SetEmpty(false);
        HeightUpDnEdt->SetEmpty(false);
        const struct {
            TUpDownEdit* edit;
            int32_t value;
        } positions[] = {{DelivAddrLeftUpDnEdt, o.envDeliveryLeft},
                         {DelivAddrTopUpDnEdt, o.envDeliveryTop},
                         {RetAddrLeftUpDnEdt, o.envReturnLeft},
                         {RetAddrTopUpDnEdt, o.envReturnTop}};
        for (const auto& p : positions)
            if (p.edit->IsValid() || p.edit->Empty()) p.edit->SetValue(p.value);
        // The lengths beside the percentages depend on the envelope size as well, so they are
        // worked out again whenever either changes.
        DelivAddrLeftLbl2->SetCaption(PercentOf("width", e.width, o.envDeliveryLeft));
        DelivAddrTopLbl2->SetCaption(PercentOf("height", e.height, o.envDeliveryTop));
        RetAddrLeftLbl2->SetCaption(PercentOf("width", e.width, o.envReturnLeft));
        RetAddrTopLbl2->SetCaption(PercentOf("height", e.height, o.envReturnTop));
        PreviewPaintBx->Invalidate();
    }
    // The highlight depends on the chosen method and the picture on the face, so all six boxes are
    // redrawn.
    for (int method = 0; method < kFeedMethods; ++method) FeedBox(method)->Invalidate();
    FaceUpRadBtn->SetChecked(e.feedFace);
    FaceDnRadBtn->SetChecked(!e.feedFace);
    controlsReady_ = true;
}

// Moves only the feed panel, Print, Close and the form's size. Each target is computed from
// designed_ and not from the present place, so repeated calls do not add up.
void TEnvelopeForm::ArrangeForMode(bool compact) {
    if (!compact) {
        FeedPanel->SetLeft(designed_.feedLeft);
        FeedPanel->SetTop(designed_.feedTop);
        PrintBtn->SetLeft(designed_.printLeft);
        PrintBtn->SetTop(designed_.printTop);
        CloseBtn->SetLeft(designed_.closeLeft);
        CloseBtn->SetTop(designed_.closeTop);
        SetClientWidth(designed_.clientWidth);
        SetClientHeight(designed_.clientHeight);
        return;
    }
    // Under the mode buttons, where the addresses start in the other modes.
    const int32_t top = AddresseeRadBtn3->Top() + AddresseeRadBtn3->Height() + 12;
    // The designed distance between the feed panel and the button column, kept in the compact
    // form.
    const int32_t gap = designed_.printLeft - (designed_.feedLeft + FeedPanel->Width());
    FeedPanel->SetLeft(designed_.feedLeft);
    FeedPanel->SetTop(top);
    PrintBtn->SetLeft(FeedPanel->Left() + FeedPanel->Width() + gap);
    // Keeps the designed offset between Print and the panel: designed 10 pixels below the panel's
    // top, Print lands at top + 10.
    PrintBtn->SetTop(top + designed_.printTop - designed_.feedTop);
    CloseBtn->SetLeft(PrintBtn->Left());
    // Add to Document is hidden here but never moved, so its Top still gives the designed step
    // from Print to the button below.
    CloseBtn->SetTop(PrintBtn->Top() + AddToDocBtn->Top() - designed_.printTop);  // in Add to Document's place
    SetClientWidth(designed_.clientWidth);
    // The lower of the two bottoms, plus the margin that the design leaves under Close.
    SetClientHeight(std::max(FeedPanel->Top() + FeedPanel->Height(), CloseBtn->Top() + CloseBtn->Height()) +
                    designed_.clientHeight - (designed_.closeTop + CloseBtn->Height()));
}

// Does nothing while UpdateControls fills the controls. Otherwise it stores what the sender stands
// for and refreshes the rest of the form. The mode buttons store nothing of their own and need
// just the refresh.
void TEnvelopeForm::ControlChange(TObject* sender) {
    if (!controlsReady_) return;
    // A half-typed or wrong number is not stored, and the options keep the last valid value.
    if (auto* edit = dynamic_cast<TValEdit*>(sender); edit && !edit->IsValid()) return;
    TEnvelopeOptions& e = Envelope();
    TOptions& o = Options();
    // The omit box and the face are read at each change, whoever sent it, so they need no branch
    // of their own.
    o.envOmitReturnAddress = OmitChkBx->Checked();
    if (sender == SizeCmbBx) {
        int32_t w = 0, h = 0;
        if (EnvelopeSizeOfItem(SizeCmbBx->GetItemIndex(), w, h)) {
            e.width = w;
            e.height = h;
            // Marked empty so that UpdateControls overwrites even a mistyped number, which it
            // would otherwise leave standing. The size just picked thus replaces whatever was in
            // the fields.
            WidthUpDnEdt->SetEmpty(true);
            HeightUpDnEdt->SetEmpty(true);
        }
    } else if (sender == WidthUpDnEdt) {
        // The field works in the user's unit, so the value is held to the limits again after it is
        // turned back into twips.
        e.width = std::clamp(WidthUpDnEdt->GetUnitValue(), kMinEnvelopeSide, kMaxEnvelopeSide);
    } else if (sender == HeightUpDnEdt) {
        e.height = std::clamp(HeightUpDnEdt->GetUnitValue(), kMinEnvelopeSide, kMaxEnvelopeSide);
    } else if (sender == DelivAddrLeftUpDnEdt) {
        o.envDeliveryLeft = DelivAddrLeftUpDnEdt->Value();
    } else if (sender == DelivAddrTopUpDnEdt) {
        o.envDeliveryTop = DelivAddrTopUpDnEdt->Value();
    } else if (sender == RetAddrLeftUpDnEdt) {
        o.envReturnLeft = RetAddrLeftUpDnEdt->Value();
    } else if (sender == RetAddrTopUpDnEdt) {
        o.envReturnTop = RetAddrTopUpDnEdt->Value();
    } else {
        for (int method = 0; method < kFeedMethods; ++method)
            if (sender == FeedBox(method)) e.feedMethod = static_cast<uint8_t>(method);
    }
    e.feedFace = FaceUpRadBtn->Checked();
    UpdateControls();
}

// Stops at the first problem, shows its message and puts the focus on the control concerned. The
// addresses come before the numbers, and the return address is required in each mode that gets
// here unless it is omitted.
bool TEnvelopeForm::ValidateInput() {
    const TEnvelopeMode mode = Mode();
    if (mode == emSingle && Blank(DelivAddrMemo->GetCaption())) {
        MsgBox(kNoDeliveryAddress, mkInformation, mbOK);
        SetActiveControl(DelivAddrMemo);
        return false;
    }
    if (mode == emMultiple && SelectedAddresses.empty()) {
        MsgBox(kNoAddressesSelected, mkInformation, mbOK);
        SetActiveControl(MailListEdt);
        return false;
    }
    if (!OmitChkBx->Checked() && Blank(RetAddrMemo->GetCaption())) {
        MsgBox(kNoReturnAddress, mkInformation, mbOK);
        SetActiveControl(RetAddrMemo);
        return false;
    }
    for (TUpDownEdit* edit : {WidthUpDnEdt, HeightUpDnEdt, DelivAddrLeftUpDnEdt, DelivAddrTopUpDnEdt,
                              RetAddrLeftUpDnEdt, RetAddrTopUpDnEdt})
        if (!edit->IsValid()) return edit->CheckValue();
    // Reached only when all six number fields are valid. For the first one that is not, the answer
    // is whatever CheckValue returns.
    return true;
}

// With several addresses selected this is the first one, which the preview shows in place of them
// all. With none selected it is empty.
std::string TEnvelopeForm::DeliveryText() const {
    if (Mode() == emMultiple) return SelectedAddresses.empty() ? std::string() : InCodePage(SelectedAddresses[0].Address);
    return DelivAddrMemo->GetCaption();
}

// An omitted address is passed on as an empty string, even though the memo still holds its text.
std::string TEnvelopeForm::ReturnText() const {
    return OmitChkBx->Checked() ? std::string() : RetAddrMemo->GetCaption();
}

// Runs one operation per address, in the order of the selection, and hands keepFirstSection to
// each of them as takeOnlySection. Printing passes true for its scratch document, adding to the
// user's document passes false.
void TEnvelopeForm::BuildEnvelopes(TDoc& doc, bool keepFirstSection) {
    // The operations get bare character pointers into this string and the list below, so both must
    // stay unchanged while the loop runs.
    const std::string sender = ReturnText();
    std::vector<std::string> addresses;
    if (Mode() == emMultiple) {
        for (const TEnvAddress& a : SelectedAddresses) addresses.push_back(InCodePage(a.Address));
    } else {
        addresses.push_back(DelivAddrMemo->GetCaption());
    }
    // The first operation stays unlinked and each later one is linked to the one before. With
    // three addresses the second and third carry the flag, so one Undo takes back all three.
    for (size_t i = 0; i < addresses.size(); ++i) {
        RunOperation(doc, TEnvelopeArgs{.address = addresses[i].c_str(),
                                        .returnAddress = sender.c_str(),
                                        .takeOnlySection = static_cast<uint8_t>(keepFirstSection ? 1 : 0)});
        // One Undo takes back every envelope of the call.
        if (i > 0)
            if (TOperation* op = doc.UndoHistory().Newest()) op->Flags |= ofLinked;
    }
}

// Serves Print, Add to Document and Close. A failed check keeps the dialog open. Otherwise it
// closes, even when printing or adding came to nothing.
void TEnvelopeForm::OKBtnClick(TObject* sender) {
    // Stored before any check, so the return address is kept on Close and after a failed check as
    // well.
    Envelope().retAddr = EncodeLineBreaks(RetAddrMemo->GetCaption());
    if (sender != CloseBtn) {
        // Envelopes already in the document need no input, so their mode skips the check.
        if (Mode() != emSelected && !ValidateInput()) return;
        if (sender == PrintBtn)
            PrintEnvelopesOfDialog();
        else
            AddToDocument();
    }
    SetModalResult(mrOK);
}

// Uses the document the dialog was opened with, or asks NewDocument for one. If there is still
// none, nothing is added.
void TEnvelopeForm::AddToDocument() {
    TDoc* doc = doc_;
    if (!doc && NewDocument) doc = NewDocument();
    if (!doc) return;
    TDocRangeRec main;
    doc->GetMainTextRange(main);
    // The envelopes go in at the caret, so it is first moved to the end of the main text and the
    // selection is cleared.
    doc->MoveCaretTo(main.EndPos.ParIndex, main.EndPos.CharIndex, 0, cpfClearSelection);
    BuildEnvelopes(*doc, false);
    // Only a typed address is offered to the address book, not the ones selected as a list.
    if (Mode() == emSingle) OfferToAddEnvelopeAddress(CodePageToWide(DeliveryText(), DefaultCodePage()));
}

// Envelopes already in the document are printed from it directly. New ones are built in a scratch
// document that is gone after printing, so the user's document and its undo history stay
// untouched.
void TEnvelopeForm::PrintEnvelopesOfDialog() {
    const TEnvelopeFeed feed{Envelope().feedMethod, Envelope().feedFace};
    if (Mode() == emSelected) {
        if (!doc_) return;
        int32_t first = 0, last = 0;
        if (SelectedEnvelopePages(*doc_, first, last)) PrintEnvelopes(*doc_, first, last, feed);
        return;
    }
    TDoc scratch(true);
    scratch.SetUpNewDocument();
    BuildEnvelopes(scratch, true);
    // The page count below is complete only after all pages have been laid out.
    scratch.PaginateToEnd();
    // Pages are counted from 0, so three envelopes of one page each print as pages 0 to 2.
    const bool printed = PrintEnvelopes(scratch, 0, scratch.GetPageCount() - 1, feed);
    // Offered only after printing has succeeded, not when it failed or was cancelled.
    if (printed && Mode() == emSingle) OfferToAddEnvelopeAddress(CodePageToWide(DeliveryText(), DefaultCodePage()));
}

// Shows one envelope built from the present input, after the same checks as printing. With several
// addresses selected it is the first of them.
void TEnvelopeForm::ShowPreview() {
    if (Mode() == emSelected || !ValidateInput()) return;
    // The builder is a plain function without captures, so the texts reach it through the context
    // pointer. They live in this call only, so the builder must not be run after
    // ShowEnvelopePreview has returned.
    struct TTexts {
        std::string delivery, sender;
    } texts{DeliveryText(), ReturnText()};
    ShowEnvelopePreview(
        [](TDoc& doc, void* context) {
            const auto* t = static_cast<const TTexts*>(context);
            RunOperation(doc, TEnvelopeArgs{.address = t->delivery.c_str(),
                                            .returnAddress = t->sender.c_str(),
                                            .takeOnlySection = 1});
        },
        &texts);
}

// Replaces the memo's whole text with the first address chosen. If no address book is available,
// or the choice is cancelled or empty, the text stays.
void TEnvelopeForm::PickAddress(TMemo* memo) {
    if (!EnsureAddressBooks()) return;
    std::vector<TEnvAddress> chosen;
    if (!ChooseAddresses(std::string(), chosen, false) || chosen.empty()) return;
    memo->SetText(InCodePage(chosen[0].Address));
    SetActiveControl(memo);
}

void TEnvelopeForm::PickAddresses() {
    // The selection is passed in itself rather than a copy, so the picker works directly on the
    // list that printing and adding use.
    if (EnsureAddressBooks()) ChooseAddresses(std::string(), SelectedAddresses, true);
    // Brings the count of selected addresses up to date.
    UpdateControls();
}

// Only the page size is filled in, and every other page parameter stays zero. The size comes from
// the options, so a mistyped number in the fields does not disturb the picture.
void TEnvelopeForm::PaintPreview() {
    TPageParamsRec page{};
    page.PageWidth = Envelope().width;
    page.PageHeight = Envelope().height;
    TRect area;
    area.right = PreviewPaintBx->Width();
    area.bottom = PreviewPaintBx->Height();
    DrawPageLayoutPreview(PreviewPaintBx->Canvas(), area, page, nullptr, nullptr, 0, pfPageFrame | pfEnvelope);
}

// The feed pictures: the printer's tray seen from above, the envelope in it where the method puts it, with its
// flap drawn when it goes in face down.
void TEnvelopeForm::DrawFeedItem(int method, const TRect& rect) {
    HDC dc = FeedBox(method)->Canvas().Handle();
    if (!dc) return;
    const RECT all{rect.left, rect.top, rect.right, rect.bottom};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    // The strip's picture of the method, face up or face down, centred in the box.
    if (!feedStrip_) feedStrip_ = LoadFeedStrip();
    // The pictures lie side by side in the strip, so the index times the picture width is where
    // the copy starts: index 3 begins three widths from the left.
    const int index = FeedPictureIndex(method, Envelope().feedFace != 0);
    const int32_t left = rect.left + (rect.Width() - kFeedPictureWidth) / 2;
    const int32_t top = rect.top + (rect.Height() - kFeedPictureHeight) / 2;
    BitBlt(dc, left, top, kFeedPictureWidth, kFeedPictureHeight, feedStrip_->GetCanvas()->RequireHandle(),
           index * kFeedPictureWidth, 0, SRCCOPY);
    // The mark follows the method in the options and not the list box's own selection, so exactly
    // the stored method is marked. Two frames of one pixel, one just inside the other, make a
    // border two pixels wide.
    if (method == Envelope().feedMethod) {
        HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
        const RECT outer{rect.left + 1, rect.top + 1, rect.right - 5 + 1, rect.bottom - 5 + 1};
        const RECT inner{rect.left + 2, rect.top + 2, rect.right - 6 + 1, rect.bottom - 6 + 1};
        FrameRect(dc, &outer, highlight);
        FrameRect(dc, &inner, highlight);
    }
}

// Has to run before the form is made, as ShowEnvelopeDialog does.
void RegisterEnvelopeFormClasses() {
    RegisterClassList({&TEnvelopeForm::StaticClass(), &TGroupBox::StaticClass(), &TRadioButton::StaticClass(),
                       &TCheckBox::StaticClass(), &TButton::StaticClass(), &TLabel::StaticClass(),
                       &TEdit::StaticClass(), &TMemo::StaticClass(), &TComboBox::StaticClass(),
                       &TListBox::StaticClass(), &TUpDownEdit::StaticClass(), &TPaintBox::StaticClass()});
}

// activeDoc may be null, in which case newDocument supplies one when the user adds envelopes. The
// form is destroyed on return, and what should last is in the options by then.
void ShowEnvelopeDialog(TDoc* activeDoc, TDoc* (*newDocument)()) {
    RegisterEnvelopeFormClasses();
    std::unique_ptr<TEnvelopeForm> form(NewForm<TEnvelopeForm>(nullptr));
    form->NewDocument = newDocument;
    form->Open(activeDoc);
    form->ShowModal();
}

// The button's tag is the style whose font is edited. A FontDialog set on the form takes the place
// of the program's own dialog.
void TEnvelopeForm::AddrFntBtnClick(TObject* sender) {
    const auto* button = dynamic_cast<TComponent*>(sender);
    if (!button) return;
    EditAddressFont(button->Tag(), FontDialog ? FontDialog : ShowFontFormatDialog);
}
