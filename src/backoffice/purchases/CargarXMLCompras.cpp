/*
 * Feeds the concepts of an XML invoice to the purchase screen, which asks for them one by one
 * through the callback given to ImportarLineas. The callback also processes pending events, so the
 * user can press "Cancelar", close the window or act on it in the middle of an import. Detener
 * carries such a stop to the loop, importando_ keeps a second import from starting inside the
 * first, and Padre becomes null if the purchase screen is destroyed.
 */
#include "backoffice/purchases/CargarXMLCompras.h"

#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/ConceptosCFDI.h"
#include "platform/files/FileContent.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

TFrmCargarXMLCompras* FrmCargarXMLCompras = nullptr;

namespace {
constexpr qint64 IntervaloDelAvance = 50; // ms
}

TFrmCargarXMLCompras::TFrmCargarXMLCompras(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCargarXMLCompras"));
    setWindowTitle(QStringLiteral("Cargar XML de factura de compra"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    auto* codigo = ui::groupBox(this, QStringLiteral("GbCodigo"), text::u8("Interpretar el código como:"));
    auto* opciones = new QVBoxLayout(codigo);
    RBCodProveedor = ui::radioButton(codigo, QStringLiteral("RBCodProveedor"), text::u8("Código Proveedor"));
    RBCodInterno = ui::radioButton(codigo, QStringLiteral("RBCodInterno"), text::u8("Código Interno"));
    RBCodBarras = ui::radioButton(codigo, QStringLiteral("RBCodBarras"), text::u8("Código de Barras"));
    auto* grupo = new QButtonGroup(codigo);
    for (QRadioButton* r : {RBCodProveedor, RBCodInterno, RBCodBarras}) {
        grupo->addButton(r);
        opciones->addWidget(r);
    }
    RBCodProveedor->setChecked(true);
    raiz->addWidget(codigo);

    BtnImportar = ui::nonDefaultButton(this, QStringLiteral("BtnImportar"), QStringLiteral("Importar Archivo..."));
    raiz->addWidget(BtnImportar);
    auto* avance = new QHBoxLayout;
    Gauge = ui::named<QProgressBar>(this, QStringLiteral("Gauge"));
    BtnCancelar = ui::nonDefaultButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    avance->addWidget(Gauge, 1);
    avance->addWidget(BtnCancelar);
    raiz->addLayout(avance);
    Gauge->hide();
    BtnCancelar->hide();
    raiz->addStretch(1);
    setMinimumSize(380, 220);

    connect(BtnImportar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCargarXMLCompras::AcImportarExecute));
    // Only raises the flag; the import sees it when it is about to take the next concept.
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { Detener = true; });
}

void TFrmCargarXMLCompras::PonerPadre(TFrmCompras* padre)
{
    Padre = padre;
}

void TFrmCargarXMLCompras::Mostrar(TFrmCompras* padre)
{
    PonerPadre(padre);
    ui::showModal(this);
}

void TFrmCargarXMLCompras::reject()
{
    // Closing while an import runs stops it first: the loop still holds the purchase screen.
    Detener = true;
    QDialog::reject();
}

void TFrmCargarXMLCompras::AcImportarExecute()
{
    // Checked before the file dialog opens, so that nobody chooses a file that ImportarArchivo
    // would then ignore.
    if (importando_)
        return;
    if (const std::optional<QString> archivo = ui::openFileDialog(QStringLiteral("Importar Archivo..."), QStringLiteral("Xml|*.xml")))
        ImportarArchivo(*archivo);
}

void TFrmCargarXMLCompras::ImportarArchivo(const QString& archivo)
{
    if (!Padre || importando_)
        return;
    // Read before any state or control changes: if reading the file throws, the window stays as it
    // was and can import again.
    const QList<TConceptoCFDI> conceptos = LeerConceptosCFDI(files::readFileContent(archivo));
    // The supplier's code is what remains when neither of the other two options is checked.
    const TCodigoDelConcepto como = RBCodInterno->isChecked() ? TCodigoDelConcepto::Interno
                                    : RBCodBarras->isChecked() ? TCodigoDelConcepto::Barras
                                                               : TCodigoDelConcepto::Proveedor;
    Gauge->setRange(0, int(conceptos.size()));
    Gauge->setValue(0);
    // Cleared at each start, since closing the window leaves it raised even when no import was
    // running.
    Detener = false;
    importando_ = true;
    BtnImportar->setEnabled(false);
    BtnCancelar->show();
    Gauge->show();
    // Runs on every way out, exceptions included; otherwise importando_ would stay set and the
    // window would refuse all later imports.
    const auto alTerminar = qScopeGuard([this] {
        importando_ = false;
        BtnImportar->setEnabled(true);
        Gauge->hide();
        BtnCancelar->hide();
    });
    // Lives outside the callback so that each call goes on after the last concept taken. The
    // callback holds this and other locals by reference, so it is only valid until ImportarLineas
    // returns.
    qsizetype siguiente = 0;
    // The screens are painted again at the first concept and then every so often, not at every
    // concept: a long import spends its time on the lines, not on drawing them.
    QElapsedTimer desdeElAvance;
    Padre->ImportarLineas([&]() -> std::optional<TLineaImportada> {
        // Concepts without a known product are passed over inside this loop, because returning
        // nothing would end the import. With the second of three unknown, the second call skips it
        // and returns the third.
        while (siguiente < conceptos.size() && !Detener && Padre) {
            const TConceptoCFDI& concepto = conceptos[siguiente++];
            std::optional<TProductoDeCompra> producto = ProductoDelConcepto(como, concepto.NoIdentificacion);
            std::optional<TLineaImportada> linea;
            if (producto)
                linea = TLineaImportada{std::move(*producto), NumeroDelCFDI(concepto.Cantidad),
                                        NumeroDelCFDI(concepto.ValorUnitario)};
            // Counts concepts read, not lines added, so the gauge reaches its end even when some
            // products are unknown.
            Gauge->setValue(int(siguiente));
            // The gauge moves and "Cancelar" is heard between two concepts.
            if (!desdeElAvance.isValid() || desdeElAvance.elapsed() >= IntervaloDelAvance) {
                QCoreApplication::processEvents();
                desdeElAvance.start();
            }
            // A line already built is still handed over when "Cancelar" was heard just above; the
            // stop takes effect on the next call.
            if (linea)
                return linea;
        }
        return std::nullopt;
    });
}
