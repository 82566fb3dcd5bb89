#pragma once

#include "models/feature.h"
#include "models/tenant_context.h"
#include "navigation/nav_item.h"
#include "platform/state/state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// Whether a page may open, apart from the page.
namespace route_gate {

enum class Outcome {
    waiting,      // no tenant context yet: show nothing
    unauthorized, // platform-only, role or super-admin refusal
    featureOff,   // the company lacks the page's module
    pass,
};

struct Decision {
    Outcome outcome = Outcome::waiting;
    // The missing module, with featureOff.
    std::optional<Feature> feature;

    bool operator==(const Decision&) const = default;
};

// The order matters: staff-only, role, super admin, then the module, which platform staff
// need like everyone else.
Decision decide(const NavItem& item, bool platformOnly,
                const std::optional<TenantContext>& context);

// Makes the router stand every page of the frame behind a RouteGate, and show ComingSoon for a
// path whose screen has not been plugged in.
void installInRouter();

} // namespace route_gate

// Stands around a page: builds it only while the tenant context lets it through, else shows
// why not. Decided again on every change of the context, without navigating.
class RouteGate : public QWidget {
    Q_OBJECT
public:
    using ChildBuilder = std::function<QWidget*()>;

    RouteGate(NavItem item, bool platformOnly, ChildBuilder child,
              state::Container& container = state::root(), QWidget* parent = nullptr);

    const NavItem& item() const { return _item; }
    route_gate::Decision decision() const { return _decision; }
    // What stands in the gate now; null while waiting.
    QWidget* content() const { return _content; }

private:
    void show(route_gate::Decision decision);

    NavItem _item;
    bool _platformOnly;
    ChildBuilder _child;
    route_gate::Decision _decision;
    bool _decided = false;
    QPointer<QWidget> _content;
};
