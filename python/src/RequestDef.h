// One request of the regular shape `int ReqX(TALVOYField* req)` as data: its name, its
// record and a plain function that calls it on an instance. Built from the generated
// request lists, so every such request binds through one code path. Constant data.
#pragma once

#include "python/src/RecordIds.h"

namespace talvo_py {

template <class Api>
struct RequestDef {
    const char* name;
    RecordId record;
    int (*call)(Api* api, void* record);
};

// An initialiser of RequestDef<Api> for an entry X(Name, Record) of a generated list.
#define TALVO_PY_REQUEST_DEF(Api, Name, Rec) \
    {#Name, RecordIdOf<Rec>::value,          \
     [](Api* api, void* record) { return api->Name(static_cast<Rec*>(record)); }},

}  // namespace talvo_py
