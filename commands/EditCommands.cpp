// The Edit and Insert executor: the editing time and overtype over a multiple selection are settled before the
// command, the procedure or hook runs, and the table-join epilogue follows every command.
#include "commands/EditCommands.h"
#include "commands/FileProcedures.h"

#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/Procedures.h"
#include "commands/ProceduresClipboard.h"
#include "commands/ProceduresClips.h"
#include "commands/ProceduresHooks.h"
#include "document/Doc.h"
#include "foundation/Options.h"

namespace {

enum : uint32_t {
    kEditCollectPlainText = 1u << 9,
    kEditFindSidePanel = 1u << 21,
    kEditEnterSelectsInstances = 1u << 18,
    kEditNoHoverPreview = 1u << 19,
    kInternalSortBookmarksByName = 1u << 17,
    kInternalSortIndexEntries = 1u << 18,
};

constexpr int32_t kInsertPictureData = 204500;

// Identifiers whose procedure is built here.
bool IsBuiltEditCommand(int32_t id) {
    if (id >= 3000 && id <= 3027) return true;
    if (id >= 3080 && id <= 3083) return true;
    if (id >= 4230 && id <= 4242) return true;
    if (id >= 4260 && id <= 4300) return true;
    switch (id) {
        case 3200: case 3220: case 3240: case 3260: case 3280: case 3300: case 3320:
        case 3486: case 3500: case 3540: case 3560: case 3510: case 3511: case 3570: case 3571: case 3600: case 3675:
        case 3740: case 3745: case 3760: case 3780: case 3785: case 3800: case 3810:
        case 3840: case 3860: case 3880: case 3900:
        case 3920: case 3925: case 3930: case 3931: case 3935: case 3936:
        case 4534: case 4535: case 5315: case 5316: case 5800: case 5801: case 5802: case 5803:
        case 4510: case 4511: case 4550: case 4560: case 4561: case 4565: case 4640: case 4650: case 4655:
        case 4910: case 4920: case 4925: case 5332: case 5334: case 5335:
        case 5057: case 5058: case 5059: case 5062: case 5063: case 5064: case 5080: case 5081: case 5085: case 5086:
        case 5350: case 5351:
        case 5065: case 5066: case 5067: case 5068: case 5069: case 5070: case 5075: case 5076:
        case 5810: case 5811: case 5812: case 5813:
            return true;
        // Copying a list of fields goes through Copy.
        case 4555: case 4645: case 4915: case 5333:
            return CommandHook(3340) != nullptr || ClipboardCommandsAvailable();
        default:
            return false;
    }
}

void RequestRefresh() {
    if (Answers<TCommandServices>().requestUIUpdate) Answers<TCommandServices>().requestUIUpdate();
}

// The commands that only change options.
bool RunOptionCommand(int32_t id) {
    TOptions& options = Options();
    switch (id) {
        case 3486: options.optionFlags ^= kEditCollectPlainText; break;
        case 3675: options.optionFlags ^= kEditFindSidePanel; break;
        case 5802: options.optionFlags ^= kEditEnterSelectsInstances; break;
        case 5803: options.optionFlags ^= kEditNoHoverPreview; break;
        case 4534: options.internal.flags |= kInternalSortBookmarksByName; break;
        case 4535: options.internal.flags &= ~kInternalSortBookmarksByName; break;
        case 5315: options.internal.flags |= kInternalSortIndexEntries; break;
        case 5316: options.internal.flags &= ~kInternalSortIndexEntries; break;
        default:
            if (id < 4230 || id > 4242) return false;
            options.internal.navObjType = static_cast<uint8_t>(id - 4230);
            return true;
    }
    RequestRefresh();
    return true;
}

}  // namespace

// Renaming a clip needs the clip library and its name dialog.
static bool ClipRenameAvailable() {
    return Answers<TClipLibraryServices>().highlightedClip && Answers<TClipLibraryServices>().editClipName;
}

bool EditCommandHandles(int32_t id) {
    if (id == 5212 && ClipRenameAvailable()) return true;
    if ((id == 3340 || id == 3420) && ClipboardCommandsAvailable()) return true;
    if (PasteCommandAvailable(id)) return true;
    if (id == 3620 && Answers<TFileCommandServices>().openDialog) return true;
    if ((id == 4531 || id == 4537) && Answers<TFileCommandServices>().editString) return true;
    if ((id == 4225 || id == 4226) && BrowseObjectBuilt(Options().internal.navObjType)) return true;
    return IsBuiltEditCommand(id) || CommandHook(id) != nullptr;
}

void ExecuteEditCommand(int32_t id, void*) {
    TDoc* doc = CurrentDoc();
    if (doc) {
        doc->AccumulateEditTime();
        if (id != 3840 && id != 3860 && id != 3880 && id != 3900) doc->DeactivateOvertypeMulSelection();
    }
    TEditRun run;
    if (RunOptionCommand(id)) {
    } else if (doc && PasteCommandAvailable(id)) {
        PasteCommand(*doc, id);
    } else if (doc && id == 3340 && ClipboardCommandsAvailable()) {
        CopyCommand(*doc);
    } else if (doc && id == 3420 && ClipboardCommandsAvailable()) {
        CutCommand(*doc, run);
    } else if (id == 5212 && ClipRenameAvailable()) {
        RenameClipCommand();
    } else if (id == 5800) {
        ToggleInstanceHighlighting(doc);
    } else if (id == 5801) {
        ToggleExactInstances(doc);
    } else if (id == 3600) {
        if (Answers<TProcedureServices>().executeDataCommand)
            Answers<TProcedureServices>().executeDataCommand(kInsertPictureData, nullptr);
    } else if (doc && id == 3620 && Answers<TFileCommandServices>().openDialog) {
        InsertFiles(*doc);
    } else if (doc && (id == 4531 || id == 4537) && Answers<TFileCommandServices>().editString) {
        NewBookmark(*doc);
    } else if (doc && (id == 4225 || id == 4226) && BrowseObjectBuilt(Options().internal.navObjType)) {
        BrowseObject(*doc, id);
    } else if (doc && IsBuiltEditCommand(id)) {
        RunEditProcedure(*doc, id, run);
    } else if (TCommandHook hook = CommandHook(id)) {
        hook(id);
    }
    // The procedure may have closed or replaced the document; the epilogue works on the current one.
    if (TDoc* now = CurrentDoc(); now && now == doc) TableJoinEpilogue(*now, run);
}
