/*
 * Lists the optional messages with a check box each and offers, for an unchecked one, the answer
 * to assume. Three kinds of index must be kept apart: a list row leads into OptionalMessageOrder,
 * the id found there leads into Answers and OptionalMessage, and a combo box position leads into
 * comboButtons_. Open fills the list from a copy of the caller's bytes, ChecksChanged and
 * AnswerChanged edit that copy, and SelectionChanged rebuilds the answer box.
 * ShowOptionalMessagesDialog copies the bytes back on OK.
 */
#include "dialogs/options/OptionalMsgForm.h"

#include <windows.h>

#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "framework/application/App.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/msgbox/MessageBox.h"

namespace {

constexpr uint8_t kNotAsked = 0x80;
// A bit position in a message's button mask. It is skipped both when an answer is assumed and when
// answers are offered, so Cancel cannot become the assumed answer.
constexpr int kCancelButton = 3;
// A long list of long lines: the whole text of a cut line needs time to be read before the hint shows.
constexpr int32_t kHintPauseFactor = 10;

std::string WithoutAmpersand(const std::string& caption) {
    std::string text;
    for (char c : caption)
        if (c != '&') text += c;
    return text;
}

// Takes a list row, not a message id, and gives the whole line, uncut. A row outside the list
// gives an empty text.
std::string ItemText(int32_t index) {
    const std::vector<uint8_t>& order = OptionalMessageOrder();
    if (index < 0 || index >= static_cast<int32_t>(order.size())) return {};
    return OptionalMessageLine(OptionalMessage(order[index]).text);
}

}  // namespace

// The ids index the answer bytes, so each must be below kOptionalMessageCount and appear once. An
// id left out, such as 7, is not listed, and its byte passes through the dialog unchanged.
const std::vector<uint8_t>& OptionalMessageOrder() {
    static const std::vector<uint8_t> order = {0,  3,  4,  1,  2,  5,  6,  53, 25, 24, 23, 18, 8,  15, 51, 32,
                                               38, 45, 16, 35, 9,  10, 12, 33, 22, 19, 37, 14, 29, 30, 31, 39,
                                               40, 41, 48, 49, 50, 26, 27, 28, 13, 21, 20, 44, 42, 34, 43, 52};
    return order;
}

// Null counts as an empty text. "Replace %d in %s?" becomes "Replace # in ###?". A '%' at the very
// end is copied as it is, since the character after it is the terminating zero.
std::string OptionalMessageLine(const char* text) {
    std::string line;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') {
            line += ' ';
        } else if (p[0] == '%' && p[1] == 's') {
            line += "###";
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            line += '#';
            ++p;
        } else {
            line += *p;
        }
    }
    return line;
}

int AssumedAnswer(uint8_t stored, uint16_t buttons) {
    const int answer = stored & 0x7F;
    // The range test comes first so that the shift stays within the mask. With buttons 0x0B (bits
    // 0, 1 and 3), a stored 0x81 gives 1, while 0x83 names Cancel and falls through to the loop,
    // which gives 0.
    if (answer < kMsgButtonCount && answer != kCancelButton && (buttons >> answer & 1)) return answer;
    for (int i = 0; i < kMsgButtonCount; ++i)
        if (i != kCancelButton && (buttons >> i & 1)) return i;
    // Reached when the mask holds no button besides Cancel.
    return 0;
}

const TClassInfo& TOptionalMsgForm::StaticClass() {
    using F = TOptionalMsgForm;
    static const TClassInfo info("TOptionalMsgForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ChkLstBx>("ChkLstBx"), PublishField<&F::Lbl2>("Lbl2"),
                                  PublishField<&F::AnswerCmbBx>("AnswerCmbBx")});
    return info;
}

TOptionalMsgForm::TOptionalMsgForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TOptionalMsgForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    ChkLstBx->OnClickCheck = [this](TObject*) { ChecksChanged(); };
    ChkLstBx->OnClick = [this](TObject*) { SelectionChanged(); };
    ChkLstBx->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { ShowHintAt(x, y); };
    AnswerCmbBx->OnChange = [this](TObject*) { AnswerChanged(); };
}

void TOptionalMsgForm::Open(const TOptionalAnswers& answers) {
    Answers = answers;
    const std::vector<uint8_t>& order = OptionalMessageOrder();
    TControlCanvas& canvas = ChkLstBx->Canvas();
    // The scroll bar's width is taken off whether or not one is showing, so its appearance does
    // not cover the text.
    const int32_t room =
        ChkLstBx->GetClientWidth() - ChkLstBx->GetItemHeight() - GetSystemMetrics(SM_CXVSCROLL) - 10;
    ChkLstBx->Items().Clear();
    cut_.assign(order.size(), false);
    for (size_t i = 0; i < order.size(); ++i) {
        std::string text = ItemText(static_cast<int32_t>(i));
        if (canvas.TextWidth(text) > room) {
            // Remembered so that ShowHintAt offers the full text for this row. The loop below
            // measures with the dots included and also ends when nothing is left of the text.
            cut_[i] = true;
            while (!text.empty() && canvas.TextWidth(text + "...") > room) text.pop_back();
            text += "...";
        }
        ChkLstBx->Items().Add(text);
        ChkLstBx->SetChecked(static_cast<int32_t>(i), (Answers[order[i]] & kNotAsked) ? cbsUnchecked : cbsChecked);
    }
    ChkLstBx->SetItemIndex(0);
    SelectionChanged();
}

void TOptionalMsgForm::ChecksChanged() {
    const std::vector<uint8_t>& order = OptionalMessageOrder();
    // Goes through all rows but touches just the bytes that disagree with their check box, so
    // answers chosen for other messages survive.
    for (size_t i = 0; i < order.size(); ++i) {
        uint8_t& answer = Answers[order[i]];
        const bool asked = ChkLstBx->GetChecked(static_cast<int32_t>(i)) == cbsChecked;
        // Clears the whole byte, so an answer chosen earlier is forgotten once the message is
        // asked again.
        if (asked && (answer & kNotAsked)) answer = 0;
        if (!asked && !(answer & kNotAsked))
            answer = static_cast<uint8_t>(kNotAsked | AssumedAnswer(answer, OptionalMessage(order[i]).buttons));
    }
    // The selected message may have been switched on or off, which decides whether the answer box
    // shows.
    SelectionChanged();
}

void TOptionalMsgForm::SelectionChanged() {
    const std::vector<uint8_t>& order = OptionalMessageOrder();
    const int32_t index = ChkLstBx->GetItemIndex();
    const bool off = index >= 0 && index < static_cast<int32_t>(order.size()) && (Answers[order[index]] & kNotAsked);
    comboButtons_.clear();
    AnswerCmbBx->Items().Clear();
    if (off) {
        const uint16_t buttons = OptionalMessage(order[index]).buttons;
        const int assumed = AssumedAnswer(Answers[order[index]], buttons);
        for (int i = 0; i < kMsgButtonCount; ++i) {
            if (i == kCancelButton || !(buttons >> i & 1)) continue;
            // Skipped buttons make positions and button indexes differ: if a message has buttons 1
            // and 2, they stand at positions 0 and 1.
            comboButtons_.push_back(i);
            AnswerCmbBx->Items().Add(WithoutAmpersand(MsgDlgButtonCaption(i)));
        }
        for (size_t i = 0; i < comboButtons_.size(); ++i)
            if (comboButtons_[i] == assumed) AnswerCmbBx->SetItemIndex(static_cast<int32_t>(i));
    }
    Lbl2->SetVisible(off);
    AnswerCmbBx->SetVisible(off);
}

void TOptionalMsgForm::AnswerChanged() {
    const std::vector<uint8_t>& order = OptionalMessageOrder();
    const int32_t index = ChkLstBx->GetItemIndex();
    const int32_t chosen = AnswerCmbBx->GetItemIndex();
    if (index < 0 || index >= static_cast<int32_t>(order.size())) return;
    // The vector is empty while the selected message is asked, so this test also keeps such a
    // message from being switched off here.
    if (chosen < 0 || chosen >= static_cast<int32_t>(comboButtons_.size())) return;
    Answers[order[index]] = static_cast<uint8_t>(kNotAsked | comboButtons_[chosen]);
}

void TOptionalMsgForm::ShowHintAt(int x, int y) {
    const int32_t index = ChkLstBx->ItemAtPos({x, y});
    const bool cut = index >= 0 && index < static_cast<int32_t>(cut_.size()) && cut_[index];
    const std::string hint = cut ? ItemText(index) : std::string();
    // Without this test each mouse move over the same row would cancel the hint again.
    if (hint == ChkLstBx->Hint()) return;
    ChkLstBx->SetHint(hint);
    if (TApp* app = Application()) app->CancelHint();
}

bool ShowOptionalMessagesDialog(TOptionalAnswers& answers) {
    RegisterFormatFormClasses();
    RegisterClassList({&TOptionalMsgForm::StaticClass(), &TCheckListBox::StaticClass()});
    std::unique_ptr<TOptionalMsgForm> form(NewForm<TOptionalMsgForm>(nullptr));
    form->Open(answers);
    TApp* app = Application();
    // The pause belongs to the whole application, so it is put back right after ShowModal, before
    // the result is looked at. A pause of 500 is 5000 while the dialog is open.
    const int32_t pause = app ? app->HintPause() : 0;
    if (app) app->SetHintPause(pause * kHintPauseFactor);
    const bool ok = form->ShowModal() == mrOK;
    if (app) app->SetHintPause(pause);
    if (!ok) return false;
    answers = form->Answers;
    return true;
}
