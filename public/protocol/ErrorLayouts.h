// Wire layout of the error record: the general error answer (layout A, and A2
// for prices) as the front and the local checks print it.
#pragma once

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

inline constexpr auto kErrorLayout = MakeLayout<TALVOErrorRtnField>(
    TALVO_FIELD(TALVOErrorRtnField, requestID), TALVO_FIELD(TALVOErrorRtnField, sessionID),
    TALVO_FIELD(TALVOErrorRtnField, accountID), TALVO_FIELD(TALVOErrorRtnField, nErrorID),
    TALVO_FIELD(TALVOErrorRtnField, localOrderID), TALVO_FIELD(TALVOErrorRtnField, zphOrderID),
    TALVO_FIELD(TALVOErrorRtnField, errorMsg), TALVO_FIELD(TALVOErrorRtnField, instrumentID));

// The error record's dump shows its members in declaration order (zphOrderID before
// localOrderID, unlike the line).
inline constexpr auto kErrorDump = MakeLayout<TALVOErrorRtnField>(
    TALVO_FIELD(TALVOErrorRtnField, requestID), TALVO_FIELD(TALVOErrorRtnField, sessionID),
    TALVO_FIELD(TALVOErrorRtnField, accountID), TALVO_FIELD(TALVOErrorRtnField, nErrorID),
    TALVO_FIELD(TALVOErrorRtnField, zphOrderID), TALVO_FIELD(TALVOErrorRtnField, localOrderID),
    TALVO_FIELD(TALVOErrorRtnField, errorMsg), TALVO_FIELD(TALVOErrorRtnField, instrumentID));

}  // namespace TALVOAPI
