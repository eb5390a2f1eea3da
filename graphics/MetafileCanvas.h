// TMetafileCanvas: records drawing into an enhanced metafile that a TMetafile receives when the
// canvas is destroyed.
#pragma once
#include "graphics/Canvas.h"

class TMetafile;

class TMetafileCanvas : public TCanvas {
public:
    // The reference context defaults to the screen. The frame is the metafile's size in 0.01 mm, or
    // its pending pixel size converted through the reference, or the reference's whole display.
    explicit TMetafileCanvas(TMetafile& metafile, HDC reference = nullptr);
    // Closes the recording and gives it to the metafile.
    ~TMetafileCanvas() override;

    TMetafile& Metafile() const { return metafile_; }

private:
    TMetafile& metafile_;
};
