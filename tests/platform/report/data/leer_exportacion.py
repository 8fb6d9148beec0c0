#!/usr/bin/python3
"""Reads an exported report back with an independent reader and prints, as JSON, its rows of
cell texts (empty rows and trailing empty cells left out) and the number of pictures inside."""
import json
import re
import subprocess
import sys
import zipfile


def number(v):
    if isinstance(v, bool):
        return str(v)
    if isinstance(v, (int, float)):
        return '%.15g' % v
    return '' if v is None else str(v)


def clean(rows):
    out = []
    for row in rows:
        row = [number(c) for c in row]
        while row and row[-1] == '':
            row.pop()
        if row:
            out.append(row)
    return out


def zipped_pictures(path, folder):
    with zipfile.ZipFile(path) as z:
        return len([n for n in z.namelist() if n.startswith(folder) and n.endswith('.png')])


def main(kind, path):
    pictures = 0
    if kind == 'xlsx':
        import openpyxl
        wb = openpyxl.load_workbook(path)
        rows = [list(r) for ws in wb.worksheets for r in ws.iter_rows(values_only=True)]
        pictures = zipped_pictures(path, 'xl/media/')
    elif kind == 'xls':
        import xlrd
        wb = xlrd.open_workbook(path)
        rows = [sh.row_values(i) for sh in wb.sheets() for i in range(sh.nrows)]
        pictures = open(path, 'rb').read().count(b'\x89PNG\r\n')
    elif kind == 'ods':
        from odf.opendocument import load
        from odf import table, teletype
        doc = load(path)
        repeated = ('urn:oasis:names:tc:opendocument:xmlns:table:1.0', 'number-columns-repeated')
        rows = [sum(([teletype.extractText(c)] * int(c.attributes.get(repeated, 1))
                     for c in r.getElementsByType(table.TableCell)), [])
                for r in doc.spreadsheet.getElementsByType(table.TableRow)]
        pictures = zipped_pictures(path, 'Pictures/')
        with zipfile.ZipFile(path) as z:
            first = z.infolist()[0]
            if first.filename != 'mimetype' or first.compress_type != zipfile.ZIP_STORED:
                raise SystemExit('mimetype is not the first, stored entry')
    elif kind == 'odt':
        from odf.opendocument import load
        from odf import text, teletype
        doc = load(path)
        rows = [teletype.extractText(p).split('\t') for p in doc.text.getElementsByType(text.P)]
        pictures = zipped_pictures(path, 'Pictures/')
    elif kind == 'docx':
        import docx
        d = docx.Document(path)
        rows = [p.text.split('\t') for p in d.paragraphs]
        pictures = zipped_pictures(path, 'word/media/')
    elif kind == 'pptx':
        with zipfile.ZipFile(path) as z:
            slides = sorted((n for n in z.namelist() if re.match(r'ppt/slides/slide\d+\.xml$', n)),
                            key=lambda n: int(re.findall(r'\d+', n)[0]))
            rows = []
            for name in [n for n in z.namelist() if n.endswith('.xml') or n.endswith('.rels')]:
                subprocess.run(['xmllint', '--noout', '-'], input=z.read(name), check=True)
            for s in slides:
                rows += [[t] for t in re.findall(r'<a:t>([^<]*)</a:t>', z.read(s).decode('utf-8'))]
        pictures = zipped_pictures(path, 'ppt/media/')
    elif kind == 'dbf':
        import dbfread
        rows = [list(r.values()) for r in dbfread.DBF(path)]
    elif kind == 'rtf':
        out = subprocess.run(['unrtf', '--nopict', '--text', path], capture_output=True, check=True).stdout.decode('cp1252', 'replace')
        body = out.split('-----------------\n', 1)[-1]
        rows = [[line] for line in body.splitlines() if not line.startswith('###')]
        pictures = open(path, 'rb').read().count(b'\\pngblip')
    elif kind == 'excelxml':
        subprocess.run(['xmllint', '--noout', path], check=True)
        import xml.etree.ElementTree as ET
        ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}
        rows = []
        for r in ET.parse(path).getroot().iter('{urn:schemas-microsoft-com:office:spreadsheet}Row'):
            row = []
            for c in r.findall('ss:Cell', ns):
                index = c.get('{urn:schemas-microsoft-com:office:spreadsheet}Index')
                if index:
                    row += [''] * (int(index) - 1 - len(row))
                row.append(c.findtext('ss:Data', '', ns))
            rows.append(row)
    elif kind == 'html':
        subprocess.run(['xmllint', '--html', '--noout', path], check=True)
        from html.parser import HTMLParser

        class Cells(HTMLParser):
            rows, cell = [], None

            def handle_starttag(self, tag, attrs):
                if tag == 'tr':
                    self.rows.append([])
                elif tag == 'td':
                    self.cell = ''

            def handle_endtag(self, tag):
                if tag == 'td':
                    self.rows[-1].append(self.cell.replace('\xa0', ' ').strip())
                    self.cell = None

            def handle_data(self, data):
                if self.cell is not None:
                    self.cell += data

        parser = Cells()
        parser.feed(open(path, encoding='utf-8').read())
        rows = parser.rows
        pictures = open(path, encoding='utf-8').read().count('data:image/png')
    else:
        raise SystemExit('unknown kind ' + kind)
    print(json.dumps({'rows': clean(rows), 'pictures': pictures}, ensure_ascii=False))


main(sys.argv[1], sys.argv[2])
