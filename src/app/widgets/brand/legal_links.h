#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;

// The links to the privacy policy and the terms of service on the maker's web site, centred
// side by side, one under the other when the width is too small for both.
class LegalLinks : public QWidget {
    Q_OBJECT
public:
    explicit LegalLinks(QWidget* parent = nullptr);

    static QUrl privacyUrl();
    static QUrl termsUrl();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fitsInOneRow(int width) const;

    QPushButton* _privacy = nullptr;
    QPushButton* _terms = nullptr;
};
