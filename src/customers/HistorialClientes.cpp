#include "customers/HistorialClientes.h"

#include "core/AccionesDePantalla.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

namespace {

// The notes of one customer in a range; the statements of the list, the total and the report
// share these conditions.
const QString condicion = QStringLiteral("S.Cliente = :cliente AND S.Fecha BETWEEN :desde AND :hasta");

const QString sentenciaDelReporte = QStringLiteral(
    "SELECT K.*, S.Id AS IdSaldos, S.Total AS TotalSaldos, S.Fecha AS FechaSaldos, S.Tipo AS TipoSaldos, "
    "S.Descuento AS DescuentoSaldos, S.Iva AS IVaSaldos, S.Vendedor AS VendedorSaldos, S.Usuario AS UsuarioSaldos, "
    "S.Corte AS CorteSaldos, S.Almacen AS AlmacenSaldos, S.Monedero AS MonederoSaldos, S.SubTotal AS SubTotalSaldos, "
    "S.TotalIVA AS TotalIVaSaldos, S.TotalIEPS AS TotalIEPSSaldos, S.TotalISH AS TotalISHSAldos, S.Efectivo, "
    "S.EfectivoPagado, S.Dolares, S.TipoDeCambio, S.Cambio, S.Tarjeta, S.Cheque, S.Factura, S.Credito, "
    "S.Cliente, S.InfoExtra, S.MetodoPago, C.Nombre AS NomCliente, C.RazonSocial AS RazonSocialCliente "
    "FROM tbl_app_kardex AS K JOIN tbl_app_saldos AS S ON S.Id = K.Saldo "
    "LEFT JOIN tbl_app_clientes AS C ON C.Id = S.Cliente WHERE ");

} // namespace

TFrmHistorialClientes::TFrmHistorialClientes(QWidget* parent)
    : QWidget(parent)
    , QNotas(core::Conexion(core::CnnPrincipal))
    , QDetalle(core::Conexion(core::CnnPrincipal))
    , notas_(QNotas)
    , detalle_(QDetalle)
{
    setObjectName(QStringLiteral("FrmHistorialClientes"));
    setWindowTitle(QStringLiteral("Historial Clientes"));
    DtpDel = ui::dateEdit(this, QStringLiteral("DtpDel"));
    DtpAl = ui::dateEdit(this, QStringLiteral("DtpAl"));
    LblCliente = new QLabel(this);
    LblCliente->setObjectName(QStringLiteral("LblCliente"));
    QFont grande = LblCliente->font();
    grande.setPointSize(grande.pointSize() + 3);
    grande.setBold(true);
    LblCliente->setFont(grande);
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setFont(grande);
    BtnActualizar = new QPushButton(ui::themeIcon(QStringLiteral("view-refresh")), QStringLiteral("Actualizar"), this);
    BtnActualizar->setObjectName(QStringLiteral("BtnActualizar"));
    BtnImprimir = new QPushButton(ui::themeIcon(QStringLiteral("document-print")), QStringLiteral("&Imprimir Reporte"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnModificar = new QPushButton(ui::themeIcon(QStringLiteral("document-edit")), QStringLiteral("&Modificar Reporte"), this);
    BtnModificar->setObjectName(QStringLiteral("BtnModificar"));
    BtnReimprimir = new QPushButton(ui::themeIcon(QStringLiteral("document-print")), QStringLiteral("&Reimprimir Nota"), this);
    BtnReimprimir->setObjectName(QStringLiteral("BtnReimprimir"));
    BtnModificar->setEnabled(core::Activado(core::ModModificarComprobante));
    // The reprint lives in the cash desk, which attaches it.
    BtnReimprimir->setEnabled(core::HayAccionDePantalla(QString::fromLatin1(zant::customers::PantallaHistorialClientes),
                                                        QString::fromLatin1(zant::customers::AccionReimprimirNota)));
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, [this] {
                if (NotaDelHistorial() > 0)
                    core::EjecutarAccionDePantalla(*this, QString::fromLatin1(zant::customers::AccionReimprimirNota));
            }));

    GridNotas = new QTableView(this);
    GridNotas->setObjectName(QStringLiteral("GridNotas"));
    GridNotas->verticalHeader()->hide();
    GridDetalle = new QTableView(this);
    GridDetalle->setObjectName(QStringLiteral("GridDetalle"));
    GridDetalle->verticalHeader()->hide();
    GridDetalle->horizontalHeader()->setStretchLastSection(false);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Del:"), this));
    filtros->addWidget(DtpDel);
    filtros->addWidget(new QLabel(QStringLiteral("Al:"), this));
    filtros->addWidget(DtpAl);
    filtros->addWidget(BtnActualizar);
    filtros->addSpacing(20);
    filtros->addWidget(LblCliente, 1);

    auto* detalle = new QWidget(this);
    auto* columnaDetalle = new QVBoxLayout(detalle);
    columnaDetalle->setContentsMargins(0, 0, 0, 0);
    columnaDetalle->addWidget(new QLabel(QStringLiteral("Detalle de la nota"), detalle));
    columnaDetalle->addWidget(GridDetalle, 1);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(GridNotas);
    division->addWidget(detalle);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);

    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Total Comprado:"), this));
    pie->addWidget(LblTotal);
    pie->addStretch();
    pie->addWidget(BtnReimprimir);
    pie->addWidget(BtnModificar);
    pie->addWidget(BtnImprimir);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(filtros);
    columna->addWidget(division, 1);
    columna->addLayout(pie);

    QNotas.setSql(QStringLiteral(
        "SELECT S.Id, CASE WHEN S.Credito <> 0 THEN 'Crédito' ELSE 'Contado' END AS TipoVenta, S.Fecha, S.Total, "
        "S.Factura, V.Nombre AS NomVendedor, S.EfectivoPagado, S.Tarjeta, S.Cheque, S.Monedero, C.Nombre AS NomCliente "
        "FROM tbl_app_saldos AS S LEFT JOIN tbl_app_vendedores AS V ON V.Id = S.Vendedor "
        "LEFT JOIN tbl_app_clientes AS C ON C.Id = S.Cliente WHERE ")
                   + condicion + QStringLiteral(" ORDER BY S.Id DESC"));
    QDetalle.setSql(QStringLiteral(
        "SELECT Cantidad, SUBSTR(Nombre, 1, 255) AS Nombre, Precio, Subtotal FROM tbl_app_kardex WHERE Saldo = :nota "
        "ORDER BY Id"));
    notas_.bindGrid(GridNotas,
                    {QStringLiteral("Id"), QStringLiteral("TipoVenta"), QStringLiteral("Fecha"), QStringLiteral("Total"),
                     QStringLiteral("Factura"), QStringLiteral("NomVendedor"), QStringLiteral("EfectivoPagado"),
                     QStringLiteral("Tarjeta"), QStringLiteral("Cheque"), QStringLiteral("Monedero")},
                    {QStringLiteral("Nota"), QStringLiteral("TipoVenta"), QStringLiteral("Fecha"), QStringLiteral("Total"),
                     QStringLiteral("Factura"), QStringLiteral("NomVendedor"), QStringLiteral("Efectivo"),
                     QStringLiteral("Tarjeta"), QStringLiteral("Cheque"), QStringLiteral("Monedero")});
    detalle_.bindGrid(GridDetalle,
                      {QStringLiteral("Cantidad"), QStringLiteral("Nombre"), QStringLiteral("Precio"),
                       QStringLiteral("Subtotal")});
    GridDetalle->setColumnWidth(1, 380);
    GridNotas->setColumnWidth(2, 150);
    connect(&QNotas, &db::Dataset::scrolled, this, [this] { ui::guard(this, [this] { mostrarDetalle(); }); });
    connect(BtnActualizar, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialClientes::Actualizar));
    connect(BtnImprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialClientes::ImprimirReporte));
    connect(BtnModificar, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialClientes::ModificarReporte));
    core::MdiChildCreado(this);
}

TFrmHistorialClientes::~TFrmHistorialClientes()
{
    core::MdiChildDestruido(this);
}

void TFrmHistorialClientes::MostrarCliente(int cliente, const QString& nombre)
{
    Cliente = cliente;
    DtpDel->setDate(QDate::currentDate());
    DtpAl->setDate(QDate::currentDate());
    LblCliente->setText(nombre);
    // From the zero date, so the window opens on the whole history whatever "Del:" shows.
    abrir(db::periodStart(QDate(1899, 12, 30)), db::periodEnd(QDate::currentDate()));
}

void TFrmHistorialClientes::Actualizar()
{
    abrir(db::periodStart(DtpDel->date()), db::periodEnd(DtpAl->date()));
}

void TFrmHistorialClientes::abrir(const QString& desde, const QString& hasta)
{
    desde_ = desde;
    hasta_ = hasta;
    const QVariantMap parametros{
        {QStringLiteral("cliente"), Cliente}, {QStringLiteral("desde"), desde}, {QStringLiteral("hasta"), hasta}};
    QNotas.close();
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        QNotas.setParam(it.key(), it.value());
    QNotas.open();
    const QVariant total = db::scalar(core::Conexion(core::CnnPrincipal),
                                      QStringLiteral("SELECT SUM(S.Total) FROM tbl_app_saldos AS S WHERE ") + condicion,
                                      parametros);
    LblTotal->setText(text::FormatMoney(total.toDouble()));
}

int TFrmHistorialClientes::NotaDelHistorial() const
{
    if (!QNotas.isActive() || QNotas.currentRow() < 0)
        return 0;
    return QNotas.fieldByName(QStringLiteral("Id")).asInteger();
}

void TFrmHistorialClientes::mostrarDetalle()
{
    QDetalle.close();
    if (!QNotas.isActive() || QNotas.currentRow() < 0)
        return;
    QDetalle.setParam(QStringLiteral("nota"), QNotas.fieldByName(QStringLiteral("Id")).asInteger());
    QDetalle.open();
}

namespace {

QString plantillaDelHistorial() { return core::Sesion().RutaSistema + QStringLiteral("Reportes/HistorialClientes.fr3"); }

} // namespace

// The report's one dataset and its variable, for the preview and the designer alike.
template <typename Uso>
void TFrmHistorialClientes::conDatosDelReporte(Uso uso)
{
    report::SqlDataset historial(QString::fromLatin1(core::CnnPrincipal),
                                 sentenciaDelReporte + condicion + QStringLiteral(" ORDER BY K.Saldo, K.Id"),
                                 {{QStringLiteral("cliente"), Cliente},
                                  {QStringLiteral("desde"), desde_},
                                  {QStringLiteral("hasta"), hasta_}});
    report::Report reporte;
    reporte.setVariable(QStringLiteral("rangofechas"), QStringLiteral("Del ") + desde_ + QStringLiteral(" Al ") + hasta_);
    reporte.setDataset(QStringLiteral("DSReporteHistorial"), &historial);
    uso(reporte);
}

void TFrmHistorialClientes::ImprimirReporte()
{
    conDatosDelReporte([](report::Report& reporte) {
        if (!reporte.loadFromFile(plantillaDelHistorial()))
            throw report::ReportError(QStringLiteral("No se encontró el reporte %1, gracias.").arg(plantillaDelHistorial()));
        core::MostrarEnPrevisualizacion(reporte);
    });
}

void TFrmHistorialClientes::ModificarReporte()
{
    conDatosDelReporte([this](report::Report& reporte) { report::designReport(reporte, plantillaDelHistorial(), this); });
}

