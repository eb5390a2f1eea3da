// Shared by the open frame's files: the file handle's life during a load.
#pragma once
#include <string>

struct TDocOpenContext;

// Opens ReadPath again (read and write, share read) as the document's file; false when it cannot.
bool ReopenReadPath(TDocOpenContext& ctx);
// Releases the compound file and stream the Word binary test kept.
void ReleaseWordStorage(TDocOpenContext& ctx);
// Deletes the temporary copy, the package folder and the package.
void RemoveLoadLeftovers(TDocOpenContext& ctx);
