#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws the icon on a 64 by 64 grid, scaled to `size` pixels.
QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);

  // Tile.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x24, 0x4f, 0x86));
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

  // Binary block: a grid of cells in two shades.
  static const char kBits[4][4] = {{1, 0, 1, 1}, {0, 1, 1, 0}, {1, 1, 0, 1}, {0, 1, 0, 0}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      p.setBrush(kBits[r][c] ? QColor(0xff, 0xc8, 0x3d) : QColor(0x7f, 0xa6, 0xd6));
      p.drawRect(QRectF(8 + c * 5.5, 14 + r * 5.5, 4.5, 4.5));
    }
  }

  // Text page with a folded corner and lines.
  QPainterPath page;
  page.moveTo(38, 10);
  page.lineTo(50, 10);
  page.lineTo(57, 17);
  page.lineTo(57, 44);
  page.lineTo(38, 44);
  page.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.setBrush(QColor(0x24, 0x4f, 0x86));
  for (int i = 0; i < 5; ++i) p.drawRect(QRectF(41, 20 + i * 4.5, i % 2 ? 10 : 13, 2));

  // Two-way arrow below.
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(14, 53), QPointF(50, 53));
  p.drawPolyline(QPolygonF({QPointF(20, 47), QPointF(13, 53), QPointF(20, 59)}));
  p.drawPolyline(QPolygonF({QPointF(44, 47), QPointF(51, 53), QPointF(44, 59)}));
  return pixmap;
}

}  // namespace

QIcon applicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(drawIcon(size));
  return icon;
}
