/*
 * Asks for the pages and switches of an export and returns them as ExportOptions. interruptoresDe
 * says which switches the chosen format uses, and the constructor shows only those, set from the
 * initial options. Opciones reads the controls back and checks the page range. The accept button
 * calls it first, so the dialog closes as accepted only with a range that reads; the caller can
 * then call Opciones again for the result.
 */
#include "reports/OpcionesExportacion.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using zant::report::ExportFormat;

// All switches start as false and each case turns on its own. Html, for example, gets pictures and
// empty lines and nothing else.
TInterruptoresDeFormato interruptoresDe(ExportFormat formato)
{
    TInterruptoresDeFormato i;
    switch (formato) {
    case ExportFormat::Xlsx: i.Imagenes = i.HojaPorPagina = true; break;
    case ExportFormat::Docx:
    case ExportFormat::Odt:
    case ExportFormat::Rtf: i.Imagenes = i.SaltosDePagina = true; break;
    case ExportFormat::Pptx: i.Imagenes = i.Fondo = true; break;
    case ExportFormat::Html: i.Imagenes = i.LineasVacias = true; break;
    case ExportFormat::Html4Layered: i.Imagenes = true; break;
    case ExportFormat::Ods: i.Imagenes = i.HojaPorPagina = true; break;
    case ExportFormat::ExcelXml: i.Fondo = i.LineasVacias = i.HojaPorPagina = true; break;
    case ExportFormat::Xls: i.Fondo = i.LineasVacias = i.SaltosDePagina = i.HojaPorPagina = i.AjustarPagina = true; break;
    // A format not named above has no switches, so its dialog offers only the page choice.
    default: break;
    }
    return i;
}

TFrmOpcionesExportacion::TFrmOpcionesExportacion(const QString& titulo, ExportFormat formato,
                                                 const zant::report::ExportOptions& inicial, int paginaActual,
                                                 int paginas, QWidget* parent)
    : QDialog(parent), paginaActual_(paginaActual), paginas_(paginas)
{
    setObjectName(QStringLiteral("FrmOpcionesExportacion"));
    setWindowTitle(titulo);
    setMinimumWidth(360);
    auto* rango = new QGroupBox(QStringLiteral("Páginas"), this);
    RbTodas = new QRadioButton(QStringLiteral("Todas"), rango);
    RbTodas->setObjectName(QStringLiteral("RbTodas"));
    RbActual = new QRadioButton(QStringLiteral("Página actual"), rango);
    RbActual->setObjectName(QStringLiteral("RbActual"));
    RbRango = new QRadioButton(QStringLiteral("Rango:"), rango);
    RbRango->setObjectName(QStringLiteral("RbRango"));
    TxtRango = new QLineEdit(inicial.pageRange, rango);
    TxtRango->setObjectName(QStringLiteral("TxtRango"));
    TxtRango->setPlaceholderText(QStringLiteral("por ejemplo 1-3, 5"));
    (inicial.pageRange.isEmpty() ? RbTodas : RbRango)->setChecked(true);
    // textEdited fires when the user types and not on setText, so typing a range selects "Rango"
    // without a separate click.
    connect(TxtRango, &QLineEdit::textEdited, RbRango, [this] { RbRango->setChecked(true); });
    auto* filaRango = new QHBoxLayout;
    filaRango->addWidget(RbRango);
    filaRango->addWidget(TxtRango, 1);
    auto* paginasLayout = new QVBoxLayout(rango);
    paginasLayout->addWidget(RbTodas);
    paginasLayout->addWidget(RbActual);
    paginasLayout->addLayout(filaRango);

    const TInterruptoresDeFormato usa = interruptoresDe(formato);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rango);
    // Creates a box for each switch, even one the format does not use. A hidden box stays out of
    // the layout but keeps its initial value, so Opciones can read every box and returns unused
    // switches just as they came in.
    const auto casilla = [&](const char* nombre, const QString& texto, bool valor, bool visible) {
        auto* c = zant::ui::checkBox(this, QLatin1String(nombre), texto);
        c->setChecked(valor);
        c->setVisible(visible);
        if (visible) layout->addWidget(c);
        return c;
    };
    ChkImagenes = casilla("ChkImagenes", QStringLiteral("Incluir imágenes"), inicial.pictures, usa.Imagenes);
    ChkFondo = casilla("ChkFondo", QStringLiteral("Incluir fondos"), inicial.background, usa.Fondo);
    ChkLineasVacias = casilla("ChkLineasVacias", QStringLiteral("Conservar líneas vacías"), inicial.emptyLines, usa.LineasVacias);
    ChkSaltos = casilla("ChkSaltos", QStringLiteral("Saltos de página"), inicial.pageBreaks, usa.SaltosDePagina);
    ChkHojaPorPagina = casilla("ChkHojaPorPagina", QStringLiteral("Una hoja por página"), inicial.sheetPerPage, usa.HojaPorPagina);
    ChkAjustar = casilla("ChkAjustar", QStringLiteral("Ajustar a la página al imprimir"), inicial.fitPages, usa.AjustarPagina);
    layout->addStretch(1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnAceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(botones);
    // A range that does not read keeps the dialog open with its message.
    connect(botones, &QDialogButtonBox::accepted, this, zant::ui::guarded(this, [this] {
                // The result is dropped; the call is made for its exception, which skips accept().
                Opciones();
                accept();
            }));
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Reads the controls afresh on each call and changes nothing in the dialog.
zant::report::ExportOptions TFrmOpcionesExportacion::Opciones() const
{
    zant::report::ExportOptions o;
    // On page 4, "Página actual" gives the range "4". With "Todas" neither branch runs and
    // pageRange keeps its default.
    if (RbActual->isChecked()) o.pageRange = QString::number(paginaActual_);
    else if (RbRango->isChecked()) o.pageRange = TxtRango->text().trimmed();
    // Called only as a check of the text against the number of pages; the list it returns is not
    // needed here.
    zant::report::pagesInRange(o.pageRange, paginas_);
    o.pictures = ChkImagenes->isChecked();
    o.background = ChkFondo->isChecked();
    o.emptyLines = ChkLineasVacias->isChecked();
    o.pageBreaks = ChkSaltos->isChecked();
    o.sheetPerPage = ChkHojaPorPagina->isChecked();
    o.fitPages = ChkAjustar->isChecked();
    return o;
}
