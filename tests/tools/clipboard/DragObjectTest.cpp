// Reading a dragged data object through the clipboard interface: only content-aspect formats in global memory or
// GDI media are offered, a file descriptor only for one dragged link, whose address a drop pastes as a
// hyperlink; a copy asked for one format renders it into the medium.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "ClipboardTestSupport.h"
#include "document/fields/Field.h"

using namespace cliptest;

namespace {

// A data object of fixed formats, each answered with a fresh copy of its bytes.
class TTestDataObject : public IDataObject {
public:
    struct TEntry {
        FORMATETC Format;
        std::string Bytes;
    };
    explicit TTestDataObject(std::vector<TEntry> entries) : entries_(std::move(entries)) {}
    // Whoever took a reference has given it back by the time the object goes.
    ~TTestDataObject() { EXPECT_EQ(1u, refs_) << "a data object still referenced when it goes"; }
    TTestDataObject(const TTestDataObject&) = delete;
    TTestDataObject& operator=(const TTestDataObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // its owner deletes it
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        for (const TEntry& e : entries_) {
            if (e.Format.cfFormat != format->cfFormat || !(e.Format.tymed & format->tymed)) continue;
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(e.Bytes.size(), 1));
            std::memcpy(GlobalLock(block), e.Bytes.data(), e.Bytes.size());
            GlobalUnlock(block);
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block;
            medium->pUnkForRelease = nullptr;
            ++gets;
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const TEntry& e : entries_) formats.push_back(e.Format);
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    ULONG Refs() const { return refs_; }

    int gets = 0;

private:
    std::vector<TEntry> entries_;
    ULONG refs_ = 1;
};

FORMATETC Fmt(uint32_t format, DWORD tymed = TYMED_HGLOBAL, DWORD aspect = DVASPECT_CONTENT) {
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, aspect, -1, tymed};
}

// A file descriptor group of count files, the first with the given flags.
std::string Descriptors(UINT count, DWORD flags) {
    std::string bytes(sizeof(UINT) + count * sizeof(FILEDESCRIPTORA), '\0');
    std::memcpy(bytes.data(), &count, sizeof count);
    auto* first = reinterpret_cast<FILEDESCRIPTORA*>(bytes.data() + sizeof(UINT));
    first->dwFlags = flags;
    std::strcpy(first->cFileName, "link.url");
    return bytes;
}

// The data objects a test drags outlive the manager: it may still hold one when the fixture frees it.
class DragObjectTest : public ClipboardFixture {
protected:
    TTestDataObject& Drag(std::vector<TTestDataObject::TEntry> entries) {
        objects_.push_back(std::make_unique<TTestDataObject>(std::move(entries)));
        manager->SetDragObject(objects_.back().get());
        return *objects_.back();
    }

private:
    std::vector<std::unique_ptr<TTestDataObject>> objects_;
};

TEST_F(DragObjectTest, OnlyContentInMemoryOrGdiMediaAndOneLinkDescriptorAreOffered) {
    struct Case {
        const char* name;
        std::vector<TTestDataObject::TEntry> entries;
        std::vector<uint32_t> offered;
        int kind;
    };
    const std::vector<Case> cases = {
        {"text in memory", {{Fmt(CF_UNICODETEXT), Wide(L"x")}}, {CF_UNICODETEXT}, cckText},
        {"a stream medium and a thumbnail are passed over",
         {{Fmt(CF_UNICODETEXT, TYMED_ISTREAM), ""}, {Fmt(CF_TEXT, TYMED_HGLOBAL, DVASPECT_THUMBNAIL), ""},
          {Fmt(CF_DIB), DibBlock(2, 2)}},
         {CF_DIB},
         cckPicture},
        {"several files are not offered", {{Fmt(cfFileGroupDescriptor), Descriptors(3, 0x8000)}}, {}, cckNothing},
        {"one plain file is not offered", {{Fmt(cfFileGroupDescriptor), Descriptors(1, 0)}}, {}, cckNothing},
        {"a truncated descriptor is not offered", {{Fmt(cfFileGroupDescriptor), std::string(2, '\1')}}, {}, cckNothing},
        {"one dragged link is text", {{Fmt(cfFileGroupDescriptor), Descriptors(1, 0x8000)}},
         {cfFileGroupDescriptor}, cckText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestDataObject object(c.entries);
        manager->SetDragObject(&object);
        ASSERT_TRUE(manager->Open(0));
        EXPECT_EQ(c.offered, manager->Formats);
        EXPECT_EQ(c.kind, manager->GetContentKind());
        manager->Close();
        manager->SetDragObject(nullptr);
    }
}

TEST_F(DragObjectTest, TheBestPictureOfADataObjectIsOneItOffers) {
    Drag({{Fmt(CF_METAFILEPICT, TYMED_MFPICT), ""}});
    TClipboardOpenScope open(*manager, 0);
    EXPECT_EQ(static_cast<uint32_t>(CF_METAFILEPICT), manager->GetBestFormat());
}

TEST_F(DragObjectTest, ADroppedLinkBecomesAHyperlinkToItsAddress) {
    Drag({{Fmt(cfFileGroupDescriptor), Descriptors(1, 0x8000)},
          {Fmt(cfFileContents), Zero("[InternetShortcut]\r\nURL=http://example.org/page\r\n")}});
    auto doc = FromRtf("{\\rtf1\\ansi ab\\par}");
    Place(*doc, 0, 1);
    PasteClipboard(*doc);
    EXPECT_EQ(std::vector<std::wstring>({L"ahttp://example.org/pageb"}), Texts(*doc));
    int links = 0;
    for (int i = 0; i < doc->Fields.Count(); ++i)
        if (static_cast<TField*>(doc->Fields[i])->Type == ftHyperlink) ++links;
    EXPECT_EQ(1, links);
    EXPECT_EQ(0, manager->IsOpen);
}

TEST_F(DragObjectTest, TheReferenceOfADragIsGivenBackWhenTheManagerGoes) {
    TTestDataObject& object = Drag({{Fmt(CF_UNICODETEXT), Wide(L"x")}});
    EXPECT_EQ(2u, object.Refs());
    FreeClipboardManager();
    EXPECT_EQ(1u, object.Refs());
}

TEST_F(DragObjectTest, ACopyAskedForABitmapRendersAGdiMedium) {
    auto doc = FromRtf("{\\rtf1\\ansi \\par}");
    Place(*doc, 0, 0);
    ASSERT_TRUE(Put({{CF_DIB, DibBlock(16, 8)}}));
    PasteClipboard(*doc, pmPaste, CF_DIB);
    doc->Select(0, 0, 0, 1);
    STGMEDIUM medium{};
    manager->CopySelection(*doc, CF_BITMAP, &medium);
    EXPECT_EQ(static_cast<DWORD>(TYMED_GDI), medium.tymed);
    ASSERT_NE(nullptr, medium.hBitmap);
    BITMAP info{};
    ASSERT_NE(0, GetObjectW(medium.hBitmap, sizeof info, &info));
    EXPECT_EQ(16, info.bmWidth);
    EXPECT_EQ(8, info.bmHeight);
    DeleteObject(medium.hBitmap);
    STGMEDIUM text{};
    doc->Select(0, 0, 0, 1);
    manager->CopySelection(*doc, cfRichText, &text);
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), text.tymed);
    ASSERT_NE(nullptr, text.hGlobal);
    GlobalFree(text.hGlobal);
}

}  // namespace
