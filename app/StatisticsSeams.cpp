// Statistics plugged into the file formats' names and the program's message box.
#include "app/StatisticsSeams.h"

#include <string>

#include "document/statistics/DocStatistics.h"
#include "formats/DocFormat.h"
#include "formats/text/TextEncoding.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"

namespace {

std::string FormatNameAnswer(int32_t formatId) {
    return FormatName(formatId);
}

std::string EncodingNameAnswer(int32_t encoding) {
    return TextEncodingName(encoding);
}

// The box of kind "plain" takes the caption for this one showing.
void ShowStatisticsBox(const std::string& caption, const std::string& text) {
    MessageDlgInfo().Caption = caption;
    MsgBox(text, mkPlain, mbOK);
    MessageDlgInfo().Caption.clear();
}

}  // namespace

void InstallStatisticsSeams() {
    TStatisticsServices s = Answers<TStatisticsServices>();
    s.formatName = FormatNameAnswer;
    s.encodingName = EncodingNameAnswer;
    s.showStatisticsBox = ShowStatisticsBox;
    Install<TStatisticsServices>(s);
}

void RemoveStatisticsSeams() {
    TStatisticsServices s = Answers<TStatisticsServices>();
    if (s.formatName == FormatNameAnswer) s.formatName = nullptr;
    if (s.encodingName == EncodingNameAnswer) s.encodingName = nullptr;
    if (s.showStatisticsBox == ShowStatisticsBox) s.showStatisticsBox = nullptr;
    Install<TStatisticsServices>(s);
}
