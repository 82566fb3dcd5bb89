#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class QPainter;
class QPainterPath;
class QRectF;

// A picture from a network address for a widget to paint: loading while it comes, then the
// picture, or none when it could not be had. A later address drops the answer of an earlier one.
class RemotePicture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Blanks are trimmed; an empty address means no picture. The same address loads once.
    void setUrl(const QString& url);

    const QImage& image() const { return _image; }
    bool isLoading() const { return _loading; }

    // Scales `picture` to cover `box`, centred, and paints it inside `clip`.
    static void paintCovering(QPainter& painter, const QImage& picture, const QRectF& box,
                              const QPainterPath& clip, qreal devicePixelRatio);

signals:
    void changed();

private:
    QString _url;
    QImage _image;
    bool _loading = false;
    int _request = 0;
};
