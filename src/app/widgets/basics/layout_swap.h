#pragma once

class QLayout;
class QWidget;

namespace layout_swap {

// Puts `fresh` where `old` stands in `layout` and lets `old` go: hidden and out of its parent
// at once, deleted once the loop turns (it may be the widget whose event is running). The
// layout's item for `old` is freed here, which replaceWidget leaves to its caller.
void replace(QLayout* layout, QWidget* old, QWidget* fresh);

// Empties the layout: its widgets hidden and deleted once the loop turns (one of them may be
// the widget whose event is running), its items freed.
void clear(QLayout* layout);

// Hidden, out of its parent and deleted once the loop turns; nothing for null.
void discard(QWidget* widget);

} // namespace layout_swap
