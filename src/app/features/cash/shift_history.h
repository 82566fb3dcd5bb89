#pragma once

#include "models/cash.h"
#include "platform/state/state.h"
#include "widgets/lists/item_look.h"

#include <QString>
#include <QWidget>

#include <optional>

template <class T> class PaginatedList;

namespace cash_screen::detail {

// The badge that says whether a shift's count matched: none while closed without a difference.
struct ShiftBadge {
    QString text;
    Badge::Variant variant = Badge::Variant::secondary;

    bool operator==(const ShiftBadge&) const = default;
};
std::optional<ShiftBadge> shiftBadge(const CashSession& shift, const QString& currency);

// One card of the history: when it opened, where and who, its figures and its badge.
ItemLook shiftLook(const CashSession& shift, const QString& currency);

// The company's shifts of every register, newest first, open ones included; a tap opens the
// shift's report. Read from the server page by page; a company switch starts from page 1.
class ShiftHistory : public QWidget {
    Q_OBJECT
public:
    explicit ShiftHistory(state::Container& container, QWidget* parent = nullptr);

    PaginatedList<CashSession>* list() const { return _list; }

private:
    state::Container& _container;
    QString _currency = QStringLiteral("BOB");
    std::optional<qint64> _organization;
    PaginatedList<CashSession>* _list = nullptr;
};

} // namespace cash_screen::detail
