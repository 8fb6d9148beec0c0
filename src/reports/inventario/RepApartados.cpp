/*
 * Lists layaway lines with their balance header, customer, user and product family, for a period
 * applied either to the line's date or to the due date. Two radio buttons hold that choice, and
 * Sentencia reads them each time it builds the SQL. The constructor therefore creates the buttons
 * before it declares the dataset's fields, and PrepararConsultas builds the statement anew for
 * each run.
 */
#include "reports/inventario/RepApartados.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The header customer's columns, each under its alias.
const std::pair<const char*, const char*> ColumnasDelCliente[] = {
    {"Id", "IdCliente"}, {"Nombre", "NomCliente"}, {"Correo", "CorreoCliente"}, {"Telefono", "TelCliente"},
    {"RazonSocial", "RazCliente"}, {"RFC", "RFCCliente"}, {"Direccion", "DirCliente"}, {"Colonia", "ColCliente"},
    {"Ciudad", "CiuCliente"}, {"Estado", "EstCliente"}, {"CP", "CPCliente"}, {"Credito", "CredCliente"},
    {"LimiteCredito", "LimCredCliente"}, {"DiasCredito", "DiasCredCliente"}, {"NumeroExt", "NumExtCliente"},
    {"Numeroint", "NumIntCliente"}, {"Localidad", "LocCliente"},
    {"CASE WHEN Z.Referencia IS NOT NULL THEN CAST(Z.Referencia AS TEXT) ELSE '' END", "RefCliente"},
    {"TipoDePagoPlazos", "TippagCliente"}, {"Descuento", "DescCliente"}, {"Categoria", "CatCliente"},
    {"Vendedor", "VenCliente"}, {"Precio", "PrecCliente"}};

} // namespace

TFrmRepApartados::TFrmRepApartados(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepApartados")), parent),
      QApartados(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Opciones->addWidget(new QLabel(QStringLiteral("Mostrar datos Por:"), PanelParametros));
    auto* grupo = new QButtonGroup(this);
    Rbxcreacion = new QRadioButton(QStringLiteral("Creación"), PanelParametros);
    Rbxcreacion->setObjectName(QStringLiteral("Rbxcreacion"));
    Rbxvencimiento = new QRadioButton(QStringLiteral("Vencimiento"), PanelParametros);
    Rbxvencimiento->setObjectName(QStringLiteral("Rbxvencimiento"));
    grupo->addButton(Rbxcreacion);
    grupo->addButton(Rbxvencimiento);
    Rbxcreacion->setChecked(true);
    Opciones->addWidget(Rbxcreacion);
    Opciones->addWidget(Rbxvencimiento);

    Reporte().setDataset(QStringLiteral("DSApartados"), &QApartados);
    // Sentencia reads Rbxcreacion, which has no value until the button is created, so this cannot
    // move above the options. Either choice gives the same columns, so the fields declared here
    // stay right when the user switches.
    QApartados.declareFieldsOf(Sentencia());
    Abrir();
}

QString TFrmRepApartados::Sentencia() const
{
    // The aliases A and B must be the ones used in the FROM clause below.
    const TColumnasCalificadas columnas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("tbl_app_kardexapartados"), QStringLiteral("A")},
                                        {QStringLiteral("tbl_app_saldosapartados"), QStringLiteral("B")});
    QStringList delCliente;
    for (const auto& [columna, alias] : ColumnasDelCliente) {
        // A space marks a ready-made expression, which goes in untouched; a bare column gets the
        // prefix, so Nombre becomes Z.Nombre. An expression added to the table without a space
        // would be prefixed too.
        const QString valor = QString::fromLatin1(columna).contains(u' ') ? QString::fromLatin1(columna)
                                                                           : QStringLiteral("Z.") + QString::fromLatin1(columna);
        // One scalar subquery per column: a missing customer leaves the value null and the line is
        // still listed.
        delCliente << QStringLiteral("(SELECT %1 FROM tbl_app_clientes AS Z WHERE Z.Id = B.Cliente) AS %2").arg(valor, QString::fromLatin1(alias));
    }
    // With the due date, a line whose balance header is missing drops out, since its
    // FechaVencimiento is null; with A.Fecha it stays, thanks to the LEFT JOIN.
    const QString fecha = Rbxcreacion->isChecked() ? QStringLiteral("A.Fecha") : QStringLiteral("B.FechaVencimiento");
    // The three texts are filled in by a single arg call, so nothing inside the column list can be
    // taken for a later placeholder.
    return QStringLiteral("SELECT %1, %2, (SELECT C.Nombre FROM tbl_app_usuarios AS C WHERE C.Id = B.Usuario) AS NomUsuario, "
                          "(SELECT AA.Nombre FROM tbl_app_productos AS BB LEFT JOIN tbl_app_familias AS AA ON AA.Id = BB.Familia "
                          "WHERE BB.Id = A.Codigo) AS NomFamilia "
                          "FROM tbl_app_kardexapartados AS A LEFT JOIN tbl_app_saldosapartados AS B ON A.Saldo = B.Id "
                          "WHERE %3 BETWEEN :fecha1 AND :fecha2 ORDER BY B.Cliente, A.Saldo, A.Id")
        .arg(columnas.Lista(), delCliente.join(QStringLiteral(", ")), fecha);
}

void TFrmRepApartados::PrepararConsultas(const QVariantMap& periodo)
{
    QApartados.close();
    QApartados.setStatement(Sentencia(), periodo);
}
