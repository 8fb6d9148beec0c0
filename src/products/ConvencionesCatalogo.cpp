/*
 * Holds rules the catalogue windows share: which keys a numeric box takes, how new rows get their
 * numbers, and how grids show memos, numbers and dates. NumerarAlGuardar ties the numbering to a
 * dataset's post, where NumeroDeRegistro gives a number to a row that has none. TomarConsecutivo
 * also reads and advances a counter, but from a table with one column per counter.
 * TDelegadoNumerico puts the same key filter on its cell editors and parses their text before it
 * reaches the model.
 */
#include "products/ConvencionesCatalogo.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"

#include <QAbstractItemView>
#include <QIntValidator>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace zant::products {

namespace {

// Created as a child of the box it watches, so it is deleted with it. In eventFilter, true
// swallows the key and false lets the box handle it.
class TFiltroNumerico : public QObject
{
public:
    TFiltroNumerico(QLineEdit* caja, bool conMenos)
        : QObject(caja)
        , caja_(caja)
        , conMenos_(conMenos)
    {
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != caja_)
            return false;
        // The box is the timer's context, so the call is dropped if the box is deleted first, and
        // hasFocus skips it when the focus has already moved on.
        if (evento->type() == QEvent::FocusIn) {
            // A box entered is typed over, not appended to ("0.00" became "0.0015"). After the
            // event: a click places the cursor once the box has the focus.
            QTimer::singleShot(0, caja_, [caja = caja_] {
                if (caja->hasFocus())
                    caja->selectAll();
            });
            return false;
        }
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Tested before the text, because Ctrl+A can arrive with a control character that aceptado
        // would refuse.
        if (tecla->matches(QKeySequence::SelectAll))
            return false;
        // Enter, Tab and Esc keep their action (the box's Enter handler, the focus move, closing
        // the window) and Delete still deletes: they are keys, not characters typed into the box.
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return false;
        default:
            break;
        }
        // A paste would bring in a whole text without passing through aceptado, so the shortcut is
        // swallowed.
        if (tecla->matches(QKeySequence::Paste))
            return true;
        const QString texto = tecla->text();
        // Keys that type no character (arrows, Home, Delete) are not the filter's business.
        if (texto.isEmpty())
            return false;
        return !aceptado(texto.at(0));
    }

private:
    // Judges one character against what the box already holds: with a point as separator, "12"
    // takes a point and "12.5" does not take a second one. A permitted minus is accepted at any
    // position, so whoever reads the box still has to parse the text.
    bool aceptado(QChar c) const
    {
        const QChar separador = text::workstationLocale().decimalSeparator;
        // Character 8 is Backspace, which arrives with a text of its own and would otherwise be
        // refused.
        if (c == QChar(8) || (c >= u'0' && c <= u'9'))
            return true;
        if (c == separador)
            return !caja_->text().contains(separador);
        return conMenos_ && c == u'-';
    }

    QLineEdit* caja_;
    bool conMenos_;
};

} // namespace

void FiltroNumerico(QLineEdit* caja, bool conMenos)
{
    caja->installEventFilter(new TFiltroNumerico(caja, conMenos));
}

// A row that already has an Id keeps it, so saving it again uses up no number. For a new one the
// stored value is returned and the counter moves on: 41 stored returns 41 and leaves 42.
int NumeroDeRegistro(const QSqlDatabase& cnn, TConsecutivo tipo, int idActual)
{
    if (idActual != 0)
        return idActual;
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        const QVariantMap clave{{QStringLiteral("id"), static_cast<int>(tipo)}};
        const QVariant siguiente = db::scalarCached(
            cnn, QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :id"),
            clave);
        // Without this check a missing counter would convert to 0, the very value that means a row
        // has no number yet.
        if (!siguiente.isValid())
            throw db::DbError(
                QStringLiteral(
                    "No existe el consecutivo %1 en la base de datos, por favor reporta este "
                    "error a soporte ZANT México, gracias")
                    .arg(static_cast<int>(tipo)));
        db::execCached(
            cnn,
            QStringLiteral(
                "UPDATE Tbl_app_Consecutivos2 SET Consecutivo = Consecutivo + 1 WHERE Id = :id"),
            clave);
        return siguiente.toInt();
    });
}

void NumerarAlGuardar(db::Dataset& datos, TConsecutivo tipo, std::function<void(db::Dataset&)> antesDeGuardar,
                      std::function<void(db::Dataset&)> despuesDeEscribir)
{
    // Numbering advances the counter before the row is written, so both belong in one transaction;
    // otherwise a failed write would still use up the number.
    datos.setPostInTransaction(true);
    // This replaces a beforePost handler set earlier, so extra work belongs in antesDeGuardar.
    // That callback runs once the Id is set and can rely on it.
    datos.beforePost = [tipo, antes = std::move(antesDeGuardar)](db::Dataset& d) {
        const QString id = QStringLiteral("Id");
        d.setFieldValue(id, NumeroDeRegistro(d.database(), tipo, static_cast<int>(d.fieldByName(id).asInteger())));
        if (antes)
            antes(d);
    };
    datos.afterWrite = std::move(despuesDeEscribir);
}

// Returns the value held before the increment. A column not named in the chain falls to
// Remisiones, so a new enumerator needs its own branch here.
qint64 TomarConsecutivo(const QSqlDatabase& cnn, TColumnaConsecutivo columna)
{
    // Column names of our own, never text from outside.
    const QString nombre = columna == TColumnaConsecutivo::Notas      ? QStringLiteral("Notas")
                           : columna == TColumnaConsecutivo::Clientes ? QStringLiteral("Clientes")
                           : columna == TColumnaConsecutivo::Monederos ? QStringLiteral("Monederos")
                           : columna == TColumnaConsecutivo::Vales     ? QStringLiteral("Vales")
                           : columna == TColumnaConsecutivo::OrdenesProduccion ? QStringLiteral("OrdenesProduccion")
                                                                       : QStringLiteral("Remisiones");
    return core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
        const QVariant siguiente = db::scalar(
            cnn, QStringLiteral("SELECT %1 FROM tbl_app_consecutivos LIMIT 1").arg(nombre));
        if (!siguiente.isValid())
            throw db::DbError(QStringLiteral(
                "No existe el renglón de consecutivos en la base de datos, por favor "
                "reporta este error a soporte ZANT México, gracias"));
        // NULL + 1 is NULL in SQL, so without COALESCE an empty counter would never advance. There
        // is no WHERE because the counters are columns of one row.
        db::exec(
            cnn,
            QStringLiteral("UPDATE tbl_app_consecutivos SET %1 = COALESCE(%1, 0) + 1").arg(nombre));
        return siguiente.toLongLong();
    });
}

QString TextoDeMemo(const QString& valor)
{
    return valor.left(255);
}

// Only the displayed text is shortened; the model keeps the whole memo.
QString TDelegadoMemo::displayText(const QVariant& value, const QLocale& locale) const
{
    return QStyledItemDelegate::displayText(TextoDeMemo(value.toString()), locale);
}

TDelegadoNumerico::TDelegadoNumerico(bool entero, QObject* parent, bool conMenos)
    : QStyledItemDelegate(parent)
    , entero_(entero)
    , conMenos_(conMenos)
{
}

QWidget* TDelegadoNumerico::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* caja = new QLineEdit(parent);
    caja->setFrame(false);
    FiltroNumerico(caja, conMenos_);
    // The range starts at 0, so for whole numbers the validator refuses a minus even when
    // conMenos_ lets the key through.
    if (entero_) {
        // Whole numbers: the decimal separator is not taken either.
        caja->setValidator(new QIntValidator(0, 999999, caja));
    }
    return caja;
}

// Expects the QLineEdit made by createEditor. An emptied cell writes 0, while text that is not a
// number returns early and leaves the model's value as it was.
void TDelegadoNumerico::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString texto = static_cast<QLineEdit*>(editor)->text().trimmed();
    double valor = 0;
    if (!texto.isEmpty() && !text::TryStrToFloat(texto, valor))
        return;
    model->setData(index, entero_ ? QVariant(static_cast<qint64>(text::Round(valor))) : QVariant(valor), Qt::EditRole);
}

// A value read as 9 March 2024 shows as 09/03/2024; one that gives no valid date keeps the default
// display instead of going blank.
QString TDelegadoFecha::displayText(const QVariant& value, const QLocale& locale) const
{
    const QDate dia = db::readDate(value);
    return dia.isValid() ? dia.toString(QStringLiteral("dd/MM/yyyy")) : QStyledItemDelegate::displayText(value, locale);
}

} // namespace zant::products
