#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text for ticket printers: single-byte code page 850, or plain ASCII for printers that
// cannot switch code pages.
namespace escpos {

// One byte (or a short ASCII run) per code point. Control characters become "?" (a tab a
// blank), so a typed name can never smuggle a printer command into the stream.
QByteArray encode(const QString& text, bool plain);

// Breaks the text into lines of at most `width` code points; later lines start with a
// hanging indent of at most half a line, and a word longer than a line is cut hard.
QStringList wrap(const QString& text, int width, int indent = 0);

} // namespace escpos

// Appends ESC/POS commands and text to one growing buffer; one per rendered ticket.
class EscPos {
public:
    // Initialises the printer, leaves the double-byte mode and selects code page 850.
    EscPos(int columns, bool plain);

    EscPos& center();
    EscPos& left();
    EscPos& bold(bool on);
    // Double width halves the columns that text and rules are laid out to.
    EscPos& size(bool wide = false, bool tall = false);
    EscPos& text(const QString& text, int indent = 0);
    // A full-width line of hyphens at the current size.
    EscPos& rule();
    EscPos& feed();
    EscPos& cut();

    QByteArray bytes() const { return _buffer; }

    int columns() const { return _columns; }
    bool plain() const { return _plain; }
    int scale() const { return _scale; }

private:
    int _columns;
    bool _plain;
    int _scale = 1;
    QByteArray _buffer;
};
