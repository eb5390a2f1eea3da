// The word lists linked into the program as "TXT" resources, and their two front codings.
#pragma once
#include <string>
#include <vector>

// The non-empty pieces of the text between any of the separator characters.
std::vector<std::string> SplitNonEmpty(const std::string& text, const char* separators);

// The lines of the "TXT" resource (its text ends at the block's end or its first byte 0; lines end at CR, LF or
// CR LF; empty lines are dropped). A missing resource reads as no lines.
std::vector<std::string> LoadTxtResource(const std::string& name);

// Tab lists in place: each line is a first column, and a second after its first TAB; a column starting with a
// code 14..31 takes (code - 13) leading characters of the same column of the line before it.
void ExpandFrontCodedList(std::vector<std::string>& lines);

// A front-coded comma list: an item starting with code 14..31 takes (code - 13) leading characters of the
// item before it, which runs on across lines.
std::vector<std::string> ExpandFrontCodedCommaList(const std::string& text);
