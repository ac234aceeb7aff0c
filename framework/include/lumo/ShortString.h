#pragma once

#include <lumo/Standard.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace Lumo {

// A string of at most 255 bytes, as the classic short string: a longer text assigned to
// one is cut after the last whole UTF-8 character that fits. Comparing two is a length
// check and one memcmp, which keeps same-value property writes cheap. A value may view
// the string's own bytes (s = s.view().substr(1)).
//
// It costs what its text needs, not 256 bytes: up to 16 bytes stand inside the object
// (24 bytes), a longer text in a buffer of its own, which is kept for later texts that
// fit in it.
class ShortString {
 public:
  // The longest text it holds, in bytes.
  static constexpr std::size_t MaxLength = 255;

  // The part of text that a short string keeps: all of it up to 255 bytes, otherwise
  // the longest prefix of at most 255 bytes that does not end inside a character. A
  // character of UTF-8 is at most four bytes, so at most three are given back; text
  // that is not UTF-8 is cut at 255.
  static constexpr std::string_view Cut(std::string_view text) {
    if (text.size() <= MaxLength) return text;
    std::size_t end = MaxLength;
    const auto continuation = [&](std::size_t i) {
      return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    while (end > MaxLength - 3 && continuation(end)) --end;
    return text.substr(0, continuation(end) ? MaxLength : end);
  }

  // The empty string, text as Cut keeps it, a copy of other, or other's text with other left
  // empty.
  ShortString() : inline_{} {}
  ShortString(std::string_view text) : ShortString() { Assign(text); }  // NOLINT: implicit
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}
  ShortString(const ShortString& other) : ShortString(other.view()) {}
  ShortString(ShortString&& other) noexcept : ShortString() { Swap(other); }
  ~ShortString() {
    if (capacity_ != 0) delete[] heap_;
  }

  // Copies other's text.
  ShortString& operator=(const ShortString& other) {
    Assign(other.view());
    return *this;
  }
  // Takes other's text, leaving other with this one's.
  ShortString& operator=(ShortString&& other) noexcept {
    Swap(other);
    return *this;
  }
  // Takes text as Cut keeps it.
  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  // Takes text as Cut keeps it.
  ShortString& operator=(const char* text) { return *this = std::string_view(text); }
  ShortString& operator=(const std::string& text) { return *this = std::string_view(text); }

  // The length in bytes.
  std::size_t size() const { return length_; }
  // Whether the length is 0.
  bool empty() const { return length_ == 0; }
  // The bytes, not followed by a 0 byte.
  const char* data() const { return capacity_ != 0 ? heap_ : inline_; }
  // The text as a view of its bytes, and as a copy of them.
  std::string_view view() const { return {data(), length_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT: implicit by design

  // Equal when the texts are the same bytes.
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const std::string& b) { return a.view() == b; }
  // Equal when the texts are the same bytes.
  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.view() == b.view();
  }

 private:
  static constexpr std::size_t InlineCapacity = 16;

  void Assign(std::string_view text) {
    const std::string_view kept = Cut(text);
    const std::size_t room = capacity_ != 0 ? capacity_ : InlineCapacity;
    if (kept.size() <= room) {
      // memmove: the text may be part of this string.
      if (!kept.empty()) std::memmove(capacity_ != 0 ? heap_ : inline_, kept.data(), kept.size());
    } else {
      // A buffer of its own, in steps of 32 bytes up to 255; the text is copied before
      // the old buffer, which it may view, goes.
      const std::size_t capacity = std::min<std::size_t>((kept.size() + 31) / 32 * 32, MaxLength);
      char* buffer = new char[capacity];
      std::memcpy(buffer, kept.data(), kept.size());
      if (capacity_ != 0) delete[] heap_;
      heap_ = buffer;
      capacity_ = static_cast<std::uint8_t>(capacity);
    }
    length_ = static_cast<std::uint8_t>(kept.size());
  }

  void Swap(ShortString& other) noexcept {
    char bytes[sizeof(inline_)];
    std::memcpy(bytes, inline_, sizeof(bytes));
    std::memcpy(inline_, other.inline_, sizeof(bytes));
    std::memcpy(other.inline_, bytes, sizeof(bytes));
    std::swap(capacity_, other.capacity_);
    std::swap(length_, other.length_);
  }

  static_assert(sizeof(char*) <= InlineCapacity);
  union {
    char inline_[InlineCapacity];  // the text while capacity_ is 0
    char* heap_;                   // the buffer of capacity_ bytes otherwise
  };
  std::uint8_t capacity_ = 0;
  std::uint8_t length_ = 0;
};

// Cuts a text to what a short string holds (see ShortString::Cut).
inline std::string CutToShort(std::string text) {
  text.resize(ShortString::Cut(text).size());
  return text;
}

}  // namespace Lumo
