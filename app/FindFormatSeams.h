// The font, paragraph and language criteria of Find and Replace, edited with the format dialogs: commands
// 12001/12002, 9001/9002 and 12441/12442.
#pragma once

void InstallFindFormatSeams();
void RemoveFindFormatSeams();
