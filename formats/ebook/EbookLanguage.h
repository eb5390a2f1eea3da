// The language an e-book declares: the ISO 639-1 code of the document's main language and the name of its title
// page.
#pragma once
#include <cstdint>
#include <string>

// The code of a language identifier's primary language (its low 10 bits); "en" when the table has none.
std::string EbookLanguageCode(int32_t langId);
// The title page's name in the language's own words; "Title page" for languages without one.
std::wstring EbookTitlePageName(int32_t langId);
