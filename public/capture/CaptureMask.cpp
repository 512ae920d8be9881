// Masking the secret fields of sent lines (see CaptureMask.h).
#include "public/capture/CaptureMask.h"

#include "public/protocol/MessageCodes.h"

namespace TALVOAPI {

namespace {

// The secret fields of a code, by their number in the line (the code is field 0), or an
// empty list. Field numbers follow the requests the libraries build.
struct Secrets {
    int fields[2];
    int count;
};

Secrets secretsOf(bool md, bool received, long code) {
    if (received) {
        // The check answer: code, front kind (trade front only), key.
        if (code == (md ? md_code::kCheckConnect : trade_code::kVersionCheck)) {
            return {{md ? 1 : 2, 0}, 1};
        }
        return {{0, 0}, 0};
    }
    if (md) {
        if (code == md_code::kLogin) return {{5, 0}, 1};
        return {{0, 0}, 0};
    }
    switch (code) {
        case trade_code::kLogin:
            return {{5, 0}, 1};
        case trade_code::kResetPassword:
            return {{3, 4}, 2};
        case trade_code::kTransferMoney:
            return {{3, 6}, 2};
        default:
            return {{0, 0}, 0};
    }
}

long codeOf(const char* line, size_t length) {
    long code = 0;
    size_t i = 0;
    for (; i < length && i < 9 && line[i] >= '0' && line[i] <= '9'; ++i)
        code = code * 10 + (line[i] - '0');
    return i == 0 ? -1 : code;
}

}  // namespace

int MaskSecrets(bool md, bool received, const char* line, size_t length, const char** parts,
                size_t* lengths, int maxParts) {
    const Secrets secrets = secretsOf(md, received, codeOf(line, length));
    int count = 0;
    size_t pieceFrom = 0;
    size_t fieldFrom = 0;
    int field = 0;
    int next = 0;  // the next secret to find
    for (size_t i = 0; i <= length && next < secrets.count; ++i) {
        if (i < length && line[i] != '|') continue;
        if (field == secrets.fields[next] && count + 2 < maxParts) {
            parts[count] = line + pieceFrom;
            lengths[count++] = fieldFrom - pieceFrom;
            parts[count] = kMaskedField;
            lengths[count++] = sizeof kMaskedField - 1;
            pieceFrom = i;
            ++next;
        }
        ++field;
        fieldFrom = i + 1;
    }
    parts[count] = line + pieceFrom;
    lengths[count++] = length - pieceFrom;
    return count;
}

}  // namespace TALVOAPI
