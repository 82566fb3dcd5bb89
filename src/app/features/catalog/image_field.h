#pragma once

#include "features/catalog/image_upload.h"
#include "platform/state/container.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class LoadingView;
class RemotePicture;

namespace image_field {

namespace detail {

// The picture in a box of a fixed aspect ratio, a glyph when there is none, a veil while busy.
class ImagePreview : public QWidget {
    Q_OBJECT
public:
    ImagePreview(qreal aspectRatio, QWidget* parent = nullptr);

    void setUrl(const std::optional<QString>& url);
    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    // Whether the placeholder glyph is drawn (no address, or one still loading or lost).
    bool showsPlaceholder() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal _aspectRatio;
    bool _hasUrl = false;
    bool _busy = false;
    RemotePicture* _picture = nullptr;
    LoadingView* _spinner = nullptr;
};

} // namespace detail

// A form's picture: the caption, the preview and "Elegir un archivo" / "Quitar". The caller owns
// the saved key: it hears of each upload and removal, and builds a new field for another record.
class ImageField : public QWidget {
    Q_OBJECT
public:
    // The key and url of an upload; an empty key and no url when the picture was removed.
    using OnChanged = std::function<void(const QString& key, const std::optional<QString>& url)>;

    ImageField(ImageFolder folder, std::optional<QString> url, OnChanged onChanged,
               qreal aspectRatio, QString label, state::Container& container = state::root(),
               QWidget* parent = nullptr);

    const std::optional<QString>& url() const { return _url; }
    bool isUploading() const { return _uploading; }
    AppButton* pickButton() const { return _pick; }
    AppButton* removeButton() const { return _remove; }
    detail::ImagePreview* preview() const { return _preview; }

private:
    static QCoro::Task<void> _pickFrom(QPointer<ImageField> field);
    void _setUploading(bool uploading);
    void _render();

    state::Container& _container;
    ImageFolder _folder;
    OnChanged _onChanged;
    std::optional<QString> _url;
    bool _uploading = false;
    detail::ImagePreview* _preview = nullptr;
    AppButton* _pick = nullptr;
    AppButton* _remove = nullptr;
};

} // namespace image_field
