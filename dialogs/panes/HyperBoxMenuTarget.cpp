// The one registered target of the report boxes' menu.
#include "dialogs/panes/HyperBoxMenuTarget.h"

#include <utility>

namespace hyperboxmenu {

struct TTarget {
    const void* pane = nullptr;
    std::function<void(bool)> run;
};

TTarget& Target() {
    static TTarget target;
    return target;
}

}  // namespace hyperboxmenu

void SetHyperBoxMenuTarget(const void* pane, std::function<void(bool expand)> run) {
    hyperboxmenu::Target() = {pane, std::move(run)};
}

void ClearHyperBoxMenuTarget(const void* pane) {
    if (hyperboxmenu::Target().pane == pane) hyperboxmenu::Target() = {};
}

bool HasHyperBoxMenuTarget() {
    return hyperboxmenu::Target().run != nullptr;
}

bool RunHyperBoxMenuCommand(bool expand) {
    if (!hyperboxmenu::Target().run) return false;
    // A copy: the run may replace the target.
    const std::function<void(bool)> run = hyperboxmenu::Target().run;
    run(expand);
    return true;
}
