// Capture in the broadcast mode: every snapshot the receiver accepts is in the file as its
// 287 bytes, in the order sent, whether subscribed or not; a datagram the receiver refuses is
// not.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "UdpTestSupport.h"
#include "talvo/TALVOCapture.h"

namespace udptest {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh per-process capture directory through TALVO_CAPTURE, which is set before
// the test calls init.
class CaptureDatagramTest : public UdpFixture {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("talvo_capudp_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("TALVO_CAPTURE", dir_.c_str(), 1);
    }
    // The variable is unset after the base teardown, so later tests in this process do not
    // capture.
    void TearDown() override {
        UdpFixture::TearDown();
        ::unsetenv("TALVO_CAPTURE");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// Trace: three acceptable snapshots plus one refused datagram are sent. Only cu1 is subscribed, so
// two snapshots are raised, yet the file holds three datagrams, including "other". The refused
// datagram is absent.
TEST_F(CaptureDatagramTest, AcceptedSnapshotsAreCapturedAsTheirBytes) {
    ASSERT_EQ(init("udpb://127.0.0.1:15331"), 0);
    ASSERT_TRUE(spi_.waitFor("connected", 1, 2s));
    change(true, {"cu1"});
    const std::string sent[] = {snapshot("SQ", "cu1", 1), snapshot("SQ", "other", 2),
                                snapshot("SQ", "cu1", 3)};
    std::string refused = snapshot("SQ", "cu1", 4);
    // Byte 4 is the flag byte, and a datagram with a zero flag fails SnapshotAcceptable.
    refused[4] = 0;
    ASSERT_TRUE(sender_.send("127.0.0.1", 15331, sent[0]));
    ASSERT_TRUE(sender_.send("127.0.0.1", 15331, refused));
    ASSERT_TRUE(sender_.send("127.0.0.1", 15331, sent[1]));
    ASSERT_TRUE(sender_.send("127.0.0.1", 15331, sent[2]));
    ASSERT_TRUE(spi_.waitFor("md", 2, 2s));
    // The capture file is read only after release, and the directory must then hold exactly one
    // file.
    release();

    std::vector<fs::path> files(fs::directory_iterator(dir_), {});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].filename().string().find("talvo-md-"), std::string::npos);
    talvo::capture::Reader reader;
    ASSERT_TRUE(reader.open(files[0].c_str())) << reader.error();
    talvo::capture::Record r;
    std::vector<std::string> datagrams;
    while (reader.next(&r)) {
        // Records of other kinds are skipped; only datagrams are compared byte for byte with what
        // was sent.
        if (r.kind != talvo::capture::Kind::kDatagram) continue;
        EXPECT_EQ(r.library, talvo::capture::Library::kMd);
        datagrams.emplace_back(r.data, r.length);
    }
    ASSERT_EQ(datagrams.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(datagrams[i], sent[i]) << i;
}

}  // namespace
}  // namespace udptest
