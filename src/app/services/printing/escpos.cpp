/*
 * Turns Unicode text into printer bytes: UTF-16 becomes whole code points, these are wrapped to a
 * column count, and each line is encoded in code page 850 or, when plain, in ASCII. EscPos appends
 * commands and text to one buffer in call order, so a style holds for what is appended after it.
 * Double width is also kept in _scale, by which text and rule divide the columns.
 */
#include "services/printing/escpos.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The letters and signs a Spanish ticket needs, at their code page 850 positions; anything
// else falls through to the ASCII replacements so it never prints as a wrong glyph.
int codePage850(char32_t c) {
    switch (c) {
    case U'á':
        return 160;
    case U'é':
        return 130;
    case U'í':
        return 161;
    case U'ó':
        return 162;
    case U'ú':
        return 163;
    case U'ü':
        return 129;
    case U'ñ':
        return 164;
    case U'×':
        return 158;
    case U'Á':
        return 181;
    case U'É':
        return 144;
    case U'Í':
        return 214;
    case U'Ó':
        return 224;
    case U'Ú':
        return 233;
    case U'Ü':
        return 154;
    case U'Ñ':
        return 165;
    case U'·':
        return 250;
    case U'¿':
        return 168;
    case U'¡':
        return 173;
    case U'«':
        return 174;
    case U'»':
        return 175;
    case U'º':
        return 167;
    case U'ª':
        return 166;
    case U'°':
        return 248;
    default:
        // Below any byte value, so the caller can tell "not in the table" from a real position.
        return -1;
    }
}

// Absent when the character has no ASCII stand-in; an empty text drops it.
const char* asciiReplacement(char32_t c) {
    switch (c) {
    case U'á':
        return "a";
    case U'é':
        return "e";
    case U'í':
        return "i";
    case U'ó':
        return "o";
    case U'ú':
    case U'ü':
        return "u";
    case U'Á':
        return "A";
    case U'É':
        return "E";
    case U'Í':
        return "I";
    case U'Ó':
        return "O";
    case U'Ú':
    case U'Ü':
        return "U";
    case U'ñ':
        return "n";
    case U'Ñ':
        return "N";
    case U'¿':
    case U'¡':
        return "";
    case U'«':
    case U'»':
    case U'\u201C':
    case U'\u201D':
        return "\"";
    case U'\u2018':
    case U'\u2019':
        return "'";
    case U'º':
    case U'°':
        return "o";
    case U'ª':
        return "a";
    case U'×':
        return "x";
    case U'·':
    case U'\u2014':
    case U'\u2013':
        return "-";
    case U'\u2026':
        return "...";
    default:
        return nullptr;
    }
}

void encodeInto(QByteArray& out, std::u32string_view text, bool plain) {
    for (const char32_t c : text) {
        if (c == U'\t') {
            out.append(' ');
        } else if (c == U'\r') {
            // The first half of a CR LF line end, which the lines were split on.
            continue;
        } else if (c < 0x20 || c == 0x7F) {
            // Typed text must never reach the printer as ESC, GS or FS commands.
            out.append('?');
        } else if (c < 0x80) {
            out.append(static_cast<char>(c));
        } else if (const int byte = plain ? -1 : codePage850(c); byte >= 0) {
            out.append(static_cast<char>(byte));
        } else if (const char* replacement = asciiReplacement(c)) {
            out.append(replacement);
        } else {
            out.append('?');
        }
    }
}

// Lone surrogates stay single units, so each still prints as one "?".
std::u32string codePoints(const QString& text) {
    std::u32string points;
    points.reserve(text.size());
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end) {
        const char16_t unit = *p++;
        // A surrogate pair becomes one code point, so an emoji counts as one column when wrapping
        // and prints as one "?".
        if (QChar::isHighSurrogate(unit) && p < end && QChar::isLowSurrogate(*p))
            points.push_back(QChar::surrogateToUcs4(unit, *p++));
        else
            points.push_back(unit);
    }
    return points;
}

// Breaks at spaces and line feeds into lines of at most width code points. Width 12 and indent 4
// turn "2 x Pizza doble" into "2 x Pizza" and "    doble", as joining them would take 15. Empty
// text gives one empty line, and a width below 1 returns the text unwrapped.
std::vector<std::u32string> wrapLines(std::u32string_view text, int width, int indent) {
    if (width < 1)
        return {std::u32string(text)};
    const std::size_t limit = static_cast<std::size_t>(width);
    // Capped at half the width so that a hard cut has room to advance on each line; a pad as wide
    // as the line would leave a step of 0 and an endless loop.
    const std::u32string pad(static_cast<std::size_t>(std::clamp(indent, 0, width / 2)), U' ');
    // The spaces the text starts with are kept for its first line, which is how callers indent;
    // other runs of spaces shrink to one.
    const std::u32string leading(
        text.substr(0, std::min(text.find_first_not_of(U' '), text.size())));

    std::vector<std::u32string> lines;
    std::u32string current;
    std::size_t paragraphStart = 0;
    while (true) {
        const std::size_t paragraphEnd = std::min(text.find(U'\n', paragraphStart), text.size());
        const std::u32string_view paragraph =
            text.substr(paragraphStart, paragraphEnd - paragraphStart);
        current.clear();
        std::size_t wordStart = 0;
        while (wordStart <= paragraph.size()) {
            const std::size_t wordEnd = std::min(paragraph.find(U' ', wordStart), paragraph.size());
            const std::u32string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
            wordStart = wordEnd + 1;
            // Two spaces in a row produce an empty word between them, which is skipped.
            if (word.empty())
                continue;
            if (!current.empty() && current.size() + 1 + word.size() <= limit) {
                current += U' ';
                current += word;
                continue;
            }
            if (!current.empty())
                lines.push_back(current);
            // Only the very first line gets the leading spaces. Every later one gets the pad, also
            // when it begins a new paragraph.
            current = lines.empty() ? leading : pad;
            current += word;
            if (current.size() > limit) {
                // Cut hard, each piece after the first indented; read once, not re-copied per line.
                const std::u32string whole = std::move(current);
                const std::size_t step = limit - pad.size();
                lines.push_back(whole.substr(0, limit));
                std::size_t at = limit;
                // With width 10 and indent 2, a word of 25 letters is cut into 10, 8 and 7. The
                // last piece is not pushed here but stays in current, so the next word can still
                // join it.
                for (; pad.size() + (whole.size() - at) > limit; at += step)
                    lines.push_back(pad + whole.substr(at, step));
                current = pad;
                current += std::u32string_view(whole).substr(at);
            }
        }
        // Also reached with no words, so an empty paragraph prints as a blank line and a text
        // ending in a line feed gets one at the end.
        lines.push_back(current);
        if (paragraphEnd >= text.size())
            break;
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

} // namespace

namespace escpos {

QByteArray encode(const QString& text, bool plain) {
    QByteArray out;
    out.reserve(text.size());
    encodeInto(out, codePoints(text), plain);
    return out;
}

QStringList wrap(const QString& text, int width, int indent) {
    QStringList lines;
    for (const std::u32string& line : wrapLines(codePoints(text), width, indent))
        lines.append(QString::fromStdU32String(line));
    return lines;
}

} // namespace escpos

EscPos::EscPos(int columns, bool plain) : _columns(columns), _plain(plain) {
    _buffer.reserve(1024);
    // The reset comes first because it would undo the other two commands, which leave the Kanji
    // mode and select code page 850. The byte values from codePage850 are right only under that
    // page.
    _buffer.append("\x1B\x40"
                   "\x1C\x2E"
                   "\x1B\x74\x02",
                   7);
}

EscPos& EscPos::center() {
    // Alignment takes effect at the start of a line, which holds after text() and rule() because
    // both end with a line feed.
    _buffer.append("\x1B\x61\x01", 3);
    return *this;
}

EscPos& EscPos::left() {
    // The length is given because the command ends in a zero byte, which would otherwise be taken
    // as the end of the string.
    _buffer.append("\x1B\x61\x00", 3);
    return *this;
}

EscPos& EscPos::bold(bool on) {
    _buffer.append("\x1B\x45", 2);
    _buffer.append(on ? '\x01' : '\x00');
    return *this;
}

EscPos& EscPos::size(bool wide, bool tall) {
    _buffer.append("\x1D\x21", 2);
    // The high half of the byte doubles the width and the low half the height; both together give
    // 0x11.
    _buffer.append(static_cast<char>((wide ? 0x10 : 0) | (tall ? 0x01 : 0)));
    // Only width changes how much fits: 32 columns hold 16 wide characters, while tall ones still
    // fit 32.
    _scale = wide ? 2 : 1;
    return *this;
}

EscPos& EscPos::text(const QString& text, int indent) {
    for (const std::u32string& line : wrapLines(codePoints(text), _columns / _scale, indent)) {
        encodeInto(_buffer, line, _plain);
        _buffer.append('\n');
    }
    return *this;
}

EscPos& EscPos::rule() {
    // The lower bound of 0 keeps a negative column count from reaching the QByteArray size.
    _buffer.append(QByteArray(std::max(0, _columns / _scale), '-'));
    _buffer.append('\n');
    return *this;
}

EscPos& EscPos::feed() {
    _buffer.append("\x1B\x64\x04", 3);
    return *this;
}

EscPos& EscPos::cut() {
    // Feeds the paper up to the cutter before cutting, and ends in a zero byte that needs the
    // explicit length.
    _buffer.append("\x1D\x56\x42\x00", 4);
    return *this;
}
