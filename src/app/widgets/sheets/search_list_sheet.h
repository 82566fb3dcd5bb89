#pragma once

#include "widgets/lists/item_model.h"
#include "widgets/sheets/sheet_panel.h"

#include <QMargins>
#include <QString>

#include <vector>

class ItemView;
class QHBoxLayout;
class SearchField;
class TextBlock;
class ThinProgressBar;

// A sheet that searches a list: the field, with room beside it for buttons, a thin line while a
// search runs, the rows, and a text when none match. The owner runs the searches and hands in
// the rows; Down goes from the field to the first row.
class SearchListSheet : public SheetPanel {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString placeholder;
        bool autofocus = false;
        QString emptyText;
        // Prefix of the parts' object names: "<name>Search", "<name>Progress", "<name>List",
        // "<name>Empty".
        QString name;
        QMargins headerMargins;
        // Between the search line and the rows.
        int gap = 10;
        QMargins emptyMargins;
    };

    SearchListSheet(Options options, int height, QWidget* parent = nullptr);

    SearchField* field() const { return _field; }
    ItemView* list() const { return _view; }
    TextBlock* emptyText() const { return _empty; }
    ThinProgressBar* progress() const { return _progress; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    // The row that holds the field, for buttons beside it.
    QHBoxLayout* headerRow() const { return _headerRow; }
    // The field handed on its text (trimmed, after a pause or on Enter).
    virtual void searchFor(const QString& text) = 0;
    // A row was chosen by a tap or by Enter.
    virtual void activate(int row) = 0;

    void setSearching(bool searching);
    // Replaces the rows; an empty list hides the list.
    void setRows(std::vector<ItemModel::Entry> entries);
    void setEmptyShown(bool shown);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int _height;
    QHBoxLayout* _headerRow = nullptr;
    SearchField* _field = nullptr;
    ThinProgressBar* _progress = nullptr;
    ItemModel* _model = nullptr;
    ItemView* _view = nullptr;
    QWidget* _emptyBox = nullptr;
    TextBlock* _empty = nullptr;
};
