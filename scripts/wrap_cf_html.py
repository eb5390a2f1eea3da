#!/usr/bin/env python3
"""Wraps an HTML page as the clipboard's "HTML Format": the 105-byte header with its four offsets, then the page,
its body's content marked as the fragment. Usage: wrap_cf_html.py page.html out.cfhtml"""
import re
import sys

HEADER = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n"
START, END = b"<!--StartFragment-->", b"<!--EndFragment-->"


def wrap(page: bytes) -> bytes:
    body = re.search(rb"<body[^>]*>", page, re.I)
    close = page.lower().rfind(b"</body>")
    at = body.end() if body else 0
    stop = close if close >= at else len(page)
    page = page[:at] + START + page[at:stop] + END + page[stop:]
    size = len(HEADER % (0, 0, 0, 0))
    assert size == 105
    first = size + page.index(START) + len(START)
    last = size + page.index(END)
    return (HEADER % (size, size + len(page), first, last)).encode("ascii") + page


def main() -> None:
    with open(sys.argv[1], "rb") as f:
        page = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(wrap(page))


if __name__ == "__main__":
    main()
