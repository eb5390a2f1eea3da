// The offer to download a spellchecker for a language the text uses and none serves: asked once per queued
// language in a run; an accepted installer is fetched and set to run once the program has closed.
#pragma once
#include <string>

#include "foundation/Seam.h"

// Queued languages that have not been offered yet.
bool SpellcheckerOfferPending();
// Asks about each queued language in turn; true when an installer arrived, its signature holds and the user
// agreed to close the program now (it runs after exit). False at once while another program waits to run after
// exit or an offer is already asking.
bool OfferSpellcheckerDownload();
// The installer's Authenticode signature verifies (WinVerifyTrust); false for an unsigned or altered file.
bool InstallerSignatureValid(const std::string& file);

// Stand-ins for the network and the signature check in tests.
struct TSpellcheckerDownloadTestHooks {
    bool (*download)(const std::string& url, const std::string& localFile) = nullptr;
    bool (*signatureValid)(const std::string& file) = nullptr;
};
