// The compound file built in memory: what structured storage writes there is a file that opens as one, also when
// it grows far past the room reserved for it.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormatsTestSupport.h"
#include "formats/doc/MemoryCompoundFile.h"

namespace {

std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed) >> 3);
    return s;
}

void PutStream(IStorage* stg, const wchar_t* name, const std::string& bytes) {
    IStream* s = nullptr;
    ASSERT_EQ(S_OK, stg->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s));
    ULONG written = 0;
    EXPECT_EQ(S_OK, s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
    EXPECT_EQ(bytes.size(), written);
    s->Release();
}

std::string GetStream(IStorage* stg, const wchar_t* name) {
    IStream* s = nullptr;
    if (FAILED(stg->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &s))) return "(missing)";
    std::string out;
    char piece[65536];
    ULONG got = 0;
    while (SUCCEEDED(s->Read(piece, sizeof piece, &got)) && got > 0) out.append(piece, got);
    s->Release();
    return out;
}

}  // namespace

// Rows: the room reserved up front against the streams written, from far too little to more than enough.
TEST(MemoryCompoundFileTest, TheBytesOpenAsTheCompoundFileWritten) {
    struct TCase {
        size_t reserved;
        size_t mainSize, smallSize;
    } const cases[] = {
        {0, 3u << 20, 100},       // every sector grows the array
        {4096, 700000, 4095},     // a small stream in the mini store beside a large one
        {8u << 20, 5000, 0},      // room to spare: the size is what was written, not what was reserved
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.reserved);
        const std::string main = Pattern(c.mainSize, 7), small = Pattern(c.smallSize, 3);
        TMemoryCompoundFile file(c.reserved);
        {
            IStorage* stg = nullptr;
            ASSERT_EQ(S_OK, file.Create(&stg));
            PutStream(stg, L"WordDocument", main);
            PutStream(stg, L"1Table", small);
            EXPECT_EQ(S_OK, stg->Commit(STGC_DEFAULT));
            stg->Release();
        }
        ASSERT_GE(file.Size(), main.size() + small.size());
        EXPECT_LT(file.Size(), main.size() + small.size() + 65536 + main.size() / 64);
        EXPECT_EQ(0, std::memcmp(file.Data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));

        formatstest::TTempFile saved(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), ".doc");
        const std::wstring path(saved.Path().begin(), saved.Path().end());
        IStorage* back = nullptr;
        ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &back));
        EXPECT_TRUE(GetStream(back, L"WordDocument") == main);
        EXPECT_TRUE(GetStream(back, L"1Table") == small);
        back->Release();
    }
}
