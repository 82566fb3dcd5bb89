#pragma once

#include <QString>
#include <QStringView>

// The Spanish noun by which texts name the device the program runs on, with the articles its
// gender asks for, so callers never spell "esta"/"este" themselves.
struct DeviceNoun {
    QStringView noun;
    bool masculine;

    static const DeviceNoun computer;

    QString each() const;               // "cada computadora"
    QString thisOne() const;            // "esta computadora"
    QString thisOneCapitalized() const; // "Esta computadora"
    QString ofThe() const;              // "de la computadora"

    friend bool operator==(const DeviceNoun&, const DeviceNoun&) = default;
};

inline constexpr DeviceNoun DeviceNoun::computer{u"computadora", false};

struct ThisDevice {
    static const DeviceNoun& nounOf();
};
