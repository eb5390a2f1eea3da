// The listeners of a watcher interface.
//
// A lower folder tells; higher folders listen. The telling folder declares a watcher class whose notices are
// virtual functions with empty bodies, and tells every registered watcher in the order they registered; a
// higher folder derives from it, overrides the notices it cares for and registers an object at start-up.
// Nobody listening is not a fault: telling is not asking.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class W>
class TWatchers {
public:
    static void Add(W& watcher) { list_.push_back(&watcher); }

    // A watcher may leave while it is being told: its slot empties and the list closes up afterwards.
    static void Remove(W& watcher) {
        const auto it = std::find(list_.begin(), list_.end(), &watcher);
        if (it == list_.end()) return;
        if (telling_ > 0) {
            *it = nullptr;
        } else {
            list_.erase(it);
        }
    }

    template <class... Params, class... Args>
    static void Tell(void (W::*notice)(Params...), Args&&... args) {
        ++telling_;
        // Watchers added meanwhile are told too; the size is read on every round.
        for (std::size_t i = 0; i < list_.size(); ++i)
            if (W* watcher = list_[i]) (watcher->*notice)(args...);
        if (--telling_ == 0) list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
    }

    static std::size_t Count() { return list_.size(); }

private:
    static inline std::vector<W*> list_;
    static inline int telling_ = 0;
};

// A watcher registered for a scope: an object that listens while it lives, and tests.
template <class W>
class TWatching {
public:
    explicit TWatching(W& watcher) : watcher_(watcher) { TWatchers<W>::Add(watcher); }
    ~TWatching() { TWatchers<W>::Remove(watcher_); }
    TWatching(const TWatching&) = delete;
    TWatching& operator=(const TWatching&) = delete;

private:
    W& watcher_;
};

// Tells every watcher of the notice's interface: Tell(&TDocWatcher::SelectionChanged, doc).
template <class W, class... Params, class... Args>
void Tell(void (W::*notice)(Params...), Args&&... args) {
    TWatchers<W>::Tell(notice, std::forward<Args>(args)...);
}
