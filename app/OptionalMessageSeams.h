// The questions the user may switch off, asked from the layers below the message box: each carries its
// optional-message id, so a "do not ask again" answer kept in the options holds for it as for any other.
#pragma once

void InstallOptionalMessageSeams();
void RemoveOptionalMessageSeams();
