#pragma once

// The two lists of "Configuración General" that post their own rows: the named discounts
// (Tbl_App_Descuentos, numbered by counter kind 4) and the weighed-article barcode layouts
// (tbl_app_EAN13). A row whose post fails shows the error and stays in edit.

#include "platform/db/Dataset.h"
#include "platform/ui/DataBinder.h"

#include <QWidget>

class QPushButton;
class QTableView;

namespace zant::settings {

inline constexpr char PreguntaBorrarDescuento[] = "¿De verdad quieres borrar el descuento?";
inline constexpr char PreguntaBorrarEAN13[] = "Estas seguro de querer eliminar el código?";

class TListaDescuentos : public QWidget
{
    Q_OBJECT

public:
    explicit TListaDescuentos(QWidget* parent = nullptr);
    // Opening the section opens the list.
    void Abrir();

private:
    void Borrar();

    zant::db::Dataset QDescuentos;
    zant::ui::DataBinder binder_;
    QTableView* GridDescuentos;
    QPushButton* BtnAgregarDescuento;
    QPushButton* BtnBorrarDescuento;
};

class TListaEAN13 : public QWidget
{
    Q_OBJECT

public:
    explicit TListaEAN13(QWidget* parent = nullptr);
    void Abrir();

private:
    void Borrar();

    zant::db::Dataset QEAN13;
    zant::ui::DataBinder binder_;
    QTableView* GridEAN13;
    QPushButton* BtnAgregarEAN13;
    QPushButton* BtnBorrarEAN13;
};

} // namespace zant::settings
