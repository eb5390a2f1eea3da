// The clip library's commands on the highlighted clip that the Edit executor runs here: renaming it. The clip
// library and its name dialog install what the command reads.
#pragma once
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
