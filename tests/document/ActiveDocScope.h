// The active document a test answers for a scope; the shell's other answers stay as they are.
#pragma once
#include "document/services/DocServices.h"

class TActiveDocScope {
public:
    explicit TActiveDocScope(TDoc* (*active)()) : previous_(Answers<TDocShellServices>().activeDoc) {
        TDocShellServices shell = Answers<TDocShellServices>();
        shell.activeDoc = active;
        Install<TDocShellServices>(shell);
    }
    ~TActiveDocScope() {
        TDocShellServices shell = Answers<TDocShellServices>();
        shell.activeDoc = previous_;
        Install<TDocShellServices>(shell);
    }
    TActiveDocScope(const TActiveDocScope&) = delete;
    TActiveDocScope& operator=(const TActiveDocScope&) = delete;

private:
    TDoc* (*previous_)();
};
