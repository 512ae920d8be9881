// The pattern every query answer handler follows: an error line gives the error
// record (and the keys the answer shares with it) with bIsLast true; any other
// line is decoded by its layout, its last-record flag read from its own field,
// and the record dumped after the callback. Callback thread only.
#pragma once

#include <cstring>

#include "public/wire/FieldDecode.h"
#include "public/wire/FieldScanner.h"
#include "public/wire/LayoutCodec.h"
#include "trader/errors/LocalErrors.h"
#include "trader/log/StructFormater.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI::query {

// The last-record flag in field `field` (after the code): true when it converts to
// 1; `whenMissing` when the line ends before it.
inline bool LastRecordFlag(const char* line, int len, size_t field, bool whenMissing) {
    FieldScanner scanner(line, static_cast<size_t>(len > 0 ? len : 0));
    if (scanner.Skip(field) < field) return whenMissing;
    FieldView f;
    if (!scanner.Next(&f)) return whenMissing;
    return FieldToInt(f) == 1;
}

// How one answer code is read and dumped.
struct AnswerRules {
    size_t flagField;        // 0: the answer has no flag (always last)
    bool lastWhenMissing;    // bIsLast of a line that ends before the flag
    const char* recordName;  // dump title; null: decoded records are not dumped
    bool dumpFlag;           // the dump ends with the flag, labelled "Flag"
    const char* errorLabel;  // label of the error record's dump; null: not dumped
};

template <class Record>
using NoKeys = void (*)(Record&, const TALVOErrorRtnField&);

template <class L, class D, class CopyKeys, class Raise>
void AnswerQuery(CSessionHandle& s, const L& layout, const D& dump, const AnswerRules& rules,
                 const char* line, int len, CopyKeys copyKeys, Raise raise) {
    typename L::Record rec;
    TALVOErrorRtnField err;
    std::memset(&err, 0, sizeof err);
    ResetRecord(layout, &rec);
    if (CErrMsgRsp::SpiFromFront(&err, line, len, s.frontMajor())) {
        copyKeys(rec, err);
        raise(&rec, &err, true);
        if (rules.errorLabel != nullptr) DumpError(s, err, rules.errorLabel);
        return;
    }
    DecodeLine(layout, line, static_cast<size_t>(len > 0 ? len : 0), &rec);
    const bool last = rules.flagField == 0
                          ? true
                          : LastRecordFlag(line, len, rules.flagField, rules.lastWhenMissing);
    raise(&rec, nullptr, last);
    if (rules.recordName == nullptr || !s.dumpsEnabled()) return;
    StructFormater f;
    if (rules.dumpFlag) {
        f.Format(rules.recordName, dump, rec, "Flag", last);
    } else {
        f.Format(rules.recordName, dump, rec);
    }
    f.writeTo(s);
}

template <size_t W>
inline void CopyText(char (&to)[W], const char* from) {
    const size_t n = ::strnlen(from, W - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace TALVOAPI::query
