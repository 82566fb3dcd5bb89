#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A slow looping motion shown in still frames (a glow drifting, dashes marching, a pulse): it
// wakes once a frame, not on every tick of the animation clock, and tells how far into its
// cycle the present frame stands. Alternating, it runs forwards, then backwards.
class FrameClock : public QObject {
    Q_OBJECT
public:
    enum class Loop { repeat, alternate };

    FrameClock(const QString& name, int cycleMs, int frames, Loop loop, QObject* parent);

    // From the start of the cycle.
    void start();
    // Back to the start, where it stands still.
    void stop();
    void pause();
    void resume();
    bool isRunning() const { return _state == State::running; }
    bool isPaused() const { return _state == State::paused; }

    // 0 to 1 through the cycle, at the start of the present frame; 0 while stopped.
    qreal progress() const;
    // Time run so far; setting it moves the clock as if that much had run.
    qint64 elapsedMs() const;
    void setElapsedMs(qint64 ms);

signals:
    void frameChanged();

private:
    enum class State { stopped, running, paused };

    qint64 frameIndex() const;
    void tick();

    int _cycleMs;
    int _frames;
    Loop _loop;
    State _state = State::stopped;
    QTimer _timer;
    QElapsedTimer _runningFor;
    qint64 _before = 0; // run before the present stretch
    qint64 _shownFrame = 0;
};
