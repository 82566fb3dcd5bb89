/*
 * Shows the current company's name and lets the user move to another company through a sheet. The
 * provider feeds the name and the company list to the switcher, whose _render decides whether a
 * tap opens CompanySheet. A tap on another company closes the sheet and detaches switchCompany,
 * which stores the choice, waits for that company's context and reports the outcome. If the store
 * worked but the context failed, offerGoingBack can select the previous company again. These tasks
 * outlive the sheet, so they hold the window weakly and test it after an await before they show
 * more.
 */
#include "features/shell/account/company_switcher.h"

#include "platform/async/detach.h"
#include "services/api/guard.h"
#include "services/session/organization_controller.h"
#include "services/session/session_controller.h"
#include "services/session/session_data_providers.h"
#include "style/icons.h"
#include "style/layout.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/overlay_stack.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/confirm_dialog.h"
#include "widgets/sheets/sheet_panel.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

const QColor currentTile = QColor::fromRgba(0xFF0A84FF);
const QColor otherTile = QColor::fromRgba(0xFF8E8E93);

const QString switchFailedText = QStringLiteral("No se pudo cambiar de empresa. Intenta de nuevo.");

// context means something only when stored is true; after a failed store it is left
// default-constructed, so callers test stored first.
struct Selection {
    bool stored = false;
    Result<TenantContext> context;
};

// Stores and publishes the choice, then waits for its company's context: only that says the
// switch took.
QCoro::Task<Selection> selectCompany(std::optional<qint64> id) {
    state::Container& container = state::root();
    OrganizationController& organization = container.notifier(session::organizationProvider);
    auto store = [&organization, id] { return organization.switchTo(id); };
    Selection selection;
    const Result<void> stored = co_await result::guard(std::move(store));
    selection.stored = stored.ok;
    if (!selection.stored)
        co_return selection;
    // Asked for only after the store has succeeded: earlier, the provider could still answer for
    // the previous company.
    auto load = [&container] { return container.settled(session::tenantContextProvider); };
    selection.context = co_await result::guard(std::move(load));
    co_return selection;
}

// Nothing more is said once the user signed out or chose again meanwhile.
bool stillCurrent(std::optional<qint64> id) {
    // If this task chose company 5 and a later tap chose 7, the provider holds 7 and the task for
    // 5 ends without a message. An empty id matches only an empty selection.
    state::Container& container = state::root();
    return isSignedIn(container.read(session::sessionProvider)) &&
           container.read(session::organizationProvider) == id;
}

// A company never opened on this computer cannot load without the server; the one before it
// can, from what was read then. Going back restores the selection exactly, "none" included.
QCoro::Task<void> offerGoingBack(QPointer<QWidget> view, QString name, QString reason,
                                 std::optional<qint64> previousId, QString previousName) {
    const QString back =
        previousName.isEmpty() ? QStringLiteral("la empresa anterior") : previousName;
    // Built apart from the await: GCC 12 destroys a temporary inside a co_await twice.
    ConfirmDialog::Options question{
        .title = QStringLiteral("No se pudo abrir ") + name,
        .text = reason + QStringLiteral(" Puedes volver a ") + back +
                QStringLiteral(" y seguir con lo que este equipo ya tiene guardado."),
        .confirmLabel = QStringLiteral("Volver"),
        .destructive = false,
        .field = std::nullopt};
    QCoro::Task<bool> asked = confirm_dialog::confirm(view, std::move(question));
    const bool goBack = co_await std::move(asked);
    // Declining leaves the new company selected although its context did not load.
    if (!goBack || !view)
        co_return;
    const Selection restored = co_await selectCompany(previousId);
    if (!view)
        co_return;
    if (!restored.stored)
        Notify::error(switchFailedText);
    else if (!stillCurrent(previousId))
        co_return;
    else if (restored.context.ok)
        Notify::success(QStringLiteral("Volviste a ") + back);
    else
        Notify::error(switchFailedText, restored.context.error);
}

// The view stays the window the sheet stood in: the page that opened it is rebuilt for the new
// company and may be gone by the time the switch is done.
QCoro::Task<void> switchCompany(QPointer<QWidget> view, qint64 id, QString name) {
    state::Container& container = state::root();
    // Read before the switch, because afterwards these providers answer for the new company. A
    // current company that is not loaded leaves previousName empty, and the dialog then says "la
    // empresa anterior".
    const std::optional<qint64> previousId = container.read(session::organizationProvider);
    const std::optional<Company> previous =
        container.read(session::currentCompanyProvider).valueOr(std::nullopt);
    const QString previousName = previous ? previous->name() : QString();

    const Selection selection = co_await selectCompany(id);
    if (!view)
        co_return;
    // A failed store is reported before stillCurrent is asked: the selection may still be the old
    // one, and that test would then end the task in silence.
    if (!selection.stored)
        Notify::error(switchFailedText);
    else if (!stillCurrent(id))
        co_return;
    else if (selection.context.ok)
        Notify::success(QStringLiteral("Ahora estás en ") + name);
    else
        co_await offerGoingBack(view, name, selection.context.error, previousId, previousName);
}

// The gap goes with the control, so a hidden control leaves none.
QWidget* spacedBefore(QWidget* control, int gap) {
    // Callers show and hide the returned box, not the control inside: the gap is the box's left
    // margin and would stay if only the control were hidden.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(gap, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(control);
    return box;
}

// One row per company, with a check on the one whose id equals currentId; an id that matches none
// leaves every row unmarked and switchable.
class CompanySheet : public SheetPanel {
public:
    CompanySheet(const QList<CompanySummary>& companies, qint64 currentId, QWidget* window)
        : SheetPanel(
              QStringLiteral("Cambiar de empresa"),
              QStringLiteral("Todo lo que veas y registres será de la empresa que elijas.")) {
        setObjectName(QStringLiteral("companySheet"));
        if (window) {
            const layout::SheetConstraints limits =
                layout::sheetConstraints(QSizeF(window->size()), 0.85);
            setMaximumHeight(int(limits.maxHeight));
        }
        QPointer<QWidget> view = window;
        QList<QWidget*> rows;
        for (const CompanySummary& company : companies) {
            const bool current = company.id() == currentId;
            auto* row = new ListRow(
                {.title = company.name(),
                 .icon = icons::building,
                 .iconColor = current ? currentTile : otherTile,
                 .subtitle = company.role().label(),
                 .trailing =
                     current ? new IconGlyph(icons::check, 20, theme::ColorRole::primary) : nullptr,
                 .onTap =
                     [this, view, current, id = company.id(), name = company.name()] {
                         // The sheet closes for a tap on the current company too, which then does
                         // nothing more. The task gets its own id, name and window pointer,
                         // nothing of the sheet.
                         layers::Layer::finishFrom(this);
                         if (current)
                             return;
                         async::detach(switchCompany(view, id, name), "switching the company");
                     },
                 .showChevron = false});
            row->setObjectName(QStringLiteral("companyRow"));
            row->setProperty("companyId", company.id());
            rows << row;
        }
        body()->addWidget(new ListSection({.children = rows, .padding = QMargins()}));
    }
};

} // namespace

CompanySwitcher::CompanySwitcher(std::optional<TenantContext> tenant, state::Container& container,
                                 QWidget* parent)
    : TapSurface({}, parent), _tenant(std::move(tenant)) {
    setObjectName(QStringLiteral("companySwitcher"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _label = new TextBlock;
    _label->setObjectName(QStringLiteral("companyName"));
    _label->setTextStyle(typography::companyLine);
    _label->setColor(theme::ColorRole::mutedForeground);
    _label->setWrap(false);
    _label->setMaxLines(1);
    // Keeps the label no wider than its text, so the badge and chevron follow the name directly
    // and the final stretch takes the rest.
    _label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row->addWidget(_label, 0, Qt::AlignVCenter);
    _paused = new Badge(QStringLiteral("Pausada"), Badge::Variant::destructive);
    _paused->setObjectName(QStringLiteral("pausedBadge"));
    _pausedBox = spacedBefore(_paused, 6);
    row->addWidget(_pausedBox, 0, Qt::AlignVCenter);
    _chevron = new IconGlyph(icons::chevronDown, 14, theme::ColorRole::mutedForeground);
    _chevron->setObjectName(QStringLiteral("companyChevron"));
    _chevronBox = spacedBefore(_chevron, 2);
    row->addWidget(_chevronBox, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // The view is copied into members because setTenant also calls _render and has no view at
    // hand. The watch comes after the widgets, which _render uses unchecked.
    state::watch(container, this, company_switcher::viewProvider,
                 [this](const company_switcher::View& view) {
                     _name = view.name;
                     _companies = view.companies;
                     _render();
                 });
}

QPainterPath CompanySwitcher::focusRingPath() const {
    // Around the name and its chevron, a little outside them, not along the whole header.
    QRectF content;
    // Hidden boxes are left out. With a label of 100 by 20 at the origin and a 16 wide chevron box
    // beside it, the union is 116 by 20 and the ring 128 by 24, starting at (-6, -2).
    const QWidget* const parts[] = {_label, _pausedBox, _chevronBox};
    for (const QWidget* part : parts)
        if (part->isVisibleTo(this))
            content = content.united(QRectF(part->geometry()));
    QPainterPath path;
    path.addRoundedRect(content.adjusted(-6, -2, 6, 2), 7, 7);
    return path;
}

void CompanySwitcher::setTenant(const std::optional<TenantContext>& tenant) {
    if (tenant == _tenant)
        return;
    _tenant = tenant;
    _render();
}

QString CompanySwitcher::companyName() const {
    return _name.value_or(QStringLiteral("—"));
}

// Brings text, badge, chevron and tap in line with _tenant, _name and _companies; it must run
// after a change to one of them.
void CompanySwitcher::_render() {
    _label->setText(companyName());
    setSemanticLabel(companyName());
    _pausedBox->setVisible(_tenant && _tenant->isPlatformStaff() && _tenant->serviceSuspended());
    _chevronBox->setVisible(canSwitch());
    if (!canSwitch()) {
        // Clears a handler set earlier, as when the list shrinks from two companies to one.
        setOnTap({});
        return;
    }
    setOnTap([this] {
        // Read at the tap through this, so the sheet gets the tenant and companies of that moment.
        // Without an organization id it gets 0.
        const qint64 current = _tenant ? _tenant->organizationId().value_or(0) : 0;
        async::detach(company_switcher::showCompanySwitcher(this, current, _companies),
                      "the company switcher");
    });
}

namespace company_switcher {

// A company or list that has no value yet becomes no name and an empty list: the switcher then
// shows "—" and takes no tap.
const state::Provider<View> viewProvider{
    QStringLiteral("companySwitcherView"), [](state::Ref& ref) {
        const std::optional<Company> company =
            ref.watch(session::currentCompanyProvider).valueOr(std::nullopt);
        View view;
        if (company)
            view.name = company->name();
        view.companies = ref.watch(session::companiesProvider).valueOr({});
        return view;
    }};

QCoro::Task<void> showCompanySwitcher(QWidget* context, qint64 currentId,
                                      QList<CompanySummary> companies) {
    // Without a context the window is null: the sheet then sets no height limit and a switch ends
    // without a message.
    QWidget* window = context ? context->window() : nullptr;
    auto build = [companies, currentId, window] {
        return new CompanySheet(companies, currentId, window);
    };
    co_await app_sheet::showAppSheet<bool>(context, build);
}

} // namespace company_switcher
