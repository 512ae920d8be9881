// The market-data library's own table of front answer codes and their texts. Constant
// data; any thread may look codes up. The language is chosen at each call.
#pragma once

#include "common/CodeMsgPair.h"

namespace TALVOAPI {

// The entry for a code the md front may answer with, or nullptr for an unknown code.
// Its -102 text is a format taking the account ([%s]).
const CodeMsgPair* FindMdCodeEntry(int code);

// The text for the code in the current language, or nullptr for an unknown code.
const char* MdCodeMessage(int code);

}  // namespace TALVOAPI
