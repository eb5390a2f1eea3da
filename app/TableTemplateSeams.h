// The default table file plugged into the shell: new tables read their look from it through the open frame.
#pragma once

void InstallTableTemplateSeams();
void RemoveTableTemplateSeams();
