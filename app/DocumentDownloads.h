// Files the documents fetch from the web: linked and pasted pictures.
#pragma once
#include <string>

// Fetches the address into the file with the status bar's progress; a failure asks Retry, except in the quiet
// runs (batch conversion, silent commands), where it fails at once.
bool DownloadForDocument(const std::string& url, const std::string& file);
