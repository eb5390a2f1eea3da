// Writing a long XML part while its tree is still being built.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TXML;

// Writes a tree while it is still being built, so that a long part never lives whole in memory: the
// builder adds finished children to one container element and calls Flush, which writes them (after
// the start tags of the root down to the container) and gives them back to the pool. Finish writes
// the rest. The bytes equal WriteXML's of the whole tree. Elements added outside the container
// after the first Flush must come after the container in document order.
class TXMLStreamWriter {
public:
    TXMLStreamWriter(TXML* root, TXML* container, std::string_view header, size_t capacityHint = 0);
    ~TXMLStreamWriter();
    TXMLStreamWriter(const TXMLStreamWriter&) = delete;
    TXMLStreamWriter& operator=(const TXMLStreamWriter&) = delete;

    TXML* Container() const { return container_; }
    void Flush();
    // Whether the start tags down to the container are out (from the first Flush that had a child to write).
    bool Started() const { return state_ != nullptr; }
    // Once started, a caller may write the container's next child itself: BeginMarkup writes what the container
    // holds, then PutMarkup adds markup as it is and PutText text escaped as an element's, until the next Flush.
    void BeginMarkup();
    void PutMarkup(std::string_view markup);
    void PutText(std::wstring_view text);
    // The bytes written so far, handed over (the header among them at first); Finish returns the rest.
    size_t TextSize() const;
    std::string TakeText();
    // The header and the whole tree; the writer is done after it.
    std::string Finish();

private:
    struct TState;
    bool Begin();
    static const TXML* FindParent(const TXML* from, const TXML* e);

    TXML* root_;
    TXML* container_;
    std::string out_;
    std::unique_ptr<TState> state_;
    bool finished_ = false;
    bool whole_ = false;  // the container cannot be streamed: Finish writes the whole tree
};
