#!/usr/bin/python3
"""Reads an exported report back with an independent reader and prints, as JSON, its rows of
cells where the reader puts them (each {"t": "n" for a number or "s", "v": value}, null for an
empty cell), and writes the pictures inside, in document order, as pictureN.png into a folder.
For Excel 2007 it also gives each picture's extent (EMU) and anchor cell."""
import json
import os
import re
import struct
import sys
import zipfile


def cell(value):
    if value is None or value == '':
        return None
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return {'t': 'n', 'v': value}
    return {'t': 's', 'v': str(value)}


def zipped_pictures(path, folder):
    with zipfile.ZipFile(path) as z:
        names = [n for n in z.namelist() if n.startswith(folder) and n.endswith('.png')]
        names.sort(key=lambda n: int((re.findall(r'\d+', os.path.basename(n)) or ['0'])[0]))
        return [z.read(n) for n in names]


def xlsx(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    rows = [[cell(c) for c in r] for ws in wb.worksheets for r in ws.iter_rows(values_only=True)]
    anchors = []
    with zipfile.ZipFile(path) as z:
        for name in sorted(n for n in z.namelist() if re.match(r'xl/drawings/drawing\d+\.xml$', n)):
            xml = z.read(name).decode('utf-8')
            for anchor in re.findall(r'<xdr:(?:two|one)CellAnchor.*?</xdr:(?:two|one)CellAnchor>', xml, re.S):
                frm = re.search(r'<xdr:from><xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>', anchor, re.S)
                ext = re.search(r'<a:ext cx="(\d+)" cy="(\d+)"', anchor)
                anchors.append({'col': int(frm.group(1)), 'row': int(frm.group(2)),
                                'cx': int(ext.group(1)), 'cy': int(ext.group(2))})
    return rows, zipped_pictures(path, 'xl/media/'), anchors


def xls(path):
    import xlrd
    wb = xlrd.open_workbook(path, formatting_info=True)
    rows = []
    for sh in wb.sheets():
        for i in range(sh.nrows):
            row = []
            for c in sh.row(i):
                if c.ctype == xlrd.XL_CELL_NUMBER:
                    row.append({'t': 'n', 'v': c.value})
                else:
                    row.append(cell(c.value))
            rows.append(row)
    # The pictures are in the drawing group record and its CONTINUE records, joined.
    from xlrd import compdoc
    stream = compdoc.CompDoc(open(path, 'rb').read()).get_named_stream('Workbook')
    group, at, last = b'', 0, None
    while at + 4 <= len(stream):
        kind, size = struct.unpack('<HH', stream[at:at + 4])
        if kind == 0x00EB or (kind == 0x003C and last == 0x00EB):
            group += stream[at + 4:at + 4 + size]
            last = 0x00EB
        else:
            last = kind
        at += 4 + size
        if kind == 0x000A:
            break  # the globals end
    pictures = []
    at = group.find(b'\x89PNG\r\n')
    while at >= 0:
        end = group.find(b'IEND', at) + 8
        pictures.append(group[at:end])
        at = group.find(b'\x89PNG\r\n', end)
    return rows, pictures, []


def ods(path):
    from odf.opendocument import load
    from odf import table, teletype
    doc = load(path)
    ns = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'
    office = 'urn:oasis:names:tc:opendocument:xmlns:office:1.0'
    rows = []
    for r in doc.spreadsheet.getElementsByType(table.TableRow):
        repeat = int(r.attributes.get((ns, 'number-rows-repeated'), 1))
        row = []
        for c in r.childNodes:
            if c.qname[1] not in ('table-cell', 'covered-table-cell'):
                continue
            times = int(c.attributes.get((ns, 'number-columns-repeated'), 1))
            if c.qname[1] == 'covered-table-cell':
                value = None
            elif c.attributes.get((office, 'value-type')) == 'float':
                value = {'t': 'n', 'v': float(c.attributes.get((office, 'value')))}
            else:
                value = cell(teletype.extractText(c))
            row += [value] * times
        rows += [row] * min(repeat, 1000)
    return rows, zipped_pictures(path, 'Pictures/'), []


def excelxml(path):
    import xml.etree.ElementTree as ET
    ss = '{urn:schemas-microsoft-com:office:spreadsheet}'
    rows = []
    for r in ET.parse(path).getroot().iter(ss + 'Row'):
        row = []
        for c in r.findall(ss + 'Cell'):
            index = c.get(ss + 'Index')
            if index:
                row += [None] * (int(index) - 1 - len(row))
            data = c.find(ss + 'Data')
            if data is None:
                row.append(None)
            elif data.get(ss + 'Type') == 'Number':
                row.append({'t': 'n', 'v': float(data.text)})
            else:
                row.append(cell(data.text))
            row += [None] * int(c.get(ss + 'MergeAcross', 0))
        rows.append(row)
    return rows, [], []


def html(path):
    from html.parser import HTMLParser

    class Cells(HTMLParser):
        rows, text, span = [], None, 1

        def handle_starttag(self, tag, attrs):
            if tag == 'tr':
                self.rows.append([])
            elif tag == 'td':
                self.text, self.span = '', int(dict(attrs).get('colspan', 1))

        def handle_endtag(self, tag):
            if tag == 'td':
                self.rows[-1].append(cell(self.text.replace('\xa0', ' ').strip()))
                self.rows[-1] += [None] * (self.span - 1)
                self.text = None

        def handle_data(self, data):
            if self.text is not None:
                self.text += data

    parser = Cells()
    text = open(path, encoding='utf-8').read()
    parser.feed(text)
    import base64
    pictures = [base64.b64decode(b) for b in re.findall(r'data:image/png;base64,([A-Za-z0-9+/=]+)', text)]
    return parser.rows, pictures, []


def dbf(path):
    import dbfread
    return [[cell(v.strip() if isinstance(v, str) else v) for v in r.values()] for r in dbfread.DBF(path)], [], []


def flowing(kind, path):
    if kind == 'docx':
        return [], zipped_pictures(path, 'word/media/'), []
    if kind == 'odt':
        return [], zipped_pictures(path, 'Pictures/'), []
    if kind == 'pptx':
        return [], zipped_pictures(path, 'ppt/media/'), []
    data = open(path, 'rb').read()
    hexes = re.findall(rb'\\pngblip[^\n]*\n([0-9a-fA-F]+)\}', data)
    return [], [bytes.fromhex(h.decode('ascii')) for h in hexes], []


def main(kind, path, folder):
    readers = {'xlsx': xlsx, 'xls': xls, 'ods': ods, 'excelxml': excelxml, 'html': html, 'dbf': dbf}
    rows, pictures, anchors = readers[kind](path) if kind in readers else flowing(kind, path)
    names = []
    for i, png in enumerate(pictures):
        name = os.path.join(folder, 'picture%d.png' % (i + 1))
        with open(name, 'wb') as f:
            f.write(png)
        names.append(name)
    print(json.dumps({'rows': rows, 'pictures': names, 'anchors': anchors}, ensure_ascii=False))


main(sys.argv[1], sys.argv[2], sys.argv[3])
