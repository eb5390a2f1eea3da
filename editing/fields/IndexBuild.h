// The alphabetical index (edit-operation code 80): built from the document's index entries into an INDEX field
// at the selection start, replacing an index that stands there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDoc;
struct TIndexEntryPlace;

// Builds the index with the INDEX instruction from the entries (each one's page located); inside an open
// operation.
void BuildIndex(TDoc& doc, const std::wstring& instruction, const std::vector<TIndexEntryPlace>& entries);
// Registers code 80 (A0 -> std::wstring INDEX instruction, A1 -> the entries the dispatcher collected) and
// installs the collection of the document's index entries.
void InstallIndexCommand();
