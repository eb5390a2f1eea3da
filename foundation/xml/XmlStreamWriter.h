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
// Appends text as the writer writes an element's text: escaped, in UTF-8, what XML cannot hold dropped.
void AppendXMLText(std::string& out, std::wstring_view text);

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
    // Once started: writes what the container holds, then markup a caller made itself as the next child's bytes.
    void AppendMarkup(std::string_view markup);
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
