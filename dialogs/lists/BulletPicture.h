// The picture of a list level's bullet: picked in the main window's open-picture dialog, and a picture bullet
// sent to the clipboard.
#pragma once
#include <memory>
#include <string>

class TDoc;
class TShape;
struct TListLevel;

// Where the chooser starts: the last picture chosen while its file exists; else the clip library's bullet folder
// (a folder path ending in "\", no file) when it holds a picture; else empty (the dialog's own place or the
// user's pictures folder).
std::string BulletPictureStart(const std::string& lastPicture, const std::string& clipLibraryFolder);
// Asks for a picture file; the chosen one is remembered and becomes, as a picture shape made in doc, the level's
// picture bullet. True when a picture was chosen and read.
bool ChooseBulletPicture(TListLevel& level, TDoc& doc);
// A scratch document without a window, set up as a new document, whose first character is a copy of the picture
// (inline) and is selected: what the clipboard copy of a picture bullet copies. Nil when the picture cannot be
// copied.
std::unique_ptr<TDoc> BulletPictureDocument(TShape& picture);
