// TPicture and the registry of picture file formats.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "GraphicsTestSupport.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/FileFormats.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/Metafile.h"
#include "graphics/Picture.h"

namespace {

// A graphic class of its own, to register.
class TTestGraphic : public TBitmap {
public:
    // Returning the exact class lets the typeid checks below tell a graphic made through Create
    // from a plain TBitmap.
    TGraphic* Create() const override { return new TTestGraphic; }
};

class TOtherTestGraphic : public TBitmap {
public:
    TGraphic* Create() const override { return new TOtherTestGraphic; }
};

// A file in the temporary folder, deleted at the end.
class TTempFile {
public:
    // Builds the name but creates no file. The folder from GetTempPathA ends with a backslash, so
    // the rest is appended directly, and the process id keeps two runs of the test program at the
    // same time from sharing a file.
    explicit TTempFile(const std::string& name) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        path_ = std::string(folder) + "VelGfx" + std::to_string(GetCurrentProcessId()) + name;
    }
    // When the file was not created the call just fails, and the result is ignored.
    ~TTempFile() { DeleteFileA(path_.c_str()); }
    const std::string& path() const { return path_; }
    void Write(const TBytes& bytes) const {
        TFileStream f(path_, TFileStream::kCreate);
        // An empty vector may have a null data(), so the write is skipped and the file stays at
        // zero length.
        if (!bytes.empty()) f.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    }

private:
    std::string path_;
};

}  // namespace

TEST(FileFormats, BuiltInFormatsAndCaseInsensitiveLookup) {
    TFileFormats& formats = GraphicFormats();
    // A lower bound, because the registry is shared by the whole program and other formats, such
    // as those registered in the next test, may be in it. It is an ASSERT because the three
    // indexes below need the entries.
    ASSERT_GE(formats.Count(), 3);
    EXPECT_EQ(formats[0].extension, "wmf");
    EXPECT_EQ(formats[1].extension, "emf");
    EXPECT_EQ(formats[2].extension, "bmp");
    struct {
        const char* extension;
        const std::type_info* type;
    } cases[] = {{"bmp", &typeid(TBitmap)}, {"BMP", &typeid(TBitmap)}, {"Emf", &typeid(TMetafile)},
                 {"wmf", &typeid(TMetafile)}};
    for (const auto& c : cases) {
        TGraphicClass cls = formats.FindClass(c.extension);
        ASSERT_TRUE(cls) << c.extension;
        // FindClass returns a creating function; the graphic it makes belongs to the caller, hence
        // the delete below.
        TGraphic* g = cls();
        EXPECT_EQ(typeid(*g), *c.type) << c.extension;
        delete g;
    }
    EXPECT_EQ(formats.FindClass("xyz"), nullptr);
    EXPECT_EQ(formats.FindClass(""), nullptr);
}

TEST(FileFormats, TheLatestRegistrationWins) {
    // Registered in upper case and looked up in lower case, so case must be ignored on both sides.
    // The entry stays in the registry after the test.
    TFileFormats::Register("VTEST", CreateGraphic<TTestGraphic>);
    EXPECT_EQ(GraphicFormats().FindClass("vtest"), CreateGraphic<TTestGraphic>);
    TFileFormats::Register("vtest", CreateGraphic<TOtherTestGraphic>);
    EXPECT_EQ(GraphicFormats().FindClass("VTest"), CreateGraphic<TOtherTestGraphic>);
}

TEST(FileFormats, ExtensionOfAFileName) {
    // The extension keeps its case and loses its dot. A dot in a folder name does not count:
    // "C:\\x.y\\pic" gives an empty string, not "y\\pic".
    struct {
        const char* name;
        const char* extension;
    } cases[] = {{"a.bmp", "bmp"}, {"C:\\x.y\\pic.PNG", "PNG"}, {"C:\\x.y\\pic", ""}, {"noext", ""},
                 {"archive.tar.gz", "gz"}, {"dir/file.", ""}};
    for (const auto& c : cases) EXPECT_EQ(GraphicFileExtension(c.name), c.extension) << c.name;
}

TEST(Picture, LoadFromFileChoosesTheClassByExtensionInAnyCase) {
    TBitmap source;
    MakeFilled(source, 3, 2, 0x0000FF);
    for (const char* name : {"Pic.bmp", "Pic2.BMP"}) {
        TTempFile file(name);
        source.SaveToFile(file.path());
        TPicture picture;
        int changes = 0;
        picture.OnChange = [&](TObject*) { ++changes; };
        picture.LoadFromFile(file.path());
        ASSERT_TRUE(dynamic_cast<TBitmap*>(picture.GetGraphic())) << name;
        EXPECT_EQ(picture.GetWidth(), 3);
        EXPECT_EQ(picture.GetHeight(), 2);
        // Replacing the graphic and filling it must be reported as one change, not two.
        EXPECT_EQ(changes, 1);
        // The graphic's own changes reach the picture.
        picture.GetBitmap()->SetSize(5, 5);
        EXPECT_EQ(changes, 2);
    }
}

TEST(Picture, AFailedLoadKeepsTheOldGraphic) {
    TPicture picture;
    picture.GetBitmap()->SetSize(4, 4);
    TGraphic* old = picture.GetGraphic();
    TTempFile bad("Bad.bmp");
    // A BMP file starts with "BM". The name picks the bitmap class, so this load gets as far as
    // reading and fails on the content, while the unknown extension below already fails at
    // choosing a class.
    bad.Write({'N', 'O', 'T', 'A', 'B', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THROW(picture.LoadFromFile(bad.path()), EAbort);
    EXPECT_EQ(picture.GetGraphic(), old);
    TTempFile unknown("Pic.xyz");
    unknown.Write({1, 2, 3});
    EXPECT_THROW(picture.LoadFromFile(unknown.path()), EInvalidGraphic);
    EXPECT_EQ(picture.GetGraphic(), old);
    // The extension is a known one, so what fails here is opening a file that does not exist.
    EXPECT_THROW(picture.LoadFromFile(bad.path() + ".missing.bmp"), EAbort);
    EXPECT_EQ(picture.GetGraphic(), old);
}

TEST(Picture, GetBitmapReplacesAnotherKindWithAnEmptyBitmap) {
    TPicture picture;
    EXPECT_EQ(picture.GetWidth(), 0);
    TMetafile metafile;
    metafile.SetSize(10, 10);
    picture.Assign(&metafile);
    ASSERT_TRUE(dynamic_cast<TMetafile*>(picture.GetGraphic()));
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    // The metafile is replaced by a new bitmap, which counts as one change. The second call below
    // finds a bitmap already there and must return the same pointer without another change.
    TBitmap* bitmap = picture.GetBitmap();
    EXPECT_EQ(picture.GetGraphic(), bitmap);
    EXPECT_TRUE(bitmap->GetEmpty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picture.GetBitmap(), bitmap);
    EXPECT_EQ(changes, 1);
}

TEST(Picture, AssignMakesAGraphicOfTheSameClassSharingTheImage) {
    TTestGraphic graphic;
    graphic.SetSize(2, 2);
    TPicture picture;
    picture.Assign(&graphic);
    ASSERT_TRUE(picture.GetGraphic());
    EXPECT_NE(picture.GetGraphic(), &graphic);
    EXPECT_EQ(typeid(*picture.GetGraphic()), typeid(TTestGraphic));
    // The cast is sound because the line above requires the exact class. Equal Image() values mean
    // that the pixels are shared, though the graphic objects differ.
    EXPECT_EQ(static_cast<TBitmap*>(picture.GetGraphic())->Image(), graphic.Image());

    TPicture copy;
    // Given a picture as the source, Assign must take over the class of the graphic inside it;
    // null empties the picture.
    copy.Assign(&picture);
    EXPECT_EQ(typeid(*copy.GetGraphic()), typeid(TTestGraphic));
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetGraphic(), nullptr);
}

TEST(Picture, ABitmapTakesThePicturesBitmapThroughCopyInto) {
    TPicture picture;
    picture.GetBitmap()->SetSize(3, 3);
    TBitmap bitmap;
    bitmap.Assign(&picture);
    EXPECT_EQ(bitmap.Image(), picture.GetBitmap()->Image());
}
