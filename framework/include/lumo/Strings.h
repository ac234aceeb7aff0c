#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <lumo/Persistent.h>
#include <lumo/ShortString.h>

namespace Lumo {

// A list of strings, such as a radio group's items. Each string is a short string: a
// longer text is cut to its first 255 characters. Its stored form is the published
// list property Strings, stored when not empty: Items.Strings = ( 'a' 'b' ).
class TStrings : public TPersistent {
  LUMO_CLASS(TStrings)

  TStrings() = default;
  TStrings(const TStrings& other) : TPersistent(), items_(other.items_) {}
  TStrings& operator=(const TStrings& other);

  int Count() const { return static_cast<int>(items_.size()); }
  // The string at index; EInvalidOperation "List index out of bounds (N)" outside
  // 0..Count()-1.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void SetString(int index, std::string_view value);
  // Appends value and returns its index.
  int Add(std::string_view value);
  void Insert(int index, std::string_view value);
  void Delete(int index);
  void Clear();
  // The index of the first string equal to value (case-insensitive), or -1.
  int IndexOf(std::string_view value) const;

  // All strings, each followed by a line break ("\r\n"); setting it splits at "\r\n",
  // "\n" or "\r".
  std::string GetText() const;
  void SetText(std::string_view text);

  const std::vector<std::string>& GetStrings() const { return items_; }
  void SetStrings(const std::vector<std::string>& items);

  // Copies another TStrings; other sources raise EConvertError.
  void Assign(const TPersistent& source) override;

  // Called after every change of the list; a change to the same strings does nothing.
  TNotifyEvent OnChange;

 private:
  void Changed();
  void CheckIndex(int index, int count) const;

  std::vector<std::string> items_;
};

}  // namespace Lumo
