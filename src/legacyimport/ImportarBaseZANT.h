#pragma once

// The import window: the eight switches of the data areas, the buttons of the source kinds, the
// list of the tables copied with its gauge and "Cancelar". Created once at start-up; the action
// ImpDB turns the switches off and shows it modally.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/CorridaDeImportacion.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zant::legacyimport {

class TFrmImportarBaseZANT : public QDialog, private TProgresoImportacion
{
    Q_OBJECT

public:
    explicit TFrmImportarBaseZANT(QWidget* parent = nullptr);
    ~TFrmImportarBaseZANT() override;

    // ImpDB: every switch off, the window shown modally; the list keeps the last run's rows.
    void ImpDBExecute();

    // How the chosen file is opened (the Access reader unless a test gives another).
    void UsarApertura(AbrirFuente abrir);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Button1Click();
    void Button3Click();
    void Button2Click();
    void TSUsuariosClick(bool encendido);
    void Importar(TTipoDeFuente tipo);

    int AgregarRenglon(const QStringList& columnas) override;
    void CambiarColumna(int renglon, int columna, const QString& texto) override;
    void AvanzarBarra() override;
    void ProcesarMensajes() override;
    bool CancelacionPedida() const override;
    void MostrarCancelado() override;
    void VaciarLog() override;
    void AgregarAlLog(const QString& linea) override;
    QStringList Log() const override;

    QFrame* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QHash<QString, QCheckBox*> Interruptores;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QTreeWidget* LstActividad = nullptr;
    QProgressBar* PB1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    AbrirFuente abrir_;
    std::unique_ptr<TCorridaDeImportacion> corrida_;
    bool CancelarProceso = false;
    bool corriendo_ = false;
};

// The one instance, made at start-up.
extern TFrmImportarBaseZANT* FrmImportarBaseZANT;

} // namespace zant::legacyimport
