// The first-run question: at the first start of a user (or when a remembered request asks for it) the program
// offers its personalisation wizard.
#pragma once

struct TOptions;

// The request bit of the "Internal" flags: offer the wizard at the next start.
constexpr unsigned kOfferWizardFlag = 0x4;

// Whether the start that read these options asks: a store with no earlier run, or the request bit. A start that
// reads no settings never asks: its store knows no earlier run of anyone.
bool FirstRunQuestionDue(const TOptions& options, bool settingsRead);
// Clears the request bit and asks; Yes runs the wizard, No says where to find it later. The Yes and No buttons
// carry their own wide captions for this one question.
void OfferPersonalization();
