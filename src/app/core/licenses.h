#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Third-party licences the program must be able to show. Entries are produced only when read,
// so start-up pays nothing for texts nobody opens.
namespace licenses {

struct Entry {
    QStringList packages;
    QString text;
};

using Producer = std::function<Entry()>;

void add(Producer producer);
// Every registered entry, produced now, in registration order.
QList<Entry> entries();

// The licence of the bundled Poppins typeface, read from the program's assets.
void addBundledFonts();

} // namespace licenses
