#pragma once

#include <QKeySequence>
#include <QObject>
#include <functional>
#include <vector>

class QWidget;

// Keys that work anywhere in one window, whichever control has the focus,
// except in the controls the window leaves those keys to.
class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window);

    void Bind(QKeyCombination key, std::function<void()> action);
    // `control` keeps these keys for itself (a list scrolls on Page Up).
    void LeaveTo(const QWidget* control, QKeyCombination key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QKeyCombination key;
        std::function<void()> action;
        std::vector<const QWidget*> leftTo;
    };
    std::vector<Binding> bindings_;
};
