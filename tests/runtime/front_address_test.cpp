// Front address entries and lists as both libraries and the simulator read them.
#include <gtest/gtest.h>

#include "public/link/FrontAddress.h"

namespace {

using TALVOAPI::FrontAddress;
using TALVOAPI::ParseFrontAddress;
using TALVOAPI::SplitFrontList;

// Each row holds an entry, whether it parses and, if it does, the scheme, whether a host part was
// found, the host, the numeric port and the port text.
struct EntryCase {
    const char* entry;
    bool parses;
    const char* scheme;
    bool hasHost;
    const char* host;
    int port;
    const char* portText;
};

class FrontAddressEntry : public ::testing::TestWithParam<EntryCase> {};

// The fields are compared only after a successful parse, so failing rows leave them empty.
TEST_P(FrontAddressEntry, Parses) {
    const EntryCase& c = GetParam();
    FrontAddress a;
    ASSERT_EQ(ParseFrontAddress(c.entry, a), c.parses) << c.entry;
    if (!c.parses) return;
    EXPECT_EQ(a.scheme, c.scheme);
    EXPECT_EQ(a.hasHost, c.hasHost);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.portText, c.portText);
}

// The rows show that the port follows the host's last ":" outside brackets, which are stripped. A
// comma before that colon stays in the host, while one after it stays in the port text, of which
// only the leading digits become the port. A non-numeric port gives 0 with its text kept, and no
// port at all leaves hasHost false.
INSTANTIATE_TEST_SUITE_P(
    Entries, FrontAddressEntry,
    ::testing::Values(EntryCase{"tcp://10.0.0.1:7000", true, "tcp", true, "10.0.0.1", 7000, "7000"},
                      // The two characters after the scheme's ":" are passed over unchecked.
                      EntryCase{"tcp:/10.0.0.1:7000", true, "tcp", true, "0.0.0.1", 7000, "7000"},
                      EntryCase{"UDPM://239.1.1.1,10.0.0.5:5000", true, "UDPM", true,
                                "239.1.1.1,10.0.0.5", 5000, "5000"},
                      EntryCase{"udpm://239.1.1.1:5000,10.0.0.5", true, "udpm", true, "239.1.1.1",
                                5000, "5000,10.0.0.5"},
                      EntryCase{"tcp://[::1]:17001", true, "tcp", true, "::1", 17001, "17001"},
                      EntryCase{"tcp://host", true, "tcp", false, "", 0, ""},  // a scheme only
                      EntryCase{"tcp://h:x", true, "tcp", true, "h", 0, "x"},
                      EntryCase{"tcp:", false, "", false, "", 0, ""},
                      EntryCase{"tcp:/", false, "", false, "", 0, ""},
                      EntryCase{"", false, "", false, "", 0, ""},
                      EntryCase{"no colon", false, "", false, "", 0, ""}));

TEST(FrontAddressScheme, ComparesWithoutCase) {
    FrontAddress a;
    ASSERT_TRUE(ParseFrontAddress("UdPb://1.2.3.4:5", a));
    EXPECT_TRUE(a.SchemeIs("udpb"));
    EXPECT_FALSE(a.SchemeIs("udp"));
}

// The list is split on ";" and empty entries are kept, including the one after a trailing ";".
// Null and empty input give no entries, and an entry longer than 256 characters is cut to 256.
TEST(FrontAddressList, KeepsEmptyEntriesAndCutsLongOnes) {
    EXPECT_TRUE(SplitFrontList(nullptr).empty());
    EXPECT_TRUE(SplitFrontList("").empty());
    auto entries = SplitFrontList("tcp://a:1;;tcp://b:2;");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], "tcp://a:1");
    EXPECT_EQ(entries[1], "");
    EXPECT_EQ(entries[2], "tcp://b:2");
    EXPECT_EQ(entries[3], "");
    std::string longEntry = "tcp://" + std::string(300, 'h') + ":1";
    EXPECT_EQ(SplitFrontList(longEntry.c_str())[0].size(), 256u);
}

}  // namespace
