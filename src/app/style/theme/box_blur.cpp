/*
 * Blurs an image in place by sliding a window along each row and then each column, so the work per
 * pixel does not grow with the radius. The entry point picks the channel count from the image
 * depth. One scratch line serves all passes, and the same routine handles both directions: for
 * columns, the pixel step and the line stride simply swap places.
 */
#include "style/theme/box_blur.h"

#include <array>
#include <vector>

namespace theme {

namespace {

// One pass over every line of `channels` bytes a pixel; `step` is the distance between two
// pixels of a line and `stride` between two lines.
template <int channels>
void blurLines(uchar* bits, int lines, int length, qsizetype step, qsizetype stride, int radius,
               std::vector<uchar>& line) {
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uchar* first = bits + l * stride;
        // The sums below still need the unblurred values of pixels already overwritten, so the
        // line is copied first.
        for (int i = 0; i < length; ++i)
            for (int c = 0; c < channels; ++c)
                line[i * channels + c] = first[i * step + c];
        std::array<int, channels> sum{};
        for (int i = 0; i <= radius && i < length; ++i)
            for (int c = 0; c < channels; ++c)
                sum[c] += line[i * channels + c];
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < channels; ++c)
                first[i * step + c] = uchar(sum[c] / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            for (int c = 0; c < channels; ++c) {
                if (out >= 0)
                    sum[c] -= line[out * channels + c];
                if (in < length)
                    sum[c] += line[in * channels + c];
            }
        }
    }
}

template <int channels> void blurImage(QImage& image, int radius, int passes) {
    const int w = image.width();
    const int h = image.height();
    uchar* bits = image.bits(); // detaches once, not at every pixel
    const qsizetype stride = image.bytesPerLine();
    std::vector<uchar> line(std::size_t(qMax(w, h)) * channels);
    for (int pass = 0; pass < passes; ++pass) {
        blurLines<channels>(bits, h, w, channels, stride, radius, line);
        blurLines<channels>(bits, w, h, stride, channels, radius, line);
    }
}

} // namespace

void boxBlur(QImage& image, int radius, int passes) {
    if (radius <= 0 || image.isNull())
        return;
    // An image of another depth is left unchanged.
    if (image.depth() == 8)
        blurImage<1>(image, radius, passes);
    else if (image.depth() == 32)
        blurImage<4>(image, radius, passes);
}

} // namespace theme
