// The Options dialog. Every control edits one settings-table row of the copy (OptionControls.cpp); a change
// rewrites the copy from all controls and refills them, so linked controls ("&All", the safeguard minutes,
// the document folder) always show what the copy holds.
#include "dialogs/options/OptionsEditorForm.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "dialogs/BackupForms.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/format/ColorCombo.h"
#include "dialogs/StrEditForm.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/options/CaretOptForm.h"
#include "dialogs/options/ColorSchemes.h"
#include "dialogs/options/DocFmtAssocForm.h"
#include "dialogs/options/FontSizesForm.h"
#include "dialogs/options/OptionControls.h"
#include "dialogs/options/SpellcheckEditForm.h"
#include "dialogs/options/TxtSettingsForm.h"
#include "document/colors/ColorManager.h"
#include "foundation/FormatRec.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/numbers/Format.h"
#include "foundation/interaction/AskUser.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "framework/FrameworkSettings.h"
#include "framework/dialogs/BrowseForFolder.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/SpellcheckerBackup.h"

namespace {

// The same number picks the question's text in OptionalMessage and is passed to MsgBoxOptional
// with it, so both calls must use one constant.
constexpr uint8_t kDisableRadedEzavQuestion = 40;
constexpr uint8_t kEnableRadedEzavQuestion = 41;

// Remembered for the run, not saved.
int32_t gLastPage = opGeneral;
// An index into kColorItems, not a scheme entry. Open clamps it before use.
int32_t gLastColorItem = 0;

// The list's order is not the scheme's: "Page margin" is the scheme's last entry.
struct TColorItem {
    // Both the list's caption and the text DrawColorItem paints.
    const char* name;
    TSchemeEntry entry;
};
// The list box is filled in this order, so a list index is also an index into this array. Filling,
// drawing and colour changes rely on that and turn it into a scheme entry through the second
// field.
const TColorItem kColorItems[] = {
    {"Auto text", seAutoText},
    {"Selection", seSelection},
    {"Special symbol", seSpecialSymbol},
    {"Page background", sePageBackground},
    {"Page margin", sePageMargin},
    {"Page margin border", sePageMarginBorder},
    {"Interpage space", seInterpageSpace},
    {"Page border", sePageBorder},
    {"Ruler background", seRulerBackground},
    {"Ruler left/right margin", seRulerMargin},
    {"Ruler core", seRulerCore},
    {"Ruler text", seRulerText},
    {"Ruler tab position", seRulerTab},
    {"Ruler grayed tab position", seRulerGrayedTab},
    {"Ruler new tab position", seRulerNewTab},
};
// A colour added to the scheme stops the build here until it gets a row above. Only the number of
// rows is compared, not which entries they name.
static_assert(std::size(kColorItems) == kSchemeColorCount);

// The font manager keeps no favourite fonts yet: their list has nothing to edit.
const char* const kWaitingButtons[] = {"FavFontsBtn"};

// The high byte is set, so no plain 0x00BBGGRR colour can equal this marker.
constexpr int32_t kAutoLinkColor = static_cast<int32_t>(0xFF000000u);

const char kEmptySchemeName[] = "Please specify name for the color scheme.";
const char kBuiltInSchemeName[] =
    "\"%s\" is the name of a built-in color scheme of Velmoran.\rYou cannot modify built-in color schemes.";
const char kBuiltInSchemeDelete[] = "The built-in color schemes of Velmoran cannot be deleted.";

// Compared without regard to case, as SaveSchemeAs does with the user's names, so a user scheme
// cannot differ from a built-in one by capitals alone.
bool IsBuiltInSchemeName(const std::string& name) {
    for (int i = 0; i < kBuiltInSchemeCount; ++i)
        if (_stricmp(name.c_str(), BuiltInScheme(i).name) == 0) return true;
    return false;
}

// Both refusals keep the name prompt open.
bool CheckSchemeName(const std::string& name) {
    if (name.empty()) {
        MsgBoxError(kEmptySchemeName);
        return false;
    }
    if (IsBuiltInSchemeName(name)) {
        MsgBoxError(Format(kBuiltInSchemeName, {name}));
        return false;
    }
    return true;
}

const char kSettingsFilter[] = "INI files (*.ini)|*.ini";
const char kDocumentFolderCaption[] = "Choose a home folder for your Velmoran documents:";
const char kLoadQuestion[] = "Do you want to load the settings from \"%s\", and restart Velmoran?";

// For display only: "D:\Docs\" is shown as "D:\Docs", while "D:\", at three characters, stays
// whole. StoredFolder puts the backslash back when the edit is read.
std::string ShownFolder(std::string folder) {
    // A drive root keeps its backslash: "C:" alone would mean the drive's current folder.
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

// An empty folder stays empty instead of becoming "\". BrowseDocumentFolder takes empty to mean
// the standard documents folder.
std::string StoredFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

const TClassInfo& TOptionsEditorForm::StaticClass() {
    using F = TOptionsEditorForm;
    // Pages is the only control bound to a field. The code reaches the others by name through
    // FindOwnedByName, so renaming a control on the form means changing the strings here too.
    static const TClassInfo info("TOptionsEditorForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::Pages>("Pages")});
    return info;
}

TOptionsEditorForm::TOptionsEditorForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Gives null when nothing has that name or it is not a check box. Fill and AfterFormLoad use the
// result without a test, so the names they pass must exist on the form.
TCheckBox* TOptionsEditorForm::Box(const char* name) const {
    return dynamic_cast<TCheckBox*>(FindOwnedByName(name));
}

// Looks up one settings row by key and name. After true, slot.field points at the value itself, so
// writing through the slot changes the copy directly. False means no lookup service, no such row
// or no field, and the callers then leave that setting alone.
bool TOptionsEditorForm::Slot(const char* key, const char* name, TOptionSlot& slot) {
    const auto find = Answers<TOptionsDialogServices>().findOption;
    return find && find(Copy, key, name, slot) && slot.field;
}

void TOptionsEditorForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // One handler serves all the table's controls. ControlChange rereads everything anyway and
    // needs the sender only for its special cases and to spare the edit being typed in.
    const auto change = [this](TObject* sender) { ControlChange(sender); };
    int count = 0;
    const TOptionControl* controls = OptionControls(count);
    for (int i = 0; i < count; ++i) {
        TComponent* c = FindOwnedByName(controls[i].control);
        // A control that is absent or of another type simply gets no handler.
        if (auto* box = dynamic_cast<TCheckBox*>(c)) box->OnClick = change;
        else if (auto* combo = dynamic_cast<TComboBox*>(c)) combo->OnChange = change;
        else if (auto* edit = dynamic_cast<TEdit*>(c)) edit->OnChange = change;
    }
    for (const char* name : {"ViewAllSymbChkBx", "SafeguardChkBx"}) Box(name)->OnClick = change;
    // The question must come first: a refusal puts the check mark back, and ControlChange then
    // reads the box in its final state. The other way round, the copy would record spellchecking
    // as off while the box shows it on.
    Box("SplChkAsYouTypeChkBx")->OnClick = [this](TObject* sender) {
        SpellcheckSwitched();
        ControlChange(sender);
    };
    dynamic_cast<TComboBox*>(FindOwnedByName("ColSchemeCmbBx"))->OnChange = [this](TObject*) { SchemeChosen(); };
    dynamic_cast<TButton*>(FindOwnedByName("SaveSchemeBtn"))->OnClick = [this](TObject*) { SaveSchemeAs(); };
    dynamic_cast<TButton*>(FindOwnedByName("DelSchemeBtn"))->OnClick = [this](TObject*) { DeleteScheme(); };
    auto* items = dynamic_cast<TListBox*>(FindOwnedByName("ColItemLstBx"));
    for (const TColorItem& item : kColorItems) items->Items().Add(item.name);
    items->OnClick = [this](TObject*) { Fill(); };
    items->SetStyle(lbOwnerDrawFixed);
    items->OnDrawItem = [this, items](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawColorItem(*items, index, rect, state);
    };
    auto* itemColor = dynamic_cast<TComboBox*>(FindOwnedByName("ColCmbBx"));
    FillColorCombo(*itemColor, {{"System Color", kUnsetSchemeColor}});
    // "System Color" shows the colour the selected item has when the scheme leaves it unset.
    itemColor->OnDrawItem = [this, itemColor](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        const int32_t color = ColorComboItemColor(*itemColor, index);
        DrawColorComboItem(*itemColor, index, rect,
                           color == kUnsetSchemeColor ? ItemSystemColor() : color);
    };
    itemColor->OnChange = [this](TObject*) { ItemColorChosen(); };
    FillColorCombo(*dynamic_cast<TComboBox*>(FindOwnedByName("HLinkColCmbBx")), {{"Auto", kAutoLinkColor}});
    for (const char* name : kWaitingButtons)
        if (auto* b = dynamic_cast<TButton*>(FindOwnedByName(name))) b->SetEnabled(false);
    dynamic_cast<TButton*>(FindOwnedByName("SaveToFileBtn"))->OnClick = [this](TObject*) { SaveToFile(); };
    auto* load = dynamic_cast<TButton*>(FindOwnedByName("LoadFromFileBtn"));
    load->OnClick = [this](TObject*) { LoadFromFile(); };
    // Without a restart service a loaded file could not take effect, so the button is unavailable.
    load->SetEnabled(Answers<TOptionsDialogServices>().restartWithSettings != nullptr);
    dynamic_cast<TButton*>(FindOwnedByName("BrowseBtn"))->OnClick = [this](TObject*) { BrowseDocumentFolder(); };
    // This dialog works on the copy's load and save settings directly, past the controls here, so
    // they are refilled afterwards.
    dynamic_cast<TButton*>(FindOwnedByName("BackupBtn"))->OnClick = [this](TObject*) {
        EditBackupOptionsDialog(Copy.loadSave);
        Fill();
    };
    dynamic_cast<TButton*>(FindOwnedByName("AddrBooksBtn"))->OnClick = [](TObject*) { ShowAddressBooksDialog(); };
    dynamic_cast<TButton*>(FindOwnedByName("PlainTextBtn"))->OnClick = [this](TObject*) { PlainTextSettings(); };
    // The copy's list: Cancel of the Options dialog drops what the sizes dialog changed.
    dynamic_cast<TButton*>(FindOwnedByName("FontSizesBtn"))->OnClick = [this](TObject*) {
        ShowFontSizesDialog(Copy.fontSizes);
    };
    // Edits the dialog's own set of answers. The framework's set changes only after OK, in
    // ShowOptionsDialog.
    dynamic_cast<TButton*>(FindOwnedByName("OptMsgsBtn"))->OnClick = [this](TObject*) {
        ShowOptionalMessagesDialog(OptMsgs);
    };
    dynamic_cast<TButton*>(FindOwnedByName("CaretBtn"))->OnClick = [this](TObject*) { CaretSettings(); };
    dynamic_cast<TButton*>(FindOwnedByName("FormatsBtn"))->OnClick = [this](TObject*) { DocFormats(); };
    // Its files change at once; Cancel here brings them back (below).
    dynamic_cast<TButton*>(FindOwnedByName("DictsBtn"))->OnClick = [](TObject*) { ShowSpellcheckersDialog(); };
}

void TOptionsEditorForm::Open(const TOptions& options) {
    // The copy comes first because Slot looks rows up in it. The scheme list must also be complete
    // before Fill, which selects the matching scheme in it.
    Copy = options;
    // Taken before any edited colours are shown, so that Cancel has the original scheme to return
    // to.
    KeptScheme.Assign(CurrentInterfaceScheme());
    UserSchemes.clear();
    if (const auto read = Answers<TOptionsDialogServices>().userColorSchemes) read(UserSchemes);
    RefillSchemeList();
    std::copy(std::begin(FrameworkSettings().optMsgs), std::end(FrameworkSettings().optMsgs), OptMsgs.begin());
    // The program may adjust the copy here, before the controls show it.
    if (const auto prepare = Answers<TOptionsDialogServices>().prepare) prepare(Copy);
    Fill();
    auto* items = dynamic_cast<TListBox*>(FindOwnedByName("ColItemLstBx"));
    // The list has fifteen items, so the index is held within 0 to 14.
    items->SetItemIndex(std::clamp(gLastColorItem, 0, static_cast<int32_t>(std::size(kColorItems)) - 1));
}

// Carries one control's state into its row. A missing row, a control of an unexpected type or an
// unusable entry leaves the row's old value in place.
void TOptionsEditorForm::ReadControl(const TOptionControl& c) {
    TOptionSlot slot;
    if (!Slot(c.key, c.name, slot)) return;
    TComponent* control = FindOwnedByName(c.control);
    switch (c.kind) {
        case ocBit:
        case ocClearedBit: {
            auto* box = dynamic_cast<TCheckBox*>(control);
            if (!box) return;
            // For ocBit a checked box sets the bit; for ocClearedBit a checked box clears it. With
            // bit 4 and a row value of 6, a checked ocClearedBit box gives set = false and stores
            // 2, an unchecked one keeps 6.
            const bool set = box->Checked() == (c.kind == ocBit);
            const auto value = static_cast<uint32_t>(ReadSlotInteger(slot));
            // Only this control's bit changes, so several boxes can share one row.
            WriteSlotInteger(slot, static_cast<int32_t>(set ? value | c.bit : value & ~c.bit));
            break;
        }
        case ocNumber: {
            auto* edit = dynamic_cast<TValEdit*>(control);
            // Only a valid number is taken; OK tells the user about the others. The text is read, not the
            // edit's value, which follows only after the change notice.
            int32_t value = 0;
            if (edit && edit->IsValid() && edit->ReadNumber(edit->GetCaption(), value) == TNumberRead::ok)
                WriteSlotInteger(slot, value);
            break;
        }
        case ocChoice: {
            auto* combo = dynamic_cast<TComboBox*>(control);
            // The row stores the item's position, so the order of the combo's items is part of the
            // setting's meaning. With nothing selected (-1) the row keeps its value.
            if (combo && combo->GetItemIndex() >= 0) WriteSlotInteger(slot, combo->GetItemIndex());
            break;
        }
        case ocColor: {
            auto* combo = dynamic_cast<TComboBox*>(control);
            const int32_t color = combo ? SelectedColor(*combo) : kUndefined;
            // kUndefined covers a missing combo as well; it is never written to the row.
            if (color != kUndefined) WriteSlotInteger(slot, color);
            break;
        }
        case ocText: {
            // The row's kind decides which string type the field is cast to, so it must be tested
            // before the cast. Wide text is stored as typed. Narrow text is treated as a folder
            // and gets a closing backslash, so a narrow row for anything but a folder would need
            // its own case.
            if (slot.kind == ovWideText) {
                if (auto* edit = dynamic_cast<TEditW*>(control))
                    *static_cast<std::wstring*>(slot.field) = edit->GetTextW();
            } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
                *static_cast<std::string*>(slot.field) = StoredFolder(edit->GetCaption());
            }
            break;
        }
    }
}

// The counterpart of ReadControl: each kind must undo the conversion made there, or every refill
// would alter the setting.
void TOptionsEditorForm::FillControl(const TOptionControl& c) {
    TOptionSlot slot;
    if (!Slot(c.key, c.name, slot)) return;
    TComponent* control = FindOwnedByName(c.control);
    switch (c.kind) {
        case ocBit:
        case ocClearedBit:
            if (auto* box = dynamic_cast<TCheckBox*>(control)) {
                const bool set = (static_cast<uint32_t>(ReadSlotInteger(slot)) & c.bit) != 0;
                // The same comparison as in ReadControl, reversed: an ocClearedBit box is checked
                // when its bit is 0.
                box->SetChecked(set == (c.kind == ocBit));
            }
            break;
        case ocNumber:
            if (auto* edit = dynamic_cast<TValEdit*>(control)) {
                // The limits come from the settings row, not from the form, so the edit and the
                // table agree on the range.
                edit->SetMin(slot.min);
                edit->SetMax(slot.max);
                edit->SetValue(ReadSlotInteger(slot));
            }
            break;
        case ocChoice:
            if (auto* combo = dynamic_cast<TComboBox*>(control)) combo->SetItemIndex(ReadSlotInteger(slot));
            break;
        case ocColor:
            if (auto* combo = dynamic_cast<TComboBox*>(control)) SelectColor(*combo, ReadSlotInteger(slot));
            break;
        case ocText:
            if (slot.kind == ovWideText) {
                if (auto* edit = dynamic_cast<TEditW*>(control)) {
                    const auto& text = *static_cast<const std::wstring*>(slot.field);
                    // Setting a Windows edit's text sends its caret back to the start, so text
                    // that is already right is left alone.
                    if (edit->GetTextW() != text) edit->SetTextW(text);
                }
            } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
                const std::string text = ShownFolder(*static_cast<const std::string*>(slot.field));
                if (edit->GetCaption() != text) edit->SetText(text);
            }
            break;
    }
}

// Shows the whole copy in the controls; typing names an edit to spare, null refills all.
void TOptionsEditorForm::Fill(TObject* typing) {
    // Setting a control can raise its change notice. While this flag is on, ControlChange,
    // SpellcheckSwitched, SchemeChosen and ItemColorChosen return at once; otherwise half-filled
    // controls would be read back into the copy.
    loading_ = true;
    int count = 0;
    const TOptionControl* controls = OptionControls(count);
    // The edit being typed in keeps its text: refilling it would undo a half-typed number.
    for (int i = 0; i < count; ++i)
        if (!typing || FindOwnedByName(controls[i].control) != typing) FillControl(controls[i]);
    TOptionSlot slot;
    // Every bit of the mask must be set. If the mask were 7, a row value of 15 would check the box
    // and 5 would not.
    if (Slot("View", "SpecSymbTypesEx", slot))
        Box("ViewAllSymbChkBx")->SetChecked((ReadSlotInteger(slot) & kAllSpecialSymbols) == kAllSpecialSymbols);
    if (Slot("LoadSave", "AutoSave", slot)) {
        const int32_t minutes = ReadSlotInteger(slot);
        // The row holds both the switch and the interval: 0 minutes means off. It is shown as an
        // empty, disabled edit instead of a zero, except while the user is typing in that edit.
        Box("SafeguardChkBx")->SetChecked(minutes > 0);
        auto* edit = dynamic_cast<TValEdit*>(FindOwnedByName("SafeguardIntEdt"));
        if (minutes == 0 && edit != typing) edit->SetEmpty(true);
        edit->SetEnabled(minutes > 0);
    }
    // These states are taken from the boxes, not from the copy, so this has to follow the loop
    // that fills them.
    const bool useFolder = Box("UseDocFldrChkBx")->Checked();
    dynamic_cast<TEdit*>(FindOwnedByName("DocFldrEdt"))->SetEnabled(useFolder);
    dynamic_cast<TButton*>(FindOwnedByName("BrowseBtn"))->SetEnabled(useFolder);
    Box("UlineSpellMistChkBx")->SetEnabled(Box("SplChkAsYouTypeChkBx")->Checked());
    if (Slot("ColorScheme", "Colors2", slot)) {
        TColorScheme edited;
        edited.ParseColors(*static_cast<const std::string*>(slot.field));
        auto* schemes = dynamic_cast<TComboBox*>(FindOwnedByName("ColSchemeCmbBx"));
        // The chosen scheme stays chosen while it holds these colours, though an earlier one may hold them too.
        int index = schemes->GetItemIndex();
        // If items 1 and 3 hold the same colours and the user chose 3, it stays 3. Once the
        // colours no longer fit, the first matching scheme is taken, or -1 when none matches and
        // the combo shows no choice.
        if (index < 0 || !SchemeHolds(index, edited)) index = FindScheme(edited);
        schemes->SetItemIndex(index);
        // Stays enabled for a built-in scheme, where DeleteScheme answers with a message.
        dynamic_cast<TButton*>(FindOwnedByName("DelSchemeBtn"))->SetEnabled(index >= 0);
        // List positions count the built-in schemes first: with five of them, item 6 would be
        // UserSchemes[1]. For a built-in scheme or none the name is empty, and SaveSchemeAs makes
        // up a numbered one.
        PendingSchemeName = index >= kBuiltInSchemeCount ? UserSchemes[index - kBuiltInSchemeCount].name : "";
        auto* items = dynamic_cast<TListBox*>(FindOwnedByName("ColItemLstBx"));
        const int item = items->GetItemIndex();
        auto* color = dynamic_cast<TComboBox*>(FindOwnedByName("ColCmbBx"));
        color->SetEnabled(item >= 0);
        // The raw value is selected, not the resolved colour, so an unset item shows as "System
        // Color".
        if (item >= 0) SelectColor(*color, edited.Raw(kColorItems[item].entry));
        // The list's squares are painted from the edited scheme, so they have to be drawn again.
        items->Invalidate();
    }
    loading_ = false;
}

void TOptionsEditorForm::ControlChange(TObject* sender) {
    if (loading_) return;
    int count = 0;
    const TOptionControl* controls = OptionControls(count);
    // All rows are read first, whichever control changed. The linked controls below then correct
    // what this loop stored, so they must come after it.
    for (int i = 0; i < count; ++i) ReadControl(controls[i]);
    TOptionSlot slot;
    // Only a click on this box itself sets or clears the symbol bits together. After any other
    // change Fill works out its check mark from the single bits.
    if (sender == Box("ViewAllSymbChkBx") && Slot("View", "SpecSymbTypesEx", slot)) {
        const auto value = static_cast<uint32_t>(ReadSlotInteger(slot));
        const bool all = Box("ViewAllSymbChkBx")->Checked();
        WriteSlotInteger(slot, static_cast<int32_t>(all ? value | kAllSpecialSymbols : value & ~kAllSpecialSymbols));
    }
    if (Slot("LoadSave", "AutoSave", slot)) {
        // Switching the safeguard on starts from the default interval, since the edit was blank
        // until now. While the box is off, any other change forces the row to 0, so minutes left
        // in the edit cannot switch it on.
        if (sender == Box("SafeguardChkBx"))
            WriteSlotInteger(slot, Box("SafeguardChkBx")->Checked() ? kDefaultSafeguardMinutes : 0);
        else if (!Box("SafeguardChkBx")->Checked())
            WriteSlotInteger(slot, 0);
    }
    // This bit is set again after each change, so no control can leave it cleared.
    if (Slot("Spellcheck", "Flags2", slot)) WriteSlotInteger(slot, ReadSlotInteger(slot) | kSpellWorkingSwitch);
    // Only an edit is spared. A box or combo is refilled along with the rest, so it shows what the
    // rules above made of it.
    Fill(dynamic_cast<TEdit*>(sender) ? sender : nullptr);
}

// Raded Ezav needs spellchecking as you type: switching that off asks whether to lose it, switching it back
// on offers it again when it went off this way.
void TOptionsEditorForm::SpellcheckSwitched() {
    if (loading_) return;
    TOptionSlot edit;
    // Raded Ezav's state sits in the edit flags, not in the spellcheck row. It is written to the
    // copy here, ahead of the ControlChange that follows.
    if (!Slot("Edit", "Flags", edit)) return;
    const auto flags = static_cast<uint32_t>(ReadSlotInteger(edit));
    TCheckBox* box = Box("SplChkAsYouTypeChkBx");
    if (box->Checked()) {
        // Nothing is offered when it is already on, or when it went off for some other reason: the
        // kRadedEzavOffWithSpelling mark tells the cases apart.
        if ((flags & kRadedEzavOn) || !(flags & kRadedEzavOffWithSpelling)) return;
        const int answer = MsgBoxOptional(OptionalMessage(kEnableRadedEzavQuestion).text, mkConfirmation,
                                          kEnableRadedEzavQuestion);
        // A No leaves the mark in place, so the offer can come again the next time spellchecking
        // is switched on.
        if (answer == mrYes)
            WriteSlotInteger(edit, static_cast<int32_t>((flags | kRadedEzavOn) & ~kRadedEzavOffWithSpelling));
        return;
    }
    if (!(flags & kRadedEzavOn)) return;
    const int answer = MsgBoxOptional(OptionalMessage(kDisableRadedEzavQuestion).text, mkConfirmation,
                                      kDisableRadedEzavQuestion);
    if (answer == mrYes) {
        // The mark is set together with the switch-off, as it is what allows the later offer to
        // turn it back on.
        WriteSlotInteger(edit, static_cast<int32_t>((flags & ~kRadedEzavOn) | kRadedEzavOffWithSpelling));
    } else {
        // The refusal restores the check mark under the flag, so the box's own click notice does
        // not start the question again.
        loading_ = true;
        box->SetChecked(true);
        loading_ = false;
    }
}

// The built-in schemes, then the user's.
void TOptionsEditorForm::RefillSchemeList() {
    auto* schemes = dynamic_cast<TComboBox*>(FindOwnedByName("ColSchemeCmbBx"));
    // Clearing the items loses the selection, so callers run Fill afterwards. Fill finds the
    // scheme again by its colours unless the caller has selected one.
    schemes->Items().Clear();
    for (int i = 0; i < kBuiltInSchemeCount; ++i) schemes->Items().Add(BuiltInScheme(i).name);
    for (const TNamedColorScheme& scheme : UserSchemes) schemes->Items().Add(scheme.name);
}

// The index is a position in the combo and must lie within the list; it is not checked here.
// SchemeHolds checks the range before calling.
std::string TOptionsEditorForm::SchemeDefinition(int index) const {
    if (index < kBuiltInSchemeCount) return BuiltInScheme(index).definition;
    return UserSchemes[static_cast<size_t>(index - kBuiltInSchemeCount)].definition;
}

bool TOptionsEditorForm::SchemeHolds(int index, const TColorScheme& scheme) const {
    if (index < 0 || index >= kBuiltInSchemeCount + static_cast<int>(UserSchemes.size())) return false;
    TColorScheme listed;
    // The definitions are parsed and compared as colours, so two texts that differ only in how
    // they are written still match.
    listed.ParseColors(SchemeDefinition(index));
    return TColorManager::SameSchemeColors(listed, scheme);
}

// The first scheme of the list with the same colours, or -1.
int TOptionsEditorForm::FindScheme(const TColorScheme& scheme) const {
    const int count = kBuiltInSchemeCount + static_cast<int>(UserSchemes.size());
    for (int i = 0; i < count; ++i)
        if (SchemeHolds(i, scheme)) return i;
    return -1;
}

// The edited scheme under a name: a user scheme of that name is overwritten, a new name is added at the end.
void TOptionsEditorForm::SaveSchemeAs() {
    TOptionSlot slot;
    if (!Slot("ColorScheme", "Colors2", slot)) return;
    std::string name = PendingSchemeName;
    // Runs only when no user scheme is selected. With "Color Scheme 1" and "color scheme 2" taken,
    // it proposes "Color Scheme 3". The list is finite, so a free number is always found.
    for (int n = 1; name.empty(); ++n) {
        const std::string candidate = "Color Scheme " + std::to_string(n);
        if (std::none_of(UserSchemes.begin(), UserSchemes.end(),
                         [&](const TNamedColorScheme& s) { return _stricmp(s.name.c_str(), candidate.c_str()) == 0; }))
            name = candidate;
    }
    // CheckSchemeName refuses empty and built-in names inside the prompt, so only a usable name
    // gets past this line. A user scheme's name is allowed and means overwriting.
    if (!EditString("Save Color Scheme As", name, 0, CheckSchemeName)) return;
    const std::string& definition = *static_cast<const std::string*>(slot.field);
    const auto same = std::find_if(UserSchemes.begin(), UserSchemes.end(), [&](const TNamedColorScheme& s) {
        return _stricmp(s.name.c_str(), name.c_str()) == 0;
    });
    // Worked out before push_back, which may invalidate the iterator. For a new name it equals the
    // old size, which is just where the new scheme lands: with two user schemes it is 2.
    const auto position = static_cast<int>(same - UserSchemes.begin());
    // Only the colours are replaced; the existing scheme keeps its name as first spelled.
    if (same != UserSchemes.end())
        same->definition = definition;
    else
        UserSchemes.push_back({name, definition});
    RefillSchemeList();
    // Selected before Fill, which then keeps it even if an earlier scheme holds the same colours.
    dynamic_cast<TComboBox*>(FindOwnedByName("ColSchemeCmbBx"))->SetItemIndex(kBuiltInSchemeCount + position);
    Fill();
}

void TOptionsEditorForm::DeleteScheme() {
    const int index = dynamic_cast<TComboBox*>(FindOwnedByName("ColSchemeCmbBx"))->GetItemIndex();
    if (index < 0) return;
    if (index < kBuiltInSchemeCount) {
        MsgBoxError(kBuiltInSchemeDelete);
        return;
    }
    // Only the list entry goes. The copy keeps its colours, and Fill selects another scheme that
    // holds them or none. The stored list changes only after OK.
    UserSchemes.erase(UserSchemes.begin() + (index - kBuiltInSchemeCount));
    RefillSchemeList();
    Fill();
}

void TOptionsEditorForm::SchemeChosen() {
    if (loading_) return;
    auto* schemes = dynamic_cast<TComboBox*>(FindOwnedByName("ColSchemeCmbBx"));
    TOptionSlot slot;
    const int index = schemes->GetItemIndex();
    if (index < 0 || !Slot("ColorScheme", "Colors2", slot)) return;
    *static_cast<std::string*>(slot.field) = SchemeDefinition(index);
    // The definition must already be in the copy, since ShowColorsLive reads it from there.
    ShowColorsLive();
    Fill();
}

// One item of the edited scheme takes the chosen colour; "System Color" unsets it.
void TOptionsEditorForm::ItemColorChosen() {
    if (loading_) return;
    const int item = dynamic_cast<TListBox*>(FindOwnedByName("ColItemLstBx"))->GetItemIndex();
    const int32_t color = SelectedColor(*dynamic_cast<TComboBox*>(FindOwnedByName("ColCmbBx")));
    TOptionSlot slot;
    if (item < 0 || color == kUndefined || !Slot("ColorScheme", "Colors2", slot)) return;
    auto& definition = *static_cast<std::string*>(slot.field);
    TColorScheme edited;
    edited.ParseColors(definition);
    edited.SetRaw(kColorItems[item].entry, color);
    // The whole scheme is written back as text, the form in which the row keeps it. The named
    // scheme in the list is untouched, so Fill deselects it if the colours now differ.
    definition = edited.ToHexText();
    ShowColorsLive();
    Fill();
}

void TOptionsEditorForm::ReadEditedScheme(TColorScheme& edited) {
    TOptionSlot slot;
    // Without the row the caller's scheme stays as it was passed in.
    if (Slot("ColorScheme", "Colors2", slot)) edited.ParseColors(*static_cast<const std::string*>(slot.field));
}

// The selected item's colour with the scheme's own value set aside.
int32_t TOptionsEditorForm::ItemSystemColor() {
    const int item = dynamic_cast<TListBox*>(FindOwnedByName("ColItemLstBx"))->GetItemIndex();
    if (item < 0) return kUnsetSchemeColor;
    TColorScheme scheme;
    ReadEditedScheme(scheme);
    // The value is unset in a local scheme only, so that GetColor resolves the fallback colour
    // without touching the copy.
    scheme.SetRaw(kColorItems[item].entry, kUnsetSchemeColor);
    return static_cast<int32_t>(scheme.GetColor(kColorItems[item].entry));
}

// A square of the item's colour in the edited scheme, then its name.
void TOptionsEditorForm::DrawColorItem(TListBox& list, int32_t index, const TRect& rect, TOwnerDrawState state) {
    // Windows asks an empty owner-drawn list to draw item -1 for its focus, so the index is tested
    // before it reaches the array.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kColorItems))) return;
    TControlCanvas& canvas = list.Canvas();
    const bool selected = (state & ODS_SELECTED) != 0;
    canvas.Brush().SetColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    canvas.FillRect(rect);
    // Two pixels stay free above and below: a row 16 high gives a square of 12, running from left
    // + 3 to left + 15.
    const int32_t side = rect.bottom - rect.top - 4;
    const TRect square{rect.left + 3, rect.top + 2, rect.left + 3 + side, rect.top + 2 + side};
    TColorScheme edited;
    ReadEditedScheme(edited);
    // The resolved colour is used, so an unset item still shows what will be painted.
    canvas.Brush().SetColor(edited.GetColor(kColorItems[index].entry));
    canvas.FillRect(square);
    canvas.Brush().SetColor(0x808080);
    canvas.FrameRect(square);
    // The brush was left grey by the frame and goes back to the row's background before the text.
    canvas.Brush().SetColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    canvas.Font().SetColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    canvas.TextOut(square.right + 5, rect.top + 1, kColorItems[index].name);
}

// The whole program paints with the edited scheme while the dialog is open; Cancel takes it back.
void TOptionsEditorForm::ShowColorsLive() {
    TOptionSlot slot;
    if (!Slot("ColorScheme", "Colors2", slot)) return;
    // Changes the program's current scheme, not just the copy. ApplyCurrentScheme comes after it
    // because it works from that scheme.
    CurrentInterfaceScheme().ParseColors(*static_cast<const std::string*>(slot.field));
    ColorManager().ApplyCurrentScheme();
    // Tells ShowOptionsDialog that a Cancel has something to restore.
    ColorsChanged = true;
}

void TOptionsEditorForm::PlainTextSettings() {
    TOptionSlot encoding, lineEnd;
    // Both rows are found before the dialog opens, so the two values are either both editable or
    // not offered at all.
    if (!Slot("LoadSave", "TxtEncoding", encoding) || !Slot("LoadSave", "TxtLineEnd", lineEnd)) return;
    TTxtSettings settings{.encoding = ReadSlotInteger(encoding), .lineEnd = ReadSlotInteger(lineEnd)};
    if (!ShowPlainTextSettingsDialog(settings)) return;
    WriteSlotInteger(encoding, settings.encoding);
    WriteSlotInteger(lineEnd, settings.lineEnd);
}

namespace {

// Runs in step with kCaretFields: the row at each position is read into, and written from, the
// field at the same position. Both arrays must have the same length and order.
const char* const kCaretValues[] = {"CaretFlags", "CaretCX",     "CaretCol",   "CaretOvrCX",
                                    "CaretOvrCol", "CaretIndCX", "CaretIndCol"};

int32_t TCaretSettings::*const kCaretFields[] = {&TCaretSettings::flags,    &TCaretSettings::width,
                                                  &TCaretSettings::color,    &TCaretSettings::ovrWidth,
                                                  &TCaretSettings::ovrColor, &TCaretSettings::indSize,
                                                  &TCaretSettings::indColor};

}  // namespace

// The seven caret rows of the settings table, edited together.
void TOptionsEditorForm::CaretSettings() {
    TOptionSlot slots[std::size(kCaretValues)];
    TCaretSettings settings;
    for (size_t i = 0; i < std::size(kCaretValues); ++i) {
        // One missing row calls the whole dialog off, before anything has been changed.
        if (!Slot("Edit", kCaretValues[i], slots[i])) return;
        settings.*kCaretFields[i] = ReadSlotInteger(slots[i]);
    }
    if (!ShowCaretOptionsDialog(settings)) return;
    for (size_t i = 0; i < std::size(kCaretValues); ++i) WriteSlotInteger(slots[i], settings.*kCaretFields[i]);
}

void TOptionsEditorForm::DocFormats() {
    // The dialog gets the copy's own list, so its changes last only if this dialog ends with OK.
    ShowDocFormatsDialog(Copy.general.templates);
}

bool TOptionsEditorForm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    auto* history = dynamic_cast<TValEdit*>(FindOwnedByName("HistEdt"));
    // ReadControl skips invalid numbers, so the copy still holds the last good one. Without this
    // check OK would store that number while the edit shows something else.
    if (history->Empty() || !history->IsValid()) {
        // The sheet is brought to the front first, so the user can see the edit that the message
        // is about.
        Pages->SetActivePage(Pages->Page(opGeneral));
        return history->CheckValue();
    }
    auto* minutes = dynamic_cast<TValEdit*>(FindOwnedByName("SafeguardIntEdt"));
    // Minutes count only while the safeguard is on; when it is off the edit is meant to be empty.
    if (Box("SafeguardChkBx")->Checked() && (minutes->Empty() || !minutes->IsValid())) {
        Pages->SetActivePage(Pages->Page(opLoadSave));
        return minutes->CheckValue();
    }
    return true;
}

namespace {

// A settings file chosen in the Documents folder; the current folder is left as it was.
bool RunSettingsFileDialog(TOpenDialog& dialog, const char* title, TOpenOptions options) {
    // The Windows file dialogs can change the process's current folder, which would shift relative
    // paths elsewhere in the program. It is put back after Cancel as well.
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    dialog.Title = title;
    dialog.Filter = kSettingsFilter;
    dialog.DefaultExt = "ini";
    dialog.Options = options | OpenOption(ofHideReadOnly);
    dialog.SetInitialDir(GetAppFolder(kAppFolderDocuments));
    const bool chosen = dialog.Execute();
    SetCurrentDirectoryA(current);
    return chosen;
}

}  // namespace

void TOptionsEditorForm::SaveToFile() {
    // As with OK, an invalid number would otherwise be left out unnoticed and the file would get
    // the older value.
    if (!ValidateInputs()) return;
    const auto save = Answers<TOptionsDialogServices>().saveToIni;
    if (!save) return;
    TSaveDialog dialog(nullptr);
    dialog.SetFileName("Velmoran.ini");
    // Writes the copy as edited so far; the running program's settings are not changed by it.
    if (RunSettingsFileDialog(dialog, "Save Settings to File...", OpenOption(ofOverwritePrompt)))
        save(Copy, dialog.GetFileName());
}

// The chosen file replaces every setting at the next start: the dialog closes as cancelled, and the program
// closes for the restart once the dialog is gone.
void TOptionsEditorForm::LoadFromFile() {
    TOpenDialog dialog(nullptr);
    if (!RunSettingsFileDialog(dialog, "Load Settings from File...", OpenOption(ofFileMustExist))) return;
    const std::string file = dialog.GetFileName();
    if (MsgBox(Format(kLoadQuestion, {file}), mkConfirmation, mbYes | mbNo) != mrYes) return;
    // Only noted here. ShowOptionsDialog starts the restart after the modal loop has ended, and
    // mrCancel makes it drop the copy and restore the colours first.
    SettingsToLoad = file;
    SetModalResult(mrCancel);
}

void TOptionsEditorForm::BrowseDocumentFolder() {
    TOptionSlot slot;
    // The field is cast to a narrow string below, so a row of another kind must be turned away.
    if (!Slot("LoadSave", "DocFolder", slot) || slot.kind != ovText) return;
    auto& stored = *static_cast<std::string*>(slot.field);
    std::string folder = stored.empty() ? GetAppFolder(kAppFolderDocuments) : stored;
    ForceFolder(folder);
    if (!BrowseForFolder(kDocumentFolderCaption, folder)) return;
    // Written straight to the copy, past the edit; Fill then shows it and ControlChange is not
    // needed.
    stored = StoredFolder(folder);
    Fill();
}

bool ShowOptionsDialog(int32_t page) {
    const TOptionsDialogServices& services = Answers<TOptionsDialogServices>();
    // Without a lookup the controls could show nothing, and without commit OK would have no
    // effect. The caller gets false, as after Cancel.
    if (!services.findOption || !services.commit) return false;
    RegisterFormatFormClasses();
    // The classes have to be registered before NewForm builds the form and its controls.
    RegisterClassList({&TOptionsEditorForm::StaticClass(), &TEditW::StaticClass()});
    std::unique_ptr<TOptionsEditorForm> form(NewForm<TOptionsEditorForm>(nullptr));
    form->Open(Options());
    if (page < 0) page = gLastPage;
    // Out of range pages are clamped: 99 opens the last sheet.
    form->Pages->SetActivePage(form->Pages->Page(std::clamp<int32_t>(page, 0, form->Pages->PageCount() - 1)));
    const bool ok = form->ShowModal() == mrOK;
    // Dictionary changes reach the files while the dialog is open. Cancel restores them before the
    // backup is ended; OK just ends it.
    if (SpellcheckerBackupActive()) {
        if (!ok) RestoreSpellcheckerBackup(SpellcheckManager());
        EndSpellcheckerBackup(SpellcheckManager());
    }
    // The sheet and the colour item are remembered after Cancel too, and have to be read while the
    // form still exists.
    for (int i = 0; i < form->Pages->PageCount(); ++i)
        if (form->Pages->Page(i) == form->Pages->ActivePage()) gLastPage = i;
    const int item = dynamic_cast<TListBox*>(form->FindOwnedByName("ColItemLstBx"))->GetItemIndex();
    if (item >= 0) gLastColorItem = item;
    // After OK the edited colours simply stay in use, so only Cancel has to put the kept scheme
    // back.
    if (!ok && form->ColorsChanged) {
        CurrentInterfaceScheme().Assign(form->KeptScheme);
        ColorManager().ApplyCurrentScheme();
    }
    // Has to stand before the return below, because loading a file closes the dialog as cancelled.
    if (!form->SettingsToLoad.empty() && services.restartWithSettings) services.restartWithSettings(form->SettingsToLoad);
    if (!ok) return false;
    // The language data is the running program's, whatever the copy holds.
    form->Copy.misc.langCustomData = Options().misc.langCustomData;
    // The answers and the user's schemes are handed over before commit, so they are already in
    // place when it runs.
    std::copy(form->OptMsgs.begin(), form->OptMsgs.end(), std::begin(FrameworkSettings().optMsgs));
    if (services.storeUserColorSchemes) services.storeUserColorSchemes(form->UserSchemes);
    services.commit(form->Copy);
    return true;
}
