// The table commands of the object executor (inserting, deleting and selecting table parts, cell alignment,
// header rows) and finding and comparing formatting.
#pragma once
#include <cstdint>
#include <vector>

class TDoc;

// "Delete cells": the kind of the deletion for a table-selection kind (TTableSelType), or -1 when the user must
// choose between shifting cells left and up. Whole columns delete as cells shifted left.
int32_t DeleteCellsKind(int tableSelType, bool wholeColumns);

// "Repeat as header row": the new state of the collected rows, given their row numbers (ascending, each once)
// and which rows of the table already repeat.
bool HeaderRowRule(const std::vector<int32_t>& rows, const std::vector<bool>& tableHeaderRows);

// "Compare formatting": the comparison state (0 none, 1 off, 2 the first fragment picked, 3 two picked) after
// the command with the selection's range count (0 without a selection).
uint8_t CompareFormattingRule(uint8_t state, int rangeCount);
// The document's comparison state: the one the reveal-formatting pane shows, kept per document.
uint8_t FormatComparisonState(const TDoc& doc);
void ForgetFormatComparison(const TDoc& doc);

// Registers the executor of these object identifiers.
void InstallTableCommandExecutor();
