#!/usr/bin/env python3
"""Makes the hostile files of tests/formats/data/hostile: damaged compound files from sound Word files (each
changes one FAT or mini-FAT entry, the way one changed byte does), a Word package cut short, and OpenDocument
texts whose few bytes stand for a great many spaces.

usage: craft-hostile-fixtures.py OUT_FOLDER WORD97.doc WORD6.doc PACKAGE.docx
"""
import io
import struct
import sys
import zipfile


class Compound:
    def __init__(self, data):
        self.data = bytearray(data)
        self.shift = struct.unpack_from('<H', data, 0x1E)[0]
        self.size = 1 << self.shift
        fat_count = struct.unpack_from('<I', data, 0x2C)[0]
        self.fat_sectors = list(struct.unpack_from('<%dI' % min(fat_count, 109), data, 0x4C))
        self.fat = []
        for s in self.fat_sectors:
            self.fat += struct.unpack_from('<%dI' % (self.size // 4), data, self.offset(s))
        self.minifat_start = struct.unpack_from('<I', data, 0x3C)[0]
        self.minifat_sectors = self.chain(self.minifat_start)
        self.minifat = []
        for s in self.minifat_sectors:
            self.minifat += struct.unpack_from('<%dI' % (self.size // 4), data, self.offset(s))
        self.entries = {}
        dir_bytes = b''.join(bytes(data[self.offset(s):self.offset(s) + self.size])
                             for s in self.chain(struct.unpack_from('<I', data, 0x30)[0]))
        for i in range(len(dir_bytes) // 128):
            e = dir_bytes[i * 128:(i + 1) * 128]
            n = struct.unpack_from('<H', e, 0x40)[0]
            name = e[:max(n - 2, 0)].decode('utf-16-le')
            start, size = struct.unpack_from('<II', e, 0x74)
            if e[0x42] in (1, 2, 5):
                self.entries[name] = (start, size)

    def offset(self, sector):
        return (sector + 1) * self.size

    def chain(self, start, table=None):
        table = self.fat if table is None else table
        out = []
        while start < 0xFFFFFFFA and len(out) <= len(table):
            out.append(start)
            start = table[start]
        return out

    def set_fat(self, index, value):
        per = self.size // 4
        struct.pack_into('<I', self.data, self.offset(self.fat_sectors[index // per]) + 4 * (index % per), value)

    def set_minifat(self, index, value):
        per = self.size // 4
        struct.pack_into('<I', self.data, self.offset(self.minifat_sectors[index // per]) + 4 * (index % per), value)


def cyclic(data, stream):
    """The stream's last sector leads back to its first."""
    c = Compound(data)
    chain = c.chain(c.entries[stream][0])
    c.set_fat(chain[-1], chain[0])
    return bytes(c.data)


def bad_minifat(data, stream):
    """The small stream's first mini-FAT entry names a mini sector past the mini stream."""
    c = Compound(data)
    chain = c.chain(c.entries[stream][0], c.minifat)
    c.set_minifat(chain[0], 0x7FFF)
    return bytes(c.data)


def spaces_odt(paragraphs, elements):
    """Paragraphs of space elements, each asking for 65,535 spaces; deflated, a few kilobytes."""
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
    par = '<text:p>x' + '<text:s text:c="65535"/>' * elements + 'y</text:p>'
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:body><office:text>%s'
               '</office:text></office:body></office:document-content>' % (ns, par * paragraphs))
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w') as z:
        info = zipfile.ZipInfo('mimetype', (2020, 1, 1, 0, 0, 0))
        z.writestr(info, 'application/vnd.oasis.opendocument.text', compress_type=zipfile.ZIP_STORED)
        info = zipfile.ZipInfo('content.xml', (2020, 1, 1, 0, 0, 0))
        z.writestr(info, content, compress_type=zipfile.ZIP_DEFLATED)
    return out.getvalue()


def main():
    out, word97, word6, package = sys.argv[1:5]
    with open(word97, 'rb') as f:
        w97 = f.read()
    with open(word6, 'rb') as f:
        w6 = f.read()
    made = {
        'cyclic-fat-word97.doc': cyclic(w97, 'WordDocument'),
        'cyclic-fat-word6.doc': cyclic(w6, 'WordDocument'),
        'bad-minifat-word97.doc': bad_minifat(w97, '\x05SummaryInformation'),
        'spaces-one-paragraph.odt': spaces_odt(1, 2000),
        'spaces-many-paragraphs.odt': spaces_odt(2000, 10),
    }
    with open(package, 'rb') as f:
        whole = f.read()
    made['cut-package.docx'] = whole[:len(whole) // 2]
    for name, data in made.items():
        with open(out + '/' + name, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
