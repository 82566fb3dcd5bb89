/*
 * Reads the text of the sales queue into a list of sales, writes such a list back as text, and
 * tells whether a text already is what a list would be written as. Reading is one forward pass:
 * read() walks the outer list, entry() takes each object apart, and Scanner checks the syntax and
 * moves the shared position. The payload is checked but not turned into a tree; its bytes go
 * straight into the sale. The first failure stops the pass, and its message is returned in place
 * of a list, so a damaged text gives no partial result. Writing and comparing work on the entry
 * text that each sale already holds.
 */
#include "services/offline/queue_file.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace queue_file {

namespace {

// Plain comparisons do not depend on the locale and are defined for negative chars, which
// std::isdigit is not.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Appends code point `cp` as UTF-8.
void appendUtf8(std::string& out, char32_t cp) {
    // The caller must pass neither a surrogate nor a value past U+10FFFF; escape() sees to that.
    // For example, U+20AC takes the three-byte branch and becomes E2 82 AC.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// JSON as nlohmann's parser takes it (RFC 8259, well-formed UTF-8 only, no number that overflows
// a double, a leading byte-order mark skipped), read without recursion: the depth is a count.
class Scanner {
public:
    Scanner(std::string_view text, int maxDepth)
        : _begin(text.data()), _at(text.data()), _end(text.data() + text.size()),
          _maxDepth(maxDepth) {}

    const QString& error() const { return _error; }

    // Only the first message is kept, with the position at that moment, so a caller may report a
    // failure again without hiding its cause. It returns false so that checks can end in `return
    // fail(...)`.
    bool fail(const char* what) {
        if (_error.isEmpty())
            _error = QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(_at - _begin);
        return false;
    }

    void skipBom() {
        if (_end - _at >= 3 && std::memcmp(_at, "\xEF\xBB\xBF", 3) == 0)
            _at += 3;
    }

    // Just the four blanks JSON allows; std::isspace would also let vertical tabs and form feeds
    // through.
    void skipSpace() {
        while (_at < _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t'))
            ++_at;
    }

    // The next byte past blanks, or 0 at the end.
    char next() {
        skipSpace();
        return _at < _end ? *_at : '\0';
    }

    // The byte is passed over only when it matches, so on failure the reported position is that of
    // the unexpected byte.
    bool expect(char c, const char* what) {
        if (next() != c)
            return fail(what);
        ++_at;
        return true;
    }

    // The JSON parser takes a null byte for the end of the text, as C strings end.
    bool atEnd() {
        skipSpace();
        return _at == _end || *_at == '\0';
    }

    // Call it only with the position on an opening bracket, and pair it with close() on the
    // matching one. The depth is checked before moving on, so the error points at the bracket that
    // went too deep.
    bool open() {
        if (++_depth > _maxDepth)
            return fail("nested too deep");
        ++_at;
        return true;
    }
    void close() {
        --_depth;
        ++_at;
    }

    // A text at the quote; decoded into `out` when given.
    bool string(std::string* out);
    // A number; `integer` tells whether it has neither fraction nor exponent.
    bool number(std::string_view* token, bool* integer);
    // Any value, checked and passed over.
    bool value();
    // An entry's field: a text, an integer or an object, each or null for none; any other value
    // is checked and passed over, and `wrong` says so.
    bool text(std::optional<QString>* out, bool* wrong);
    // These readers return false only for broken JSON, which ends the pass. A well-formed value of
    // another type returns true with `wrong` set, leaving the caller to decide.
    bool integer(std::optional<qint64>* out, bool* wrong);
    bool object(std::optional<std::string_view>* out, bool* wrong);

    // "true", "false" or "null", spelled out.
    bool literal(const char* word, std::size_t length);

    const char* position() const { return _at; }

private:
    bool escape(std::string* out);
    bool hex4(char32_t* out);

    // The pointers lead into the caller's text, which must outlive the scanner and the views taken
    // from it.
    const char* const _begin;
    const char* _at;
    const char* const _end;
    const int _maxDepth;
    int _depth = 0;
    QString _error;
};

bool Scanner::hex4(char32_t* out) {
    // This one check covers the four reads below, which have no bounds check of their own.
    if (_end - _at < 4)
        return fail("a short \\u escape");
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *_at++;
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= char32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= char32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= char32_t(c - 'A' + 10);
        else
            return fail("a \\u escape that is not hexadecimal");
    }
    *out = value;
    return true;
}

// Called with the position just past the backslash. A null `out` still checks the escape but
// stores nothing.
bool Scanner::escape(std::string* out) {
    if (_at == _end)
        return fail("a text cut after a backslash");
    char decoded;
    switch (*_at++) {
    case '"':
        decoded = '"';
        break;
    case '\\':
        decoded = '\\';
        break;
    case '/':
        decoded = '/';
        break;
    case 'b':
        decoded = '\b';
        break;
    case 'f':
        decoded = '\f';
        break;
    case 'n':
        decoded = '\n';
        break;
    case 'r':
        decoded = '\r';
        break;
    case 't':
        decoded = '\t';
        break;
    case 'u': {
        char32_t cp;
        if (!hex4(&cp))
            return false;
        // A high surrogate takes its low half along below, so a low one met here has no partner.
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return fail("a lone low surrogate");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            char32_t low;
            if (_end - _at < 2 || _at[0] != '\\' || _at[1] != 'u')
                return fail("a high surrogate without its low one");
            _at += 2;
            if (!hex4(&low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail("a high surrogate without its low one");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out)
            appendUtf8(*out, cp);
        return true;
    }
    default:
        return fail("an unknown escape");
    }
    if (out)
        *out += decoded;
    return true;
}

bool Scanner::string(std::string* out) {
    ++_at; // the opening quote
    // Bytes without escapes are gathered as a run and appended in one go, at the next backslash or
    // at the closing quote. `out` is appended to, not cleared, so a caller that reuses it must
    // empty it first.
    const char* run = _at;
    while (_at < _end) {
        const auto c = static_cast<unsigned char>(*_at);
        if (c == '"') {
            if (out)
                out->append(run, _at);
            ++_at;
            return true;
        }
        if (c == '\\') {
            if (out)
                out->append(run, _at);
            ++_at;
            if (!escape(out))
                return false;
            // The next run starts after the whole escape, so its raw characters are not copied
            // next to the decoded one.
            run = _at;
            continue;
        }
        if (c < 0x20)
            return fail("a control character in a text");
        if (c < 0x80) {
            ++_at;
            continue;
        }
        // Well-formed UTF-8 (Unicode's table 3-7): no overlong form, no surrogate, none past
        // U+10FFFF.
        const auto byte = [&](std::ptrdiff_t i) {
            // Past the end this gives 0, which lies outside the ranges tail() is asked for, so a
            // sequence cut off by the end of the text is refused without reading beyond it.
            return _at + i < _end ? static_cast<unsigned char>(_at[i]) : 0u;
        };
        const auto tail = [&](std::ptrdiff_t i, unsigned low = 0x80, unsigned high = 0xBF) {
            const unsigned b = byte(i);
            return b >= low && b <= high;
        };
        // Zero stands for refused, and it stays so for lead bytes no branch names: stray
        // continuation bytes, C0, C1 and F5 upwards. The narrower second-byte ranges do the rest:
        // E0 80 would be overlong, ED A0 a surrogate, and F4 90 past U+10FFFF.
        int length = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = tail(1) ? 2 : 0;
        else if (c == 0xE0)
            length = tail(1, 0xA0) && tail(2) ? 3 : 0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            length = tail(1) && tail(2) ? 3 : 0;
        else if (c == 0xED)
            length = tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
        else if (c == 0xF0)
            length = tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            length = tail(1) && tail(2) && tail(3) ? 4 : 0;
        else if (c == 0xF4)
            length = tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
        if (length == 0)
            return fail("a text that is not UTF-8");
        _at += length;
    }
    return fail("a text that does not end");
}

bool Scanner::number(std::string_view* token, bool* integer) {
    const char* start = _at;
    if (_at < _end && *_at == '-')
        ++_at;
    if (_at == _end || !isDigit(*_at))
        return fail("a number without digits");
    // A leading zero stands alone. Of "01" only the 0 is read, and the caller then finds a 1 where
    // a comma or bracket belongs.
    if (*_at == '0') {
        ++_at;
    } else {
        while (_at < _end && isDigit(*_at))
            ++_at;
    }
    // Marks the end of the integer digits; the overflow test below counts digits from here.
    const char* integerEnd = _at;
    bool fraction = false;
    bool exponent = false;
    if (_at < _end && *_at == '.') {
        fraction = true;
        ++_at;
        if (_at == _end || !isDigit(*_at))
            return fail("a number without digits after its point");
        while (_at < _end && isDigit(*_at))
            ++_at;
    }
    if (_at < _end && (*_at == 'e' || *_at == 'E')) {
        exponent = true;
        ++_at;
        if (_at < _end && (*_at == '+' || *_at == '-'))
            ++_at;
        if (_at == _end || !isDigit(*_at))
            return fail("a number without digits in its exponent");
        while (_at < _end && isDigit(*_at))
            ++_at;
    }
    *token = std::string_view(start, std::size_t(_at - start));
    *integer = !fraction && !exponent;
    // Only these can pass the largest double, which the JSON parser refuses as an overflow; a
    // number too small for a double is zero to it.
    if (exponent || token->size() > 300) {
        // The value itself is thrown away, since the syntax is already checked and only the range
        // is in question.
        double parsed;
        const auto [end, code] = std::from_chars(start, _at, parsed);
        if (code == std::errc::result_out_of_range) {
            // Out of range both ways: an overflow when the value is at least one.
            const char* digits = *start == '-' ? start + 1 : start;
            // The sum of this and the exponent tells the two directions apart. For 1e400 it is 1 +
            // 400, an overflow; for 1e-400 it is 1 - 400, which is accepted as too small.
            long long magnitude = 0; // the power of ten of the first significant digit, plus one
            const char* p = digits;
            while (p < integerEnd && *p == '0')
                ++p;
            if (p < integerEnd) {
                magnitude = integerEnd - p;
            } else if (fraction) {
                const char* q = integerEnd + 1;
                while (q < _at && *q == '0')
                    ++q;
                // Counts the zeros after the point: 0.001 has two, so its magnitude is -2, one
                // above its power of ten, -3.
                magnitude = -(q - integerEnd - 1);
            }
            long long power = 0;
            if (exponent) {
                const char* e = integerEnd;
                while (*e != 'e' && *e != 'E')
                    ++e;
                ++e;
                const bool negative = *e == '-';
                if (*e == '+' || *e == '-')
                    ++e;
                // Stopping past a billion keeps a very long exponent from overflowing `power`, and
                // the direction is clear long before that.
                for (; e < _at; ++e) {
                    power = power * 10 + (*e - '0');
                    if (power > 1'000'000'000)
                        break;
                }
                if (negative)
                    power = -power;
            }
            if (magnitude + power > 0)
                return fail("a number past the largest double");
        } else if (code != std::errc()) {
            return fail("a number that cannot be read");
        }
    }
    return true;
}

// What follows the word is not looked at: "nullx" passes here, and the caller then refuses the x.
bool Scanner::literal(const char* word, std::size_t length) {
    if (std::size_t(_end - _at) < length || std::memcmp(_at, word, length) != 0)
        return fail("an unknown word");
    _at += length;
    return true;
}

// Walks nested values with a stack of awaited closings instead of recursion, so deep nesting uses
// heap rather than call stack. For {"a":[1,2]} it pushes }, passes the key, pushes ], reads 1 and
// 2, pops both closings and returns on the empty stack.
bool Scanner::value() {
    // The closing bracket of every list and object open inside this value.
    std::vector<char> closings;
    for (;;) {
        // One value, or the start of a list or object.
        const char c = next();
        bool opened = false;
        if (c == '{' || c == '[') {
            if (!open())
                return false;
            const char closing = c == '{' ? '}' : ']';
            // An empty list or object is closed at once and then handled like any finished value.
            // Testing for it only here is also why a trailing comma fails: in [1,] the ] is met
            // where a value must start.
            if (next() == closing) {
                close();
            } else {
                closings.push_back(closing);
                opened = true;
                if (closing == '}') {
                    if (next() != '"')
                        return fail("an object key that is not a text");
                    if (!string(nullptr) || !expect(':', "an object key without its colon"))
                        return false;
                }
            }
        } else if (c == '"') {
            if (!string(nullptr))
                return false;
        } else if (c == '-' || isDigit(c)) {
            std::string_view token;
            bool integer;
            if (!number(&token, &integer))
                return false;
        } else if (c == 't') {
            if (!literal("true", 4))
                return false;
        } else if (c == 'f') {
            if (!literal("false", 5))
                return false;
        } else if (c == 'n') {
            if (!literal("null", 4))
                return false;
        } else {
            // next() gives 0 both at the end and for a null byte in the text, so the position
            // decides which message fits.
            return fail(_at == _end ? "the text ends before a value" : "not a value");
        }
        if (opened)
            continue;
        // After a value: closings, then a comma before the next one, or the end of this value.
        for (;;) {
            if (closings.empty())
                return true;
            const char after = next();
            // Only the innermost closing is accepted, so a list ended by a brace, as in [1}, is
            // refused.
            if (after == closings.back()) {
                close();
                closings.pop_back();
                continue;
            }
            if (after != ',')
                return fail("a missing comma or closing bracket");
            ++_at;
            // Inside an object a comma must be followed by a key and colon before the outer loop
            // reads the value; inside a list the value comes directly.
            if (closings.back() == '}') {
                if (next() != '"')
                    return fail("an object key that is not a text");
                if (!string(nullptr) || !expect(':', "an object key without its colon"))
                    return false;
            }
            break;
        }
    }
}

bool Scanner::text(std::optional<QString>* out, bool* wrong) {
    const char c = next();
    *wrong = false;
    if (c == '"') {
        std::string decoded;
        if (!string(&decoded))
            return false;
        *out = QString::fromUtf8(decoded.data(), qsizetype(decoded.size()));
        return true;
    }
    // An earlier value of a repeated key is dropped here, so a later null or wrong type does not
    // leave the old text behind.
    out->reset();
    if (c == 'n')
        return literal("null", 4);
    *wrong = true;
    return value();
}

// Only a number written without fraction or exponent counts, so both 1.0 and 1e2 set `wrong`. So
// does an integer below the qint64 range or above the quint64 range.
bool Scanner::integer(std::optional<qint64>* out, bool* wrong) {
    const char c = next();
    *wrong = false;
    out->reset();
    if (c == 'n')
        return literal("null", 4);
    if (c != '-' && !isDigit(c)) {
        *wrong = true;
        return value();
    }
    std::string_view token;
    bool whole;
    if (!number(&token, &whole))
        return false;
    if (!whole) {
        *wrong = true;
        return true;
    }
    const char* end = token.data() + token.size();
    qint64 parsed;
    if (std::from_chars(token.data(), end, parsed).ec == std::errc()) {
        *out = parsed;
        return true;
    }
    // Past qint64 but within quint64 the JSON tree keeps it as unsigned, which the reader took
    // modulo 2^64; kept so, rather than a whole file unreadable for it.
    quint64 large;
    // The minus sign is ruled out because a negative number has no unsigned form to fall back on.
    // 18446744073709551615 passes and becomes -1.
    if (token.front() != '-' && std::from_chars(token.data(), end, large).ec == std::errc()) {
        *out = qint64(large);
        return true;
    }
    *wrong = true;
    return true;
}

bool Scanner::object(std::optional<std::string_view>* out, bool* wrong) {
    const char c = next();
    *wrong = false;
    out->reset();
    if (c == 'n')
        return literal("null", 4);
    // Taken after next() has skipped the blanks, so the view runs from the opening brace to the
    // closing one. It points into the scanned text and copies nothing.
    const char* start = _at;
    if (!value())
        return false;
    if (c == '{')
        *out = std::string_view(start, std::size_t(_at - start));
    else
        *wrong = true;
    return true;
}

// One entry at its opening brace. A repeated key takes its last value, as in the JSON tree, so
// a wrong type counts only when no later value of its key replaces it.
bool entry(Scanner& scanner, QList<PendingSale>& sales) {
    if (!scanner.open())
        return false;
    std::optional<QString> key;
    std::optional<qint64> organizationId;
    std::optional<std::string_view> payload;
    std::optional<QString> total;
    std::optional<QString> chargedAt;
    std::optional<qint64> attempts;
    std::optional<QString> lastError;
    // One flag for each known field, rewritten whenever its key is read again.
    // {"attempts":"x","attempts":2} therefore ends with a clear flag and the value 2.
    bool wrong[7] = {};
    if (scanner.next() != '}') {
        std::string name;
        for (;;) {
            if (scanner.next() != '"')
                return scanner.fail("an object key that is not a text");
            name.clear();
            if (!scanner.string(&name) || !scanner.expect(':', "an object key without its colon"))
                return false;
            bool read;
            if (name == "key")
                read = scanner.text(&key, &wrong[0]);
            else if (name == "organizationId")
                read = scanner.integer(&organizationId, &wrong[1]);
            else if (name == "payload")
                read = scanner.object(&payload, &wrong[2]);
            else if (name == "total")
                read = scanner.text(&total, &wrong[3]);
            else if (name == "chargedAt")
                read = scanner.text(&chargedAt, &wrong[4]);
            else if (name == "attempts")
                read = scanner.integer(&attempts, &wrong[5]);
            else if (name == "lastError")
                read = scanner.text(&lastError, &wrong[6]);
            else
                read = scanner.value();
            if (!read)
                return false;
            if (scanner.next() == '}')
                break;
            if (!scanner.expect(',', "a missing comma or closing brace"))
                return false;
        }
    }
    scanner.close();
    // Checked only after the closing brace, when no later value can replace a wrong one. The
    // reported position is thus just past the entry, not at the value.
    for (const bool typeIsWrong : wrong) {
        if (typeIsWrong)
            return scanner.fail("an entry with a value of a wrong type");
    }
    if (!key)
        return scanner.fail("an entry without its key");
    if (!payload)
        return scanner.fail("an entry without its payload");
    // Reached only when the whole entry has passed. An absent or null total, chargedAt or attempts
    // gets the same default as in PendingSale::fromJson, and fromFile copies the payload bytes, so
    // the sale does not depend on the scanned text.
    sales.push_back(PendingSale::fromFile(
        std::move(*key), organizationId, *payload, total.value_or(QStringLiteral("0")),
        chargedAt.value_or(QString()), attempts.value_or(0), std::move(lastError)));
    return true;
}

} // namespace

// `maxDepth` counts the outer list and the entry too: a payload with no lists or objects inside it
// already needs 3. An empty list is a valid result and differs from a failure, which has no list
// at all.
Read read(std::string_view text, int maxDepth) {
    Scanner scanner(text, maxDepth);
    scanner.skipBom();
    const auto unreadable = [&] { return Read{std::nullopt, scanner.error()}; };
    // A text that is not a list fails either way, but it is scanned first so that a syntax error
    // is named before the wrong shape: {} gives "not a list", while {] is reported for its bad
    // key.
    if (scanner.next() != '[') {
        if (scanner.value() && !scanner.atEnd())
            scanner.fail("text after the value");
        if (scanner.error().isEmpty())
            scanner.fail("not a list");
        return unreadable();
    }
    if (!scanner.open())
        return unreadable();
    QList<PendingSale> sales;
    if (scanner.next() != ']') {
        for (;;) {
            // Also catches a trailing comma, since the ] after it is not an entry.
            if (scanner.next() != '{') {
                scanner.fail("an entry that is not an object");
                return unreadable();
            }
            if (!entry(scanner, sales))
                return unreadable();
            const char after = scanner.next();
            if (after == ']')
                break;
            if (!scanner.expect(',', "a missing comma or closing bracket"))
                return unreadable();
        }
    }
    scanner.close();
    // Anything but blanks after the list makes the whole text unreadable, except that a null byte
    // counts as its end.
    if (!scanner.atEnd()) {
        scanner.fail("text after the list");
        return unreadable();
    }
    return Read{std::move(sales), {}};
}

// Joins the ready-made entry texts without serializing again. The size is exact, so the array is
// allocated once: entries of 100 and 120 bytes need 2 brackets, 1 comma and 220 bytes, 223 in all.
// The max keeps an empty list, written as [], from counting -1 commas.
QByteArray text(const QList<PendingSale>& sales) {
    qsizetype size = 2 + std::max<qsizetype>(0, sales.size() - 1);
    for (const PendingSale& sale : sales)
        size += sale.fileText().size();
    QByteArray out;
    out.reserve(size);
    out += '[';
    for (qsizetype i = 0; i < sales.size(); ++i) {
        if (i > 0)
            out += ',';
        out += sales.at(i).fileText();
    }
    out += ']';
    return out;
}

// Gives the same answer as comparing with text(sales), but without building that copy. The
// comparison is byte for byte, so a text with the same sales but other spacing does not match.
bool holds(std::string_view text, const QList<PendingSale>& sales) {
    std::size_t size = 2 + std::size_t(std::max<qsizetype>(0, sales.size() - 1));
    for (const PendingSale& sale : sales)
        size += std::size_t(sale.fileText().size());
    // The size test must come first. It is at least 2, so front() and back() have bytes to read,
    // and equal sizes keep the reads in the loop below inside the text.
    if (text.size() != size || text.front() != '[' || text.back() != ']')
        return false;
    std::size_t at = 1;
    for (qsizetype i = 0; i < sales.size(); ++i) {
        if (i > 0 && text[at++] != ',')
            return false;
        const QByteArray& entry = sales.at(i).fileText();
        if (std::memcmp(text.data() + at, entry.constData(), std::size_t(entry.size())) != 0)
            return false;
        at += std::size_t(entry.size());
    }
    return true;
}

} // namespace queue_file
