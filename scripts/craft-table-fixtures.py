#!/usr/bin/env python3
"""Writes the table fixtures whose borders and shading live where LibreOffice never puts them when it writes:
on the row (RTF \\trbrdr and \\trcbpat, the border words Word writes), as cell shading patterns and relative cell
widths, and in a Word Open XML table style whose first-row part draws the rule under the header row (the way
Word's built-in table styles do, with no cnfStyle on the rows).

    scripts/craft-table-fixtures.py OUTDIR

Writes OUTDIR/rtf/crafted-row-borders.rtf and OUTDIR/docx/crafted-table-style.docx."""
import sys
import zipfile
from pathlib import Path

def rtf_row(cells, row_words, border, header=False):
    """One row as Word writes it: the row's own borders (\\trbrdr), then every cell's borders again (\\clbrdr),
    which are the ones drawn. cells: (text, right edge, extra cell words, bottom border or None)."""
    width, colour = border
    line = f"\\brdrs\\brdrw{width}\\brdrcf{colour} "
    out = "\\trowd\\trgaph108" + row_words + ("\\trhdr" if header else "")
    for side in "tlbrhv":
        out += f"\\trbrdr{side}" + line
    for _, right, words, bottom in cells:
        out += "\\clbrdrt" + line + "\\clbrdrl" + line + "\\clbrdrr" + line
        out += "\\clbrdrb" + (bottom or line) + words + f"\\cellx{right}"
    out += "\n\\pard\\plain\\intbl\\f0\\fs24 " + "".join(t + "\\cell " for t, *_ in cells) + "\\row\n"
    return out


def rtf():
    thin, rule = (10, 1), "\\brdrs\\brdrw40\\brdrcf1 "
    text = ("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
            "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue0;\\red31\\green73\\blue125;"
            "\\red217\\green217\\blue217;\\red198\\green217\\blue241;}\n"
            "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440\n"
            "\\pard\\plain\\f0\\fs24 Borders and shading that belong to the rows.\\par\n")
    text += rtf_row([("Region", 3000, "\\clcbpat4", rule), ("Spring", 6000, "\\clcbpat4", rule),
                     ("Autumn", 9000, "\\clcbpat4", rule)], "\\trleft0\\trcbpat4", thin, header=True)
    text += rtf_row([("North", 3000, "", None), ("120", 6000, "\\clcfpat2\\clshdng5000", None),
                     ("95", 9000, "", None)], "\\trleft0", thin)
    text += rtf_row([("South", 3000, "", None), ("88", 6000, "", None), ("140", 9000, "\\clcbpat2", None)],
                    "\\trleft0", thin)
    text += "\\pard\\plain\\f0\\fs24 A second table in heavier blue lines, of relative cell widths, its second row shaded.\\par\n"
    box = (30, 3)
    text += rtf_row([("Left top", 4440, "\\clrltvwdth", None), ("Right top", 7440, "\\clrltvwdth", None)],
                    "\\trleft1440\\trqc", box)
    text += rtf_row([("Left bottom", 4440, "\\clrltvwdth\\clcbpat5", None),
                     ("Right bottom", 7440, "\\clrltvwdth\\clcbpat5", None)],
                    "\\trleft1440\\trqc\\trcbpat5", box)
    return text + "\\pard\\plain\\f0\\fs24 End of the sample.\\par\n}\n"


W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
</Types>"""

RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>"""

DOC_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""

# A grid style: single lines all round and inside, and a first-row part with a heavier rule under the header row
# and a grey fill. The table names it and turns the first-row look on; its rows carry no cnfStyle.
STYLES = f"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles {W}>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/>
<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>
<w:style w:type="table" w:styleId="GridHeader"><w:name w:val="Grid Header"/><w:basedOn w:val="TableNormal"/>
<w:tblPr><w:tblBorders>
<w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:left w:val="single" w:sz="4" w:space="0" w:color="000000"/>
<w:bottom w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:right w:val="single" w:sz="4" w:space="0" w:color="000000"/>
<w:insideH w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/>
</w:tblBorders></w:tblPr>
<w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr><w:tcPr>
<w:tcBorders><w:bottom w:val="single" w:sz="18" w:space="0" w:color="000000"/></w:tcBorders>
<w:shd w:val="clear" w:color="auto" w:fill="D9D9D9"/></w:tcPr></w:tblStylePr>
</w:style>
</w:styles>"""


def cell(text, width, tcpr=""):
    return (f'<w:tc><w:tcPr><w:tcW w:w="{width}" w:type="dxa"/>{tcpr}</w:tcPr>'
            f"<w:p><w:r><w:t>{text}</w:t></w:r></w:p></w:tc>")


def row(cells, trpr=""):
    return f"<w:tr>{('<w:trPr>' + trpr + '</w:trPr>') if trpr else ''}" + "".join(cells) + "</w:tr>"


def document():
    widths = (3000, 3000, 3000)
    grid = "<w:tblGrid>" + "".join(f'<w:gridCol w:w="{w}"/>' for w in widths) + "</w:tblGrid>"
    pattern = '<w:shd w:val="pct50" w:color="FFFF00" w:fill="FFFFFF"/>'
    rows = [
        row([cell(t, w) for t, w in zip(("Region", "Spring", "Autumn"), widths)], "<w:tblHeader/>"),
        row([cell("North", 3000), cell("120", 3000, pattern), cell("95", 3000)]),
        row([cell("South", 3000), cell("88", 3000),
             cell("140", 3000, '<w:shd w:val="clear" w:color="auto" w:fill="FFFF00"/>')]),
    ]
    table = ('<w:tbl><w:tblPr><w:tblStyle w:val="GridHeader"/><w:tblW w:w="9000" w:type="dxa"/>'
             '<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" w:lastColumn="0" '
             'w:noHBand="0" w:noVBand="1"/></w:tblPr>' + grid + "".join(rows) + "</w:tbl>")
    para = lambda t: f"<w:p><w:r><w:t>{t}</w:t></w:r></w:p>"
    body = (para("A table whose borders and header rule come from its table style.") + table +
            para("End of the sample.") +
            '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" '
            'w:gutter="0"/></w:sectPr>')
    return f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document {W}><w:body>{body}</w:body></w:document>'


def write_docx(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in (("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", RELS),
                           ("word/_rels/document.xml.rels", DOC_RELS), ("word/document.xml", document()),
                           ("word/styles.xml", STYLES)):
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    out = Path(argv[1])
    (out / "rtf").mkdir(parents=True, exist_ok=True)
    (out / "docx").mkdir(parents=True, exist_ok=True)
    (out / "rtf" / "crafted-row-borders.rtf").write_bytes(rtf().replace("\n", "\r\n").encode("ascii"))
    write_docx(out / "docx" / "crafted-table-style.docx")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
