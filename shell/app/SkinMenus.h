#pragma once
// The "&Musique", "&Image" and "&Blocs" popups: filled from their folders, one check mark
// on the current choice. Captions and names are Windows-1252.
#include <string>
#include <vector>

class QMenu;
class QMenuBar;

namespace pilezo2 {

// The popup captioned `caption` at the first level, else the popup of a second-level item
// with that text; null when none.
QMenu* findMenuPopup(const QMenuBar& bar, const char* caption);
// Keeps the first `keep` items, then a separator and one item per file of `folder` ending
// in `extension`, named without it, with commands base + keep, base + keep + 1, ...
void fillSkinMenu(QMenuBar& bar, const char* caption, int base, int keep, const char* folder,
                  const char* extension);
// The same over several folders (the player's own, then the shipped ones): one sorted list
// where a name the first folders gave is not repeated.
void fillSkinMenu(QMenuBar& bar, const char* caption, int base, int keep,
                  const std::vector<std::string>& folders, const char* extension);
// Checks the items whose text is `name` exactly and clears all the others.
void checkMenuByText(const QMenuBar& bar, const char* caption, const char* name);

}  // namespace pilezo2
