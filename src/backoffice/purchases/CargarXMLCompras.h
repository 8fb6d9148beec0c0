#pragma once

// "Cargar XML de factura de compra": reads the concepts of a supplier's CFDI and adds, through the
// purchase screen's "Agregar", one line for each concept whose product it recognises by the code
// as the buyer chose to read it. Concepts of unknown products are skipped; "Cancelar" stops the
// import before the next concept, and the lines already added stay.

#include <QDialog>
#include <QPointer>

class QProgressBar;
class QPushButton;
class QRadioButton;
class TFrmCompras;

class TFrmCargarXMLCompras : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCargarXMLCompras(QWidget* parent = nullptr);

    // Shown modally over the purchase screen that takes the lines.
    void Mostrar(TFrmCompras* padre);
    void PonerPadre(TFrmCompras* padre);
    // "Importar Archivo..." once the file is chosen.
    void ImportarArchivo(const QString& archivo);

public slots:
    void reject() override;

private:
    void AcImportarExecute();

    QPointer<TFrmCompras> Padre;
    bool Detener = false;
    bool importando_ = false;

    QRadioButton* RBCodProveedor;
    QRadioButton* RBCodInterno;
    QRadioButton* RBCodBarras;
    QPushButton* BtnImportar;
    QProgressBar* Gauge;
    QPushButton* BtnCancelar;
};

extern TFrmCargarXMLCompras* FrmCargarXMLCompras;
