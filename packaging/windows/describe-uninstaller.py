#!/usr/bin/env python3
"""Makes the uninstaller describe itself: NSIS gives it the installer's version
block, whose FileDescription ("Installs bezier, ...") is what Windows shows in
its elevation prompt and in Task Manager. The value is replaced in place by
one no longer, padded with NULs, so that no length around it changes; then
the CRC32 that the uninstaller checks itself against when it starts, the last
four bytes of its data, over everything after the first 512 bytes of headers,
is made again. The old CRC is checked first, so that a change in how NSIS
lays the file out stops the build instead of making an uninstaller that
refuses to run.
    describe-uninstaller.py FILE INSTALLER_DESCRIPTION UNINSTALLER_DESCRIPTION
"""
import struct
import sys
import zlib

HEADERS = 512  # the PE headers, which a signature changes, are not in the CRC
FIRST_HEADER = b"\xef\xbe\xad\xdeNullsoftInst"  # after 4 bytes of flags


def data_end(data, path):
    """The end of the NSIS data, whose last four bytes are its CRC."""
    at = data.find(FIRST_HEADER)
    if at < 4:
        sys.exit(f"describe-uninstaller: {path} has no NSIS data")
    start = at - 4
    return start + struct.unpack_from("<I", data, start + 24)[0]

def utf16(text):
    return (text + "\0").encode("utf-16-le")


def main(path, installer, uninstaller):
    data = bytearray(open(path, "rb").read())
    end = data_end(data, path)
    if struct.unpack_from("<I", data, end - 4)[0] != zlib.crc32(data[HEADERS:end - 4]):
        sys.exit(f"describe-uninstaller: {path}'s CRC is not where it is looked for")
    key = utf16("FileDescription")
    at = data.find(key)
    if at < 6 or data.find(key, at + 1) != -1:
        sys.exit(f"describe-uninstaller: {path} has not exactly one FileDescription")
    start = at - 6  # the String record: wLength, wValueLength, wType, then the key
    length, value_length, kind = struct.unpack_from("<HHH", data, start)
    value = at + len(key)
    value += (-(value - start)) % 4  # the value starts on a 32-bit boundary
    old, new = utf16(installer), utf16(uninstaller)
    if kind != 1 or value_length * 2 != len(old) or bytes(data[value:value + len(old)]) != old:
        sys.exit(f"describe-uninstaller: {path}'s FileDescription is not '{installer}'")
    if start + length < value + len(old) or len(new) > len(old):
        sys.exit("describe-uninstaller: the new description does not fit")
    data[value:value + len(old)] = new + bytes(len(old) - len(new))
    struct.pack_into("<H", data, start + 2, len(new) // 2)
    struct.pack_into("<I", data, end - 4, zlib.crc32(data[HEADERS:end - 4]))
    open(path, "wb").write(data)


if __name__ == "__main__":
    main(*sys.argv[1:4])
