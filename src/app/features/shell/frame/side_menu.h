#pragma once

#include "models/company.h"
#include "models/tenant_context.h"
#include "navigation/nav_item.h"
#include "platform/state/state.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;
class SideMenuBrand;
class SideMenuEntry;
class SideMenuFooter;

namespace side_menu {

// The company's name and logo above the entries; none while the company is not loaded.
struct Brand {
    std::optional<QString> name;
    std::optional<QString> logoUrl;

    bool operator==(const Brand&) const = default;
};

extern const state::Provider<Brand> brandProvider;

} // namespace side_menu

// The left column of the wide frame: the company's brand, the navigation catalogue the user
// may see (groups of entries, some of which open to show their child pages), a separator and
// the user footer. It stands on the sidebar colour and is 272 pixels wide in the frame.
class SideMenu : public QWidget {
    Q_OBJECT
public:
    SideMenu(const TenantContext& tenant, const QString& location,
             state::Container& container = state::root(), QWidget* parent = nullptr);

    // Rebuilds the entries when the visible catalogue changed; an entry whose item is still
    // there keeps its open state, a new one opens when it holds the location.
    void setTenant(const TenantContext& tenant);
    // Moves the selection only; no entry opens or closes.
    void setLocation(const QString& location);

    const QString& location() const { return _location; }
    const QList<NavGroup>& groups() const { return _groups; }
    // The group titles shown, in order.
    QStringList groupTitles() const;
    // The entry of the catalogue item with this path; null when the menu does not show it.
    SideMenuEntry* entryFor(const QString& path) const;
    const QList<SideMenuEntry*>& entries() const { return _entries; }
    SideMenuBrand* brand() const { return _brand; }
    SideMenuFooter* footer() const { return _footer; }

    static constexpr int menuWidth = 272;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildEntries();
    void go(const QString& path);

    state::Container& _container;
    TenantContext _tenant;
    QString _location;
    QList<NavGroup> _groups;
    SideMenuBrand* _brand = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QList<SideMenuEntry*> _entries;
    SideMenuFooter* _footer = nullptr;
};
