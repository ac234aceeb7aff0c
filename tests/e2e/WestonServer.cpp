/*
 * Runs a headless weston in a private runtime folder and turns its screen into pixel arrays. The
 * constructor waits for the compositor's socket, which Environment() then names for client
 * programs and for the screenshot tool alike. Each Screenshot() call runs that tool in the shots
 * subfolder, decodes the PNG it leaves there and deletes it.
 */
#include "WestonServer.h"

#include <png.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace LumoE2E {

namespace {

constexpr const char* kSocket = "wayland-lumo";

// An unreadable or damaged file gives an image of width 0, because the size is set only after the
// whole picture has been decoded.
TScreenImage ReadPng(const std::string& path) {
  TScreenImage result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, so the loop below can walk rgb as one run of
  // three-byte pixels.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return result;
  }
  result.Width = static_cast<int>(image.width);
  result.Height = static_cast<int>(image.height);
  result.Pixels.reserve(rgb.size() / 3);
  // Packs each pixel with red highest: bytes 0x12, 0x34, 0x56 become 0x123456.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    result.Pixels.push_back(static_cast<unsigned>(rgb[i]) << 16 |
                            static_cast<unsigned>(rgb[i + 1]) << 8 | rgb[i + 2]);
  return result;
}

}  // namespace

TWestonServer::TWestonServer() : folder_("lumo-weston") {
  // The runtime folder of a session, which only its owner may enter.
  chmod(folder_.Path().c_str(), 0700);
  std::filesystem::create_directory(folder_ / "shots");
  server_ = std::make_unique<TChildProcess>(
      std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman",
                               // Lets weston-screenshooter photograph the screen.
                               "--debug", std::string("--socket=") + kSocket, "--idle-time=0",
                               "--width=1024", "--height=768", "--log=" + (folder_ / "weston.log")},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder_.Path(),
                               "WAYLAND_DISPLAY=", "DISPLAY="});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!std::filesystem::exists(folder_ / kSocket)) {
    if (!server_->Running() || std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("weston did not start; see its log in " + (folder_ / "weston.log"));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TWestonServer::~TWestonServer() {
  // Stops weston while the folder with its socket and log still exists.
  server_.reset();
}

std::vector<std::string> TWestonServer::Environment() const {
  return {"XDG_RUNTIME_DIR=" + folder_.Path(), std::string("WAYLAND_DISPLAY=") + kSocket,
          "QT_QPA_PLATFORM=wayland", "DISPLAY="};
}

TScreenImage TWestonServer::Screenshot() const {
  // The screenshooter writes its picture into the folder it runs in.
  const std::string shots = folder_ / "shots";
  std::vector<std::string> env = Environment();
  env.push_back("SHOTS=" + shots);
  // The folder reaches the shell as a quoted variable, so spaces or quotes in its path are not
  // parsed as script.
  if (RunProgram({"sh", "-c", "cd \"$SHOTS\" && exec weston-screenshooter"}, env, 10000) != 0)
    return {};
  TScreenImage image;
  for (const auto& entry : std::filesystem::directory_iterator(shots)) {
    image = ReadPng(entry.path());
    // Emptying the folder leaves the next call only its own picture to find, whatever the tool
    // names it.
    std::filesystem::remove(entry.path());
  }
  return image;
}

}  // namespace LumoE2E
