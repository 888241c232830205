#!/usr/bin/env python3
"""Draws the game's SVG art into assets/art/<atlas>/<region>.svg.

The SVG files are the sources the build rasterises; edit them in any vector editor, or change the
shapes here and run this again (it rewrites every file it draws). 1x art is 64 pixels per world unit.
Light comes from the upper left; outlines are a darker shade of the fill.
"""
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")
PPU = 64

OUTLINE = "#1a1026"


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def write(atlas, name, text):
    folder = os.path.join(ROOT, atlas)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write(text)


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id_, stops, cx=0.35, cy=0.3, r=0.75):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


# ---------------------------------------------------------------- the character
# Skins: colours of suit, suit shade, helmet, visor, skin of the face, flame.
SKINS = {
    "runner": dict(suit="#8a4dff", suitLo="#5a22c8", helm="#f4f6ff", helmLo="#b9c0dd", visor="#2fe0ff",
                   visorLo="#0b7fa8", pack="#5d6478", packLo="#3a3f50", boot="#ff4fa3", flame1="#ffe45c",
                   flame2="#ff8a1a", flame3="#fff8d0", zombie=False),
    "zombie": dict(suit="#6a8a3a", suitLo="#3f5a1f", helm="#9ee36a", helmLo="#5faa3a", visor="#f4ff9a",
                   visorLo="#a8c23a", pack="#6b5a48", packLo="#43372b", boot="#3a2c22", flame1="#e8ff7a",
                   flame2="#5fd13a", flame3="#f8ffd8", zombie=True),
}
FRAME = 96  # 1.5 world units


def limb(points, color, width):
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{width + 4}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def leg(hip, thigh_deg, knee_deg, color, boot):
    # Angles from straight down; positive swings forward (to the right).
    a = math.radians(thigh_deg)
    knee = (hip[0] + 13 * math.sin(a), hip[1] + 13 * math.cos(a))
    b = math.radians(thigh_deg - knee_deg)
    foot = (knee[0] + 13 * math.sin(b), knee[1] + 13 * math.cos(b))
    toe = (foot[0] + 5 * math.cos(b), foot[1] - 5 * math.sin(b))
    return limb([hip, knee, foot], color, 7) + limb([foot, toe], boot, 7)


def arm(shoulder, deg, elbow_deg, color, hand):
    a = math.radians(deg)
    elbow = (shoulder[0] + 10 * math.sin(a), shoulder[1] + 10 * math.cos(a))
    b = math.radians(deg + elbow_deg)
    fist = (elbow[0] + 10 * math.sin(b), elbow[1] + 10 * math.cos(b))
    return limb([shoulder, elbow, fist], color, 6) + (
        f'<circle cx="{fist[0]:.1f}" cy="{fist[1]:.1f}" r="4.2" fill="{hand}" stroke="{OUTLINE}" stroke-width="2"/>')


def flame(x, y, length, p, wobble=0.0):
    """A jet flame pointing down from (x, y)."""
    w = 8
    tip = y + length
    out = (f'<path d="M{x - w},{y} C{x - w - 2},{y + length * 0.45} {x - 2 + wobble},{tip - 6} {x + wobble},{tip} '
           f'C{x + 2 + wobble},{tip - 6} {x + w + 2},{y + length * 0.45} {x + w},{y} Z" fill="{p["flame2"]}" '
           f'stroke="#b8300a" stroke-width="1.5"/>')
    l2 = length * 0.62
    out += (f'<path d="M{x - 4.5},{y} C{x - 5},{y + l2 * 0.5} {x - 1},{y + l2 - 3} {x},{y + l2} '
            f'C{x + 1},{y + l2 - 3} {x + 5},{y + l2 * 0.5} {x + 4.5},{y} Z" fill="{p["flame1"]}"/>')
    l3 = length * 0.3
    out += (f'<path d="M{x - 2.5},{y} Q{x},{y + l3 * 1.6} {x + 2.5},{y} Z" fill="{p["flame3"]}"/>')
    return out


def head(cx, cy, p, dead=False):
    s = (f'<circle cx="{cx}" cy="{cy}" r="15" fill="url(#helm)" stroke="{OUTLINE}" stroke-width="3"/>')
    if p["zombie"]:
        # A bare green head: stitched scalp, one big eye, one small.
        s += (f'<path d="M{cx - 9},{cy - 10} l4,3 m0,-3 l0,0 M{cx - 3},{cy - 13} l3,4 M{cx + 3},{cy - 13} l2,4" '
              f'stroke="{OUTLINE}" stroke-width="1.6" fill="none"/>')
        if dead:
            s += xeyes(cx + 5, cy - 1, p)
        else:
            s += (f'<circle cx="{cx + 7}" cy="{cy - 2}" r="4.6" fill="{p["visor"]}" stroke="{OUTLINE}" stroke-width="2"/>'
                  f'<circle cx="{cx + 8.5}" cy="{cy - 2}" r="1.8" fill="{OUTLINE}"/>'
                  f'<circle cx="{cx - 1}" cy="{cy - 3}" r="2.6" fill="{p["visor"]}" stroke="{OUTLINE}" stroke-width="1.6"/>')
        s += (f'<path d="M{cx + 1},{cy + 7} l3,-1.5 l2,2 l3,-2 l2,1.5" stroke="{OUTLINE}" stroke-width="1.8" '
              f'fill="none" stroke-linejoin="round"/>')
    else:
        # Helmet with a visor facing right and a highlight on the upper left.
        s += (f'<path d="M{cx - 1},{cy - 7} h11 a6,6 0 0 1 6,6 v2 a6,6 0 0 1 -6,6 h-11 a4,4 0 0 1 -4,-4 v-6 '
              f'a4,4 0 0 1 4,-4 Z" fill="url(#visor)" stroke="{OUTLINE}" stroke-width="2.4"/>')
        if dead:
            s += xeyes(cx + 7, cy - 1, p)
        else:
            s += f'<path d="M{cx + 2},{cy - 4} h8" stroke="#ffffff" stroke-width="2.2" stroke-linecap="round" opacity="0.85"/>'
        s += f'<path d="M{cx - 11},{cy - 5} a12,12 0 0 1 9,-8" stroke="#ffffff" stroke-width="2.6" fill="none" stroke-linecap="round" opacity="0.9"/>'
    return s


def xeyes(cx, cy, p):
    return (f'<path d="M{cx - 6},{cy - 3} l4,4 m0,-4 l-4,4 M{cx + 1},{cy - 3} l4,4 m0,-4 l-4,4" '
            f'stroke="{OUTLINE}" stroke-width="2.2" stroke-linecap="round"/>')


def torso(cx, cy, p):
    # Jetpack on the back (left), then the body.
    s = (f'<rect x="{cx - 17}" y="{cy - 9}" width="10" height="19" rx="3" fill="url(#pack)" stroke="{OUTLINE}" stroke-width="2.5"/>'
         f'<rect x="{cx - 15.5}" y="{cy + 9}" width="7" height="4" rx="1" fill="{p["packLo"]}" stroke="{OUTLINE}" stroke-width="2"/>')
    s += (f'<rect x="{cx - 9}" y="{cy - 11}" width="18" height="22" rx="7" fill="url(#suit)" stroke="{OUTLINE}" stroke-width="3"/>')
    if p["zombie"]:
        s += (f'<path d="M{cx - 7},{cy + 8} l3,-3 l2,3 l3,-4 l2,4 l3,-3" stroke="{p["suitLo"]}" stroke-width="2" fill="none"/>'
              f'<circle cx="{cx + 2}" cy="{cy - 3}" r="1.6" fill="{p["suitLo"]}"/>')
    else:
        s += f'<path d="M{cx - 8},{cy + 1} h16" stroke="{p["boot"]}" stroke-width="3"/>'
    return s


def character_defs(p):
    return (lin("suit", [(0, p["suit"]), (1, p["suitLo"])], 0, 0, 1, 1)
            + lin("helm", [(0, p["helm"]), (1, p["helmLo"])], 0.2, 0, 0.8, 1)
            + lin("visor", [(0, p["visor"]), (1, p["visorLo"])], 0, 0, 0.6, 1)
            + lin("pack", [(0, p["pack"]), (1, p["packLo"])], 0, 0, 1, 0))


def pose(p, legs, arms, body=(48, 52), head_at=(52, 28), turn=0.0, thrust=0.0, wobble=0.0, dead=False,
         extra_back="", extra_front="", flame_front=False):
    """legs/arms: ((thigh, knee), (thigh, knee)) back then front; arms ((deg, elbow), ...)."""
    bx, by = body
    p2 = dict(p)
    back_leg_c, front_leg_c = p["suitLo"], p["suit"]
    s = extra_back
    if thrust > 0:
        s += flame(bx - 12, by + 14, thrust, p, wobble)
    s += arm((bx + 1, by - 6), arms[0][0], arms[0][1], p["suitLo"], p["helmLo"])
    s += leg((bx - 2, by + 9), legs[0][0], legs[0][1], back_leg_c, p["boot"])
    s += torso(bx, by, p2)
    s += leg((bx + 2, by + 9), legs[1][0], legs[1][1], front_leg_c, p["boot"])
    s += head(head_at[0], head_at[1], p, dead)
    s += arm((bx + 2, by - 5), arms[1][0], arms[1][1], p["suit"], p["helm"])
    s += extra_front
    if thrust > 0 and flame_front:
        # Drawn again over the legs, so the jet reads at a glance.
        s += flame(bx - 12, by + 14, thrust, p, wobble)
    if turn:
        s = f'<g transform="rotate({turn} 48 48)">{s}</g>'
    return svg(FRAME, FRAME, s, character_defs(p))


def draw_character():
    for skin, p in SKINS.items():
        # Run: 8 frames, legs opposite, arms against the legs, a small bob.
        for i in range(8):
            ph = 2 * math.pi * i / 8
            def leg_at(q):
                thigh = 38 * math.sin(q)
                knee = 20 + 55 * max(0.0, math.cos(q + 0.6))
                return (thigh, knee)
            bob = -2.5 * abs(math.cos(ph))
            legs = (leg_at(ph + math.pi), leg_at(ph))
            arms = ((40 * math.sin(ph), -70), (-40 * math.sin(ph), -70))
            write("actors", f"{skin}_run_{i}",
                  pose(p, legs, arms, body=(48, 50 + bob), head_at=(53, 26 + bob), turn=8))
        # Boost up: legs trailing, arms up a little, flame below the pack (two flickers).
        for i, (length, wob) in enumerate([(30, -1.5), (38, 1.5)]):
            write("actors", f"{skin}_boost_{i}",
                  pose(p, ((-25, 30), (-5, 40)), ((-40, 30), (-20, 40)), body=(52, 40), head_at=(57, 16),
                       thrust=length, wobble=wob, turn=-4, flame_front=True))
        # Dive: leaning forward, legs back, arms forward.
        write("actors", f"{skin}_dive",
              pose(p, ((-35, 10), (-20, 15)), ((120, 10), (110, 20)), body=(46, 48), head_at=(51, 24), turn=35))
        # Fall: arms up, legs dangling apart.
        write("actors", f"{skin}_fall",
              pose(p, ((-20, 10), (25, 30)), ((-160, 20), (160, -20)), body=(48, 46), head_at=(53, 22)))
        # Land: a crouch, knees bent deep.
        write("actors", f"{skin}_land",
              pose(p, ((60, 110), (70, 115)), ((-30, -50), (40, -60)), body=(48, 60), head_at=(54, 37), turn=10))
        # Dying in the air: thrown back, limbs flung, X eyes.
        write("actors", f"{skin}_die_air",
              pose(p, ((-50, 30), (40, 60)), ((-130, 60), (140, -40)), body=(48, 48), head_at=(53, 24),
                   turn=-50, dead=True))
        # Dead on the ground: lying on the back.
        write("actors", f"{skin}_die_ground",
              pose(p, ((70, 20), (95, 40)), ((-100, 20), (-80, -30)), body=(48, 48), head_at=(53, 24),
                   turn=-90, dead=True))
        # Attack: both fists thrown forward, a burst of light at the fists.
        burst = ''.join(
            f'<path d="M{80 + 9 * math.cos(a):.1f},{42 + 9 * math.sin(a):.1f} L{80 + 15 * math.cos(a):.1f},'
            f'{42 + 15 * math.sin(a):.1f}" stroke="#fff3a0" stroke-width="3" stroke-linecap="round"/>'
            for a in [k * math.pi / 4 for k in range(8)])
        write("actors", f"{skin}_attack",
              pose(p, ((-30, 20), (35, 60)), ((95, -10), (85, 0)), body=(46, 50), head_at=(51, 26), turn=10,
                   extra_front=f'<circle cx="80" cy="42" r="7" fill="#fff8d0" stroke="#ffb020" stroke-width="2"/>' + burst))


# ---------------------------------------------------------------- coins and pickups
GOLD = dict(hi="#fff1a0", mid="#ffd23a", lo="#e59a12", rim="#a8620a", out="#5a3000")


def coin_frame(i, n=8):
    w = h = 48
    ang = 2 * math.pi * i / n
    sx = abs(math.cos(ang))
    rx = max(2.5, 20 * sx)
    edge = 5 * math.sin(ang)  # the rim shows on the side turned away
    defs = lin("face", [(0, GOLD["hi"]), (0.5, GOLD["mid"]), (1, GOLD["lo"])], 0, 0, 1, 1)
    s = ""
    # The rim: a darker ellipse offset by the edge thickness.
    s += (f'<ellipse cx="{24 + edge:.2f}" cy="24" rx="{rx:.2f}" ry="20" fill="{GOLD["rim"]}" stroke="{GOLD["out"]}" '
          f'stroke-width="2.5"/>')
    s += (f'<ellipse cx="24" cy="24" rx="{rx:.2f}" ry="20" fill="url(#face)" stroke="{GOLD["out"]}" stroke-width="2.5"/>')
    if sx > 0.3:
        s += (f'<ellipse cx="24" cy="24" rx="{rx * 0.68:.2f}" ry="13.6" fill="none" stroke="{GOLD["lo"]}" '
              f'stroke-width="2"/>')
        # An embossed star, squeezed with the face.
        pts = []
        for k in range(10):
            r = 8 if k % 2 == 0 else 3.6
            a = -math.pi / 2 + k * math.pi / 5
            pts.append(f"{24 + r * math.cos(a) * sx:.2f},{24 + r * math.sin(a):.2f}")
        s += f'<polygon points="{" ".join(pts)}" fill="{GOLD["hi"]}" stroke="{GOLD["lo"]}" stroke-width="1.2"/>'
    # Light from the upper left: a shine arc.
    s += (f'<path d="M{24 - rx * 0.7:.2f},{17} A{rx * 0.8:.2f},14 0 0 1 {24 - rx * 0.1:.2f},{8}" stroke="#ffffff" '
          f'stroke-width="2.4" fill="none" stroke-linecap="round" opacity="0.8"/>')
    if i == 0:
        s += star(35, 12, 7, "#ffffff")
    return svg(w, h, s, defs)


def star(cx, cy, r, color, thin=0.22):
    pts = []
    for k in range(8):
        rr = r if k % 2 == 0 else r * thin
        a = -math.pi / 2 + k * math.pi / 4
        pts.append(f"{cx + rr * math.cos(a):.2f},{cy + rr * math.sin(a):.2f}")
    return f'<polygon points="{" ".join(pts)}" fill="{color}"/>'


def glow(cx, cy, r, color, id_):
    return (rad(id_, [(0, color, 0.75), (0.55, color, 0.35), (1, color, 0)], 0.5, 0.5, 0.5),
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{id_})"/>')


def pickup(name, color, dark, icon):
    size = 72  # drawn at 1 x 1 world units: the glow reaches past the disc
    gdefs, g = glow(36, 36, 36, color, "glow")
    defs = gdefs + rad("disc", [(0, "#ffffff", 1), (0.35, color, 1), (1, dark, 1)], 0.35, 0.3, 0.8)
    s = g + (f'<circle cx="36" cy="36" r="23" fill="url(#disc)" stroke="{OUTLINE}" stroke-width="3"/>'
             f'<circle cx="36" cy="36" r="19" fill="none" stroke="#ffffff" stroke-width="1.5" opacity="0.5"/>')
    s += icon
    write("course", name, svg(size, size, s, defs))


def draw_pickups():
    magnet = ('<path d="M26,26 v12 a10,10 0 0 0 20,0 v-12" fill="none" stroke="#1a1026" stroke-width="11" '
              'stroke-linecap="butt"/>'
              '<path d="M26,26 v12 a10,10 0 0 0 20,0 v-12" fill="none" stroke="#ff3b3b" stroke-width="7"/>'
              '<rect x="21.5" y="22" width="9" height="7" fill="#f4f6ff" stroke="#1a1026" stroke-width="2"/>'
              '<rect x="41.5" y="22" width="9" height="7" fill="#f4f6ff" stroke="#1a1026" stroke-width="2"/>')
    pickup("pickup_magnet", "#3a8bff", "#0b2a7a", magnet)
    shield = ('<path d="M36,22 L48,27 C48,38 44,46 36,51 C28,46 24,38 24,27 Z" fill="#e8fdff" stroke="#1a1026" '
              'stroke-width="2.6"/><path d="M36,26 L44,29.5 C44,38 41,43 36,46.5 Z" fill="#5fe8ff"/>')
    pickup("pickup_barrier", "#3ff0ff", "#0a5a70", shield)
    skull = ('<path d="M36,22 c-9,0 -14,6 -14,13 c0,5 3,8 5,9 v5 h18 v-5 c2,-1 5,-4 5,-9 c0,-7 -5,-13 -14,-13 Z" '
             'fill="#d8ff8a" stroke="#1a1026" stroke-width="2.6"/>'
             '<circle cx="31" cy="35" r="3.6" fill="#3a0a52"/><circle cx="41" cy="35" r="3.6" fill="#3a0a52"/>'
             '<path d="M32,46 v3 M36,46 v3 M40,46 v3" stroke="#1a1026" stroke-width="1.8"/>')
    pickup("pickup_blight", "#a040ff", "#3a0a52", skull)
    boost = ('<path d="M24,25 L35,36 L24,47" fill="none" stroke="#1a1026" stroke-width="9" stroke-linejoin="round"/>'
             '<path d="M24,25 L35,36 L24,47" fill="none" stroke="#fff3c0" stroke-width="5" stroke-linejoin="round"/>'
             '<path d="M36,25 L47,36 L36,47" fill="none" stroke="#1a1026" stroke-width="9" stroke-linejoin="round"/>'
             '<path d="M36,25 L47,36 L36,47" fill="none" stroke="#fff3c0" stroke-width="5" stroke-linejoin="round"/>')
    pickup("pickup_boost", "#ff9a1a", "#8a3000", boost)
    # The barrier around the character: a glassy bubble, lit from the upper left.
    defs = rad("bub", [(0, "#ffffff", 0.05), (0.75, "#7df0ff", 0.22), (0.95, "#c8fbff", 0.75), (1, "#c8fbff", 0)],
               0.5, 0.5, 0.5)
    s = ('<circle cx="64" cy="64" r="62" fill="url(#bub)"/>'
         '<circle cx="64" cy="64" r="58" fill="none" stroke="#e8feff" stroke-width="3" opacity="0.8"/>'
         '<path d="M28,44 A42,42 0 0 1 52,22" stroke="#ffffff" stroke-width="7" fill="none" stroke-linecap="round" opacity="0.9"/>'
         '<circle cx="24" cy="58" r="4" fill="#ffffff" opacity="0.8"/>')
    write("course", "barrier_bubble", svg(128, 128, s, defs))
    # The magnet's field around the character: blue rings, brighter inside.
    defs = rad("field", [(0, "#3a8bff", 0), (0.6, "#3a8bff", 0.08), (0.92, "#7fb8ff", 0.35), (1, "#7fb8ff", 0)],
               0.5, 0.5, 0.5)
    s = '<circle cx="96" cy="96" r="95" fill="url(#field)"/>'
    for r, o in [(86, 0.55), (64, 0.35), (42, 0.2)]:
        s += f'<circle cx="96" cy="96" r="{r}" fill="none" stroke="#9fd0ff" stroke-width="3" stroke-dasharray="14 10" opacity="{o}"/>'
    write("course", "magnet_field", svg(192, 192, s, defs))
    # The blight's dread: a sickly purple aura with drips.
    defs = rad("dread", [(0, "#3a0a52", 0), (0.55, "#6a1a9a", 0.35), (0.85, "#a040ff", 0.45), (1, "#a040ff", 0)],
               0.5, 0.5, 0.5)
    s = '<circle cx="64" cy="64" r="63" fill="url(#dread)"/>'
    for x, l in [(34, 18), (58, 26), (84, 14), (100, 20)]:
        s += f'<path d="M{x},{96} q3,{l} 6,0" fill="#b6ff4a" opacity="0.75"/>'
    write("course", "blight_dread", svg(128, 128, s, defs))


# ---------------------------------------------------------------- hazards
HOT = dict(hi="#ffb36a", mid="#ff5a1f", lo="#c81e1e", out="#3a0606")
STEEL = dict(hi="#c9d2e3", mid="#8791a8", lo="#4a5166", out="#161a26")


def spikes_around(cx, cy, r_in, r_out, n, phase=0.0):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = phase + k * math.pi / n
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def draw_hazards():
    # Spike block: a steel block bristling with hot spikes.
    defs = lin("hot", [(0, HOT["hi"]), (0.5, HOT["mid"]), (1, HOT["lo"])], 0, 0, 1, 1) + \
        lin("steel", [(0, STEEL["hi"]), (1, STEEL["lo"])], 0, 0, 1, 1)
    s = ""
    for side in range(4):
        for k in range(3):
            t = 32 + k * 20
            tri = {0: f"{t - 9},24 {t},4 {t + 9},24", 1: f"78,{t - 9} 98,{t} 78,{t + 9}",
                   2: f"{t - 9},78 {t},98 {t + 9},78", 3: f"24,{t - 9} 4,{t} 24,{t + 9}"}[side]
            s += f'<polygon points="{tri}" fill="url(#hot)" stroke="{HOT["out"]}" stroke-width="2.5" stroke-linejoin="round"/>'
    s += (f'<rect x="20" y="20" width="62" height="62" rx="8" fill="url(#steel)" stroke="{STEEL["out"]}" stroke-width="3.5"/>'
          f'<rect x="29" y="29" width="44" height="44" rx="5" fill="none" stroke="{STEEL["lo"]}" stroke-width="2.5"/>')
    for x, y in [(28, 28), (74, 28), (28, 74), (74, 74)]:
        s += f'<circle cx="{x}" cy="{y}" r="3" fill="{STEEL["hi"]}" stroke="{STEEL["out"]}" stroke-width="1.5"/>'
    s += f'<path d="M36,51 h30 M51,36 v30" stroke="{HOT["mid"]}" stroke-width="6" stroke-linecap="round"/>'
    write("course", "spike_block", svg(102, 102, s, defs))

    # Spike mine: a round steel ball with hot spikes (the stairs).
    s = (f'<polygon points="{spikes_around(45, 45, 26, 43, 10)}" fill="url(#hot)" stroke="{HOT["out"]}" '
         f'stroke-width="2.5" stroke-linejoin="round"/>'
         f'<circle cx="45" cy="45" r="27" fill="url(#steel)" stroke="{STEEL["out"]}" stroke-width="3.5"/>'
         f'<circle cx="45" cy="45" r="10" fill="{HOT["lo"]}" stroke="{STEEL["out"]}" stroke-width="2.5"/>'
         f'<circle cx="42" cy="42" r="3.5" fill="{HOT["hi"]}"/>'
         f'<path d="M27,34 A20,20 0 0 1 40,22" stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.7"/>')
    write("course", "spike_mine", svg(90, 90, s, defs))

    # Saw: a spinning blade on a mount (4 frames cover a tooth's turn).
    for i in range(4):
        phase = i * (2 * math.pi / 12) / 4
        d2 = lin("blade", [(0, "#eef2fa"), (1, "#8791a8")], 0, 0, 1, 1)
        s = (f'<rect x="40" y="74" width="36" height="22" rx="4" fill="url(#steel)" stroke="{STEEL["out"]}" stroke-width="3"/>'
             f'<path d="M44,86 h28" stroke="#ffcc00" stroke-width="4" stroke-dasharray="6 4"/>'
             f'<polygon points="{spikes_around(58, 50, 34, 46, 12, phase)}" fill="url(#blade)" stroke="{STEEL["out"]}" '
             f'stroke-width="3" stroke-linejoin="round"/>'
             f'<circle cx="58" cy="50" r="29" fill="none" stroke="{HOT["lo"]}" stroke-width="4" opacity="0.85"/>'
             f'<circle cx="58" cy="50" r="10" fill="url(#steel)" stroke="{STEEL["out"]}" stroke-width="3"/>'
             f'<path d="M{58 + 22 * math.cos(phase * 4):.1f},{50 + 22 * math.sin(phase * 4):.1f} A22,22 0 0 1 '
             f'{58 + 22 * math.cos(phase * 4 + 1.2):.1f},{50 + 22 * math.sin(phase * 4 + 1.2):.1f}" stroke="#ffffff" '
             f'stroke-width="3" fill="none" opacity="0.6"/>')
        write("course", f"saw_{i}", svg(116, 96, s, defs + d2))

    # Gate bar: a steel pillar with hot spikes on both faces.
    s = ""
    for k in range(4):
        y = 18 + k * 26
        s += (f'<polygon points="26,{y} 6,{y + 9} 26,{y + 18}" fill="url(#hot)" stroke="{HOT["out"]}" stroke-width="2.5"/>'
              f'<polygon points="57,{y} 77,{y + 9} 57,{y + 18}" fill="url(#hot)" stroke="{HOT["out"]}" stroke-width="2.5"/>')
    s += (f'<rect x="22" y="4" width="39" height="107" rx="6" fill="url(#steel)" stroke="{STEEL["out"]}" stroke-width="3.5"/>'
          f'<rect x="30" y="12" width="8" height="91" rx="3" fill="{STEEL["hi"]}" opacity="0.6"/>')
    for y in [14, 101]:
        s += f'<circle cx="50" cy="{y}" r="3" fill="{STEEL["hi"]}" stroke="{STEEL["out"]}" stroke-width="1.5"/>'
    write("course", "gate_bar", svg(83, 115, s, defs))

    # Tall wall: a solid riveted column with hazard stripes at both ends.
    stripes = lin("stripe", [(0, "#ffcc00"), (1, "#ffa000")], 0, 0, 1, 1)
    s = f'<rect x="3" y="3" width="39" height="237" rx="5" fill="url(#steel)" stroke="{STEEL["out"]}" stroke-width="4"/>'
    s += f'<rect x="9" y="10" width="7" height="223" rx="3" fill="{STEEL["hi"]}" opacity="0.55"/>'
    for y0 in [5, 207]:
        s += f'<clipPath id="c{y0}"><rect x="5" y="{y0}" width="35" height="31"/></clipPath>'
        s += f'<rect x="5" y="{y0}" width="35" height="31" fill="url(#stripe)"/>'
        s += f'<g clip-path="url(#c{y0})">' + "".join(
            f'<path d="M{x},{y0 + 31} l22,-31 h9 l-22,31 Z" fill="{OUTLINE}"/>' for x in range(-20, 40, 18)) + '</g>'
    for y in range(52, 200, 24):
        s += (f'<circle cx="13" cy="{y}" r="2.6" fill="{STEEL["hi"]}" stroke="{STEEL["out"]}" stroke-width="1.4"/>'
              f'<circle cx="32" cy="{y}" r="2.6" fill="{STEEL["hi"]}" stroke="{STEEL["out"]}" stroke-width="1.4"/>')
        s += f'<path d="M6,{y + 12} h33" stroke="{STEEL["lo"]}" stroke-width="2"/>'
    write("course", "wall", svg(45, 243, s, defs + stripes))

    # Dart: flies left, a steel point and red fletching.
    s = (f'<path d="M6,29 L22,21 L22,37 Z" fill="url(#steel)" stroke="{STEEL["out"]}" stroke-width="2.5" stroke-linejoin="round"/>'
         f'<rect x="20" y="25.5" width="28" height="7" rx="2" fill="#8a5a2a" stroke="{OUTLINE}" stroke-width="2.2"/>'
         f'<path d="M40,29 L54,14 L56,26 Z M40,29 L54,44 L56,32 Z" fill="url(#hot)" stroke="{HOT["out"]}" stroke-width="2.2" stroke-linejoin="round"/>'
         f'<path d="M10,27 L20,23" stroke="#ffffff" stroke-width="1.6" opacity="0.8"/>')
    write("course", "dart", svg(58, 58, s, defs))

    # Rocket: flies left, exhaust to the right (two flickers).
    for i, (ln, wob) in enumerate([(22, -1.5), (30, 1.5)]):
        ex = 80
        fl = (f'<path d="M{ex},12 C{ex + ln * 0.5},10 {ex + ln - 4},{19 + wob} {ex + ln},{19 + wob} C{ex + ln - 4},{19 + wob} '
              f'{ex + ln * 0.5},28 {ex},26 Z" fill="#ff8a1a" stroke="#b8300a" stroke-width="1.5"/>'
              f'<path d="M{ex},15 C{ex + ln * 0.35},14 {ex + ln * 0.6},19 {ex + ln * 0.62},19 C{ex + ln * 0.6},19 '
              f'{ex + ln * 0.35},24 {ex},23 Z" fill="#ffe45c"/>')
        s = fl + (f'<path d="M62,8 L76,2 L80,10 Z M62,30 L76,36 L80,28 Z" fill="{HOT["lo"]}" stroke="{HOT["out"]}" stroke-width="2.2" stroke-linejoin="round"/>'
                  f'<path d="M4,19 C10,9 20,8 28,8 H80 V30 H28 C20,30 10,29 4,19 Z" fill="url(#hot)" stroke="{HOT["out"]}" stroke-width="3" stroke-linejoin="round"/>'
                  f'<path d="M28,8 V30" stroke="{HOT["out"]}" stroke-width="2"/>'
                  f'<rect x="40" y="8" width="12" height="22" fill="#f4f6ff" stroke="{HOT["out"]}" stroke-width="2"/>'
                  f'<circle cx="17" cy="19" r="4" fill="#2fe0ff" stroke="{HOT["out"]}" stroke-width="2"/>'
                  f'<path d="M12,13 C18,10 24,10 30,11" stroke="#ffffff" stroke-width="2" fill="none" opacity="0.7"/>')
        write("course", f"rocket_{i}", svg(112, 38, s, defs))

    # The warning marker: a glowing triangle with "!", shown where a projectile will come from.
    gd, g = glow(29, 31, 29, "#ff3a1a", "wglow")
    s = g + ('<path d="M29,8 L52,48 H6 Z" fill="#ffd400" stroke="#7a0a00" stroke-width="4" stroke-linejoin="round"/>'
             '<path d="M29,20 V35" stroke="#1a1026" stroke-width="6" stroke-linecap="round"/>'
             '<circle cx="29" cy="42" r="3.4" fill="#1a1026"/>')
    write("course", "warning", svg(58, 58, s, gd))


def draw_effects():
    # A soft dot for dust and thrust, a sparkle for coins, a shard for bursts.
    gd = rad("dot", [(0, "#ffffff", 1), (0.5, "#ffffff", 0.7), (1, "#ffffff", 0)], 0.5, 0.5, 0.5)
    write("course", "fx_dot", svg(16, 16, '<circle cx="8" cy="8" r="8" fill="url(#dot)"/>', gd))
    write("course", "fx_sparkle", svg(16, 16, star(8, 8, 8, "#ffffff", 0.25)))
    write("course", "fx_puff", svg(24, 24, '<circle cx="12" cy="12" r="11" fill="#ffffff" opacity="0.9"/>'
                                           '<circle cx="8" cy="9" r="4" fill="#ffffff"/>'))
    for i in range(8):
        write("course", f"coin_{i}", coin_frame(i))


# ---------------------------------------------------------------- the first world
def draw_world():
    # Sky: a gradient from deep blue to a warm horizon, with soft clouds (drawn at 16 px a unit, 40 x 16).
    defs = lin("sky", [(0, "#3d6fd8"), (0.55, "#8fc8ff"), (0.85, "#ffe2b0"), (1, "#ffc28a")])
    s = '<rect width="640" height="256" fill="url(#sky)"/>'
    s += '<circle cx="470" cy="176" r="14" fill="#fff4c8" opacity="0.95"/><circle cx="470" cy="176" r="22" fill="#fff4c8" opacity="0.3"/>'
    for x, y, k in [(60, 70, 1.0), (250, 46, 0.8), (400, 92, 1.2), (560, 60, 0.9), (150, 130, 0.7)]:
        s += (f'<g opacity="0.85" transform="translate({x},{y}) scale({k})">'
              '<ellipse cx="0" cy="0" rx="34" ry="11" fill="#ffffff"/><ellipse cx="-12" cy="-7" rx="14" ry="10" fill="#ffffff"/>'
              '<ellipse cx="10" cy="-9" rx="17" ry="12" fill="#ffffff"/><ellipse cx="0" cy="5" rx="32" ry="6" fill="#dbe9ff"/></g>')
    # Far hills at the bottom, pale with distance.
    s += '<path d="M0,256 L0,214 Q60,190 130,210 T270,200 T420,212 T560,196 T640,206 L640,256 Z" fill="#9bc49a" opacity="0.8"/>'
    write("world1", "sky", svg(640, 256, s, defs))

    # Floor tile: 4 x 2 units, repeats left to right: grass lip, earth with stones and roots.
    w, h = 256, 128
    defs = lin("earth", [(0, "#8a5a36"), (1, "#4a2c18")]) + lin("grass", [(0, "#8fe05a"), (1, "#3f9a2a")])
    s = f'<rect width="{w}" height="{h}" fill="url(#earth)"/>'
    for x, y, r in [(30, 50, 7), (90, 80, 5), (150, 44, 9), (210, 92, 6), (60, 108, 8), (185, 64, 4), (120, 112, 5),
                    (236, 40, 5)]:
        s += (f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.4}" ry="{r}" fill="#6a4a34" stroke="#3a2414" stroke-width="2"/>'
              f'<ellipse cx="{x - r * 0.4}" cy="{y - r * 0.35}" rx="{r * 0.5}" ry="{r * 0.3}" fill="#a07a5a"/>')
    for x in range(0, w, 32):
        s += f'<path d="M{x + 8},{30} q6,14 -2,26" stroke="#5a3a22" stroke-width="2" fill="none"/>'
    s += f'<rect width="{w}" height="22" fill="url(#grass)"/>'
    # Blades repeat every 16 pixels so the tile joins itself.
    s += "".join(f'<path d="M{x},22 l4,-8 l4,8 Z" fill="#3f9a2a"/>' for x in range(0, w, 16))
    s += f'<path d="M0,22 H{w}" stroke="#2a6a1a" stroke-width="3"/>'
    s += f'<path d="M0,3 H{w}" stroke="#c8ff8a" stroke-width="3" opacity="0.8"/>'
    write("world1", "floor", svg(w, h, s, defs))

    # Ceiling tile: 4 x 1 units of dark rock with hanging edge.
    w, h = 256, 64
    defs = lin("rock", [(0, "#2a2440"), (1, "#4a3f66")])
    s = f'<rect width="{w}" height="{h}" fill="url(#rock)"/>'
    s += "".join(f'<path d="M{x},{h - 6} l8,6 l8,-6 Z" fill="#4a3f66"/>' for x in range(0, w, 16))
    for x, y in [(40, 20), (120, 30), (200, 16), (80, 44), (170, 46), (240, 34)]:
        s += f'<ellipse cx="{x}" cy="{y}" rx="10" ry="5" fill="#372f52" stroke="#1a1526" stroke-width="1.5"/>'
    s += f'<path d="M0,{h - 6} H{w}" stroke="#6a5a8a" stroke-width="2"/>'
    write("world1", "ceiling", svg(w, h, s, defs))


if __name__ == "__main__":
    draw_character()
    draw_pickups()
    draw_hazards()
    draw_effects()
    draw_world()
    print("drew the art into", os.path.normpath(ROOT))
