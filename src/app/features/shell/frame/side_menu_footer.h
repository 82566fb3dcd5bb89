#pragma once

#include "models/my_profile.h"
#include "models/tenant_context.h"
#include "platform/state/state.h"
#include "widgets/basics/tap_surface.h"

#include <QString>

#include <optional>

class TextBlock;
class UserAvatar;

// The foot of the side menu: the user's avatar, name and role line; a tap anywhere on it
// opens the user sheet.
class SideMenuFooter : public TapSurface {
    Q_OBJECT
public:
    SideMenuFooter(const TenantContext& tenant, state::Container& container,
                   QWidget* parent = nullptr);

    void setTenant(const TenantContext& tenant);

    // The profile's display name, else the context's user name, else empty.
    static QString nameFor(const TenantContext& tenant, const std::optional<MyProfile>& profile);
    // "Super admin" for a super administrator, else the organization role's label, else
    // "Soporte" for other platform staff, else empty.
    static QString roleLineFor(const TenantContext& tenant);

    QString name() const;
    QString roleLine() const;
    UserAvatar* avatar() const { return _avatar; }

protected:
    QPainterPath focusRingPath() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where a press tints the footer and the ring is drawn.
    QRectF pressRect() const;
    static constexpr qreal pressRadius = 10;
    void render();

    TenantContext _tenant;
    std::optional<MyProfile> _profile;
    UserAvatar* _avatar = nullptr;
    TextBlock* _name = nullptr;
    TextBlock* _role = nullptr;
};
