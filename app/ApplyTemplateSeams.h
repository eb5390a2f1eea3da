// Format > Apply Document Template over the document dispatcher's templates and open documents.
#pragma once

void InstallApplyTemplateSeams();
void RemoveApplyTemplateSeams();
