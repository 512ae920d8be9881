// Helpers shared by the transfer, bill and account-maintenance requests: bounded
// checks of caller text, and a
// send that never writes the line (it carries encrypted passwords) to the log.
// Any request thread; no state of their own.
#pragma once

#include <cstddef>
#include <cstring>

#include "trader/errors/LocalErrors.h"

namespace TALVOAPI {

class CSessionHandle;

// True when the first `width` characters of text (up to its NUL) hold "|", CR or LF.
inline bool HasBarN(const char* text, size_t width) {
    for (size_t i = 0; i < width && text[i] != '\0'; ++i) {
        if (IsLineBreaking(text[i])) return true;
    }
    return false;
}

// Characters of a fixed member up to its NUL; `width` when it has none.
inline size_t TextLength(const char* text, size_t width) { return ::strnlen(text, width); }

// Sends a line that carries secrets (encrypted passwords): as the ordinary send, but a
// failure is logged without the line. 0 sent, -1 not sent.
int SendSecretLine(CSessionHandle& session, const char* line, size_t length);

// Encrypts text (at most maxChars characters of it) with the session's cipher key into out
// as Base64; the clear working copy is wiped. Returns the text length, or -1.
long EncryptSecret(const char* key, const char* text, size_t maxChars, char* out, size_t outCap);

}  // namespace TALVOAPI
