// One entry of the bilingual error catalogue: a code with a Chinese (GBK bytes) and
// an English text. Entries are immutable constants with static storage, so any
// thread may read them; the language is chosen from g_api_lan at each call.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <type_traits>

#include "common/ApiLanguage.h"

namespace TALVOAPI {

struct CodeMsgPair {
    int code;
    const char* chineseText;  // GBK-encoded bytes
    const char* englishText;

    // The text in the language selected now; valid for the library's lifetime.
    const char* text() const { return ApiLanguageIsChinese() ? chineseText : englishText; }
};

inline const char* CodeMsgText(const CodeMsgPair& entry) { return entry.text(); }

// printf into out[n] with the given format: at most n bytes including the NUL, always
// NUL-terminated when n > 0 (out may be null when n is 0, to measure). Returns the
// full length the text needed, like snprintf, or -1 when formatting failed.
int FormatCatalogueFormat(char* out, size_t n, const char* format, ...);
int VFormatCatalogueText(char* out, size_t n, const CodeMsgPair& entry, va_list args);

// Formats the entry's text in the current language with printf semantics (INVAL_FEILD
// and INVAL_PRICE take a field name, LOW_FRONT a version; a text without a placeholder
// ignores the arguments). The arguments must suit the placeholders of both texts;
// only numbers and pointers are accepted, so a std::string cannot slip through.
template <typename... Args>
int FormatCatalogueText(char* out, size_t n, const CodeMsgPair& entry, Args... args) {
    static_assert(((std::is_arithmetic_v<Args> || std::is_pointer_v<Args>)&&...),
                  "catalogue texts take only numbers and C strings");
    return FormatCatalogueFormat(out, n, entry.text(), args...);
}

}  // namespace TALVOAPI
