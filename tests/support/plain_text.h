#pragma once

#include <QString>

#include <string>

namespace support {

// Lower case without accents, as a user types a search: "Azúcar" reads "azucar".
inline QString plainText(const std::string& value) {
    const QString decomposed =
        QString::fromStdString(value).toLower().normalized(QString::NormalizationForm_D);
    QString out;
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

} // namespace support
