// The message-language switch shared by both libraries (defined in ApiLanguage.cpp).
// The calling program may change g_api_lan at any time from any thread; readers
// pick the language at the moment they build a text, so a change affects later
// messages only.
#pragma once

#include "talvo/TALVOApiExport.h"

// 0 selects the Chinese (GBK) texts, any other value the English ones. Initially 1.
extern TALVO_EXPORT int g_api_lan;

namespace TALVOAPI {

// True when texts should be Chinese right now. A relaxed atomic read keeps our
// side of the race with a program thread writing the plain int well-defined.
inline bool ApiLanguageIsChinese() { return __atomic_load_n(&g_api_lan, __ATOMIC_RELAXED) == 0; }

}  // namespace TALVOAPI
