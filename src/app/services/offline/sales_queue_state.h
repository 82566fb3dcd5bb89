#pragma once

#include "services/offline/pending_sale.h"

#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

// What the queue shows. It has no equality on purpose: every change is a real one, and
// comparing thousands of payloads to find that out would cost more than the repaint it saves.
struct SalesQueueState {
    // Ordered by charge time.
    QList<PendingSale> sales;
    bool uploading = false;
    // Set once the file was read, or found missing or unreadable.
    bool loaded = false;

    qsizetype count() const { return sales.size(); }
    // Sales the server refused at least once.
    qsizetype stuck() const {
        return std::count_if(sales.begin(), sales.end(),
                             [](const PendingSale& sale) { return sale.lastError().has_value(); });
    }

    SalesQueueState copyWith(std::optional<QList<PendingSale>> sales = std::nullopt,
                             std::optional<bool> uploading = std::nullopt,
                             std::optional<bool> loaded = std::nullopt) const {
        return SalesQueueState{sales ? std::move(*sales) : this->sales,
                               uploading.value_or(this->uploading), loaded.value_or(this->loaded)};
    }
};
