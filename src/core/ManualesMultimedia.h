#pragma once

// The multimedia-manuals window that the catalogues open on a tutorial page. There is no web
// engine in the program: the tutorial plays in the default browser, and `web` shows the page's
// address as a link to open it again.

#include <QDialog>
#include <QUrl>

class QTextBrowser;

class TFrmManualesMultimedia : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmManualesMultimedia(QWidget* parent = nullptr);
    ~TFrmManualesMultimedia() override;

    // Places the window 20 pixels in from the main window's bottom right corner, shows it and
    // hands the page to the default browser.
    void MostrarManual(const QUrl& pagina);

private:
    QTextBrowser* web;

protected:
    // Closed by its box or by Escape alike.
    void hideEvent(QHideEvent* evento) override;
};

extern TFrmManualesMultimedia* FrmManualesMultimedia;
