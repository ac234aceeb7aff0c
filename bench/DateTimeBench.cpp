// FormatDateTime on the bar's default patterns beside the C library doing the same job:
// localtime_r and strftime writing the same text into a string. The patterns are the
// model's date and time ("mm/dd/yy", "h:mm:ss AM/PM") and the Qt face's in the C locale
// ("m/d/yy", "h:mm AMPM"); the goal is at most the C library's time for each. Each pair is
// timed at one moment, 25 October 1995 13:04:38, and the texts are checked to be the same
// (a pair that writes different texts fails the run). strftime from a broken-down time it
// is handed, without localtime_r, is timed too, for scale. After the table, the ratios.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <lumo/DateTime.h>
#include <lumo/FormatSettings.h>

using namespace Lumo;

namespace {

struct TPattern {
  const char* Name;
  const char* Ours;
  const char* Strftime;
};

// The same texts in both languages.
constexpr TPattern kPatterns[] = {
    {"date", "mm/dd/yy", "%m/%d/%y"},
    {"time", "h:mm:ss AM/PM", "%-I:%M:%S %p"},
    {"face-date", "m/d/yy", "%-m/%-d/%y"},
    {"face-time", "h:mm AMPM", "%-I:%M %p"},
};

// 25 October 1995 13:04:38 local time, in both forms.
std::time_t Moment() {
  std::tm tm{};
  tm.tm_year = 95;
  tm.tm_mon = 9;
  tm.tm_mday = 25;
  tm.tm_hour = 13;
  tm.tm_min = 4;
  tm.tm_sec = 38;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

const TDateTime kValue = EncodeDate(1995, 10, 25) + EncodeTime(13, 4, 38, 0);
const TFormatSettings kSettings;

std::string CFormat(const char* format, std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[64];
  return std::string(buffer, std::strftime(buffer, sizeof buffer, format, &local));
}

void BM_FormatDateTime(benchmark::State& state, const TPattern& p) {
  if (FormatDateTime(p.Ours, kValue, kSettings) != CFormat(p.Strftime, Moment())) {
    state.SkipWithError("the two write different texts");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(FormatDateTime(p.Ours, kValue, kSettings));
}

void BM_LocaltimeStrftime(benchmark::State& state, const TPattern& p) {
  const std::time_t t = Moment();
  for (auto _ : state) benchmark::DoNotOptimize(CFormat(p.Strftime, t));
}

void BM_StrftimeOnly(benchmark::State& state, const TPattern& p) {
  const std::time_t t = Moment();
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[64];
  for (auto _ : state) {
    const std::size_t n = std::strftime(buffer, sizeof buffer, p.Strftime, &local);
    benchmark::DoNotOptimize(std::string(buffer, n));
  }
}

// The console's report, remembering failures, then each pattern's ratio.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      Failed = Failed || run.error_occurred;
      if (run.iterations > 0) ns_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const TPattern& p : kPatterns) {
      const std::string name = p.Name;
      const double ours = ns_["FormatDateTime/" + name];
      const double peer = ns_["localtime_r+strftime/" + name];
      const double bare = ns_["strftime/" + name];
      if (ours <= 0 || peer <= 0 || bare <= 0) continue;
      std::printf(
          "%-10s \"%s\": FormatDateTime %.1f ns, localtime_r + strftime %.1f ns: %.2f (goal: at "
          "most 1.00); strftime alone %.1f ns: %.2f\n",
          p.Name, p.Ours, ours, peer, ours / peer, bare, ours / bare);
    }
  }
  bool Failed = false;

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  // The C library's texts in the C locale, in the time zone of the machine, as a program
  // that never called setlocale writes them.
  tzset();
  for (const TPattern& p : kPatterns) {
    benchmark::RegisterBenchmark((std::string("FormatDateTime/") + p.Name).c_str(),
                                 BM_FormatDateTime, p);
    benchmark::RegisterBenchmark((std::string("localtime_r+strftime/") + p.Name).c_str(),
                                 BM_LocaltimeStrftime, p);
    benchmark::RegisterBenchmark((std::string("strftime/") + p.Name).c_str(), BM_StrftimeOnly, p);
  }
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Failed ? 1 : 0;
}
