/*
 * Shows a record's card in a modal sheet and completes once the sheet has finished, dropping its
 * result.
 */
#include "widgets/sheets/record_sheet.h"

#include "widgets/layers/layer.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace record_sheet {

QCoro::Task<void> show(QWidget* context, QString title, MakeCard makeCard,
                       std::function<void()> onChanged) {
    app_sheet::ModalSheetOptions options;
    options.shape = 28;
    options.showDragHandle = true;
    const app_sheet::Builder build = [title = std::move(title), makeCard = std::move(makeCard),
                                      onChanged = std::move(onChanged)]() -> QWidget* {
        auto* panel = new SheetPanel(title);
        // makeCard needs the callback before the card exists, so both share this slot, filled once
        // makeCard returns. The QPointer turns null if the card is deleted, for instance while
        // onChanged runs, and the closing step is then skipped.
        auto card = std::make_shared<QPointer<QWidget>>();
        auto changed = [onChanged, card] {
            if (onChanged)
                onChanged();
            if (*card)
                layers::Layer::finishFrom(*card, true);
        };
        *card = makeCard(changed);
        panel->body()->addWidget(*card);
        return panel;
    };
    QCoro::Task<std::optional<bool>> showing =
        app_sheet::showAppModalSheet<bool>(context, build, options);
    co_await std::move(showing);
}

} // namespace record_sheet
