// The spinning mode's settings: the values "spin=", "spin_cpu=" and TALVO_SPIN accept, the
// file read from a temporary directory, and the variable winning over the file.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "public/link/SpinSettings.h"
#include "public/link/ThreadPin.h"

namespace {

using TALVOAPI::SpinSettings;

// Each row gives the text, whether it is taken, and the resulting microseconds and CPU. The text
// is a spin time, "forever" in any case or -1, with an optional ",cpu". Spaces around the parts
// are allowed. Negative times other than -1, unit suffixes, an empty or negative CPU, empty text,
// overflow and more than 3600000000 microseconds are refused.
TEST(SpinSettingsTest, VariableValues) {
    struct Case {
        const char* text;
        bool taken;
        long micros;
        int cpu;
    };
    const Case cases[] = {
        {"0", true, 0, -1},
        {"250", true, 250, -1},
        {"forever", true, SpinSettings::kForever, -1},
        {"FOREVER,3", true, SpinSettings::kForever, 3},
        {"-1,0", true, SpinSettings::kForever, 0},
        {" 100 , 1 ", true, 100, 1},
        {"-2", false, 0, -1},
        {"10us", false, 0, -1},
        {"100,", false, 0, -1},
        {"100,-1", false, 0, -1},
        {"100,x", false, 0, -1},
        {"", false, 0, -1},
        {"99999999999999999999", false, 0, -1},
        {"3600000001", false, 0, -1},  // over an hour: "forever" says it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SpinSettings s;
        EXPECT_EQ(TALVOAPI::ParseSpinVariable(c.text, &s), c.taken);
        // Refused rows expect 0 and -1, the values a fresh SpinSettings is expected to hold.
        EXPECT_EQ(s.spinMicros, c.micros);  // a refused value leaves the settings as they were
        EXPECT_EQ(s.cpu, c.cpu);
    }
}

// The fixture writes talvo_api.conf into a fresh mkdtemp directory. TearDown removes the file
// first so that rmdir finds the directory empty.
class SpinFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/spin_conf_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/talvo_api.conf";
    }
    void TearDown() override {
        std::remove(path_.c_str());
        ::rmdir(dir_.c_str());
    }
    // Each call overwrites the file, then reads it with the given variable text.
    SpinSettings read(const std::string& text, const char* variable, const char** rejected) {
        std::ofstream(path_) << text;
        return TALVOAPI::ReadSpinSettings(path_.c_str(), variable, rejected);
    }
    std::string dir_;
    std::string path_;
};

TEST_F(SpinFileTest, FileKeysThenTheVariable) {
    const char* rejected = "not set";
    // rejected starts as a non-null text so the check shows that a missing file writes nullptr to
    // it.
    SpinSettings s = TALVOAPI::ReadSpinSettings("/nonexistent/talvo_api.conf", nullptr, &rejected);
    EXPECT_FALSE(s.spins());
    EXPECT_EQ(s.cpu, -1);
    EXPECT_EQ(rejected, nullptr);

    // Keys match in any case and may be indented. Lines starting with '#', other keys such as
    // loglevel, and a trailing '\r' are all passed over.
    s = read("loglevel=3\n# spin=5\n  SPIN=forever\r\nspin_cpu=1\n", nullptr, &rejected);
    EXPECT_EQ(s.spinMicros, SpinSettings::kForever);
    EXPECT_EQ(s.cpu, 1);
    EXPECT_EQ(rejected, nullptr);

    // The variable "300,0" overrides the file's spin and CPU.
    s = read("spin=500\nspin=20\n", "300,0", &rejected);
    EXPECT_EQ(s.spinMicros, 300);  // the variable wins
    EXPECT_EQ(s.cpu, 0);

    s = read("spin=20\nspin_cpu=two\n", "often", &rejected);
    EXPECT_EQ(s.spinMicros, 20);  // what was readable stays
    EXPECT_EQ(s.cpu, -1);
    EXPECT_STREQ(rejected, "TALVO_SPIN");

    // A bad file value is reported by its key, "spin=", and leaves spinning off.
    s = read("spin=soon\n", nullptr, &rejected);
    EXPECT_FALSE(s.spins());
    EXPECT_STREQ(rejected, "spin=");
}

// The lowest CPU in the thread's current affinity set is pinned. After the pin's scope ends, the
// original set must be back unchanged.
TEST(ThreadPinTest, PinsToAnAllowedCpuAndGivesTheSetBack) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int allowed = 0;
    while (!CPU_ISSET(allowed, &before)) ++allowed;
    {
        TALVOAPI::ThreadPin pin(allowed);
        EXPECT_TRUE(pin.pinned());
        EXPECT_EQ(sched_getcpu(), allowed);
    }
    cpu_set_t after;
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

TEST(ThreadPinTest, RefusesACpuThatDoesNotExist) {
    // Values at or above CPU_SETSIZE cannot be stored in a cpu_set_t. CPU_SETSIZE - 1 is expected
    // to be refused as well on the machine running the test.
    for (int cpu : {CPU_SETSIZE - 1, CPU_SETSIZE, 1 << 20}) {
        SCOPED_TRACE(cpu);
        TALVOAPI::ThreadPin pin(cpu);
        EXPECT_FALSE(pin.pinned());
        EXPECT_TRUE(pin.refused());
        EXPECT_NE(pin.reason(), 0);
    }
    // -1 asks for no pin, so nothing is refused.
    TALVOAPI::ThreadPin none(-1);
    EXPECT_FALSE(none.refused());
}

}  // namespace
