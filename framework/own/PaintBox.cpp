// TPaintBox: the canvas takes the box's font and colour before the owner paints.
#include "framework/own/PaintBox.h"

#include "framework/components/PublishedTypes.h"

const TClassInfo& TPaintBox::StaticClass() {
    static const TClassInfo info("TPaintBox", &TGraphicControl::StaticClass(), ClassCreator<TPaintBox>(),
                                 {Published<&TPaintBox::OnPaint>("OnPaint", NotifyEventType())});
    return info;
}

void TPaintBox::Paint() {
    Canvas().AssignFont(&Font());
    Canvas().Brush().SetColor(Color());
    if (OnPaint) OnPaint(this);
}
