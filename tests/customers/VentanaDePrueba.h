#pragma once

#include <QString>
#include <QWidget>

// An opener of a caller kind whose window is not built yet, registered as its folder would.
class TVentanaDePrueba : public QWidget
{
    Q_OBJECT

public:
    int Cliente = 0;
    QString NombreDelCliente;
};
