// The Derodi Zori: the clipboard service's one bank document, kept in "Derodi Zori.rtf" in the program's
// documents folder, to which selections are appended on command and into which, while it collects, every new
// clipboard content is pasted; its content pastes back at every range of a selection.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TDoc;
class TClipboardManager;
class TVavireBank;

inline constexpr const char* kDerodiZoriTitle = "Derodi Zori";
// The bank's file in the documents folder, and its template of the same name in the templates folder.
inline constexpr const char* kDerodiZoriFileName = "Derodi Zori.rtf";

// What the bank asks of the program above it: its template, "Derodi Zori.rtf" (the standard template when that
// is missing), lent until given back.
struct TDerodiZoriServices {
    TDoc* (*templateDoc)() = nullptr;
    void (*releaseTemplate)(TDoc* doc) = nullptr;
};

// The Derodi Zori's file.
std::string GetVavireBankFileName();
// The bank, made on first use from its template's text, styles and lists, and loaded from its file when that
// exists (a file that cannot be read leaves it as the template made it); owned by the clipboard manager, or by the process while there is none.
TVavireBank& GetVavireBank();
bool HasVavireBank();
// Its document, nil before its first use.
TDoc* DerodiZoriDoc();
// The bank's document gives way to the one given (a document with a window), which takes over its text.
void ReplaceDerodiZoriDoc(std::unique_ptr<TDoc> doc);
// Frees a bank the process owns (the clipboard manager frees its own).
void FreeDerodiZori();

// "Derodi Zori collects clipboard data" (command 3485): off at every start, never saved.
bool DerodiZoriCollects();
void SetDerodiZoriCollects(bool on);

// One capture of the open clipboard into the bank: a paragraph of its own unless the bank was empty, the paste
// (plain text with `plainText`) linked to it so that one undo takes the capture back. False when nothing was
// pasted. `askWhere` answers the question whether to append (true) or insert at the bank's caret (false) when the
// caret is not at the bank's end; it returns false for Cancel.
// Unless plain text is collected, the capture starts in the formats of the Normal style of `formatTemplate` (the
// default template for the content's kind; nil: the bank's own), linked with the rest.
bool CaptureIntoDerodiZori(bool plainText, bool (*askWhere)(bool& append), TDoc* formatTemplate = nullptr);
// The bank's steps after `first` are undone and redone with it: one user action.
void LinkStepsAfter(TDoc& doc, int32_t first);
