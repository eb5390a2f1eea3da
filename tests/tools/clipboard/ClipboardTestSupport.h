// The clipboard tests' fixture: the real system clipboard owned by a hidden window, the process-wide manager,
// the paste plugged into it and into the open and save frames, documents read from RTF, and what they hold.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/paste/Paste.h"
#include "editing/text/InputLanguage.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"
#include "formats/FormatsTestSupport.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/ClipboardService.h"

namespace cliptest {

// One format's data as it goes on the clipboard: bytes for a global block, or a GDI handle made by the caller.
struct TClipItem {
    uint32_t Format;
    std::string Bytes;
    HANDLE Handle = nullptr;
};

inline std::string Wide(const std::wstring& w) {
    return std::string(reinterpret_cast<const char*>(w.c_str()), (w.size() + 1) * sizeof(wchar_t));
}

inline std::string Zero(const std::string& s) {
    return s + std::string(1, '\0');
}

// A 24-bit bottom-up CF_DIB block of w x h pixels of one colour.
inline std::string DibBlock(int w, int h, uint8_t shade = 0x80) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 24;
    const int stride = ((w * 24 + 31) / 32) * 4;
    std::string block(reinterpret_cast<const char*>(&header), sizeof header);
    block.append(static_cast<size_t>(stride * h), static_cast<char>(shade));
    return block;
}

class ClipboardFixture : public testing::Test {
protected:
    void SetUp() override {
        InitFormatsEngine();
        savedPaste_ = Answers<TPasteServices>();
        savedLanguage_ = Answers<TInputLanguageServices>();
        InstallClipboardService();
        window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        manager = CreateClipboardManager(window_);
    }
    void TearDown() override {
        FreeClipboardManager();
        DestroyWindow(window_);
        Install<TPasteServices>(savedPaste_);
        Install<TInputLanguageServices>(savedLanguage_);
    }

    // The clipboard emptied and given the items in order; true when all went on.
    bool Put(const std::vector<TClipItem>& items) {
        if (!OpenClipboard(window_)) return false;
        EmptyClipboard();
        bool ok = true;
        for (const TClipItem& item : items) {
            HANDLE handle = item.Handle;
            if (!handle) {
                HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(item.Bytes.size(), 1));
                std::memcpy(GlobalLock(block), item.Bytes.data(), item.Bytes.size());
                GlobalUnlock(block);
                handle = block;
            }
            ok = SetClipboardData(item.Format, handle) != nullptr && ok;
        }
        CloseClipboard();
        return ok;
    }

    // The bytes of a format on the clipboard; empty when it is not there.
    std::string Read(uint32_t format) {
        std::string bytes;
        if (!OpenClipboard(window_)) return bytes;
        if (HANDLE h = GetClipboardData(format)) {
            const SIZE_T size = GlobalSize(h);
            if (const void* p = GlobalLock(h)) {
                bytes.assign(static_cast<const char*>(p), size);
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
        return bytes;
    }

    std::vector<uint32_t> Listed() {
        std::vector<uint32_t> formats;
        if (!OpenClipboard(window_)) return formats;
        for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
        CloseClipboard();
        return formats;
    }

    static std::unique_ptr<TDoc> FromRtf(const std::string& rtf) {
        auto doc = std::make_unique<TDoc>(true);
        TDocOpeningOptions options;
        options.Source = 1;
        options.FormatId = ffRtf;
        options.Memory = reinterpret_cast<const uint8_t*>(rtf.data());
        options.MemoryLength = static_cast<int32_t>(rtf.size());
        EXPECT_TRUE(doc->Open(options));
        doc->SetStateFlag(sfHeadless, false);
        return doc;
    }

    // The caret where the window would put it: the selection and the current format follow.
    static void Place(TDoc& doc, int32_t par, int32_t chr) {
        SetDocPos(par, chr, doc.CaretPos);
        doc.Select(par, chr, par, chr);
    }

    static void Paste(TDoc& doc, TPasteData data) {
        void* const items[] = {&data};
        doc.ExecuteOperation(eoPaste, MakeOperationArgs(items));
    }
    static void PasteClipboard(TDoc& doc, int32_t command = pmPaste, int32_t format = 0) {
        TPasteData data;
        data.Command = command;
        data.ClipFormat = format;
        Paste(doc, data);
    }

    // The main story's paragraphs as text, exactly: spaces at either end count (the trimmed text that lists
    // and outlines read would hide a lost or an added space).
    static std::vector<std::wstring> Texts(TDoc& doc) {
        std::vector<std::wstring> texts;
        for (int32_t p = 0; p <= doc.GetStoryLastPar(stMain); ++p) {
            TDocRangeRec chars{};
            SetDocRange(p, 0, p, std::max(doc.GetPar(p)->GetCharCount() - 1, 0), chars);
            std::wstring text;
            doc.GetRangeTextW(chars, 0, text);
            texts.push_back(text);
        }
        return texts;
    }

    TClipboardManager* manager = nullptr;
    HWND window_ = nullptr;

private:
    TPasteServices savedPaste_;
    TInputLanguageServices savedLanguage_;
};

}  // namespace cliptest
