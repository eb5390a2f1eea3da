// Printing plugged into the shell: the print command and what the page painter and preview ask of printers.
#pragma once

void InstallPrintSeams();
void RemovePrintSeams();
