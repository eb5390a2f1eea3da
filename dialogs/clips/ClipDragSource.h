// Dragging a clip out of the clip library pane: a data object that carries no data but the clip library's own
// format (the drop target inserts the clip the pane remembered), its format enumerator and the drop source.
#pragma once
#include <cstdint>

struct IDataObject;
struct IDropSource;
struct IEnumFORMATETC;

// "&Drag && Drop" of the editing options' flags word.
constexpr uint32_t kClipDragAndDropOption = 0x1;

// The registered format "VRQCLIPLIB" + the module handle, the one the clipboard service names.
uint32_t ClipLibraryFormat();

// New objects with one reference each.
IDataObject* NewClipDataObject();
IEnumFORMATETC* NewClipFormatEnumerator();
IDropSource* NewClipDropSource();

// The system drag loop with the copy effect only; the effect it ended with (DROPEFFECT_NONE when cancelled).
uint32_t RunClipLibraryDrag();
