#!/usr/bin/env python3
"""Writes the fuzz targets' seed files next to this script.

Text formats are written as they are; the DNS answers are built byte by
byte; the certificates come from openssl.
"""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def curl_output(headers, body, code=200, certs=""):
    meta = '{"http_code":%d,"size_header":%d,"certs":"%s"}' % (code, len(headers), certs)
    return headers + body + "\nPELVO_CURL_META_V1:" + meta


write("curl_output", "plain", curl_output("HTTP/1.1 200 OK\r\nServer: x\r\nLink: <a>\r\n\r\n", "<p>hi</p>"))
write("curl_output", "interim", curl_output("HTTP/1.1 103 Early\r\nLink: <a>\r\n\r\nHTTP/2 200 \r\nvia: 1.1 c\r\n\r\n", "HTTP/1.1 x"))
write("curl_output", "empty", curl_output("", "", 404))

write("sitemap", "urlset", '<?xml version="1.0"?><urlset><url><loc>https://a.example.com/?a=1&amp;b</loc></url>'
      '<url><loc><![CDATA[https://b.example.com/]]></loc><loc/></url></urlset>')
write("sitemap", "index", '<sitemapindex xmlns:s="x"><sitemap><s:loc>https://a.example.com/1.xml</s:loc></sitemap>'
      '<!-- c --><?pi x?></sitemapindex>')
write("sitemap", "dtd", '<!DOCTYPE a [<!ENTITY e "x">]><a>&e;&nbsp;</a>')

write("page_body", "html", '<https://a.example.com/>; rel=x, <b>\n<link rel="alternate canonical" href=/c>'
      '<a href=\'https://cdn.other.test/x\' src=/y>&#x41;&amp;</a><img src="/i.png">')
write("page_body", "robots", '</x>\nUser-agent: *\r\nSitemap: https://shop.example.com/s.xml\nSITEMAP : /t.xml\n')
write("page_body", "sitemap", '\n<sitemapindex><sitemap><loc>https://shop.example.com/a.xml</loc></sitemap></sitemapindex>')

write("ct_answer", "list", '[{"name_value":"example.com\\nwww.example.com.\\n*.example.com"},{"name_value":5},[]]')
write("ct_answer", "object", '{"name_value":"x"}')

write("url_rules", "urls", "https://Shop.Example.com.:443/a b#x")
write("url_rules", "relative", "../x/./y?q")
write("url_rules", "text", "see _api.example.com and docs.example.com. or 127.1")


def name(text):
    out = b""
    for label in text.strip(".").split("."):
        out += bytes([len(label)]) + label.encode()
    return out + b"\0"


def dns_answer(ident, records, flags=0x8180):
    header = struct.pack(">HHHHHH", ident, flags, 1, len(records), 0, 0)
    question = name("shop.example.com") + struct.pack(">HH", 1, 1)
    body = b""
    for rtype, rdata in records:
        body += b"\xc0\x0c" + struct.pack(">HHIH", rtype, 1, 300, len(rdata)) + rdata
    return header + question + body


write("dns_response", "a", dns_answer(0x1234, [(1, bytes([192, 0, 3, 1]))]))
write("dns_response", "cname", dns_answer(0x1234, [(5, name("edge.cdn.test")), (16, b"\x05hello\x03abc"),
                                                   (257, b"\x00\x05issueca.example")]))
write("dns_response", "loop", dns_answer(0x1234, [(5, b"\xc0\x2a")]))

# The spreadsheet parts' XML reader's input: the first byte says where the document is cut
# in two chunks.
write("xml_stream", "sheet.xml", b'\x17<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="http://schemas.'
      b'openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" '
      b't="inlineStr"><is><t xml:space="preserve"> a&amp;b </t></is></c></row></sheetData></worksheet>')
write("xml_stream", "content.xml", b'\x40<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:'
      b'office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:'
      b'opendocument:xmlns:text:1.0"><office:body><table:table><table:table-row table:number-rows-repeated="2">'
      b'<table:table-cell office:value-type="float" office:value="1.5"><text:p>1,5<text:s text:c="2"/>x</text:p>'
      b'</table:table-cell></table:table-row></table:table></office:body></office:document-content>')
write("xml_stream", "misc.xml", b'\x05\xef\xbb\xbf<!-- c --><?pi d?>\r\n<r a="x\ty&#10;" b=\'&lt;\'><![CDATA[a]]b\r\n]]>'
      b'&#x1F600;t\rx</r>\n')
write("xml_stream", "namespaces.xml", b'\x09<p:r xmlns:p="urn:1" xmlns="urn:d"><p:s xmlns:p="urn:2" p:a="1">'
      b'<in xmlns=""/></p:s><t/></p:r>')

with tempfile.TemporaryDirectory() as folder:
    key = os.path.join(folder, "key.pem")
    der = os.path.join(folder, "cert.der")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                    "-keyout", key, "-outform", "DER", "-out", der, "-days", "30", "-subj", "/O=Shop/CN=shop.example.com",
                    "-addext", "subjectAltName=DNS:shop.example.com,DNS:*.example.com,IP:192.0.3.1,email:a@example.com"],
                   check=True, capture_output=True)
    with open(der, "rb") as f:
        write("certificate", "leaf_der", b"\0" + f.read())
