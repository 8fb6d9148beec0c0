// Prints an Access file as JSON, read by mdb-reader: its password, creation date and every user
// table with its columns and rows. Usage: node leer.mjs FILE [PASSWORD]
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const [file, password] = process.argv.slice(2);
const reader = new MDBReader(readFileSync(file), { password: password ?? "" });
const out = { password: reader.getPassword(), creationDate: reader.getCreationDate(), tables: {} };
for (const name of reader.getTableNames()) {
    const table = reader.getTable(name);
    out.tables[name] = {
        columns: table.getColumns().map((c) => ({ name: c.name, type: c.type, size: c.size })),
        rows: table.getData(),
    };
}
process.stdout.write(JSON.stringify(out));
