#pragma once

#include <QWidget>

#include "viewer/EnvelopePicture.h"

// The "Envelopes" window: the picture of the partial on display, painted from
// the same numbers the SVG writer uses, scaled to the window with its shape
// kept. The viewer hands it a new picture after every display; a hidden
// window only keeps it, so stepping with the window closed costs no painting.
class EnvelopeView : public QWidget {
public:
    explicit EnvelopeView(QWidget* parent = nullptr);

    void SetPicture(EnvelopePicture picture);
    const EnvelopePicture& Picture() const { return picture_; }

    // Shows the window, beside `viewer` the first time (over it on a small
    // screen); Escape closes it.
    void ShowBeside(const QWidget* viewer);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EnvelopePicture picture_;
    bool placed_ = false;
};
