// Record dumps for the instance log, driven by a layout of the shown members.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "public/wire/RecordDump.h"

namespace TALVOAPI {
namespace {

struct LoginRecord {
    long lRequestID;
    char accountID[13];
    char password[41];
    char companyID[8];
    double rate;
    short kind;
    char flag;
    int count;
};

// The password is not part of the dump.
constexpr auto kLoginDump = MakeLayout<LoginRecord>(
    TALVO_FIELD(LoginRecord, lRequestID), TALVO_FIELD(LoginRecord, accountID),
    TALVO_FIELD(LoginRecord, companyID), TALVO_FIELD(LoginRecord, rate),
    TALVO_FIELD(LoginRecord, kind), TALVO_FIELD(LoginRecord, flag),
    TALVO_FIELD(LoginRecord, count));

LoginRecord Sample() {
    LoginRecord r{};
    r.lRequestID = 44;
    std::strcpy(r.accountID, "000000000001");
    std::strcpy(r.password, "secret");
    std::strcpy(r.companyID, "C01");
    r.rate = 3456.78912345;
    r.kind = -2;
    r.flag = 'B';
    r.count = 7;
    return r;
}

TEST(RecordDump, BannersMemberLinesAndExtraLine) {
    std::ostringstream os;
    // Output is a blank line, the begin banner, name=[value] for each layout entry, the extra pair
    // "rv" and 0, and the end banner, each ended by "\r\n"; "end" is padded to the width of
    // "begin", and rate shows six significant digits, 3456.78912345 giving 3456.79.
    DumpRecord(os, "LoginRecord", kLoginDump, Sample(), "rv", 0);
    EXPECT_EQ(os.str(),
              "\r\n"
              "##### LoginRecord begin #####\r\n"
              "lRequestID=[44]\r\n"
              "accountID=[000000000001]\r\n"
              "companyID=[C01]\r\n"
              "rate=[3456.79]\r\n"
              "kind=[-2]\r\n"
              "flag=[B]\r\n"
              "count=[7]\r\n"
              "rv=[0]\r\n"
              "##### LoginRecord end   #####\r\n");
    // Only layout entries are printed, so the password set in Sample never reaches the stream.
    EXPECT_EQ(os.str().find("secret"), std::string::npos);
}

TEST(RecordDump, BuildingBlocksForLabelsFlagsAndFourMarkBanners) {
    std::ostringstream os;
    LoginRecord r = Sample();
    r.flag = '\0';
    // Eight 'Z' with no NUL print as all eight characters, cut at the array's width.
    std::memset(r.companyID, 'Z', sizeof r.companyID);  // unterminated: cut at its width
    DumpBegin(os, "ErrRecord");
    // DumpBegin leaves the stream at a line start, so this label prefixes the first member line
    // with nothing between them.
    os << "RspUserLogin";  // context label directly before the first member line
    DumpMembers(os,
                MakeLayout<LoginRecord>(TALVO_FIELD(LoginRecord, companyID),
                                        TALVO_FIELD(LoginRecord, flag)),
                r);
    // A bool prints as 1, and the '\0' flag above prints as empty brackets.
    DumpValue(os, "Flag", true);
    DumpEnd(os, "ErrRecord");
    // The last argument sets how many '#' frame the banner: 4 here, 5 when it is left out.
    DumpBegin(os, "TALVOCancelAllOrderField", 4);
    DumpEnd(os, "TALVOCancelAllOrderField", 4);
    EXPECT_EQ(os.str(),
              "\r\n##### ErrRecord begin #####\r\n"
              "RspUserLogincompanyID=[ZZZZZZZZ]\r\n"
              "flag=[]\r\n"
              "Flag=[1]\r\n"
              "##### ErrRecord end   #####\r\n"
              "\r\n#### TALVOCancelAllOrderField begin ####\r\n"
              "#### TALVOCancelAllOrderField end   ####\r\n");
}

}  // namespace
}  // namespace TALVOAPI
