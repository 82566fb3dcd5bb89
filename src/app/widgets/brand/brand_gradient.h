#pragma once

#include <QGradientStops>
#include <QLinearGradient>
#include <QRectF>

// The brand's four colours, orange, pink, violet and light blue, from left to right.
namespace brand_gradient {

QGradientStops stops();

// Spans the whole box, left edge to right edge.
QLinearGradient across(const QRectF& box);

} // namespace brand_gradient
