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

class QVBoxLayout;

#include <optional>

namespace more_screen {

// The colour of a page's icon tile on the More page; blue for a page the table does not name.
QColor tileColorFor(const QString& path);

// The groups as the More page lists them: an item that a tab already opens is left out unless
// it opens to two or more pages, and a group left without items is dropped.
QList<NavGroup> listedGroups(const QList<NavGroup>& visible, const QList<AppTab>& tabs);

// Everything the page shows that comes from the session, in one value: the page changes only
// when it does.
struct View {
    // The tenant context is known; before that the page is empty.
    bool ready = false;
    QList<NavGroup> groups;
    qint64 organizationId = 0;
    // The company row shows with two companies or more.
    QList<CompanySummary> companies;
    QString companyName;

    bool operator==(const View&) const = default;
};

View viewOf(const std::optional<TenantContext>& tenant, const QList<CompanySummary>& companies,
            const std::optional<Company>& company);

extern const state::Provider<View> viewProvider;

} // namespace more_screen

// "/dashboard/mas": the account, the company switch, every page no tab offers, this computer's
// printer, the appearance, the sign-out and the brand.
class MoreScreen : public QWidget {
    Q_OBJECT
public:
    explicit MoreScreen(state::Container& container = state::root(), QWidget* parent = nullptr);

private:
    void _show(const more_screen::View& view);
    void _build();
    QWidget* _companySection();
    QWidget* _groupSection(const NavGroup& group);
    void _go(const QString& path);
    // Later, not now: the tap that led here may come from a row of the old section.
    static void _drop(QPointer<QWidget>& section);

    state::Container& _container;
    more_screen::View _view;
    // The entries opened during this visit; sections built anew keep them open.
    QSet<QString> _open;
    QWidget* _content = nullptr;
    QPointer<QWidget> _list;
    QVBoxLayout* _companySlot = nullptr;
    QVBoxLayout* _groupsSlot = nullptr;
    QPointer<QWidget> _company;
    QList<QPointer<QWidget>> _groupSections;
};
