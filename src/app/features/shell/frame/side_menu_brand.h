#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class RemotePicture;
class TextBlock;

// The company's square logo, covering its 36 × 36 box with corners of radius 8. Without an
// address, or when the picture cannot be loaded, the app's own logo takes its place.
class SideMenuLogo : public QWidget {
    Q_OBJECT
public:
    explicit SideMenuLogo(QWidget* parent = nullptr);

    void setUrl(const std::optional<QString>& url);
    bool showsDefault() const;
    bool isLoading() const;

    static constexpr int size = 36;
    static constexpr qreal radius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RemotePicture* _picture;
};

// The head of the side menu: the company's logo and name and the slogan "Gestiona tu negocio
// al Tendal." ("NORVIK" stands for the name while the company is not loaded).
class SideMenuBrand : public QWidget {
    Q_OBJECT
public:
    explicit SideMenuBrand(QWidget* parent = nullptr);

    void setCompany(const std::optional<QString>& name, const std::optional<QString>& logoUrl);
    QString name() const;
    SideMenuLogo* logo() const { return _logo; }

    static inline const QString defaultName = QStringLiteral("NORVIK");

private:
    SideMenuLogo* _logo = nullptr;
    TextBlock* _name = nullptr;
};
