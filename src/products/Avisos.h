#pragma once

// Notices that the product services write for the users (rows of tbl_app_avisos in the
// companion database) and the HTML page they show.

#include "platform/db/Schemas.h"

#include <QString>

namespace zant::products {

// The page every such notice shows: header picture at the right, the text, a black footer.
// `cuerpo` is HTML; callers escape the shop's own texts (names, codes, branches) in it.
QString PaginaDeAviso(const QString& imagenEncabezado, const QString& cuerpo);

inline constexpr char ImagenAvisosInventarios[] =
    "file:///C|/ZANT_Caja_8/ImgSistema/HeaderAvisosInventarios.png";
inline constexpr char ImagenAvisosTraspasos[] = "file:///C|/ZANT_Caja_8/ImgSistema/HeaderTraspasos.png";
inline constexpr char ImagenAvisosCompras[] = "file:///C|/ZANT_Caja_8/ImgSistema/HeaderCompras.png";

struct TAvisoNuevo
{
    int Tipo = 0; // 2 stock, 3 incoming transfer, 4 incoming purchase
    QString Titulo;
    QString Remitente;
    QString Resumen;
    QString Mensaje;
    QString Tag1;
    QString Tag2;       // empty: not written
    bool DeDocumento = false; // transfer and purchase notices: IdNube 0 and Sincronizado true
};

// One unread notice row for one recipient, dated now, StatusSincronizado true. `com`: the
// companion database's tables, on its own connection or attached to a document's.
void EscribirAviso(const db::Schema& com, const TAvisoNuevo& aviso, int usuario);

} // namespace zant::products
