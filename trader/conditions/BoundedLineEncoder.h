// Encodes a request line from a checked record by a wire layout, writing each text member at
// most to its width less one (members the request does not length-check may fill their whole
// array), then any fixed trailing integer fields. Pure function on the caller's buffer: no
// allocation, no formatted printing; any thread.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "public/wire/FieldEncoder.h"
#include "public/wire/LayoutCodec.h"

namespace TALVOAPI {

// Returns the line length, or -1 when it does not fit cap (nothing may be sent then).
template <class L>
inline int EncodeBoundedLine(const L& layout, long code, const typename L::Record& rec, char* buf,
                             size_t cap, std::initializer_list<long> trailer = {}) noexcept {
    FieldEncoder enc(buf, cap);
    enc.AddCode(code);
    EncodeFields(layout, rec, enc);  // texts at most to their width less one
    for (long value : trailer) enc.AddInt(value);
    return enc.Finish();
}

}  // namespace TALVOAPI
