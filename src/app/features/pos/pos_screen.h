#pragma once

#include "platform/state/state.h"
#include "services/pos/pos_data.h"

#include "widgets/basics/text_block.h"
#include "widgets/feedback/async_view.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace pos_screen::detail {
class Terminal;
} // namespace pos_screen::detail

// "/dashboard/ventas/nueva": the sale terminal, once the sale setup of the company is known.
// Without a branch that has a selling warehouse there is nothing to sell from.
class PosScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosScreen(state::Container& container = state::root(), QWidget* parent = nullptr);

    AsyncView<PosSetup>* setupView() const { return _setupView; }
    // Null while there is none.
    pos_screen::detail::Terminal* terminal() const { return _terminal; }
    // Null unless the company has nowhere to sell from.
    TextBlock* nothingToSellFrom() const { return _nowhere; }

private:
    void _show(QWidget* holder, const PosSetup& setup);

    state::Container& _container;
    AsyncView<PosSetup>* _setupView = nullptr;
    QPointer<pos_screen::detail::Terminal> _terminal;
    QPointer<TextBlock> _nowhere;
    std::optional<qint64> _terminalCompany;
};
