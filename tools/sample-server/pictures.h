#pragma once

#include "http.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

// Product pictures that the server draws itself, so the demo needs no image files.
namespace pictures {

constexpr int side = 192;

// Where this server answers a product's picture: "/pictures/products/<id>.png".
std::string pathOf(long long productId);

// A PNG of the product: a package shaped after its category, in its colours; the same bytes for
// the same product on every run.
QByteArray productPicture(const Json& product, const Json* category);

// A PNG file of 8-bit RGB pixels, rows from the top.
QByteArray png(int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace pictures
