// The update check: the maker's description of its releases, the dialog that shows what is new and fetches the
// setup program, and when the automatic check falls due.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kRunningVersion = "4.1.2.0";
constexpr int64_t kRunningVersionNumber = 40102000;
constexpr const char* kUpdateDescriptionPath = "update_velmoran_en.txt";

// What the description file says about releases newer than this one.
struct TUpdateDescription {
    std::string newestVersion;  // empty when no listed release is newer
    std::string notes;          // the new releases, newest first, each with its date and details
    std::string setupPath;      // "Update_URL": the setup program on the server
    std::string betaVersion;
    std::string betaUrl;
    // A beta newer than this release is offered.
    bool BetaOffered() const;
};
// Reads a downloaded description (ini form); a missing or damaged file describes nothing new.
TUpdateDescription ReadUpdateDescription(const std::string& file);

// Where the description and the setup program are fetched from: the maker's host over HTTPS. Tests point it at
// a server of their own.
struct TUpdateServer {
    std::string scheme = "https";
    std::string host = "www.velmoran.net";
};
TUpdateServer& UpdateServer();

// The automatic check is on, 30 days have passed since the last one and the internet library is there; never
// when the settings were not loaded ("-dls" among the parameters): a run without settings has no last check.
bool UpdateCheckDue(const std::vector<std::string>& params);
// With the process's own parameters.
bool UpdateCheckDue();
// The dialog, modal; afterwards the day of the check is stored, whatever happened in it. fromClosing: run from
// the main window's close, which is already closing the program.
void RunUpdateCheck(bool fromClosing = false);

// The help commands' update check answered by this one; removed with the other seams.
void InstallUpdateCheck();
void RemoveUpdateCheck();
