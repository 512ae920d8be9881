// Reads "talvo_api.conf" from the working directory into an md instance's state (keys
// "localip=" and "loglevel="). Called once by the instance's constructor, on the caller's thread.
#pragma once

namespace TALVOAPI {

class TALVOGlobal;

// A missing file changes nothing; a later line overrides an earlier one.
void readConfig(TALVOGlobal* global);

}  // namespace TALVOAPI
