// Address-book files: reading, writing, unique titles, and what hostile files do to them.
#include <gtest/gtest.h>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "print/AddressBook.h"

namespace {

std::vector<std::wstring> Titles(const std::vector<TEnvAddress>& list) {
    std::vector<std::wstring> titles;
    for (const TEnvAddress& a : list) titles.push_back(a.Title);
    return titles;
}

std::vector<TEnvAddress> Unique(std::vector<TEnvAddress> list) {
    MakeAddressTitlesUnique(list);
    return list;
}

TEST(AddressBook, RepeatedTitlesDropDuplicatesOrTakeTheFirstFreeNumber) {
    struct TCase {
        std::vector<TEnvAddress> in;
        std::vector<std::wstring> titles;
    } cases[] = {
        {{{L"Home", L"1 Main St"}, {L"home", L"1 MAIN ST"}}, {L"Home"}},
        {{{L"Home", L"1 Main St"}, {L"home", L"2 Main St"}}, {L"Home", L"home (2)"}},
        {{{L"Office (3)", L"a"}, {L"Office (3)", L"b"}}, {L"Office (2)", L"Office (3)"}},
        {{{L"Office (3)", L"a"}, {L"Office (2)", L"b"}, {L"Office (3)", L"c"}},
         {L"Office (2)", L"Office (3)", L"Office (4)"}},
        {{{L"B", L"x"}, {L"a", L"y"}, {L"C", L"z"}}, {L"a", L"B", L"C"}},  // sorted without regard to case
        {{{L"(3)", L"x"}, {L"(3)", L"y"}}, {L"(3)", L"(3) (2)"}},  // no suffix without a space before it
    };
    for (const TCase& c : cases) EXPECT_EQ(c.titles, Titles(Unique(c.in)));
    // The first of two equal entries is the one kept.
    EXPECT_EQ(L"1 Main St", Unique({{L"Home", L"1 Main St"}, {L"home", L"1 MAIN ST"}})[0].Address);
}

TEST(AddressBook, FileFormatReadsLooselyAndWritesOneBlankLineBetweenEntries) {
    // Blank runs of any length separate entries; CR, LF and CR LF all end lines; a title without address
    // lines is dropped.
    const std::vector<TEnvAddress> read =
        ReadAddressBookText("\r\n\r\nZed\r\nLine 1\rLine 2\n\n\n\nAlpha\r\nOnly line\r\n\r\nTitle only\r\n\r\n");
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(L"Zed", read[0].Title);
    EXPECT_EQ(L"Line 1\r\nLine 2", read[0].Address);
    EXPECT_EQ(L"Alpha", read[1].Title);
    EXPECT_EQ(L"Only line", read[1].Address);
    EXPECT_EQ("Alpha\r\nOnly line\r\n\r\nZed\r\nLine 1\r\nLine 2\r\n", AddressBookText(Unique(read)));
    // No final line break reads the same as one.
    EXPECT_EQ(ReadAddressBookText("T\r\nA\r\n")[0].Address, ReadAddressBookText("T\r\nA")[0].Address);
}

TEST(AddressBook, AnEmptyMiddleLineIsStoredAsOneSpaceAndReadsBackAsThreeLines) {
    const std::wstring stored = StoredAddressText(L"Ann\r\n\r\nOslo\r\n");
    EXPECT_EQ(L"Ann\r\n \r\nOslo", stored);  // the last line, empty, is not kept
    const std::vector<TEnvAddress> back = ReadAddressBookText(AddressBookText({{L"Ann", stored}}));
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(L"Ann\r\n \r\nOslo", back[0].Address);
}

TEST(AddressBook, LettersOutsideTheCodePageSurviveThroughUtf8) {
    const std::vector<TEnvAddress> book{{L"Zo\u00eb", L"Zo\u00eb Stra\u00dfe 1"},
                                        {L"Ivan", L"\u0418\u0432\u0430\u043d"}};
    const std::string bytes = AddressBookText(book);
    EXPECT_EQ("\xEF\xBB\xBF", bytes.substr(0, 3));
    const std::vector<TEnvAddress> back = ReadAddressBookText(bytes);
    ASSERT_EQ(2u, back.size());
    for (size_t i = 0; i < book.size(); ++i) {
        EXPECT_EQ(book[i].Title, back[i].Title);
        EXPECT_EQ(book[i].Address, back[i].Address);
    }
    // A book the code page holds stays in it, as other programs expect.
    EXPECT_EQ(std::string::npos, AddressBookText({{L"Plain", L"Oslo"}}).find("\xEF\xBB\xBF"));
}

TEST(AddressBook, SavedBookReadsBackSortedAndHostileFilesStayBounded) {
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "Book.txt";
    SaveAddressBook(path, {{L"Zed", L"z"}, {L"Amy", L"a\r\nb"}});
    std::vector<TEnvAddress> list;
    LoadAddressBook(path, list);
    EXPECT_EQ((std::vector<std::wstring>{L"Amy", L"Zed"}), Titles(list));

    std::string hostile = std::string("\0\x01\xff\xfe", 4) + "\r\n" + std::string(1 << 20, 'x') + "\r\n\r\n" +
                          std::string(300, 'T') + "\r\nEnd";
    SaveStringToFile(path, hostile);
    list.clear();
    LoadAddressBook(path, list);
    ASSERT_EQ(2u, list.size());
    for (const TEnvAddress& a : list) {
        EXPECT_LE(a.Title.size(), kMaxAddressTitle);
        EXPECT_LE(a.Address.size(), kMaxAddressText);
    }
    list.clear();
    LoadAddressBook(folder + "missing.txt", list);
    EXPECT_TRUE(list.empty());
    DeleteFolderTree(folder);
}

}  // namespace
