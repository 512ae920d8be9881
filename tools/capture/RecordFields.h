// The records talvo-capture decodes (a market-data snapshot, an order return, a trade return)
// as tables of their members (public/wire/MemberValues.h, from the generated member table).
#pragma once

#include <cstddef>

#include "public/wire/MemberValues.h"

namespace talvo_capture_tool {

using FieldInfo = TALVOAPI::MemberInfo;

struct FieldTable {
    const char* record;  // the record's type name
    const FieldInfo* fields;
    size_t count;
};

template <class R>
constexpr FieldTable tableOf(const char* name) {
    return {name, TALVOAPI::MembersOf<R>::list,
            sizeof TALVOAPI::MembersOf<R>::list / sizeof(FieldInfo)};
}

inline constexpr FieldTable kSnapshotFields =
    tableOf<TALVODepthMarketDataField>("TALVODepthMarketDataField");
inline constexpr FieldTable kOrderReturnFields = tableOf<TALVOOrderRtnField>("TALVOOrderRtnField");
inline constexpr FieldTable kTradeReturnFields = tableOf<TALVOMatchRtnField>("TALVOMatchRtnField");

using TALVOAPI::AppendMemberValue;
using TALVOAPI::MemberIsSet;

}  // namespace talvo_capture_tool
