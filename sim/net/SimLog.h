// Diagnostic output of the front simulator: one line per event on stderr.
// Silent unless enabled (the program's --verbose, or a test that wants to watch).
// Any thread may log; each line is written with one call, so lines never interleave.
#pragma once

namespace talvo::sim {

void setSimLogEnabled(bool enabled);
bool simLogEnabled();
void simLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace talvo::sim
