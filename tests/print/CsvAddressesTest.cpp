// Addresses from comma-separated files: fields, the column choice, layouts and the entries made.
#include <gtest/gtest.h>

#include "print/CsvAddresses.h"

namespace {

TCsvFile Read(std::wstring_view text, wchar_t listSeparator = L',') {
    TCsvFile file;
    EXPECT_TRUE(ReadCsvAddresses(text, listSeparator, file)) << std::string(text.begin(), text.end());
    return file;
}

TEST(CsvAddresses, FieldsFollowQuotesAndEverySeparator) {
    // ";" splits whatever the list separator is.
    EXPECT_EQ(3u, Read(L"Name;Street;City\r\nA;B;C\r\n", L'|').header.size());
    const TCsvFile quoted = Read(L"Name,City\r\n\"Smith, Inc.\",Oslo\r\n\"Say \"\"hi\"\"\",\"Line 1\r\nLine 2\"\n");
    ASSERT_EQ(2u, quoted.records.size());
    EXPECT_EQ(L"Smith, Inc.", quoted.Field(0, 0));
    EXPECT_EQ(L"Oslo", quoted.Field(0, 1));
    EXPECT_EQ(L"Say \"hi\"", quoted.Field(1, 0));
    EXPECT_EQ(L"Line 1\r\nLine 2", quoted.Field(1, 1));
    // Short records read as empty fields, long ones are cut to the header.
    const TCsvFile ragged = Read(L"A,B,C\r\n1\r\n\r\n1,2,3,4,5");
    ASSERT_EQ(2u, ragged.records.size());
    EXPECT_EQ(L"", ragged.Field(0, 2));
    EXPECT_EQ(3u, ragged.records[1].size());
}

TEST(CsvAddresses, FilesWithNothingToImportAreRefused) {
    TCsvFile file;
    for (const wchar_t* text : {L"", L"Name,City", L"OneColumn\r\nx\r\n", L"\r\n\r\n"})
        EXPECT_FALSE(ReadCsvAddresses(text, L',', file)) << text;
    // An unbalanced quote runs to the end instead of reading past it.
    ASSERT_TRUE(ReadCsvAddresses(L"Name,City\r\n\"open,x\r\ny,z", L',', file));
    EXPECT_EQ(L"open,x\r\ny,z", file.Field(0, 0));
}

TEST(CsvAddresses, LayoutsLineUpColumns) {
    EXPECT_EQ("011223", TickedCsvLayout(6));
    EXPECT_EQ("01123", TickedCsvLayout(5));
    EXPECT_EQ("01", TickedCsvLayout(2));
    EXPECT_EQ("0", TickedCsvLayout(1));
    EXPECT_EQ('5', TickedCsvLayout(11).back());  // never below the sixth line drawn
    EXPECT_EQ("001122", DefaultCsvLayout(6));
    EXPECT_TRUE(ValidCsvLayout("0125", 4));
    for (const char* bad : {"10", "021", "06", "0"}) EXPECT_FALSE(ValidCsvLayout(bad, 2)) << bad;
}

TEST(CsvAddresses, StartingChoiceTakesTheRememberedOneOrABuiltIn) {
    const std::vector<std::wstring> header{L"Name", L"Home Street", L"Home City", L"Home Postal Code", L"Home State",
                                           L"Home Country/Region", L"E-mail"};
    TCsvChoice c = StartingCsvChoice(header, {L"e-mail", L"name"}, "01");
    EXPECT_EQ((std::vector<std::wstring>{L"e-mail", L"name"}), c.names);
    EXPECT_EQ("01", c.layout);
    EXPECT_EQ("00", StartingCsvChoice(header, {L"E-mail", L"Name"}, "10").layout);  // damaged: the default
    c = StartingCsvChoice(header, {L"Fax"}, "0");
    EXPECT_EQ(6u, c.names.size());
    EXPECT_EQ("011223", c.layout);
    EXPECT_TRUE(StartingCsvChoice({L"A", L"B"}, {}, "").names.empty());
}

TEST(CsvAddresses, RecordsFormatOnTheirLinesAndNameOnlyRecordsAreSkipped) {
    const TCsvFile ab = Read(L"A,B\r\nx,y\r\n");
    EXPECT_EQ(L"x\r\n \r\ny", FormatCsvAddress(ab, TCsvChoice{{L"A", L"B"}, "02"}, 0));
    EXPECT_EQ(L"x y", FormatCsvAddress(ab, TCsvChoice{{L"A", L"B"}, "00"}, 0));

    const TCsvFile people =
        Read(L"Name,Street,City,Zip\r\nAnn,1 Road,Oslo,0150\r\nBob,,,\r\n,,,\r\nCid,2 Road,Bergen,5003\r\n");
    const TCsvChoice four{{L"Name", L"Street", L"City", L"Zip"}, "0112"};
    const std::vector<TEnvAddress> entries = ImportCsvRecords(people, four);
    ASSERT_EQ(3u, entries.size());  // Bob holds only a name; the all-empty record stays
    EXPECT_EQ(L"Ann", entries[0].Title);
    EXPECT_EQ(L"Ann\r\n1 Road Oslo\r\n0150", entries[0].Address);
    EXPECT_EQ(L"Address 3", entries[1].Title);  // numbered from 1, the skipped record still counted
    EXPECT_EQ(L"Cid", entries[2].Title);
    // Only name-only records: none is skipped.
    EXPECT_EQ(1u, ImportCsvRecords(Read(L"Name,Street,City,Zip\r\nBob,,,\r\n"), four).size());
}

TEST(CsvAddresses, DroppingAColumnMovesItAndTheLinesCloseUp) {
    TCsvChoice only{{L"A"}, "0"};
    DropCsvColumn(only, 0, 2, 0);
    EXPECT_EQ("0", only.layout);
    TCsvChoice three{{L"A", L"B", L"C"}, "011"};
    DropCsvColumn(three, 2, 1, 0);  // C before B on line 1
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"C", L"B"}), three.names);
    EXPECT_EQ("011", three.layout);
    DropCsvColumn(three, 0, 3, 0);  // A below everything: the rest move up to line 0
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"B", L"A"}), three.names);
    EXPECT_EQ("002", three.layout);
}

TEST(CsvAddresses, AThousandColumnsAndAnEmptyHeaderFieldStayBounded) {
    std::wstring header, row;
    for (int i = 0; i < 1000; ++i) {
        header += L"C" + std::to_wstring(i) + L",";
        row += L"v,";
    }
    const TCsvFile file = Read(header + L"\r\n" + row + L"\r\n");
    EXPECT_EQ(1001u, file.header.size());
    EXPECT_EQ(L"v", file.Field(0, 999));
    EXPECT_EQ(L"", file.Field(0, 1000));
}

}  // namespace
