#!/bin/sh
# Runs one Wine test program: wine-test.sh <log> <command...>
# Wine starts its background processes (the desktop, services, device hosts) from whichever test happens to need
# them first, and they inherit that test's standard output. On ctest's pipe they would keep the test "running"
# until every other Wine process has ended. Through a file they hold nothing ctest waits on; the file is printed
# when the program ends and stays beside the build for a run that timed out.
log=$1
shift
mkdir -p "$(dirname "$log")"
"$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
exit $status
