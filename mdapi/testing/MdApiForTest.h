// Test access to an md instance's internals: the TALVOGlobal behind TALVOMdAPIEx, which the
// public class does not hand out, and the front link's timings, which tests shorten.
// Tests only; same threading rules as the state's members.
#pragma once

#include "mdapi/global/TALVOGlobal.h"
#include "talvo/TALVOMdApiEx.h"

namespace TALVOAPI {

// The state of a live instance (null for a pointer that is no instance).
TALVOGlobal* GlobalForTest(const TALVOZEPHRAMDAPI::TALVOMdAPIEx* api);

inline LinkTimings& TimingsForTest(const TALVOZEPHRAMDAPI::TALVOMdAPIEx* api) {
    return GlobalForTest(api)->link().timings();
}

}  // namespace TALVOAPI
