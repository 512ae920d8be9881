// Test access to a trader instance's internals: the session behind CTALVOTraderApiEx, which
// the public class does not hand out, and the front link's timings, which tests shorten.
// Tests and benchmarks only; same threading rules as the session's members themselves.
#pragma once

#include "public/link/FrontLink.h"
#include "talvo/TALVOTraderApiEx.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

// The session of a live instance (null for a pointer that is no instance).
CSessionHandle* SessionForTest(const CTALVOTraderApiEx* api);

inline LinkTimings& TimingsForTest(const CTALVOTraderApiEx* api) {
    return SessionForTest(api)->link().timings();
}

}  // namespace TALVOAPI
