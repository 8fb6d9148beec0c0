#pragma once

#include <QLabel>

class QPaintEvent;

namespace zant::checker {

// A caption or data label of the kiosk: plain text at a fixed place and size, on the background,
// wrapped at its width (where it wraps) and cut where the label ends.
class TEtiquetaChecador : public QLabel
{
    Q_OBJECT

public:
    explicit TEtiquetaChecador(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zant::checker
