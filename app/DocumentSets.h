// Documents packed into a zip archive or handed to the mail client. A document that is new or differs from its
// file goes as a copy saved into the temporary folder; the copies are deleted afterwards.
#pragma once
#include <string>
#include <vector>

class TDoc;

// False when a copy could not be saved or the archive not written (then no archive is left).
bool ZipDocuments(const std::vector<TDoc*>& docs, const std::string& zipPath);
void MailDocuments(const std::vector<TDoc*>& docs);
// Copies the files into a new temporary folder under their display names (a repeated name becomes "x (1).rtf")
// and drops them on the mail client; "Error launching mail client." when it cannot be reached.
void SendFilesByMail(const std::vector<std::string>& names, const std::vector<std::string>& files);
// The names the copies take: repeated ones numbered from 1 before the extension.
std::vector<std::string> UniqueMailNames(const std::vector<std::string>& names);

constexpr char kMailClientError[] = "Error launching mail client.";

// Tests only: stands in for the shell's mail-recipient drop handler; false as when it cannot be created.
struct TMailDropTestHooks {
    bool (*drop)(const std::vector<std::string>& copies) = nullptr;
};

// The main window's zip dialog: the proposed path in, the chosen one out; false on Cancel.
bool RunZipSaveDialog(std::string& path);
// One file (a zip of mailed documents) under its display name.
void SendFileByMail(const std::string& displayName, const std::string& path);
