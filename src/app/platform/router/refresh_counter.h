#pragma once

#include <QObject>

namespace router {

// A number that tells its listeners when it goes up; the router checks its redirect again then.
class RefreshCounter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int value() const { return _value; }
    void raise() {
        ++_value;
        emit changed(_value);
    }

signals:
    void changed(int value);

private:
    int _value = 0;
};

} // namespace router
