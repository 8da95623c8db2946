#pragma once

// For the start-up benchmark only: Morvane and the floor programs it is measured against end at
// the same point, when the main window's first paint with its content ready is over.

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace morvane {

// Watches `window`'s paint events. The first paint that starts after Ready() ends the program
// once it is over (the paints of the children and the flush to the screen included), at once: what
// a program does on its way out is no part of the wait for its first frame. It prints
// "first-paint: <n> paints <width>x<height>" to stderr, n being the window's paints so far and the
// size the window's: a run that never painted prints nothing, and the benchmark refuses its figures.
class FirstPaintQuit : public QObject {
public:
    explicit FirstPaintQuit(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    void Ready() {
        m_ready = true;
        // A window painted before its content was ready must show it once more.
        if (m_paints > 0)
            m_window.update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window || event->type() != QEvent::Paint)
            return false;
        ++m_paints;
        if (m_ready && !m_ending) {
            m_ending = true;
            // Posted, so it runs after the whole paint pass this event belongs to.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::fprintf(stderr, "first-paint: %d paints %dx%d\n", m_paints, m_window.width(),
                                 m_window.height());
                    std::fflush(stderr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& m_window;
    int m_paints = 0;
    bool m_ready = false;
    bool m_ending = false;
};

} // namespace morvane
