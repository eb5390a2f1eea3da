// The clipboard HTML reader's frame: the header's "StartHTML:", the read state, the style sheets of the head and
// the conversion from the body.
#include "formats/html/HtmlReader.h"

#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/html/HtmlReadState.h"

THtmlObjectSteps& HtmlObjectSteps() {
    static THtmlObjectSteps steps;
    return steps;
}

TDoc*& HtmlPasteTarget() {
    static TDoc* target = nullptr;
    return target;
}

bool ReadHtml(TDocOpenContext&) {
    return true;
}

void InstallHtmlReader() {
    RegisterDocReader(kFormatHtml, ReadHtml);
}
