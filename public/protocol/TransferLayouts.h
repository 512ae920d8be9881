// Wire layouts of the bank-futures transfer messages. The transfer direction (1 bank to
// futures, 2 futures to bank) is a field of the line but not of the records: lines 1063 and
// 1066 are a head layout, the direction, then a tail layout. The front simulator encodes its
// lines with the same layouts.
#pragma once

#include <cstddef>

#include "public/wire/MessageLayout.h"
#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

inline constexpr int kTransferBankToFuture = 1;
inline constexpr int kTransferFutureToBank = 2;

// 1063 answer: request|account|bank account|serial|amount|direction|bank
inline constexpr auto kTransferAnswerHead = MakeLayout<TALVOTransferRspField>(
    TALVO_FIELD(TALVOTransferRspField, lRequestID), TALVO_FIELD(TALVOTransferRspField, accountID),
    TALVO_FIELD(TALVOTransferRspField, bankAccount),
    TALVO_FIELD(TALVOTransferRspField, serialNumber),
    TALVO_FIELD(TALVOTransferRspField, tradeAmount));
inline constexpr auto kTransferAnswerTail =
    MakeLayout<TALVOTransferRspField>(TALVO_FIELD(TALVOTransferRspField, bankID));
inline constexpr size_t kTransferAnswerDirectionField = 6;

// 1066 return: account|bank account|amount|direction|serial|status|request|bank
inline constexpr auto kTransferReturnHead = MakeLayout<TALVOTransferRtnField>(
    TALVO_FIELD(TALVOTransferRtnField, accountID), TALVO_FIELD(TALVOTransferRtnField, bankAccount),
    TALVO_FIELD(TALVOTransferRtnField, tradeAmount));
inline constexpr auto kTransferReturnTail = MakeLayout<TALVOTransferRtnField>(
    TALVO_FIELD(TALVOTransferRtnField, serialNumber),
    TALVO_FIELD(TALVOTransferRtnField, transferStatus),
    TALVO_FIELD(TALVOTransferRtnField, lRequestID), TALVO_FIELD(TALVOTransferRtnField, bankID));
inline constexpr size_t kTransferReturnDirectionField = 4;

// Layout T, the transfer error line: request|session|account|direction|error|message|err
inline constexpr auto kTransferErrorHead = MakeLayout<TALVOErrorRtnField>(
    TALVO_FIELD(TALVOErrorRtnField, requestID), TALVO_FIELD(TALVOErrorRtnField, sessionID),
    TALVO_FIELD(TALVOErrorRtnField, accountID));
inline constexpr auto kTransferErrorTail = MakeLayout<TALVOErrorRtnField>(
    TALVO_FIELD(TALVOErrorRtnField, nErrorID), TALVO_FIELD(TALVOErrorRtnField, errorMsg));
inline constexpr size_t kTransferErrorDirectionField = 4;

// 1067 repeal: account|bank account|amount|serial|status|bank
inline constexpr auto kRepealReturnLayout = MakeLayout<TALVORepealRtnField>(
    TALVO_FIELD(TALVORepealRtnField, accountID), TALVO_FIELD(TALVORepealRtnField, bankAccount),
    TALVO_FIELD(TALVORepealRtnField, tradeAmount), TALVO_FIELD(TALVORepealRtnField, serialNumber),
    TALVO_FIELD(TALVORepealRtnField, transferStatus), TALVO_FIELD(TALVORepealRtnField, bankID));

// 1064 answer: request|account|bank|bank account|currency|bank date|4 unused|last flag
inline constexpr auto kTransferBankAnswerLayout =
    MakeLayout<TALVOTransferBankRspField>(TALVO_FIELD(TALVOTransferBankRspField, lRequestID),
                                          TALVO_FIELD(TALVOTransferBankRspField, accountID),
                                          TALVO_FIELD(TALVOTransferBankRspField, bankID),
                                          TALVO_FIELD(TALVOTransferBankRspField, bankAccount),
                                          TALVO_FIELD(TALVOTransferBankRspField, currency),
                                          TALVO_FIELD(TALVOTransferBankRspField, bankDate),
                                          TALVO_SKIP, TALVO_SKIP, TALVO_SKIP, TALVO_SKIP);
inline constexpr size_t kTransferBankFlagField = 11;

// 1065 answer: request (not kept)|account|bank|bank account|currency|serial|(not kept)|type|
// amount|fee|status|remark|time|4 unused|last flag. The request number comes first.
inline constexpr auto kTransferSerialAnswerLayout = MakeLayout<TALVOTransferSerialRspField>(
    TALVO_FIELD(TALVOTransferSerialRspField, accountID),
    TALVO_FIELD(TALVOTransferSerialRspField, bankID),
    TALVO_FIELD(TALVOTransferSerialRspField, bankAccount),
    TALVO_FIELD(TALVOTransferSerialRspField, currency),
    TALVO_FIELD(TALVOTransferSerialRspField, serialNumber), TALVO_SKIP,
    TALVO_FIELD(TALVOTransferSerialRspField, transferType),
    TALVO_FIELD(TALVOTransferSerialRspField, tradeAmount),
    TALVO_FIELD(TALVOTransferSerialRspField, fee),
    TALVO_FIELD(TALVOTransferSerialRspField, transferStatus),
    TALVO_FIELD(TALVOTransferSerialRspField, remark),
    TALVO_FIELD(TALVOTransferSerialRspField, transferTime), TALVO_SKIP, TALVO_SKIP, TALVO_SKIP,
    TALVO_SKIP);
inline constexpr size_t kTransferSerialFlagField = 18;

}  // namespace TALVOAPI
