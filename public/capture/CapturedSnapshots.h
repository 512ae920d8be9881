// The market-data snapshots a captured md record carries, decoded with the md library's own
// decoders: a received 1015 line, a 287-byte snapshot datagram of the broadcast and multicast
// modes, or the 1015 lines of a unicast datagram (the tail after its last "\r\n" is forgotten,
// as the receiver forgets it). The one decoding behind talvo::capture::decodeSnapshots and the
// simulator's replay. Stateless; cold paths (reading captures).
#pragma once

#include <cstddef>

#include "talvo/TALVOApiStruct.h"
#include "talvo/TALVOCapture.h"

namespace TALVOAPI {

// Writes up to `capacity` snapshots into out and returns how many the record holds (0 for a
// record that is not an md one received, or holds none). *undecodable, when given, gets the
// number of 1015 lines that did not decode.
size_t DecodeCapturedSnapshots(const talvo::capture::Record& record, TALVODepthMarketDataField* out,
                               size_t capacity, size_t* undecodable = nullptr);

}  // namespace TALVOAPI
