#pragma once

#include "models/my_profile.h"

#include <QWidget>

#include <optional>

// The user's picture clipped to a circle, else their initials on a primary tint ("?" with no
// profile).
class RemotePicture;

class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(std::optional<MyProfile> profile, int size, QWidget* parent = nullptr);

    void setProfile(const std::optional<MyProfile>& profile);
    QString initials() const;
    bool showsPicture() const;
    bool isLoading() const;

    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<MyProfile> _profile;
    int _size;
    RemotePicture* _picture;
};
