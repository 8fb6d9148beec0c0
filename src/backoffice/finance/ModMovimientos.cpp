/*
 * Edits one income or expense movement and shows its voucher once it is stored. Nuevo or Cargar
 * must run before the dialog is shown, because they set Tipo, which decides whether showEvent
 * offers the bank controls and whether Aceptar sends an Id. The combo boxes hold only texts;
 * IndiceCategorias and IndiceCuentas hold the ids at the same positions, so a combo and its list
 * must be filled together and in the same order.
 */
#include "backoffice/finance/ModMovimientos.h"

#include "backoffice/finance/Egresos.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/ImpresionFinanzas.h"
#include "core/Conexiones.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "products/ConvencionesCatalogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

#include <cmath>

using namespace zant;

TFrmModMovimientos* FrmModMovimientos = nullptr;

namespace {

QSqlDatabase Principal()
{
    return core::Conexion(QString::fromLatin1(core::CnnPrincipal));
}

QString Numero(double valor)
{
    // Drops the sign, because the radio buttons already tell the direction: a Cantidad of -116
    // with Tipo 1 appears as 116 under "Retiro".
    return text::FloatToStr(std::abs(valor));
}

} // namespace

TFrmModMovimientos::TFrmModMovimientos(QWidget* parent)
    : TDialogoFinanzas(QStringLiteral("FrmModMovimientos"), QStringLiteral("Movimientos"), parent)
{
    TxtTitulo = ui::lineEdit(this, QStringLiteral("TxtTitulo"));
    CmbCategoria = ui::comboBox(this, QStringLiteral("CmbCategoria"));
    auto* tipos = DosOpciones(RbRetiro, QStringLiteral("RbRetiro"), QStringLiteral("Retiro"), RbDeposito, QStringLiteral("RbDeposito"), text::u8("Depósito"));
    Fecha = FechaHora(QStringLiteral("Fecha"));
    TxtSubTotal = ui::lineEdit(this, QStringLiteral("TxtSubTotal"));
    TxtIVA = ui::lineEdit(this, QStringLiteral("TxtIVA"));
    TxtTotal = ui::lineEdit(this, QStringLiteral("TxtTotal"));
    for (QLineEdit* caja : {TxtSubTotal, TxtIVA, TxtTotal})
        products::FiltroNumerico(caja);
    TxtDescripcion = ui::lineEdit(this, QStringLiteral("TxtDescripcion"));
    ChkAfectarBancos = ui::checkBox(this, QStringLiteral("ChkAfectarBancos"), QStringLiteral("Afectar Bancos"));
    LblCuenta = ui::label(this, QStringLiteral("Cuenta"), QStringLiteral("LblCuenta"));
    CmbCuentas = ui::comboBox(this, QStringLiteral("CmbCuentas"));
    // Matches the unticked box above it; from then on the toggled signal keeps the two in step.
    CmbCuentas->setEnabled(false);
    Agregar(text::u8("Título"), TxtTitulo);
    Agregar(text::u8("Categoría"), CmbCategoria);
    Agregar(QStringLiteral("Tipo"), tipos);
    Agregar(QStringLiteral("Fecha"), Fecha);
    Agregar(QStringLiteral("SubTotal"), TxtSubTotal);
    Agregar(QStringLiteral("IVA"), TxtIVA);
    Agregar(QStringLiteral("Total"), TxtTotal);
    Agregar(text::u8("Descripción"), TxtDescripcion);
    Forma->addRow(ChkAfectarBancos);
    Forma->addRow(LblCuenta, CmbCuentas);
    ResaltarAlEnfocar(CmbCuentas);
    setTabOrder(TxtTitulo, CmbCategoria);
    setTabOrder(CmbCategoria, RbRetiro);
    setTabOrder(RbRetiro, Fecha);
    setTabOrder(Fecha, TxtSubTotal);
    setTabOrder(TxtSubTotal, TxtIVA);
    setTabOrder(TxtIVA, TxtTotal);
    setTabOrder(TxtTotal, TxtDescripcion);
    Botones([this] { Aceptar(); });
    resize(460, 380);

    // The description follows the title while the user types, replacing what it held. textEdited
    // is not emitted by setText, so loading a movement keeps its own description.
    connect(TxtTitulo, &QLineEdit::textEdited, TxtDescripcion, &QLineEdit::setText);
    // Only what the user types recomputes the total: a movement loaded, or boxes filled with 0,
    // keep the total they have.
    connect(TxtSubTotal, &QLineEdit::textEdited, this, [this] { Totalizar(); });
    connect(TxtIVA, &QLineEdit::textEdited, this, [this] { Totalizar(); });
    // toggled is also emitted by setChecked, so unticking the box in reject or Aceptar disables
    // the combo too.
    connect(ChkAfectarBancos, &QCheckBox::toggled, CmbCuentas, &QComboBox::setEnabled);
}

void TFrmModMovimientos::AbiertoDesde(TFrmEgresos* pantalla)
{
    Padre2 = pantalla;
}

void TFrmModMovimientos::Totalizar()
{
    // An empty or half-typed box counts as 0. The IVA is an amount, not a rate: 100 and 16 give
    // 116, and 100 with an empty IVA gives 100. A total typed by hand lasts until one of these two
    // boxes is edited.
    const double subtotal = text::StrToFloatDef(TxtSubTotal->text(), 0);
    const double iva = text::StrToFloatDef(TxtIVA->text(), 0);
    TxtTotal->setText(text::FloatToStr(subtotal + iva));
}

void TFrmModMovimientos::LlenarCategorias()
{
    CmbCategoria->clear();
    IndiceCategorias.clear();
    QSqlQuery q = db::exec(Principal(), text::u8("select Id, Categoria from tbl_app_categoriasfinanzas order by categoria"));
    while (q.next()) {
        IndiceCategorias.append(q.value(0).toInt());
        CmbCategoria->addItem(q.value(1).toString());
    }
    // Adding the first item to an empty combo selects it, so the selection is removed again.
    // Without this the first category would be stored for a user who chose none.
    CmbCategoria->setCurrentIndex(-1);
}

void TFrmModMovimientos::LlenarCuentas()
{
    CmbCuentas->clear();
    IndiceCuentas.clear();
    QSqlQuery q = db::exec(Principal(), text::u8("select Id, Banco, Cuenta from tbl_app_cuentasbancos order by banco"));
    while (q.next()) {
        IndiceCuentas.append(q.value(0).toInt());
        CmbCuentas->addItem(q.value(1).toString() + u'-' + q.value(2).toString());
    }
    // As with the categories, no account is preselected, so Aceptar can tell that none was chosen.
    CmbCuentas->setCurrentIndex(-1);
}

void TFrmModMovimientos::Nuevo()
{
    Tipo = QStringLiteral("Nuevo");
    id_ = 0;
    // Read again for each new movement, which picks up changed categories and drops the previous
    // choice.
    LlenarCategorias();
    for (QLineEdit* caja : {TxtTitulo, TxtSubTotal, TxtIVA, TxtTotal, TxtDescripcion})
        caja->clear();
    Fecha->setDateTime(QDateTime::currentDateTime());
}

void TFrmModMovimientos::Cargar(qint64 id)
{
    Tipo = QStringLiteral("Modificar");
    id_ = id;
    // Has to precede the lookup below, which searches IndiceCategorias, and the refill would also
    // wipe a selection already made.
    LlenarCategorias();
    QSqlQuery q = db::exec(Principal(), text::u8("select * from tbl_app_movimientosfinanzas where id = :id"), {{QStringLiteral("id"), id}});
    if (!q.next())
        return;
    TxtTitulo->setText(q.value(QStringLiteral("Titulo")).toString());
    // Turns the stored id into a position: with ids 4, 9, 2 a category 9 selects position 1. A
    // category missing from the list gives -1, which leaves the combo blank and makes Aceptar ask
    // for one.
    CmbCategoria->setCurrentIndex(int(IndiceCategorias.indexOf(q.value(QStringLiteral("Categoria")).toInt())));
    TxtTotal->setText(Numero(q.value(QStringLiteral("Cantidad")).toDouble()));
    TxtSubTotal->setText(Numero(q.value(QStringLiteral("SubTotal")).toDouble()));
    TxtIVA->setText(Numero(q.value(QStringLiteral("IVA")).toDouble()));
    TxtDescripcion->setText(q.value(QStringLiteral("Descripcion")).toString());
    Fecha->setDateTime(db::readDateTime(q.value(QStringLiteral("Fecha"))));
    (q.value(QStringLiteral("Tipo")).toInt() == 1 ? RbRetiro : RbDeposito)->setChecked(true);
}

void TFrmModMovimientos::showEvent(QShowEvent* evento)
{
    TDialogoFinanzas::showEvent(evento);
    // Refilled at each showing, for a change as well, though the combo is then hidden.
    LlenarCuentas();
    const bool nuevo = Tipo == QLatin1String("Nuevo");
    // A bank account can be booked only together with a new movement. Aceptar repeats the test on
    // Tipo, so a tick in the hidden box has no effect on a change.
    ChkAfectarBancos->setVisible(nuevo);
    LblCuenta->setVisible(nuevo);
    CmbCuentas->setVisible(nuevo);
    TxtTitulo->setFocus();
}

void TFrmModMovimientos::reject()
{
    // The dialog may be shown again, and the tick must not carry over to the next movement. In a
    // QDialog, Escape and the window's close button end here too.
    ChkAfectarBancos->setChecked(false);
    TDialogoFinanzas::reject();
}

void TFrmModMovimientos::Aceptar()
{
    backoffice::TMovimientoFinanzas movimiento;
    const bool nuevo = Tipo == QLatin1String("Nuevo");
    movimiento.Id = nuevo ? 0 : id_;
    movimiento.Titulo = TxtTitulo->text();
    // QList::value returns 0 for position -1 instead of failing, so 0 means that nothing is
    // selected.
    movimiento.Categoria = IndiceCategorias.value(CmbCategoria->currentIndex());
    if (movimiento.Categoria == 0)
        throw text::Refusal(text::u8(backoffice::MensajeSinCategoria));
    // Gives StrToFloat a number to read. setText does not trigger Totalizar, so a total of 500
    // typed alone stays 500 with 0 and 0 beside it; the total itself gets no default.
    for (QLineEdit* caja : {TxtSubTotal, TxtIVA})
        if (caja->text().isEmpty())
            caja->setText(QStringLiteral("0"));
    // The direction travels in Tipo; whatever is not marked as a withdrawal goes as income.
    movimiento.Tipo = RbRetiro->isChecked() ? backoffice::ZTEgreso : backoffice::ZTIngreso;
    movimiento.Total = text::StrToFloat(TxtTotal->text());
    movimiento.SubTotal = text::StrToFloat(TxtSubTotal->text());
    movimiento.IVA = text::StrToFloat(TxtIVA->text());
    movimiento.Descripcion = TxtDescripcion->text();
    movimiento.Fecha = Fecha->dateTime();
    if (nuevo && ChkAfectarBancos->isChecked()) {
        // Checked before anything is stored, so a refusal for lack of an account leaves no
        // movement behind.
        movimiento.CuentaBancaria = IndiceCuentas.value(CmbCuentas->currentIndex());
        if (movimiento.CuentaBancaria == 0)
            throw text::Refusal(text::u8(backoffice::MensajeSinCuenta));
    }
    // The voucher needs this returned id, because id_ is still 0 for a new movement.
    const qint64 id = backoffice::GuardarMovimientoFinanzas(movimiento);
    if (Padre2)
        Padre2->Releer();
    // accept does not pass through reject, so the tick is cleared here as well.
    ChkAfectarBancos->setChecked(false);
    accept();
    // Comes last because it throws when the template is missing; by then the movement is stored
    // and the dialog closed. The two names are those under which the template finds its data: the
    // movement with its category and direction in words, and the rows of View_App_Datos.
    backoffice::MostrarReporteFinanzas(
        QStringLiteral("MovimientoFinanzas.fr3"),
        {{QStringLiteral("DSMovimientos"),
          {text::u8("select a.*, (select b.categoria from tbl_app_categoriasfinanzas as b where b.id = a.categoria) as Catnom, "
                    "case when a.tipo = 1 then 'Retiro' else 'Depósito' end as Tiporet "
                    "from tbl_app_movimientosfinanzas as a where a.id = :id"),
           {{QStringLiteral("id"), id}}}},
         {QStringLiteral("frxDBDataset2"), {text::u8("select * from View_App_Datos"), {}}}});
}
