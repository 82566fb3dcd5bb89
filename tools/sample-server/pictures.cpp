/*
 * Draws product pictures in memory and encodes them as PNG. productPicture() picks the colours and
 * a form, draw() fills a Canvas with shapes given as distance functions, and png() packs the
 * resulting bytes into chunks. Each fill paints over what is already there, so the order of the
 * calls in draw() is the layering. The canvas size comes from `side`, while the shapes use fixed
 * pixel coordinates laid out for 192 by 192.
 */
#include "pictures.h"

#include "dice.h"
#include "server.h"
#include "store.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace pictures {

namespace {

// Channels run from 0 to 255 but stay fractional, so stacked blends lose nothing to rounding until
// Canvas::bytes().
struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const Rgb white{255, 255, 255};
const Rgb black{0, 0, 0};

// "#RRGGBB", else a neutral grey.
Rgb colourOf(const std::string& text) {
    // The length is tested as well as the parse: "#FFF" is valid hex but has three digits, so it
    // falls back to the grey. "#1E90FF" gives 30, 144, 255.
    const QString hex = QString::fromStdString(text).remove(QLatin1Char('#'));
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (hex.size() != 6 || !ok)
        return {148, 163, 184};
    return {double((value >> 16) & 0xFF), double((value >> 8) & 0xFF), double(value & 0xFF)};
}

// Signed distances in pixels: negative inside.
double box(double x, double y, double cx, double cy, double hw, double hh, double r) {
    // Measures from an inner rectangle shrunk by the corner radius r, then takes r off again,
    // which rounds the corners. r should not exceed hw or hh. With cx 96, cy 172, hw 54, hh 6 and
    // r 6, the centre gives qx -48 and qy 0, so the distance is -6: six pixels to the nearest
    // edge.
    const double qx = std::abs(x - cx) - (hw - r);
    const double qy = std::abs(y - cy) - (hh - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

double circle(double x, double y, double cx, double cy, double r) {
    return std::hypot(x - cx, y - cy) - r;
}

using Shape = std::function<double(double, double)>;

class Canvas {
public:
    // Dividing by side - 1 makes the last row, 191, reach exactly the bottom colour.
    explicit Canvas(Rgb top, Rgb bottom) : _pixels(std::size_t(side * side)) {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                _pixels[std::size_t(y * side + x)] = mix(top, bottom, double(y) / (side - 1));
    }

    // Edges get the share of the pixel the shape covers, so nothing is jagged.
    void fill(const Shape& shape, Rgb colour, double opacity = 1.0) {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The distance is taken at the pixel's centre, hence the + 0.5. An edge through
                // the centre gives a cover of 0.5, a centre 0.25 pixels outside gives 0.25, and
                // one half a pixel or more outside gives 0 and is left alone.
                const double cover = std::clamp(0.5 - shape(x + 0.5, y + 0.5), 0.0, 1.0);
                if (cover > 0) {
                    Rgb& p = _pixels[std::size_t(y * side + x)];
                    p = mix(p, colour, cover * opacity);
                }
            }
    }

    // Three bytes per pixel in R, G, B order, rows from the top with no padding: the layout png()
    // reads.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        out.reserve(_pixels.size() * 3);
        for (const Rgb& p : _pixels)
            for (const double c : {p.r, p.g, p.b})
                out.push_back(std::uint8_t(std::lround(std::clamp(c, 0.0, 255.0))));
        return out;
    }

private:
    std::vector<Rgb> _pixels;
};

enum class Form { bag, bottle, box, carton, shirt, round, gift, cup, plate };

Form formOf(const std::string& category) {
    // The first word of the table found anywhere in the name wins, so order matters: "plato de
    // carne" is round, because "carne" stands before "plato". A name with none of the words gets
    // the box.
    const QString name = folded(QString::fromStdString(category));
    const std::pair<const char*, Form> forms[] = {
        {"bebida", Form::bottle}, {"licor", Form::bottle},    {"lacteo", Form::carton},
        {"ropa", Form::shirt},    {"regalo", Form::gift},     {"fruta", Form::round},
        {"carne", Form::round},   {"saltena", Form::plate},   {"empanada", Form::plate},
        {"plato", Form::plate},   {"cafe", Form::cup},        {"abarrote", Form::bag},
        {"snack", Form::bag},     {"limpieza", Form::bottle}, {"cuidado", Form::bottle}};
    for (const auto& [word, form] : forms)
        if (name.contains(QLatin1String(word)))
            return form;
    return Form::box;
}

// productPicture() picks from this list by position, so adding, removing or moving a colour
// repaints existing products.
const std::array<Rgb, 10> packages = {
    Rgb{220, 38, 38}, Rgb{234, 88, 12}, Rgb{202, 138, 4},  Rgb{22, 163, 74},  Rgb{13, 148, 136},
    Rgb{2, 132, 199}, Rgb{79, 70, 229}, Rgb{147, 51, 234}, Rgb{219, 39, 119}, Rgb{71, 85, 105}};

// body colours the package itself and accent its label or trim. Every form is centred on or near x
// = 96, half the canvas width.
void draw(Canvas& c, Form form, Rgb body, Rgb accent) {
    const Rgb dark = mix(body, black, 0.3);
    const Rgb label = mix(white, accent, 0.08);
    // The ground shadow goes first, so the package covers its upper part.
    c.fill([](double x, double y) { return box(x, y, 96, 172, 54, 6, 6); }, black, 0.12);
    switch (form) {
    case Form::bottle:
        c.fill([](double x, double y) { return box(x, y, 96, 28, 15, 9, 3); }, dark);
        c.fill([](double x, double y) { return box(x, y, 96, 50, 12, 18, 4); }, body);
        c.fill([](double x, double y) { return box(x, y, 96, 114, 36, 58, 18); }, body);
        // The label has the body's half width of 36, so it runs from edge to edge; the accent
        // stripe then lies across its middle.
        c.fill([](double x, double y) { return box(x, y, 96, 118, 36, 22, 0); }, label);
        c.fill([](double x, double y) { return box(x, y, 96, 118, 36, 5, 0); }, accent);
        c.fill([](double x, double y) { return box(x, y, 76, 96, 5, 30, 5); }, white, 0.3);
        break;
    case Form::bag:
        c.fill([](double x, double y) { return box(x, y, 96, 106, 52, 62, 16); }, body);
        c.fill([](double x, double y) { return box(x, y, 96, 46, 52, 7, 3); }, dark);
        c.fill([](double x, double y) { return circle(x, y, 96, 112, 28); }, label);
        c.fill([](double x, double y) { return circle(x, y, 96, 112, 14); }, accent);
        break;
    case Form::carton:
        c.fill([](double x, double y) { return box(x, y, 96, 56, 38, 14, 4); }, dark);
        c.fill([](double x, double y) { return box(x, y, 96, 116, 42, 56, 6); }, body);
        c.fill([](double x, double y) { return box(x, y, 96, 118, 42, 24, 0); }, label);
        c.fill([](double x, double y) { return circle(x, y, 96, 118, 12); }, accent);
        break;
    case Form::shirt:
        c.fill([](double x, double y) { return box(x, y, 56, 76, 22, 18, 8); }, body);
        c.fill([](double x, double y) { return box(x, y, 136, 76, 22, 18, 8); }, body);
        c.fill([](double x, double y) { return box(x, y, 96, 112, 40, 56, 8); }, body);
        // The neck is no real hole: a pale circle at y 54 is painted over the trunk's top edge at
        // y 56, so it must come after the trunk.
        c.fill([](double x, double y) { return circle(x, y, 96, 54, 16); },
               mix(white, accent, 0.25));
        c.fill([](double x, double y) { return box(x, y, 96, 120, 14, 14, 3); }, accent);
        break;
    case Form::round:
        c.fill([](double x, double y) { return circle(x, y, 96, 108, 58); }, body);
        c.fill([](double x, double y) { return circle(x, y, 118, 46, 12); }, Rgb{34, 139, 34});
        c.fill([](double x, double y) { return circle(x, y, 74, 86, 16); }, white, 0.3);
        break;
    case Form::gift:
        c.fill([](double x, double y) { return box(x, y, 96, 116, 54, 48, 6); }, body);
        c.fill([](double x, double y) { return box(x, y, 96, 62, 60, 11, 4); }, dark);
        // Drawn after the lid so that the ribbon, from y 54 to 166, crosses both lid and box.
        c.fill([](double x, double y) { return box(x, y, 96, 110, 9, 56, 0); }, accent);
        c.fill([](double x, double y) { return circle(x, y, 82, 44, 12); }, accent);
        c.fill([](double x, double y) { return circle(x, y, 110, 44, 12); }, accent);
        break;
    case Form::cup:
        c.fill([](double x, double y) { return box(x, y, 96, 162, 62, 6, 6); }, dark);
        // A disc with a smaller pale disc on it leaves a ring for the handle. The cup comes next
        // and hides the ring up to x = 132, so only the part out to x = 156 sticks out.
        c.fill([](double x, double y) { return circle(x, y, 134, 110, 22); }, body);
        c.fill([](double x, double y) { return circle(x, y, 134, 110, 11); },
               mix(white, accent, 0.3));
        c.fill([](double x, double y) { return box(x, y, 90, 112, 42, 46, 12); }, body);
        c.fill([](double x, double y) { return box(x, y, 90, 74, 36, 6, 3); }, Rgb{120, 72, 40});
        break;
    case Form::plate:
        c.fill([](double x, double y) { return circle(x, y, 96, 112, 70); }, label);
        c.fill([](double x, double y) { return circle(x, y, 96, 112, 56); },
               mix(white, accent, 0.2));
        c.fill([](double x, double y) { return box(x, y, 96, 108, 46, 30, 28); }, body);
        c.fill([](double x, double y) { return box(x, y, 96, 84, 40, 5, 5); }, dark);
        break;
    case Form::box:
        c.fill([](double x, double y) { return box(x, y, 96, 108, 56, 58, 8); }, body);
        c.fill([](double x, double y) { return box(x, y, 96, 58, 56, 8, 6); },
               mix(body, white, 0.25));
        c.fill([](double x, double y) { return box(x, y, 96, 114, 56, 18, 0); }, label);
        c.fill([](double x, double y) { return box(x, y, 96, 114, 30, 5, 5); }, accent);
        break;
    }
}

std::uint32_t crc32(const QByteArray& bytes) {
    // Built once, on the first call: entry n is what eight shift steps make of the byte n, so the
    // loop below takes a whole byte at a time.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG's checksum starts from all ones and is inverted at the end; readers reject chunks
    // computed otherwise.
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char byte : bytes)
        c = table[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

QByteArray bigEndian(std::uint32_t value) {
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

void chunk(QByteArray& file, const char* type, const QByteArray& data) {
    // The length counts the data alone, but the checksum covers the type too. The empty IEND chunk
    // thus has length 0 and a checksum over its four letters.
    const QByteArray typed = QByteArray(type) + data;
    file += bigEndian(std::uint32_t(data.size())) + typed + bigEndian(crc32(typed));
}

} // namespace

std::string pathOf(long long productId) {
    return "/pictures/products/" + std::to_string(productId) + ".png";
}

QByteArray png(int width, int height, const std::vector<std::uint8_t>& rgb) {
    QByteArray rows;
    // rgb must hold at least width * height * 3 bytes, since rows are copied straight from it
    // unchecked. Each row takes one extra byte for its filter: 192 pixels make 577 bytes, and 192
    // rows 110,784.
    rows.reserve(height * (1 + width * 3));
    for (int y = 0; y < height; ++y) {
        rows += '\0'; // no filter
        rows.append(reinterpret_cast<const char*>(rgb.data()) + std::size_t(y) * width * 3,
                    width * 3);
    }
    QByteArray header = bigEndian(std::uint32_t(width)) + bigEndian(std::uint32_t(height));
    // The explicit length is needed because the literal holds zero bytes, where the constructor
    // would otherwise stop. With the two sizes it completes the 13 bytes of IHDR.
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no interlace
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", qCompress(rows, 9).mid(4)); // past qCompress's own length prefix
    chunk(file, "IEND", {});
    return file;
}

QByteArray productPicture(const Json& product, const Json* category) {
    const Rgb accent = colourOf(category ? row::text(*category, "color") : "");
    // Only the id feeds the seed (id 1 gives 7936, id 2 gives 15855), so a change of category
    // alters the form and accent but keeps the body colour.
    Dice dice(std::uint64_t(row::id(product)) * 7919U + 17U);
    const Rgb body = packages[std::size_t(dice.below(long(packages.size())))];
    Canvas canvas(mix(white, accent, 0.16), mix(white, accent, 0.4));
    draw(canvas, formOf(category ? row::text(*category, "name") : ""), body, accent);
    return png(side, side, canvas.bytes());
}

} // namespace pictures
