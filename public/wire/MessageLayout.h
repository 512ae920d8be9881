// Compile-time description of a message layout: for each wire field, in wire
// order, the record member it fills (a member pointer, so decoders inline to
// hand-written code) and the member's name for record dumps.
// Layouts are constexpr values, immutable, shareable by every thread.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace TALVOAPI {

// What a member is on the wire, taken from its C++ type.
enum class WireKind { kInt, kLong, kShort, kDouble, kChar, kText };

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

    const char* name;  // the member's own name, as dumps print it
};

// A wire field the record does not keep: decoding passes over it, encoding
// writes it empty, dumps leave it out (write it with TALVO_SKIP).
struct WireSkip {};

// A record's layout: its entries in wire order (after the code field) and an
// optional preset that runs after the record is zeroed, before decoding
// (for members that must read -1, "0", ... when the line ends early).
template <class R, class... Entries>
struct WireLayout {
    using Record = R;
    using PresetFn = void (*)(R*);
    static constexpr size_t kEntries = sizeof...(Entries);

    std::tuple<Entries...> entries;
    PresetFn preset = nullptr;

    constexpr WireLayout WithPreset(PresetFn fn) const { return WireLayout{entries, fn}; }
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
    return WireLayout<R, Entries...>{std::tuple<Entries...>{entries...}, nullptr};
}

namespace wire_detail {

template <class R, class Tuple, size_t... I>
constexpr auto TakeEntries(const Tuple& entries, std::index_sequence<I...>) {
    using Prefix = WireLayout<R, std::tuple_element_t<I, Tuple>...>;
    return Prefix{std::tuple<std::tuple_element_t<I, Tuple>...>{std::get<I>(entries)...}, nullptr};
}

}  // namespace wire_detail

// The first N entries of a layout, without its preset (for a dump that shows the leading
// part of a wire record).
template <size_t N, class R, class... Entries>
constexpr auto LayoutPrefix(const WireLayout<R, Entries...>& layout) {
    static_assert(N <= sizeof...(Entries), "a prefix cannot be longer than its layout");
    return wire_detail::TakeEntries<R>(layout.entries, std::make_index_sequence<N>{});
}

}  // namespace TALVOAPI

#define TALVO_FIELD(Record, member) \
    ::TALVOAPI::WireField<&Record::member> { #member }
#define TALVO_SKIP \
    ::TALVOAPI::WireSkip {}
