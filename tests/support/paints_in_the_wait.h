#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

// Watches `widget` while the work started next waits on another program: `after` milliseconds into
// the wait it asks the widget to draw, a moment later notes how often it drew (Paints(), -1 until
// then) and runs `stop`, the user's way of ending the wait.
class PaintsInTheWait : public QObject {
public:
    PaintsInTheWait(QWidget* widget, int after, std::function<void()> stop) : stop_(std::move(stop))
    {
        widget->installEventFilter(this);
        QTimer::singleShot(after, this, [this, widget] {
            counted_ = 0;
            widget->update();
            QTimer::singleShot(100, this, [this] {
                paints_ = counted_;
                stop_();
            });
        });
    }
    int Paints() const { return paints_; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        counted_ += event->type() == QEvent::Paint;
        return false;
    }

private:
    std::function<void()> stop_;
    int counted_ = 0;
    int paints_ = -1;
};
