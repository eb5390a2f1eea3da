#!/usr/bin/env python3
"""Wraps an HTML page as the clipboard's "HTML Format": the 105-byte header of four 10-digit offsets, then the
page's bytes as UTF-8, its body content marked as the fragment.

usage: wrap-cf-html.py page.html out.cfhtml"""
import re
import sys

HEADER = "Version:0.9\r\nStartHTML:{:010d}\r\nEndHTML:{:010d}\r\nStartFragment:{:010d}\r\nEndFragment:{:010d}\r\n"


def wrap(page: bytes) -> bytes:
    head = len(HEADER.format(0, 0, 0, 0))
    assert head == 105
    body = re.search(rb"<body[^>]*>", page, re.I)
    end = re.search(rb"</body\s*>", page, re.I)
    start_fragment = body.end() if body else 0
    end_fragment = end.start() if end else len(page)
    page = page[:start_fragment] + b"<!--StartFragment-->" + page[start_fragment:end_fragment] + \
        b"<!--EndFragment-->" + page[end_fragment:]
    start_fragment += len(b"<!--StartFragment-->")
    end_fragment += len(b"<!--StartFragment-->")
    return HEADER.format(head, head + len(page), head + start_fragment, head + end_fragment).encode() + page


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        data = wrap(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(data)
