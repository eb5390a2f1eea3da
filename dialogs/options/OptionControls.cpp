// One row per control. Bits not listed here stay as they are, because every change rewrites only the bits
// of its own controls.
#include "dialogs/options/OptionControls.h"

#include <cstring>
#include <iterator>

namespace {

// A value is addressed by key and name together, so "Flags" under "General" and "Flags" under
// "Edit" are different values. Rows that share a value must each have their own bit, or two check
// boxes would overwrite each other. For ocClearedBit the sense is reversed: an FS_GUI value of
// 0x03 means FSMainMenuChkBx and FSToolbarChkBx are unchecked and the other FS_GUI boxes checked.
// Rows of the kinds ocNumber, ocChoice, ocText and ocColor use the whole value and carry 0 as
// their bit.
const TOptionControl kControls[] = {
    // General
    {"NewDocAtStartUpChkBx", "General", "Flags", 0x01, ocBit},
    {"ShowTemplChkBx", "General", "Flags", 0x02, ocBit},
    {"ContNumChkBx", "General", "Flags", 0x04, ocBit},
    {"FullPathsChkBx", "General", "Flags", 0x08, ocBit},
    {"FavFntChkBx", "General", "Flags", 0x10, ocBit},
    {"UpdateFldsChkBx", "General", "Flags", 0x20, ocBit},
    {"HistEdt", "General", "DocsToKeep", 0, ocNumber},
    {"MeasSysCmbBx", "General", "Measurements", 0, ocChoice},
    {"UserNameEdt", "General", "UsrName", 0, ocText},
    // View
    {"ViewTabsChkBx", "View", "SpecSymbTypesEx", 0x01, ocBit},
    {"ViewSpacesChkBx", "View", "SpecSymbTypesEx", 0x02, ocBit},
    {"ViewParEndChkBx", "View", "SpecSymbTypesEx", 0x04, ocBit},
    {"ViewOptHyphChkBx", "View", "SpecSymbTypesEx", 0x08, ocBit},
    {"ViewBkmkChkBx", "View", "SpecSymbTypesEx", 0x10, ocBit},
    {"ViewNoteChkBx", "View", "SpecSymbTypesEx", 0x20, ocBit},
    {"ViewXEChkBx", "View", "SpecSymbTypesEx", 0x40, ocBit},
    {"FSMainMenuChkBx", "View", "FS_GUI", 0x01, ocClearedBit},
    {"FSToolbarChkBx", "View", "FS_GUI", 0x02, ocClearedBit},
    {"FSRulerChkBx", "View", "FS_GUI", 0x04, ocClearedBit},
    {"FSScrollbarChkBx", "View", "FS_GUI", 0x08, ocClearedBit},
    {"FSCtrlBrdChkBx", "View", "FS_GUI", 0x10, ocClearedBit},
    {"FSDocBarChkBx", "View", "FS_GUI", 0x20, ocClearedBit},
    {"FSStatusBarChkBx", "View", "FS_GUI", 0x40, ocClearedBit},
    {"FSTaskbarChkBx", "View", "FS_GUI", 0x80, ocClearedBit},
    {"FieldShadingCmbBx", "View", "FldShading", 0, ocChoice},
    {"PicPlchldChkBx", "View", "Flags", 0x01, ocBit},
    {"CentDraftChkBx", "View", "Flags", 0x02, ocBit},
    {"HideDocBarChkBx", "View", "Flags", 0x100, ocBit},
    // Edit
    {"DragDropChkBx", "Edit", "Flags", 0x01, ocBit},
    {"GrpUndoChkBx", "Edit", "Flags", 0x02, ocBit},
    {"UndoAfterSaveChkBx", "Edit", "Flags", 0x04, ocBit},
    {"FindWordAtCursorChkBx", "Edit", "Flags", 0x08, ocBit},
    {"SelWholeWordsChkBx", "Edit", "Flags", 0x10, ocBit},
    {"SmartCutChkBx", "Edit", "Flags", 0x20, ocBit},
    {"DiscreteScrollChkBx", "Edit", "Flags", 0x40, ocBit},
    {"FrmtWithoutSelChkBx", "Edit", "Flags", 0x80, ocBit},
    {"URLsAsWordsChkBx", "Edit", "Flags", 0x100, ocBit},
    {"TabLstLvlChkBx", "Edit", "Flags", 0x400, ocBit},
    {"ClprdHstrChkBx", "Edit", "Flags", 0x800, ocBit},
    {"CtrlClkHLinkChkBx", "Edit", "Flags", 0x8000, ocBit},
    {"SelInstancesChkBx", "Edit", "Flags", 0x10000, ocClearedBit},
    {"FastNavChkBx", "Edit", "Flags", 0x100000, ocClearedBit},
    {"HLinkULineChkBx", "Edit", "HLinkULine", 0x01, ocBit},
    {"HLinkColCmbBx", "Edit", "HLinkColor", 0, ocColor},
    // Load/Save
    {"CompactRTFChkBx", "LoadSave", "Flags", 0x01, ocBit},
    {"FileNameFromDocChkBx", "LoadSave", "Flags", 0x02, ocBit},
    {"OfferDocPropChkBx", "LoadSave", "Flags", 0x04, ocBit},
    {"SaveCaretPosChkBx", "LoadSave", "Flags", 0x08, ocBit},
    {"ReloadDocsChkBx", "LoadSave", "Flags", 0x40, ocBit},
    {"UseDocFldrChkBx", "LoadSave", "Flags", kUseDocFolder, ocBit},
    {"HLinkChkBx", "LoadSave", "Flags", 0x100, ocBit},
    {"LoadImgChkBx", "LoadSave", "Flags", 0x200, ocBit},
    {"SafeguardIntEdt", "LoadSave", "AutoSave", 0, ocNumber},
    {"DocFldrEdt", "LoadSave", "DocFolder", 0, ocText},
    // Spellcheck
    {"SplChkAsYouTypeChkBx", "Spellcheck", "Flags2", kSpellAsYouType, ocBit},
    {"UlineSpellMistChkBx", "Spellcheck", "Flags2", kUnderlineMisspellings, ocBit},
    {"CapWordsChkBx", "Spellcheck", "Flags2", 0x01, ocBit},
    {"AllCapsWordsChkBx", "Spellcheck", "Flags2", 0x02, ocBit},
    {"WordsWithNumsChkBx", "Spellcheck", "Flags2", 0x04, ocBit},
    {"MixedCaseChkBx", "Spellcheck", "Flags2", 0x08, ocBit},
    {"URLsChkBx", "Spellcheck", "Flags2", 0x10, ocBit},
    {"DbldWordsChkBx", "Spellcheck", "Flags2", 0x40, ocBit},
};

}  // namespace

// Hands out the table itself, not a copy, for callers that walk over the rows. It lives as long as
// the program, so the pointer may be kept and must not be freed; valid indexes run from 0 to count
// - 1.
const TOptionControl* OptionControls(int& count) {
    // Taken from the array, so the count follows when a row is added or removed.
    count = static_cast<int>(std::size(kControls));
    return kControls;
}

// Searches from the top and returns the first match, so a second row with the same control name
// would never be found here. The comparison is exact, including case: "histedt" does not find
// "HistEdt". The name must not be null, because strcmp reads it.
const TOptionControl* FindOptionControl(const char* control) {
    for (const TOptionControl& c : kControls)
        if (std::strcmp(c.control, control) == 0) return &c;
    // A name without a row gives null, so callers have to test the result before using it.
    return nullptr;
}
