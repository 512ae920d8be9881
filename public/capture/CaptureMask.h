// The secret fields of a front link's lines: sent, the login's password, both passwords of a
// bank transfer, the old and new password of a password change; received, the cipher key of
// the version-check answer. A capture writes these lines with those fields replaced by
// kMaskedField; every other line is written as it is.
#pragma once

#include <cstddef>

namespace TALVOAPI {

constexpr char kMaskedField[] = "******";

// Splits `line` into at most `maxParts` pieces around its secret fields, which become
// kMaskedField: the pieces, in order, spell the masked line. Returns the number of pieces (1
// when nothing is secret). `md`: the line is the md library's, whose codes differ; `received`:
// it came from the front.
int MaskSecrets(bool md, bool received, const char* line, size_t length, const char** parts,
                size_t* lengths, int maxParts);

}  // namespace TALVOAPI
