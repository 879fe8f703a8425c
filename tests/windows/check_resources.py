# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program file as Windows and Explorer read it: a 64-bit GUI
program that needs no DLL beyond Windows' own, with its version and icon;
and its installer: 64-bit, DPI-aware (sharp at 150 %), with its version.
    python3 check_resources.py setkovid.exe
    python3 check_resources.py --installer setkovid-1.00-setup.exe
Prints one line for each check and exits 1 if any failed."""

import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

# What a Windows 10 machine has of its own: the DLLs Qt's and mingw-w64's
# libraries import, and the API sets they name.
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
    "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "netapi32.dll", "ole32.dll", "oleaut32.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll",
    "wtsapi32.dll", "comctl32.dll", "setupapi.dll", "uiautomationcore.dll",
}
SYSTEM_PREFIXES = ("api-ms-win-",)

failed = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failed.append(what)


def strings_of(pe):
    found = {}
    for info in getattr(pe, "FileInfo", []) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    found[key.decode()] = value.decode()
    return found


def resources(pe, type_id):
    """(name or id, language, data) of each resource of the type."""
    rsrc = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    out = []
    for kind in rsrc.entries if rsrc else []:
        if kind.id != type_id:
            continue
        for named in kind.directory.entries:
            for lang in named.directory.entries:
                rva, size = lang.data.struct.OffsetToData, lang.data.struct.Size
                out.append((named.id if named.id is not None else str(named.name),
                            pe.get_data(rva, size)))
    return out


def icon_images(pe):
    """The icon group's images as (width, height, bits per pixel, colours, PNG?)
    read from each image itself, not only from the group's directory."""
    icons = {ident: data for ident, data in resources(pe, pefile.RESOURCE_TYPE["RT_ICON"])}
    groups = resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    if not groups:
        return []
    data = groups[0][1]
    _, _, count = struct.unpack_from("<HHH", data, 0)
    images = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, ident = struct.unpack_from(
            "<BBBBHHIH", data, 6 + 14 * i)
        image = icons.get(ident, b"")
        if image.startswith(b"\x89PNG"):
            w, h = struct.unpack_from(">II", image, 16)
            images.append((w, h, image[24] * (4 if image[25] == 6 else 1), 0, True))
            continue
        header, w, h2, _, bits_here, _, _, _, _, used = struct.unpack_from("<IiiHHIIiiI", image, 0)
        palette = used or (1 << bits_here if bits_here <= 8 else 0)
        images.append((w, h2 // 2, bits_here, palette, False))
    return images


def check_gui_x64(pe):
    check(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
          "x86-64 program file")
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
          "GUI subsystem: no console window")


def check_texts(pe, wanted_texts):
    texts = strings_of(pe)
    for key, wanted in wanted_texts:
        check(texts.get(key) == wanted, "%s is %r (found %r)" % (key, wanted, texts.get(key)))


def main_installer(path):
    pe = pefile.PE(path)
    check_gui_x64(pe)
    manifests = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    aware = []
    for _, data in manifests:
        for element in ElementTree.fromstring(data).iter():
            if element.tag.split("}")[-1] == "dpiAware":
                aware.append((element.text or "").strip().lower())
    check(aware == ["true"], "the manifest marks the installer DPI-aware (dpiAware: %s)" % aware)
    check_texts(pe, (("ProductName", "Сетковид"), ("ProductVersion", "1.00"),
                     ("FileDescription", "Установка программы «Сетковид»")))
    return 1 if failed else 0


def main(path):
    pe = pefile.PE(path)
    check_gui_x64(pe)
    dlls = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
    foreign = [d for d in dlls if d not in SYSTEM_DLLS and not d.startswith(SYSTEM_PREFIXES)]
    check(not foreign, "no DLL beyond Windows' own (imports: %s%s)"
          % (" ".join(dlls), "; foreign: " + " ".join(foreign) if foreign else ""))

    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
    version = None
    if fixed:
        version = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                   fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    check(version == (1, 0, 0, 0), "version 1.0.0.0 (found %s)" % (version,))
    check_texts(pe, (("FileVersion", "1.00"), ("ProductVersion", "1.00"),
                     ("ProductName", "Сетковид"), ("OriginalFilename", "setkovid.exe"),
                     ("InternalName", "setkovid")))

    images = icon_images(pe)
    print("icon images (width, height, bits, palette, PNG): %s" % images)
    check((48, 48, 8, 256, False) in images, "the window's 48 x 48 image in 256 colours")
    for size in (16, 24, 32, 48, 64):
        check((size, size, 32, 0, False) in images, "%d x %d in 32-bit colour" % (size, size))
    check(any(w == 256 and png for w, _, _, _, png in images), "256 x 256 as PNG")
    return 1 if failed else 0


if __name__ == "__main__":
    if sys.argv[1] == "--installer":
        sys.exit(main_installer(sys.argv[2]))
    sys.exit(main(sys.argv[1]))
