#include "features/shell/gate/route_gate.h"

#include "features/shell/gate/coming_soon.h"
#include "features/shell/gate/feature_off.h"
#include "features/shell/gate/unauthorized.h"
#include "navigation/app_router.h"
#include "navigation/page_table.h"
#include "services/session/session_data_providers.h"

#include <QVBoxLayout>

namespace route_gate {

Decision decide(const NavItem& item, bool platformOnly,
                const std::optional<TenantContext>& context) {
    if (!context)
        return {Outcome::waiting, std::nullopt};
    if (platformOnly && !context->isPlatformStaff())
        return {Outcome::unauthorized, std::nullopt};
    if (item.minRole && !context->reaches(*item.minRole))
        return {Outcome::unauthorized, std::nullopt};
    if (item.superAdminOnly && !context->isSuperAdmin())
        return {Outcome::unauthorized, std::nullopt};
    if (item.feature && !context->hasFeature(*item.feature))
        return {Outcome::featureOff, item.feature};
    return {Outcome::pass, std::nullopt};
}

void installInRouter() {
    navigation::setGateFactory(
        [](const NavItem& item, bool platformOnly, std::function<QWidget*()> page) -> QWidget* {
            return new RouteGate(item, platformOnly, std::move(page));
        });
    navigation::setPlaceholderFactory(
        [](const NavItem& item) -> QWidget* { return new ComingSoon(item); });
}

} // namespace route_gate

RouteGate::RouteGate(NavItem item, bool platformOnly, ChildBuilder child,
                     state::Container& container, QWidget* parent)
    : QWidget(parent), _item(std::move(item)), _platformOnly(platformOnly),
      _child(std::move(child)) {
    setObjectName(QStringLiteral("routeGate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    state::watch(container, this, session::tenantContextProvider,
                 [this](const state::AsyncValue<TenantContext>& context) {
                     // A reload keeps the earlier context: the page stays while it runs.
                     show(route_gate::decide(_item, _platformOnly, context.value()));
                 });
}

void RouteGate::show(route_gate::Decision decision) {
    if (_decided && decision == _decision)
        return;
    _decided = true;
    _decision = decision;
    if (_content) {
        // Later: a button of the old content may be the one that led here.
        _content->hide();
        _content->deleteLater();
    }
    QWidget* next = nullptr;
    switch (decision.outcome) {
    case route_gate::Outcome::waiting:
        break;
    case route_gate::Outcome::unauthorized:
        next = new Unauthorized;
        break;
    case route_gate::Outcome::featureOff:
        next = new FeatureOff(*decision.feature);
        break;
    case route_gate::Outcome::pass:
        next = _child ? _child() : nullptr;
        break;
    }
    _content = next;
    if (next)
        layout()->addWidget(next);
}
