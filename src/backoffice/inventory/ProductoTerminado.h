#pragma once

#include <QWidget>

// "Producto Terminado": holds a "Buscar" button that does nothing yet.
class TFrmProductoTerminado : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmProductoTerminado(QWidget* parent = nullptr);
    ~TFrmProductoTerminado() override;
};
