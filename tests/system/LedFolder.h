#pragma once

// A folder of fake keyboard LEDs laid out as Linux's /sys/class/leds, for the LEDs' reader
// and the Qt widgetset's LED key source: one folder per LED holding its brightness file.
// Removed with all it holds when the object goes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace LumoSystemTest {

class TLedFolder {
 public:
  TLedFolder() : folder_("lumo-leds") {}
  TLedFolder(const TLedFolder&) = delete;
  TLedFolder& operator=(const TLedFolder&) = delete;

  const std::string& Path() const { return folder_.Path(); }
  std::string Brightness(const std::string& led) const { return folder_ / (led + "/brightness"); }

  // An LED named led ("input3::capslock") whose brightness file holds text.
  void Add(const std::string& led, const std::string& text) {
    std::filesystem::create_directories(folder_ / led);
    Set(led, text);
  }
  // Writes the brightness file anew in place, as the kernel changes what it shows.
  void Set(const std::string& led, const std::string& text) const {
    std::ofstream out(Brightness(led), std::ios::trunc);
    out << text;
  }
  // The keyboard that has the LED unplugged.
  void Remove(const std::string& led) const { std::filesystem::remove_all(folder_ / led); }

 private:
  LumoTest::TTempFolder folder_;
};

}  // namespace LumoSystemTest
