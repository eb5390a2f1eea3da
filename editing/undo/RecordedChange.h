// A change to a document run as one undoable step: recorded inside its own operation, taken back when it throws,
// dropped when it recorded nothing, otherwise committed once the post actions have put the caret where it ends.
#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

class TDoc;

struct TRecordedChange {
    uint8_t nameIndex = 0;       // the name Undo and Redo show
    bool changeScope = true;     // the body runs as one document change (views updated once, at its end)
    bool keepCaret = false;      // the caret and selection end where they were before the change
    bool noCaretScroll = false;  // ending the change does not scroll to the caret
    bool linked = false;         // undone and redone with the step before
};

// The body returns false to give up: what it recorded is taken back and nothing is committed.
using TRecordedChangeBody = bool (*)(void* context);

// Whether a step was committed. A throw from the body leaves the document as it was and is passed on.
bool RunRecordedChange(TDoc& doc, const TRecordedChange& how, TRecordedChangeBody body, void* context);

// The same with any callable returning void (always kept) or bool (kept when true).
template <class F>
bool RunRecordedChange(TDoc& doc, const TRecordedChange& how, F&& body) {
    using Body = std::remove_reference_t<F>;
    return RunRecordedChange(
        doc, how,
        [](void* context) -> bool {
            Body& f = *static_cast<Body*>(context);
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                return true;
            } else {
                return static_cast<bool>(f());
            }
        },
        const_cast<void*>(static_cast<const void*>(std::addressof(body))));
}
