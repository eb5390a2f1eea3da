// The update check. The description lists releases oldest first; every section from the first one newer than
// this release on is new, and the notes put the newest first.
#include "app/UpdateCheck.h"

#include <windows.h>

#include <memory>

#include "app/CheckUpdateForm.h"
#include "commands/help/HelpCommands.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/HttpDownload.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/Processes.h"
#include "foundation/program/Versions.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StrUtils.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"

namespace {

constexpr uint32_t kAutoCheckFlag = 0x10;
constexpr int32_t kDaysBetweenChecks = 30;

// A yyyymmdd number in the user's short date form; an impossible date is day 0 of the date scale.
std::string ReleaseDateText(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0) value = 0;
    TDateTime date = 0;
    if (!TryEncodeDate(static_cast<int>(value / 10000), static_cast<int>(value / 100 % 100),
                       static_cast<int>(value % 100), date))
        date = 0;
    int year, month, day;
    DecodeDate(date, year, month, day);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    char out[128] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, out, sizeof out);
    return out;
}

bool UpdateCheckAvailable() {
    return InternetAvailable();
}

void RunUpdateCheckCommand() {
    RunUpdateCheck(false);
}

}  // namespace

bool TUpdateDescription::BetaOffered() const {
    return VersionToNumber(betaVersion) >= kRunningVersionNumber + 1;
}

TUpdateDescription ReadUpdateDescription(const std::string& file) {
    TUpdateDescription result;
    TIniFile ini(file, false);
    ini.OpenKey("General");
    const int32_t count = ini.ReadInteger("Update_Count", 0, 2147483647, 0);
    result.setupPath = ini.ReadString("Update_URL", "");
    result.betaVersion = ini.ReadString("Beta_Version", "");
    result.betaUrl = ini.ReadString("Beta_URL", "");
    bool newer = false;
    for (int32_t n = 1; n <= count; ++n) {
        const std::string section = "Update_" + std::to_string(n);
        // A count beyond the sections written ends the list: what is missing cannot be newer.
        if (!ini.KeyExists(section)) break;
        ini.OpenKey(section);
        const std::string version = ini.ReadString("Version", kRunningVersion);
        if (!newer && VersionToNumber(version) > kRunningVersionNumber) newer = true;
        if (!newer) continue;
        const std::string details = ReplaceAll(ini.ReadString("Details", ""), "||", "\r\n");
        result.notes = "Version " + version + " (released on " + ReleaseDateText(ini.ReadString("Release_Date", "")) +
                       ")\r\n-------\r\n" + details + "\r\n\r\n" + result.notes;
        result.newestVersion = version;
    }
    return result;
}

TUpdateServer& UpdateServer() {
    static TUpdateServer server;
    return server;
}

// The day of the last check is never 0 once the options are read (a first run stores today): 0 is a program
// whose options were not read, which has no one to ask.
bool UpdateCheckDue(const std::vector<std::string>& params) {
    if (HasCmdLineSwitch(swDontLoadSettings, params)) return false;
    const int32_t last = Options().internal.lastChkForUpd;
    return (Options().internal.flags & kAutoCheckFlag) != 0 && last > 0 &&
           DateToDayKey(Now()) - last >= kDaysBetweenChecks && InternetAvailable();
}

bool UpdateCheckDue() {
    return UpdateCheckDue(CmdLineParams());
}

void RunUpdateCheck(bool fromClosing) {
    RegisterCheckUpdateFormClasses();
    bool arrived = false;
    std::string setup;
    {
        std::unique_ptr<TCheckUpdateForm> form(NewForm<TCheckUpdateForm>(nullptr));
        form->ShowModal();
        arrived = form->SetupArrived;
        setup = form->LocalSetupPath;
    }
    Options().internal.lastChkForUpd = DateToDayKey(Now());
    if (!arrived) return;
    if (MsgBox("Velmoran needs to be closed now for the update process to continue.\rThis will be done "
               "automatically after you have pressed the OK button.",
               mkInformation, mbOK | mbCancel) != mrOK)
        return;
    SetRunAfterExitProgram(setup, "\"-d" + ProgramFolder() + "\"");
    if (!fromClosing && Application()->MainForm()) Application()->MainForm()->Close();
}

void InstallUpdateCheck() {
    THelpCommandServices help = Answers<THelpCommandServices>();
    help.updateCheckAvailable = UpdateCheckAvailable;
    help.runUpdateCheck = RunUpdateCheckCommand;
    Install<THelpCommandServices>(help);
}

void RemoveUpdateCheck() {
    THelpCommandServices help = Answers<THelpCommandServices>();
    help.updateCheckAvailable = nullptr;
    help.runUpdateCheck = nullptr;
    Install<THelpCommandServices>(help);
}
