// The generated answer lines of local rejections and their decoding: layouts A,
// A2, T and L, the account normalisation and the error-line decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RecordingSpi.h"
#include "public/link/FrontLink.h"
#include "trader/errors/LocalErrors.h"
#include "trader/session/CSessionHandle.h"

namespace {

using namespace TALVOAPI;

// Runs the local-error generators on a standalone CSessionHandle with a recording callback, then
// reads back what they queued on that session's link ring instead of going through a socket.
class LocalErrorsTest : public ::testing::Test {
  protected:
    // A callback must be set here, because without one the field-refusal generators queue nothing;
    // session ID 77 then appears as the third field of each generated line.
    void SetUp() override {
        session_.setCallback(&spi_);
        session_.setSessionID(77);
    }
    // Detaches the recording callback before the members are destroyed.
    void TearDown() override { session_.setCallback(nullptr); }
    std::string popLine() {
        data_node* n = nullptr;
        if (!session_.link().ring().pop(n)) return "<none>";
        std::string s(n->buffer, n->length);
        EXPECT_EQ(n->singleLine, 1);
        // The text is copied out before the node goes back to the ring for reuse.
        session_.link().ring().recycle(n);
        return s;
    }

    talvo::test::RecordingSpi spi_;
    CSessionHandle session_;
};

// Each generator returns 1 when it queued a line; the layouts differ in their error code (-3, -4),
// message wording and field order.
TEST_F(LocalErrorsTest, GeneratedLinesHaveTheirLayouts) {
    // The last argument is echoed after the message exactly as given.
    EXPECT_EQ(DoErrorRsp(session_, 1031, 5, 9, "instrumentID", "000000000123", "IF|1"), 1);
    EXPECT_EQ(popLine(),
              "1031|9|77|000000000123|-3|5|-00000001|instrumentID contains invalid "
              "charactor|IF|1|err\r\n");
    // When the account argument itself contains '|', its slot in the line is left empty.
    EXPECT_EQ(DoErrorRsp(session_, 1031, 5, 9, "accountID", "12|4", ""), 1);
    EXPECT_EQ(popLine(), "1031|9|77||-3|5|-00000001|accountID contains invalid charactor||err\r\n");
    EXPECT_EQ(DoErrorRsp2(session_, 1023, 5, 9, "insertPrice", "000000000123", "IF2612"), 1);
    EXPECT_EQ(popLine(),
              "1023|9|77|000000000123|-4|5|-1|insertPrice is invalid price value|IF2612|err\r\n");
    // The first argument is 0 but the line code is 1063, and the field order differs: request,
    // session, account, the 2, then the passed code -3 before the message.
    EXPECT_EQ(DoErrorRspYQ(session_, 0, 2, 9, "bankID", "000000000123", -3), 1);
    EXPECT_EQ(popLine(), "1063|9|77|000000000123|2|-3|bankID contains invalid charactor|err\r\n");
    // With no logins counted, IsLogined returns false and queues a -31 line whose order number is
    // zero-padded to 000000006.
    EXPECT_FALSE(IsLogined(session_, "000000000123", 9, 5, 6, "IF2612", 1030));
    EXPECT_EQ(popLine(), "1030|9|77|000000000123|-31|5|000000006|Not login|IF2612|err\r\n");
    // One counted login makes the same check pass and queue nothing.
    session_.logins().add();
    EXPECT_TRUE(IsLogined(session_, "000000000123", 9, 5, 6, "IF2612", 1030));
    EXPECT_EQ(popLine(), "<none>");
}

// Without a callback the three field refusals return 0 and queue nothing, while IsLogined still
// queues its line.
TEST_F(LocalErrorsTest, WithoutCallbackObjectTheFieldRefusalsQueueNothing) {
    session_.setCallback(nullptr);
    EXPECT_EQ(DoErrorRsp(session_, 1031, 5, 9, "f", "a", ""), 0);
    EXPECT_EQ(DoErrorRsp2(session_, 1031, 5, 9, "f", "a", ""), 0);
    EXPECT_EQ(DoErrorRspYQ(session_, 0, 1, 9, "f", "a", -3), 0);
    EXPECT_EQ(popLine(), "<none>");
    EXPECT_FALSE(IsLogined(session_, "a", 1, 1, 1, "", 1030));  // queued regardless
    EXPECT_NE(popLine(), "<none>");
}

// AccountDisposs2 left-pads in place with zeros to twelve digits and returns 1: "123" becomes
// 000000000123 and "" twelve zeros; 13 characters return 0, keep the text and queue a -2 line
// echoing it.
TEST_F(LocalErrorsTest, AccountNormalisation) {
    struct Case {
        const char* in;
        int accepted;
        const char* out;
        const char* line;
    } cases[] = {
        {"123", 1, "000000000123", "<none>"},
        {"", 1, "000000000000", "<none>"},
        {"123456789012", 1, "123456789012", "<none>"},
        {"1234567890123", 0, "1234567890123",
         "1023|4|77|1234567890123|-2|-1|-00000001|The length of the account ID is longer than 12, "
         "please input "
         "again||err\r\n"},
    };
    for (const auto& c : cases) {
        // Fourteen zeroed bytes keep even the 13-character input terminated.
        char account[14] = {};
        std::memcpy(account, c.in, std::strlen(c.in));
        EXPECT_EQ(AccountDisposs2(session_, account, 13, 4, 1023), c.accepted) << c.in;
        EXPECT_STREQ(account, c.out);
        EXPECT_EQ(popLine(), c.line);
    }
    // Twenty characters with a '|' at position 5: the echoed account is blanked.
    char account[32] = "1234|678901234567890";
    // Code 1051 gives a shorter layout: code, request, empty account, -2 and the message, with no
    // session or order fields.
    EXPECT_EQ(AccountDisposs2(session_, account, 13, 4, 1051), 0);
    EXPECT_EQ(popLine(),
              "1051|4||-2|The length of the account ID is longer than 12, please input again\r\n");
}

// SpiFromFront returns true only when the line has more than one field and its last field is
// exactly "err"; "-00000001" decodes to -1, and missing fields stay zero or empty.
TEST_F(LocalErrorsTest, ErrorLineDecoderTable) {
    struct Case {
        const char* line;
        bool isError;
        const char* expected;
    } cases[] = {
        {"1031|9|77|acc|-31|5|-00000001|Not login|IF2612|err", true,
         "nErrorID=-31 requestID=9 sessionID=77 accountID=acc localOrderID=5 zphOrderID=-1 "
         "errorMsg=Not login instrumentID=IF2612"},
        {"1028|9|77|acc|-9|5|6|msg|err", true,
         "nErrorID=-9 requestID=9 sessionID=77 accountID=acc localOrderID=5 zphOrderID=6 "
         "errorMsg=msg instrumentID="},
        {"1028|9|77|acc|-9|5|6|msg|x", false, ""},
        {"1028", false, ""},
        {"err", false, ""},
        {"1028|err", true,
         "nErrorID=0 requestID=0 sessionID=0 accountID= localOrderID=0 zphOrderID=0 errorMsg= "
         "instrumentID="},
    };
    for (const auto& c : cases) {
        TALVOErrorRtnField e;
        // Zeroing first is what makes the fields absent from "1028|err" read as 0 and empty.
        std::memset(&e, 0, sizeof e);
        std::string line = c.line;
        EXPECT_EQ(CErrMsgRsp::SpiFromFront(&e, line.c_str(), static_cast<int>(line.size()), 15),
                  c.isError)
            << c.line;
        if (c.isError) {
            EXPECT_EQ(talvo::test::RecordingSpi::error(&e), std::string("") + c.expected) << c.line;
        }
    }
}

}  // namespace
