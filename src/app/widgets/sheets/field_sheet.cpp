/*
 * Edits one text value in a sheet and saves it asynchronously. Enter and the button both lead to
 * _submit(), which marks the sheet as saving and detaches _save(); that coroutine waits for
 * onSave, then restores the button and closes the layer if the value was stored. _saving blocks a
 * second save meanwhile. The coroutine holds the sheet through a QPointer, because the sheet may
 * be destroyed before the reply comes.
 */
#include "widgets/sheets/field_sheet.h"

#include "platform/async/detach.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/layer.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int boxPadding = 14;

// These only advise an input method, such as an on-screen keyboard; they do not validate, so
// onSave can still receive other characters.
Qt::InputMethodHints hintsFor(FieldSheet::KeyboardType type) {
    switch (type) {
    case FieldSheet::KeyboardType::number:
        return Qt::ImhDigitsOnly;
    case FieldSheet::KeyboardType::decimal:
        return Qt::ImhFormattedNumbersOnly;
    case FieldSheet::KeyboardType::phone:
        return Qt::ImhDialableCharactersOnly;
    case FieldSheet::KeyboardType::email:
        return Qt::ImhEmailCharactersOnly;
    case FieldSheet::KeyboardType::url:
        return Qt::ImhUrlCharactersOnly;
    case FieldSheet::KeyboardType::text:
        break;
    }
    return Qt::ImhNone;
}

} // namespace

// The base is initialised first and reads the title before options is moved into the member. From
// here on use _options, not the parameter.
FieldSheet::FieldSheet(Options options, QWidget* parent)
    : SheetPanel(options.title, {}, parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("fieldSheet"));

    _controller = new QLineEdit(_options.initialText);
    _controller->setObjectName(QStringLiteral("fieldBox"));
    _controller->setInputMethodHints(hintsFor(_options.keyboardType) | Qt::ImhNoPredictiveText);
    if (_options.placeholder)
        _controller->setPlaceholderText(*_options.placeholder);
    // QLineEdit cuts text already in the box to the new limit, so a longer initial text is
    // shortened here.
    if (_options.maxLength)
        _controller->setMaxLength(*_options.maxLength);
    if (_options.prefixText) {
        // A child of the box, drawn over its left margin and not part of its text, so onSave never
        // gets the prefix. Clicks pass through it to the box.
        _prefix = new TextBlock(*_options.prefixText, _controller);
        _prefix->setObjectName(QStringLiteral("fieldPrefix"));
        _prefix->setTextStyle(typography::body);
        _prefix->setColor(theme::ColorRole::mutedForeground);
        _prefix->setWrap(false);
        _prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The typed text starts after the prefix.
        _controller->setTextMargins(_prefix->sizeHint().width() + 6, 0, 0, 0);
        // The box has no final height yet; the filter places the prefix on each resize.
        _controller->installEventFilter(this);
    }
    connect(_controller, &QLineEdit::returnPressed, this, &FieldSheet::_submit);
    body()->addWidget(_controller);

    if (_options.footnote) {
        auto* footnote = new TextBlock(*_options.footnote);
        footnote->setObjectName(QStringLiteral("fieldFootnote"));
        footnote->setTextStyle(typography::footnote);
        footnote->setColor(theme::ColorRole::mutedForeground);
        body()->addWidget(footnote);
    }

    body()->addSpacing(4);
    _button = new QPushButton(QStringLiteral("Guardar"));
    _button->setObjectName(QStringLiteral("fieldSave"));
    _button->setProperty("buttonSize", QStringLiteral("large"));
    _button->setCursor(Qt::PointingHandCursor);
    connect(_button, &QPushButton::clicked, this, &FieldSheet::_submit);
    body()->addWidget(_button);

    // The layer gives the focus to the box as soon as the sheet opens.
    setFocusProxy(_controller);
}

void FieldSheet::_submit() {
    if (_saving || !_options.onSave)
        return;
    // Set before the coroutine is made: QCoro tasks start running at once, so an onSave that
    // finishes without suspending clears the flag inside the call below. Setting it afterwards
    // would leave the sheet locked.
    _saving = true;
    _button->setText(QStringLiteral("Guardando…"));
    // Ends by itself; the sheet may close or go away meanwhile.
    async::detach(_save(this, _options.onSave, _controller->text().trimmed()), "saving the field");
}

// Static, with its own copies of the callback and the text, so nothing it needs across the wait
// lives in the sheet. The copy of onSave also keeps its captures alive while its task runs.
QCoro::Task<void> FieldSheet::_save(QPointer<FieldSheet> sheet,
                                    std::function<QCoro::Task<bool>(QString)> onSave,
                                    QString text) {
    // onSave is not expected to fail (callers guard their server calls); its failures are not
    // caught here.
    const bool saved = co_await onSave(std::move(text));
    if (!sheet)
        co_return;
    // Restored for either result: after a refusal the sheet stays open with the typed text, ready
    // for another try.
    sheet->_saving = false;
    sheet->_button->setText(QStringLiteral("Guardar"));
    if (saved)
        layers::Layer::finishFrom(sheet, true);
}

// Centres the prefix vertically: in a box 44 high, a prefix 20 high goes at y = 12.
void FieldSheet::placePrefix() {
    if (!_prefix)
        return;
    const QSize hint = _prefix->sizeHint();
    _prefix->setGeometry(boxPadding, (_controller->height() - hint.height()) / 2, hint.width(),
                         hint.height());
}

// Only watches: the event is passed on, so the box still handles its own resize.
bool FieldSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _controller && event->type() == QEvent::Resize)
        placePrefix();
    return SheetPanel::eventFilter(watched, event);
}
