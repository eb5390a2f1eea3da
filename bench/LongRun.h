// The long run: figures of a chosen set of groups in a fresh process against the same figures after every
// group ran in one process, with a census of the heap after each group.
#pragma once

// The argument a fresh process is started with: it runs the groups named after it and prints their figures.
inline constexpr char kFreshFiguresArg[] = "--fresh-figures";

// args[0] is "longrun" or kFreshFiguresArg; returns the process's exit code.
int RunLongRun(int argc, char** args);
