// The md front's answer codes with their Chinese (GBK bytes, as escapes) and English
// texts. A constant table; lookups are safe from any thread.
#include "common/MdCodeMessage.h"

namespace TALVOAPI {

namespace {

// Each entry pairs a code with its two texts. Lookups scan in table order, so if a code were
// listed twice, only its first entry would ever be found.
constexpr CodeMsgPair kMdCodeMessages[] = {
    {0, "\xb7\xa2\xcb\xcd\xc7\xeb\xc7\xf3\xca\xfd\xbe\xdd\xca\xa7\xb0\xdc",
     "Send request data to vorn-counter failed"},
    {-1, "\xca\xfd\xbe\xdd\xbf\xe2\xbd\xa8\xc1\xa2\xc1\xac\xbd\xd3\xca\xa7\xb0\xdc",
     "Failed to open the database connection"},
    {-116, "\xcf\xb5\xcd\xb3\xce\xb4\xb3\xf5\xca\xbc\xbb\xaf",
     "The trading system not initialized"},
    {-152, "\xce\xde\xb4\xcb\xb9\xa6\xc4\xdc\xb7\xfe\xce\xf1", "Without this feature service"},
    {-999, "\xc3\xdc\xc2\xeb\xd0\xa3\xd1\xe9\xb4\xed\xce\xf3,\xb7\xc7\xb7\xa8\xce\xaf\xcd\xd0",
     "Validate password failed, failed place orders"},
    {-6, "\xcf\xb5\xcd\xb3\xb2\xbb\xd4\xca\xd0\xed\xbf\xd5\xc3\xdc\xc2\xeb\xb5\xc7\xc2\xbc",
     "The system does not allow empty password to login"},
    {-102, "\xbf\xcd\xbb\xa7\xba\xc5[%s]\xb2\xbb\xb4\xe6\xd4\xda", "The user ID [%s] not exist"},
    {-103, "\xbd\xbb\xd2\xd7\xc3\xdc\xc2\xeb\xd3\xd0\xce\xf3",
     "Invalid password or the password is too simple"},
};

}  // namespace

// Scans all eight entries in order and returns a pointer into the constant table, which stays
// valid for the whole program and must not be freed. For example, -152 yields the fourth entry,
// and -7 yields nullptr.
const CodeMsgPair* FindMdCodeEntry(int code) {
    for (const CodeMsgPair& entry : kMdCodeMessages) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

// An unknown code comes back as nullptr rather than a fallback text, so callers must check the
// result before printing it.
const char* MdCodeMessage(int code) {
    const CodeMsgPair* entry = FindMdCodeEntry(code);
    return entry != nullptr ? entry->text() : nullptr;
}

}  // namespace TALVOAPI
