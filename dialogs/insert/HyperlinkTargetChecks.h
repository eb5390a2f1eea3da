// The hyperlink dialog's OK apart from its window: the target the user typed checked and split into the address
// and the bookmark the field names.
#pragma once
#include <string>

class TDoc;

enum THyperlinkCheck : int {
    hcAccept,          // write the link
    hcStay,            // keep the dialog open, the target box focused
    hcChooseBookmark,  // keep it open and offer the document's bookmarks
};

// The checks in their order, each question asked as the user would see it: an empty target; "#name" for a
// bookmark the document lacks; a "#" in what looks like a file name; "%" and two hexadecimal digits in a file
// name. An empty editable display text (displayText not nil) becomes the target. On hcAccept address and bookmark
// hold the parts of the target.
THyperlinkCheck CheckHyperlinkTarget(TDoc& doc, const std::wstring& target, std::wstring* displayText,
                                     std::wstring& address, std::wstring& bookmark);
