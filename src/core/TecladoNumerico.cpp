/*
 * Turns button clicks into key events for the widget that has the focus. The constructor builds
 * the keys from one table and ties each to pulsar, which sends a press and a release. This works
 * because the buttons refuse the focus, so the box being typed into still has it when the click
 * arrives.
 */
#include "core/TecladoNumerico.h"

#include "platform/text/Locale.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace zant::core {

TTecladoNumerico::TTecladoNumerico(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TecladoNumerico"));
    auto* rejilla = new QGridLayout(this);
    rejilla->setSpacing(4);
    // The decimal key shows and types the workstation's separator; its key code is Key_Comma for a
    // comma and Key_Period for anything else.
    const QString separador(text::workstationLocale().decimalSeparator);
    const struct
    {
        QString texto;
        int tecla;
        int fila, columna, ancho;
    } teclas[] = {
        {QStringLiteral("7"), Qt::Key_7, 0, 0, 1}, {QStringLiteral("8"), Qt::Key_8, 0, 1, 1},
        {QStringLiteral("9"), Qt::Key_9, 0, 2, 1}, {QStringLiteral("4"), Qt::Key_4, 1, 0, 1},
        {QStringLiteral("5"), Qt::Key_5, 1, 1, 1}, {QStringLiteral("6"), Qt::Key_6, 1, 2, 1},
        {QStringLiteral("1"), Qt::Key_1, 2, 0, 1}, {QStringLiteral("2"), Qt::Key_2, 2, 1, 1},
        {QStringLiteral("3"), Qt::Key_3, 2, 2, 1}, {QStringLiteral("0"), Qt::Key_0, 3, 0, 1},
        {separador, separador == QLatin1String(",") ? Qt::Key_Comma : Qt::Key_Period, 3, 1, 1},
        {QStringLiteral("←"), Qt::Key_Backspace, 3, 2, 1}, {QStringLiteral("Enter"), Qt::Key_Return, 4, 0, 3},
    };
    for (const auto& t : teclas) {
        auto* boton = new QPushButton(t.texto, this);
        boton->setFocusPolicy(Qt::NoFocus);
        // Keys of a fixed size: the panel stays as narrow as three of them.
        boton->setFixedHeight(52);
        // Enter is left without a fixed width, as it spans the three columns: 3 x 60 plus two gaps
        // of 4 make 188 pixels.
        if (t.ancho == 1)
            boton->setFixedWidth(60);
        QFont letra = boton->font();
        letra.setPointSize(letra.pointSize() + 4);
        letra.setBold(true);
        boton->setFont(letra);
        // Copied for the lambda, because the table is local and ends with the constructor.
        const int tecla = t.tecla;
        // Backspace and Enter carry no text, as the physical keys do.
        const QString texto = tecla == Qt::Key_Backspace || tecla == Qt::Key_Return ? QString() : t.texto;
        connect(boton, &QPushButton::clicked, this, [this, tecla, texto] { pulsar(tecla, texto); });
        rejilla->addWidget(boton, t.fila, t.columna, 1, t.ancho);
        teclas_.append(boton);
    }
    // Row 5 is empty and takes the spare height, which keeps the keys together at the top.
    rejilla->setRowStretch(5, 1);
    // As narrow as its keys: the screens beside it keep their room.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QPushButton* TTecladoNumerico::Tecla(const QString& texto) const
{
    for (QPushButton* boton : teclas_)
        if (boton->text() == texto)
            return boton;
    return nullptr;
}

void TTecladoNumerico::pulsar(int tecla, const QString& texto)
{
    QWidget* destino = QApplication::focusWidget();
    // With no focused widget in the application the key is dropped.
    if (!destino)
        return;
    QKeyEvent baja(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(destino, &baja);
    QKeyEvent sube(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &sube);
}

} // namespace zant::core
