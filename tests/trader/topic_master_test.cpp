// Flow files of the topic master against real files in a temporary directory:
// creation, recovery of damaged files, last-write-wins, unusable directories,
// persistence across instances, account names that try to leave the directory,
// the unmapped fallback and concurrent login/callback access.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "trader/flow/TALVOTopicMaster.h"
#include "trader/flow/TopicFlowFile.h"

using TALVOAPI::TALVOTopicMaster;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file as bytes; a file that cannot be opened yields an empty vector, so a
// comparison with an expected record also fails when the file is missing.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's contents; an empty vector leaves an empty file, which the damaged-file test
// uses as one of its inputs.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// True for anything stat can reach, files and directories alike.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Returns the entry names without the two dot entries; a directory that cannot be opened gives an
// empty list.
std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// Each test gets a fresh directory from mkdtemp. flowDir_ names a subdirectory that is not created
// here, so tests can see whether and when the master creates it. TearDown removes the whole tree
// and ignores errors.
class TopicMasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a
        // literal.
        char tmpl[] = "/tmp/talvo_flow_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        flowDir_ = root_ + "/flow";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The file name the tests expect for an account: DTRADE_, the account, then .dat, inside the
    // flow directory.
    std::string FilePath(const std::string& account) const {
        return flowDir_ + "/DTRADE_" + account + ".dat";
    }

    std::string root_;
    std::string flowDir_;
};

const char kAccount[] = "000000012345";

// The inner scope destroys the master before the working directory is put back. chdir affects the
// whole process, so it is restored before anything is checked. The expected record is bytes 1 and
// 0 followed by topic 5 in four little-endian bytes.
TEST_F(TopicMasterTest, EmptyFlowPathCreatesFilesInWorkingDirectory) {
    char oldCwd[4096];
    ASSERT_NE(getcwd(oldCwd, sizeof(oldCwd)), nullptr);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    {
        TALVOTopicMaster master("");
        master.SetPriTopicID(5, kAccount);
    }
    ASSERT_EQ(chdir(oldCwd), 0);
    EXPECT_EQ(ReadBytes(root_ + "/DTRADE_000000012345.dat"), (Bytes{1, 0, 5, 0, 0, 0}));
}

// Constructing the master alone creates neither the directory nor any file.
TEST_F(TopicMasterTest, NoFileTouchedUntilFirstUse) {
    TALVOTopicMaster master(flowDir_.c_str());
    EXPECT_FALSE(Exists(flowDir_));
}

// The three damaged contents are a record too short, one whose two leading bytes differ from 1 and
// 0, and an empty file. Each is read as a successful lookup of topic 0, and the file is rewritten
// with the full record.
TEST_F(TopicMasterTest, DamagedFileIsRecreatedWithTopicZero) {
    const Bytes damaged[] = {{1, 0, 9}, {0, 0, 77, 0, 0, 0}, {}};
    for (const Bytes& content : damaged) {
        SCOPED_TRACE(content.size());
        mkdir(flowDir_.c_str(), 0775);  // exists after the first round
        WriteBytes(FilePath(kAccount), content);
        TALVOTopicMaster master(flowDir_.c_str());
        // Preset to 42 so the check proves the read overwrote it with 0.
        int topic = 42;
        EXPECT_EQ(master.GetPriTopicID(topic, kAccount), 1);
        EXPECT_EQ(topic, 0);
        EXPECT_EQ(ReadBytes(FilePath(kAccount)), (Bytes{1, 0, 0, 0, 0, 0}));
    }
}

TEST_F(TopicMasterTest, LastWrittenTopicWinsAndIsLittleEndian) {
    TALVOTopicMaster master(flowDir_.c_str());
    int topic = -1;
    EXPECT_EQ(master.GetPriTopicID(topic, kAccount), 1);  // creates the file
    EXPECT_EQ(topic, 0);
    // Written in the order 10, 12, 11, so the file holds 11: the last value, not the largest.
    for (int id : {10, 12, 11}) master.SetPriTopicID(id, kAccount);
    // The mapping is shared with the file: the bytes are visible without closing.
    EXPECT_EQ(ReadBytes(FilePath(kAccount)), (Bytes{1, 0, 11, 0, 0, 0}));
    EXPECT_EQ(master.GetPriTopicID(topic, kAccount), 1);
    EXPECT_EQ(topic, 11);

    // 0x01020304 is stored as bytes 4, 3, 2, 1, least significant first.
    master.SetPriTopicID(0x01020304, kAccount);
    EXPECT_EQ(ReadBytes(FilePath(kAccount)), (Bytes{1, 0, 4, 3, 2, 1}));
}

// The temporary master is destroyed at the closing brace, so the later instance can only get
// 123456 from the file.
TEST_F(TopicMasterTest, FreshInstanceReadsWhatEarlierOneStored) {
    { TALVOTopicMaster(flowDir_.c_str()).SetPriTopicID(123456, kAccount); }
    TALVOTopicMaster later(flowDir_.c_str());
    int topic = 0;
    EXPECT_EQ(later.GetPriTopicID(topic, kAccount), 1);
    EXPECT_EQ(topic, 123456);
}

TEST_F(TopicMasterTest, TwoAccountsKeepTwoFiles) {
    TALVOTopicMaster master(flowDir_.c_str());
    master.SetPriTopicID(7, "000000000001");
    master.SetPriTopicID(300, "000000000002");
    master.SetPriTopicID(8, "000000000001");
    EXPECT_EQ(ReadBytes(FilePath("000000000001")), (Bytes{1, 0, 8, 0, 0, 0}));
    // 300 is 0x012C, so its four little-endian bytes are 44 (0x2C), 1, 0, 0. The second Set on
    // account 1 rewrites only that account's file.
    EXPECT_EQ(ReadBytes(FilePath("000000000002")), (Bytes{1, 0, 44, 1, 0, 0}));
    int a = 0, b = 0;
    EXPECT_EQ(master.GetPriTopicID(a, "000000000001"), 1);
    EXPECT_EQ(master.GetPriTopicID(b, "000000000002"), 1);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 300);
}

// A plain file named plain makes plain/flow impossible to create. Each Get returns 0, leaves topic
// untouched and prints the directory line again, so a failure is not remembered between calls.
// Each Set also prints that line and reports that the file could not be opened for writing.
TEST_F(TopicMasterTest, UncreatableDirectoryIsReportedAtEachAttempt) {
    WriteBytes(root_ + "/plain", {1});
    const std::string dir = root_ + "/plain/flow";
    TALVOTopicMaster master(dir.c_str());
    const std::string dirLine = "@talvo create flow file dir failed: " + dir + "\n";

    testing::internal::CaptureStdout();
    int topic = 42;
    EXPECT_EQ(master.GetPriTopicID(topic, kAccount), 0);
    EXPECT_EQ(topic, 42);
    EXPECT_EQ(master.GetPriTopicID(topic, kAccount), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), dirLine + dirLine);

    testing::internal::CaptureStdout();
    master.SetPriTopicID(5, kAccount);
    master.SetPriTopicID(6, kAccount);
    std::string out = testing::internal::GetCapturedStdout();
    size_t first = out.find(dirLine);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find(dirLine, first + 1), std::string::npos);
    EXPECT_NE(out.find("@talvo open write file failed: "), std::string::npos);
}

// Accounts with a slash, a lone dot, two dots, or two dots inside a name are refused by both Get
// and Set, hence ten identical lines. Nothing is created outside the flow directory, and the
// DTRADE_ directory stays empty.
TEST_F(TopicMasterTest, AccountThatWouldLeaveTheDirectoryIsRefused) {
    ASSERT_EQ(mkdir(flowDir_.c_str(), 0775), 0);
    // With this directory present, "/../../escaped" would resolve to root_/escaped.dat.
    ASSERT_EQ(mkdir((flowDir_ + "/DTRADE_").c_str(), 0775), 0);
    TALVOTopicMaster master(flowDir_.c_str());
    testing::internal::CaptureStdout();
    for (const char* account : {"/../../escaped", "a/b", ".", "..", "x..y"}) {
        SCOPED_TRACE(account);
        int topic = 42;
        EXPECT_EQ(master.GetPriTopicID(topic, account), 0);
        EXPECT_EQ(topic, 42);
        master.SetPriTopicID(9, account);
    }
    std::string refusals;
    for (int i = 0; i < 10; ++i) refusals += "@talvo invalid account for flow file\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), refusals);
    // An empty account is simply ignored.
    int topic = 42;
    // These calls come after the capture ends, so only the return value and the absence of any
    // file are checked for the empty account.
    EXPECT_EQ(master.GetPriTopicID(topic, ""), 0);
    master.SetPriTopicID(9, "");
    EXPECT_FALSE(Exists(root_ + "/escaped.dat"));
    EXPECT_EQ(ListDir(flowDir_), std::vector<std::string>{"DTRADE_"});
    EXPECT_TRUE(ListDir(flowDir_ + "/DTRADE_").empty());
    // A single dot inside a name is harmless and accepted.
    master.SetPriTopicID(3, "a.b");
    EXPECT_EQ(ReadBytes(FilePath("a.b")), (Bytes{1, 0, 3, 0, 0, 0}));
}

// Opening and then deleting the mapping leaves an entry with a file handle but no mapping, so
// WriteTopic and ReadTopic must go through the handle.
TEST_F(TopicMasterTest, UnmappedEntryWorksThroughTheFileHandle) {
    using namespace TALVOAPI;
    stTopicInfo entry;
    InitTopicInfo(entry, kAccount);
    OpenFlowFile(entry, flowDir_.c_str());
    ASSERT_NE(entry.file, nullptr);
    ASSERT_NE(entry.mmap, nullptr);
    apr_mmap_delete(entry.mmap);
    entry.mmap = nullptr;

    // Returns 1 on success, as GetPriTopicID does, and the bytes are in the file at once.
    EXPECT_EQ(WriteTopic(entry, flowDir_.c_str(), PRIVATE_TOPIC, 77), 1);
    EXPECT_EQ(ReadBytes(FilePath(kAccount)), (Bytes{1, 0, 77, 0, 0, 0}));
    // Repeated reads start from the beginning of the record each time.
    for (int i = 0; i < 2; ++i) {
        int topic = 0;
        EXPECT_EQ(ReadTopic(entry, flowDir_.c_str(), PRIVATE_TOPIC, topic), 1);
        EXPECT_EQ(topic, 77);
    }
    // Closing with true releases the handle and the pool but keeps the account name in the entry.
    CloseFlowFile(entry, true);
    EXPECT_EQ(entry.file, nullptr);
    EXPECT_EQ(entry.pool, nullptr);
    EXPECT_STREQ(entry.accountID, kAccount);
}

// A writer thread stores 1 to 2000 in order while this thread reads as fast as it can. Each read
// must be at least the previous one, so the reader never sees an older topic after a newer one.
TEST_F(TopicMasterTest, LoginThreadSeesCallbackThreadWritesInOrder) {
    TALVOTopicMaster master(flowDir_.c_str());
    constexpr int kLast = 2000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int id = 1; id <= kLast; ++id) master.SetPriTopicID(id, kAccount);
        done = true;
    });
    int previous = 0;
    bool ordered = true;
    while (!done) {
        // The return value is ignored. Seeding topic with the previous value means a failed read
        // leaves it unchanged and cannot count as going backwards.
        int topic = previous;
        master.GetPriTopicID(topic, kAccount);
        ordered = ordered && topic >= previous;
        previous = topic;
    }
    // After join every write has finished, so the last read must give 2000.
    writer.join();
    EXPECT_TRUE(ordered);
    int topic = 0;
    EXPECT_EQ(master.GetPriTopicID(topic, kAccount), 1);
    EXPECT_EQ(topic, kLast);
}

}  // namespace
