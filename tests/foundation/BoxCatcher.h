// Catches the message boxes of one test: their texts are kept and each is answered OK.
#pragma once
#include <string>
#include <vector>

#include "foundation/interaction/AskUser.h"

class TBoxCatcher {
public:
    TBoxCatcher() : old_(Install<TAskUserServices>({&Answer})) { Current() = this; }
    ~TBoxCatcher() {
        Install<TAskUserServices>(old_);
        Current() = nullptr;
    }
    TBoxCatcher(const TBoxCatcher&) = delete;
    TBoxCatcher& operator=(const TBoxCatcher&) = delete;

    std::vector<std::string> texts;

private:
    static TBoxCatcher*& Current() {
        static TBoxCatcher* current = nullptr;
        return current;
    }
    static int Answer(const std::string& text, TMsgKind, uint16_t) {
        Current()->texts.push_back(text);
        return mrOK;
    }

    TAskUserServices old_;
};
