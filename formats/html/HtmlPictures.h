// Pictures and horizontal rules of the clipboard HTML reader: img and hr become shapes.
#pragma once
#include <cstdint>
#include <string>

// The candidate of a srcset with the largest density or width descriptor (later ones win ties); empty when no
// candidate has a readable descriptor.
std::wstring ChooseHtmlSrcset(const std::wstring& srcset);

// Where a picture's source leads, once resolved against the page's address.
enum THtmlPictureWhere : uint8_t {
    hpwNowhere = 0,  // nothing to open, or a network host we never reach out to
    hpwLocal = 1,    // path: a local file
    hpwWeb = 2,      // path: the address to download
};
THtmlPictureWhere ResolveHtmlPictureSource(const std::string& source, const std::string& base, std::string& path);

// The scales (percent, kUndefined for none) completed and fitted: none given is 100 %, one given serves both,
// and a picture larger than the room shrinks, its proportions kept, to at least 5 % each.
void FitHtmlPictureScales(int32_t naturalWidth, int32_t naturalHeight, int32_t availWidth, int32_t availHeight,
                          int32_t& scaleX, int32_t& scaleY);

// Installs the table, picture and rule steps of the reader's conversion walk (InitFormatsEngine).
void InstallHtmlTablesAndPictures();
