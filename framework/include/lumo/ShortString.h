#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Lumo {

// A string of at most 255 bytes, as the classic short string: a longer text assigned to
// one is cut after the last whole UTF-8 character that fits. Comparing two is a length
// check and one memcmp, which keeps same-value property writes cheap. A value may view
// the string's own bytes (s = s.view().substr(1)).
class ShortString {
 public:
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

  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}

  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ShortString& operator=(const char* text) { return *this = std::string_view(text); }
  ShortString& operator=(const std::string& text) { return *this = std::string_view(text); }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  const char* data() const { return data_; }
  std::string_view view() const { return {data_, length_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT: implicit by design

  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.view() == b.view();
  }

 private:
  void Assign(std::string_view text) {
    const std::string_view kept = Cut(text);
    // memmove: the text may be part of this string.
    if (!kept.empty()) std::memmove(data_, kept.data(), kept.size());
    length_ = static_cast<std::uint8_t>(kept.size());
  }

  std::uint8_t length_ = 0;
  char data_[MaxLength] = {};
};

// Cuts a text to what a short string holds (see ShortString::Cut).
inline std::string CutToShort(std::string text) {
  text.resize(ShortString::Cut(text).size());
  return text;
}

}  // namespace Lumo
