// lumo-form's limit on the size of a form, at the limit and one byte over it, for regular
// files (whose size is known before reading) and for a pipe on standard input (read up to
// the limit), with --max-size and without.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

struct TRun {
  int Status = -1;  // the exit status; -1 when the program died of a signal
  std::string Err;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs lumo-form with args from the fixture folder, its standard input a pipe that input
// is written into (then closed), or /dev/null without one.
TRun LumoForm(const std::vector<std::string>& args, const std::optional<std::string>& input = {}) {
  const LumoTest::TTempFolder folder("lumo-form-limit");
  const std::string errPath = folder / "err";
  std::vector<std::string> copies(args);
  copies.insert(copies.begin(), LUMO_FORM);
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2] = {-1, -1};
  if (input && pipe2(fds, O_CLOEXEC) != 0) return {};

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = input ? fds[0] : open("/dev/null", O_RDONLY);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(err, 2) < 0 || chdir(LUMO_FORM_DATA) != 0)
      _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (input) {
    close(fds[0]);
    // A form refused before it is read whole leaves the rest unread.
    signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < input->size()) {
      const ssize_t n = write(fds[1], input->data() + written, input->size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    close(fds[1]);
  }
  TRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.Status = WEXITSTATUS(status);
  run.Err = ReadText(errPath);
  return run;
}

// The fixture's good form padded with blanks to bytes.
std::string FormOf(std::size_t bytes) {
  std::string text = ReadText(std::string(LUMO_FORM_DATA) + "/bar.form");
  EXPECT_LE(text.size(), bytes);
  text.resize(bytes, ' ');
  return text;
}

std::string TooLarge(std::uint64_t limit) {
  return "cannot read: larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

// A form of exactly the limit is read, one byte more is refused naming the file and the
// limit: from a file and from a pipe, for limits given in bytes and in KiB, across the
// reads of a pipe's 64 KiB.
TEST(LumoFormLimit, AFormOfTheLimitIsReadAndOneByteMoreIsRefused) {
  const LumoTest::TTempFolder folder("lumo-form-limit");
  const struct {
    const char* Limit;
    std::uint64_t Bytes;
  } limits[] = {{"100311", 100311}, {"1K", 1024}, {"200000", 200000}};
  for (const auto& limit : limits) {
    for (const std::uint64_t size : {limit.Bytes, limit.Bytes + 1}) {
      SCOPED_TRACE(std::string(limit.Limit) + ", " + std::to_string(size) + " bytes");
      const bool fits = size <= limit.Bytes;
      const std::string form = FormOf(size);
      const std::string file = folder / "padded.form";
      folder.Write("padded.form", form);
      const TRun fromFile = LumoForm({"check", "--max-size", limit.Limit, file});
      EXPECT_EQ(fromFile.Status, fits ? 0 : 1);
      EXPECT_EQ(fromFile.Err, fits ? ""
                                   : file + ": " + TooLarge(limit.Bytes) +
                                         ", the most a form may hold (--max-size raises it)\n");
      const TRun fromPipe = LumoForm({"check", "--max-size", limit.Limit, "/dev/stdin"}, form);
      EXPECT_EQ(fromPipe.Status, fits ? 0 : 1);
      EXPECT_EQ(fromPipe.Err.find("/dev/stdin: " + TooLarge(limit.Bytes)),
                fits ? std::string::npos : 0u)
          << fromPipe.Err;
    }
  }
}

// Without --max-size the limit is 64 MiB: a file of that size is read (and its zeros fail
// to parse), one byte more is refused before it is read.
TEST(LumoFormLimit, TheDefaultLimitIs64MiB) {
  const LumoTest::TTempFolder folder("lumo-form-limit");
  const std::string file = folder / "zeros.form";
  constexpr std::uint64_t kLimit = std::uint64_t{64} << 20;
  for (const std::uint64_t size : {kLimit, kLimit + 1}) {
    SCOPED_TRACE(size);
    std::ofstream(file).close();
    ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(size)), 0);  // sparse
    const TRun run = LumoForm({"check", file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.find(TooLarge(kLimit)) != std::string::npos, size > kLimit) << run.Err;
  }
}

// The largest limit that --max-size can take in KiB is taken; one more would overflow a
// 64-bit count and is refused as no number of bytes.
TEST(LumoFormLimit, ALimitTooLargeToCountIsAUsageError) {
  const TRun largest = LumoForm({"check", "--max-size", "18014398509481983K", "bar.form"});
  EXPECT_EQ(largest.Status, 0) << largest.Err;
  const TRun over = LumoForm({"check", "--max-size", "18014398509481984K", "bar.form"});
  EXPECT_EQ(over.Status, 2);
  EXPECT_NE(over.Err.find("--max-size: '18014398509481984K' is not a number of bytes"),
            std::string::npos)
      << over.Err;
}
