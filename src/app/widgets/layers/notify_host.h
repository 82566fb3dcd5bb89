#pragma once

#include "widgets/layers/notice.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class NoticeLayer;

// Placed around the routed pages; shows the notices of Notify one at a time, in the order they
// came, above every page, dialog and sheet of its window. The newest host is the one Notify
// reaches.
class NotifyHost : public QWidget {
    Q_OBJECT
public:
    explicit NotifyHost(QWidget* child = nullptr, QWidget* parent = nullptr);
    ~NotifyHost() override;

    QWidget* child() const { return _child; }
    bool hasNotice() const { return !_queue.isEmpty(); }
    // The notice on screen (the head of the queue), or null.
    const Notice* current() const { return _queue.isEmpty() ? nullptr : &_queue.first(); }
    qsizetype queued() const { return _queue.size(); }

private:
    friend class Notify;

    void _add(Notice notice);
    void _open();
    void _dismiss();
    void _act();

    QPointer<QWidget> _child;
    QList<Notice> _queue;
    QPointer<NoticeLayer> _layer;
    bool _closing = false;
};
