// The statistics message as the program shows it: the file formats' own names, the plain-text encodings' names
// and the statistics box with its caption.
#pragma once

void InstallStatisticsSeams();
void RemoveStatisticsSeams();
