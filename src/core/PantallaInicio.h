#pragma once

// The start page: the small floating home button at the main window's top-left corner with the
// unread-notice badge. A frameless child of the main window.

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;

class TfrmInicio : public QWidget
{
    Q_OBJECT
public:
    // The parent is the main window.
    explicit TfrmInicio(QWidget* parent = nullptr);

    // Its size; it sits over the main window's top-left corner, the home area of the top bar
    // (which is as tall, so that the picture covers no screen), and over the open menu's header.
    static constexpr int Ancho = 60;
    static constexpr int Alto = 35;
    static constexpr int LadoDeImagen = 32;

    // Sets the badge from an unread-notice count: none for 0, 1 to 9, or "10 or more".
    void MostrarAvisosSinLeer(int total);
    // The pointer entered or left the home picture (or the main window's home area).
    void ResaltarInicio(bool dentro);

    bool Abierto = false; // the overlay menu counts as open
private:
    QLabel* ImgInicio = nullptr;
    QLabel* ImgAvisos = nullptr;

public:
    // Home picture at rest and under the pointer; badges for 1 to 9 and for 10 or more.
    QPixmap Image1;
    QPixmap Image2;
    std::array<QPixmap, 10> ImgAvisosN;

signals:
    // The home picture or the badge was clicked: the overlay menu opens or closes (the main
    // window joins the two).
    void MenuPedido();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
