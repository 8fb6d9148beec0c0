// The catalogue frame as a user meets it: the actions follow the edit state and the rights, the
// card is shown while a record is edited and the list afterwards, a record that does not post
// stays in edit as typed, and the keys run only what is enabled.

#include "core/MarcoDeCatalogo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace zant::test {
namespace {

using core::TDerechoDeCatalogo;
using core::TEstadoDeCatalogo;

// The least catalogue: a list page, a card page with the name, and the frame's actions.
class TCatalogoDePrueba : public QWidget, private core::IPantallaDeCatalogo
{
public:
    // The same object goes to the frame twice, as the widget it works on and as the
    // IPantallaDeCatalogo it calls back. The body runs in order: pages and name field first, then
    // the dataset, and the state last, because showing it reaches nombre_ and datos_.
    explicit TCatalogoDePrueba(const QSqlDatabase& cnn)
        : datos_(cnn)
        , marco_(*this, *this, datos_)
    {
        // The object names set here are what the tests pass to Control to find the widgets.
        setObjectName(QStringLiteral("FrmPrueba"));
        auto* paginas = new QTabWidget(this);
        paginas->setObjectName(QStringLiteral("PCDatos"));
        paginas->addTab(new QWidget, QStringLiteral("Listado General"));
        nombre_ = new QLineEdit;
        nombre_->setObjectName(QStringLiteral("TxtNombre"));
        paginas->addTab(nombre_, QStringLiteral("Ficha Individual"));
        auto* columna = new QVBoxLayout(this);
        columna->addWidget(marco_.ImagenDeEstado(this));
        columna->addWidget(paginas);
        // 1 is the index of the card page just added, so the list is page 0; the tests compare
        // Pagina() with these two numbers.
        marco_.Paginas(paginas, 1);
        // Ordering by Id makes 'Dos' the last row, which the AcFinal check relies on.
        datos_.setSql(QStringLiteral("SELECT * FROM Catalogo ORDER BY Id"));
        datos_.setUpdateTable(QStringLiteral("Catalogo"), {QStringLiteral("Id")});
        datos_.open();
        marco_.MostrarEstado();
    }

    // Read through Permitido, so a change has no effect on the actions until the frame shows its
    // state again, as LeerDerechos makes it do.
    bool PuedeBorrar = true;
    // Makes EmpezarEdicion throw once the dataset is already in append or edit, the point at which
    // a half record could be left behind.
    bool FallaAlEmpezar = false;
    int Busquedas = 0;
    // How the edits ended, in order: "guardado" or "cancelado". A save that fails adds nothing,
    // since the edit has not ended.
    QStringList Terminadas;

    void LeerDerechos() { marco_.MostrarEstado(); }

private:
    // A negative row means that the dataset stands on no record.
    bool HayRegistro() const override { return datos_.currentRow() >= 0; }
    // Takes the row into edit first and fills the card from it afterwards; for an added row the
    // name field is thus filled from the new, still empty record.
    void EmpezarEdicion(TEstadoDeCatalogo estado) override
    {
        if (estado == TEstadoDeCatalogo::Agregando)
            datos_.append();
        else
            datos_.edit();
        if (FallaAlEmpezar)
            throw std::runtime_error("la ficha no se pudo llenar");
        nombre_->setText(datos_.fieldByName(QStringLiteral("Nombre")).asString());
    }
    // Returns true only when post has come back; a row that is refused leaves by exception, with
    // the card text untouched.
    bool GuardarRegistro() override
    {
        // An empty name is written as null so that the NOT NULL column refuses it; an empty string
        // could satisfy that constraint.
        datos_.setFieldValue(QStringLiteral("Nombre"), nombre_->text().isEmpty() ? QVariant() : nombre_->text());
        datos_.post();
        return true;
    }
    // A saved record was already posted by GuardarRegistro, so the dataset needs a cancel just in
    // the other case.
    void EdicionTerminada(bool guardado) override
    {
        if (!guardado)
            datos_.cancel();
        Terminadas << (guardado ? QStringLiteral("guardado") : QStringLiteral("cancelado"));
    }
    void BorrarRegistro() override { datos_.deleteRecord(); }
    void BuscarRegistro() override { ++Busquedas; }
    void MostrarEstado(TEstadoDeCatalogo estado) override
    {
        nombre_->setEnabled(estado != TEstadoDeCatalogo::Navegando);
    }
    // Borrar alone depends on PuedeBorrar; every other right is granted.
    bool Permitido(TDerechoDeCatalogo derecho) const override
    {
        return derecho != TDerechoDeCatalogo::Borrar || PuedeBorrar;
    }

    // Must stay declared before marco_: members are built in declaration order, and the frame's
    // constructor is given this dataset.
    db::Dataset datos_;
    core::TMarcoDeCatalogo marco_;
    QLineEdit* nombre_;
};

class MarcoDeCatalogoTest : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before the database is used.
        if (IsSkipped())
            return;
        cnn = installation().openMain();
        // NOT NULL on Nombre is what makes the record without a name fail to post.
        db::exec(cnn, QStringLiteral("CREATE TABLE Catalogo (Id INTEGER PRIMARY KEY, Nombre TEXT NOT NULL)"));
        db::exec(cnn, QStringLiteral("INSERT INTO Catalogo (Id, Nombre) VALUES (1, 'Uno'), (2, 'Dos')"));
        catalogo = std::make_unique<TCatalogoDePrueba>(cnn);
        catalogo->show();
        // The screen's keys reach it while it is the active window.
        catalogo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(catalogo.get()));
    }

    QAction* Accion(const char* nombre) { return Control<QAction>(*catalogo, nombre); }
    // Lists the enabled actions in the order of the array below. AlNavegar and AlEditar must keep
    // that order, because the lists are compared whole.
    QStringList Habilitadas()
    {
        QStringList nombres;
        for (const char* nombre : {"AcAgregar", "AcModificar", "AcBorrar", "AcAceptar", "AcCancelar", "AcBuscar",
                                   "AcInicio", "AcAnterior", "AcSiguiente", "AcFinal"})
            if (Accion(nombre)->isEnabled())
                nombres << QLatin1String(nombre);
        return nombres;
    }
    int Pagina() { return Control<QTabWidget>(*catalogo, "PCDatos")->currentIndex(); }
    // Reads the table with a query of its own instead of asking the dataset, so a row still in
    // edit does not count. The result looks like "Uno,Dos".
    QString Nombres()
    {
        QStringList nombres;
        QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Nombre FROM Catalogo ORDER BY Id"));
        while (q.next())
            nombres << q.value(0).toString();
        return nombres.join(u',');
    }

    QSqlDatabase cnn;
    std::unique_ptr<TCatalogoDePrueba> catalogo;
};

const QStringList AlNavegar = {"AcAgregar", "AcModificar", "AcBorrar", "AcBuscar",
                               "AcInicio",  "AcAnterior",  "AcSiguiente", "AcFinal"};
const QStringList AlEditar = {"AcAceptar", "AcCancelar"};

TEST_F(MarcoDeCatalogoTest, AgregarMuestraLaFichaYUnRegistroQueNoSeGuardaSigueEnEdicion)
{
    DialogScript script;
    EXPECT_EQ(Habilitadas(), AlNavegar);
    EXPECT_FALSE(Control<QLineEdit>(*catalogo, "TxtNombre")->isEnabled());

    Accion("AcAgregar")->trigger();
    EXPECT_EQ(Habilitadas(), AlEditar);
    EXPECT_EQ(Pagina(), 1);
    EXPECT_TRUE(Control<QLineEdit>(*catalogo, "TxtNombre")->isEnabled());
    EXPECT_FALSE(Control<QLabel>(*catalogo, "ImgEstado")->pixmap().isNull());

    // Without a name the row does not post: the error is shown and the record stays as typed.
    script.expectMessage();
    Accion("AcAceptar")->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Habilitadas(), AlEditar);
    EXPECT_EQ(Pagina(), 1);

    // Typing goes on in the same edit, without a second AcAgregar, which shows that the refused
    // row was still there to be completed.
    QTest::keyClicks(Control<QLineEdit>(*catalogo, "TxtNombre"), "Tres");
    Accion("AcAceptar")->trigger();
    EXPECT_EQ(Habilitadas(), AlNavegar);
    EXPECT_EQ(Pagina(), 0);
    EXPECT_TRUE(Control<QLabel>(*catalogo, "ImgEstado")->pixmap().isNull());
    EXPECT_EQ(Nombres(), "Uno,Dos,Tres");
    // One entry, although AcAceptar was triggered twice: the refused attempt did not end the edit.
    EXPECT_EQ(catalogo->Terminadas, QStringList{"guardado"});
}

TEST_F(MarcoDeCatalogoTest, CancelarDescartaYVuelveALaPaginaDeLaQueSeVino)
{
    DialogScript script;
    // Starting from the card page tells a return to the previous page apart from a plain return to
    // the list, which would give 0.
    Control<QTabWidget>(*catalogo, "PCDatos")->setCurrentIndex(1);
    Accion("AcModificar")->trigger();
    QTest::keyClicks(Control<QLineEdit>(*catalogo, "TxtNombre"), "Otro");
    Accion("AcCancelar")->trigger();
    EXPECT_EQ(Pagina(), 1);
    EXPECT_EQ(Habilitadas(), AlNavegar);
    EXPECT_EQ(catalogo->Terminadas, QStringList{"cancelado"});
    EXPECT_EQ(Nombres(), "Uno,Dos");
}

// A card that fails to fill leaves no half record: the row taken into edit is dropped.
TEST_F(MarcoDeCatalogoTest, UnaFichaQueNoSeLlenaNoDejaNadaEnEdicion)
{
    DialogScript script;
    catalogo->FallaAlEmpezar = true;
    script.expectMessageContaining("la ficha no se pudo llenar");
    Accion("AcAgregar")->trigger();
    EXPECT_EQ(Habilitadas(), AlNavegar);
    EXPECT_EQ(Pagina(), 0);
    // Moving to another row gives a leftover appended row the chance to be posted; the table still
    // holds its two names.
    Accion("AcFinal")->trigger();
    EXPECT_EQ(Nombres(), "Uno,Dos");
}

TEST_F(MarcoDeCatalogoTest, LasTeclasYLosDerechosSiguenAlEstado)
{
    DialogScript script;
    QTest::keyClick(Control<QTabWidget>(*catalogo, "PCDatos"), Qt::Key_F4);
    EXPECT_EQ(catalogo->Busquedas, 1);
    EXPECT_EQ(Accion("AcBuscar")->toolTip(), "Buscar (F4)");

    Accion("AcAgregar")->trigger();
    // AcBuscar is disabled during the edit, so the same key that searched before leaves the count
    // at 1.
    QTest::keyClick(Control<QLineEdit>(*catalogo, "TxtNombre"), Qt::Key_F4);
    EXPECT_EQ(catalogo->Busquedas, 1);
    Accion("AcCancelar")->trigger();

    // A right taken away keeps its action disabled while browsing; given back, on the next reading.
    catalogo->PuedeBorrar = false;
    catalogo->LeerDerechos();
    EXPECT_FALSE(Accion("AcBorrar")->isEnabled());
    catalogo->PuedeBorrar = true;
    catalogo->LeerDerechos();
    EXPECT_TRUE(Accion("AcBorrar")->isEnabled());

    // The moves run over the list while browsing.
    Accion("AcFinal")->trigger();
    // The edit loads the row that AcFinal moved to, so the card's text tells which one is current.
    Accion("AcModificar")->trigger();
    EXPECT_EQ(Control<QLineEdit>(*catalogo, "TxtNombre")->text(), "Dos");
    Accion("AcCancelar")->trigger();
}

} // namespace
} // namespace zant::test
