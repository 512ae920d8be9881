// The opt-in spinning mode of a front link's reading thread: how long it spins on a
// non-blocking read (and on its queue) after the last data before it blocks, and the CPU it
// pins itself to. Read once per instance, before its reading thread starts, from
// "talvo_api.conf" in the working directory ("spin=", "spin_cpu=") and then from the
// environment variable TALVO_SPIN, which wins. Default off: the thread blocks at once and is
// not pinned.
#pragma once

namespace TALVOAPI {

struct SpinSettings {
    static constexpr long kForever = -1;
    long spinMicros = 0;  // 0: off; kForever: never blocks
    int cpu = -1;         // the CPU to run the reading thread on; -1: any

    bool spins() const { return spinMicros != 0; }
};

// One value of "spin=": microseconds, or "-1" / "forever" for no end. False when the text
// is no such value (a negative number other than -1, trailing text, too large).
bool ParseSpinMicros(const char* text, long* micros);
// One value of "spin_cpu=": a CPU number from 0 on. False otherwise.
bool ParseSpinCpu(const char* text, int* cpu);
// The environment variable's value, "<spin>[,<cpu>]". False (out untouched) when malformed.
bool ParseSpinVariable(const char* text, SpinSettings* out);

// The settings of a new instance: the file at configPath (absent: nothing), then the
// variable's value (null: not set). A malformed value is skipped and named in *rejected (a
// static text, null when all were taken) so the caller can log it.
SpinSettings ReadSpinSettings(const char* configPath, const char* variable, const char** rejected);

constexpr char kSpinConfigFile[] = "talvo_api.conf";
constexpr char kSpinVariable[] = "TALVO_SPIN";

}  // namespace TALVOAPI
