/*
 * Runs the Sounds dialog over choices that belong to the sound manager, reached through a table of
 * function pointers. ShowSoundSettings checks the entries the form relies on, shows the form
 * modally and has it put its saved copy back on any result but OK. In between, each handler edits
 * the shared choices directly and then calls Changed, which redraws the list and sets the controls
 * again from those choices. The controls therefore hold no state of their own, and ready_ keeps
 * handlers quiet while they are being set.
 */
#include "dialogs/sounds/SoundSettingsForm.h"

#include <algorithm>
#include <memory>

#include "dialogs/sounds/SoundSettingsServices.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/CommonDialogs.h"
#include "graphics/Bitmap.h"
#include "graphics/DrawUtils.h"
#include "graphics/SharedGlyphs.h"

namespace {

constexpr int32_t kHelpSoundSettings = 23000;
constexpr int32_t kEventItemHeight = 20;
// Goes to play together with a wave path, where the path alone decides what is heard.
constexpr int32_t kPlayAnyEvent = 0;

// The shared glyphs of an event item.
enum : int {
    kGlyphDisabled = 5,
    kGlyphScheme = 6,
    kGlyphSchemeDisabled = 7,
    kGlyphOverride = 8,
    kGlyphOverrideDisabled = 9,
};

const TSoundSettingsServices& Services() {
    return Answers<TSoundSettingsServices>();
}

bool Contains(const std::vector<int32_t>& list, int32_t event) {
    return std::find(list.begin(), list.end(), event) != list.end();
}

// The identifier itself is stored in the list item's object slot. The pointer is never
// dereferenced here, only cast back to a number, so there is nothing to free.
void* EventObject(int32_t event) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(event));
}

}  // namespace

// The names tie the loaded controls to their fields. The two file dialogs are absent because
// AfterFormLoad creates them in code.
const TClassInfo& TSoundSettingsForm::StaticClass() {
    using F = TSoundSettingsForm;
    static const TClassInfo info(
        "TSoundSettingsForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::SchemeEdt>("SchemeEdt"), PublishField<&F::BrowseBtn>("BrowseBtn"),
         PublishField<&F::RmvBtn>("RmvBtn"), PublishField<&F::EventLstBx>("EventLstBx"),
         PublishField<&F::CustSndEdt>("CustSndEdt"), PublishField<&F::CustSndBrowseBtn>("CustSndBrowseBtn"),
         PublishField<&F::CustSndClearBtn>("CustSndClearBtn"), PublishField<&F::PlayBtn>("PlayBtn"),
         PublishField<&F::EnableChkBx>("EnableChkBx"), PublishField<&F::EnableAllBtn>("EnableAllBtn"),
         PublishField<&F::DisableAllBtn>("DisableAllBtn")});
    return info;
}

TSoundSettingsForm::TSoundSettingsForm(TComponent* owner) : TStdDlgForm(owner) {}

// Dereferences without a check, so the form may only be created after ShowSoundSettings has found
// a manager. The reference is writable although the method is const, since the choices are not
// part of the form.
TSoundChoices& TSoundSettingsForm::Choices() const {
    return *Services().choices();
}

void TSoundSettingsForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SetHelpContext(kHelpSoundSettings);
    // Must come before ShowScheme below: loading a damaged scheme may clear its name, and Cancel
    // has to bring that name back.
    saved_ = Choices();

    SetSchemeDlg = new TOpenDialog(this);
    SetSchemeDlg->Title = "Choose Sound Scheme";
    SetSchemeDlg->DefaultExt = "vsn";
    SetSchemeDlg->Filter = "Sound Schemes (*.vsn)|*.vsn|All Files (*.*)|*.*";
    OpenWavDlg = new TOpenDialog(this);
    OpenWavDlg->Title = "Choose Sound File";
    OpenWavDlg->DefaultExt = "wav";
    OpenWavDlg->Filter = "Sound Files (*.wav)|*.wav|All Files (*.*)|*.*";
    for (TOpenDialog* dialog : {SetSchemeDlg, OpenWavDlg})
        dialog->Options = OpenOption(ofHideReadOnly) | OpenOption(ofPathMustExist) | OpenOption(ofFileMustExist);

    BrowseBtn->OnClick = [this](TObject*) { BrowseScheme(); };
    RmvBtn->OnClick = [this](TObject*) { RemoveScheme(); };
    CustSndBrowseBtn->OnClick = [this](TObject*) { BrowseWave(); };
    CustSndClearBtn->OnClick = [this](TObject*) { ClearWave(); };
    PlayBtn->OnClick = [this](TObject*) { PlayClick(); };
    for (TButtonControl* control : {static_cast<TButtonControl*>(EnableChkBx), static_cast<TButtonControl*>(EnableAllBtn),
                                    static_cast<TButtonControl*>(DisableAllBtn)})
        control->OnClick = [this](TObject* sender) { EnableClick(sender); };

    EventLstBx->SetStyle(lbOwnerDrawFixed);
    EventLstBx->SetItemHeight(ScaleForLargeFont(kEventItemHeight));
    EventLstBx->SetIntegralHeight(true);
    EventLstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        DrawEvent(index, rect);
    };
    EventLstBx->OnClick = [this](TObject*) {
        if (ready_) ShowEvent();
    };
    EventLstBx->OnDblClick = [this](TObject*) { PlayClick(); };

    ShowScheme();
    // This entry is optional. Without it the list stays empty, the index becomes -1 and ShowEvent
    // disables the controls for single events.
    if (Services().events)
        for (const auto& [event, name] : Services().events()) EventLstBx->Items().AddObject(name, EventObject(event));
    EventLstBx->SetItemIndex(EventLstBx->Items().Count() > 0 ? 0 : -1);
    ShowEvent();
}

// Loads first and reads the name afterwards, because loading may clear it; the text and the Remove
// button then show what is left.
void TSoundSettingsForm::ShowScheme() {
    Services().loadScheme();
    const std::string& scheme = Choices().SchemeFileName;
    SchemeEdt->SetText(scheme.empty() ? std::string("(None)") : ExtractFileName(scheme));
    RmvBtn->SetEnabled(!scheme.empty());
}

int32_t TSoundSettingsForm::SelectedEvent() {
    const int index = EventLstBx->GetItemIndex();
    if (index < 0) return -1;
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(EventLstBx->Items().GetObject(index)));
}

// The first match wins, which is enough because BrowseWave keeps at most one entry for the event
// it sets.
std::string TSoundSettingsForm::OverrideOf(int32_t event) const {
    for (const auto& [path, id] : Choices().Overrides)
        if (id == event) return path;
    return {};
}

void TSoundSettingsForm::ShowEvent() {
    // Should setting the check box below raise its click event, EnableClick would otherwise toggle
    // the event just being shown.
    ready_ = false;
    const int32_t event = SelectedEvent();
    const std::string path = event < 0 ? std::string() : OverrideOf(event);
    CustSndEdt->SetText(path);
    CustSndEdt->SetEnabled(!path.empty());
    CustSndClearBtn->SetEnabled(!path.empty());
    CustSndBrowseBtn->SetEnabled(event >= 0);
    // The order of the tests matters: the scheme is asked only about a real event, never about -1.
    PlayBtn->SetEnabled(event >= 0 && (!path.empty() || Services().schemeHasSample(event)));
    EnableChkBx->SetEnabled(event >= 0);
    EnableChkBx->SetChecked(event >= 0 && !Contains(Choices().DisabledEvents, event));
    ready_ = true;
}

void TSoundSettingsForm::Changed() {
    // The whole list is repainted, as a new scheme or "Disable All" can change the pictures of
    // many rows.
    EventLstBx->Invalidate();
    ShowEvent();
}

void TSoundSettingsForm::BrowseScheme() {
    TCurrentDirScope folder;
    if (Services().schemesFolder) SetSchemeDlg->SetInitialDir(Services().schemesFolder());
    if (!SetSchemeDlg->Execute()) return;
    Choices().SchemeFileName = SetSchemeDlg->GetFileName();
    ShowScheme();
    Changed();
}

// Only the scheme goes; the user's own wave files and the disabled events stay as they are.
void TSoundSettingsForm::RemoveScheme() {
    Choices().SchemeFileName.clear();
    ShowScheme();
    Changed();
}

void TSoundSettingsForm::BrowseWave() {
    const int32_t event = SelectedEvent();
    if (event < 0) return;
    TCurrentDirScope folder;
    if (!OpenWavDlg->Execute()) return;
    auto& overrides = Choices().Overrides;
    // The old entry has to go first. If event 7 has a.wav and the user picks b.wav, only (b.wav,
    // 7) remains; with both in the list, OverrideOf would still return a.wav.
    std::erase_if(overrides, [event](const auto& entry) { return entry.second == event; });
    overrides.emplace_back(OpenWavDlg->GetFileName(), event);
    Changed();
}

void TSoundSettingsForm::ClearWave() {
    const int32_t event = SelectedEvent();
    std::erase_if(Choices().Overrides, [event](const auto& entry) { return entry.second == event; });
    Changed();
}

void TSoundSettingsForm::PlayClick() {
    const int32_t event = SelectedEvent();
    if (event < 0) return;
    const std::string path = OverrideOf(event);
    // Repeats the Play button's condition, because a double-click on the list gets here even while
    // that button is disabled.
    if (path.empty() && !Services().schemeHasSample(event)) return;
    if (!Services().play(path, path.empty() ? event : kPlayAnyEvent)) MsgBoxWarning("Unable to play sound.");
}

void TSoundSettingsForm::EnableClick(TObject* sender) {
    if (!ready_) return;
    std::vector<int32_t>& disabled = Choices().DisabledEvents;
    if (sender == EnableChkBx) {
        const int32_t event = SelectedEvent();
        if (event < 0) return;
        // The list holds the disabled events, so a click toggles membership without reading the
        // box; ShowEvent then sets the box from the list.
        if (Contains(disabled, event))
            std::erase(disabled, event);
        else
            disabled.push_back(event);
    } else if (sender == EnableAllBtn) {
        disabled.clear();
    } else if (sender == DisableAllBtn) {
        // Emptied before refilling, so that events already disabled are not entered twice.
        disabled.clear();
        for (int i = 0; i < EventLstBx->Items().Count(); ++i)
            disabled.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(EventLstBx->Items().GetObject(i))));
    }
    Changed();
}

void TSoundSettingsForm::RestoreSaved() {
    // The choices go back before the reload, which reads the scheme name from them.
    Choices() = saved_;
    Services().loadScheme();
}

void TSoundSettingsForm::DrawEvent(int32_t index, const TRect& rect) {
    TControlCanvas& canvas = EventLstBx->Canvas();
    canvas.FillRect(rect);
    if (index < 0 || index >= EventLstBx->Items().Count()) return;
    const auto event = static_cast<int32_t>(reinterpret_cast<intptr_t>(EventLstBx->Items().GetObject(index)));
    const bool disabled = Contains(Choices().DisabledEvents, event);
    // Without a loaded scheme no row has a picture, not even one with its own wave file.
    if (Services().schemeLoaded()) {
        // An own wave file takes precedence over the scheme's sample. An enabled event with
        // neither keeps -1 and gets no picture.
        int glyph = -1;
        if (!OverrideOf(event).empty())
            glyph = disabled ? kGlyphOverrideDisabled : kGlyphOverride;
        else if (Services().schemeHasSample(event))
            glyph = disabled ? kGlyphSchemeDisabled : kGlyphScheme;
        else if (disabled)
            glyph = kGlyphDisabled;
        if (glyph >= 0) {
            TBitmap picture;
            DrawSharedGlyph(glyph, picture, canvas.Brush().GetColor());
            // Centres the picture in the row: 16 pixels high in a row of 20, it starts (20 - 16) /
            // 2 = 2 pixels below the top.
            canvas.Draw(rect.left + ScaleForLargeFont(3), rect.top + (rect.Height() - picture.GetHeight()) / 2,
                        &picture);
        }
    }
    const std::string& text = EventLstBx->Items()[index];
    // A clear brush keeps the text from painting a box over the row's background.
    canvas.Brush().SetStyle(bsClear);
    // Room for the picture is left whether or not one was drawn, so the names line up: unscaled, 2
    // * 3 + 16 = 22 pixels from the left edge.
    canvas.TextOut(rect.left + 2 * ScaleForLargeFont(3) + ScaleToScreenDpi(16),
                   rect.top + (rect.Height() - canvas.TextHeight(text)) / 2, text);
}

void RegisterSoundSettingsFormClasses() {
    RegisterClassList({&TSoundSettingsForm::StaticClass(), &TEdit::StaticClass(), &TButton::StaticClass(),
                       &TCheckBox::StaticClass(), &TListBox::StaticClass(), &TLabel::StaticClass(),
                       &TGroupBox::StaticClass()});
}

// The five entries tested here are called without further checks by the form, while events and
// schemesFolder are tested where they are used. False can thus also mean that the dialog never
// opened, in which case nothing was changed.
bool ShowSoundSettings() {
    const TSoundSettingsServices& services = Services();
    if (!services.choices || !services.choices() || !services.loadScheme || !services.schemeLoaded ||
        !services.schemeHasSample || !services.play)
        return false;
    // Comes before NewForm, so that the classes are known when the form and its controls are
    // created.
    RegisterSoundSettingsFormClasses();
    // The form has no owner, so this pointer frees it. It outlives ShowModal, and RestoreSaved can
    // still read the saved copy.
    std::unique_ptr<TSoundSettingsForm> form(NewForm<TSoundSettingsForm>(nullptr));
    if (form->ShowModal() == mrOK) return true;
    // Cancel, Esc and the close box alike.
    form->RestoreSaved();
    return false;
}
