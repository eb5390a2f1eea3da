// Helpers shared by the header/footer mode and the page numbers.
#pragma once
#include <cstdint>
#include <functional>

class TDoc;
class TField;
class TPage;

namespace headers_internal {

// Runs the body as one undoable operation of that name, with the caret and the selection as they were before
// it; when it recorded anything, end-of-command processing follows and it is committed (linked: undone with the
// operation before it). An exception takes the body's records back. Whether it was committed.
bool RunOperation(TDoc& doc, uint8_t nameIndex, bool linked, const std::function<void()>& body);
// Runs a command through the command system, else its direct fallback.
void RunHeaderFooterCommand(TDoc& doc, int32_t command);
// The page of the caret, the document paginated up to it; -1 when there is none.
int32_t CaretPage(TDoc& doc);

}  // namespace headers_internal
