// The mark-index-entry dialog's values apart from its window: read from an XE instruction, checked when the user
// confirms, and written back as an instruction that keeps the switches the dialog does not show.
#pragma once
#include <string>

class TDoc;

enum TXEReference : int { xrCurrentPage, xrCrossReference, xrPageRange };

struct TXEDialogValues {
    std::wstring Entry;
    TXEReference Reference = xrCurrentPage;
    std::wstring CrossReference;  // "See " when the instruction has none
    std::string Bookmark;
    bool Bold = false, Italic = false;
};

// The control a refused confirmation focuses.
enum TXEFocus : int { xfNone, xfEntry, xfCrossReference, xfBookmark };

TXEDialogValues ReadXEDialogValues(const std::wstring& instruction);
// The checks of Mark, Mark All and OK in their order: true when the dialog may close. A refusal tells the user
// why (a page range over a bookmark the document lacks asks first) and names the control to focus.
bool CheckXEDialogValues(TDoc& doc, const TXEDialogValues& values, bool markAll, TXEFocus& focus);
// XE, the quoted entry, "\t" or "\r" with their quoted argument, "\b", "\i"; then every other switch of the edited
// instruction (a reading "\y", an entry type "\f", ...) with its argument, in its order.
std::wstring BuildXEInstruction(const TXEDialogValues& values, const std::wstring& edited);
