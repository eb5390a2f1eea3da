// What the File Associations and Factory Settings dialogs ask of the program's shell integration above them.
// A null entry is a part not built: its button stays disabled.
#pragma once
#include <string>

struct TShellOptionsServices {
    // Whether this process runs with a full administrator access token.
    bool (*elevated)() = nullptr;
    // Makes the program the default application of the extension (its file types registered first), or gives
    // the extension back to its previous owner; false after the failure was reported.
    bool (*associate)(const std::string& extension) = nullptr;
    bool (*dissociate)(const std::string& extension) = nullptr;
    // A running test copy (started without loading or saving settings) is brought to the front; false when
    // there is none.
    bool (*activateTestCopy)() = nullptr;
    // Starts the program itself with the switches that neither load nor save settings.
    void (*startTestCopy)() = nullptr;
    // The running instances of the program, this one included.
    int (*instanceCount)() = nullptr;
};
