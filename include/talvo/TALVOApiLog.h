// Switches on the library's diagnostic channel. Each talvo library has its own channel and is
// silent until the calling program configures an output here. Call from any thread, best
// before creating API instances. Levels run 5 to 9; larger is more serious.
//
// One set-up reaches every talvo library in the process. Both libraries export these functions
// under the same names, so a program's call lands in one of them (the first the dynamic linker
// finds, or the one whose handle dlsym was given); that library configures its own channel and
// then makes the same call on every other talvo library loaded at that moment, whatever the
// link order and whether they were linked or loaded with dlopen. A library loaded afterwards
// starts silent: repeat the set-up after loading it.
//
// Output 2 (the file) is one file for all libraries: set_log_out_conf with index 2 or 3 makes
// the other libraries write their lines through the file of the library that received the
// call, so call out2_create, out2_destroy and set_log_out_conf through the same library (a
// program linked with the libraries does so by calling them by name). out2_create and
// out2_destroy act on that library's file only. When that library is unloaded, the others'
// channels fall silent.
#pragma once

#include "talvo/TALVOApiExport.h"

namespace TALVOAPI {

// Writes lines whose level is greater than min_level through output out_func:
// 0 standard output, 1 none (the line only gets "\r\n"), 2 the out2_create file,
// 3 the out2_create file as well. Returns false (keeping the previous output, but storing
// min_level) for any other index.
TALVO_EXPORT bool set_log_out_conf(int min_level, int out_func);
// The same with the program's own output function, called with one "\0"-ended line that has
// room for two more characters. func may be null (silent). It is called on the logging thread
// and must not block for long; with both libraries loaded it is called from both libraries'
// threads at once.
TALVO_EXPORT void set_log_out_func(int min_level, void (*func)(char*));
// Changes the threshold only.
TALVO_EXPORT void set_log_level(int minLevel);
// Opens a fresh log file at path for output 2. An existing file there is first renamed to the
// path without its last four characters (".log") plus "-YYYYMMDD_hhmmss.log". Returns false
// if the file cannot be created; output 2 then writes nothing.
TALVO_EXPORT bool out2_create(const char* path);
// Closes the output 2 file, if open.
TALVO_EXPORT void out2_destroy();

}  // namespace TALVOAPI
