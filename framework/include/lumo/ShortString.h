#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Lumo {

// A string of at most 255 characters held inline, as the classic short string: a
// longer text assigned to one is cut to its first 255 characters. Comparing two is a
// length check and one memcmp, which keeps same-value property writes cheap.
class ShortString {
 public:
  static constexpr std::size_t MaxLength = 255;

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
    length_ = static_cast<std::uint8_t>(text.size() > MaxLength ? MaxLength : text.size());
    if (length_ > 0) std::memcpy(data_, text.data(), length_);
  }

  std::uint8_t length_ = 0;
  char data_[MaxLength] = {};
};

// Cuts a text to the 255 characters a short string can hold.
inline std::string CutToShort(std::string text) {
  if (text.size() > ShortString::MaxLength) text.resize(ShortString::MaxLength);
  return text;
}

}  // namespace Lumo
