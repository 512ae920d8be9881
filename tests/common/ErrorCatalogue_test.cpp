// Error catalogue: codes and texts of the entries, the language switch read at each
// call, formatting of the texts with placeholders, and the md front's code table.
#include "common/ErrorCatalogue.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "common/MdCodeMessage.h"

using namespace TALVOAPI;

namespace {

// Independent path to the expected bytes: convert UTF-8 with the system's iconv.
std::string ToGbk(const char* utf8) {
    // Sizes the output at twice the input plus one. On failure it returns a marker string, so the
    // comparison fails and shows the marker.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
    std::string in(utf8);
    std::string out(in.size() * 2 + 1, '\0');
    char* src = &in[0];
    char* dst = &out[0];
    size_t srcLeft = in.size();
    size_t dstLeft = out.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return "<iconv failed>";
    // Trims the string to the bytes iconv wrote.
    out.resize(out.size() - dstLeft);
    return out;
}

// g_api_lan is global, so each test saves it and restores it, and a language switch never reaches
// the next test.
class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = g_api_lan; }
    void TearDown() override { g_api_lan = saved_; }

  private:
    int saved_ = 1;
};

// Holds an entry's expected code, its English text and its Chinese text in UTF-8, which ToGbk
// converts before comparing.
struct EntryCase {
    const CodeMsgPair* entry;
    int code;
    const char* english;
    const char* chineseUtf8;
};

const EntryCase kEntries[] = {
    {&UNKNOWN_ERR, -1, "Unknown error", u8"\u672a\u77e5\u9519\u8bef"},
    {&LONG_ACCNTID, -2, "The length of the account ID is longer than 12, please input again",
     u8"\u8f93\u5165\u7684\u8d44\u91d1\u8d26\u53f7\u8d85\u8fc712\u4f4d,"
     u8"\u8bf7\u91cd\u65b0\u8f93\u5165"},
    {&INVAL_FEILD, -3, "%s contains invalid charactor",
     u8"%s\u4e2d\u5305\u542b\u975e\u6cd5\u5b57\u7b26"},
    {&INVAL_PRICE, -4, "%s is invalid price value", u8"%s\u4e3a\u65e0\u6548\u7684\u4ef7\u683c"},
    {&FAST_RATE_QRY, -11, "Query frequency is too fast, this query operation is failed",
     u8"\u67e5\u8be2\u7684\u9891\u7387\u8fc7\u5feb,"
     u8"\u672c\u6b21\u67e5\u8be2\u64cd\u4f5c\u4e0d\u6210\u529f"},
    {&LOW_FRONT, -15,
     "The version of the connected front is too low, please use correct API version",
     u8"\u60a8\u8fde\u63a5\u7684\u524d\u7f6e(V%d)\u7248\u672c\u8fc7\u4f4e\uff0c\u8bf7\u4f7f\u7528"
     u8"\u6b63\u786e\u7684API\u7248\u672c"},
    {&NOT_LOGIN, -31, "Not login", u8"\u672a\u767b\u5f55"},
    {&INVAL_CONTRACT, -38, "Invalid contract", u8"\u65e0\u6548\u7684\u5408\u7ea6"},
    {&PROFITLOSSPRICE_BUY, -93,
     "Buy only the profit (loss) price must be less than the principal price",
     u8"\u4e70\u6b62\u76c8\uff08\u635f\uff09\u4ef7\u683c\u5fc5\u987b\u5c0f\u4e8e\u59d4\u6258\u4ef7"
     u8"\u683c"},
    {&INVAL_NEW_PWD, -205,
     "The password length is longer than 16, and it must be digits or letters",
     u8"\u65b0\u5bc6\u7801\u957f\u5ea6\u4e0d\u80fd\u8d85\u8fc716\u4f4d,\u4e14\u5fc5\u987b\u4e3a"
     u8"\u6570\u5b57\u6216\u5b57\u6bcd"},
    {&INVAL_TRANSFER_AMOUNT, -231, "Invalid transfer money amount:%lf",
     u8"\u65e0\u6548\u7684\u8f6c\u8d26\u91d1\u989d:%lf"},
    {&PLATFORM_EXCEPTION, -401, "Front communication exception",
     u8"\u5e94\u7b54\u6570\u636e\u5f02\u5e38"},
};

}  // namespace

// Besides the code and both texts, the lookup by code must return the very same entry object. Code
// 0 and the gap at -5 have none.
TEST_F(CatalogueTest, EntriesCarryTheirCodesAndBothTexts) {
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(c.code, c.entry->code);
        EXPECT_STREQ(c.english, c.entry->englishText);
        EXPECT_EQ(ToGbk(c.chineseUtf8), c.entry->chineseText);
        EXPECT_EQ(c.entry, FindCatalogueEntry(c.code));
    }
    EXPECT_EQ(nullptr, FindCatalogueEntry(0));
    EXPECT_EQ(nullptr, FindCatalogueEntry(-5));  // a gap in the numbering
    EXPECT_EQ(66u, std::strlen(LONG_ACCNTID.englishText));
}

// text() returns the text of the language in force at that call, and a pointer taken earlier keeps
// its text. Only 0 selects Chinese.
TEST_F(CatalogueTest, TextFollowsTheLanguageAtEachCall) {
    g_api_lan = 1;
    const char* first = NOT_LOGIN.text();
    g_api_lan = 0;
    const char* second = CodeMsgText(NOT_LOGIN);
    EXPECT_STREQ("Not login", first);  // a text taken earlier stays as it was
    EXPECT_STREQ("\xce\xb4\xb5\xc7\xc2\xbc", second);
    g_api_lan = 7;  // any value but 0 means English
    EXPECT_STREQ("Not login", NOT_LOGIN.text());
}

// The returned length is the byte count of the GBK result with the field name in front.
TEST_F(CatalogueTest, FormatsFieldNameIntoChineseInvalidPriceAsGbk) {
    g_api_lan = 0;
    char text[128];
    const int len = FormatCatalogueText(text, sizeof text, INVAL_PRICE, "price");
    const std::string expected = "price\xce\xaa\xce\xde\xd0\xa7\xb5\xc4\xbc\xdb\xb8\xf1";
    EXPECT_EQ(expected, text);
    EXPECT_EQ(static_cast<int>(expected.size()), len);

    g_api_lan = 1;
    FormatCatalogueText(text, sizeof text, INVAL_FEILD, "accountID");
    EXPECT_STREQ("accountID contains invalid charactor", text);
}

// The English text has no placeholder, so the 3 is dropped. The Chinese text writes it as "(V3)"
// and no "%d" is left over.
TEST_F(CatalogueTest, LowFrontTakesTheVersionOnlyInChinese) {
    char text[160];
    g_api_lan = 1;
    FormatCatalogueText(text, sizeof text, LOW_FRONT, 3);
    EXPECT_STREQ(LOW_FRONT.englishText, text);
    g_api_lan = 0;
    FormatCatalogueText(text, sizeof text, LOW_FRONT, 3);
    EXPECT_NE(nullptr, std::strstr(text, "(V3)"));
    EXPECT_EQ(nullptr, std::strstr(text, "%d"));
}

// With size 8, seven characters and a NUL are written, and byte 8 keeps its 'x'. The return value
// is the full length, 32, and a null buffer of size 0 only measures.
TEST_F(CatalogueTest, FormattingNeverOverrunsTheBuffer) {
    g_api_lan = 1;
    char text[16];
    std::memset(text, 'x', sizeof text);
    const int len = FormatCatalogueText(text, 8, INVAL_FEILD, "field");
    EXPECT_EQ(static_cast<int>(std::strlen("field contains invalid charactor")), len);
    EXPECT_STREQ("field c", text);
    EXPECT_EQ('x', text[8]);
    EXPECT_EQ(len, FormatCatalogueText(nullptr, 0, INVAL_FEILD, "field"));  // measure only
}

// Codes without an md entry, such as -2 and 1, give nullptr. Entry -102 formats the user ID into
// brackets, and language 0 returns the GBK texts.
TEST_F(CatalogueTest, MdCodeTableAnswersByLanguageAndRejectsUnknownCodes) {
    g_api_lan = 1;
    EXPECT_STREQ("Send request data to vorn-counter failed", MdCodeMessage(0));
    EXPECT_STREQ("Failed to open the database connection", MdCodeMessage(-1));
    EXPECT_STREQ("The trading system not initialized", MdCodeMessage(-116));
    EXPECT_STREQ("Without this feature service", MdCodeMessage(-152));
    EXPECT_STREQ("Validate password failed, failed place orders", MdCodeMessage(-999));
    EXPECT_STREQ("The system does not allow empty password to login", MdCodeMessage(-6));
    EXPECT_STREQ("Invalid password or the password is too simple", MdCodeMessage(-103));
    EXPECT_EQ(nullptr, MdCodeMessage(-2));
    EXPECT_EQ(nullptr, MdCodeMessage(1));

    char text[64];
    FormatCatalogueText(text, sizeof text, *FindMdCodeEntry(-102), "8001");
    EXPECT_STREQ("The user ID [8001] not exist", text);

    g_api_lan = 0;
    EXPECT_EQ(ToGbk(u8"\u4ea4\u6613\u5bc6\u7801\u6709\u8bef"), MdCodeMessage(-103));
    EXPECT_EQ(ToGbk(u8"\u7cfb\u7edf\u672a\u521d\u59cb\u5316"), MdCodeMessage(-116));
}
