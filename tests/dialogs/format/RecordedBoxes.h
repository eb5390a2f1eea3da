// The message boxes a dialog under test shows, recorded instead of shown and answered with OK, for as long as
// the recorder lives.
#pragma once
#include <string>
#include <vector>

#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"

class TRecordedBoxes {
public:
    TRecordedBoxes() { texts.clear(); }

    static inline std::vector<std::string> texts;

private:
    static int Record(const std::string& text, TMsgKind, uint16_t) {
        texts.push_back(text);
        return mrOK;
    }
    TSeamScope<TAskUserServices> scope_{{&Record}};
};
