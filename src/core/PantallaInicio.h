#pragma once

// The start page: the small floating home button at the main window's top-left corner with the
// unread-notice badge. A frameless child of the main window.

#include <QWidget>

class QLabel;

class TfrmInicio : public QWidget
{
    Q_OBJECT
public:
    // The parent is the main window.
    explicit TfrmInicio(QWidget* parent = nullptr);

    // Sets the badge from an unread-notice count: none for 0, 1 to 9, or "10 or more".
    void MostrarAvisosSinLeer(int total);

    bool Abierto = false; // the overlay menu counts as open
    QLabel* ImgInicio = nullptr;
    QLabel* ImgAvisos = nullptr;
};
