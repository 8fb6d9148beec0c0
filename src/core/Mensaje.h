#pragma once

// One tile of the notices list: kind icon, title, sender, date and summary of a notice row.

#include <QFrame>
#include <QString>

class QLabel;
class QSqlRecord;

// The read states a notice row's Status holds.
inline constexpr char StatusSinLeer[] = "Sin Leer";
inline constexpr char StatusLeido[] = "Leido";

class TFraMensaje : public QFrame
{
    Q_OBJECT
public:
    explicit TFraMensaje(QWidget* parent = nullptr);

    static constexpr int AltoMinimo = 97;

    // Title, sender, date, summary and read state of a notice row; the icon of its kind, or the
    // cloud service's icon for the pinned welcome notice.
    void Llenar(const QSqlRecord& aviso, bool bienvenida = false);

    // Title and sender bold while the notice is unread.
    void PonerSinLeer(bool sinLeer);
    bool SinLeer() const;

    // The selected tile keeps the focused colour after the pointer leaves it.
    void PonerSeleccionado(bool seleccionado);

    int Id = 0;
    int IndiceMensaje = 0;
    int Tipo = 0;
    QString Tag1, Tag2, Tag3, Tag4, Tag5;

private:
    QLabel* ImgIcono;
    QLabel* LblTitulo;
    QLabel* LblRemitente;
    QLabel* LblFecha;
    QLabel* LblResumen;

signals:
    void Pulsado(TFraMensaje* mensaje);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void pintar(const QColor& fondo);
    bool seleccionado_ = false;
};
