// The start-up step that brings the user's folders up to date after an installation: files the installation
// placed in the shared data folders are copied into the user's own, once per installation.
#pragma once
#include <string>

// The folders the step reads and writes, each with a trailing backslash. Tests give folders of their own.
struct TPublicFilePlaces {
    std::string common;        // the installation's "Update.log"
    std::string commonHidden;  // copied whole into userData; holds the installation's "install_stamp"
    std::string commonPublic;  // the prefix of the log's paths that are copied into documents
    std::string userData;      // the user's "install_stamp"
    std::string documents;
};
// The program's own folders.
TPublicFilePlaces ProgramPublicFilePlaces();

// Runs only when the installation's stamp is newer than the user's: the files "Update.log" lists under the
// public folder, in sections newer than the user's stamp, are copied into the documents folder (a path marked
// with a trailing "!" only where the target does not exist yet); then the hidden folder replaces its copy in
// the user's folder, which brings the user's stamp up to date. Sounds are muted meanwhile.
void CopyNewPublicFiles(const TPublicFilePlaces& places);
void CopyNewPublicFiles();
