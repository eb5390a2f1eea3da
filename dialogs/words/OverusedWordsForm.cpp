// The Overused Words window. Its searches are the writing tools' (tools/words); the window keeps only the frequency
// list it last built and what that list was built from, so that activating the window or switching pages rebuilds
// the list only when the document or the list's options changed since.
#include "dialogs/words/OverusedWordsForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/StrLstEditForm.h"
#include "dialogs/format/UndefinedValues.h"
#include "dialogs/words/OverusedWordsLstBxHintWindow.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/paragraphs/Par.h"
#include "document/statistics/WordFrequencies.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/NumberFormat.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/OverusedWordsData.h"
#include "framework/application/Hints.h"
#include "framework/base/UtilityWindow.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/menus/Menu.h"
#include "framework/own/Bevel.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"
#include "layout/pagination/Pagination.h"
#include "tools/words/LongSentenceSearch.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/RepetitionSearch.h"
#include "tools/words/WordForms.h"

namespace {

// Finds close repetitions, long sentences and word frequencies in the active document, one job to
// a page of a single window made on demand. Handlers wired in AfterFormLoad read the edits and
// option flags and call the searches, and UpdateControls then brings the buttons into line. For
// frequencies, RefreshFrequencies collects, builds and orders entries_ and fills the list box,
// whose rows share their indexes with entries_. The word lists live in shared language data, so an
// edit to them has to be followed by dropping or updating what was derived from them.
constexpr COLORREF kUnwantedColour = 0x0000FF;
// A change in one of these bits makes the list stale. The alphabetical bit is left out, since a
// new sort order only needs the present entries ordered again.
constexpr uint8_t kListOptionBits = ooUnwantedFirst | ooGroupForms | ooNumerals | ooPhrases;
constexpr int32_t kSentencePanel = 2;
constexpr int32_t kMessagePanel = 0;
constexpr int32_t kItemHeight = 17;
constexpr int32_t kImageButtonSize = 22;

std::unique_ptr<TOverusedWordsForm>& TheForm() {
    static std::unique_ptr<TOverusedWordsForm> form;
    return form;
}

struct TWordListTexts {
    const char* caption;
    const char* label;
    const char* explanation;
};

// Indexed by the button tag: 0 words to ignore, 1 inflected forms, 2 homophones. WordlistBtnClick
// picks the list by the same number, so the order has to match.
constexpr TWordListTexts kWordLists[] = {
    {"Words to ignore: %s",
     "Word to &ignore:", "Enter word pairs.\rSeparate words with a comma.\r\rExample: problem,problematic"},
    {"Inflected forms: %s", "&Inflected forms:",
     "Enter sets of two or more words.\rSeparate words with a comma.\r\rExamples:\rclose,closing\rbad,worse,worst"},
    {"Homophones: %s", "&Homophones:",
     "Enter sets of two or more words.\rSeparate words with a comma.\r\rExamples:\rI,eye\rallusion,elusion,illusion"},
};

struct TImageButtonTexts {
    const char* face;  // the toolbar pictures are not in the program yet: a short caption stands for each
    const char* hint;
};

// The order is also that of the index passed to ImageButtonClick and of the down states in
// UpdateControls; a button moved here has to move there too.
constexpr TImageButtonTexts kImageButtons[] = {
    {"AZ", "Sort in alphabetical order"}, {"9..1", "Sort by frequency"}, {"!", "Bring unwanted words to top"},
    {"~", "Group inflected forms"},       {"12", "Report numerals"},     {"\"..\"", "Report phrases"},
};

// AddListExplanation is handed only the editor, so the chosen list reaches it through this
// variable, set just before the editor is opened.
int32_t gExplanationTag = 0;

// Plain replacement of the first %s, not printf formatting, so a percent sign in the name does no
// harm; a format without %s comes back unchanged.
std::string WithName(const char* format, const std::string& name) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

// The explanation of the list under the editor's list box; the dialog grows to hold it.
void AddListExplanation(TStrLstEditForm& editor) {
    const std::string text = kWordLists[gExplanationTag].explanation;
    auto* label = new TLabel(&editor);
    label->SetAutoSize(false);
    label->SetParent(&editor);
    label->SetCaption(text);
    // Every carriage return starts a line: the text for words to ignore has three, so four lines,
    // and with a line height of 13 the label is 4 * 13 + 5 = 57 pixels high.
    const int32_t lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\r')) + 1;
    const int32_t lineHeight = std::max(editor.Font().GetHeight(), 13);
    const int32_t height = lines * lineHeight + 5;
    const int32_t top = editor.StrLstBx->Top() + editor.StrLstBx->Height() + 10;
    const int32_t grow = height + ScaleForLargeFont(5);
    for (int i = 0; i < editor.ControlCount(); ++i) {
        TControl* c = editor.GetControl(i);
        // The label is already among the editor's controls and gets its own bounds below, so it is
        // left out of the shift that makes room for it.
        if (c != label && c->Top() >= top) c->SetTop(c->Top() + grow);
    }
    label->SetBounds(editor.StrLstBx->Left(), top, editor.GetClientWidth() - 2 * editor.StrLstBx->Left(), height);
    editor.SetClientHeight(editor.GetClientHeight() + grow);
    if (TDlgButtons* row = editor.DlgButtons()) row->CreateButtons();
}

bool SameWord(const std::string& a, const std::string& b) {
    return CompareTextLoc(a, b) == 0;
}

// Carries the arguments of MarkUnwanted through the void pointer of the document walk. It lives on
// that method's stack, so it is valid only during the call.
struct TMarkContext {
    std::string word;
    bool unwanted;
};

// The word's first record in a document's collection takes or loses the unwanted mark.
void MarkInDocument(TDoc& doc, void* context) {
    const auto& mark = *static_cast<const TMarkContext*>(context);
    if (!doc.WordFrequencies) return;
    TWordFrequencies& f = *doc.WordFrequencies;
    for (int i = 0; i < f.Count(); ++i)
        if (SameWord(f.Text(i), mark.word)) f.Positions[static_cast<size_t>(f.FirstRecord(i))].Ignored = mark.unwanted;
}

// RefreshFrequencies takes a missing collection as stale even when the change stamps still match,
// so this alone makes the next unforced refresh collect again.
void MakeStale(TDoc& doc, void*) {
    doc.WordFrequencies.reset();
}

// A closed window collects nothing again soon: the memory kept for collecting again goes.
void ReleaseWorkingMemory(TDoc& doc, void*) {
    // The collection itself stays, so a window opened again can find its list still current.
    if (doc.WordFrequencies) doc.WordFrequencies->ReleaseScratch();
}

}  // namespace

const TOverusedWordsFormServices& OverusedFormServices() {
    return Answers<TOverusedWordsFormServices>();
}

bool ValidatePairEntry(const std::string& text) {
    return ValidWordListEntry(text, true);
}

bool ValidateGroupEntry(const std::string& text) {
    return ValidWordListEntry(text, false);
}

// Pairs each control's name with the member that holds it. The picture buttons and the popup menu
// are absent because AfterFormLoad creates them in code.
const TClassInfo& TOverusedWordsForm::StaticClass() {
    static const TClassInfo info("TOverusedWordsForm", &TFloatingNonModalForm::StaticClass(),
                                 FormCreator<TOverusedWordsForm>(), {},
                                 {PublishField<&TOverusedWordsForm::PgCtrl>("PgCtrl"),
                                  PublishField<&TOverusedWordsForm::TooCloseTabSheet>("TooCloseTabSheet"),
                                  PublishField<&TOverusedWordsForm::StatsTabSheet>("StatsTabSheet"),
                                  PublishField<&TOverusedWordsForm::SentTabSheet>("SentTabSheet"),
                                  PublishField<&TOverusedWordsForm::L>("L"),
                                  PublishField<&TOverusedWordsForm::OptionsLbl>("OptionsLbl"),
                                  PublishField<&TOverusedWordsForm::InflectChkBx>("InflectChkBx"),
                                  PublishField<&TOverusedWordsForm::InflectBtn>("InflectBtn"),
                                  PublishField<&TOverusedWordsForm::HomophoneChkBx>("HomophoneChkBx"),
                                  PublishField<&TOverusedWordsForm::HomophoneBtn>("HomophoneBtn"),
                                  PublishField<&TOverusedWordsForm::MinDistLbl>("MinDistLbl"),
                                  PublishField<&TOverusedWordsForm::MinDistUpDnEdt>("MinDistUpDnEdt"),
                                  PublishField<&TOverusedWordsForm::WordsLbl>("WordsLbl"),
                                  PublishField<&TOverusedWordsForm::PrevBtn>("PrevBtn"),
                                  PublishField<&TOverusedWordsForm::NextBtn>("NextBtn"),
                                  PublishField<&TOverusedWordsForm::IgnoreBtn>("IgnoreBtn"),
                                  PublishField<&TOverusedWordsForm::IgnoredBtn>("IgnoredBtn"),
                                  PublishField<&TOverusedWordsForm::WordLstLbl>("WordLstLbl"),
                                  PublishField<&TOverusedWordsForm::WordLstBx>("WordLstBx"),
                                  PublishField<&TOverusedWordsForm::AbortedPanel>("AbortedPanel"),
                                  PublishField<&TOverusedWordsForm::AbortedLbl>("AbortedLbl"),
                                  PublishField<&TOverusedWordsForm::ResumeBtn>("ResumeBtn"),
                                  PublishField<&TOverusedWordsForm::PrevOccurBtn>("PrevOccurBtn"),
                                  PublishField<&TOverusedWordsForm::NextOccurBtn>("NextOccurBtn"),
                                  PublishField<&TOverusedWordsForm::SelAllBtn>("SelAllBtn"),
                                  PublishField<&TOverusedWordsForm::UnwantedBtn>("UnwantedBtn"),
                                  PublishField<&TOverusedWordsForm::AddToUnwantedBtn>("AddToUnwantedBtn"),
                                  PublishField<&TOverusedWordsForm::RmvFromUnwantedBtn>("RmvFromUnwantedBtn"),
                                  PublishField<&TOverusedWordsForm::SentOptionsLbl>("SentOptionsLbl"),
                                  PublishField<&TOverusedWordsForm::SentSizeLbl>("SentSizeLbl"),
                                  PublishField<&TOverusedWordsForm::SentSizeEdt>("SentSizeEdt"),
                                  PublishField<&TOverusedWordsForm::SentWordsLbl>("SentWordsLbl"),
                                  PublishField<&TOverusedWordsForm::SentPrevBtn>("SentPrevBtn"),
                                  PublishField<&TOverusedWordsForm::SentNextBtn>("SentNextBtn")});
    return info;
}

TOverusedWordsForm::TOverusedWordsForm(TComponent* owner) : TFloatingNonModalForm(owner) {
    BottomOffset = 1;
}

TOverusedWordsForm::~TOverusedWordsForm() = default;

void TOverusedWordsForm::AfterFormLoad() {
    TFloatingNonModalForm::AfterFormLoad();
    MinDistLbl->SetCaption("Ign&ore repetitions\rseparated by at least");
    RmvFromUnwantedBtn->SetCaption("\x96");
    AddToUnwantedBtn->SetHint("Add highlighted item to Unwanted Words & Phrases");
    RmvFromUnwantedBtn->SetHint("Remove highlighted item from Unwanted Words & Phrases");
    // A line runs from 6 pixels after each heading to x = 360: a label at 8 that is 46 wide gives
    // left = 60 and a width of 300.
    for (auto [label, sheet] : {std::pair{OptionsLbl, TooCloseTabSheet}, std::pair{SentOptionsLbl, SentTabSheet}}) {
        auto* bevel = new TBevel(this);
        bevel->SetShape(bsTopLine);
        bevel->SetParent(sheet);
        const int32_t left = label->Left() + label->Width() + 6;
        bevel->SetBounds(left, label->Top() + label->Height() / 2, 360 - left, 2);
    }
    InflectBtn->SetTag(1);
    HomophoneBtn->SetTag(2);
    // The lower limits 1 and 2 and the upper limit 500 are repeated in ShowOverusedWords, which
    // clamps the stored options to them; change both together.
    for (auto [edit, low] : {std::pair{MinDistUpDnEdt, 1}, std::pair{SentSizeEdt, 2}}) {
        edit->SetMin(low);
        edit->SetMax(500);
        edit->SetRangeCheck(true);
        edit->SetNotifyChanges(true);
    }

    // A fixed row height is relied on by EntryHint, which divides by it to find the row under the
    // mouse.
    WordLstBx->SetStyle(lbOwnerDrawFixed);
    WordLstBx->Font().SetName("Arial");
    WordLstBx->SetItemHeight(ScaleForLargeFont(kItemHeight));
    WordLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawEntry(index, rect, static_cast<uint32_t>(state));
    };
    WordLstBx->OnClick = [this](TObject*) {
        if (ready_) UpdateControls();
    };
    WordLstBx->OnDblClick = [this](TObject*) { SelAllBtnClick(); };
    WordLstBx->HintHandler = [this](TMessage& m) {
        auto* info = reinterpret_cast<THintInfo*>(m.lParam);
        // The result stays 1, which means no hint, until the fields are filled in; it is set to 0
        // only for a row whose text is cut short.
        m.result = 1;
        if (!info) return;
        int32_t entry = -1;
        TRect item{};
        if (!EntryHint(info->CursorPos.x, info->CursorPos.y, entry, item)) return;
        const TPoint32 origin = WordLstBx->ClientToScreen({item.left, item.top});
        TOverusedHintPlace& place = OverusedHintPlace();
        place.item = {origin.x, origin.y, origin.x + item.Width(), origin.y + item.Height()};
        place.fontHeight = WordLstBx->Font().GetHeight();
        place.charset = GetLocaleCharset(static_cast<LCID32>(listLanguage_), true);
        info->HintWindowClass = &TOverusedWordsLstBxHintWindow::StaticClass();
        info->HintStr = CodePageToWide(entries_[static_cast<size_t>(entry)].text, GetLocaleAnsiCodePage(listLanguage_));
        // Points into entries_, so it holds only until the list is built again.
        info->HintData = &entries_[static_cast<size_t>(entry)];
        info->KeepRect = true;
        info->ReshowTimeout = 200;
        m.result = 0;
    };
    WordLstBxPopupMenu = new TPopupMenu(this);
    auto* send = new TMenuItem(nullptr);
    send->SetCaption("Send to &Clipboard");
    send->OnClick = [this](TObject*) { SendToClipboardClick(); };
    WordLstBxPopupMenu->Items()->Add(send);
    WordLstBx->SetPopupMenu(WordLstBxPopupMenu);

    for (int32_t i = 0; i < 6; ++i) {
        auto* button = new TSpeedButton(this);
        button->SetParent(StatsTabSheet);
        button->SetFlat(true);
        button->SetCaption(kImageButtons[i].face);
        button->SetHint(kImageButtons[i].hint);
        button->OnClick = [this, i](TObject*) { ImageButtonClick(i); };
        ImageButtons[i] = button;
    }
    LayoutImageButtons();

    InflectChkBx->OnClick = [this](TObject*) {
        if (!ready_) return;
        uint8_t& flags = Options().misc.overusedFlags;
        flags = static_cast<uint8_t>(InflectChkBx->Checked() ? flags | ooInflectedForms : flags & ~ooInflectedForms);
        UpdateControls();
    };
    HomophoneChkBx->OnClick = [this](TObject*) {
        if (!ready_) return;
        uint8_t& flags = Options().misc.overusedFlags;
        flags = static_cast<uint8_t>(HomophoneChkBx->Checked() ? flags | ooHomophones : flags & ~ooHomophones);
        UpdateControls();
    };
    for (TButton* b : {IgnoredBtn, InflectBtn, HomophoneBtn})
        b->OnClick = [this, b](TObject*) { WordlistBtnClick(b->Tag()); };
    PrevBtn->OnClick = [this](TObject*) { FindRepetitionClick(false); };
    NextBtn->OnClick = [this](TObject*) { FindRepetitionClick(true); };
    IgnoreBtn->OnClick = [this](TObject*) { IgnoreBtnClick(); };
    SentPrevBtn->OnClick = [this](TObject*) { FindSentenceClick(false); };
    SentNextBtn->OnClick = [this](TObject*) { FindSentenceClick(true); };
    PrevOccurBtn->OnClick = [this](TObject*) { FindOccurrenceClick(false); };
    NextOccurBtn->OnClick = [this](TObject*) { FindOccurrenceClick(true); };
    SelAllBtn->OnClick = [this](TObject*) { SelAllBtnClick(); };
    UnwantedBtn->OnClick = [this](TObject*) { UnwantedBtnClick(); };
    AddToUnwantedBtn->OnClick = [this](TObject*) { AddRmvUnwantedClick(true); };
    RmvFromUnwantedBtn->OnClick = [this](TObject*) { AddRmvUnwantedClick(false); };
    ResumeBtn->OnClick = [this](TObject*) { ResumeBtnClick(); };
    L->OnClick = [this](TObject*) {
        // The position is taken before Hide, because RememberPosition does nothing for a hidden
        // window.
        RememberPosition();
        Hide();
        ReleaseCollectionMemory();
    };
    OnClose = [this](TObject*, TCloseAction&) {
        RememberPosition();
        ReleaseCollectionMemory();
    };
    PgCtrl->OnChange = [this](TObject*) {
        if (!ready_) return;
        const bool sentences = PgCtrl->ActivePage() == SentTabSheet;
        NextBtn->SetDefault(!sentences);
        SentNextBtn->SetDefault(sentences);
        RefreshFrequencies(false);
    };
    OnActivate = [this](TObject*) {
        // The document may have been edited or another made active in the meantime; the stamps
        // keep this cheap when nothing changed.
        if (ready_) RefreshFrequencies(false);
    };
    OnDeactivate = [this](TObject*) {
        RememberPosition();
        if (OverusedFormServices().statusText) OverusedFormServices().statusText(kMessagePanel, {});
    };
    // Set last, so that the guarded handlers ignore events raised while the controls are being set
    // up.
    ready_ = true;
}

void TOverusedWordsForm::ReleaseCollectionMemory() {
    if (OverusedFormServices().forEachDocument)
        OverusedFormServices().forEachDocument(ReleaseWorkingMemory, nullptr);
    else if (TDoc* doc = Doc())
        ReleaseWorkingMemory(*doc, nullptr);
}

// The options keep where the window was last seen, for the next run.
void TOverusedWordsForm::RememberPosition() {
    if (!Visible()) return;
    Options().misc.overusedX = Left();
    Options().misc.overusedY = Top();
}

// One row whose right end is the list's right edge, 3 pixels apart and 3 above the list.
void TOverusedWordsForm::LayoutImageButtons() {
    const int32_t size = ScaleForLargeFont(kImageButtonSize), gap = ScaleForLargeFont(3);
    int32_t right = WordLstBx->Left() + WordLstBx->Width();
    // Placed from the right: unscaled, with the list's right edge at 200, button 5 spans 178 to
    // 200 and button 4 spans 153 to 175.
    for (int32_t i = 5; i >= 0; --i) {
        ImageButtons[i]->SetBounds(right - size, WordLstBx->Top() - gap - size, size, size);
        right -= size + gap;
    }
}

// Asked anew on each use and possibly null. The only document pointer the form keeps, builtDoc_,
// is compared and not followed.
TDoc* TOverusedWordsForm::Doc() const {
    return ShellActiveDoc();
}

// Called by the search and selection handlers before they touch the caret, so that header or
// footer editing has ended by then.
void TOverusedWordsForm::LeaveHeaderFooter(TDoc& doc) {
    if (doc.EditedHeaderFooter && OverusedFormServices().leaveHeaderFooter)
        OverusedFormServices().leaveHeaderFooter(doc);
}

TOverusedPage TOverusedWordsForm::Page() const {
    const TTabSheet* page = PgCtrl->ActivePage();
    return page == StatsTabSheet ? opFrequencies : page == SentTabSheet ? opSentences : opRepetitions;
}

void TOverusedWordsForm::SetPage(TOverusedPage page) {
    TTabSheet* sheet = page == opFrequencies ? StatsTabSheet : page == opSentences ? SentTabSheet : TooCloseTabSheet;
    if (PgCtrl->ActivePage() != sheet) {
        PgCtrl->SetActivePage(sheet);
        // Called by hand so that the default button and the frequency list follow a page set from
        // code as they follow a click.
        if (PgCtrl->OnChange) PgCtrl->OnChange(PgCtrl);
    }
}

int32_t TOverusedWordsForm::LanguageOfContext() {
    TDoc* doc = Doc();
    if (!doc) return static_cast<int32_t>(GetUserDefaultLangID());
    TDocPosRec at = doc->CaretPos;
    if (ShowsRepetition(*doc)) at = doc->Selection->GetRange(0)->StartPos;
    return doc->GetLanguageAt(at.ParIndex, at.CharIndex + 1);
}

void TOverusedWordsForm::UpdateControls() {
    // Setting the boxes may raise their click events; with ready_ held down by the guard, those
    // handlers return without writing options or calling back here.
    TReadyGuard guard(ready_);
    const uint8_t flags = Options().misc.overusedFlags;
    InflectChkBx->SetChecked((flags & ooInflectedForms) != 0);
    InflectBtn->SetEnabled((flags & ooInflectedForms) != 0);
    HomophoneChkBx->SetChecked((flags & ooHomophones) != 0);
    HomophoneBtn->SetEnabled((flags & ooHomophones) != 0);
    TDoc* doc = Doc();
    IgnoreBtn->SetEnabled(doc && ShowsRepetition(*doc));

    // The panel covers exactly the list's area and the two are shown in turn, so a cancelled
    // collection is replaced by the offer to resume.
    AbortedPanel->SetBounds(WordLstBx->Left(), WordLstBx->Top(), WordLstBx->Width(), WordLstBx->Height());
    AbortedPanel->SetVisible(aborted_);
    WordLstBx->SetVisible(!aborted_);
    const bool listed = !aborted_ && !entries_.empty();
    PrevOccurBtn->SetEnabled(listed);
    NextOccurBtn->SetEnabled(listed);
    SelAllBtn->SetEnabled(listed);
    UnwantedBtn->SetEnabled(!aborted_);
    // An entry can have several parts. If one of two is unwanted, Remove is enabled and Add is
    // not, so the two buttons are never both enabled.
    bool anyUnwanted = false;
    if (listed && SelectedEntry() >= 0)
        for (const auto& part : EntryParts(entries_[static_cast<size_t>(SelectedEntry())].text))
            anyUnwanted = anyUnwanted || IsUnwantedWord(part);
    RmvFromUnwantedBtn->SetEnabled(listed && anyUnwanted);
    AddToUnwantedBtn->SetEnabled(listed && !anyUnwanted);
    // Same order as kImageButtons. The first two show the two states of one bit, so exactly one of
    // them is down.
    const bool down[6] = {(flags & ooAlphabetical) != 0, (flags & ooAlphabetical) == 0, (flags & ooUnwantedFirst) != 0,
                          (flags & ooGroupForms) != 0,   (flags & ooNumerals) != 0,     (flags & ooPhrases) != 0};
    for (int i = 0; i < 6; ++i) ImageButtons[i]->SetDown(down[i]);
}

bool TOverusedWordsForm::CheckEdit(TUpDownEdit& edit, int32_t& value) {
    if (edit.IsValid() && edit.ReadNumber(edit.GetCaption(), value) == TNumberRead::ok) return true;
    // Browsing can run a search while the window is hidden, so it is shown before CheckValue deals
    // with the bad entry.
    if (!Visible()) ShowFloating(true);
    edit.CheckValue();
    return false;
}

bool TOverusedWordsForm::FindRepetitionClick(bool next) {
    int32_t distance = 0;
    if (!CheckEdit(*MinDistUpDnEdt, distance)) return false;
    TDoc* doc = Doc();
    if (!doc) return false;
    TMiscOptions& o = Options().misc;
    // The options are updated before the search, which takes its settings from them, and they keep
    // the new values even when nothing is found.
    o.minDistance = distance;
    o.overusedFlags = static_cast<uint8_t>(InflectChkBx->Checked() ? o.overusedFlags | ooInflectedForms
                                                                   : o.overusedFlags & ~ooInflectedForms);
    LeaveHeaderFooter(*doc);
    const bool found = FindRepetition(
        *doc, next, {o.minDistance, (o.overusedFlags & ooInflectedForms) != 0, (o.overusedFlags & ooHomophones) != 0});
    if (found) {
        // Both occurrences are brought into view, the first one last.
        const TDocPosRec first = doc->CaretPos;
        // The caret is lent to the scrolling: moved to the end of the second range, then put back
        // where the search left it.
        doc->CaretPos = doc->Selection->GetRange(1)->EndPos;
        doc->ScrollCaretIntoView(smTwoLines);
        doc->CaretPos = first;
        doc->ScrollCaretIntoView(smTwoLines);
    }
    UpdateControls();
    if (!found && !(OverusedFormServices().browsing && OverusedFormServices().browsing()))
        MsgBox(kNoRepetitionsMessage, mkInformation, mbOK);
    return found;
}

bool TOverusedWordsForm::FindSentenceClick(bool next) {
    int32_t size = 0;
    if (!CheckEdit(*SentSizeEdt, size)) return false;
    TDoc* doc = Doc();
    if (!doc) return false;
    Options().misc.sentSize = size;
    LeaveHeaderFooter(*doc);
    const int32_t words = FindLongSentence(*doc, next, Options().misc.sentSize);
    if (words > 0) {
        doc->ScrollCaretIntoView(smTwoLines);
        if (OverusedFormServices().statusText)
            OverusedFormServices().statusText(kSentencePanel, SentenceWordsText(words));
    } else if (!(OverusedFormServices().browsing && OverusedFormServices().browsing())) {
        MsgBox(kNoLongSentencesMessage, mkInformation, mbOK);
    }
    return words > 0;
}

void TOverusedWordsForm::IgnoreBtnClick() {
    if (TDoc* doc = Doc()) IgnoreShownRepetition(*doc);
    UpdateControls();
}

void TOverusedWordsForm::WordlistBtnClick(int32_t tag) {
    if (tag < 0 || tag > 2) return;
    const int32_t language = LanguageOfContext();
    TOverusedWords_LangData& data = OverusedLanguageData(language);
    std::vector<std::string>& list = tag == 0 ? data.wordPairs : tag == 1 ? data.userGroups : data.userSecondList;
    TStringListEditRequest request;
    request.caption = WithName(kWordLists[tag].caption, GetLocaleLanguageName(static_cast<LCID32>(language)));
    request.label = kWordLists[tag].label;
    request.check = tag == 0 ? ValidatePairEntry : ValidateGroupEntry;
    request.customise = AddListExplanation;
    request.showLoadSave = true;
    request.language = language;
    gExplanationTag = tag;
    if (!EditStringList(list, request)) return;
    list = TidyWordListEntries(list);
    if (tag == 0) std::sort(list.begin(), list.end());
    // The group index is built from the edited lists, so it is renewed and the word forms held for
    // the language are dropped after tidying, not before.
    data.BuildGroupIndex();
    ForgetWordForms(language);
}

// ---------------------------------------------------------------- frequencies

int32_t TOverusedWordsForm::SelectedEntry() {
    const int32_t index = WordLstBx->GetItemIndex();
    // After a cancelled collection the rows are still in the list box while entries_ is empty, so
    // a row index of 4 comes back as -1 instead of reaching past the end.
    return index >= 0 && index < static_cast<int32_t>(entries_.size()) ? index : -1;
}

bool TOverusedWordsForm::IsUnwantedWord(const std::string& word) {
    const TOverusedWords_LangData& data = OverusedLanguageData(listLanguage_);
    return std::any_of(data.exclusions.begin(), data.exclusions.end(),
                       [&](const std::string& e) { return data.WordsEqual(e, word); });
}

// With forced false the list is collected and built again if it is stale. With forced true nothing
// is collected: the present entries are ordered and filled in again, which suits a new sort order
// or a change already made in entries_. A cancelled list stays as it is until ResumeBtnClick
// clears aborted_.
void TOverusedWordsForm::RefreshFrequencies(bool forced) {
    TDoc* doc = Doc();
    if (Page() != opFrequencies || !doc || aborted_) {
        UpdateControls();
        return;
    }
    int32_t stamps[2] = {0, 0};
    doc->GetChangeStamps(stamps[0], stamps[1]);
    const uint8_t flags = Options().misc.overusedFlags;
    // The list is current only if the document, both change stamps and the list options all match
    // the last build. Switching phrases on changes a list bit and so rebuilds; switching the
    // alphabetical order does not.
    if (!forced && builtDoc_ == doc && doc->WordFrequencies && stamps[0] == builtStamps_[0] &&
        stamps[1] == builtStamps_[1] && (flags & kListOptionBits) == builtOptions_) {
        UpdateControls();
        return;
    }
    doc->PaginateToEnd();
    // The rows on screen and entries_ may not match from here on, so DrawEntry and EntryHint
    // return at once while busy_ is set.
    busy_ = true;
    std::string remembered;
    int32_t distance = 0;
    if (const int32_t sel = SelectedEntry(); sel >= 0) {
        // The word and its distance from the top row are taken before entries_ is replaced, so
        // that FillList can bring the selection back to the same place.
        remembered = EntryParts(entries_[static_cast<size_t>(sel)].text).front();
        distance = sel - WordLstBx->GetTopIndex();
    }
    if (!forced) {
        bool cancelled = false;
        {
            WordLstBx->BringToFront();
            // The other windows are disabled while collecting, so that the document is not edited
            // under the collection; the block ends this before the list is built.
            TTaskWindowsDisabled others(HandleAllocated() ? Handle() : nullptr);
            const TOverusedWordsFormServices& s = OverusedFormServices();
            if (s.beginLongOperation) s.beginLongOperation();
            const bool collected = doc->CollectWordFrequencies();
            // endLongOperation stands first so that short-circuiting cannot skip it: it has to
            // follow every beginLongOperation, even when the collection failed.
            cancelled = (s.endLongOperation && s.endLongOperation()) || !collected || !doc->WordFrequencies;
        }
        listLanguage_ = doc->GetMainLanguage();
        if (cancelled) {
            aborted_ = true;
            entries_.clear();
        } else {
            entries_ =
                BuildFrequencyList(*doc->WordFrequencies, flags, listLanguage_, OverusedLanguageData(listLanguage_));
        }
    }
    busy_ = false;
    if (!aborted_) {
        OrderFrequencyList(entries_, flags, listLanguage_);
        FillList(remembered, distance);
    }
    if (!forced) {
        // A cancelled build leaves no document on record, so the next unforced refresh after
        // Resume collects again.
        builtDoc_ = aborted_ ? nullptr : doc;
        // Read again instead of reusing the earlier stamps, so that changes made by paginating or
        // collecting do not make the new list look stale.
        doc->GetChangeStamps(builtStamps_[0], builtStamps_[1]);
        builtOptions_ = flags & kListOptionBits;
    }
    UpdateControls();
}

void TOverusedWordsForm::FillList(const std::string& rememberedWord, int32_t distance) {
    TReadyGuard guard(ready_);
    WordLstBx->Font().SetCharset(GetLocaleCharset(static_cast<LCID32>(listLanguage_), true));
    {
        TUpdateScope update(WordLstBx->Items());
        WordLstBx->Items().Clear();
        for (const auto& e : entries_) WordLstBx->Items().Add(e.text);
    }
    const int32_t sel =
        FindRememberedEntry(entries_, rememberedWord, (Options().misc.overusedFlags & ooGroupForms) != 0);
    WordLstBx->SetItemIndex(sel);
    if (sel < 0) return;
    const int32_t rows = std::max(1, WordLstBx->GetClientHeight() / std::max(1, WordLstBx->GetItemHeight()));
    // Keeps the selected row at its old distance from the top, but inside the view. With 10 rows
    // and sel 40, distance 3 gives top row 37; distance 12 gives 31, with the selection at the
    // bottom; distance -5 gives 40, with the selection at the top.
    WordLstBx->SetTopIndex(std::min(sel, std::max({0, sel - distance, sel - rows + 1})));
}

void TOverusedWordsForm::DrawEntry(int32_t index, const TRect& rect, uint32_t state) {
    if (busy_ || aborted_ || index < 0 || index >= static_cast<int32_t>(entries_.size())) return;
    const TFrequencyEntry& e = entries_[static_cast<size_t>(index)];
    HDC dc = WordLstBx->Canvas().Handle();
    RECT item{rect.left, rect.top, rect.right, rect.bottom};
    const bool selected = (state & ODS_SELECTED) != 0;
    FillRect(dc, &item, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    // Unwanted words stay red on a selected row too; a COLORREF has red in its lowest byte.
    SetTextColor(dc, e.unwanted ? kUnwantedColour : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string count = FormatNumberSpaced(e.Count());
    const int32_t countWidth = EntryCountWidth(dc, e.Count());
    std::string text = e.text;
    // The 15 pixels cover the margin of 4 on both sides and a space of 7 before the count: a row
    // 150 wide with a count of 20 leaves 115 for the word.
    const int32_t room = rect.Width() - countWidth - 15;
    // Characters go from the end until the rest fits together with the three dots; if nothing
    // fits, the dots stand alone.
    if (EntryTextWidth(dc, text) > room) {
        while (!text.empty() && EntryTextWidth(dc, text + "...") > room) text.pop_back();
        text += "...";
    }
    RECT left{rect.left + 4, rect.top, rect.right, rect.bottom};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &left,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    LOGFONTA lf{};
    GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, bold);
    RECT right{rect.left, rect.top, rect.right - 4, rect.bottom};
    DrawTextA(dc, count.c_str(), static_cast<int>(count.size()), &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The old font goes back first, as a font must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(bold);
}

bool TOverusedWordsForm::EntryHint(int32_t x, int32_t y, int32_t& entry, TRect& itemRect) {
    if (busy_ || aborted_ || !WordLstBx->HandleAllocated() || x < 0) return false;
    // At y = 40 with rows 17 high and the top row at 10, the entry is 40 / 17 + 10 = 12.
    entry = y / std::max(1, WordLstBx->GetItemHeight()) + WordLstBx->GetTopIndex();
    if (entry < 0 || entry >= static_cast<int32_t>(entries_.size())) return false;
    HDC dc = GetDC(WordLstBx->Handle());
    HGDIOBJ old = SelectObject(dc, WordLstBx->Font().RequireHandle());
    const TFrequencyEntry& e = entries_[static_cast<size_t>(entry)];
    // The same 15 pixels as in DrawEntry, so the hint appears for rows whose text is cut there:
    // 120 + 20 + 15 = 155 needs a hint in a list 150 wide.
    const int32_t needed = EntryTextWidth(dc, e.text) + EntryCountWidth(dc, e.Count()) + 15;
    SelectObject(dc, old);
    ReleaseDC(WordLstBx->Handle(), dc);
    if (WordLstBx->GetClientWidth() >= needed) return false;
    itemRect = WordLstBx->ItemRect(entry);
    return true;
}

// The list's places are checked against the document: an edit made since the last build rebuilds the list first.
bool TOverusedWordsForm::PlaceInDocument(TDoc& doc, const TWordPosRec& r) {
    // The paragraph number is tested first, because the last test fetches that paragraph.
    return r.Par >= 0 && r.Par < doc.GetParCount() && r.First >= 0 && r.First <= r.End &&
           r.End <= doc.GetPar(r.Par)->GetCharCount();
}

void TOverusedWordsForm::FindOccurrenceClick(bool next) {
    RefreshFrequencies(false);
    TDoc* doc = Doc();
    const int32_t sel = SelectedEntry();
    if (!doc || sel < 0) return;
    LeaveHeaderFooter(*doc);
    const TWordPosRec* r =
        StepOccurrence(entries_[static_cast<size_t>(sel)], doc->CaretPos.ParIndex, doc->CaretPos.CharIndex, next);
    if (!r || !PlaceInDocument(*doc, *r)) return;
    // The range runs from the end back to the start and the caret goes to the start, which is the
    // position the next step counts from.
    doc->Select(r->Par, r->End, r->Par, r->First);
    doc->CaretPos.ParIndex = r->Par;
    doc->CaretPos.CharIndex = r->First;
    doc->SelectionChanged();
    doc->ScrollCaretIntoView(smTwoLines);
}

void TOverusedWordsForm::SelAllBtnClick() {
    RefreshFrequencies(false);
    TDoc* doc = Doc();
    const int32_t sel = SelectedEntry();
    if (!doc || sel < 0) return;
    LeaveHeaderFooter(*doc);
    const TFrequencyEntry& e = entries_[static_cast<size_t>(sel)];
    bool first = true;
    for (const TWordPosRec& r : e.places) {
        // Places that no longer fit the document are skipped; if none fits, first stays true and
        // the selection is left alone.
        if (!PlaceInDocument(*doc, r)) continue;
        if (first) {
            // Select replaces the old selection, so it takes the first range; the others are added
            // to it.
            doc->Select(r.Par, r.End, r.Par, r.First);
            first = false;
        } else {
            TDocRangeRec range{};
            SetDocRange(r.Par, r.First, r.Par, r.End, range);
            doc->Selection->Add(range);
        }
    }
    if (first) return;
    doc->CaretPos = doc->Selection->GetRange(0)->StartPos;
    doc->SelectionChanged();
    doc->RepaintRanges(nullptr, doc->Selection);  // Select painted only the first range
    doc->ScrollCaretIntoView(e.places.size() == 1 ? smMidWindow : smNearTop);
}

void TOverusedWordsForm::UnwantedBtnClick() {
    TDoc* doc = Doc();
    const int32_t language = doc ? doc->GetMainLanguage() : listLanguage_;
    TOverusedWords_LangData& data = OverusedLanguageData(language);
    TStringListEditRequest request;
    request.caption = WithName("Unwanted words: %s", GetLocaleLanguageName(static_cast<LCID32>(language)));
    request.label = "&Unwanted words && phrases:";
    request.showLoadSave = true;
    request.language = language;
    // The editor works on the language's own list. Once it is accepted, the collections of all
    // reachable documents are dropped, since their unwanted marks may rest on the old list.
    if (!EditStringList(data.exclusions, request)) return;
    if (OverusedFormServices().forEachDocument)
        OverusedFormServices().forEachDocument(MakeStale, nullptr);
    else if (doc)
        MakeStale(*doc, nullptr);
    RefreshFrequencies(false);
}

void TOverusedWordsForm::MarkUnwanted(const std::string& word, bool unwanted) {
    TMarkContext context{word, unwanted};
    if (OverusedFormServices().forEachDocument)
        OverusedFormServices().forEachDocument(MarkInDocument, &context);
    else if (TDoc* doc = Doc())
        MarkInDocument(*doc, &context);
}

void TOverusedWordsForm::AddRmvUnwantedClick(bool add) {
    const int32_t sel = SelectedEntry();
    if (sel < 0) return;
    TOverusedWords_LangData& data = OverusedLanguageData(listLanguage_);
    TFrequencyEntry& e = entries_[static_cast<size_t>(sel)];
    for (const auto& part : EntryParts(e.text)) {
        auto found = std::find_if(data.exclusions.begin(), data.exclusions.end(),
                                  [&](const std::string& x) { return data.WordsEqual(x, part); });
        // lower_bound keeps a sorted list sorted: "just" goes between "actually" and "really". A
        // word already present is not added twice.
        if (add && found == data.exclusions.end())
            data.exclusions.insert(std::lower_bound(data.exclusions.begin(), data.exclusions.end(), part), part);
        else if (!add)
            while (found != data.exclusions.end()) {
                // erase makes the iterator invalid, so the search starts over; this also removes
                // further entries that count as the same word.
                data.exclusions.erase(found);
                found = std::find_if(data.exclusions.begin(), data.exclusions.end(),
                                     [&](const std::string& x) { return data.WordsEqual(x, part); });
            }
        MarkUnwanted(part, add);
    }
    e.unwanted = add;
    // A phrase with a single occurrence is dropped once it is no longer unwanted. The erase
    // invalidates e, so nothing may use it after this line.
    if (!add && e.phrase && e.Count() == 1) entries_.erase(entries_.begin() + sel);
    // Marks and entry are already up to date, so ordering and refilling are enough.
    RefreshFrequencies(true);
}

void TOverusedWordsForm::ResumeBtnClick() {
    aborted_ = false;
    RefreshFrequencies(false);
}

void TOverusedWordsForm::ImageButtonClick(int32_t index) {
    uint8_t& flags = Options().misc.overusedFlags;
    // The two sort buttons force a reorder of the present entries; the other four flip a list
    // option, which makes the unforced refresh build anew. Clicking the sort button already in
    // force changes no flag.
    switch (index) {
        case 0:
            if (!(flags & ooAlphabetical)) {
                flags |= ooAlphabetical;
                RefreshFrequencies(true);
            }
            break;
        case 1:
            if (flags & ooAlphabetical) {
                flags = static_cast<uint8_t>(flags & ~ooAlphabetical);
                RefreshFrequencies(true);
            }
            break;
        case 2:
            flags ^= ooUnwantedFirst;
            RefreshFrequencies(false);
            break;
        case 3:
            flags ^= ooGroupForms;
            RefreshFrequencies(false);
            break;
        case 4:
            flags ^= ooNumerals;
            RefreshFrequencies(false);
            break;
        case 5:
            flags ^= ooPhrases;
            RefreshFrequencies(false);
            break;
        default: break;
    }
    UpdateControls();
}

void TOverusedWordsForm::SendToClipboardClick() {
    const std::string text = FrequencyListText(entries_);
    const std::wstring wide = CodePageToWide(text, GetLocaleAnsiCodePage(static_cast<LCID32>(listLanguage_)));
    if (!OpenClipboard(HandleAllocated() ? Handle() : nullptr)) return;
    EmptyClipboard();
    auto put = [](UINT format, const void* bytes, size_t size) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
        if (!block) return;
        if (void* p = GlobalLock(block)) {
            memcpy(p, bytes, size);
            GlobalUnlock(block);
            // On success the system owns the block and it must not be freed; otherwise it is freed
            // below.
            if (SetClipboardData(format, block)) return;
        }
        GlobalFree(block);
    };
    // The sizes include the terminating zero, which both text formats require.
    put(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    put(CF_TEXT, text.c_str(), text.size() + 1);
    CloseClipboard();
}

// ---------------------------------------------------------------- the one window

TOverusedWordsForm& OverusedWordsForm() {
    std::unique_ptr<TOverusedWordsForm>& form = TheForm();
    if (!form) {
        // The classes are registered before NewForm, which needs them to create the controls it
        // reads. Controls made in code, such as the picture buttons, need no entry.
        RegisterClassList({&TOverusedWordsForm::StaticClass(), &TPageControl::StaticClass(), &TTabSheet::StaticClass(),
                           &TLabel::StaticClass(), &TCheckBox::StaticClass(), &TButton::StaticClass(),
                           &TUpDownEdit::StaticClass(), &TListBox::StaticClass(), &TPanel::StaticClass(),
                           &TOverusedWordsLstBxHintWindow::StaticClass()});
        form.reset(NewForm<TOverusedWordsForm>(nullptr));
    }
    return *form;
}

bool OverusedWordsFormExists() {
    return TheForm() != nullptr;
}

void FreeOverusedWordsForm() {
    TheForm().reset();
}

// Creates the window and fills its edits without making it visible; an existing window is left
// untouched.
void ShowOverusedWords() {
    if (OverusedWordsFormExists()) return;
    TOverusedWordsForm& form = OverusedWordsForm();
    const TMiscOptions& o = Options().misc;
    // INT32_MIN in either coordinate stands for no remembered position, and the saved place is
    // then not set here.
    if (o.overusedX != INT32_MIN && o.overusedY != INT32_MIN) {
        form.SavedLeft = o.overusedX;
        form.SavedTop = o.overusedY;
    }
    // Clamped to the edits' ranges: a stored 0 becomes 1 and 900 becomes 500.
    form.MinDistUpDnEdt->SetValue(std::clamp<int32_t>(o.minDistance, 1, 500));
    form.SentSizeEdt->SetValue(std::clamp<int32_t>(o.sentSize, 2, 500));
    form.UpdateControls();
}

void ShowOverusedWordsWindow() {
    ShowOverusedWords();
    TOverusedWordsForm& form = OverusedWordsForm();
    if (form.Visible())
        form.BringToFront();
    else
        form.ShowFloating(true);
    form.UpdateControls();
}

// The window need not be visible: the search runs in the document, and CheckEdit shows the window
// only when the number entered is not valid.
void BrowseOverusedWords(bool sentences, bool next) {
    ShowOverusedWords();
    TOverusedWordsForm& form = OverusedWordsForm();
    form.SetPage(sentences ? opSentences : opRepetitions);
    if (sentences)
        form.FindSentenceClick(next);
    else
        form.FindRepetitionClick(next);
}
