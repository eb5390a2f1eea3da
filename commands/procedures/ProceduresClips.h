// The clip library's commands on the highlighted clip: inserting, deleting and renaming it. The clip library and
// its name dialog install what the commands read.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

struct TClipLibraryServices {
    // The path of the clip highlighted in the clip library; empty for none.
    std::string (*highlightedClip)() = nullptr;
    // The name editor ("Rename Clip", the name validation); false when cancelled.
    bool (*editClipName)(std::string& name) = nullptr;
    // The clip at the path becomes the highlighted one and the clip list is marked stale.
    void (*clipRenamed)(const std::string& path) = nullptr;
};

// Moves the clip to the new name (without extension) in its folder, keeping its extension; never replaces
// another file. Failures are told to the user. The new path, or empty when nothing was renamed.
std::string RenameClipFile(const std::string& path, const std::string& newName);
// 5212: asks for the highlighted clip's new name and renames it.
void RenameClipCommand();

class TDoc;

// 5200: inserts the clip to insert at the caret (pictures as pictures, documents pasted), one undo step.
void InsertClipCommand(TDoc& doc);
// The clip 5200 inserts: the one a caller gave for its run (a quick table chosen from the Insert Table button's
// drop-down), else the one "RecentClip" names.
std::string ClipToInsert();
// While it lives, 5200 inserts the given file; the remembered clip stays as it was.
class TClipToInsertScope {
public:
    explicit TClipToInsertScope(const std::string& path);
    ~TClipToInsertScope();
    TClipToInsertScope(const TClipToInsertScope&) = delete;
    TClipToInsertScope& operator=(const TClipToInsertScope&) = delete;

private:
    std::string saved_;
};
// 5205: after the optional question, the highlighted clip goes to the recycle bin and the clip after it (else the
// one before) becomes the highlighted one. A locked clip is reported and kept.
void DeleteClipCommand();
// The clip that is highlighted after the clip at index leaves a folder of count clips; -1 when none is left.
int32_t ClipIndexAfterDelete(int32_t index, int32_t count);
