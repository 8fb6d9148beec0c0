/*
 * Fills a dialog with the named discounts and passes the chosen Id to the window that opened it.
 * Each show runs Activar, which rebuilds the list and IndiceDescuentos side by side, so a row
 * number finds its Id. The button, a double click and Enter all end in Aplicar, which closes the
 * dialog and then calls the credit window or the open sale, depending on Ventana. The opener has
 * to set Ventana and the matching pointer before the dialog is shown.
 */
#include "credit/Descuentos.h"

#include "core/Conexiones.h"
#include "credit/Credito.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "sales/VentaAbierta.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace zant;

TFrmDescuentos* FrmDescuentos = nullptr;

TFrmDescuentos::TFrmDescuentos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDescuentos"));
    setWindowTitle(QStringLiteral("Descuentos"));
    LstDescuentos = new QListWidget(this);
    LstDescuentos->setObjectName(QStringLiteral("LstDescuentos"));
    LstDescuentos->installEventFilter(this);
    ChkSoloSeleccionado = new QCheckBox(QStringLiteral("Aplicar a producto seleccionado únicamente"), this);
    ChkSoloSeleccionado->setObjectName(QStringLiteral("ChkSoloSeleccionado"));
    BtnAplicar = new QPushButton(QStringLiteral("Aplicar Descuento"), this);
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(LstDescuentos, 1);
    columna->addWidget(ChkSoloSeleccionado);
    columna->addWidget(BtnAplicar);
    resize(360, 420);
    connect(BtnAplicar, &QPushButton::clicked, this, ui::guarded(this, &TFrmDescuentos::Aplicar));
    connect(LstDescuentos, &QListWidget::itemDoubleClicked, this, ui::guarded(this, [this] { Aplicar(); }));
}

void TFrmDescuentos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] { Activar(); });
}

bool TFrmDescuentos::eventFilter(QObject* objeto, QEvent* evento)
{
    // Keys are caught here before the list or the dialog acts on them; returning true stops them
    // from being handled a second time.
    if (objeto == LstDescuentos && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { Aplicar(); });
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmDescuentos::Activar()
{
    ChkSoloSeleccionado->setVisible(Ventana == credit::VentanaDescuentosVentas);
    LstDescuentos->clear();
    IndiceDescuentos.clear();
    LstDescuentos->addItem(QStringLiteral("Ninguno"));
    IndiceDescuentos.append(credit::IdSinDescuento);
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT Id, Nombre FROM tbl_app_descuentos ORDER BY Nombre, Id"));
    while (q.next()) {
        LstDescuentos->addItem(q.value(1).toString());
        IndiceDescuentos.append(q.value(0).toInt());
    }
    // Nothing starts chosen, so Enter pressed straight after opening applies no discount.
    LstDescuentos->setCurrentRow(-1);
    LstDescuentos->clearSelection();
    LstDescuentos->setFocus();
}

void TFrmDescuentos::Aplicar()
{
    const int fila = LstDescuentos->currentRow();
    // An item can be current without being selected, so both are required before a discount is
    // handed over.
    if (fila < 0 || fila >= IndiceDescuentos.size() || !LstDescuentos->currentItem()->isSelected())
        return;
    const int id = IndiceDescuentos[fila];
    if (Ventana == credit::VentanaDescuentosCredito) {
        // The pointer is copied before accept(), so the call after closing uses the window this
        // choice was made for.
        TFrmCredito* credito = Padre2;
        accept();
        if (credito)
            credito->Descuento(id);
        return;
    }
    sales::IVentaAbierta* venta = Venta;
    const bool solo = ChkSoloSeleccionado->isChecked();
    accept();
    if (venta)
        venta->AplicarDescuento(id, solo);
}
