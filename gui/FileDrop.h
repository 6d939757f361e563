#pragma once

#include <QObject>
#include <functional>
#include <string>

class QWidget;

// Lets files be dropped on a window: a drag that carries a local file is
// taken, and the first such file is handed to `open` by its path.
class FileDrop : public QObject {
public:
    FileDrop(QWidget* window, std::function<void(const std::string&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> open_;
};
