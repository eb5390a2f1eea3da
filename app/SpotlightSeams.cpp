// The settings are the process-wide options; the dialog edits them in place and the spotlit documents show the
// result at once.
#include "app/SpotlightSeams.h"

#include "app/DocDispatcher.h"
#include "commands/CommandManager.h"
#include "commands/executors/ViewModeCommands.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/SpotlightForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/settings/Options.h"
#include "layout/paint/Painting.h"

namespace spotlightseams {

// Opens the spotlight settings dialog on the live options and connects it to the command, the
// view-mode code and the painter. One bit in the command manager's flags links dialog and painter:
// HoldSpotlight sets or clears it, and SpotlightHeld reports it to the paint services. The
// view-mode code gets just the dialog's answer, while the command also refreshes the documents.
bool EditSettings() {
    return ShowSpotlightDialog(Options().spotlightFlags, Options().spotlightMinBand);
}

// OK changes how every spotlit document looks: each is laid out and painted again.
void RunSpotlightSettings(int32_t) {
    if (!EditSettings()) return;
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    for (int32_t i = 0; i < d->DocCount(); ++i) {
        TDoc* doc = d->Doc(i);
        if (!doc || !doc->Spotlight) continue;
        // The pages are arranged before the repaint, so that it draws the new layout.
        doc->ArrangePages();
        RepaintDoc(*doc);
    }
}

// Returns the state from before the call, so a caller can restore it: with the bit already set,
// HoldSpotlight(true) returns true, and passing that back leaves it set.
bool HoldSpotlight(bool hold) {
    uint32_t& flags = CommandManager().Flags;
    const bool was = (flags & cfSpotlightPreview) != 0;
    flags = hold ? flags | cfSpotlightPreview : flags & ~static_cast<uint32_t>(cfSpotlightPreview);
    return was;
}

bool SpotlightHeld() {
    return (CommandManager().Flags & cfSpotlightPreview) != 0;
}

void RelayoutAll() {
    if (TDocDispatcher* d = DocDispatcher()) d->RelayoutAllDocs();
}

}  // namespace spotlightseams

using namespace spotlightseams;

void InstallSpotlightSeams() {
    SetCommandHook(kCmdSpotlightSettings, RunSpotlightSettings);
    // The table is copied, changed in one field and installed again, so the services others put
    // there survive.
    TViewModeServices modes = Answers<TViewModeServices>();
    modes.confirmSpotlightSettings = EditSettings;
    Install<TViewModeServices>(modes);
    Install<TSpotlightDialogServices>({HoldSpotlight, RelayoutAll});
    TDocPaintServices paint = Answers<TDocPaintServices>();
    paint.spotlightSuspended = SpotlightHeld;
    Install<TDocPaintServices>(paint);
}

void RemoveSpotlightSeams() {
    if (CommandHook(kCmdSpotlightSettings) == RunSpotlightSettings) SetCommandHook(kCmdSpotlightSettings, nullptr);
    TViewModeServices modes = Answers<TViewModeServices>();
    // Cleared only while it is still this code's function; a later replacement stays in place.
    if (modes.confirmSpotlightSettings == EditSettings) modes.confirmSpotlightSettings = nullptr;
    Install<TViewModeServices>(modes);
    Install<TSpotlightDialogServices>({});
    TDocPaintServices paint = Answers<TDocPaintServices>();
    if (paint.spotlightSuspended == SpotlightHeld) paint.spotlightSuspended = nullptr;
    Install<TDocPaintServices>(paint);
}
