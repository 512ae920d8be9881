// The md library's second error table (see TALVOError.h). Texts come from the md code table.
#include "mdapi/errors/TALVOError.h"

#include "common/ApiLanguage.h"
#include "common/MdCodeMessage.h"

namespace TALVOAPI {

TALVOError::TALVOError() { InitCommonError(); }

void TALVOError::AddCodeMsg(int code, const std::string& chinese, const std::string& english) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int key = code + base_;
    chinese_.emplace(key, Text{chinese});  // emplace keeps an existing entry
    english_.emplace(key, Text{english});
}

const std::string& TALVOError::Lookup(int code) const {
    const int lan = __atomic_load_n(&g_api_lan, __ATOMIC_RELAXED);
    if (lan != 0 && lan != 1) return notFound_;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto& table = lan == 0 ? chinese_ : english_;
    auto it = table.find(code + base_);
    return it == table.end() ? notFound_ : it->second.value;  // map nodes never move
}

void TALVOError::AddFromMdTable(int code) {
    if (const CodeMsgPair* entry = FindMdCodeEntry(code)) {
        AddCodeMsg(code, entry->chineseText, entry->englishText);
    }
}

void TALVOError::InitCommonError() {
    for (int code : {0, -1, -116, -152, -999}) AddFromMdTable(code);
}

void CommErr::Init() {
    for (int code : {-6, -102, -103}) AddFromMdTable(code);
}

CommErr& MdErrorTable() {
    static CommErr table;
    return table;
}

}  // namespace TALVOAPI
