#pragma once

#include "features/shell/frame/tab_bar.h"
#include "models/company.h"
#include "models/company_summary.h"
#include "models/tenant_context.h"
#include "navigation/nav_item.h"
#include "platform/state/state.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

namespace more_screen {

// The colour of a page's icon tile on the More page; blue for a page the table does not name.
QColor tileColorFor(const QString& path);

// The groups as the More page lists them: an item that a tab already opens is left out unless
// it opens to two or more pages, and a group left without items is dropped.
QList<NavGroup> listedGroups(const QList<NavGroup>& visible, const QList<AppTab>& tabs);

} // namespace more_screen

// "/dashboard/mas": the account, the company switch, every page no tab offers, this computer's
// printer, the appearance, the sign-out and the brand.
class MoreScreen : public QWidget {
    Q_OBJECT
public:
    explicit MoreScreen(state::Container& container = state::root(), QWidget* parent = nullptr);

private:
    void _render();
    QWidget* _companySection();
    QWidget* _groupSection(const NavGroup& group);
    void _go(const QString& path);

    state::Container& _container;
    std::optional<TenantContext> _tenant;
    QList<CompanySummary> _companies;
    std::optional<Company> _company;
    // The entries opened during this visit; a rebuild keeps them open.
    QSet<QString> _open;
    QWidget* _content = nullptr;
    QPointer<QWidget> _list;
};
