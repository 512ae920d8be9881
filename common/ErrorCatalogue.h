// The named entries of the error catalogue shared by both libraries. Each is defined
// once (ErrorCatalogue.cpp) as a constant, so reading them is safe from any thread.
// Every code is negative; the Chinese texts are GBK bytes. Some texts are printf
// formats: see FormatCatalogueText.
#pragma once

#include "common/CodeMsgPair.h"

namespace TALVOAPI {

// Each name is a const object with external linkage, declared here and defined once elsewhere.
// Callers keep the entry rather than a text from it, because text() chooses the Chinese or English
// string from g_api_lan on every call. A text fetched before g_api_lan changes stays in the old
// language, so fetch it again to get the new one.
extern const CodeMsgPair UNKNOWN_ERR;
extern const CodeMsgPair LONG_ACCNTID;
// Its text is a printf format that takes a field name. Format it with FormatCatalogueText and a
// C-string argument, because CodeMsgText returns the text with the placeholder still in it. The
// argument must suit the placeholder in both the GBK and the English text.
extern const CodeMsgPair INVAL_FEILD;
// Takes a field name just as INVAL_FEILD does, so the same C-string argument and the same
// formatting call apply.
extern const CodeMsgPair INVAL_PRICE;
extern const CodeMsgPair INVAL_CMD;
extern const CodeMsgPair FAST_RATE_QRY;
extern const CodeMsgPair FAST_RATE_ORD;
extern const CodeMsgPair ATTACK_ERR;
extern const CodeMsgPair LOW_API;
// Its text takes a version. FormatCatalogueText accepts only numbers and pointers, so a version
// held in a std::string must be passed as its c_str().
extern const CodeMsgPair LOW_FRONT;
extern const CodeMsgPair INVAL_TD_FRONT;
extern const CodeMsgPair INVAL_MD_FRONT;
extern const CodeMsgPair MD_NO_MULTICAST;
extern const CodeMsgPair NOT_SUPPORT_CUSTMD;
extern const CodeMsgPair NOT_SUPPORT_QUOTE;
extern const CodeMsgPair NON_MARKET_MAKER;
extern const CodeMsgPair ONLY_LOGINED_ONE;
extern const CodeMsgPair MAX_SESSION_LIMIT;
extern const CodeMsgPair NOT_LOGIN;
extern const CodeMsgPair DUP_LOGIN;
extern const CodeMsgPair LOGIN_LMT;
extern const CodeMsgPair FAIL_EXCHG_TM;
extern const CodeMsgPair DUP_LOGOUT;
extern const CodeMsgPair LOGOUT_FAIL;
extern const CodeMsgPair TD_SVR_LMT;
extern const CodeMsgPair INVAL_CONTRACT;
extern const CodeMsgPair EMPTY_CONTRACT;
extern const CodeMsgPair NO_SUBED_CONT;
extern const CodeMsgPair NO_SUBED_EXCHANGE;
extern const CodeMsgPair NO_KHH_TO_ORDID;
extern const CodeMsgPair INVAL_CONT_TO_ORDID;
extern const CodeMsgPair NO_ORDID_TO_CONT;
extern const CodeMsgPair NO_ORD_TO_LOCALID;
extern const CodeMsgPair INVAL_LOCALID_CONT;
extern const CodeMsgPair EMPTY_ORD_ID;
extern const CodeMsgPair NO_TRADE_CODE;
extern const CodeMsgPair CHK_COND_CONFIG;
extern const CodeMsgPair NO_ORD_TO_CONDID;
extern const CodeMsgPair INVAL_CONDID_CONT;
extern const CodeMsgPair IN_THE_DECLARATION;
extern const CodeMsgPair NOT_SUP_CANCEL_ALL;
extern const CodeMsgPair INVAL_TIME_CANCEL_ALL;
extern const CodeMsgPair DUP_LOCAL_ID;
extern const CodeMsgPair INVAL_ORD_TYPE;
extern const CodeMsgPair INVAL_CONT_TYPE;
extern const CodeMsgPair INVAL_PROP_TO_ARBI;
extern const CodeMsgPair INVAL_INVEST_TYPE;
extern const CodeMsgPair INVAL_BS_FLAG;
extern const CodeMsgPair INVAL_OC_FLAG;
extern const CodeMsgPair INVAL_AUTOORD_FLAG;
extern const CodeMsgPair INVAL_ORD_PROPERTY;
extern const CodeMsgPair NEGTIVE_LOCALID;
extern const CodeMsgPair INVAL_ORDTYPE_TO_CONT;
extern const CodeMsgPair INVAL_CONT_TO_TYPE;
extern const CodeMsgPair OPENING_BANNED_AUTO;
extern const CodeMsgPair PROFITLOSSPRICE_BUY;
extern const CodeMsgPair PROFITLOSSPRICE_SELL;
extern const CodeMsgPair NOT_SUPPORT_OPT_PROFITLOSS;
extern const CodeMsgPair ORD_PROPERTY_BY_ZJ;
extern const CodeMsgPair ONLY_SUPPORT_OPT_CON;
extern const CodeMsgPair ONLY_SUPPORT_OPT_SHOULD;
extern const CodeMsgPair SEND_ERR_DATA;
extern const CodeMsgPair UNSUPPORT_CMD;
extern const CodeMsgPair FORBID_POSITION;
extern const CodeMsgPair INVAL_COMPARE_TYPE;
extern const CodeMsgPair INVAL_PRICE_REFERENCE;
extern const CodeMsgPair INVAL_JOIN_TYPE;
extern const CodeMsgPair INVAL_JOIN_NUM;
extern const CodeMsgPair INVAL_INSERT_AMOUNT;
extern const CodeMsgPair INVAL_EFFECTIVE_DATE;
extern const CodeMsgPair INVAL_FREEZING_TYPE;
extern const CodeMsgPair INVAL_BREAKDOWN_TIMES;
extern const CodeMsgPair INVAL_FLOAT_PRICE;
extern const CodeMsgPair INVAL_BREAKDOWN_TYPE;
extern const CodeMsgPair INVAL_EXTORDER_TYPE;
extern const CodeMsgPair INVAL_LIMIT_NUMBER;
extern const CodeMsgPair INVAL_EXCHG;
extern const CodeMsgPair INVAL_EXCHG_TO_CONT;
extern const CodeMsgPair NO_CONT_INFO;
extern const CodeMsgPair INVAL_TRADE_CODE;
extern const CodeMsgPair INVAL_ORD_ID;
extern const CodeMsgPair INVAL_NEW_PWD;
extern const CodeMsgPair EMPTY_DATA;
extern const CodeMsgPair EMPTY_CONFIRM_DATE;
extern const CodeMsgPair INVAL_CONFIRM_DATE;
extern const CodeMsgPair INVAL_CONFIRM_FLAG;
extern const CodeMsgPair INVAL_DELEGATE_STATE;
extern const CodeMsgPair NOT_SUPPORT_ARBITAGE_QRY;
extern const CodeMsgPair QRY_NOT_FINISH;
extern const CodeMsgPair ACCOUNT_ZPHID_MISMATCH;
extern const CodeMsgPair NO_CONT_ORDID_TRADE;
extern const CodeMsgPair NO_ORD_TO_ZPHID;
extern const CodeMsgPair INVAL_TRANSFER_TYPE;
extern const CodeMsgPair INVAL_TRANSFER_AMOUNT;
// Like every entry above, its code is negative. Its Chinese text is raw GBK bytes, so a caller
// that writes it where UTF-8 is expected must convert the bytes first.
extern const CodeMsgPair PLATFORM_EXCEPTION;

// The entry with this code, or nullptr when the catalogue has none (for peers such as
// the front simulator that turn a code back into its texts).
const CodeMsgPair* FindCatalogueEntry(int code);

}  // namespace TALVOAPI
