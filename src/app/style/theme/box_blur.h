#pragma once

#include <QImage>

namespace theme {

// Blurs `image` in place with `passes` rounds of a running-sum box blur of `radius` over its
// rows, then its columns; three rounds come close to a Gaussian. Pixels beyond the edges count as
// clear. Takes 8-bit alpha and 32-bit images.
void boxBlur(QImage& image, int radius, int passes = 3);

} // namespace theme
