// Where the rest of the md library meets the combined-market-data processor of its instance
// (TALVOGlobal::customProcessor): creation by Init, the feeds and resets of the dispatch task,
// the stop at release. Each does nothing when the instance has no processor.
#pragma once

#include "talvo/TALVOApiStruct.h"

namespace TALVOAPI {

class TALVOGlobal;

// Init (TCP modes, under the instance mutex): creates and starts the processor once.
void StartCustomProcessor(TALVOGlobal* global);
// Release, after the pool's tasks ended: stops, joins and deletes the processor.
void StopCustomProcessor(TALVOGlobal* global);
// Dispatch task, after OnMarketData: the snapshot's best quote, when its instrument is a leg.
void FeedSnapshotLeg(TALVOGlobal* global, const TALVODepthMarketDataField& snapshot);
// Dispatch task, after a logout answer or a lost connection.
void ResetCustomMd(TALVOGlobal* global);
// Dispatch task, after a wildcard unsubscription answer: every group goes.
void RemoveAllCustomGroups(TALVOGlobal* global);

}  // namespace TALVOAPI
