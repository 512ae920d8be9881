// Compile-time description of a message layout: for each wire field, in wire
// order, the record member it fills and the member's name for record dumps.
// Each layout is a table of plain slots (offset, kind, width, name), which the
// codec and the dumps walk in one compiled loop, so a file that uses a layout
// instantiates almost nothing; its type keeps the member pointers for the few hot
// paths that decode inline.
// Layouts are constexpr values, immutable, shareable by every thread.
#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace TALVOAPI {

// What a member is on the wire, taken from its C++ type.
enum class WireKind { kInt, kLong, kShort, kDouble, kChar, kText, kSkip };

// One entry of a layout as plain data. width is the declared width of a text member and
// the size of any other; a skipped field has kind kSkip and no name.
struct FieldSlot {
    size_t offset;
    size_t width;
    WireKind kind;
    const char* name;
};

namespace wire_detail {

template <class P>
struct MemberPointer;
template <class R, class T>
struct MemberPointer<T R::*> {
    using Record = R;
    using Type = T;
};

template <class T>
struct KindOf {
    static_assert(sizeof(T) == 0,
                  "wire members are int, long, long long, short, double, char or char[W]");
};
template <>
struct KindOf<int> {
    static constexpr WireKind kKind = WireKind::kInt;
};
template <>
struct KindOf<long> {
    static constexpr WireKind kKind = WireKind::kLong;
};
template <>
struct KindOf<long long> {
    static constexpr WireKind kKind = WireKind::kLong;
};
template <>
struct KindOf<short> {
    static constexpr WireKind kKind = WireKind::kShort;
};
template <>
struct KindOf<double> {
    static constexpr WireKind kKind = WireKind::kDouble;
};
template <>
struct KindOf<char> {
    static constexpr WireKind kKind = WireKind::kChar;
};
template <size_t W>
struct KindOf<char[W]> {
    static_assert(W >= 2, "a text member holds at least one character and its NUL");
    static constexpr WireKind kKind = WireKind::kText;
};

}  // namespace wire_detail

// One wire field bound to the record member M (write it with TALVO_FIELD).
template <auto M>
struct WireField {
    using Pointer = decltype(M);
    using Record = typename wire_detail::MemberPointer<Pointer>::Record;
    using Member = typename wire_detail::MemberPointer<Pointer>::Type;
    static constexpr auto kMember = M;
    static constexpr WireKind kKind = wire_detail::KindOf<Member>::kKind;
    // Declared width of a text member (0 for the other kinds).
    static constexpr size_t kWidth = std::is_array_v<Member> ? std::extent_v<Member> : 0;

    // Both are required: a field without its offset would silently read offset 0.
    constexpr WireField(const char* memberName, size_t memberOffset)
        : name(memberName), offset(memberOffset) {}

    const char* name;  // the member's own name, as dumps print it
    size_t offset;     // offsetof the member in the record
};

// A wire field the record does not keep: decoding passes over it, encoding
// writes it empty, dumps leave it out (write it with TALVO_SKIP).
struct WireSkip {};

namespace wire_detail {

constexpr FieldSlot SlotOf(const WireSkip&) { return FieldSlot{0, 0, WireKind::kSkip, nullptr}; }

template <auto M>
constexpr FieldSlot SlotOf(const WireField<M>& field) {
    using F = WireField<M>;
    const size_t width = F::kKind == WireKind::kText ? F::kWidth : sizeof(typename F::Member);
    return FieldSlot{field.offset, width, F::kKind, field.name};
}

}  // namespace wire_detail

// A record's layout: its entries in wire order (after the code field) as slots, the
// entries' types for the inline codecs, and an optional preset that runs after the record
// is zeroed, before decoding (for members that must read -1, "0", ... when the line ends
// early). The entries are kept as types only: a tuple of them cost every file that
// includes a layout header a deep template instantiation per layout.
template <class R, class... Entries>
struct WireLayout {
    using Record = R;
    using PresetFn = void (*)(R*);
    static constexpr size_t kEntries = sizeof...(Entries);

    std::array<FieldSlot, kEntries> slots;
    PresetFn preset = nullptr;

    constexpr WireLayout WithPreset(PresetFn fn) const { return WireLayout{slots, fn}; }
};

namespace wire_detail {

template <class R, class E>
struct EntryFits : std::false_type {};
template <class R>
struct EntryFits<R, WireSkip> : std::true_type {};
template <class R, auto M>
struct EntryFits<R, WireField<M>> : std::is_same<R, typename WireField<M>::Record> {};

}  // namespace wire_detail

// constexpr auto kLayout = MakeLayout<MyRecord>(TALVO_FIELD(MyRecord, a), TALVO_SKIP, ...);
template <class R, class... Entries>
constexpr WireLayout<R, Entries...> MakeLayout(Entries... entries) {
    static_assert((wire_detail::EntryFits<R, Entries>::value && ...),
                  "every entry must be a member of the layout's record, or TALVO_SKIP");
    static_assert(std::is_trivially_copyable_v<R> && std::is_standard_layout_v<R>,
                  "wire records are plain structures");
    return WireLayout<R, Entries...>{{{wire_detail::SlotOf(entries)...}}, nullptr};
}

namespace wire_detail {

template <class R, class Types, size_t M, size_t... I>
constexpr auto TakeEntries(const std::array<FieldSlot, M>& slots, std::index_sequence<I...>) {
    using Prefix = WireLayout<R, std::tuple_element_t<I, Types>...>;
    return Prefix{{{slots[I]...}}, nullptr};
}

}  // namespace wire_detail

// The first N entries of a layout, without its preset (for a dump that shows the leading
// part of a wire record).
template <size_t N, class R, class... Entries>
constexpr auto LayoutPrefix(const WireLayout<R, Entries...>& layout) {
    static_assert(N <= sizeof...(Entries), "a prefix cannot be longer than its layout");
    return wire_detail::TakeEntries<R, std::tuple<Entries...>>(layout.slots,
                                                               std::make_index_sequence<N>{});
}

}  // namespace TALVOAPI

#define TALVO_FIELD(Record, member) \
    ::TALVOAPI::WireField<&Record::member> { #member, offsetof(Record, member) }
#define TALVO_SKIP \
    ::TALVOAPI::WireSkip {}
