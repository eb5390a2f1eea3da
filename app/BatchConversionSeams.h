// File > Save Special > Batch Conversion (command 233): the dialog, then the conversion with its progress on the
// status bar; while it runs, opening and saving are quiet.
#pragma once

void InstallBatchConversionSeams();
void RemoveBatchConversionSeams();
