// Per-document pane records, keyed by the document and dropped on its closing notice.
#include "dialogs/panes/PaneMemory.h"

#include <algorithm>
#include <map>

#include "dialogs/panes/RevealReport.h"
#include "document/services/DocWatcher.h"

namespace panememory {

std::map<const TDoc*, TPaneMemory>& Memories() {
    static std::map<const TDoc*, TPaneMemory> memories;
    return memories;
}

class TClosingWatcher : public TDocWatcher {
public:
    void Closing(TDoc& doc, bool) override { ForgetPaneMemory(doc); }
    // An edit ends the formatting comparison unless the pane's own link made it.
    void CommandEnded(TDoc& doc, const TCommandEnd& end) override {
        if (!end.keepsCompareFormatting && HasPaneMemory(doc)) PaneMemoryOf(doc).compareState = cmpNone;
    }
};

}  // namespace panememory

TPaneMemory& PaneMemoryOf(const TDoc& doc) {
    return panememory::Memories()[&doc];
}

bool HasPaneMemory(const TDoc& doc) {
    return panememory::Memories().count(&doc) != 0;
}

void ForgetPaneMemory(const TDoc& doc) {
    panememory::Memories().erase(&doc);
}

void WatchPaneMemories() {
    static panememory::TClosingWatcher watcher;
    static bool watching = false;
    if (watching) return;
    watching = true;
    TWatchers<TDocWatcher>::Add(watcher);
}

bool ToggleExpandedGroup(TPaneMemory& memory, const std::wstring& tag) {
    auto& tags = memory.expandedGroups;
    const auto at = std::find(tags.begin(), tags.end(), tag);
    if (at != tags.end()) {
        tags.erase(at);
        return false;
    }
    tags.push_back(tag);
    return true;
}
