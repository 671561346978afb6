# Writes resources/title_text.svg and resources/brand_logo.svg: the word marks drawn as
# geometric stroked letters. Usage: python3 tools/artwork/make-wordmarks.py resources
import sys
def letter(ch, x, w, h=100, s=7):
    L, R, T, B = x + s, x + w - s, s, h - s
    M = (T + B) / 2
    r = (R - L) / 2
    p = {
        'T': [f"M {x} {T} H {x+w}", f"M {x+w/2} {T} V {B}"],
        'A': [f"M {L} {B} L {x+w/2} {T} L {R} {B}", f"M {L+(R-L)*0.22} {M+12} H {R-(R-L)*0.22}"],
        'V': [f"M {L} {T} L {x+w/2} {B} L {R} {T}"],
        'R': [f"M {L} {B} V {T} H {R-22} A 22 {(M-T)/2} 0 0 1 {R-22} {M} H {L}", f"M {R-24} {M} L {R} {B}"],
        'E': [f"M {R} {T} H {L} V {B} H {R}", f"M {L} {M} H {R-6}"],
        'N': [f"M {L} {B} V {T} L {R} {B} V {T}"],
        'D': [f"M {L} {T} H {R-28} A 28 28 0 0 1 {R} {T+28} V {B-28} A 28 28 0 0 1 {R-28} {B} H {L} Z"],
        'L': [f"M {L} {T} V {B} H {R}"],
        'O': [f"M {L+r} {T} A {r} {r} 0 0 1 {R} {T+r} V {B-r} A {r} {r} 0 0 1 {L+r} {B} A {r} {r} 0 0 1 {L} {B-r} V {T+r} A {r} {r} 0 0 1 {L+r} {T} Z"],
    }[ch]
    return p
def mark(text, w, gap, margin, h=100):
    paths = []
    x = margin
    for ch in text:
        paths += letter(ch, x, w)
        x += w + gap
    width = x - gap + margin
    d = " ".join(paths)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width:g} {h}">\n'
            f'  <path fill="none" stroke="#000000" stroke-width="14" stroke-linejoin="bevel" stroke-linecap="butt" d="{d}"/>\n</svg>\n')
open(sys.argv[1] + "/title_text.svg", "w").write(mark("ORVALEN", 72, 83, 12))
open(sys.argv[1] + "/brand_logo.svg", "w").write(mark("TAVRENDEL", 50, 8, 2))
