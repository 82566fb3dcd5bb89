#pragma once

#include <QString>

#include <memory>

// The system clipboard behind an interface, so tests read what a control copied.
namespace clipboard {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// The application's clipboard (QGuiApplication::clipboard()).
class SystemClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

// Keeps the text in memory; stands in for the system in tests.
class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override { _text = text; }
    QString text() const override { return _text; }

private:
    QString _text;
};

// The system clipboard unless replaced.
Clipboard& current();
// Null restores the system clipboard.
void setCurrent(std::shared_ptr<Clipboard> clipboard);

void setText(const QString& text);
QString text();

} // namespace clipboard
