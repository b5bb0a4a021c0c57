#!/usr/bin/env python3
"""Saves the screen of an Xvfb started with -fbdir as a PNG file.

Xvfb keeps its screen in an XWD file there (Xvfb_screen0); this reads the
24-bit TrueColor layout Xvfb writes and encodes it with zlib alone, so the
tests need no image tool. Usage: capture-ecran.py <fbdir>/Xvfb_screen0 <out.png>
"""
import struct
import sys
import zlib


def lire_xwd(chemin):
    with open(chemin, "rb") as f:
        donnees = f.read()
    entete = struct.unpack(">25I", donnees[:100])
    (taille_entete, _version, _format, profondeur, largeur, hauteur, _xoff, ordre,
     _unite, _ordre_bits, _pad, bits_pixel, octets_ligne, _classe,
     masque_r, masque_v, masque_b, _bits_rgb, _entrees, couleurs) = entete[:20]
    if bits_pixel != 32 or profondeur < 24:
        raise SystemExit(f"capture-ecran: {bits_pixel} bits a pixel, {profondeur} of depth: not handled")
    debut = taille_entete + couleurs * 12
    decalages = [(m & -m).bit_length() - 1 for m in (masque_r, masque_v, masque_b)]
    lignes = []
    fmt = "<" if ordre == 0 else ">"
    for y in range(hauteur):
        ligne = donnees[debut + y * octets_ligne: debut + y * octets_ligne + largeur * 4]
        pixels = struct.unpack(f"{fmt}{largeur}I", ligne)
        rgb = bytearray(largeur * 3)
        for x, p in enumerate(pixels):
            rgb[3 * x] = (p >> decalages[0]) & 0xFF
            rgb[3 * x + 1] = (p >> decalages[1]) & 0xFF
            rgb[3 * x + 2] = (p >> decalages[2]) & 0xFF
        lignes.append(bytes(rgb))
    return largeur, hauteur, lignes


def ecrire_png(chemin, largeur, hauteur, lignes):
    def bloc(type_, contenu):
        return (struct.pack(">I", len(contenu)) + type_ + contenu +
                struct.pack(">I", zlib.crc32(type_ + contenu) & 0xFFFFFFFF))
    brut = b"".join(b"\x00" + ligne for ligne in lignes)
    with open(chemin, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 2, 0, 0, 0)))
        f.write(bloc(b"IDAT", zlib.compress(brut, 6)))
        f.write(bloc(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    ecrire_png(sys.argv[2], *lire_xwd(sys.argv[1]))
