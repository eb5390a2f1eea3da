// TDocForm::HitTest: what lies under a window point.
#include "docwindow/DocForm.h"
#include "docwindow/DocHitTest.h"

bool TDocForm::HitTest(int32_t x, int32_t y, TDocHitTestRec& rec, uint8_t stories) {
    (void)x;
    (void)y;
    (void)stories;
    rec = TDocHitTestRec{};
    return false;
}

TPoint32 TDocForm::PointToShapeUnits(int32_t x, int32_t y) const {
    (void)x;
    (void)y;
    return TPoint32{};
}
