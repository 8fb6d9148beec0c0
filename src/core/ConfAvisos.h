#pragma once

// The notice settings: the menu's timer intervals, stock notices and the subscribers of each kind.
// Every control writes its value through at once; there is no save or cancel.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QBoxLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QToolButton;
class TConfigAvisos;

class TFrmConfAvisos : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmConfAvisos(QWidget* parent = nullptr);
    ~TFrmConfAvisos() override;

    // Closing hands the intervals of the "General" page to the menu's timers.
    void done(int resultado) override;

    QAction* AcGeneral;
    QAction* AcInventarios;
    QAction* AcTraspasos;
    QAction* AcCompras;

private:
    QStackedWidget* Paginas;
    QWidget* PnGeneral;
    QWidget* PnInventarios;
    QWidget* PnTraspasos;
    QWidget* PnCompras;

    QLineEdit* TxtBuscar;
    QComboBox* CmbBuscar;
    QLineEdit* TxtCargar;
    QComboBox* CmbCargar;

    QCheckBox* TSActivarInventarios;
    QCheckBox* TSMinimo;
    QCheckBox* TSAgotado;
    QComboBox* CmbFrecuenciaAvisosInventarios;
    QListWidget* LstUsuariosAvisosInventarios;
    QListWidget* LstUsuariosAvisosTraspasos;
    QListWidget* LstUsuariosCompras;

public:
    // For each line of the three user lists, the user's Id.
    QList<int> IndiceUsuarios;
    QList<int> IndiceUsuariosTraspasos;
    QList<int> IndiceUsuariosCompras;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormActivate();
    // Id and name of each user, in list order.
    using Usuarios = QList<QPair<int, QString>>;
    void LlenarUsuarios(QListWidget* lista, QList<int>& indice, TConfigAvisos& registro, const Usuarios& usuarios);
    void UsuarioMarcado(QListWidgetItem* linea, const QList<int>& indice, TConfigAvisos& registro);
    void AgregarEntrada(QBoxLayout* columna, QAction* accion, const QString& nombre, const QString& texto,
                        const QString& icono);

    QHash<QObject*, QAction*> etiquetasDeEntradas_; // the label of an entry does what its action does
};

extern TFrmConfAvisos* FrmConfAvisos;

class TSistema;

// The frequency texts of stock notices, in list order. The daily one, UTF-8, is also the default
// and the one the start-up stock notice goes by.
inline constexpr char FrecuenciaAlInicioDelDia[] = "Al inicio del día";
QStringList FrecuenciasAvisosInventarios();

// The interval of a notice timer in ms: the number times 1000, times 60 for "Minutos" (any other
// unit counts as seconds). An empty number, or one that is not a whole number above zero, gives
// the default number in minutes; a very long interval stops at the longest a timer takes.
int IntervaloDeAvisos(const QString& numero, const QString& unidad, int numeroPorOmision);

// The default numbers, in minutes, of the unread-notice count and of loading new notices.
inline constexpr int MinutosBuscarAvisosPorOmision = 3;
inline constexpr int MinutosCargarAvisosPorOmision = 10;

struct IntervalosAvisos
{
    int BuscarMs; // unread-notice count
    int CargarMs; // loading new notices
};

// The two intervals from the general notice settings (record 1: Dat1/Dat2, Dat3/Dat4).
IntervalosAvisos IntervalosDeAvisos(TSistema& sistema);
