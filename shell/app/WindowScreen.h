#pragma once
// The window's picture as the drawing side keeps it: the game view copies it, asks for a
// full repaint when the platform wants one, and reloads skins.
class QPainter;
class QRect;

namespace pilezo2 {

class WindowScreen {
 public:
  virtual ~WindowScreen() = default;
  // Copies the area of the screen image to the same place of the painter, whose transform
  // scales it onto the view (under the drawing lock).
  virtual void paint(QPainter& painter, const QRect& area) = 0;
  virtual void repaintAll(bool withWell) = 0;
  virtual void loadBackground() = 0;
  virtual void loadBlockTiles() = 0;
};

}  // namespace pilezo2
