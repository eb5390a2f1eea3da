// The Hot Keys dialog. Its lists hold numbers as objects: the category list a category (0..30, 32 for all
// commands) or the complement of a complex kind, the command list an identifier, a size in half points or a
// colour, the key lists key codes.
#include "dialogs/hotkeys/HotKeysForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/hotkeys/AssignedHotKeysForm.h"
#include "dialogs/hotkeys/HotKeyForm.h"
#include "document/colors/ColorManager.h"
#include "document/fonts/FontManager.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/DrawUtils.h"

namespace {

// Lies outside the 24 bits of an RGB value, so it marks the first row of both colour lists;
// DrawCommand swaps it for a system colour before painting.
constexpr uint32_t kAutoOrNoColor = 0xFF000000;
constexpr int32_t kCommandItemHeight = 30;
// Red is in the low byte, as in a Windows COLORREF: red A8, green CD, blue F1, a light blue on
// which black text stays readable.
constexpr TColorValue kSelectedCommandColor = 0xF1CDA8;

// The dialog reaches the hot-key manager through these callbacks. A callback may not be installed,
// so test it before calling it, as the handlers below do.
const THotKeyDialogServices& Keys() {
    return Answers<THotKeyDialogServices>();
}

// The number itself is stored in the pointer, so there is nothing to free and the pointer must not
// be dereferenced. Going through intptr_t keeps the sign, which the negative category objects
// depend on: -1 comes back as -1.
void* HotKeysObject(int64_t value) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

int64_t HotKeysValue(void* object) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(object));
}

uint32_t ListCode(TListBox* list, int32_t index) {
    return static_cast<uint32_t>(HotKeysValue(list->Items().GetObject(index)));
}

// Code 0 stands for no key, which leaves out the "(None)" row that FillKeyList puts into an empty
// list.
std::vector<uint32_t> ListCodes(TListBox* list) {
    std::vector<uint32_t> codes;
    for (int32_t i = 0; i < list->Items().Count(); ++i)
        if (const uint32_t code = ListCode(list, i); code != 0) codes.push_back(code);
    return codes;
}

// Fonts show the name in the list's font, sizes in points with " pt".
std::string SizeText(int32_t halfPoints) {
    // 21 half points give "10.5 pt", 24 give "12 pt".
    std::string text = std::to_string(halfPoints / 2);
    if (halfPoints % 2) text += ".5";
    return text + " pt";
}

bool IsWordSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '.' || c == ';' || c == ':' || c == '-' || c == '/' ||
           c == '(' || c == '&';
}

// ShortenedText takes a plain function pointer, which cannot capture, so the canvas travels as the
// untyped context and must really be a TCanvas.
int32_t CanvasTextWidth(const std::string& text, void* canvas) {
    return static_cast<TCanvas*>(canvas)->TextWidth(text);
}

}  // namespace

// Measures the whole candidate again after each dropped character, so kerning and the dots are
// counted. With 10 units per character and a width of 100, "Insert Table" (120) shrinks to "Insert
// " and, without the space, fits as "Insert..." (90).
std::string ShortenedText(const std::string& text, int32_t width, int32_t (*measure)(const std::string&, void*),
                          void* context) {
    if (measure(text, context) <= width) return text;
    std::string kept = text;
    while (!kept.empty()) {
        kept.pop_back();
        // Separators are trimmed from a copy, while kept loses exactly one character per round, so
        // no shorter candidate is skipped.
        std::string trimmed = kept;
        while (!trimmed.empty() && IsWordSeparator(trimmed.back())) trimmed.pop_back();
        if (measure(trimmed + "...", context) <= width) return trimmed + "...";
    }
    // Reached when not even the dots fit; the result may then be wider than the width, also for a
    // width of 0.
    return "...";
}

const TClassInfo& THotKeysFrm::StaticClass() {
    using F = THotKeysFrm;
    // Built once, on the first call. The published fields are the control pointers that
    // AfterFormLoad uses without a null test, so a control added to the form needs its entry here
    // as well.
    static const TClassInfo info(
        "THotKeysFrm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::CatLbl>("CatLbl"), PublishField<&F::CatLstBx>("CatLstBx"), PublishField<&F::CmdLbl>("CmdLbl"),
         PublishField<&F::CmdLstBx>("CmdLstBx"), PublishField<&F::AssignedLbl>("AssignedLbl"),
         PublishField<&F::AssignedLstBx>("AssignedLstBx"), PublishField<&F::RmvBtn>("RmvBtn"),
         PublishField<&F::HotKeyLbl>("HotKeyLbl"), PublishField<&F::HotKey>("HotKey"),
         PublishField<&F::ChooseBtn>("ChooseBtn"), PublishField<&F::AssignBtn>("AssignBtn"),
         PublishField<&F::OriginalLbl>("OriginalLbl"), PublishField<&F::OriginalLstBx>("OriginalLstBx"),
         PublishField<&F::RestoreBtn>("RestoreBtn"), PublishField<&F::RestoreAllBtn>("RestoreAllBtn"),
         PublishField<&F::ShowAllBtn>("ShowAllBtn")});
    return info;
}

THotKeysFrm::THotKeysFrm(TComponent* owner) : TFormatDlgForm(owner) {}

void THotKeysFrm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpHotKeys);
    CatLbl->SetFocusControl(CatLstBx);
    CmdLbl->SetFocusControl(CmdLstBx);
    AssignedLbl->SetFocusControl(AssignedLstBx);
    HotKeyLbl->SetFocusControl(HotKey);
    CatLstBx->SetStyle(lbOwnerDrawVariable);
    // The "All Commands" row is 12 units taller than the others; DrawCategory paints the dividing
    // line in that extra part. Change the 25 and 13 together with the 13 used there.
    CatLstBx->OnMeasureItem = [this](TObject*, int32_t index, int32_t& height) {
        height = ScaleForLargeFont(index == AllCommandsIndex ? 25 : 13);
    };
    CatLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawCategory(index, rect, state);
    };
    CatLstBx->OnClick = [this](TObject*) { CategoryClick(); };
    CmdLstBx->SetStyle(lbOwnerDrawFixed);
    CmdLstBx->SetItemHeight(kCommandItemHeight);
    CmdLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawCommand(index, rect, state);
    };
    CmdLstBx->OnClick = [this](TObject*) { CommandClick(); };
    CmdLstBx->OnMouseMove = [this](TObject*, TShiftState, int32_t x, int32_t y) { CommandMouseMove(x, y); };
    CatLstBx->SetHeight(CmdLstBx->Height());
    // Remove acts on the selected row, so it is disabled as soon as no key is selected.
    AssignedLstBx->OnClick = [this](TObject*) { RmvBtn->SetEnabled(AssignedLstBx->GetItemIndex() >= 0); };
    // The original keys are only shown.
    OriginalLstBx->SetEnabled(false);
    OriginalLstBx->SetColor(kColorBtnFace);
    HotKey->NoneText.clear();
    HotKey->OnChange = [this](TObject*) { UpdateAssignButton(); };
    RmvBtn->OnClick = [this](TObject*) { RemoveClick(); };
    AssignBtn->OnClick = [this](TObject*) { AssignClick(); };
    RestoreBtn->OnClick = [this](TObject*) { RestoreClick(); };
    RestoreAllBtn->OnClick = [this](TObject*) { RestoreAllClick(); };
    ShowAllBtn->OnClick = [this](TObject*) { ShowAllClick(); };
    ChooseBtn->OnClick = [this](TObject*) { ChooseClick(); };
    // Comes last: it selects the first category and runs CategoryClick and CommandClick, which
    // need the list styles and drawing handlers in place.
    FillCategories();
}

void THotKeysFrm::FillCategories() {
    TStrings& items = CatLstBx->Items();
    items.SetUpdateState(true);
    items.Clear();
    if (Keys().categoryName) {
        for (int i = 0; i <= 30; ++i) {
            // From here on rows and category numbers differ: row 7 holds category 10. That is why
            // the category is read from the row's object and not from its index.
            if (i >= 7 && i <= 9) continue;  // the custom bars
            std::string name = Keys().categoryName(i);
            // A row is drawn as a single line, so line breaks in a category's name become spaces.
            std::replace(name.begin(), name.end(), '\r', ' ');
            items.AddObject(name, HotKeysObject(i));
        }
        // The row's index is kept because measuring and drawing recognise the taller row by it; it
        // stays -1 when no category names are available.
        AllCommandsIndex = items.AddObject(Keys().categoryName(kAllCommandsCategory), HotKeysObject(kAllCommandsCategory));
    }
    // Counts down from -1 to -4, the complements of 0 to 3. CategoryClick compares these objects
    // with ~htFont and the other kinds, so the order of the names has to follow the numbering of
    // those constants.
    int64_t object = -1;
    for (const char* name : {"Fonts", "Font Sizes", "Font Colors", "Highlight Colors"})
        items.AddObject(name, HotKeysObject(object--));
    items.SetUpdateState(false);
    CatLstBx->SetItemIndex(0);
    // Selecting a row from code sends no click notice in a Windows list box, so the handler is run
    // directly.
    CategoryClick();
}

// The sign tells the two sorts apart: 0 and above is a command category, below 0 the complement of
// a complex kind. With no row selected it answers category 0.
int32_t THotKeysFrm::SelectedCategory() const {
    const int32_t index = CatLstBx->GetItemIndex();
    return index < 0 ? 0 : static_cast<int32_t>(HotKeysValue(CatLstBx->Items().GetObject(index)));
}

// Refills the command list from the source that fits the category, then selects the first row and
// lets CommandClick bring the key lists and buttons in line with it.
void THotKeysFrm::CategoryClick() {
    const int32_t category = SelectedCategory();
    TStrings& items = CmdLstBx->Items();
    items.SetUpdateState(true);
    items.Clear();
    if (category == ~htFont) {
        // Font rows carry no object; SelectedTarget identifies a font by its row text, so that
        // text must remain the plain family name.
        TFontManager& fonts = FontManager();
        for (int i = 0; i < fonts.FamilyCount(); ++i) items.Add(fonts.Family(i).name);
    } else if (category == ~htFontSize) {
        for (int32_t size : Options().fontSizes) items.AddObject(SizeText(size), HotKeysObject(size));
    } else if (category == ~htFontColor || category == ~htHighlight) {
        items.AddObject(category == ~htFontColor ? "Auto" : "(None)", HotKeysObject(kAutoOrNoColor));
        const std::vector<uint32_t>& palette = ColorPaletteList();
        // Starts at 1: the palette's entry 0 is not listed, and the row added above takes the
        // first place. An empty palette leaves just that row.
        for (size_t i = 1; i < palette.size(); ++i)
            items.AddObject(TColorManager::GetColorName(palette[i]), HotKeysObject(palette[i]));
    } else if (Keys().listCommands) {
        // One bit per category: category 5 gives 0x20. "All Commands" is 32, too far to shift a
        // 32-bit value by, so it gets bits 0 to 30 set, which also takes in categories 7 to 9 that
        // have no row of their own.
        const uint32_t mask = category == kAllCommandsCategory ? 0x7FFFFFFFu : 1u << category;
        TStringList listed;
        Keys().listCommands(listed, mask);
        // Only the merged list is sorted by name; a single category keeps the order in which its
        // commands were delivered.
        if (category == kAllCommandsCategory) listed.Sort();
        for (int i = 0; i < listed.Count(); ++i)
            if (HotKeysValue(listed.GetObject(i)) <= kLastListedCommand) items.AddObject(listed[i], listed.GetObject(i));
    }
    items.SetUpdateState(false);
    CmdLstBx->SetEnabled(items.Count() > 0);
    // An empty category leaves index -1, and CommandClick then empties the key lists and disables
    // the key box.
    CmdLstBx->SetItemIndex(items.Count() > 0 ? 0 : -1);
    CommandClick();
}

// On false the target is left untouched, so callers must not read it. On true the index of the
// command list is known to be valid, which AssignClick relies on.
bool THotKeysFrm::SelectedTarget(THotKeyTarget& target) const {
    const int32_t index = CmdLstBx->GetItemIndex();
    if (index < 0 || index >= CmdLstBx->Items().Count()) return false;
    const int32_t category = SelectedCategory();
    const int64_t object = HotKeysValue(CmdLstBx->Items().GetObject(index));
    target = THotKeyTarget();
    if (category >= 0) {
        target.command = static_cast<int32_t>(object);
        return true;
    }
    // The complement undoes the one made in FillCategories: object -2 gives kind 1.
    target.kind = ~category;
    if (target.kind == htFont)
        target.text = CmdLstBx->Items()[index];
    else
        target.value = static_cast<int32_t>(object);
    return true;
}

// Each row keeps its key code as object, so codes are read back from there and not parsed from the
// text. An empty list gets a "(None)" row without a code.
void THotKeysFrm::FillKeyList(TListBox* list, const std::vector<uint32_t>& keys) {
    TStrings& items = list->Items();
    items.SetUpdateState(true);
    items.Clear();
    for (uint32_t code : keys) items.AddObject(HotKeyDialogKeyText(code), HotKeysObject(code));
    if (keys.empty()) items.Add("(None)");
    items.SetUpdateState(false);
}

// Rebuilds the key lists and buttons from the manager's present state. The handlers that assign,
// remove or restore keys end up here instead of patching the lists themselves.
void THotKeysFrm::CommandClick() {
    THotKeyTarget target;
    const bool any = SelectedTarget(target);
    std::vector<uint32_t> assigned, original;
    if (any && Keys().targetKeys) assigned = Keys().targetKeys(target);
    // Only commands have built-in keys. For fonts, sizes and colours the list stays empty, so
    // Restore is enabled for them as soon as they have a key.
    if (any && target.kind == htCommand && Keys().builtinKeys) original = Keys().builtinKeys(target.command);
    FillKeyList(AssignedLstBx, assigned);
    FillKeyList(OriginalLstBx, original);
    const bool hasKeys = !assigned.empty();
    AssignedLstBx->SetEnabled(hasKeys);
    AssignedLstBx->SetColor(hasKeys ? kColorWindow : kColorBtnFace);
    AssignedLstBx->SetItemIndex(hasKeys ? 0 : -1);
    RmvBtn->SetEnabled(hasKeys);
    HotKey->SetEnabled(any);
    ChooseBtn->SetEnabled(any);
    // Compares the order too: the same keys in a different order count as changed.
    RestoreBtn->SetEnabled(any && assigned != original);
    // A key typed for the previous entry is dropped, so it cannot be assigned to the next one by
    // mistake.
    HotKey->SetHotKey(0);
    UpdateAssignButton();
}

// Compares with the codes shown in the assigned list, so that list has to be filled first.
// ValidateInputs takes the enabled button as the sign that a key is still waiting.
void THotKeysFrm::UpdateAssignButton() {
    const auto code = static_cast<uint32_t>(HotKey->HotKey());
    THotKeyTarget target;
    bool enabled = code != 0 && HotKey->Enabled() && SelectedTarget(target);
    if (enabled) {
        const std::vector<uint32_t> held = ListCodes(AssignedLstBx);
        enabled = std::find(held.begin(), held.end(), code) == held.end();
    }
    AssignBtn->SetEnabled(enabled);
}

void THotKeysFrm::AssignClick() {
    const auto code = static_cast<uint32_t>(HotKey->HotKey());
    THotKeyTarget target;
    if (code == 0 || !SelectedTarget(target)) return;
    const std::string name = Keys().targetName ? Keys().targetName(target) : CmdLstBx->Items()[CmdLstBx->GetItemIndex()];
    // A system-wide command is registered with Windows, which knows no second strokes.
    if ((code >> 16 & 0xFF) != 0 && target.kind == htCommand && Keys().systemWide && Keys().systemWide(target.command)) {
        // Bits 16 to 23 of a code hold the second stroke: 0x00430041 has 0x43 there. The message
        // lists the prefix keys one to a line, and the rejected key stays in the box to be
        // changed.
        std::string prefixes;
        if (Keys().prefixKeys)
            for (uint32_t prefix : Keys().prefixKeys()) prefixes += (prefixes.empty() ? "" : "\r") + HotKeyDialogKeyText(prefix);
        MsgBox(Format("The \"%s\" operation cannot be associated with\ra hot key containing any of the following "
                      "components:\r\r%s",
                      {name, prefixes}),
               mkInformation, mbOK);
        HotKey->SetFocus();
        return;
    }
    // Nothing has been changed up to here, so a refusal leaves both the assignments and the typed
    // key as they were.
    if (!AcceptHotKeyForTarget(code, name)) return;
    if (Keys().assign) Keys().assign(target, code);
    const int32_t keep = CmdLstBx->GetItemIndex();
    CommandClick();
    CmdLstBx->SetItemIndex(keep);
    UpdateAssignButton();
    // Assign has just been disabled, because CommandClick emptied the key box, so the focus goes
    // back to where the next key is typed.
    if (HotKey->CanFocus()) HotKey->SetFocus();
}

void THotKeysFrm::RemoveClick() {
    THotKeyTarget target;
    const int32_t index = AssignedLstBx->GetItemIndex();
    if (!SelectedTarget(target) || index < 0) return;
    // Single keys are removed only from commands; for a font, size or colour the whole target is
    // restored instead.
    if (target.kind != htCommand) {
        RestoreClick();
        return;
    }
    if (const uint32_t code = ListCode(AssignedLstBx, index); code != 0 && Keys().removeCommandKey)
        Keys().removeCommandKey(target.command, code);
    CommandClick();
}

void THotKeysFrm::RestoreClick() {
    THotKeyTarget target;
    if (!SelectedTarget(target)) return;
    if (Keys().restoreTarget) Keys().restoreTarget(target);
    CommandClick();
}

void THotKeysFrm::RestoreAllClick() {
    // Any answer but Yes leaves the keys alone. After Yes the selected entry is read again, as its
    // keys may be among those changed.
    if (MsgBox("Do you want to restore the original hot keys of Velmoran?", mkConfirmation, mbYes | mbNo) != mrYes)
        return;
    if (Keys().restoreAll) Keys().restoreAll();
    CommandClick();
}

void THotKeysFrm::ShowAllClick() {
    ShowAssignedHotKeys();
}

// Only puts the chosen key into the box; it still has to be assigned. When the choice is
// cancelled, a key already typed stays.
void THotKeysFrm::ChooseClick() {
    uint32_t code = 0;
    if (!ChooseFreeHotKey(code, true)) return;
    HotKey->SetHotKey(static_cast<int32_t>(code));
    UpdateAssignButton();
}

bool THotKeysFrm::ValidateInputs() {
    if (!TFormatDlgForm::ValidateInputs()) return false;
    // The button is enabled just for a key that the selected entry lacks, so a key it already
    // holds raises no question. Yes accepts the loss of the pending key; any other answer makes
    // the validation fail.
    if (!AssignBtn->Enabled()) return true;
    const int32_t index = CmdLstBx->GetItemIndex();
    const std::string entry = index >= 0 ? CmdLstBx->Items()[index] : std::string();
    return MsgBox(Format("Are you sure that you want to close this dialog without assigning the \"%s\" hot key to "
                         "the \"%s\" command?",
                         {HotKeyDialogKeyText(static_cast<uint32_t>(HotKey->HotKey())), entry}),
                  mkConfirmation, mbYes | mbNo) == mrYes;
}

void THotKeysFrm::DrawCategory(int32_t index, const TRect& rect, uint32_t state) {
    TControlCanvas& canvas = CatLstBx->Canvas();
    HDC dc = canvas.RequireHandle();
    TRect text = rect;
    if (index == AllCommandsIndex) {
        // The upper part separates the commands' categories from "All Commands".
        text.top = rect.bottom - ScaleForLargeFont(13);
        FillRectColor(dc, RECT{rect.left, rect.top, rect.right, text.top}, GetSysColor(COLOR_WINDOW));
        const int32_t middle = (rect.top + text.top) / 2;
        FillRectColor(dc, RECT{rect.left + 2, middle - 1, rect.right - 2, middle + 1}, 0xC0C0C0);
    }
    const bool selected = (state & ODS_SELECTED) != 0;
    // Only the text part takes the highlight, so the divider looks the same whether or not the row
    // is selected.
    FillRectColor(dc, RECT{text.left, text.top, text.right, text.bottom},
                  GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Windows asks for item -1 to be drawn when an empty list has the focus; the background is
    // painted, but there is no text to fetch.
    if (index < 0 || index >= CatLstBx->Items().Count()) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string name = CatLstBx->Items()[index];
    canvas.TextOut(text.left + 5, text.top + (text.bottom - text.top - canvas.GetCharHeight()) / 2, name);
}

void THotKeysFrm::DrawCommand(int32_t index, const TRect& rect, uint32_t state) {
    TControlCanvas& canvas = CmdLstBx->Canvas();
    HDC dc = canvas.RequireHandle();
    const bool selected = (state & ODS_SELECTED) != 0;
    FillRectColor(dc, RECT{rect.left, rect.top, rect.right, rect.bottom}, selected ? kSelectedCommandColor : 0xFFFFFF);
    if (index < 0 || index >= CmdLstBx->Items().Count()) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    const std::string text = CmdLstBx->Items()[index];
    const int32_t category = SelectedCategory();
    const int32_t height = rect.bottom - rect.top;
    const int32_t textY = rect.top + (height - canvas.GetCharHeight()) / 2;
    const int64_t object = HotKeysValue(CmdLstBx->Items().GetObject(index));
    if (category >= 0) {
        // The image column is at least 16 scaled units wide, so names line up whether or not a
        // command has an image; a smaller image is centred in it.
        const int32_t size = std::max(ToolbarImageSize(), ScaleForLargeFont(16));
        const int32_t image = ImageIndexOfCommand(static_cast<int32_t>(object));
        if (image >= 0 && ToolbarImageSize() > 0)
            DrawToolbarImage(dc, image, rect.left + 2 + (size - ToolbarImageSize()) / 2,
                             rect.top + (height - ToolbarImageSize()) / 2);
        const int32_t left = rect.left + size + 8;
        canvas.TextOut(left, textY, ShortenedText(text, rect.right - left - 4, CanvasTextWidth, &canvas));
    } else if (category == ~htFont) {
        // The name, and a sample of it in its own font at the right, with room between them.
        canvas.TextOut(rect.left + 4, textY, text);
        const int32_t nameRight = rect.left + 4 + canvas.TextWidth(text) + 50;
        // The canvas is used for the other rows as well, so its font is saved here and put back
        // after the sample.
        TFontDescription saved;
        canvas.Font().GetData(saved);
        canvas.Font().SetName(text);
        canvas.Font().SetSize(18);
        canvas.Font().SetColor(0);
        // A long name can leave less than no room; the width is then held at 0 and the sample
        // becomes "...".
        const std::string sample = ShortenedText(text, std::max(0, rect.right - 4 - nameRight), CanvasTextWidth, &canvas);
        // Width and height are measured with the sample's font still set, which is what aligns it
        // at the right and centres it in the row.
        canvas.TextOut(rect.right - 4 - canvas.TextWidth(sample), rect.top + (height - canvas.GetCharHeight()) / 2,
                       sample);
        canvas.Font().SetData(saved);
    } else if (category == ~htFontSize) {
        canvas.TextOut(rect.left + 4, textY, text);
    } else {
        // In a row 30 high the swatch is 20 square, with 5 above and below it.
        const int32_t swatch = height - 10;
        const RECT frame{rect.left + 6, rect.top + 5, rect.left + 6 + swatch, rect.top + 5 + swatch};
        auto color = static_cast<uint32_t>(object);
        if (color == kAutoOrNoColor) color = GetSysColor(category == ~htFontColor ? COLOR_WINDOWTEXT : COLOR_WINDOW);
        FrameRectColor(dc, frame, 0x808080);
        // The top byte of a COLORREF is not part of the colour but selects how Windows interprets
        // it, so it is masked off.
        FillRectColor(dc, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, color & 0xFFFFFF);
        canvas.TextOut(rect.left + ScaleForLargeFont(38), textY, text);
    }
}

// A shortened command's full name shows as the list's hint.
void THotKeysFrm::CommandMouseMove(int32_t x, int32_t y) {
    // Only command rows are shortened when drawn, so the other kinds need no hint. The message
    // below also needs an existing window.
    if (SelectedCategory() < 0 || !CmdLstBx->HandleAllocated()) return;
    const auto found = static_cast<uint32_t>(SendMessageA(static_cast<HWND>(CmdLstBx->Handle()), LB_ITEMFROMPOINT, 0,
                                                          MAKELPARAM(x, y)));
    std::string hint;
    // The reply holds the item's index in its low word; the high word is 0 when the point lies
    // within the client area.
    const auto index = static_cast<int32_t>(LOWORD(found));
    if (HIWORD(found) == 0 && index < CmdLstBx->Items().Count()) {
        const std::string text = CmdLstBx->Items()[index];
        TControlCanvas& canvas = CmdLstBx->Canvas();
        const int32_t size = std::max(ToolbarImageSize(), ScaleForLargeFont(16));
        // The room DrawCommand leaves for a name: the image column, 8 before the text and 4 after
        // it. Change both places together, or hints will show for the wrong rows.
        if (canvas.TextWidth(text) > CmdLstBx->GetClientWidth() - size - 12) hint = text;
    }
    // The mouse sends many moves over one row; without this test each of them would restart the
    // hint.
    if (hint == CmdLstBx->Hint()) return;
    CmdLstBx->SetHint(hint);
    if (hint.empty() || !Application()) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // The hint of the row just left is closed first, then the new one is shown at the cursor
    // without waiting for the usual delay.
    Application()->CancelHint();
    Application()->ActivateHint(TPoint32{cursor.x, cursor.y});
}

// The installed service decides the wording; HotKeyCodeText is the fallback when none is
// installed.
std::string HotKeyDialogKeyText(uint32_t code) {
    if (Answers<THotKeyDialogServices>().keyText) return Answers<THotKeyDialogServices>().keyText(code);
    return HotKeyCodeText(static_cast<int32_t>(code));
}

bool RunHotKeysDialog() {
    // The classes are registered before the form is created, so that its controls can be found by
    // class name while it loads.
    RegisterFormatFormClasses();
    RegisterClassList({&THotKeysFrm::StaticClass(), &THotKey::StaticClass()});
    std::unique_ptr<THotKeysFrm> form(NewForm<THotKeysFrm>(nullptr));
    return form->ShowModal() == mrOK;
}
