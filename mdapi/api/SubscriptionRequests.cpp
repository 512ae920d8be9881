// Subscription operations of an md instance. Not served by this version of the library:
// each sends nothing and returns -1. Program threads.
#include "talvo/TALVOMdApiEx.h"

namespace TALVOZEPHRAMDAPI {

int TALVOMdAPIEx::SubscribeMarketData(char**, int, int) { return -1; }
int TALVOMdAPIEx::UnSubscribeMarketData(char**, int, int) { return -1; }
int TALVOMdAPIEx::SubscribeForQuoteRsp(char**, int, int) { return -1; }
int TALVOMdAPIEx::UnSubscribeForQuoteRsp(char**, int, int) { return -1; }
int TALVOMdAPIEx::SubscribeCustomMktData(char*, int) { return -1; }
int TALVOMdAPIEx::UnSubscribeCustomMktData(char*, int) { return -1; }

}  // namespace TALVOZEPHRAMDAPI
