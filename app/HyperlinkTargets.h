// Opening a link target: a web address, an e-mail address or a file.
#pragma once
#include <cstdint>
#include <string>

class TDoc;

void OpenHyperlinkTarget(const std::string& target);
// The hyperlink commands' entry: relative paths are taken from the document's folder.
void OpenDocumentHyperlinkTarget(TDoc& doc, const std::wstring& target);

// What the shell is asked ("open"): its answer, 32 or less for a failure. Tests install their own; null puts
// the shell's back.
void SetShellOpen(intptr_t (*open)(const std::string& target));
