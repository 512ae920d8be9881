// The language selector of every message text: 0 Chinese (GBK), anything else English.
#include "talvo/TALVOApiExport.h"

TALVO_EXPORT int g_api_lan = 1;
