// Operations the readers share on the open context: plain runs, imported style tables, object marks, field
// instructions, list links, language ids, package paths and cell records.
#pragma once
#include <cstdint>
#include <string>

#include "editing/fields/FieldKeywords.h"

struct TDocOpenContext;
class TField;
class TStyle;
class TStyleList;
class TList;
struct TTableCell;

// The field keywords by type come from the editing engine's table (FieldKeyword).
// The type of an instruction's first word (upper-cased), with the aliases "E" and "EX" for "XE"; -1 none.
int FieldTypeOfKeyword(const std::string& upperWord);
// The canonical spelling of a switch word (upper-cased, code page 1252), or nil when it is none of the table's.
const char* CanonicalSwitchSpelling(const std::string& upperWord);

// The leading bytes the character-class table marks plain (class 1), at most count (count >= 1).
int32_t PlainRunLength(const uint8_t* buffer, int32_t count);
// The character properties that are on/off toggles: bold to double strike, small capitals to engrave.
bool IsCharToggleProp(int prop);
inline int32_t ToggleToParFlag(int32_t value) {
    return value == 129 ? 127 : value;
}
// The index of the last style whose source id (SpareIndex) equals the value; 0 when none.
int FindImportedStyle(const TStyleList& styles, int32_t sourceId);
void ResolveStyleLinks(TDocOpenContext& ctx);
void FinishImportedStyles(TDocOpenContext& ctx);
// Replaces the toggle markers (129, 127) of a style by values; done holds the style indexes already resolved.
void ResolveStyleToggles(TDocOpenContext& ctx, int index, TList& done);

bool ParHasObjectStart(TDocOpenContext& ctx, TField* object);
void CloseOpenObjects(TDocOpenContext& ctx);
// A new field started at CurPar's end for the instruction (type 255: from its first word), or nil.
TField* NormalizeFieldInstruction(TDocOpenContext& ctx, const std::wstring& text, uint8_t type, bool skipIndexAndToc);
bool AddListLink(TDocOpenContext& ctx, int32_t listId, int32_t link);
int32_t LanguageIdFromPrimary(int32_t value);
std::string NormalizePathSlashes(std::string path);
void InitCellFormat(TTableCell& cell);

// Post-read steps turning special bookmarks back into document state, in the frame's order.
void ReadPictureBullets(TDocOpenContext& ctx);
void ReadStateBookmarks(TDocOpenContext& ctx);
void RenameClashingBookmarks(TDocOpenContext& ctx);
