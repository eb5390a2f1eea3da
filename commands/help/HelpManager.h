// Help: web pages named by help context and topic identifiers through the "HELPINDEX" table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

// Where the help pages live; every page name is appended to it.
extern const char kHelpBaseAddress[];

// The shell's answers: its link opener and the clock. Fallbacks: the system's "open" and its tick count.
struct THelpServices {
    void (*openLink)(const std::string& address) = nullptr;
};

class THelpManager {
public:
    THelpManager();
    ~THelpManager();

    void ShowContents();
    // Nothing for an identifier the index lacks.
    void ShowTopic(int32_t id);
    // Dropped within three seconds of the previous opening, so a double press opens one page.
    void OpenHelpPage(const std::string& page);
    // The page of an identifier; "" when the index has none.
    std::string PageOf(int32_t id) const;

    std::vector<uint8_t> HelpIndex;  // a copy of the resource
    int32_t LastOpening = 0;         // tick count of the last page opened
};

// Created on the first call.
THelpManager& HelpManager();
