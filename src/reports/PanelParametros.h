#pragma once

// Pieces of the collapsible parameter panel that the report screens and the chart screens share:
// 325 pixels open, a 43-pixel strip collapsed, with the vertical caption and the "||||" handle.

#include <QLabel>

#include <functional>

class QAction;
class QPushButton;

inline constexpr int AnchoParametrosAbierto = 325;
inline constexpr int AnchoParametrosCompacto = 43;

// "Parámetros" read from bottom to top, as the compact strip shows it.
class TEtiquetaVertical : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

// The handle label: a click opens or closes the panel.
class TAsaDelPanel : public QLabel
{
public:
    TAsaDelPanel(const QString& texto, std::function<void()> alPulsar, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent*) override { alPulsar_(); }

private:
    std::function<void()> alPulsar_;
};

// The collapsed strip: the refresh and settings buttons (Button3, Button2), the vertical caption
// and the handle RzLabel2, whose click runs `alternar`.
struct TFranjaCompacta
{
    QWidget* Franja;
    QPushButton* Actualizar;
    QPushButton* Configuracion;
    QLabel* Asa;
};
TFranjaCompacta CrearFranjaCompacta(QWidget* parent, QAction* actualizar, QAction* configuracion, std::function<void()> alternar);
