// The stored-form parser's throughput, which bench/form-load.sh prints beside pugixml's on
// the equivalent .ui (bench/reference/PugixmlParse.cpp):
//
//   lumo-form-parse FILE
//
// reads FILE into memory and parses it again and again for about a second, then prints
// the best time of the scanner that the reader reads with (every line read in turn, each
// value decoded, nothing kept) and of ParseForm, which builds the whole tree for the tools
// (freed after its time is taken):
//
//   SCAN_MS SCAN_MB_PER_S TREE_MS TREE_MB_PER_S BYTES
//
// Both programs keep freed memory for the next round, as a long-running program's
// allocator does, so that neither pays the kernel for fresh pages on each round.

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include <lumo/Exceptions.h>
#include <lumo/FormParser.h>
#include "FormParser_p.h"

namespace {

using Clock = std::chrono::steady_clock;

// Where the results go, so that the compiler leaves none of the work out.
volatile std::int64_t sink;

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

// Reads every line of the form, and sums its numbers and the lengths of its texts.
std::int64_t Scan(const std::string& text) {
  Lumo::TFormScanner lines(text, "bench");
  std::int64_t sum = 0;
  int depth = 0;
  do {
    const Lumo::TFormLine& line = lines.Next();
    if (line.Kind == Lumo::TFormLineKind::Object)
      ++depth;
    else if (line.Kind == Lumo::TFormLineKind::End)
      --depth;
    else
      sum += line.Value->Integer + static_cast<std::int64_t>(line.Value->Text.size());
  } while (depth > 0);
  return sum;
}

// The best time of step over rounds that last about a second in all, after one round
// to warm up. What step returns is freed after its time is taken.
template <class F>
double BestMilliseconds(F&& step) {
  step();
  double best = 1e300, total = 0;
  for (int round = 0; round < 1000 && (round < 5 || total < 1000); ++round) {
    const Clock::time_point start = Clock::now();
    [[maybe_unused]] const auto result = step();
    const double ms = MillisecondsSince(start);
    best = ms < best ? ms : best;
    total += ms;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  const std::string text = ReadFile(argv[1]);
  std::int64_t sum = 0;
  double scan = 0, tree = 0;
  try {
    scan = BestMilliseconds([&] { return sum += Scan(text); });
    tree = BestMilliseconds([&] { return Lumo::ParseForm(text, "bench"); });
  } catch (const Lumo::Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
  const double megabytes = static_cast<double>(text.size()) / 1e6;
  sink = sum;
  std::printf("%.3f %.1f %.3f %.1f %zu\n", scan, megabytes / (scan / 1000), tree,
              megabytes / (tree / 1000), text.size());
  return 0;
}
