// pugixml on a .ui file, the parser bench/form-load.sh sets beside the stored-form scanner
// (bench/form-load/FormParse.cpp) on the same form:
//
//   lumo-pugixml-parse FILE.ui
//
// reads the file into memory and parses it again and again for about a second, the way
// pugixml is fastest: in place in a buffer of the program's own, with the default options
// (entities and character references decoded, as the form's texts need), into a document
// whose nodes point into that buffer. The copy of the text it parses in place is made
// before each round starts, and the document is freed after it ends. Prints the best
// round:
//
//   MS MB_PER_S BYTES
//
// Freed memory is kept for the next round, as a long-running program's allocator does and
// as lumo-form-parse does too, so that no round pays the kernel for fresh pages.

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.ui\n", argv[0]);
    return 2;
  }
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  const std::string text = ReadFile(argv[1]);
  std::string buffer;
  double best = 1e300, total = 0;
  // One round to warm up, then rounds for about a second. Each document is freed at the
  // end of its round, after the time is taken.
  for (int round = 0; round < 1001 && (round < 6 || total < 1000); ++round) {
    buffer = text;
    pugi::xml_document document;
    const Clock::time_point start = Clock::now();
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(buffer.data(), buffer.size());
    const double ms = MillisecondsSince(start);
    if (!result) {
      std::fprintf(stderr, "%s: %s at byte %td\n", argv[1], result.description(), result.offset);
      return 1;
    }
    if (round == 0) continue;
    best = ms < best ? ms : best;
    total += ms;
  }
  const double megabytes = static_cast<double>(text.size()) / 1e6;
  std::printf("%.3f %.1f %zu\n", best, megabytes / (best / 1000), text.size());
  return 0;
}
