// Writes the seed inputs of BitmapFuzzer that are made rather than stored: the binary
// data of every form given (the glyphs of the project's forms) and small images encoded
// at each depth the encoder writes.
//
//   lumo_fuzz_seeds OUTPUT_FOLDER FORM...

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <lumo/Bitmap.h>
#include <lumo/Exceptions.h>
#include <lumo/FormParser.h>

namespace {

int written = 0;

void WriteSeed(const std::string& folder, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder + "/seed-" + std::to_string(++written), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteBinaryValues(const std::string& folder, const Lumo::TFormNode& node) {
  for (const Lumo::TFormProperty& p : node.Properties)
    if (p.Value.Kind == Lumo::TFormValueKind::Binary) WriteSeed(folder, p.Value.Bytes);
  for (const Lumo::TFormNode& child : node.Children) WriteBinaryValues(folder, child);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lumo_fuzz_seeds OUTPUT_FOLDER FORM...\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      WriteBinaryValues(folder, Lumo::ParseForm(text, argv[i]));
    } catch (const Lumo::Exception& e) {
      std::fprintf(stderr, "%s\n", e.Message().c_str());  // a broken fixture: no seeds
    }
  }
  // A 3 × 2 image in four colours of the standard palette.
  const std::vector<Lumo::TRGB> pixels = {{0, 0, 0},       {255, 0, 0}, {0, 0, 255},
                                          {255, 255, 255}, {0, 0, 0},   {255, 0, 0}};
  const Lumo::TBitmap image = Lumo::TBitmap::FromPixels(3, 2, pixels);
  for (int bits : {4, 8, 24}) WriteSeed(folder, image.EncodeData(bits));
  std::printf("%d bitmap seeds in %s\n", written, folder.c_str());
  return 0;
}
