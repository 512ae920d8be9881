// The secret fields of the lines a library sends: the login's password, both passwords of a
// bank transfer, the old and new password of a password change. A capture writes these lines
// with those fields replaced by kMaskedField; every other line goes out as it is.
#pragma once

#include <cstddef>

namespace TALVOAPI {

constexpr char kMaskedField[] = "******";

// Splits `line` into at most `maxParts` pieces around its secret fields, which become
// kMaskedField: the pieces, in order, spell the masked line. Returns the number of pieces (1
// when nothing is secret). `md`: the line is the md library's, whose codes differ.
int MaskSecrets(bool md, const char* line, size_t length, const char** parts, size_t* lengths,
                int maxParts);

}  // namespace TALVOAPI
