// The offer to download a missing spellchecker: the queued languages asked about in turn, the installer fetched
// from the download server over HTTPS into the temporary folder and, once its signature verifies and the user
// lets the program close, set to run after exit with the program's folder.
#include "tools/spelling/SpellcheckerDownload.h"

#include <windows.h>

#include <softpub.h>
#include <wintrust.h>

#include <cstdio>

#include "foundation/files/Files.h"
#include "foundation/files/HttpDownload.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/Progress.h"
#include "foundation/program/Processes.h"
#include "foundation/strings/CodePages.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

constexpr uint8_t kOptionalDownloadSpellchecker = 49;
const char kInstallerName[] = "Velmoran Word Processor Setup.exe";

bool gOffering = false;

// The id reaches only the installed service; the plain message box has no use for it and asks
// every time.
int AskOptional(const std::string& text, TMsgKind kind, uint16_t buttons, uint8_t id) {
    if (const auto ask = Answers<TSpellcheckDialogServices>().optionalMessage) return ask(text, kind, buttons, id);
    return MsgBox(text, kind, buttons);
}

bool FetchInstaller(const std::string& url, const std::string& file) {
    if (const auto download = Answers<TSpellcheckerDownloadTestHooks>().download) return download(url, file);
    return DownloadUrl(url, dfStatusBar, file);
}

bool SignatureValid(const std::string& file) {
    if (const auto valid = Answers<TSpellcheckerDownloadTestHooks>().signatureValid) return valid(file);
    return InstallerSignatureValid(file);
}

// Replaces the first "%s" by plain text substitution, so a percent sign inside the value is not
// read as a format. A text without "%s" comes back unchanged.
std::string FilledIn(const char* format, const std::string& value) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// Loads the trust library, asks WinVerifyTrust about the file and releases everything again. A
// library or function that cannot be found gives false, so an installer that could not be checked
// is treated like one that failed.
bool InstallerSignatureValid(const std::string& file) {
    // Taken at run time: the trust library is only needed when an installer arrived.
    using TWinVerifyTrust = LONG(WINAPI*)(HWND, GUID*, LPVOID);
    HMODULE library = LoadLibraryA("wintrust.dll");
    if (!library) return false;
    const auto verify =
        reinterpret_cast<TWinVerifyTrust>(reinterpret_cast<void*>(GetProcAddress(library, "WinVerifyTrust")));
    bool valid = false;
    if (verify) {
        // WinVerifyTrust takes a wide path while the program holds ANSI bytes. The string is a
        // named local because `info` keeps only a pointer into it, and both calls below need it
        // alive.
        const std::wstring path = CodePageToWide(file, GetACP());
        WINTRUST_FILE_INFO info{};
        info.cbStruct = sizeof info;
        info.pcwszFilePath = path.c_str();
        WINTRUST_DATA data{};
        data.cbStruct = sizeof data;
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_NONE;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &info;
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        // INVALID_HANDLE_VALUE in place of a window, together with WTD_UI_NONE, keeps the check
        // from showing any dialog. Only ERROR_SUCCESS means the signature verified; every other
        // result is a failure of some kind.
        valid = verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data) == ERROR_SUCCESS;
        // The verify action leaves state data behind its handle in `data`, so the same structure
        // goes in a second time to release it. The result was taken before, and what the closing
        // call returns does not alter it.
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    }
    FreeLibrary(library);
    return valid;
}

// The existence test comes first, so merely asking whether an offer is pending does not reach for
// a manager that is not there.
bool SpellcheckerOfferPending() {
    if (!SpellcheckManagerExists()) return false;
    const TSpellcheckManager& m = SpellcheckManager();
    return m.LanguagesOffered < m.LanguagesToOffer.size();
}

// Walks the manager's queue from LanguagesOffered onwards. A refusal, a failed download, a bad
// signature or a cancelled closing moves on to the next language; the first installer accepted
// ends the walk, leaving later languages queued.
bool OfferSpellcheckerDownload() {
    if (gOffering || !RunAfterExitProgram().empty() || !SpellcheckManagerExists()) return false;
    // The message boxes and the download can let other program code run, which might call this
    // function again; the flag turns such a call away. TDone clears it on every way out, the early
    // return included.
    gOffering = true;
    struct TDone {
        ~TDone() { gOffering = false; }
    } done;
    TSpellcheckManager& m = SpellcheckManager();
    while (m.LanguagesOffered < m.LanguagesToOffer.size()) {
        // The count advances before anything is asked, so a language is never offered twice,
        // whatever the outcome. With three queued and one offered, index 1 is taken and the count
        // becomes 2. A language without a downloadable entry is used up silently.
        const LCID32 language = m.LanguagesToOffer[m.LanguagesOffered++];
        const int entry = FindDownloadableLanguage(language);
        if (entry < 0) continue;
        const std::string name = LangManager().GetLanguageName(static_cast<int32_t>(language));
        if (AskOptional(FilledIn("No spellchecker is installed for language %s.\r\rWould you like to download and "
                               "install it now?",
                               name),
                        mkConfirmation, mbYes | mbNo, kOptionalDownloadSpellchecker) != mrYes)
            continue;
        // The name is the same for every language, so a later download goes to the same path as an
        // earlier one.
        const std::string installer = GetTempFolder() + kInstallerName;
        bool arrived = false;
        {
            // The inner block ends the progress display before the signature check and the closing
            // question.
            TProgressScope progress(0, FilledIn("Downloading spellchecker for language \"%s\" ...", name));
            std::string server = SpellcheckDownloadServer();
            if (server.back() != '/') server += '/';
            arrived = FetchInstaller(server + "download/spellcheck/velmoran_spellcheck_" +
                                         DownloadableLanguageCode(entry) + ".exe",
                                     installer);
        }
        if (!arrived) continue;
        // An installer whose signature does not hold is not run: the download counts as failed.
        if (!SignatureValid(installer)) {
            DeleteFileA(installer.c_str());
            continue;
        }
        // Asked only after the signature held, so the user is not told to close the program for an
        // installer that will not run.
        if (MsgBox("Velmoran needs to be closed now for the update process to continue.\rThis will be done "
                   "automatically after you have pressed the OK button.",
                   mkInformation, mbOK | mbCancel) != mrOK)
            continue;
        SetRunAfterExitProgram(installer, "\"-d" + ProgramFolder() + "\"");
        return true;
    }
    return false;
}
