#pragma once

#include "models/company_summary.h"
#include "models/tenant_context.h"
#include "platform/state/state.h"
#include "widgets/basics/tap_surface.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class Badge;
class IconGlyph;
class TextBlock;

// The current company's name above the page title; with more than one company a tap opens the
// company sheet. Platform staff see "Pausada" beside a paused company.
class CompanySwitcher : public TapSurface {
    Q_OBJECT
public:
    explicit CompanySwitcher(std::optional<TenantContext> tenant,
                             state::Container& container = state::root(),
                             QWidget* parent = nullptr);

    void setTenant(const std::optional<TenantContext>& tenant);
    bool canSwitch() const { return _companies.size() > 1; }
    QString companyName() const;

protected:
    QPainterPath focusRingPath() const override;

private:
    void _render();

    std::optional<TenantContext> _tenant;
    std::optional<QString> _name;
    QList<CompanySummary> _companies;
    TextBlock* _label = nullptr;
    Badge* _paused = nullptr;
    QWidget* _pausedBox = nullptr;
    IconGlyph* _chevron = nullptr;
    QWidget* _chevronBox = nullptr;
};

namespace company_switcher {

// What the switcher shows of the session: the current company's name and the user's companies.
struct View {
    std::optional<QString> name;
    QList<CompanySummary> companies;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

// "Cambiar de empresa": one row per company; a tap on another company selects it for the whole
// application and says so. Completes when the sheet closes.
QCoro::Task<void> showCompanySwitcher(QWidget* context, qint64 currentId,
                                      QList<CompanySummary> companies);

} // namespace company_switcher
