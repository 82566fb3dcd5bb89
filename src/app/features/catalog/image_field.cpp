/*
 * Lets a form choose, preview and remove one picture. ImageField holds the address and the
 * uploading flag, and every change of either ends in _render(), which passes them to the preview
 * and the buttons. A click on the pick button starts a detached coroutine around
 * pickAndUploadImage; it sets the busy state once a file is chosen, clears it afterwards and
 * reports the new key. ImagePreview keeps no record of the upload itself and just draws what it
 * was told.
 */
#include "features/catalog/image_field.h"

#include "platform/async/detach.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/remote_picture.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/loading_view.h"
#include "widgets/inputs/app_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace image_field {

namespace {

constexpr qreal cornerRadius = 10;
constexpr int glyphSize = 32;
constexpr int spinnerSide = 28;
constexpr int defaultWidth = 320;

} // namespace

namespace detail {

// A ratio of zero or less becomes 1, because heightForWidth() divides by it.
ImagePreview::ImagePreview(qreal aspectRatio, QWidget* parent)
    : QWidget(parent), _aspectRatio(aspectRatio > 0 ? aspectRatio : 1) {
    setObjectName(QStringLiteral("imagePreview"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _picture = new RemotePicture(this);
    // The image can arrive long after setUrl(), so a change of the picture asks for a repaint.
    // qOverload picks the update() without arguments among its overloads.
    connect(_picture, &RemotePicture::changed, this, qOverload<>(&QWidget::update));
    _spinner = new LoadingView(
        LoadingView::Inline{.diameter = spinnerSide, .stroke = 3, .color = QColor(Qt::white)},
        this);
    _spinner->setObjectName(QStringLiteral("imageUploading"));
    _spinner->hide();
}

// An address made of spaces counts as none, so the glyph is drawn for it.
void ImagePreview::setUrl(const std::optional<QString>& url) {
    _hasUrl = url && !url->trimmed().isEmpty();
    _picture->setUrl(url.value_or(QString()));
    update();
}

void ImagePreview::setBusy(bool busy) {
    _busy = busy;
    _spinner->setVisible(busy);
    update();
}

// Looks at the address alone: one that is still loading or failed to load gives false. It also
// stays true during a first upload, although paintEvent() then leaves the glyph out.
bool ImagePreview::showsPlaceholder() const {
    return !_hasUrl;
}

// For example, a ratio of 1.6 turns a width of 320 into a height of 200.
int ImagePreview::heightForWidth(int width) const {
    return qRound(width / _aspectRatio);
}

QSize ImagePreview::sizeHint() const {
    return {defaultWidth, heightForWidth(defaultWidth)};
}

// No layout holds the spinner, so it is centred by hand at each resize: 28 wide in a box of 320,
// it starts at 146.
void ImagePreview::resizeEvent(QResizeEvent*) {
    const QSize side = _spinner->sizeHint();
    _spinner->setGeometry(
        QRect(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side));
}

void ImagePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // The same path bounds the background, the picture and the veil, so all three share the
    // rounded corners.
    QPainterPath clip;
    clip.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(clip, theme::ThemeColor(theme::ColorRole::fill).resolve());
    if (_hasUrl) {
        // A picture that cannot be had leaves the muted box alone.
        if (!_picture->image().isNull())
            RemotePicture::paintCovering(painter, _picture->image(), box, clip,
                                         devicePixelRatioF());
    } else if (!_busy) {
        // The spinner takes the glyph's place.
        IconGlyph::paint(painter, box, icons::image, glyphSize,
                         theme::ThemeColor(theme::ColorRole::mutedForeground).resolve());
    }
    // Painted last to darken whatever is below, at 102 of 255, or 40 % black. The spinner is a
    // child widget, so it is drawn after this and stays bright.
    if (_busy)
        painter.fillPath(clip, QColor(0, 0, 0, 102));
}

} // namespace detail

ImageField::ImageField(ImageFolder folder, std::optional<QString> url, OnChanged onChanged,
                       qreal aspectRatio, QString label, state::Container& container,
                       QWidget* parent)
    : QWidget(parent), _container(container), _folder(folder), _onChanged(std::move(onChanged)),
      _url(std::move(url)) {
    setObjectName(QStringLiteral("imageField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(0);
    auto* caption = new TextBlock(label);
    caption->setObjectName(QStringLiteral("imageFieldLabel"));
    caption->setFont(theme::current().text.small);
    caption->setColor(theme::ColorRole::foreground);
    column->addWidget(caption);
    column->addSpacing(6);
    _preview = new detail::ImagePreview(aspectRatio);
    column->addWidget(_preview);
    column->addSpacing(8);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    _pick = new AppButton(pickImageLabel(), AppButton::Variant::outline, AppButton::Size::small,
                          icons::upload);
    _pick->setObjectName(QStringLiteral("imagePick"));
    connect(_pick, &QPushButton::clicked, this, [this] {
        // Ends by itself; it checks that the field is still there before touching it.
        async::detach(_pickFrom(this), "uploading a picture");
    });
    buttons->addWidget(_pick);
    _remove =
        new AppButton(QStringLiteral("Quitar"), AppButton::Variant::ghost, AppButton::Size::small);
    _remove->setObjectName(QStringLiteral("imageRemove"));
    // Removal changes only this field and tells the caller; no request is sent from here.
    connect(_remove, &QPushButton::clicked, this, [this] {
        _url.reset();
        _render();
        if (_onChanged)
            _onChanged(QString(), std::nullopt);
    });
    buttons->addWidget(_remove);
    buttons->addStretch(1);
    column->addLayout(buttons);
    _render();
}

// Static, with a guarded pointer in place of `this`, because the form may be closed during the
// wait. The pointer has to be checked again after the co_await before any member is used.
QCoro::Task<void> ImageField::_pickFrom(QPointer<ImageField> field) {
    // Runs only after a file was chosen, so the buttons stay enabled while the dialog is open and
    // after a cancel.
    const std::function<void()> onStart = [field] {
        if (field)
            field->_setUploading(true);
    };
    QCoro::Task<std::optional<UploadedImage>> uploading =
        pickAndUploadImage(field, field->_container, field->_folder, PictureSource::files, onStart);
    const std::optional<UploadedImage> uploaded = co_await std::move(uploading);
    if (!field)
        co_return;
    // Comes before the result is examined, so a failed upload also enables the buttons again.
    field->_setUploading(false);
    // With nothing uploaded, the earlier picture stays and the caller hears nothing.
    if (!uploaded)
        co_return;
    field->_url = uploaded->url;
    field->_render();
    if (field->_onChanged)
        field->_onChanged(uploaded->key, uploaded->url);
}

void ImageField::_setUploading(bool uploading) {
    _uploading = uploading;
    _render();
}

// Both buttons are disabled during an upload, so a second pick or a removal cannot cross the one
// under way. "Quitar" is shown only when there is an address to remove.
void ImageField::_render() {
    _preview->setUrl(_url);
    _preview->setBusy(_uploading);
    _pick->setEnabled(!_uploading);
    _remove->setEnabled(!_uploading);
    _remove->setVisible(_url && !_url->isEmpty());
}

} // namespace image_field
