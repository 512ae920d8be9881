// Combined-instrument subscriptions ("ASP leg1&leg2[&leg3]") of an md instance. Not served by
// this version of the library: each sends nothing and returns -1. Program threads.
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

int TALVOMdAPIEx::SubscribeCustomMktData(char*, int) { return -1; }
int TALVOMdAPIEx::UnSubscribeCustomMktData(char*, int) { return -1; }

}  // namespace TALVOZEPHRAMDAPI
