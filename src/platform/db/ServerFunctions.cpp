/*
 * Gives a PostgreSQL database the schema, extension, collation, numbering table and functions that
 * let statements written for SQLite and Access keep their meaning there. The list holds one
 * statement per entry, and installServerFunctions sends them in order over an open connection. The
 * functions lean on each other: the date functions check their interval code with zant.intervalo
 * and read their text with zant.fecha, and zant.format chooses between format_fecha and
 * format_numero by the letters in the pattern. The entries are written to be repeated, so a second
 * run renews the functions and keeps the numbers already given.
 */
#include "platform/db/ServerFunctions.h"

#include "platform/db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zant::db {

namespace {

// Each entry runs on its own; the server reads dollar-quoted bodies whole.
const char* const definitions[] = {
    "SET client_min_messages TO warning",
    "CREATE SCHEMA IF NOT EXISTS zant",
    "CREATE EXTENSION IF NOT EXISTS citext SCHEMA zant",
    // Equality and order that ignore case (and accents stay distinct), for COLLATE NOCASE in an
    // expression; columns use citext, which LIKE also reads.
    "DO $$ BEGIN CREATE COLLATION zant.nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);"
    " EXCEPTION WHEN duplicate_object THEN NULL; END $$",

    // AutoNumber keys as SQLite gives them: one more than the largest key the table ever held
    // (a delete does not give a number back; a key written by hand moves the numbering on).
    "CREATE TABLE IF NOT EXISTS zant.autonumeros (tabla text PRIMARY KEY, ultimo bigint NOT NULL)",
    R"sql(CREATE OR REPLACE FUNCTION zant.next_key(p_tabla text, p_columna text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE mayor bigint; siguiente bigint;
BEGIN
  EXECUTE format('SELECT max(%I) FROM %s', p_columna, p_tabla) INTO mayor;
  INSERT INTO zant.autonumeros AS a (tabla, ultimo) VALUES (p_tabla, coalesce(mayor, 0) + 1)
    ON CONFLICT (tabla) DO UPDATE SET ultimo = greatest(a.ultimo, coalesce(mayor, 0)) + 1
    RETURNING ultimo INTO siguiente;
  PERFORM set_config('zant.ultima_clave', siguiente::text, false);
  RETURN siguiente;
END $$)sql",

    // now() is local time as text, like every stored date (the session's time zone is the
    // workstation's).
    "CREATE OR REPLACE FUNCTION zant.now() RETURNS text LANGUAGE sql VOLATILE AS "
    "$$ SELECT to_char(clock_timestamp()::timestamp, 'YYYY-MM-DD HH24:MI:SS') $$",

    R"sql(CREATE OR REPLACE FUNCTION zant.intervalo(nombre text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE n text := lower(trim(nombre));
BEGIN
  IF n IN ('yyyy', 'q', 'm', 'y', 'd', 'w', 'ww', 'h', 'n', 's') THEN RETURN n; END IF;
  RAISE EXCEPTION 'Intervalo de fecha no válido: ''%''.', trim(nombre);
END $$)sql",

    R"sql(CREATE OR REPLACE FUNCTION zant.fecha(texto text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
  RETURN to_timestamp(substr(trim(texto), 1, 19), 'YYYY-MM-DD HH24:MI:SS')::timestamp;
EXCEPTION WHEN others THEN
  RAISE EXCEPTION 'Fecha no válida: ''%''.', trim(texto);
END $$)sql",

    R"sql(CREATE OR REPLACE FUNCTION zant.dateadd(intervalo text, n double precision, fecha text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  desde timestamp := zant.fecha(fecha);
  k integer := trunc(n)::integer;
  r timestamp;
BEGIN
  CASE zant.intervalo(intervalo)
    WHEN 'yyyy' THEN r := desde + make_interval(years => k);
    WHEN 'q' THEN r := desde + make_interval(months => 3 * k);
    WHEN 'm' THEN r := desde + make_interval(months => k);
    WHEN 'ww' THEN r := desde + make_interval(days => 7 * k);
    WHEN 'h' THEN r := desde + make_interval(hours => k);
    WHEN 'n' THEN r := desde + make_interval(mins => k);
    WHEN 's' THEN r := desde + make_interval(secs => k);
    ELSE r := desde + make_interval(days => k);
  END CASE;
  IF extract(year FROM r) < 100 OR extract(year FROM r) > 9999 THEN
    RAISE EXCEPTION 'La fecha resultante está fuera del intervalo válido.';
  END IF;
  IF length(trim(fecha)) <= 10 AND r::time = '00:00:00' THEN
    RETURN to_char(r, 'YYYY-MM-DD');
  END IF;
  RETURN to_char(r, 'YYYY-MM-DD HH24:MI:SS');
END $$)sql",

    // Access counts the boundaries crossed between the two moments, not whole periods.
    R"sql(CREATE OR REPLACE FUNCTION zant.datediff(intervalo text, d1 text, d2 text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  a timestamp := zant.fecha(d1);
  b timestamp := zant.fecha(d2);
  sa bigint := extract(epoch FROM a)::bigint;
  sb bigint := extract(epoch FROM b)::bigint;
  dias bigint := b::date - a::date;
BEGIN
  CASE zant.intervalo(intervalo)
    WHEN 'yyyy' THEN RETURN extract(year FROM b) - extract(year FROM a);
    WHEN 'q' THEN RETURN (extract(year FROM b) * 4 + (extract(month FROM b)::int - 1) / 3)
                       - (extract(year FROM a) * 4 + (extract(month FROM a)::int - 1) / 3);
    WHEN 'm' THEN RETURN (extract(year FROM b) * 12 + extract(month FROM b))
                       - (extract(year FROM a) * 12 + extract(month FROM a));
    WHEN 'w' THEN RETURN dias / 7;
    WHEN 'ww' THEN RETURN ((b::date - extract(dow FROM b)::int) - (a::date - extract(dow FROM a)::int)) / 7;
    WHEN 'h' THEN RETURN floor(sb / 3600.0) - floor(sa / 3600.0);
    WHEN 'n' THEN RETURN floor(sb / 60.0) - floor(sa / 60.0);
    WHEN 's' THEN RETURN sb - sa;
    ELSE RETURN dias;
  END CASE;
END $$)sql",

    // Weeks start on Sunday and the week holding 1 January is week 1.
    R"sql(CREATE OR REPLACE FUNCTION zant.datepart(intervalo text, fecha text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE t timestamp := zant.fecha(fecha);
BEGIN
  CASE zant.intervalo(intervalo)
    WHEN 'yyyy' THEN RETURN extract(year FROM t);
    WHEN 'q' THEN RETURN extract(quarter FROM t);
    WHEN 'm' THEN RETURN extract(month FROM t);
    WHEN 'y' THEN RETURN extract(doy FROM t);
    WHEN 'w' THEN RETURN extract(dow FROM t) + 1;
    WHEN 'ww' THEN RETURN (extract(doy FROM t)::int - 1
                           + extract(dow FROM date_trunc('year', t))::int) / 7 + 1;
    WHEN 'h' THEN RETURN extract(hour FROM t);
    WHEN 'n' THEN RETURN extract(minute FROM t);
    WHEN 's' THEN RETURN floor(extract(second FROM t));
    ELSE RETURN extract(day FROM t);
  END CASE;
END $$)sql",

    // format(value, pattern): a date pattern (Access codes, Spanish month and day names) or a
    // number pattern of zeros, #, one '.' and ',' for thousands, rounded half away from zero on
    // 15 significant digits; literal text in double quotes is copied.
    R"sql(CREATE OR REPLACE FUNCTION zant.format_fecha(t timestamp, patron text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  meses text[] := ARRAY['enero','febrero','marzo','abril','mayo','junio','julio','agosto',
                        'septiembre','octubre','noviembre','diciembre'];
  dias text[] := ARRAY['domingo','lunes','martes','miércoles','jueves','viernes','sábado'];
  salida text := '';
  i integer := 1;
  c text; l text; corrida integer; fin integer;
  tras_hora boolean := false;
BEGIN
  WHILE i <= length(patron) LOOP
    c := substr(patron, i, 1);
    l := lower(c);
    IF c = '"' OR c = '''' THEN
      fin := strpos(substr(patron, i + 1), c);
      IF fin = 0 THEN fin := length(patron) - i + 1; END IF;
      salida := salida || substr(patron, i + 1, fin - 1);
      i := i + fin + 1;
      CONTINUE;
    END IF;
    IF c = '\' THEN
      salida := salida || substr(patron, i + 1, 1);
      i := i + 2;
      CONTINUE;
    END IF;
    corrida := 1;
    WHILE i + corrida <= length(patron) AND lower(substr(patron, i + corrida, 1)) = l LOOP
      corrida := corrida + 1;
    END LOOP;
    IF l = 'y' THEN
      IF corrida >= 3 THEN salida := salida || to_char(t, 'YYYY');
      ELSIF corrida = 2 THEN salida := salida || to_char(t, 'YY');
      ELSE salida := salida || extract(doy FROM t)::text; END IF;
    ELSIF l = 'm' AND tras_hora AND corrida <= 2 THEN
      salida := salida || CASE WHEN corrida = 2 THEN to_char(t, 'MI') ELSE extract(minute FROM t)::text END;
    ELSIF l = 'm' THEN
      salida := salida || CASE corrida
        WHEN 1 THEN extract(month FROM t)::text
        WHEN 2 THEN to_char(t, 'MM')
        WHEN 3 THEN substr(meses[extract(month FROM t)::int], 1, 3)
        ELSE meses[extract(month FROM t)::int] END;
    ELSIF l = 'd' THEN
      salida := salida || CASE corrida
        WHEN 1 THEN extract(day FROM t)::text
        WHEN 2 THEN to_char(t, 'DD')
        WHEN 3 THEN substr(dias[extract(dow FROM t)::int + 1], 1, 3)
        ELSE dias[extract(dow FROM t)::int + 1] END;
    ELSIF l = 'h' THEN
      salida := salida || CASE WHEN corrida >= 2 THEN to_char(t, 'HH24') ELSE extract(hour FROM t)::text END;
    ELSIF l = 'n' THEN
      salida := salida || CASE WHEN corrida >= 2 THEN to_char(t, 'MI') ELSE extract(minute FROM t)::text END;
    ELSIF l = 's' THEN
      salida := salida || CASE WHEN corrida >= 2 THEN to_char(t, 'SS') ELSE floor(extract(second FROM t))::text END;
    ELSIF l = 'q' THEN
      salida := salida || extract(quarter FROM t)::text;
    ELSIF l = 'w' THEN
      salida := salida || CASE WHEN corrida >= 2
        THEN ((extract(doy FROM t)::int - 1 + extract(dow FROM date_trunc('year', t))::int) / 7 + 1)::text
        ELSE (extract(dow FROM t)::int + 1)::text END;
    ELSE
      salida := salida || repeat(c, corrida);
    END IF;
    IF l = 'h' THEN tras_hora := true; ELSIF l IN ('d', 'y') THEN tras_hora := false; END IF;
    i := i + corrida;
  END LOOP;
  RETURN salida;
END $$)sql",

    R"sql(CREATE OR REPLACE FUNCTION zant.format_numero(v double precision, patron text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  antes text := ''; despues text := ''; nucleo text := patron;
  decimales integer := 0; ceros integer; punto integer; miles boolean; r numeric; entero text; fraccion text := '';
  m text[];
BEGIN
  m := regexp_match(patron, '^((?:"[^"]*")*)([#0,]*(?:\.[#0]*)?)((?:"[^"]*")*)$');
  IF m IS NOT NULL THEN
    antes := replace(m[1], '"', ''); nucleo := m[2]; despues := replace(m[3], '"', '');
  END IF;
  punto := strpos(nucleo, '.');
  IF punto > 0 THEN decimales := length(nucleo) - punto; END IF;
  miles := strpos(nucleo, ',') > 0;
  -- The zeros before the point are the digits always written.
  ceros := length(regexp_replace(split_part(nucleo, '.', 1), '[^0]', '', 'g'));
  r := round(v::numeric, decimales);
  entero := trunc(abs(r))::text;
  IF length(entero) < ceros THEN entero := lpad(entero, ceros, '0'); END IF;
  IF miles THEN entero := to_char(trunc(abs(r)), 'FM999,999,999,999,999,990'); END IF;
  IF decimales > 0 THEN
    fraccion := substr(to_char(abs(r) - trunc(abs(r)), 'FM0.' || repeat('0', decimales)), 2);
  END IF;
  RETURN antes || CASE WHEN r < 0 THEN '-' ELSE '' END || entero || fraccion || despues;
END $$)sql",

    R"sql(CREATE OR REPLACE FUNCTION zant.format(valor text, patron text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE numero double precision;
BEGIN
  IF regexp_replace(patron, '"[^"]*"', '', 'g') ~* '[ymdhnsqw]' THEN
    RETURN zant.format_fecha(zant.fecha(valor), patron);
  END IF;
  BEGIN
    numero := trim(valor)::double precision;
  EXCEPTION WHEN others THEN
    RETURN valor;
  END;
  RETURN zant.format_numero(numero, patron);
END $$)sql",
    "CREATE OR REPLACE FUNCTION zant.format(valor double precision, patron text) RETURNS text "
    "LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT zant.format_numero(valor, patron) $$",

    // left and right as Access has them: numbers are read as their text, a negative count fails.
    R"sql(CREATE OR REPLACE FUNCTION zant.cuenta_de_caracteres(n integer) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
  IF n < 0 THEN RAISE EXCEPTION 'El número de caracteres no puede ser negativo.'; END IF;
  RETURN n;
END $$)sql",
    "CREATE OR REPLACE FUNCTION zant.\"left\"(t text, n integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS "
    "$$ SELECT pg_catalog.\"left\"(t, zant.cuenta_de_caracteres(n)) $$",
    "CREATE OR REPLACE FUNCTION zant.\"right\"(t text, n integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS "
    "$$ SELECT pg_catalog.\"right\"(t, zant.cuenta_de_caracteres(n)) $$",
    "CREATE OR REPLACE FUNCTION zant.\"left\"(t double precision, n integer) RETURNS text LANGUAGE sql IMMUTABLE "
    "STRICT AS $$ SELECT zant.\"left\"(CASE WHEN t = trunc(t) THEN trunc(t)::bigint::text ELSE t::text END, n) $$",
    "CREATE OR REPLACE FUNCTION zant.\"right\"(t double precision, n integer) RETURNS text LANGUAGE sql IMMUTABLE "
    "STRICT AS $$ SELECT zant.\"right\"(CASE WHEN t = trunc(t) THEN trunc(t)::bigint::text ELSE t::text END, n) $$",

    // ROUND(x, n) of a REAL column, as SQLite has it (the server rounds only its exact numbers).
    "CREATE OR REPLACE FUNCTION zant.round(v double precision, n integer) RETURNS double precision LANGUAGE sql "
    "IMMUTABLE STRICT AS $$ SELECT pg_catalog.round(v::numeric, n)::double precision $$",

    // `column MATCH '"phrase"'` of the full-text table: the phrase inside the text, ignoring case.
    R"sql(CREATE OR REPLACE FUNCTION zant.fts_match(texto text, frase text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT strpos(lower(texto), lower(replace(regexp_replace(frase, '^"(.*)"$', '\1'), '""', '"'))) > 0
$$)sql",
};

} // namespace

// The connection must be open on the server, with an account allowed to create schemas and
// extensions. No transaction is opened here: after a failure the earlier entries stay, unless the
// caller has one open, and a new run goes over them again. Take care when changing an entry:
// CREATE OR REPLACE cannot change a function's return type or rename its parameters, and new
// parameter types make a second function beside the old one. CREATE TABLE IF NOT EXISTS likewise
// leaves an existing table as it is, so a new column would need a statement of its own.
void installServerFunctions(const QSqlDatabase& db)
{
    // One query serves all the entries, on the caller's session. The first entry lasts as long as
    // that session and silences the notices IF NOT EXISTS gives for things already there.
    // zant.next_key also leaves a session setting, the last key given. It takes the larger of the
    // stored number and the table's maximum, plus one: stored 9 and maximum 7 give 10, and a key
    // 20 written by hand gives 21. Its update locks the table's row in zant.autonumeros, so a
    // second session asking for a key of the same table waits until the first transaction ends.
    QSqlQuery query(db);
    // The order matters: PostgreSQL checks the body of an SQL-language function when it is
    // created, so format_numero must precede the zant.format that calls it, and the text forms of
    // "left" and "right" their numeric forms. Some results to keep when editing the date
    // functions: datediff by 'yyyy' from 2023-12-31 to 2024-01-01 is 1, although one day has
    // passed; dateadd of one 'm' to 2024-01-31 is 2024-02-29, without a time because none was
    // given; datepart 'ww' of Sunday 2024-01-07 is (7 - 1 + 1) / 7 + 1 = 2.
    for (const char* sql : definitions) {
        // The text goes straight to exec, without a prepare, so Qt does not look for placeholders
        // among the casts and assignments of the bodies. The first refusal stops the run, and the
        // message quotes the first 200 characters of the entry to tell which one it was. Two
        // results to keep in the format functions: 1234.5 under '#,##0.00' gives 1,234.50, and
        // 14:07 on 2024-03-05 under 'dd/mm/yyyy hh:mm' gives 05/03/2024 14:07, because an 'm' or
        // 'mm' after an hour means minutes until a day or year code comes.
        if (!query.exec(QString::fromUtf8(sql)))
            throw DbError(QStringLiteral("No se pudieron crear las funciones de la base de datos en el servidor: %1\n%2")
                              .arg(query.lastError().databaseText(), QString::fromUtf8(sql).left(200)));
    }
}

} // namespace zant::db
