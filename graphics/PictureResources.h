// Pictures among the program's resources, by name.
#pragma once

class TJPEGImage;
class TPNGImage;

// The resource of type "PNG" / "JPEG" into the image; a missing or malformed one raises EAbort.
void LoadPNGResource(const char* name, TPNGImage& image);
void LoadJPEGResource(const char* name, TJPEGImage& image);
