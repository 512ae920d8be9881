// Conversion rules from one received field into a record member.
// Pure inline functions, any thread; they run on the socket -> callback path.
// A field's text must be followed by "|" or NUL (FieldScanner guarantees it).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "public/wire/FieldScanner.h"

namespace TALVOAPI {

namespace wire_detail {

// Fields of one or two characters, the common case, skip the C conversion:
// "7" -> 7, "-3" -> -3, "09" -> 9, "-0" -> 0. No validation, as on the wire
// ("a" yields 'a' - '0'). Empty yields 0.
inline long ShortIntegerField(const FieldView& f) noexcept {
  if (f.size == 0) return 0;
  if (f.size == 1) return f.data[0] - '0';
  if (f.data[0] == '-') return -(f.data[1] - '0');
  return 10 * (f.data[0] - '0') + (f.data[1] - '0');
}

}  // namespace wire_detail

inline int FieldToInt(const FieldView& f) noexcept {
  if (f.size <= 2) return static_cast<int>(wire_detail::ShortIntegerField(f));
  return std::atoi(f.data);
}

inline long FieldToLong(const FieldView& f) noexcept {
  if (f.size <= 2) return wire_detail::ShortIntegerField(f);
  return std::atol(f.data);
}

inline short FieldToShort(const FieldView& f) noexcept {
  return static_cast<short>(FieldToInt(f));
}

inline double FieldToDouble(const FieldView& f) noexcept {
  if (f.size == 0) return 0.0;
  return std::atof(f.data);
}

// The first character; an empty field leaves *member unchanged.
inline void FieldToChar(const FieldView& f, char* member) noexcept {
  if (f.size != 0) *member = f.data[0];
}

// Copies min(size, width - 1) characters and terminates; an empty field (or a
// zero width) leaves the member unchanged.
inline void FieldToText(const FieldView& f, char* member, size_t width) noexcept {
  if (f.size == 0 || width == 0) return;
  const size_t n = f.size < width - 1 ? f.size : width - 1;
  std::memcpy(member, f.data, n);
  member[n] = '\0';
}

template <size_t W>
inline void FieldToText(const FieldView& f, char (&member)[W]) noexcept {
  FieldToText(f, member, W);
}

}  // namespace TALVOAPI
