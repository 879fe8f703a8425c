#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One face of the page cut to the letters the window writes.
Usage: cutface.py FACE OUT LETTERS...   (LETTERS: Unicode ranges, U+0020-007E)

It keeps every layout feature, so that the letters are set as the whole face
sets them, and drops the face's hinting programs (the page hints in height
alone, with FreeType's own hinter). A face changed so is a Modified Version
under the SIL Open Font License, which reserves the released names: the cut
face is named "Setkovid" where the released one says "Liberation", and keeps
its copyright, licence and credits."""

import sys

from fontTools import subset

RESERVED, OWN = 'Liberation', 'Setkovid'
# The names a face is chosen and shown by: family, unique id, full name,
# PostScript name, typographic family, WWS family.
FACE_NAMES = {1, 3, 4, 6, 16, 21}


def main():
    face, out, letters = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.layout_features = ['*']
    options.legacy_kern = True
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.hinting = False
    font = subset.load_font(face, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=subset.parse_unicodes(','.join(letters)))
    cutter.subset(font)
    renamed = False
    for record in font['name'].names:
        if record.nameID in FACE_NAMES:
            name = record.toUnicode()
            if RESERVED in name:
                record.string = name.replace(RESERVED, OWN)
                renamed = True
    if not renamed:
        sys.exit('%s: no name with «%s» in it to replace' % (face, RESERVED))
    font.save(out)


main()
