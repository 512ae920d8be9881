// Decoding and encoding of whole lines through a WireLayout.
// Decode: received line -> record (callback thread); encode: record -> line
// (request threads, the front simulator). Stateless; the record and buffers
// belong to the caller. No allocation, no copies of the line.
// DecodeFields/EncodeFields walk the layout's slot table in one compiled loop; the
// ...Inline forms expand each member in place, for the few hot paths (order returns,
// market-data lines both ways, order insertion) where the last nanoseconds count.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "public/wire/FieldDecode.h"
#include "public/wire/FieldEncoder.h"
#include "public/wire/FieldScanner.h"
#include "public/wire/MessageLayout.h"

namespace TALVOAPI {

namespace wire_detail {

template <auto M, class R>
inline void DecodeMember(const FieldView& f, R* rec) noexcept {
    using F = WireField<M>;
    auto& member = rec->*M;
    if constexpr (F::kKind == WireKind::kInt) {
        member = FieldToInt(f);
    } else if constexpr (F::kKind == WireKind::kLong) {
        member = FieldToLong(f);
    } else if constexpr (F::kKind == WireKind::kShort) {
        member = FieldToShort(f);
    } else if constexpr (F::kKind == WireKind::kDouble) {
        member = FieldToDouble(f);
    } else if constexpr (F::kKind == WireKind::kChar) {
        FieldToChar(f, &member);
    } else {
        FieldToText(f, member, F::kWidth);
    }
}

// One entry by its type alone: the inline codecs expand a layout's entry types.
template <class E>
struct EntryCodec;

template <>
struct EntryCodec<WireSkip> {
    // False when the line has ended.
    template <class R>
    static bool Decode(FieldScanner& scanner, R*) noexcept {
        FieldView f;
        return scanner.Next(&f);
    }
    template <class R>
    static void Encode(const R&, FieldEncoder& enc) noexcept {
        enc.AddEmpty();
    }
};

template <auto M>
struct EntryCodec<WireField<M>> {
    using F = WireField<M>;
    template <class R>
    static bool Decode(FieldScanner& scanner, R* rec) noexcept {
        FieldView f;
        if (!scanner.Next(&f)) return false;
        DecodeMember<M>(f, rec);
        return true;
    }
    template <class R>
    static void Encode(const R& rec, FieldEncoder& enc) noexcept {
        const auto& member = rec.*M;
        if constexpr (F::kKind == WireKind::kDouble) {
            enc.AddPrice(member);
        } else if constexpr (F::kKind == WireKind::kChar) {
            // A NUL cannot travel inside a line; an empty field decodes as "unchanged".
            if (member != '\0') {
                enc.AddChar(member);
            } else {
                enc.AddEmpty();
            }
        } else if constexpr (F::kKind == WireKind::kText) {
            // At most width - 1 characters, as decoding keeps: an unterminated member is cut.
            enc.AddText(member, ::strnlen(member, F::kWidth - 1));
        } else {
            enc.AddInt(static_cast<long>(member));
        }
    }
};

}  // namespace wire_detail

// The slot walkers behind DecodeFields and EncodeFields (LayoutCodec.cpp).
size_t DecodeSlots(const FieldSlot* slots, size_t count, FieldScanner& scanner, void* rec,
                   size_t firstEntry) noexcept;
void EncodeSlots(const FieldSlot* slots, size_t count, const void* rec, FieldEncoder& enc) noexcept;

// Zeroes the record, then runs the layout's preset (if any).
template <class L>
inline void ResetRecord(const L& layout, typename L::Record* rec) noexcept {
    std::memset(static_cast<void*>(rec), 0, sizeof(*rec));
    if (layout.preset != nullptr) layout.preset(rec);
}

// Decodes the layout's entries from the scanner's current field on, leaving
// the record's other members as they are. The first firstEntry entries are
// not decoded and consume no field (for callers that filled them by hand).
// Stops when the line ends: the remaining members keep their values.
// Returns the number of entries that received a field.
template <class L>
inline size_t DecodeFields(const L& layout, FieldScanner& scanner, typename L::Record* rec,
                           size_t firstEntry = 0) noexcept {
    return DecodeSlots(layout.slots.data(), L::kEntries, scanner, rec, firstEntry);
}

// DecodeFields with every member expanded in place.
template <class R, class... E>
inline size_t DecodeFieldsInline(const WireLayout<R, E...>&, FieldScanner& scanner, R* rec,
                                 size_t firstEntry = 0) noexcept {
    size_t decoded = 0;
    size_t index = 0;
    (void)index;  // unused for an empty layout
    // Left-to-right fold that stops at the first entry without a field.
    (void)((index++ < firstEntry ||
            (wire_detail::EntryCodec<E>::Decode(scanner, rec) && (++decoded, true))) &&
           ...);
    return decoded;
}

// Resets the record (zero + preset), passes over the first firstWireField
// fields (1: the message code; 0 for a line without one) and decodes the rest.
// line must be NUL-terminated at line[length] (the receive path's lines are).
// Returns the number of entries that received a field.
template <class L>
inline size_t DecodeLine(const L& layout, const char* line, size_t length, typename L::Record* rec,
                         size_t firstWireField = 1) noexcept {
    ResetRecord(layout, rec);
    FieldScanner scanner(line, length);
    if (scanner.Skip(firstWireField) < firstWireField) return 0;
    return DecodeFields(layout, scanner, rec);
}

// DecodeLine with every member expanded in place.
template <class L>
inline size_t DecodeLineInline(const L& layout, const char* line, size_t length,
                               typename L::Record* rec, size_t firstWireField = 1) noexcept {
    ResetRecord(layout, rec);
    FieldScanner scanner(line, length);
    if (scanner.Skip(firstWireField) < firstWireField) return 0;
    return DecodeFieldsInline(layout, scanner, rec);
}

// Appends the record's members in wire order to a line under way (for lines that add
// fields of their own before or after the record's).
template <class L>
inline void EncodeFields(const L& layout, const typename L::Record& rec,
                         FieldEncoder& enc) noexcept {
    EncodeSlots(layout.slots.data(), L::kEntries, &rec, enc);
}

// EncodeFields with every member expanded in place.
template <class R, class... E>
inline void EncodeFieldsInline(const WireLayout<R, E...>&, const R& rec,
                               FieldEncoder& enc) noexcept {
    (wire_detail::EntryCodec<E>::Encode(rec, enc), ...);
}

// Encodes code and the record's members in wire order by the appender rules:
// integers in decimal, doubles with four truncated decimals (so values with
// more decimals do not survive a round trip), a char raw (NUL as an empty
// field), text up to its NUL or its width less one (dropped when the line has no room left), a
// TALVO_SKIP entry as an empty field; then "\r\n".
// Returns the line length, or -1 when it does not fit cap (buffer then empty).
template <class L>
inline int EncodeLine(const L& layout, long code, const typename L::Record& rec, char* buf,
                      size_t cap) noexcept {
    FieldEncoder enc(buf, cap);
    enc.AddCode(code);
    EncodeFields(layout, rec, enc);
    return enc.Finish();
}

// EncodeLine with every member expanded in place.
template <class L>
inline int EncodeLineInline(const L& layout, long code, const typename L::Record& rec, char* buf,
                            size_t cap) noexcept {
    FieldEncoder enc(buf, cap);
    enc.AddCode(code);
    EncodeFieldsInline(layout, rec, enc);
    return enc.Finish();
}

}  // namespace TALVOAPI
