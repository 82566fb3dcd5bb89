#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

// Handing a text or a file to another program.
namespace share {

struct Outcome {
    enum Kind { failed, copied, saved };
    Kind kind = failed;
    QString path; // the written file, for `saved`
};

class Sharer {
public:
    virtual ~Sharer() = default;
    virtual QCoro::Task<Outcome> shareText(QString text) = 0;
    // `fileName` is a bare name; `text` goes with the file.
    virtual QCoro::Task<Outcome> shareFile(QByteArray bytes, QString fileName, QString mimeType,
                                           QString text) = 0;
};

// The desktop has no share sheet: a text goes to the clipboard (`copied`, for the caller's
// toast); a file is written under a free name in the downloads folder, its text goes to the
// clipboard and the file is opened with its default program (`saved`).
class DesktopSharer : public Sharer {
public:
    QCoro::Task<Outcome> shareText(QString text) override;
    QCoro::Task<Outcome> shareFile(QByteArray bytes, QString fileName, QString mimeType,
                                   QString text) override;
};

// Keeps what was shared and gives `answer`; stands in for the platform in tests.
class RecordingSharer : public Sharer {
public:
    struct Shared {
        QString text;
        QByteArray bytes; // empty for a text
        QString fileName;
        QString mimeType;
    };

    QCoro::Task<Outcome> shareText(QString text) override;
    QCoro::Task<Outcome> shareFile(QByteArray bytes, QString fileName, QString mimeType,
                                   QString text) override;

    QList<Shared> shared;
    Outcome answer{Outcome::copied, {}};
};

// The desktop's unless replaced.
Sharer& current();
// Null restores the desktop's.
void setCurrent(std::shared_ptr<Sharer> sharer);

QCoro::Task<Outcome> shareText(QString text);
QCoro::Task<Outcome> shareFile(QByteArray bytes, QString fileName, QString mimeType, QString text);

} // namespace share
