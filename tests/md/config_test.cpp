// The configuration file and the instance log, read and written in a temporary working
// directory: key matching, comments, the log's creation by level.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MdTestSupport.h"
#include "TempWorkingDir.h"
#include "mdapi/global/TALVOGlobal.h"
#include "sim/net/LineFields.h"

namespace mdtest {
namespace {

// Runs each test in its own empty directory and goes back afterwards.
class MdConfigTest : public ::testing::Test {
  protected:
    // Uses the fixed name talvo_api.conf in the current directory, which is the test's temporary
    // directory, and truncates the file on each call, so every case starts from just its own text.
    void writeConfig(const std::string& text) { std::ofstream("talvo_api.conf") << text; }
    // Collects every entry in the current directory whose name begins with md_api_v15_; rfind from
    // position 0 matches only at the start, so the prefix can't be found in the middle of a name.
    std::vector<std::string> logFiles() const {
        std::vector<std::string> out;
        if (DIR* d = ::opendir(".")) {
            while (dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name.rfind("md_api_v15_", 0) == 0) out.push_back(name);
            }
            ::closedir(d);
        }
        return out;
    }
    void removeLogFiles() const {
        for (const std::string& name : logFiles()) std::remove(name.c_str());
    }
    // Returns the whole file as one string, or an empty string when the file can't be opened.
    static std::string read(const std::string& name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The state a fresh instance read from the current directory.
    struct Read {
        std::string localIP;
        int logLevel;
    };
    // Creates an instance, copies its global state and releases it; the release is what writes the
    // closing lines that InstanceLogByLevel looks for.
    static Read readInstance() {
        auto* md = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
        Read r{TALVOAPI::GlobalForTest(md)->localIP(), TALVOAPI::GlobalForTest(md)->logLevel()};
        md->Release();
        return r;
    }

    TempWorkingDir dir_{"md_config"};
};

TEST_F(MdConfigTest, KeysCommentsAndOverrides) {
    struct Case {
        const char* text;
        const char* localIP;
        int logLevel;
    };
    // Keys match in any case, and a line starting with '#' or a space is skipped. Spaces after '='
    // are dropped and a trailing "\r" is removed. A later key overrides an earlier one (loglevel 3
    // then 7 gives 7). The rest of the line is kept as the value, even with a second key in it.
    // The value "1.2" is not accepted as an address.
    const Case cases[] = {
        {"", "", 0},
        {"LOCALIP=  10.1.1.7\n", "10.1.1.7", 0},
        {"localip=1.2\n", "", 0},
        {"localip=10.0.0.1\r\n", "10.0.0.1", 0},
        {"#loglevel=5\n", "", 0},
        {" loglevel=5\n", "", 0},
        {"loglevel=3\nlocalip=10.2.2.2\nloglevel=7\n", "10.2.2.2", 7},
        {"# localip=10.9.9.9\nLogLevel=2\n", "", 2},
        {"localip=127.0.0.1 loglevel=9\n", "127.0.0.1 loglevel=9", 0},
    };
    for (const Case& c : cases) {
        // Names the config text in any failure message, so the failing case can be identified.
        SCOPED_TRACE(c.text);
        writeConfig(c.text);
        const Read r = readInstance();
        EXPECT_EQ(r.localIP, c.localIP);
        EXPECT_EQ(r.logLevel, c.logLevel);
        // Cases with a non-zero level leave a log behind, so it is deleted here and each later
        // case can be checked on its own.
        removeLogFiles();
    }
}

TEST_F(MdConfigTest, MissingFileChangesNothingAndOpensNoLog) {
    const Read r = readInstance();
    EXPECT_EQ(r.localIP, "");
    EXPECT_EQ(r.logLevel, 0);
    EXPECT_TRUE(logFiles().empty());
}

TEST_F(MdConfigTest, InstanceLogByLevel) {
    writeConfig("loglevel=9\n");
    readInstance();
    // Level 9 still creates the file, but nothing in this run is logged at that level, so it stays
    // empty.
    ASSERT_EQ(logFiles().size(), 1u);
    EXPECT_EQ(read(logFiles()[0]), "");  // created, nothing above level 9

    removeLogFiles();
    writeConfig("loglevel=4\n");
    readInstance();
    ASSERT_EQ(logFiles().size(), 1u);
    const std::string log = read(logFiles()[0]);
    EXPECT_NE(log.find("md api log created at ["), std::string::npos);
    EXPECT_NE(log.find("Release the MdApi instance\r\n"), std::string::npos);
    EXPECT_NE(log.find("All threads stopped.\r\n"), std::string::npos);
    // The end marker is followed by "\n\r\n", unlike the other lines, which end in "\r\n".
    EXPECT_NE(log.find("==================MdApi Log End=================\n\r\n"),
              std::string::npos);
}

TEST_F(MdConfigTest, LoginTraceNeverShowsThePassword) {
    writeConfig("loglevel=1\n");
    talvo::sim::MdFront front;
    ASSERT_EQ(front.start(), 0);
    RecordingSpi spi;
    auto* md = static_cast<TALVOMdAPIEx*>(TALVOMdApi::CreateTALVOMdApi());
    std::string address = front.url();
    ASSERT_EQ(md->Init(&address[0], &spi), 0);
    TALVOUserLoginField req{};
    std::strcpy(req.accountID, "123");
    std::strcpy(req.passwd, "pa55word");
    ASSERT_EQ(md->ReqUserLogin(&req), 0);
    // Waits up to 2 s for the front to receive a message with code 1055, the login request sent by
    // ReqUserLogin.
    auto sent = front.received().waitForCode(1055, 2s);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(spi.waitFor("login", 1, 2s));
    md->Release();
    // Field 5 of the line the front received is the form of the password that went over the wire;
    // the log must contain neither this nor the plain password.
    const std::string cipher = talvo::sim::LineFields(sent->text).text(5);
    const std::string log = read(logFiles().at(0));
    EXPECT_NE(log.find("BufferSend[0]: send diff="), std::string::npos);
    // The account "123" appears zero-padded to twelve digits, and the password field is written as
    // asterisks.
    EXPECT_NE(log.find("|000000000123|******|15"), std::string::npos);
    EXPECT_EQ(log.find("pa55word"), std::string::npos);
    EXPECT_EQ(log.find(cipher), std::string::npos);
}

}  // namespace
}  // namespace mdtest
