#pragma once

// The overlay menu: a frameless child of the main window that fades in over it, with the
// category panels of the main window's actions on the right and the user's notices on the left.

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <atomic>

class QAbstractButton;
class QAction;
class QLabel;
class QScrollArea;
class QSqlRecord;
class QSplitter;
class QTabBar;
class QThread;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TFraMensaje;

// A menu button bound to a main-window action: its caption (word-wrapped) and icon, enabled
// exactly when the action is, and a click triggers it. In drag mode it can be dragged onto the
// shortcut bar.
class TBotonDeMenu : public QPushButton
{
    Q_OBJECT
public:
    TBotonDeMenu(QAction* accion, QWidget* parent);

    QAction* Accion() const { return accion_; }
    bool Arrastrable = false;

    // Where the caption is written, right of the icon; the button is as tall as the caption
    // needs at its width (40 pixels at least), so that no caption is cut.
    QRect AreaDeTexto() const;
    static constexpr int AltoMinimo = 40;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void ArrastreIniciado();
    void ArrastreTerminado();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void seguirAccion();
    QRect areaDeTexto(const QRect& boton) const;
    QAction* accion_;
    QPoint inicioDePulsacion_;
};

// A collapsible category of menu buttons.
class TCategoriaMenu : public QWidget
{
    Q_OBJECT
public:
    TCategoriaMenu(const QString& nombre, const QString& caption, QWidget* parent);

    void AgregarBoton(TBotonDeMenu* boton);
    QList<TBotonDeMenu*> Botones() const { return botones_; }

    bool Expandido() const;
    void Expandir();
    void Colapsar();

signals:
    void Expandida(TCategoriaMenu* categoria);

private:
    QToolButton* Encabezado;
    QWidget* cuerpo_;
    QVBoxLayout* botonesLayout_;
    QList<TBotonDeMenu*> botones_;
};

// The notice viewer: HTML without scripts. Once a notice is shown it never navigates: web links
// go to the default browser, other links are ignored. The only files it loads are the system's
// pictures in the installation's ImgSistema folder.
class TVisorDeAvisos : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TVisorDeAvisos(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The file in ImgSistema a stored picture address of a notice names
// ("file:///C|/ZANT_Caja_8/ImgSistema/x.png", "C:\ZANT_Caja_8\ImgSistema\x.png"), or an empty
// text for any other address and for a name that would leave that folder.
QString ImagenDelSistema(const QString& direccion);

class TFrmMenu : public QWidget
{
    Q_OBJECT
public:
    // The parent is the main window.
    explicit TFrmMenu(QWidget* parent = nullptr);
    ~TFrmMenu() override;

    void AbrirMenu();
    void CerrarMenu();
    // Closes the menu when the start page counts it open, else opens it.
    void AlternarMenu();
    // The fade steps, every 10 ms while their timer runs.
    void TMuestraTimer();
    void TOcultaTimer();

    // Notices list.
    void CargarAvisos(int Cantidad);
    void CargarAvisosNuevos();
    void MostrarAviso();
    // Destroys the tiles, so that another user's notices can be loaded.
    void VaciarAvisos();
    void MarcarComoNoLeido();
    void TabSet1Change(int indice);
    void SeleccionarMensaje(TFraMensaje* mensaje);
    void BtnAutorizarClick();
    void BtnAutorizarComprasClick();
    void Button31Click();
    // The splitter moved: the list keeps at least 50 pixels and its width is stored at once.
    void Splitter1Moved();
    void ImgConfClick();

    // Unread-notice count on a worker of its own; a request while one runs is dropped.
    void BuscaAvisosNuevos();
    bool BusquedaEnProceso() const { return busquedaEnProceso_.load(); }
    void EspecificarProceso(bool Estado) { busquedaEnProceso_.store(Estado); }

    // The intervals of the new-notice count and load timers, in ms.
    void EstablecerIntervalos(int buscarMs, int cargarMs);

    // The action buttons of every category panel (shortcut bar edit mode).
    QList<QAbstractButton*> BotonesDeMenu() const;
    // Automatic drag mode on the menu buttons while the shortcut bar is edited.
    void ArrastrarBotones(bool automatico);
    QList<TCategoriaMenu*> Categorias() const { return categorias_; }

    // The company's name after the title "ZANT Caja 8", once the login knows it.
    void AgregarAlTitulo(const QString& sufijo);

    bool Cerrando = false;
    int AlphaBlendValue = 0; // 0 transparent .. 255 opaque

    int ContadorMensajes = 0;
    int MensajeSeleccionado = -1;
    int IdMensajeBienvenida = 0;
    int IdPrimerAviso = 0; // the newest notice listed
    bool AbrirEnVentana = false;

    QAction* AcMarcarComoNoLeido;
    QTimer* TMuestra;
    QTimer* TOculta;
    QTimer* TMBuscaAvisosNuevos;
    QTimer* TMCargaAvisosNuevos;

signals:
    // An unread-notice count arrived (after the start page's badge was set).
    void AvisosSinLeerContados(int total);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<TFraMensaje*> Mensajes; // in the order they were added
    QLabel* Label1 = nullptr; // title, "ZANT Caja 8" plus the company suffix
    QWidget* Panel5;
    QSplitter* Splitter1;
    QTabBar* TabSet1;
    QScrollArea* BoxMensajes;
    QPushButton* BtnMostrarMas;
    QLabel* ImgConf;
    TVisorDeAvisos* WebBrowser1;
    QWidget* PnAvisosInventarios;
    QWidget* PnAvisosTraspasos;
    QWidget* PnAvisosCompras;
    QPushButton* Button31;
    QPushButton* BtnAutorizar;
    QPushButton* BtnAutorizarCompras;
    QLabel* ImgAutorizado;
    QLabel* LblAutorizado;
    QLabel* ImgAutorizadoCompras;
    QLabel* LblAutorizadoCompras;
    QScrollArea* MenuPrincipal;

    void crearCategorias();
    void ponerTransparencia(int valor);
    // The start page, the shortcut bar and the help balloon stay over the menu.
    void traerAlFrente();
    TFraMensaje* agregarMensaje(const QSqlRecord& aviso, bool bienvenida, int posicion);
    TFraMensaje* mensajeConId(int id) const;
    TFraMensaje* mensajeSeleccionado() const;
    void mostrarAutorizado(bool aceptado, QPushButton* boton, QLabel* imagen, QLabel* etiqueta);
    // The accept step registered for the selected notice's kind; false when none or refused.
    bool autorizarAvisoSeleccionado();
    void recibirConteo(int total);

    QVBoxLayout* listaLayout_;
    QWidget* cortina_; // what lies under the menu, laid over it while it fades
    QList<TCategoriaMenu*> categorias_;
    QPixmap confNormal_;
    QPixmap confHot_;
    QPointer<QThread> trabajador_;
    std::atomic<bool> busquedaEnProceso_{false};
};

extern TFrmMenu* FrmMenu;
