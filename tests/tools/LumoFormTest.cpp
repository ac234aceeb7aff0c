// lumo-form run as a program on the fixture forms in data/, from that folder, so that
// the file names in its messages are the short names given on its command line.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef LUMO_FORM_RENDER
#include <lumo/qt/QtImage.h>
#include "TempFolder.h"
#endif

namespace {

// Runs lumo-form in a child process and compares its exit status, standard output and standard
// error with expected text. LumoForm does the running and hands back the three results, which
// Lines splits where a test compares line by line. Across the tests, status 0 means success, 1 a
// form or file that was refused or differs, and 2 a command line that could not be followed. The
// render tests also read the written picture back and hold it against the coordinates that dump
// prints for the same form and options, so both runs must be given the same ones.
struct TRun {
  int Status = -1;  // the exit status; -1 when the program died of a signal
  std::string Out;
  std::string Err;
};

// Binary mode keeps the bytes as they are, so a comparison also sees line endings. A file that
// cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The start of the names of this process's temporary folders.
std::string TempPrefix() {
  // The process ID keeps test programs running at the same time from seeing each other's folders.
  // The dash after it matters to a search by prefix: without it, process 12 would also match the
  // folders of process 123.
  return "lumo-form-" + std::to_string(getpid()) + "-";
}

// A folder of its own for the files one run or test writes, removed with what it holds
// when the object goes.
class TTempFolder : public LumoTest::TTempFolder {
 public:
  // The shared prefix is what LeavesNoTemporaryFolderBehind searches for, so a folder made under
  // another name would escape that test.
  TTempFolder() : LumoTest::TTempFolder(TempPrefix() + "run") {}
};

// What a run gets beside its arguments.
struct TRunWith {
  // Written to a pipe that is the program's standard input, after it started.
  std::optional<std::string> Input;
  // The most address space the program may take, in bytes; 0: no limit.
  rlim_t AddressSpace = 0;
};

// Runs lumo-form; a run that has not ended after 20 s is stopped (its status is -1).
TRun LumoForm(const std::vector<std::string>& args, const TRunWith& with = {}) {
  const TTempFolder folder;
  const std::string outPath = folder.Path() + "/out", errPath = folder.Path() + "/err";
  std::vector<char*> argv;
  std::string program = LUMO_FORM;
  argv.push_back(program.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  int input[2] = {-1, -1};
  if (with.Input && pipe(input) != 0) return {};

  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(LUMO_FORM_DATA) != 0)
      _exit(127);
    if (with.Input && (dup2(input[0], 0) < 0 || close(input[1]) != 0)) _exit(127);
    const rlimit limit{with.AddressSpace, with.AddressSpace};
    if (with.AddressSpace != 0 && setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (with.Input) {
    // The read end stays open meanwhile, so that a program that ended early breaks no pipe.
    const std::string& text = *with.Input;
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t wrote = write(input[1], text.data() + done, text.size() - done);
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    close(input[1]);
    close(input[0]);
  }
  TRun run;
  int status = 0;
  pid_t ended = 0;
  for (int waited = 0; pid > 0 && ended == 0 && waited < 2000; ++waited) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0) usleep(10000);
  }
  if (pid > 0 && ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (ended == pid && WIFEXITED(status)) {
    run.Status = WEXITSTATUS(status);
  }
  run.Out = ReadText(outPath);
  run.Err = ReadText(errPath);
  return run;
}

// Splits at newlines and drops them. Empty text gives no lines, and a missing newline after the
// last line makes no difference, so tests that care about it compare the whole text instead.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// By the time LumoForm returns, its folder object is gone, so nothing with this process's prefix
// may be left. rfind with position 0 tests only the start of the name, and gives 0 on a match.
TEST(LumoFormRun, LeavesNoTemporaryFolderBehind) {
  const TRun run = LumoForm({"format", "bar.form"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  for (const auto& entry : std::filesystem::directory_iterator(testing::TempDir()))
    EXPECT_NE(entry.path().filename().string().rfind(TempPrefix(), 0), 0u) << entry.path();
}

TEST(LumoFormCheck, ReportsEveryErrorOfABrokenFormWithItsPlace) {
  const TRun run = LumoForm({"check", "broken.form"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  // The whole list is compared, so an extra, missing or reordered message fails the test.
  EXPECT_EQ(Lines(run.Err),
            (std::vector<std::string>{
                "broken.form:3:3: TForm has no property 'Colour'",
                "broken.form:7:13: 'alMiddle' is not a value of TAlign",
                "broken.form:8:18: 0 is out of range for 'BevelWidth' (1..32767)",
                // A plain form has no handlers to bind.
                "broken.form:9:15: TForm has no published method 'Panel1Click'",
                // Nothing more about Gauge1: ActiveControl names it, but its error is said.
                "broken.form:11:18: Class TGauge not found",
                "broken.form:15:15: 'Maybe' is not a value of Boolean",
                // References are resolved once every component is there.
                "broken.form:5:10: 'Panel2' is a TPanel, not a TMainMenu",
            }));
}

// Comparing the whole error text shows that the syntax error is the only message.
TEST(LumoFormCheck, StopsAtASyntaxErrorWithItsPlace) {
  const TRun run = LumoForm({"check", "syntax.form"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "syntax.form:2:13: unterminated string\n");
}

// The first run shows that success prints nothing on either stream; the second that one bad file
// is enough for status 1, with messages in the order of the command line.
TEST(LumoFormCheck, PassesGoodFormsQuietlyAndFailsWhenAnyFails) {
  const TRun good = LumoForm({"check", "bar.form", "odd.form"});
  EXPECT_EQ(good.Status, 0);
  EXPECT_EQ(good.Out + good.Err, "");

  // A path that cannot be read is named, and the files after it are checked still.
  const TRun mixed = LumoForm({"check", "bar.form", "missing.form", ".", "syntax.form"});
  EXPECT_EQ(mixed.Status, 1);
  EXPECT_EQ(Lines(mixed.Err), (std::vector<std::string>{
                                  "missing.form: cannot read: No such file or directory",
                                  ".: cannot read: Is a directory",
                                  "syntax.form:2:13: unterminated string",
                              }));
}

TEST(LumoFormFormat, NamesAFolderItCannotRead) {
  for (const char* command : {"format", "dump"}) {
    const TRun run = LumoForm({command, "."});
    EXPECT_EQ(run.Status, 1) << command;
    EXPECT_EQ(run.Err, ".: cannot read: Is a directory\n") << command;
  }
}

#ifdef LUMO_FORM_WITH_DEMO
// The form's path is relative to the data folder, where the child runs.
TEST(LumoFormCheck, BindsTheHandlersAndFieldsOfTheDemosFormClass) {
  const TRun demo = LumoForm({"check", "../../../demo/TFORM1.form"});
  EXPECT_EQ(demo.Status, 0) << demo.Err;
  EXPECT_EQ(demo.Err, "");
  // A form of the class binds its handlers, but leaves the components they use unmade:
  // refused, so that no handler calls through an empty field.
  const TRun run = LumoForm({"check", "handlers.form"});
  EXPECT_EQ(run.Status, 1);
  // Only the start of the message is compared, because the list of fields goes on after the two
  // named here. The line count below then shows that it is a single message.
  EXPECT_EQ(run.Err.rfind("handlers.form:1:8: the form has no components for the fields "
                          "LumoStatusBar1, ColorDialog1, ",
                          0),
            0u)
      << run.Err;
  EXPECT_EQ(Lines(run.Err).size(), 1u);
}
#endif

// The output must equal the stored form byte for byte. The --check test below runs on that stored
// form as well, and so shows that formatting it again changes nothing.
TEST(LumoFormFormat, PrintsTheFormInTheWritersOrderAndLayout) {
  const TRun run = LumoForm({"format", "odd.form"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, ReadText(std::string(LUMO_FORM_DATA) + "/odd-canonical.form"));
}

// A difference is told by status 1 alone, while a file that cannot be parsed gives the same status
// with a message.
TEST(LumoFormFormat, CheckFailsSilentlyWhenTheFileDiffers) {
  const struct {
    const char* File;
    int Status;
    const char* Err;
  } cases[] = {
      {"odd-canonical.form", 0, ""},
      {"odd.form", 1, ""},
      {"syntax.form", 1, "syntax.form:2:13: unterminated string\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const TRun run = LumoForm({"format", "--check", c.File});
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, c.Err);
  }
}

// A fixed start time keeps the clock texts independent of the machine's clock. Running for 1000
// milliseconds takes it from 13:04:38 to 13:04:39.
const std::vector<std::string> kBarOptions = {
    "--time", "1995-10-25T13:04:38", "--keys", "caps,num", "--run", "1000"};

// args is taken by value, so the caller's list and the shared options stay unchanged.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(LumoFormDump, ShowsTheBarsPanelsAtTheGivenTimeAndKeys) {
  const TRun run = LumoForm(With({"dump", "bar.form"}, kBarOptions));
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                "Form1\tTForm\t0\t0\t446\t125\t0\t'Bar'",
                                "Form1.Panel1\tTPanel\t0\t0\t440\t73\t1\t'Body'",
                                "Form1.LumoStatusBar1\tTLumoStatusBar\t0\t73\t440\t27\t1\t''",
                                // One second on, the clock panels show 13:04:39.
                                "Form1.LumoStatusBar1[0]\tTPanel\t339\t1\t100\t25\t1\t'1:04:39 PM'",
                                "Form1.LumoStatusBar1[1]\tTPanel\t264\t1\t75\t25\t1\t'1995-10-25'",
                                "Form1.LumoStatusBar1[2]\tTPanel\t224\t1\t40\t25\t1\t'NUM'",
                                "Form1.LumoStatusBar1[3]\tTPanel\t184\t1\t40\t25\t1\t'CAP'",
                                "Form1.LumoStatusBar1[4]\tTPanel\t144\t1\t40\t25\t1\t''",
                                "Form1.LumoStatusBar1[5]\tTPanel\t104\t1\t40\t25\t1\t''",
                                "Form1.LumoStatusBar1[6]\tTPanel\t1\t1\t103\t25\t1\t'Ready'",
                                "Form1.LumoStatusBar1[7]\tTClockTimer\t-\t-\t-\t-\t-\t''",
                                "Form1.LumoStatusBar1[8]\tTTimer\t-\t-\t-\t-\t-\t''",
                            }));
}

TEST(LumoFormDump, TakesTheClientSizeAndKeysHeldDown) {
  // Mixes the --name=value and --name value spellings, and puts the options before the file.
  const TRun run = LumoForm({"dump", "--width=300", "--height", "50", "--keys", "insert:down",
                             "--time", "1995-10-25T23:59:59", "--run", "1000", "bar.form"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  // The same twelve components as in the full dump above, with panel n on line n + 3. This must be
  // an ASSERT, as the lines are indexed below.
  ASSERT_EQ(lines.size(), 12u);
  // The options give the client size, and the dump shows the outer one: 300 + 6 wide and 50 + 25
  // high. The bar, 27 high, therefore starts at 50 - 27 = 23.
  EXPECT_EQ(lines[0], "Form1\tTForm\t0\t0\t306\t75\t0\t'Bar'");
  EXPECT_EQ(lines[2], "Form1.LumoStatusBar1\tTLumoStatusBar\t0\t23\t300\t27\t1\t''");
  // Midnight passed: the date panel shows the next day.
  EXPECT_EQ(lines[3], "Form1.LumoStatusBar1[0]\tTPanel\t199\t1\t100\t25\t1\t'12:00:00 AM'");
  EXPECT_EQ(lines[4], "Form1.LumoStatusBar1[1]\tTPanel\t124\t1\t75\t25\t1\t'1995-10-26'");
  EXPECT_EQ(lines[6], "Form1.LumoStatusBar1[3]\tTPanel\t44\t1\t40\t25\t1\t''");
  EXPECT_EQ(lines[7], "Form1.LumoStatusBar1[4]\tTPanel\t4\t1\t40\t25\t1\t'Ins'");
}

// A device that never ends and a file over the limit are refused before they are read;
// --max-size raises the limit.
TEST(LumoFormCheck, RefusesDevicesAndFilesOverTheLimitUpFront) {
  const TTempFolder folder;
  const std::string sparse = folder.Path() + "/huge.form";
  std::ofstream(sparse).close();
  ASSERT_EQ(truncate(sparse.c_str(), off_t{3} << 30), 0);  // sparse: takes no room
  // A FIFO that no program writes to would block the tool in open.
  const std::string fifo = folder.Path() + "/fifo.form";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::vector<std::string> Args;
    const char* Error;
  } refused[] = {
      {{"check", "/dev/zero"}, "/dev/zero: cannot read: not a regular file\n"},
      {{"check", fifo}, "/fifo.form: cannot read: not a regular file\n"},
      {{"format", sparse},
       "huge.form: cannot read: larger than 67108864 bytes, the most a form may hold "
       "(--max-size raises it)\n"},
      {{"check", "--max-size", "100", "bar.form"}, "bar.form: cannot read: larger than 100 bytes"},
      {{"dump", "--max-size=200", "bar.form"}, "bar.form: cannot read: larger than 200 bytes"},
  };
  for (const auto& c : refused) {
    const TRun run = LumoForm(c.Args);
    EXPECT_EQ(run.Status, 1) << c.Error;
    EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
  }
  const TRun raised = LumoForm({"check", "--max-size", "1K", "bar.form"});
  EXPECT_EQ(raised.Status, 0) << raised.Err;
}

// The limit holds to the byte, for a file, whose size is known before reading, and for a
// pipe, which is read up to it.
TEST(LumoFormCheck, ReadsAFormOfExactlyTheLimitFromAFileOrAPipeAndRefusesOneByteMore) {
  const std::string text = ReadText(std::string(LUMO_FORM_DATA) + "/bar.form");
  const std::string size = std::to_string(text.size()), less = std::to_string(text.size() - 1);
  const struct {
    const char* File;
    std::optional<std::string> Input;
  } sources[] = {{"bar.form", std::nullopt}, {"/dev/stdin", text}};
  for (const auto& source : sources) {
    SCOPED_TRACE(source.File);
    const TRun exact = LumoForm({"check", "--max-size", size, source.File}, {source.Input});
    EXPECT_EQ(exact.Status, 0) << exact.Err;
    const TRun over = LumoForm({"check", "--max-size", less, source.File}, {source.Input});
    EXPECT_EQ(over.Status, 1);
    EXPECT_EQ(over.Err, std::string(source.File) + ": cannot read: larger than " + less +
                            " bytes, the most a form may hold (--max-size raises it)\n");
  }
}

// A form too large for the memory the tool may take is an error that names the file and
// its size, not an exception's name.
TEST(LumoFormCheck, AFormTooLargeForMemoryIsRefusedByNameAndSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
#endif
  const TTempFolder folder;
  const std::string sparse = folder.Path() + "/huge.form";
  std::ofstream(sparse).close();
  ASSERT_EQ(truncate(sparse.c_str(), off_t{2} << 30), 0);  // sparse: takes no room
  TRunWith small;
  small.AddressSpace = rlim_t{1} << 30;
  const TRun run = LumoForm({"check", "--max-size", "4G", sparse}, small);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, sparse + ": cannot read: not enough memory for a form of 2147483648 bytes\n");
}

TEST(LumoFormCommandLine, RefusesWhatItCannotFollowWithAUsageMessage) {
  // Several cases sit just past what is allowed: 1995 was no leap year, so February 29 has the
  // right shape but is no date, and 86400001 is one millisecond more than a day.
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate", "bar.form"}, "unknown command 'frobnicate'"},
      {{"check"}, "check needs at least one form file"},
      {{"format", "bar.form", "odd.form"}, "format takes one form file"},
      {{"dump"}, "dump: no form file given"},
      {{"dump", "--time", "1995-02-29T00:00:00", "bar.form"},
       "'1995-02-29T00:00:00' is not a date and time YYYY-MM-DDTHH:MM:SS"},
      {{"dump", "--time", "1995-10-25 13:04:38", "bar.form"}, "is not a date and time"},
      {{"dump", "--keys", "caps,shift", "bar.form"}, "unknown key 'shift'"},
      {{"dump", "--keys", "caps:up", "bar.form"}, "only ':down' may follow"},
      {{"dump", "--run", "-5", "bar.form"}, "--run: '-5' is not a number of milliseconds"},
      {{"dump", "--run", "86400001", "bar.form"}, "is not a number of milliseconds 0..86400000"},
      {{"dump", "--run", "10x", "bar.form"}, "--run: '10x' is not a number of milliseconds"},
      {{"check", "--max-size", "1X", "bar.form"}, "--max-size: '1X' is not a number of bytes"},
      {{"format", "bar.form", "--max-size"}, "option '--max-size' needs a value"},
      {{"dump", "--width", "wide", "bar.form"}, "--width: 'wide' is not a size in pixels"},
      {{"dump", "--height"}, "option '--height' needs a value"},
      {{"dump", "--colour", "red", "bar.form"}, "unknown option '--colour'"},
      {{"dump", "bar.form", "odd.form"}, "more than one form file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    const TRun run = LumoForm(c.Args);
    // Status 2 sets a bad command line apart from a bad form, which gives 1. The usage text must
    // come along with the specific message.
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("usage: lumo-form"), std::string::npos) << run.Err;
  }
}

#ifdef LUMO_FORM_RENDER

// Left and Top are as dump prints them: for a panel of the bar they count from the bar, not from
// the form.
struct TPlace {
  int Left, Top, Width, Height;
};

// The places of the controls of a dump, by path.
std::map<std::string, TPlace> Places(const std::string& dump) {
  std::map<std::string, TPlace> places;
  for (const std::string& line : Lines(dump)) {
    std::istringstream fields(line);
    std::string path, cls;
    TPlace p{};
    // Reading stops before the last two columns, so spaces in a control's text do no harm. A
    // timer's line has a dash where a number is expected; the extraction fails and the line is
    // skipped.
    if (fields >> path >> cls >> p.Left >> p.Top >> p.Width >> p.Height) places[path] = p;
  }
  return places;
}

TEST(LumoFormRender, DrawsTheBarsPanelBordersWhereTheDumpPlacesThem) {
  const TTempFolder folder;
  const std::string png = folder.Path() + "/bar.png";
  const TRun render = LumoForm(With({"render", "bar.form", "-o", png}, kBarOptions));
  ASSERT_EQ(render.Status, 0) << render.Err;
  const TRun dump = LumoForm(With({"dump", "bar.form"}, kBarOptions));
  ASSERT_EQ(dump.Status, 0) << dump.Err;
  const std::map<std::string, TPlace> places = Places(dump.Out);

  Lumo::TQtImage image;
  ASSERT_TRUE(Lumo::LoadImageFile(png, image));
  // The picture is the form's client area: 446 × 125 less the frame and caption.
  ASSERT_EQ(image.Width, 440);
  ASSERT_EQ(image.Height, 100);

  // The bar has no border of its own, so its panels count from its top left.
  const TPlace bar = places.at("Form1.LumoStatusBar1");
  // The frame's colour is taken from the picture itself, at panel 6's top left corner: (0 + 1, 73
  // + 1) = (1, 74). The test thus checks where the frames run, without fixing their colour.
  const Lumo::TRGB frame = image.Pixel(bar.Left + places.at("Form1.LumoStatusBar1[6]").Left,
                                       bar.Top + places.at("Form1.LumoStatusBar1[6]").Top);
  // Only 0 to 6 are panels; 7 and 8 are timers, which Places leaves out, so at() would throw for
  // them.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE("panel " + std::to_string(i));
    const TPlace p = places.at("Form1.LumoStatusBar1[" + std::to_string(i) + "]");
    const int left = bar.Left + p.Left, top = bar.Top + p.Top;
    // The last pixel inside the panel, hence the -1: panel 0 spans columns 339 to 438 and rows 74
    // to 98. The middles below keep the samples away from the corners, where two edges meet.
    const int right = left + p.Width - 1, bottom = top + p.Height - 1;
    const int midX = left + p.Width / 2, midY = top + p.Height / 2;
    // The one-pixel frame runs along all four edges...
    EXPECT_EQ(image.Pixel(left, midY), frame);
    EXPECT_EQ(image.Pixel(right, midY), frame);
    EXPECT_EQ(image.Pixel(midX, top), frame);
    EXPECT_EQ(image.Pixel(midX, bottom), frame);
    // ...with the raised bevel inside it and the bar's face outside it.
    EXPECT_NE(image.Pixel(left + 1, midY), frame);
    EXPECT_NE(image.Pixel(midX, top - 1), frame);
  }
}

TEST(LumoFormRender, AFailedWriteIsAnErrorAndLeavesNothingBehind) {
  const TTempFolder temp;
  const std::string& folder = temp.Path();
  struct TCase {
    std::string Output;
    std::string Error;
  };
  // Three different failures: a device on which writing fails, a parent folder that does not
  // exist, and a target that is itself a folder.
  const TCase cases[] = {
      {"/dev/full", "/dev/full: cannot write: No space left on device"},
      {folder + "/missing/bar.png",
       folder + "/missing/bar.png: cannot write: No such file or directory"},
      {folder, folder + ": cannot write: Is a directory"},
  };
  for (const TCase& c : cases) {
    const TRun run = LumoForm(With({"render", "bar.form", "-o", c.Output}, kBarOptions));
    EXPECT_EQ(run.Status, 1) << c.Output;
    EXPECT_NE(run.Err.find(c.Error + "\n"), std::string::npos) << run.Err;
  }
  // A picture that is written replaces the file whole; no temporary file stays beside it.
  const std::string png = folder + "/bar.png";
  // The temporary stream closes the file at the end of the statement, so the old content is on
  // disk before render starts.
  std::ofstream(png) << "an older picture";
  ASSERT_EQ(LumoForm(With({"render", "bar.form", "-o", png}, kBarOptions)).Status, 0);
  Lumo::TQtImage image;
  EXPECT_TRUE(Lumo::LoadImageFile(png, image));
  std::remove(png.c_str());
  // rmdir removes only an empty folder, so it succeeds only if nothing but the picture was there.
  // The failed runs above used the same folder, so their leftovers would show here too.
  EXPECT_EQ(rmdir(folder.c_str()), 0) << "render left files in " << folder;
}

// A picture that replaces a file keeps the file's permissions, but no set-user-ID,
// set-group-ID or sticky bit: what render writes is never a program to run as another.
TEST(LumoFormRender, AReplacedFileKeepsItsPermissionBitsOnly) {
  const TTempFolder folder;
  const std::string png = folder.Path() + "/bar.png";
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so a file made
  // without copying the permissions would be noticed. 07755 adds the three special bits, and 0755
  // must come out.
  for (const mode_t mode : {mode_t{0640}, mode_t{07755}}) {
    std::ofstream(png) << "an older picture";
    // The mode is set after the writing, since a write can clear the set-user-ID and set-group-ID
    // bits.
    ASSERT_EQ(chmod(png.c_str(), mode), 0);
    ASSERT_EQ(LumoForm(With({"render", "bar.form", "-o", png}, kBarOptions)).Status, 0);
    struct stat info {};
    ASSERT_EQ(stat(png.c_str(), &info), 0);
    // Masking with 07777 drops the file type but keeps the special bits, so one that survived
    // would make the comparison fail.
    EXPECT_EQ(info.st_mode & 07777, mode & 0777) << std::oct << mode;
  }
  std::remove(png.c_str());
}

TEST(LumoFormRender, RefusesAWindowLargerThanItPaints) {
  const TRun run =
      LumoForm({"render", "--width", "32767", "--height", "32767", "bar.form", "-o", "/dev/null"});
  // Status 1 and not 2: 32767 is accepted as a size on the command line, and the refusal comes
  // only once the form's window is known. The message is searched in two parts because the
  // window's actual size stands between them.
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("bar.form: a window of "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("is larger than render paints (at most 8192 x 8192)"), std::string::npos)
      << run.Err;
}

#endif

}  // namespace
