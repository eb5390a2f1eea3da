/*
 * These document painting and reformatting calls return without touching their arguments.
 */
#include "layout/Painting.h"

void PaintDoc(TDoc&, HDC__*, const TCompoundFragment*) {}
void RepaintDoc(TDoc&) {}
void ScheduleDocRepaint(TDoc&, int32_t) {}
void ReformatAllDoc(TDoc&) {}
