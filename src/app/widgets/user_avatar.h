#pragma once

#include "models/my_profile.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The user's picture clipped to a circle, else their initials on a primary tint ("?" with no
// profile).
class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(std::optional<MyProfile> profile, int size, QWidget* parent = nullptr);

    void setProfile(const std::optional<MyProfile>& profile);
    QString initials() const;
    bool showsPicture() const { return !_picture.isNull(); }
    bool isLoading() const { return _loading; }

    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _load(const QString& url);

    std::optional<MyProfile> _profile;
    int _size;
    QString _pictureUrl;
    QImage _picture;
    bool _loading = false;
    int _request = 0; // drops a picture that arrives after the profile changed
};
