#pragma once
#include <QIcon>

namespace pilezo2 {

// Icon 102: the picture shipped in resources/icon, or one drawn here (a few falling
// blocks) when it is missing.
QIcon appIcon();

}  // namespace pilezo2
