#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// Reading product codes with the device's camera, one after another. The desktop has no camera
// scanner: a barcode reader types each code into the field that has the keyboard, ending it
// with Enter, so the camera path is never offered there.
namespace barcode_scanner {

// What the caller made of one code, shown to the seller: whether it was taken.
struct Answer {
    QString message;
    bool ok = false;

    bool operator==(const Answer&) const = default;
};

// Gets each accepted code, trimmed.
using OnCode = std::function<QCoro::Task<Answer>(QString)>;

class Scanner {
public:
    virtual ~Scanner() = default;
    virtual bool isAvailable() const = 0;
    // Completes when the seller closes the scanner.
    virtual QCoro::Task<void> scanContinuously(QWidget* context, OnCode onCode) = 0;
};

class DesktopScanner : public Scanner {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<void> scanContinuously(QWidget* context, OnCode onCode) override;
};

// A camera that reads `codes` in order, each once its previous answer came, and keeps the
// answers; stands in for one in tests.
class ScriptedScanner : public Scanner {
public:
    bool isAvailable() const override { return true; }
    QCoro::Task<void> scanContinuously(QWidget* context, OnCode onCode) override;

    QStringList codes;
    QList<Answer> answers;
    int opened = 0;
};

// The desktop's unless replaced.
Scanner& current();
// Null restores the desktop's.
void setCurrent(std::shared_ptr<Scanner> scanner);

bool isAvailable();
QCoro::Task<void> scanContinuously(QWidget* context, OnCode onCode);

} // namespace barcode_scanner
