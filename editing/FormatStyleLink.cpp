// Where the formatting commands apply a style: the format brush's picked style and the list levels of
// style-controlled lists.
#include "document/Doc.h"
#include "editing/FormatCommandsInternal.h"

namespace {
format_internal::TFormatStyleServices gStyleServices;
}

format_internal::TFormatStyleServices format_internal::SetFormatStyleServices(const TFormatStyleServices& services) {
    const TFormatStyleServices old = gStyleServices;
    gStyleServices = services;
    return old;
}

const format_internal::TFormatStyleServices& format_internal::FormatStyleServices() {
    return gStyleServices;
}

void format_internal::ApplyStyleWithFormats(TDoc& doc, const TCompoundFragment* list, const TDocRangeRec* range,
                                            int32_t styleIndex) {
    if (const auto apply = gStyleServices.applyStyle) apply(doc, list, range, styleIndex);
}
