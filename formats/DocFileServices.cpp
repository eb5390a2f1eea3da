// The installed file services and the hooks of the encrypted format, with their fallbacks.
#include "formats/DocFileServices.h"

#include "formats/EncryptionHooks.h"

namespace {
TDocFileServices gServices;
TEncryptionHooks gHooks;
}  // namespace

TDocFileServices SetDocFileServices(const TDocFileServices& services) {
    TDocFileServices old = gServices;
    gServices = services;
    return old;
}

const TDocFileServices& DocFileServices() {
    return gServices;
}

bool FilesQuiet() {
    return gServices.quiet && gServices.quiet();
}

bool FilesSilent() {
    return gServices.silent && gServices.silent();
}

void FilesStatusText(const std::string& text) {
    if (gServices.statusText) gServices.statusText(text);
}

TEncryptionHooks SetEncryptionHooks(const TEncryptionHooks& hooks) {
    TEncryptionHooks old = gHooks;
    gHooks = hooks;
    return old;
}

const TEncryptionHooks& EncryptionHooks() {
    return gHooks;
}
