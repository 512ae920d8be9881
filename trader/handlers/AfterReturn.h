// What follows every topic-carrying return's callback (orders 25-27, quotes 121-123): the
// topic number is recorded for the line's account, then the record is dumped when the
// instance log shows dumps. Callback thread only.
#pragma once

#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

template <class L>
void afterReturn(CSessionHandle& s, const char* typeName, const L& dump,
                 const typename L::Record& rec, int topicID) {
    s.WtTopicID(topicID, rec.accountID);
    if (s.dumpsEnabled())
        StructFormater().Format(typeName, dump, rec, "iTopicID", topicID).writeTo(s);
}

}  // namespace TALVOAPI
