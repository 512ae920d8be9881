// The life of an md instance's UDP receiver (TALVOGlobal::udpReceiver): made and started by
// Init in the broadcast and multicast modes, made and bound by a unicast login and started by
// the front's port answer, stopped by a logout answer, deleted by Release. Every function
// takes udpMutex; callers are Init (under the instance mutex), the dispatch task and Release.
#pragma once

namespace TALVOAPI {

class TALVOGlobal;

// Modes 3 and 4: replaces any receiver by a new one bound to host:port (mode 3) or joined to
// the group host on port (mode 4, on localIP) and starts it. -1 when the mode-3 socket cannot
// be bound (the entry is then unusable) or the thread does not start; else 0 (a failed
// multicast join is only printed, and Init still succeeds).
int StartSnapshotReceiver(TALVOGlobal* global, int mode, const char* host, int port);

// Mode 2, after a successful login or a refused port: makes the receiver if there is none,
// binds the next free port and sends "1014|port". -1 when no port binds (reported through
// OnRtnErrorMsg) or the line could not be sent.
int AnnounceUdpPort(TALVOGlobal* global);

// The front accepted the announced port: the receiver's thread starts (once).
void StartAnnouncedReceiver(TALVOGlobal* global);

// True when the instance has a UDP receiver.
bool HasUdpReceiver(TALVOGlobal* global);

// Stops the receiver, if any, keeping it for a later start (a logout).
void StopUdpReceiver(TALVOGlobal* global);

// Stops and deletes the receiver (release).
void DeleteUdpReceiver(TALVOGlobal* global);

}  // namespace TALVOAPI
