#pragma once

// The floating help balloon with its four pages. A frameless child of the main window.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// Installation settings: the maker's support page, video channel and support mail address shown
// on the "Ayuda" page.
inline constexpr char ClaveUrlSoporte[] = "URLSoporteZANT";
inline constexpr char ClaveUrlCanalVideos[] = "URLCanalVideosZANT";
inline constexpr char ClaveCorreoSoporte[] = "CorreoSoporteZANT";

// The "Ayuda" page; its three links go to the default browser and mail program.
class TFraAyuda : public QWidget
{
    Q_OBJECT
public:
    explicit TFraAyuda(QWidget* parent = nullptr);

private:
    QLabel* LblSoporte;
    QLabel* LblCanal;
    QLabel* LblCorreo;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

class TFrmAyuda : public QWidget
{
    Q_OBJECT
public:
    // The parent is the main window.
    explicit TFrmAyuda(QWidget* parent = nullptr);
    ~TFrmAyuda() override;

    // "Shortcuts1", "Shortcuts2", "Shortcuts3" or "Ayuda"; another name shows nothing.
    void MostrarAyuda(const QString& Nombre);
    // The name of the page on show; empty while the balloon is closed.
    QString PaginaMostrada() const;

private:
    QWidget* FrameAyuda = nullptr; // the page shown, or null
    QLabel* Image1;                // drags the balloon
    QLabel* Image3;                // closes it

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QPoint agarre_;
    QRect globo_; // the bubble, page and pictures inside
};

extern TFrmAyuda* FrmAyuda;
