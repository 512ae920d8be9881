// The md instance log ("md_api_v15_YYYYMMDD.log" in the working directory, opened when the
// configured level is above 0) and the time-stamped console lines of Release.
// MD_LOG may be called from every thread; each call writes and flushes one whole line.
#pragma once

namespace TALVOAPI {

class TALVOGlobal;

// Writes one line when level is above the instance's logLevel and its log is open.
void MD_LOG(TALVOGlobal* global, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Opens the instance log (append) and writes its banner; logging stays off when it fails.
void OpenMdInstanceLog(TALVOGlobal* global);
// Writes the closing line and closes the log, if open. Only once no other thread logs.
void CloseMdInstanceLog(TALVOGlobal* global);

// Prints text to standard output behind "hh:mm:ss.mmm " (local time).
void PrintTimed(const char* text);

}  // namespace TALVOAPI
