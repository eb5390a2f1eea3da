// The pointer metrics of the document window, scaled for the screen once.
#include "docwindow/DocHitTest.h"
#include "graphics/DrawUtils.h"
#include "graphics/GraphicsUnit.h"

TDocHitMetrics DocHitMetricsForDpi(int dpi) {
    TDocHitMetrics m{};
    m.WrapVertexHandle = ScaleToDpi(7, dpi);
    m.InlineHandle = ScaleToDpi(8, dpi);
    m.TextLeftTolerance = ScaleToDpi(8, dpi);
    // Odd, so the marker's triangle has a middle pixel.
    m.CollapseMarker = ScaleToDpi(9, dpi) | 1;
    m.SplitterBar = ScaleToDpi(4, dpi);
    m.TableGrip = ScaleToDpi(20, dpi);
    return m;
}

const TDocHitMetrics& DocHitMetrics() {
    static const TDocHitMetrics metrics = DocHitMetricsForDpi(ScreenPixelsPerInchY());
    return metrics;
}

int32_t HitEdgeTolerance() {
    return ScaleToScreenDpi(3);
}
