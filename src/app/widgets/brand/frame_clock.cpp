/*
 * Turns elapsed time into a frame number and signals only when that number changes. The timer
 * merely wakes the clock; the position comes from the measured time plus what ran before the
 * present stretch, so late wake-ups add no drift.
 */
#include "widgets/brand/frame_clock.h"

#include <QtGlobal>

FrameClock::FrameClock(const QString& name, int cycleMs, int frames, Loop loop, QObject* parent)
    : QObject(parent), _cycleMs(qMax(1, cycleMs)), _frames(qMax(1, frames)), _loop(loop) {
    setObjectName(name);
    _timer.setInterval(qMax(1, _cycleMs / _frames));
    connect(&_timer, &QTimer::timeout, this, &FrameClock::tick);
}

void FrameClock::start() {
    _before = 0;
    _runningFor.start();
    _state = State::running;
    _timer.start();
    tick();
}

void FrameClock::stop() {
    _timer.stop();
    _state = State::stopped;
    _before = 0;
    tick();
}

void FrameClock::pause() {
    if (_state != State::running)
        return;
    // Read while the state is still running; once paused, elapsedMs would leave out the present
    // stretch.
    _before = elapsedMs();
    _timer.stop();
    _state = State::paused;
}

void FrameClock::resume() {
    if (_state != State::paused)
        return;
    _runningFor.start();
    _state = State::running;
    _timer.start();
    tick();
}

qint64 FrameClock::elapsedMs() const {
    return _state == State::running ? _before + _runningFor.elapsed() : _before;
}

void FrameClock::setElapsedMs(qint64 ms) {
    _before = qMax<qint64>(0, ms);
    if (_state == State::running)
        _runningFor.start();
    tick();
}

qint64 FrameClock::frameIndex() const {
    if (_state == State::stopped)
        return 0;
    // Multiplied first to keep whole frames: 500 ms of 1000 with 24 frames is frame 12.
    return elapsedMs() * _frames / _cycleMs;
}

qreal FrameClock::progress() const {
    const qint64 index = frameIndex();
    if (_loop == Loop::repeat)
        return qreal(index % _frames) / _frames;
    // There and back takes twice the frames: with 4, index 6 gives 8 - 6 = 2, so 0.5.
    const qint64 within = index % (2 * qint64(_frames));
    return qreal(within <= _frames ? within : 2 * _frames - within) / _frames;
}

void FrameClock::tick() {
    const qint64 frame = frameIndex();
    if (frame == _shownFrame)
        return;
    _shownFrame = frame;
    emit frameChanged();
}
