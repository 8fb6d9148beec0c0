-- Main database (ZANT_Caja.mdb; also the workstation settings database): tables, views, indexes
-- and the rows the programs expect to find. Text columns compare without regard to case, as the
-- original engine did.

-- Document counters: one row per kind of document, incremented inside the document's transaction.
CREATE TABLE Tbl_app_Consecutivos2 (
    Id INTEGER PRIMARY KEY,
    Consecutivo INTEGER
);
