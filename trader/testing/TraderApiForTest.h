// Test access to an instance's internals: the session behind CTALVOTraderApiEx, which the
// public class does not hand out. Tests and benchmarks only; same threading rules as the
// session's members themselves.
#pragma once

#include "talvo/TALVOTraderApiEx.h"

namespace TALVOAPI {

struct TraderApiForTest {
    static CSessionHandle* session(const CTALVOTraderApiEx* api) { return api->session_; }
};

inline CSessionHandle* SessionForTest(const CTALVOTraderApiEx* api) {
    return TraderApiForTest::session(api);
}

}  // namespace TALVOAPI
