#pragma once

#include <lumo/Standard.h>

#include <cstdint>
#include <initializer_list>

namespace Lumo {

// A set of the members of a small enumeration (at most 32 members), as a bit mask in
// which member N is bit N. It is stored in forms as a list of identifiers: [fsBold].
template <class E>
class TSet {
 public:
  // The empty set, or one of the members given.
  constexpr TSet() = default;
  // The set of the members given.
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  // The set whose bit mask is bits.
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }

  // Whether m is a member.
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  // Adds m, or takes it out.
  constexpr void Include(E m) { bits_ |= Bit(m); }
  constexpr void Exclude(E m) { bits_ &= ~Bit(m); }
  // Whether it has no member.
  constexpr bool Empty() const { return bits_ == 0; }
  // The bit mask: member N is bit N.
  constexpr std::uint32_t Bits() const { return bits_; }
  // Equal when they have the same members.
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  static constexpr std::uint32_t Bit(E m) { return std::uint32_t{1} << static_cast<unsigned>(m); }
  std::uint32_t bits_ = 0;
};

}  // namespace Lumo
