// Readable dumps of the records the instance sends and receives, written to the
// instance log at level 4 while the log threshold is above 2. A formatter is a
// short-lived object on the thread that made the record.
#pragma once

#include <sstream>

#include "public/protocol/ErrorLayouts.h"
#include "public/wire/RecordDump.h"
#include "talvo/TALVOApiStruct.h"
#include "trader/session/CSessionHandle.h"

namespace TALVOAPI {

class StructFormater {
  public:
    template <class L>
    StructFormater& Format(const char* typeName, const L& dump, const typename L::Record& rec) {
        DumpRecord(os_, typeName, dump, rec);
        return *this;
    }
    template <class L, class X>
    StructFormater& Format(const char* typeName, const L& dump, const typename L::Record& rec,
                           const char* extraLabel, X extra) {
        DumpRecord(os_, typeName, dump, rec, extraLabel, extra);
        return *this;
    }
    // The error record carries the reporting handler's name in front of its members.
    StructFormater& Format(const TALVOErrorRtnField& err, const char* label) {
        DumpBegin(os_, "TALVOErrorRtnField");
        os_ << (label != nullptr ? label : "");
        DumpMembers(os_, kErrorDump, err);
        DumpEnd(os_, "TALVOErrorRtnField");
        return *this;
    }
    std::ostream& stream() { return os_; }
    void writeTo(CSessionHandle& session) { session.TD_LOG2(4, os_.str().c_str()); }

  private:
    std::ostringstream os_;
};

// Dumps an error record when the instance log shows dumps.
inline void DumpError(CSessionHandle& session, const TALVOErrorRtnField& err, const char* label) {
    if (!session.dumpsEnabled()) return;
    StructFormater f;
    f.Format(err, label).writeTo(session);
}

}  // namespace TALVOAPI
