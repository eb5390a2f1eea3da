// Catches the message boxes of one test: their texts are kept and each is answered OK.
#pragma once
#include <string>
#include <vector>

#include "foundation/AskUser.h"

class TBoxCatcher {
public:
    TBoxCatcher() {
        SetMsgBoxHook([this](const std::string& text, TMsgKind, uint16_t) {
            texts.push_back(text);
            return static_cast<int>(mrOK);
        });
    }
    ~TBoxCatcher() { SetMsgBoxHook(nullptr); }
    TBoxCatcher(const TBoxCatcher&) = delete;
    TBoxCatcher& operator=(const TBoxCatcher&) = delete;

    std::vector<std::string> texts;
};
