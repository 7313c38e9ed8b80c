// Writes the application icon, as the Qt window draws it, to a Windows icon
// file (.ico) for the Win32 window's resources: one 32-bit image with alpha per
// size, as device-independent bitmaps.
//   datcodec-make-icon FILE.ico      (scripts/make-icon.sh)
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <vector>

#include "../AppIcon.h"

namespace {

void put16(QByteArray& b, unsigned v) {
  b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8 & 0xFF));
}
void put32(QByteArray& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// One icon image: a BITMAPINFOHEADER of twice the height (colour and mask),
// the BGRA rows bottom up, then the 1-bit mask rows, all clear (alpha decides).
QByteArray iconImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int size = image.width();
  QByteArray b;
  put32(b, 40);
  put32(b, size);
  put32(b, size * 2);
  put16(b, 1);   // planes
  put16(b, 32);  // bits per pixel
  put32(b, 0);   // BI_RGB
  const int maskStride = (size + 31) / 32 * 4;
  put32(b, size * size * 4 + maskStride * size);
  for (int i = 0; i < 4; ++i) put32(b, 0);
  for (int y = size - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) {
      b.append(static_cast<char>(qBlue(row[x]))).append(static_cast<char>(qGreen(row[x])));
      b.append(static_cast<char>(qRed(row[x]))).append(static_cast<char>(qAlpha(row[x])));
    }
  }
  b.append(QByteArray(maskStride * size, '\0'));
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datcodec-make-icon FILE.ico\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QIcon icon = applicationIcon();
  const int sizes[] = {16, 24, 32, 48};
  std::vector<QByteArray> images;
  for (int size : sizes) images.push_back(iconImage(icon.pixmap(size, size).toImage().scaled(size, size)));

  QByteArray file;
  put16(file, 0);
  put16(file, 1);  // icon
  put16(file, static_cast<unsigned>(images.size()));
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    file.append(static_cast<char>(sizes[i])).append(static_cast<char>(sizes[i]));
    file.append('\0').append('\0');  // no palette, reserved
    put16(file, 1);
    put16(file, 32);
    put32(file, static_cast<unsigned>(images[i].size()));
    put32(file, offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const QByteArray& image : images) file += image;

  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size()) {
    std::fprintf(stderr, "datcodec-make-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
