/*
 * Reads the profile and derives what the interface shows in place of a full name. initials()
 * builds on displayName(), so both fall back to the user name under the same condition, and the
 * name is then split into words and cut to first letters.
 */
#include "models/my_profile.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

// Split at runs of white space, as QString::trimmed understands it.
QList<QStringView> _words(QStringView text) {
    QList<QStringView> words;
    qsizetype start = -1;
    // Runs one step past the end, where i == text.size() counts as a space and closes the last
    // word: "Ana Paz" yields sliced(0, 3), then sliced(4, 3) at i = 7.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i].isSpace();
        if (space && start >= 0) {
            words.append(text.sliced(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

// The whole first grapheme, so that a surrogate pair or a letter with a combining accent is
// never cut in half.
QString _firstLetter(QStringView word) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word.data(), word.size());
    const qsizetype end = finder.toNextBoundary();
    return word.first(end > 0 ? end : word.size()).toString().toUpper();
}

} // namespace

MyProfile MyProfile::fromJson(const json::Value& value) {
    MyProfile profile;
    profile._id = fields::integer(value, "id", 0);
    profile._username = fields::text(value, "username", QString());
    profile._name = fields::text(value, "name");
    profile._lastName = fields::text(value, "last_name");
    profile._email = fields::text(value, "email");
    profile._mobile = fields::text(value, "mobile");
    profile._avatarUrl = fields::text(value, "avatar_url");
    return profile;
}

QString MyProfile::displayName() const {
    QStringList parts;
    for (const auto& part : {_name, _lastName}) {
        // Blank parts are skipped, but a kept part is joined untrimmed.
        if (part && !part->trimmed().isEmpty())
            parts.append(*part);
    }
    return parts.isEmpty() ? _username : parts.join(u' ');
}

QString MyProfile::initials() const {
    // The words are views into this string, so it must outlive them.
    const QString name = displayName();
    const QList<QStringView> words = _words(name);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString initials = _firstLetter(words[0]);
    // Takes the first two words, whichever field they came from: "Ana María" with "Paz" gives
    // "AM".
    if (words.size() > 1)
        initials += _firstLetter(words[1]);
    return initials;
}
