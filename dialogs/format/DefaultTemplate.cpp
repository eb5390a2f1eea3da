/*
 * Passes the request to change the default template on to the installed service; without one,
 * changing returns false.
 */
#include "dialogs/format/DefaultTemplate.h"

bool CanChangeDefaultTemplate() {
    return Answers<TDefaultTemplateServices>().change != nullptr;
}

bool ChangeDefaultTemplate(const std::string& question, const std::function<void(TDoc&)>& change) {
    const auto answer = Answers<TDefaultTemplateServices>().change;
    return answer && answer(question, change);
}
