// The document's properties: the eight the user enters, and the part the program keeps itself.
#pragma once
#include <cstdint>
#include <string>

struct TAutoDocProps {
    std::wstring LastSavedBy;
    double Created = 0;  // TDateTime; 0 = unknown
    double Revised = 0;
    double Printed = 0;  // 0 = never printed
    int32_t FileSize = 0;
    int32_t Characters = 0;  // without spaces
    int32_t CharactersWithSpaces = 0;
    int32_t Words = 0;
    int32_t Pages = 0;
    int32_t RevisionNumber = 0;
    std::wstring Version;
};

struct TDocProps {
    std::wstring Title, Subject, Author, Manager, Company, Category, Keywords, Comments;
    TAutoDocProps Auto;
};
