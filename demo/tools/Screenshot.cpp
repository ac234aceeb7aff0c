// Saves a picture of an X window as a PNG file: the first window whose title is TITLE,
// waiting up to SECONDS for it to appear, with the frame a window manager put around it,
// or the whole screen without a title. `make demo` uses it to show what the demonstration
// program drew on a virtual X server, as a user sees the window.
//
//   lumo_screenshot OUT.png [TITLE [SECONDS]]
//
// The PNG is written without compression, so that the tool needs nothing beyond Xlib.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The CRC-32 that ends every PNG chunk, computed a byte at a time through a table built on the
// first call. The inversions on entry and exit cancel between calls, so passing an earlier result
// as crc continues that checksum over more bytes; the default 0 starts a new one.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Appends v with its highest byte first, the order PNG and the zlib trailer require: 0x01020304
// goes out as 01 02 03 04.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends one PNG chunk. type must hold at least four characters, of which exactly four are
// copied. The length counts the body alone, while the CRC covers type and body but not the length,
// hence start is taken after the length is written.
void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& body) {
  Put32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& data) {
  // The two header bytes read as one big-endian number must be a multiple of 31: 0x7801 is 30721,
  // or 31 × 991.
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t at = 0;
  // The test stands at the end so that empty data still yields one final block, of length zero.
  do {
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465.
    const std::size_t n = std::min<std::size_t>(65535, data.size() - at);
    // Bit 0 marks the last block; the zero bits above it select the stored type and pad to a whole
    // byte.
    out.push_back(at + n == data.size() ? 1 : 0);
    // The length and then its complement go low byte first, unlike the checksum: 4465 is 0x1171,
    // written 71 11 8E EE.
    out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    out.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < data.size());
  // Adler-32 of the uncompressed data. Reducing at each byte keeps both sums below 65521, so each
  // fits its 16-bit half; the single byte 01 gives 0x00020002.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

// The first window under parent, itself included, whose name is title.
Window FindWindow(Display* display, Window parent, std::string_view title) {
  char* name = nullptr;
  if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
    const bool match = title == name;
    XFree(name);
    if (match) return parent;
  }
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) != 0) {
    // Depth first, stopping at the first match. Children that are not viewable are skipped with
    // everything below them, since XGetImage needs a viewable window.
    for (unsigned i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable)
        found = FindWindow(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
  }
  return found;
}

// The top-level window that holds window: the frame a window manager reparented it into,
// or window itself when none did.
Window TopLevel(Display* display, Window window) {
  // Climbs until the parent is the root; the root itself has parent 0. If a query fails, the
  // window reached so far is the answer.
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return window;
    if (children != nullptr) XFree(children);
    if (parent == 0 || parent == root) return window;
    window = parent;
  }
}

// The position of the mask's lowest set bit: 0xFF0000 gives 16. A zero mask gives 0 instead of
// looping forever.
int Shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

// Exits with 2 for a wrong number of arguments, 1 when the display, window, pixels or output file
// fails, and 0 once the picture is written.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s OUT.png [TITLE [SECONDS]]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  const std::string title = argc > 2 ? argv[2] : "";
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "lumo_screenshot: cannot open the X display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  Window window = root;
  if (!title.empty()) {
    window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The search comes before the clock is checked, so even a wait of 0 seconds looks once.
    while ((window = FindWindow(display, root, title)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (window == 0) {
      std::fprintf(stderr, "lumo_screenshot: no window titled \"%s\"\n", title.c_str());
      XCloseDisplay(display);
      return 1;
    }
    window = TopLevel(display, window);
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "lumo_screenshot: cannot read the window's pixels\n");
    XCloseDisplay(display);
    return 1;
  }
  const int width = image->width, height = image->height;
  // The visual's masks tell where each colour sits and its largest value. With a red mask of
  // 0xF800 the shift is 11 and the maximum 31, so a red of 16 scales to 131.
  const int rs = Shift(image->red_mask), gs = Shift(image->green_mask),
            bs = Shift(image->blue_mask);
  const unsigned long rm = image->red_mask >> rs, gm = image->green_mask >> gs,
                      bm = image->blue_mask >> bs;
  auto scale = [](unsigned long v, unsigned long max) {
    return static_cast<std::uint8_t>(max == 0 ? 0 : v * 255 / max);
  };
  std::vector<std::uint8_t> raw;
  // Each row takes one filter byte and three bytes per pixel: a 2 × 2 picture needs 14.
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      raw.push_back(scale((p >> rs) & rm, rm));
      raw.push_back(scale((p >> gs) & gm, gm));
      raw.push_back(scale((p >> bs) & bm, bm));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  // IHDR must come first and IEND last; the whole picture goes into a single IDAT.
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", {});
  std::ofstream file(out, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened also ends up here, because its stream has already failed.
  if (!file) {
    std::fprintf(stderr, "lumo_screenshot: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
