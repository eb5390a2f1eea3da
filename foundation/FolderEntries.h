// The entries of a folder as the wide find API lists them, their names in the program's 8-bit form, so a name
// outside the code page comes back as a name the file calls open again.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/runtime/FunctionRef.h"

struct TFolderEntry {
    std::string name;  // the entry's own name, without its folder
    uint32_t attributes = 0;
    int64_t size = 0;
    bool IsFolder() const;
    // Junctions and symbolic links: a walk over a tree does not follow them out of it.
    bool IsLink() const;
};

// Calls visit for each entry matching the pattern ("C:\folder\*.rtf"), "." and ".." left out, until visit returns
// false; nothing when the folder cannot be listed.
void ForEachFolderEntry(const std::string& pattern, FunctionRef<bool(const TFolderEntry&)> visit);
