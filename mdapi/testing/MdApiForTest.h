// Test access to an md instance's internals: the TALVOGlobal behind TALVOMdAPIEx, which the
// public class does not hand out. Tests only; same threading rules as the state's members.
#pragma once

#include "talvo/TALVOMdApiEx.h"

namespace TALVOAPI {

struct MdApiForTest {
    static TALVOGlobal* global(const TALVOZEPHRAMDAPI::TALVOMdAPIEx* api) { return api->global_; }
};

inline TALVOGlobal* GlobalForTest(const TALVOZEPHRAMDAPI::TALVOMdAPIEx* api) {
    return MdApiForTest::global(api);
}

}  // namespace TALVOAPI
