#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class OptionItem;
class SegmentedTrack;

// The grid of large option buttons under OptionSelector<T>, working on positions: 1 to 3
// options share one row, 4 make 2 × 2, 5 and more fill rows of 3 with a shorter last row
// whose buttons are wider. Every button is tall (icon above label) when any option has an
// icon. Compact, it is a segmented track of height 40 instead.
class OptionGrid : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString label;
        std::optional<char32_t> icon;

        bool operator==(const Item&) const = default;
    };

    OptionGrid(QList<Item> items, std::optional<int> chosen, std::function<void(int)> onTapped,
               bool compact = false, bool enabled = true, QWidget* parent = nullptr);

    // How many buttons each row holds, top to bottom.
    static QList<int> rowSizes(int count);
    static constexpr int gap = 6;

    bool isCompact() const { return _segmented != nullptr; }
    SegmentedTrack* segmented() const { return _segmented; }
    const QList<OptionItem*>& items() const { return _items; }
    std::optional<int> chosen() const { return _chosen; }
    void setChosen(std::optional<int> chosen);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Row heights for the width, and the button width of each row.
    struct Rows {
        QList<int> heights;
        QList<qreal> itemWidths;
    };
    Rows rowsFor(int width) const;
    void placeItems();

    QList<OptionItem*> _items;
    SegmentedTrack* _segmented = nullptr;
    std::optional<int> _chosen;
};
