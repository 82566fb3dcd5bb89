#pragma once

#include "models/company.h"
#include "platform/state/state.h"
#include "widgets/feedback/async_view.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AppButton;
class QLabel;
class QrCodeView;
class SectionCard;

// The public address of the company's menu on the web site, to copy, share or open, and its QR
// code to put on the tables.
namespace digital_menu_screen {

inline constexpr int qrSide = 220;

// The web site's base, "/menu/" and the slug as one path segment: a "/" or "?" in a slug cannot
// lead anywhere else.
QString menuAddress(const QString& webBase, const QString& slug);
QString shareText(const QString& companyName, const QString& address);

namespace detail {

// The two cards of one company, or nothing while there is none.
class MenuPage : public QWidget {
    Q_OBJECT
public:
    explicit MenuPage(QWidget* parent = nullptr);

    void setCompany(const std::optional<Company>& company);

    const QString& address() const { return _address; }
    QLabel* addressLabel() const { return _addressLabel; }
    AppButton* copyButton() const { return _copy; }
    AppButton* shareButton() const { return _share; }
    AppButton* openButton() const { return _open; }
    QrCodeView* qrView() const { return _qr; }

private:
    QCoro::Task<void> _shareAddress();

    QString _address;
    QString _companyName;
    QWidget* _content = nullptr;
    QLabel* _addressLabel = nullptr;
    AppButton* _copy = nullptr;
    AppButton* _share = nullptr;
    AppButton* _open = nullptr;
    QrCodeView* _qr = nullptr;
};

} // namespace detail

} // namespace digital_menu_screen

// "/dashboard/menu-digital": the menu's link and QR of the selected company.
class DigitalMenuScreen : public QWidget {
    Q_OBJECT
public:
    explicit DigitalMenuScreen(state::Container& container = state::root(),
                               QWidget* parent = nullptr);

    AsyncView<std::optional<Company>>* companyView() const { return _view; }
    // Null until a company was shown.
    digital_menu_screen::detail::MenuPage* page() const;

private:
    AsyncView<std::optional<Company>>* _view = nullptr;
};
