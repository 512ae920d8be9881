// Opening a capture file for the Python reader: the C++ reader of talvo/TALVOCapture.h, with
// its refusals turned into Python errors. GIL held.
#pragma once

#include <string>

#include "talvo/TALVOCapture.h"

namespace talvo_py {

// Opens `path` (the file system's bytes of the name) with `reader`. Throws pybind11's
// error_already_set: OSError (with errno and the name) when the file cannot be opened or is
// a directory, ValueError naming the reason when it is not a capture of a known version or
// the name holds a NUL.
void OpenCapture(talvo::capture::Reader& reader, const std::string& path);

}  // namespace talvo_py
