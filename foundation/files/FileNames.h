// File names at the file system's edge. The program keeps names in 8-bit strings: the process code page when the
// name fits it, UTF-8 when it does not (the bytes decide which: text that is valid UTF-8 with a byte above 127 is
// read as UTF-8). Every call into the file system goes through the wide name, so any name round-trips.
#pragma once
#include <string>
#include <string_view>

// The name as the wide file API takes it.
std::wstring WideFileName(std::string_view name);
// The 8-bit form of a name the system gave: WideFileName of it gives the same name back.
std::string NarrowFileName(std::wstring_view name);
// The program's own texts beside names (dialog titles, filters) as the wide API takes them: the process code page.
std::wstring WideFromProcessCodePage(std::string_view text);
// True when the 8-bit form is UTF-8 (the name does not fit the process code page).
bool IsUtf8FileName(std::string_view name);
// The name made absolute against the current folder; the name itself when the system cannot.
std::string FullFileName(const std::string& name);
