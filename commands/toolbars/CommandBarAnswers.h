// The command system's answers to what the command bars ask: states, names and hints through the command
// manager, and the combo boxes' lists, texts and values through the current document and the data commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

void InstallCommandBarAnswers();
void RemoveCommandBarAnswers();

// The combo boxes' contents (public for the tests), exactly: a font's name may lie outside the ANSI code page.
std::vector<std::wstring> BarComboItems(int32_t command);
std::wstring BarComboText(int32_t command);
// Applies a chosen or typed text; a value out of range or unreadable warns and changes nothing.
void ApplyBarCombo(int32_t command, const std::wstring& text);
// The banner under a bar's pop-up: its category, or how many of its objects are selected.
std::string BarBannerAnswer(int32_t bar);
// Half points as the size box shows them: "10", "10.5".
std::string HalfPointsText(int32_t halfPoints);
