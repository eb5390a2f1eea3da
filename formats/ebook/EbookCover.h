// Which picture of a document is its book's cover: one rule, shared by the export and the eBook dialog.
#pragma once
#include <cstdint>

class TDoc;
class TField;
class TShape;

// The bookmark that names the cover; with an empty range it says "no cover".
inline constexpr const wchar_t* kEbookCoverBookmark = L"_ebook_cover";

// A picture big enough for a cover (more than 199 pixels both ways at its scale, 96 pixels per inch), or one
// marked to fill a page. False for nil and for horizontal lines.
bool IsEbookCoverCandidate(const TShape* shape);

// The bookmark "_ebook_cover" of the document, nil when there is none.
TField* FindEbookCoverBookmark(TDoc& doc);

// The cover picture of the book, nil when none; par receives its paragraph. With the bookmark, the picture it
// starts at when that picture stands alone in its paragraph of the main text (an empty or other bookmark means no
// cover); without one, a lone candidate picture in the first paragraph, or in the second when the first is a
// struck-through heading. A picture inside a line of text is never the cover.
TShape* FindEbookCover(TDoc& doc, int32_t* par = nullptr);
