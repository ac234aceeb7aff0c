// The reference for bench/led-source.sh: a plain Qt program that shows the lock keys from the
// keyboard LEDs under FOLDER (laid out as /sys/class/leds), the best plain way: a window of
// three labels; a QFileSystemWatcher on the folder, at whose change the folder is read again
// with readdir (no stat per entry) and the brightness files of the first four LEDs of each
// lock are opened and kept; a 1 s timer reads those again. It runs for SECONDS while the
// script plugs keyboards in and out, and measures the loop as lumo-led-source does: it
// prints the longest gap between two ticks of a 1 ms precise timer, less the millisecond,
// and the process's CPU time over the span, both in milliseconds.
//
//   lumo-bare-qt-leds FOLDER SECONDS

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

constexpr std::array<const char*, 3> kLocks{"::capslock", "::numlock", "::scrolllock"};
constexpr std::size_t kPerLock = 4;

class TLeds {
 public:
  explicit TLeds(std::string folder) : folder_(std::move(folder)) {}
  ~TLeds() { Close(); }

  void Scan() {
    Close();
    DIR* dir = opendir(folder_.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
      const std::size_t length = std::strlen(entry->d_name);
      for (std::size_t lock = 0; lock < kLocks.size(); ++lock) {
        const std::size_t suffix = std::strlen(kLocks[lock]);
        if (length <= suffix || fds_[lock].size() == kPerLock ||
            std::strcmp(entry->d_name + length - suffix, kLocks[lock]) != 0)
          continue;
        const std::string path = folder_ + "/" + entry->d_name + "/brightness";
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) fds_[lock].push_back(fd);
      }
    }
    closedir(dir);
  }
  // Whether an LED of lock is lit.
  bool Lit(std::size_t lock) const {
    for (const int fd : fds_[lock]) {
      char text[16];
      const ssize_t got = pread(fd, text, sizeof text - 1, 0);
      if (got > 0 && std::strtol((text[got] = '\0', text), nullptr, 10) > 0) return true;
    }
    return false;
  }

 private:
  void Close() {
    for (auto& fds : fds_) {
      for (const int fd : fds) close(fd);
      fds.clear();
    }
  }
  std::string folder_;
  std::array<std::vector<int>, 3> fds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER SECONDS\n", argv[0]);
    return 2;
  }
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QWidget window;
  window.setWindowTitle("Bare Qt LEDs");
  auto* layout = new QHBoxLayout(&window);
  std::array<QLabel*, 3> labels{};
  for (QLabel*& label : labels) layout->addWidget(label = new QLabel);
  TLeds leds(argv[1]);
  const auto show = [&] {
    static const std::array<const char*, 3> names{"CAP", "NUM", "SCR"};
    for (std::size_t lock = 0; lock < labels.size(); ++lock)
      labels[lock]->setText(leds.Lit(lock) ? names[lock] : "");
  };
  leds.Scan();
  show();
  QFileSystemWatcher watcher({QString::fromLocal8Bit(argv[1])});
  QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
    leds.Scan();
    show();
  });
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, show);
  reader.start(1000);
  window.show();
  QApplication::processEvents();

  QElapsedTimer clock;
  qint64 last = -1, longest = 0;
  QTimer meter;
  meter.setTimerType(Qt::PreciseTimer);
  QObject::connect(&meter, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last >= 0 && now - last > longest) longest = now - last;
    last = now;
  });
  const double cpuBefore = CpuMs();
  clock.start();
  meter.start(1);
  QTimer::singleShot(std::atoi(argv[2]) * 1000, &app, &QApplication::quit);
  app.exec();
  std::printf("%.2f %.1f\n", longest / 1e6 - 1, CpuMs() - cpuBefore);
  return 0;
}
